// A tiny acoustic model made from the engine's own front-end: two "words" that are two
// different vowel-like sounds ("aa" and "oo"), and silence. Signals are made by the test, so
// the right answer is known; the models are the mean and variance of each sound's observations.
#ifndef MODELO_DIMINUTO_H
#define MODELO_DIMINUTO_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontal.h"

namespace modelo_diminuto {

// A vowel-like sound: harmonics of f0 shaped by two resonances, with a little noise.
inline std::vector<short> sonido(double segundos, double f0, double r1, double r2,
                                 std::mt19937 &g) {
  std::normal_distribution<double> n(0, 30);
  std::vector<short> s;
  for (int i = 0; i < int(segundos * 16000); ++i) {
    double t = i / 16000.0, v = 0;
    for (int h = 1; h * f0 < 7000; ++h) {
      double f = h * f0;
      double peso = 1.0 / (1 + std::pow((f - r1) / 150, 2)) + 0.7 / (1 + std::pow((f - r2) / 200, 2));
      v += peso * std::sin(2 * M_PI * f * t);
    }
    s.push_back(short(3000 * v + n(g)));
  }
  return s;
}

inline std::vector<short> silencio(double segundos, std::mt19937 &g) {
  std::normal_distribution<double> n(0, 30);
  std::vector<short> s;
  for (int i = 0; i < int(segundos * 16000); ++i) s.push_back(short(n(g)));
  return s;
}

inline std::vector<short> une(std::initializer_list<std::vector<short>> partes) {
  std::vector<short> s;
  for (const auto &p : partes) s.insert(s.end(), p.begin(), p.end());
  return s;
}

// Observations through the front-end the flags of `flags_base` configure (no mean subtraction,
// so that a stationary sound keeps stationary features).
inline std::vector<std::vector<float>> observaciones(const std::vector<short> &s) {
  sendrel::Frontal::Config c;
  c.memoria_cms = 1.0f;
  std::string error;
  auto fe = sendrel::Frontal::crear(c, &error);
  EXPECT_TRUE(fe) << error;
  std::vector<std::vector<float>> obs;
  if (!fe) return obs;
  const int L = fe->long_ventana(), S = fe->despl_trama(), D = fe->dimension();
  fe->reiniciar();
  fe->carga_inicio(s.data());
  for (size_t p = size_t(L - S); p + size_t(S) <= s.size(); p += size_t(S)) {
    fe->empujar(s.data() + p);
    fe->parametrizar();
    std::vector<float> o(static_cast<size_t>(D));
    fe->completar(o.data());
    obs.push_back(o);
  }
  // The first frames still hold the zero-filled delta rings.
  obs.erase(obs.begin(), obs.begin() + std::min<size_t>(6, obs.size()));
  return obs;
}

// One-state model, one Gaussian with the mean and variance of the observations.
inline std::string modelo(const std::string &nombre, const std::vector<std::vector<float>> &obs) {
  const size_t D = obs[0].size();
  std::vector<double> m(D, 0), v(D, 0);
  for (const auto &o : obs)
    for (size_t d = 0; d < D; ++d) m[d] += o[d];
  for (double &x : m) x /= double(obs.size());
  for (const auto &o : obs)
    for (size_t d = 0; d < D; ++d) v[d] += (o[d] - m[d]) * (o[d] - m[d]);
  std::ostringstream t;
  t << "UNIDAD " << nombre << "\nTRANS 1\n0.9\nESTADO 0\nMEZCLAS 1\nPESOS_C 1\nMEDIAS_C";
  for (double x : m) t << ' ' << x;
  t << "\nVAR_C";
  for (double x : v) t << ' ' << std::max(0.05, x / double(obs.size()));
  t << "\n";
  return t.str();
}

// The sounds and the files of the model: units S, # (silence), a, o; words "aa" and "oo".
struct Sonidos {
  std::vector<short> a, o, sil;
  Sonidos() {
    std::mt19937 g(11);
    a = sonido(0.6, 120, 700, 1200, g);
    o = sonido(0.6, 120, 400, 2300, g);
    sil = silencio(0.6, g);
  }
  std::string modelos() const {
    return "CDHMM 1\nDIMENSION 37\nMODELOS 4\n" + modelo("S", observaciones(sil)) +
           modelo("#", observaciones(sil)) + modelo("a", observaciones(a)) +
           modelo("o", observaciones(o));
  }
  static std::string unidades() { return "S S\n# #\na a\no o\n"; }
  static std::string vocabulario() { return "aa a\noo o\n"; }
  // Flags lines of the model, given the paths of its three files (isolated words, 16 kHz).
  static std::string flags_base(const std::string &uni, const std::string &modelos,
                                const std::string &voc) {
    return "-u " + uni + "\n-M " + modelos + "\n-v " + voc + "\n-g aisladas\n-c F\n-m 1\n-f 16\n";
  }
};

}  // namespace modelo_diminuto

#endif
