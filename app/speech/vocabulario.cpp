/*
 * Turns gathered words into the text that pairs each word with its units. Every blank-separated
 * word goes through LineaVocabulario, which respells a copy and runs three conversions in a row,
 * each fed by the answer before it, the last one giving the units. The filler block closes the
 * text.
 */
#include "vocabulario.h"

#include <cstdlib>
#include <memory>

#include "generador_gramaticas.h"
#include "sendrel.h"
#include "texto1252.h"

namespace quorvel {

namespace {

// The converter's answers are newly allocated: copied into a string and released at once.
std::string Copia(char *texto) {
  // Takes ownership before the string is built, so the buffer is freed even if the copy throws. A
  // null answer becomes an empty string, which ConContenido then rejects.
  std::unique_ptr<char, decltype(&std::free)> dueno(texto, &std::free);
  return texto ? std::string(texto) : std::string();
}

// True when the converter's answer holds something besides blanks.
bool ConContenido(const std::string &t) { return t.find_first_not_of(" \t\r\n") != std::string::npos; }

}  // namespace

void NormalizarPalabra(std::string &palabra) {
  std::string r;
  r.reserve(palabra.size() + 4);
  for (char c : Minusculas1252(palabra)) {
    switch (c) {
      case l1252::a_aguda: r += "'a"; break;
      case l1252::e_aguda: r += "'e"; break;
      case l1252::i_aguda: r += "'i"; break;
      case l1252::o_aguda: r += "'o"; break;
      case l1252::u_aguda: r += "'u"; break;
      case l1252::enie: r += "~n"; break;
      case l1252::u_dieresis: r += "~u"; break;
      default: r += c;
    }
  }
  palabra = std::move(r);
}

std::string LineaVocabulario(std::string_view palabra, int conPalabra, int idem) {
  if (palabra.empty()) return {};
  const std::string sinConversion = conPalabra ? std::string(palabra) : std::string();
  // Only this copy is respelled: "Río" goes to the converter as "r'io", while the line still
  // begins with "Río".
  std::string copia(palabra);
  NormalizarPalabra(copia);
  const std::string p = Copia(paltofon(copia.c_str()));
  if (!ConContenido(p)) return sinConversion;
  const std::string f = Copia(fontofon(p.c_str()));
  if (!ConContenido(f)) return sinConversion;
  const std::string u = Copia(fontosub(f.c_str()));
  if (!ConContenido(u)) return sinConversion;
  if (!conPalabra) return u;
  return (idem ? std::string("<idem>") : std::string(palabra)) + " " + u;
}

std::string FonemasRelleno() {
  std::string t;
  const auto &relleno = PalabrasRelleno();
  for (std::size_t i = 0; i < relleno.size(); ++i) {
    t += relleno[i] + " " + relleno[i];
    t += i + 1 < relleno.size() ? "\r\n" : " ";
  }
  return t;
}

std::string TextoVocabulario(const std::vector<std::string> &palabras) {
  std::string t;
  for (const auto &entrada : palabras) {
    std::size_t i = 0;
    while (i < entrada.size()) {
      // Skips a whole run of blanks, so doubled or trailing blanks give no empty line. In "cortar
      // pan" the passes take positions 0 to 6 and 7 to 10, the end excluded.
      const std::size_t inicio = entrada.find_first_not_of(' ', i);
      if (inicio == std::string::npos) break;
      std::size_t fin = entrada.find(' ', inicio);
      if (fin == std::string::npos) fin = entrada.size();
      t += LineaVocabulario(std::string_view(entrada).substr(inicio, fin - inicio), 1, 0) + "\r\n";
      i = fin;
    }
  }
  return t + FonemasRelleno();
}

}  // namespace quorvel
