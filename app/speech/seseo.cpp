/*
 * Builds the /s/ variants of words pronounced with /T/, as vocabulary lines and as a rewritten
 * sentence. Both paths ask FonemasConSeseo whether a word changes and take its name from
 * NombreSeseo, so the two spell it alike.
 */
#include "seseo.h"

#include <algorithm>

#include "aprendizaje.h"
#include "generador_gramaticas.h"
#include "vocabulario.h"

namespace quorvel {

namespace {

// The word's phones with /T/ said as /s/, or nothing when it has no /T/ (fillers never change).
std::vector<std::string> FonemasConSeseo(const std::string &palabra) {
  if (EsRelleno(palabra)) return {};
  std::vector<std::string> f = FonemasPalabra(palabra);
  bool cambia = false;
  for (auto &x : f)
    if (x == "T") x = "s", cambia = true;
  return cambia ? f : std::vector<std::string>{};
}

}  // namespace

std::string NombreSeseo(std::string_view palabra) { return std::string(palabra) + "qxs"; }

std::string LineasSeseo(const std::vector<std::string> &entradas) {
  std::string t;
  std::vector<std::string> hechas;
  for (const auto &entrada : entradas)
    for (const std::string &palabra : PalabrasDeTexto(entrada)) {
      if (std::find(hechas.begin(), hechas.end(), palabra) != hechas.end()) continue;
      // Recorded before the phones are looked up, so a repeated word without /T/ is not looked up
      // again either.
      hechas.push_back(palabra);
      const std::vector<std::string> f = FonemasConSeseo(palabra);
      if (f.empty()) continue;
      if (const std::string u = UnidadesDeFonemas(f); !u.empty()) t += NombreSeseo(palabra) + " " + u + "\r\n";
    }
  return t;
}

std::string FraseSeseo(std::string_view frase) {
  std::string r;
  bool cambia = false;
  for (const std::string &palabra : PalabrasDeTexto(frase)) {
    const bool conT = !FonemasConSeseo(palabra).empty();
    cambia = cambia || conT;
    // One word out for each word in, in the same order: JuzgarFrase reuses the word index of the
    // original sentence on this one.
    r += (r.empty() ? "" : " ") + (conT ? NombreSeseo(palabra) : palabra);
  }
  return cambia ? r : std::string();
}

}  // namespace quorvel
