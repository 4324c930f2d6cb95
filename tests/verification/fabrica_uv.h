// Hand-made verification set-ups: units, models, vocabularies, flags and parameter files
// written into a temporary folder, with models simple enough that the expected alignments and
// scores can be worked out by hand.
//
// The static vectors have two values (one cepstrum c1 and an energy term), so observations have
// 3*2-2 = 4 values: [c1, energy delta, c1 delta, c1 acceleration]. Every model state has one
// Gaussian whose delta dimensions are the same for all units, so only c1 decides.
#ifndef FABRICA_UV_H
#define FABRICA_UV_H

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vesquil.h"

namespace fabrica {

namespace fs = std::filesystem;

class DirTemporal {
 public:
  DirTemporal() {
    std::string plantilla = (fs::temp_directory_path() / "vesquil_XXXXXX").string();
    ruta_ = mkdtemp(plantilla.data()) ? plantilla : std::string();
  }
  ~DirTemporal() {
    std::error_code ec;
    if (!ruta_.empty()) fs::remove_all(ruta_, ec);
  }
  std::string operator/(const std::string &nombre) const { return ruta_ + "/" + nombre; }
  const std::string &ruta() const { return ruta_; }

 private:
  std::string ruta_;
};

inline void escribe(const std::string &ruta, const std::string &contenido) {
  std::ofstream f(ruta, std::ios::binary);
  f << contenido;
}

// One state: c1 mean and variance of its single Gaussian (weight 1).
struct Estado {
  double media = 0, varianza = 1;
};

struct Modelo {
  std::string nombre;
  std::vector<Estado> estados;
  double auto_lazo = 0.5;  // p_ii of every state; p_i,i+1 = 1 - p_ii
};

inline Modelo modelo(const std::string &nombre, int num_estados, double media,
                     double varianza = 1) {
  return Modelo{nombre, std::vector<Estado>(num_estados, Estado{media, varianza}), 0.5};
}

// A model file (left-to-right transitions, zeros elsewhere); every dimension but c1 has mean 0
// and variance 1.
inline std::string texto_modelos(const std::vector<Modelo> &modelos, int dimension = 4) {
  std::ostringstream o;
  o << "CDHMM 1\nDIMENSION " << dimension << "\nMODELOS " << modelos.size() << "\n";
  for (const Modelo &m : modelos) {
    size_t n = m.estados.size();
    o << "UNIDAD " << m.nombre << "\nTRANS " << n << "\n";
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j)
        o << (j == i ? m.auto_lazo : j == i + 1 ? 1 - m.auto_lazo : 0.0) << " ";
      o << "\n";
    }
    for (size_t i = 0; i < n; ++i) {
      o << "ESTADO " << i << "\nMEZCLAS 1\nPESOS_C 1\nMEDIAS_C " << m.estados[i].media;
      for (int d = 1; d < dimension; ++d) o << " 0";
      o << "\nVAR_C " << m.estados[i].varianza;
      for (int d = 1; d < dimension; ++d) o << " 1";
      o << "\n";
    }
  }
  return o.str();
}

// A parameter file: header n, then (c1, 0, ..., 0) per frame (n values).
inline void escribe_parametros(const std::string &ruta, const std::vector<float> &c1,
                               int32_t n = 2) {
  std::ofstream f(ruta, std::ios::binary);
  f.write(reinterpret_cast<const char *>(&n), 4);
  std::vector<float> registro(n, 0.0f);
  for (float v : c1) {
    registro[0] = v;
    f.write(reinterpret_cast<const char *>(registro.data()), sizeof(float) * n);
  }
}

// Frames: `tramas` copies of `valor` appended to `c1`.
inline void tramas(std::vector<float> &c1, int n, float valor) { c1.insert(c1.end(), n, valor); }

// Frames from runs of (count, c1 value), in order.
inline std::vector<float> tramas(std::initializer_list<std::pair<int, float>> tramos) {
  std::vector<float> c1;
  for (const auto &[n, valor] : tramos) tramas(c1, n, valor);
  return c1;
}

// The standard set-up: units S, # (silence, c1 0), phones a e o u (3 states, c1 5 8 11 14) and
// their central units /a/ /e/ /o/ /u/ of two states each. Words "ae" and "ou" are written with
// context units ("/#<a/", "/a>e/", ...), which are not in the table and reduce to the central
// units; the filler words "a" "e" "o" "u" have one unit and no phone.
struct Escenario {
  DirTemporal dir;
  std::vector<Modelo> modelos;
  std::string unidades = "S S\n# #\na a\ne e\no o\nu u\n/a/ a\n/e/ e\n/o/ o\n/u/ u\n";
  std::string vocabulario =
      "ae /#<a/ /a/ /a>e/ /a<e/ /e/ /e>#/\r\n"
      "ou /#<o/ /o/ /o>u/ /o<u/ /u/ /u>#/\r\n"
      "a a\r\ne e\r\no o\r\nu u ";
  std::string lista;  // parameter list; defaults to the one file params.prm
  std::string extra_flags;
  int dimension = 4;

  Escenario() {
    modelos = {modelo("S", 1, 0), modelo("#", 1, 0),  modelo("a", 3, 5),   modelo("e", 3, 8),
               modelo("o", 3, 11), modelo("u", 3, 14), modelo("/a/", 2, 5), modelo("/e/", 2, 8),
               modelo("/o/", 2, 11), modelo("/u/", 2, 14)};
    lista = dir / "params.prm";
  }

  // Writes every file and returns the flags file's path.
  std::string escribe_todo(const std::string &frase = "1\nae ") {
    escribe(dir / "modelos.cdhmm", texto_modelos(modelos, dimension));
    if (!fs::exists(dir / "modelos_s.cdhmm"))
      escribe(dir / "modelos_s.cdhmm", texto_modelos(modelos, dimension));
    escribe(dir / "unidades.uni", unidades);
    escribe(dir / "vocabulario.voc", vocabulario);
    escribe(dir / "frase.gui", frase);
    escribe(dir / "lista_params.gui", lista + "\n");
    std::string flags = "-s " + (dir / "modelos_s.cdhmm") + "\n-h " + (dir / "modelos.cdhmm") +
                        "\n-u " + (dir / "unidades.uni") + "\n-v " + (dir / "vocabulario.voc") +
                        "\n-r " + (dir / "frase.gui") + "\n-p " + (dir / "lista_params.gui") +
                        "\n" + extra_flags;
    escribe(dir / "frasesUV.flg", flags);
    return dir / "frasesUV.flg";
  }
};

}  // namespace fabrica

#endif
