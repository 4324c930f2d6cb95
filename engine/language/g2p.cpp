// The converter's exports: paltofon (the four stages), fontofon (reduced phoneme set) and
// fontosub (sub-phoneme units). Each returns a malloc'd copy that the caller owns and releases
// with free(); the working texts are thread_local, so the calls are thread-safe and allocate
// nothing but their result once warmed up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "captura.h"
#include "g2p.h"
#include "sendrel.h"

namespace sendrel::g2p {

namespace {

// Texts past this size are refused: the stages index them with 32-bit offsets.
constexpr std::size_t kMaxTexto = std::size_t{1} << 28;

// A string_view need not end in a NUL, so the length is passed as the precision, which printf
// requires to be an int.
void imprimir(const char *formato, std::string_view texto) {
  // formato holds one %.*s
  std::fprintf(stderr, formato, static_cast<int>(texto.size()), texto.data());
}

// Uses malloc because the caller releases the result with free(). Returns null, after a message,
// when memory runs out.
char *copia_c(std::string_view s) {
  char *r = static_cast<char *>(std::malloc(s.size() + 1));
  if (!r) {
    std::fputs("Error de memoria\n", stderr);
    return nullptr;
  }
  std::memcpy(r, s.data(), s.size());
  r[s.size()] = '\0';
  return r;
}

} // namespace

// Each stage reads the buffer filled by the one before, so the order is fixed and the first
// failure stops the chain. The summary line shows the text that went into the failing stage, which
// tells a maintainer where to look.
bool texto_a_fonemas(std::string_view txt_ort, std::string &trn_fnm) {
  thread_local TextoEtapa sil_ort, acc_sil, trn_fon;
  if (txt_ort.size() > kMaxTexto) {
    std::fputs("Error al ubicar memoria para SilOrt\n", stderr);
    // Just the first 64 bytes are printed, since the text here is longer than kMaxTexto.
    imprimir("Error al silabificar %.*s\n", txt_ort.substr(0, 64));
    return false;
  }
  if (!silabificar(txt_ort, sil_ort)) {
    imprimir("Error al silabificar %.*s\n", txt_ort);
    return false;
  }
  if (!acentuar(sil_ort, acc_sil)) {
    imprimir("Error al acentuar %.*s\n", sil_ort.texto);
    return false;
  }
  if (!transcribir(acc_sil, trn_fon)) {
    imprimir("Error al transcribir %.*s\n", acc_sil.texto);
    return false;
  }
  if (!lista_fonemas(trn_fon, trn_fnm)) {
    imprimir("Error al transcribir %.*s\n", trn_fon.texto);
    return false;
  }
  return true;
}

// Each input byte yields at most one output byte, so the reservation is enough.
void fonemas_reducidos(std::string_view fonemas, std::string &salida) {
  salida.clear();
  salida.reserve(fonemas.size());
  for (std::size_t i = 0; i < fonemas.size(); ++i) {
    const char c = fonemas[i];
    switch (c) {
    case 'N': salida.push_back('n'); break;
    case 'b': salida.push_back('B'); break;
    case 'd': salida.push_back('D'); break;
    case 'g': salida.push_back('G'); break;
    case 'z': salida.push_back('s'); break;
    case 'j':
      if (i + 1 < fonemas.size() && fonemas[i + 1] == 'j') {
        salida.push_back('L');
        // Skips the second j of the pair. Pairs are taken from the left, so "jjj" gives "Lj",
        // while "j j" stays as it is because the blank separates them.
        ++i;
      } else {
        salida.push_back('j');
      }
      break;
    default: salida.push_back(c);
    }
  }
}

// "k a" becomes the list #, k, a, # and gives "/#<k/ /k/ /k>a/ /k<a/ /a/ /a>#/ ". The entries of f
// are views into limpio, so limpio must not change until the output is built.
bool fonemas_a_subfonemas(std::string_view fonemas, std::string &salida) {
  thread_local std::string limpio;
  thread_local std::vector<std::string_view> f;
  limpio.clear();
  for (char c : fonemas)
    if (c != '\'') limpio.push_back(c);
  f.clear();
  f.emplace_back("#");
  std::size_t i = 0;
  const std::string_view l = limpio;
  while (i < l.size()) {
    while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\n' || l[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < l.size() && !(l[j] == ' ' || l[j] == '\t' || l[j] == '\n' || l[j] == '\r')) ++j;
    // After trailing blanks j equals i, and no empty phoneme is stored.
    if (j > i) f.push_back(l.substr(i, j - i));
    i = j;
  }
  salida.clear();
  // At this point f holds the leading "#" plus the phonemes, so a size below 2 means there were
  // none. The closing "#" must be added after this test.
  if (f.size() < 2) {
    std::fputs("Error: la lista de fonemas esta vacia\n", stderr);
    return false;
  }
  f.emplace_back("#");
  // A phoneme with one-byte symbols on both sides takes exactly 16 bytes; longer symbols just make
  // the string grow.
  salida.reserve(f.size() * 16);
  // Runs over the phonemes and skips the two "#" edges, so f[k - 1] and f[k + 1] exist on every
  // pass.
  for (std::size_t k = 1; k + 1 < f.size(); ++k) {
    const std::string_view izq = f[k - 1], p = f[k], der = f[k + 1];
    salida.push_back('/');
    salida.append(izq);
    salida.push_back('<');
    salida.append(p);
    salida.append("/ /");
    salida.append(p);
    salida.append("/ /");
    salida.append(p);
    salida.push_back('>');
    salida.append(der);
    salida.append("/ ");
  }
  return true;
}

} // namespace sendrel::g2p

using namespace sendrel::g2p;

extern "C" {

SENDREL_API char *paltofon(const char *texto) try {
  if (!texto) {
    std::fputs("Error al silabificar (null)\n", stderr);
    return nullptr;
  }
  try {
    thread_local std::string fonemas;
    if (!texto_a_fonemas(texto, fonemas)) return nullptr;
    // The caller gets a copy because the thread_local buffer is overwritten by the next call on
    // the same thread.
    return copia_c(fonemas);
  } catch (const std::bad_alloc &) {
    std::fputs("Error de memoria\n", stderr);
    return nullptr;
  }
}
SENDREL_CAPTURA("paltofon", nullptr)

SENDREL_API char *fontofon(const char *fonemas) try {
  // Null input returns null without a message, unlike paltofon. An empty string is valid and gives
  // an allocated empty string.
  if (!fonemas) return nullptr;
  try {
    thread_local std::string salida;
    fonemas_reducidos(fonemas, salida);
    return copia_c(salida);
  } catch (const std::bad_alloc &) {
    std::fputs("Error de memoria\n", stderr);
    return nullptr;
  }
}
SENDREL_CAPTURA("fontofon", nullptr)

SENDREL_API char *fontosub(const char *fonemas) try {
  if (!fonemas) return nullptr;
  try {
    thread_local std::string salida;
    // A list with no phonemes, such as one of blanks or apostrophes, returns null; the message has
    // already been printed.
    if (!fonemas_a_subfonemas(fonemas, salida)) return nullptr;
    return copia_c(salida);
  } catch (const std::bad_alloc &) {
    std::fputs("Error de memoria\n", stderr);
    return nullptr;
  }
}
SENDREL_CAPTURA("fontosub", nullptr)

} // extern "C"
