/*
 * Turns a word into phones and phones into context-dependent unit names, and fills a model set
 * with the units those names refer to. The same three name builders serve the inventory and the
 * word expansion, so a name requested for a word matches its entry in the set exactly. The phone
 * table bounds both: a word that gives any other symbol is rejected.
 */
#include "unidades.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "sendrel.h"

namespace entrenador {

// The order fixes the order of units in the set, and case matters: "t" and "T" are separate
// phones.
const std::vector<std::string> kFonemas = {"B", "D", "G", "J", "L", "T",  "a", "e",  "f",
                                           "i", "j", "k", "l", "m", "n",  "o", "p",  "r",
                                           "rr", "s", "t", "tS", "u", "w", "x"};

std::string unidad_entrada(const std::string &izq, const std::string &p) {
  return "/" + izq + "<" + p + "/";
}
std::string unidad_centro(const std::string &p) { return "/" + p + "/"; }
std::string unidad_salida(const std::string &p, const std::string &der) {
  return "/" + p + ">" + der + "/";
}

// Adds 2 + 25 + 25 * (26 + 1 + 26) = 1352 units; the 26 neighbours are the phones plus "#".
void crear_inventario(ConjuntoModelos &m, const Gaussiana &inicial) {
  m.anadir_unidad("S", 1);
  m.anadir_unidad("#", 1);
  for (const auto &p : kFonemas) m.anadir_unidad(p, 3);
  std::vector<std::string> vecinos = kFonemas;
  vecinos.push_back("#");
  for (const auto &p : kFonemas) {
    for (const auto &l : vecinos) m.anadir_unidad(unidad_entrada(l, p), 1);
    m.anadir_unidad(unidad_centro(p), 1);
    for (const auto &r : vecinos) m.anadir_unidad(unidad_salida(p, r), 1);
  }
  for (auto &e : m.estados) e.gauss.assign(1, inicial);
  m.preparar();
}

bool fonemas_de_palabra(const std::string &palabra, std::vector<std::string> &fonemas,
                        std::string &error) {
  fonemas.clear();
  char *f = paltofon(palabra.c_str());
  if (!f) {
    error = "el conversor no transcribe '" + palabra + "'";
    return false;
  }
  char *r = fontofon(f);
  std::free(f);
  if (!r) {
    error = "fontofon no transcribe '" + palabra + "'";
    return false;
  }
  // The stream keeps its own copy of the text, so r can be freed before parsing.
  std::istringstream in(r);
  std::free(r);
  std::string t;
  while (in >> t) {
    if (std::find(kFonemas.begin(), kFonemas.end(), t) == kFonemas.end()) {
      error = "'" + palabra + "' da el simbolo desconocido '" + t + "'";
      return false;
    }
    fonemas.push_back(t);
  }
  if (fonemas.empty()) {
    error = "'" + palabra + "' no tiene fonemas";
    return false;
  }
  return true;
}

// Three names per phone, in order: "s", "i" gives /#<s/, /s/, /s>i/, /s<i/, /i/, /i>#/. No phones
// give no units.
std::vector<std::string> subunidades(const std::vector<std::string> &f) {
  std::vector<std::string> res;
  for (size_t i = 0; i < f.size(); ++i) {
    const std::string &l = i == 0 ? std::string("#") : f[i - 1];
    const std::string &r = i + 1 == f.size() ? std::string("#") : f[i + 1];
    res.push_back(unidad_entrada(l, f[i]));
    res.push_back(unidad_centro(f[i]));
    res.push_back(unidad_salida(f[i], r));
  }
  return res;
}

}  // namespace entrenador
