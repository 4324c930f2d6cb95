// sendrel-g2p: the engine's Spanish pronunciation and text normalisation from the command line.
//
//   sendrel-g2p [-n] [WORD_OR_TEXT ...]
//
// Each argument, or each line of standard input when there are none, is one item. Items may be
// typed in UTF-8 or Windows-1252 with accents and capitals ("niño", "Camión"): they are turned
// into the converter's spelling first. For every item the tool prints the phonemes (paltofon),
// the phoneme units (fontofon) and the sub-phoneme units (fontosub); with -n it prints the
// normalised text instead (numbers and times spelt out, exceptions of ./excepciones.txt).
// Exit status: 0 when every item converted, 1 when some did not, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "g2p.h"
#include "sendrel.h"

namespace {

void uso() {
  std::fputs("uso: sendrel-g2p [-n] [palabra_o_texto ...]\n"
             "  sin argumentos lee un elemento por linea de la entrada estandar\n"
             "  -n  escribe el texto normalizado (numeros y horas en palabras)\n",
             stderr);
}

// Prints the three transcriptions of one item; false when the converter refused it.
bool transcribir(const std::string &item) {
  std::string texto;
  sendrel::g2p::preparar_para_conversor(item, texto);
  std::printf("%s\n", item.c_str());
  char *p = paltofon(texto.c_str());
  if (!p) {
    std::printf("  error: no se puede transcribir \"%s\"\n", texto.c_str());
    return false;
  }
  // The converter copies digits and symbols unchanged: they are no phonemes.
  std::string ajeno;
  if (!sendrel::g2p::solo_fonemas(p, &ajeno)) {
    if (ajeno.empty())
      std::printf("  error: \"%s\" no tiene nada que pronunciar\n", item.c_str());
    else
      std::printf("  error: \"%s\" no es una palabra (\"%s\" no tiene pronunciacion; los "
                  "numeros se escriben con letras, o se normalizan con -n)\n",
                  item.c_str(), ajeno.c_str());
    std::free(p);
    return false;
  }
  char *f = fontofon(p);
  char *u = f ? fontosub(f) : nullptr;
  std::printf("  paltofon: %s\n  fontofon: %s\n  fontosub: %s\n", p, f ? f : "(error)",
              u ? u : "(sin fonemas)");
  const bool ok = f && u;
  std::free(p);
  std::free(f);
  std::free(u);
  return ok;
}

bool normalizar(const std::string &item) {
  std::string cp1252;
  sendrel::g2p::a_windows1252(item, cp1252);
  // Spelt-out numbers and times grow the text up to about twenty times; the dictionary may
  // add more. Retry with more room when the first buffer is too small.
  std::size_t tam = cp1252.size() * 24 + 256;
  for (int intento = 0; intento < 4; ++intento, tam *= 8) {
    if (tam > 0x7fffffff) break;
    std::vector<char> salida(tam);
    if (reco_preproc_texto(cp1252.c_str(), salida.data(), static_cast<int>(tam), 0) == 1) {
      // answer in the encoding the item came in (only the ordinals ª º can be left above ASCII)
      std::string texto = salida.data();
      if (cp1252 != item) {
        std::string utf8;
        for (unsigned char c : texto) {
          if (c >= 0xA0) {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
          } else {
            utf8.push_back(static_cast<char>(c));
          }
        }
        texto.swap(utf8);
      }
      std::printf("%s\n", texto.c_str());
      return true;
    }
  }
  std::printf("error: no se puede normalizar \"%s\"\n", item.c_str());
  return false;
}

} // namespace

int main(int argc, char **argv) {
  bool modo_normalizar = false;
  std::vector<std::string> items;
  bool fin_opciones = false;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (!fin_opciones && std::strcmp(a, "--") == 0) {
      fin_opciones = true;
    } else if (!fin_opciones && std::strcmp(a, "-n") == 0) {
      modo_normalizar = true;
    } else if (!fin_opciones && (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0)) {
      uso();
      return 0;
    } else if (!fin_opciones && a[0] == '-' && a[1] != '\0' && !(a[1] >= '0' && a[1] <= '9')) {
      std::fprintf(stderr, "opcion desconocida: %s\n", a);
      uso();
      return 2;
    } else {
      items.emplace_back(a);
    }
  }

  bool todo_bien = true;
  auto tratar = [&](std::string item) {
    if (!item.empty() && item.back() == '\r') item.pop_back();
    if (item.empty() && !modo_normalizar) return; // nothing to transcribe
    todo_bien = (modo_normalizar ? normalizar(item) : transcribir(item)) && todo_bien;
  };
  if (!items.empty()) {
    for (const std::string &item : items) tratar(item);
  } else {
    std::string linea;
    while (std::getline(std::cin, linea)) tratar(linea);
  }
  std::fflush(stdout);
  return todo_bien ? 0 : 1;
}
