// A recogniser built for a test: hand-made unit models over 37-dimensional observations, a
// vocabulary and grammars written into a temporary folder, and observation streams made by the
// test (input type 2), so that the right answer of the decoder is known in advance.
#ifndef MOTOR_PRUEBA_H
#define MOTOR_PRUEBA_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sendrel.h"

namespace prueba {

namespace fs = std::filesystem;
constexpr int kDim = 37;

// One-state unit model with one Gaussian of unit variance around `media`.
struct Unidad {
  std::string nombre;
  std::vector<float> media;  // kDim values
  float bucle = 0.8f;        // self-loop probability
};

inline std::vector<float> constante(float v) { return std::vector<float>(kDim, v); }
inline std::vector<float> mitades(float a, float b) {
  std::vector<float> m(kDim, a);
  for (int i = kDim / 2; i < kDim; ++i) m[i] = b;
  return m;
}

// The standard test units: S and # are silence (0), a is +3, o is -3, e is +3/-3, i is -3/+3.
inline std::vector<Unidad> unidades_base() {
  return {{"S", constante(0), 0.5f}, {"#", constante(0), 0.5f}, {"a", constante(3)},
          {"o", constante(-3)},      {"e", mitades(3, -3)},     {"i", mitades(-3, 3)}};
}

inline std::string texto_modelos(const std::vector<Unidad> &us) {
  std::ostringstream o;
  o << "CDHMM 1\nDIMENSION " << kDim << "\nMODELOS " << us.size() << "\n";
  for (const Unidad &u : us) {
    o << "UNIDAD " << u.nombre << "\nTRANS 1\n" << u.bucle << "\nESTADO 0\nMEZCLAS 1\nPESOS_C 1\nMEDIAS_C";
    for (float v : u.media) o << ' ' << v;
    o << "\nVAR_C";
    for (int i = 0; i < kDim; ++i) o << " 1";
    o << "\n";
  }
  return o.str();
}

inline std::string texto_unidades(const std::vector<Unidad> &us) {
  std::string s;
  for (const Unidad &u : us) s += u.nombre + " " + u.nombre + "\n";
  return s;
}

// Observation stream: runs of frames, each run `n` copies of a mean vector.
struct Tramo {
  std::vector<float> valor;
  int n;
};

inline std::vector<float> observaciones(const std::vector<Tramo> &tramos) {
  std::vector<float> v;
  for (const Tramo &t : tramos)
    for (int k = 0; k < t.n; ++k) v.insert(v.end(), t.valor.begin(), t.valor.end());
  return v;
}

class Motor : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/motor_prueba_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directory(dir_ / "gui");
    setenv("RECO", dir_.c_str(), 1);
    anterior_ = fs::current_path();
    fs::current_path(dir_);  // file.prm goes to the current folder
  }
  void TearDown() override {
    if (iniciado_) liberar_reconocedor(&ri_);
    fs::current_path(anterior_);
    fs::remove_all(dir_);
  }

  std::string escribe(const std::string &nombre, const std::string &contenido) {
    std::string ruta = (dir_ / nombre).string();
    std::ofstream(ruta, std::ios::binary) << contenido;
    return ruta;
  }

  // Initialises the engine: models of `us`, the vocabulary, one grammar file per entry of
  // `gramaticas` (or a built-in name such as "aisladas"), input type 2 from a file, and the
  // further flags lines of `extra`. Returns inicializar_reconocedor's result.
  int inicia(const std::string &vocabulario, const std::vector<std::string> &gramaticas,
             const std::string &extra = "", const std::vector<Unidad> &us = unidades_base()) {
    std::string flags = "# test\n-u " + escribe("u.uni", texto_unidades(us)) + "\n-M " +
                        escribe("m.cdhmm", texto_modelos(us)) + "\n-v " +
                        escribe("v.voc", vocabulario) + "\n-c F\n-C 2\n-1 1\n";
    for (size_t i = 0; i < gramaticas.size(); ++i) {
      const std::string &g = gramaticas[i];
      if (g == "aisladas" || g == "forzada")
        flags += "-g " + g + "\n";
      else
        flags += "-g " + escribe("g" + std::to_string(i) + ".jsgf", g) + "\n";
    }
    flags += extra;
    std::string ruta = escribe("f.flg", flags);
    testing::internal::CaptureStdout();
    int r = inicializar_reconocedor(ruta.c_str(), &ri_);
    salida_inicio_ = testing::internal::GetCapturedStdout();
    iniciado_ = r == 1;
    return r;
  }

  // Recognises one utterance of raw observations. Returns reco's result; `salida` gets stdout.
  int reconoce(const std::vector<float> &obs, std::string *salida = nullptr) {
    std::string ruta = (dir_ / "obs.raw").string();
    {
      std::ofstream f(ruta, std::ios::binary);
      f.write(reinterpret_cast<const char *>(obs.data()), std::streamsize(obs.size() * sizeof(float)));
    }
    std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
    testing::internal::CaptureStdout();
    reco_ini_audio(&ri_);
    int r = reco(&ri_);
    free_audio(&ri_);
    std::string s = testing::internal::GetCapturedStdout();
    if (salida) *salida = s;
    return r;
  }

  Resul &resul(int g = 0) { return ri_.gramaticas[g].Resul; }
  std::string frase(int g = 0) { return resul(g).frase ? resul(g).frase : ""; }

  RecoInfo ri_{};
  bool iniciado_ = false;
  std::string salida_inicio_;
  fs::path dir_, anterior_;
};

inline const char *kVocabulario = "aa a\noo o\nee e\nii i\n";

inline std::string jsgf(const std::string &nombre, const std::string &cuerpo) {
  return "#JSGF V1.0;\ngrammar " + nombre + ";\npublic <frase> = " + cuerpo + ";\n";
}

}  // namespace prueba

#endif
