// Test bench of the language side: an engine context with the tiny units and model files of
// tests/fixtures/lenguaje (27 phone models of dimension 2: "a" and "rr" with three states, the
// others with one; the units "/P/" map onto the phone P, so sub-phoneme names resolve through
// their reduced form), and a temporary folder for vocabularies and grammars.
#ifndef PRUEBA_LENGUAJE_H
#define PRUEBA_LENGUAJE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flags.h"
#include "sendrel.h"

namespace prueba {

inline std::string fixture(const std::string &nombre) {
  return std::string(ZUVELA_FIXTURES) + "/lenguaje/" + nombre;
}

class Entorno {
 public:
  explicit Entorno(const std::vector<std::string> &opciones = {}) {
    char plantilla[] = "/tmp/lenguaje_XXXXXX";
    dir_ = mkdtemp(plantilla);
    reco_ini_info(&ri);
    opcion("-u" + fixture("mini.uni"));
    opcion("-M" + fixture("mini.cdhmm"));
    for (const std::string &o : opciones) opcion(o);
    if (reco_lee_hmm(&ri) != 0) ADD_FAILURE() << "no se leen los modelos de prueba";
  }
  ~Entorno() {
    free_leng(&ri, -1);
    free_conf(&ri);
    free_hmm(&ri);
    free_flags(&ri);
    std::free(ri.analisis);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Entorno(const Entorno &) = delete;
  Entorno &operator=(const Entorno &) = delete;

  void opcion(const std::string &o) { sendrel::analizar_opcion(&ri, o.c_str()); }

  // Writes a file in the temporary folder; returns its path.
  std::string escribe(const std::string &nombre, const std::string &contenido) {
    std::string ruta = dir_ + "/" + nombre;
    std::ofstream(ruta, std::ios::binary) << contenido;
    return ruta;
  }
  std::string ruta(const std::string &nombre) const { return dir_ + "/" + nombre; }

  void vocabulario(const std::string &contenido) {
    opcion("-v" + escribe("vocabulario.voc", contenido));
  }

  Gramatica &g(int i) { return ri.gramaticas[i]; }

  RecoInfo ri{};

 private:
  std::string dir_;
};

// Index of the node (label, occurrence), or -1.
inline int nodo(const Gramatica &g, const std::string &etiqueta, int instancia = 0) {
  for (int i = 0; i < g.num_nodos; ++i)
    if (etiqueta == g.nodos[i].etiqueta && g.nodos[i].instancia == instancia) return i;
  return -1;
}

// Labels of the arcs of a node, in order.
inline std::vector<std::string> arcos(const Gramatica &g, int n) {
  std::vector<std::string> r;
  for (int a = 0; a < g.nodos[n].num_sucesores; ++a)
    r.push_back(g.nodos[n].sucesores[a].etiqueta);
  return r;
}

// Whether the network leads from "<ini>" through exactly these words to a node that is
// "<fin>" (walking the linked arcs; words may appear as several nodes).
inline bool acepta(const Gramatica &g, const std::vector<std::string> &palabras) {
  std::vector<int> actuales{0};
  for (const std::string &w : palabras) {
    std::vector<int> siguientes;
    for (int n : actuales)
      for (int a = 0; a < g.nodos[n].num_sucesores; ++a) {
        int t = g.nodos[n].sucesores[a].indice;
        if (w == g.nodos[t].etiqueta &&
            std::find(siguientes.begin(), siguientes.end(), t) == siguientes.end())
          siguientes.push_back(t);
      }
    actuales = siguientes;
    if (actuales.empty()) return false;
  }
  for (int n : actuales)
    for (int a = 0; a < g.nodos[n].num_sucesores; ++a)
      if (std::string(g.nodos[g.nodos[n].sucesores[a].indice].etiqueta) == "<fin>") return true;
  return false;
}

inline std::vector<std::string> trozos(const std::string &frase) {
  std::vector<std::string> r;
  std::string p;
  for (char c : frase + " ") {
    if (c == ' ') {
      if (!p.empty()) r.push_back(p);
      p.clear();
    } else {
      p.push_back(c);
    }
  }
  return r;
}

}  // namespace prueba

#endif
