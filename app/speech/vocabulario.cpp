/*
 * Turns Windows-1252 words into vocabulary text for the recogniser. An entry is split at blanks,
 * each word is respelled for the converter and passed through three conversions, and the resulting
 * units are written after the original spelling. A word that fails a conversion yields an empty
 * string, which the callers use to leave it out or to report it. No state is kept between calls.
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
  // The guard owns the buffer before the copy is made, so it is freed even if building the string
  // throws. For a null pointer the guard frees nothing and the result is empty.
  std::unique_ptr<char, decltype(&std::free)> dueno(texto, &std::free);
  return texto ? std::string(texto) : std::string();
}

// True when the converter's answer holds something besides blanks.
bool ConContenido(const std::string &t) { return t.find_first_not_of(" \t\r\n") != std::string::npos; }

}  // namespace

void NormalizarPalabra(std::string &palabra) {
  std::string r;
  // Each replaced letter grows by one byte, so four spare bytes cover four of them; more only cost
  // a reallocation.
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
  // A word the converter cannot pronounce gets no line: a bare word would have no units, so it
  // could never be recognised and its question would always time out.
  if (palabra.empty()) return {};
  // Only the copy is respelled: "río" goes to the converter as "r'io", while the line keeps "río"
  // as it was given.
  std::string copia(palabra);
  NormalizarPalabra(copia);
  // Each stage feeds the next, and a blank answer ends the chain at once.
  const std::string p = Copia(paltofon(copia.c_str()));
  if (!ConContenido(p)) return {};
  const std::string f = Copia(fontofon(p.c_str()));
  if (!ConContenido(f)) return {};
  const std::string u = Copia(fontosub(f.c_str()));
  if (!ConContenido(u)) return {};
  if (!conPalabra) return u;
  return (idem ? std::string("<idem>") : std::string(palabra)) + " " + u;
}

// Joins the phones with single blanks ("p", "a" gives "p a") and enters the chain at its last
// stage, so nothing is respelled here.
std::string UnidadesDeFonemas(const std::vector<std::string> &fonemas) {
  std::string lista;
  for (const auto &f : fonemas) lista += (lista.empty() ? "" : " ") + f;
  const std::string u = Copia(fontosub(lista.c_str()));
  return ConContenido(u) ? u : std::string();
}

std::vector<std::string> PalabrasImpronunciables(std::string_view texto) {
  std::vector<std::string> r;
  for (std::string &palabra : PalabrasDeTexto(texto))
    if (LineaVocabulario(palabra, 0, 0).empty()) r.push_back(std::move(palabra));
  return r;
}

std::vector<std::string> PalabrasDeTexto(std::string_view texto) {
  std::vector<std::string> r;
  std::size_t i = 0;
  // For "cortar", two blanks and "pan", the first pass takes 0 to 6; the second searches from 6,
  // skips to 8 and takes the rest. Trailing blanks end the loop through npos.
  while (i < texto.size()) {
    const std::size_t inicio = texto.find_first_not_of(' ', i);
    if (inicio == std::string_view::npos) break;
    std::size_t fin = texto.find(' ', inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    r.emplace_back(texto.substr(inicio, fin - inicio));
    i = fin;
  }
  return r;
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
  for (const auto &entrada : palabras)
    for (const std::string &palabra : PalabrasDeTexto(entrada)) {
      const std::string linea = LineaVocabulario(palabra, 1, 0);
      if (!linea.empty()) t += linea + "\r\n";
    }
  return t + FonemasRelleno();
}

}  // namespace quorvel
