#include "discriminativo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace entrenador {

namespace {

// Below this posterior a state (or a Gaussian within it) takes no share of the frame.
constexpr double kPosteriorMinima = 1e-4;

}  // namespace

Competencia competencia(const std::vector<int> &modelo_de_estado,
                        const std::vector<double> &ocupacion) {
  std::vector<double> cuenta(modelo_de_estado.size(), 0.0);
  std::vector<char> usado(modelo_de_estado.size(), 0);
  double total = 0;
  for (size_t s = 0; s < modelo_de_estado.size(); ++s) {
    const int mod = modelo_de_estado[s];
    if (mod < 0) continue;
    usado[mod] = 1;
    cuenta[mod] += ocupacion[s];
    total += ocupacion[s];
  }
  Competencia c;
  for (size_t s = 0; s < usado.size(); ++s) {
    if (!usado[s]) continue;
    c.estados.push_back(static_cast<int>(s));
    // A model that saw no frame still competes, as if it had seen one.
    c.log_prior.push_back(
        static_cast<float>(std::log(std::max(cuenta[s], 1.0) / std::max(total, 1.0))));
  }
  return c;
}

void acumular_competencia(const ConjuntoModelos &m, const Competencia &c, double escala,
                          const float *obs, int tramas, Acumuladores &den,
                          std::vector<float> &trabajo) {
  const int n = static_cast<int>(c.estados.size());
  int kmax = 1;
  for (int s : c.estados) kmax = std::max(kmax, static_cast<int>(m.estados[s].gauss.size()));
  // Per competing state: its scaled score, its log-likelihood and its per-Gaussian log terms.
  trabajo.resize(static_cast<size_t>(n) * (kmax + 2));
  float *puntos = trabajo.data();
  float *lls = puntos + n;
  float *comp = lls + n;
  for (int t = 0; t < tramas; ++t) {
    const float *x = obs + static_cast<size_t>(t) * kDim;
    float max = -std::numeric_limits<float>::infinity();
    for (int j = 0; j < n; ++j) {
      lls[j] = m.log_componentes(c.estados[j], x, comp + static_cast<size_t>(j) * kmax);
      puntos[j] = static_cast<float>(escala * (lls[j] + c.log_prior[j]));
      max = std::max(max, puntos[j]);
    }
    double suma = 0;
    for (int j = 0; j < n; ++j) suma += std::exp(static_cast<double>(puntos[j] - max));
    const double log_total = max + std::log(suma);
    for (int j = 0; j < n; ++j) {
      const double post = std::exp(puntos[j] - log_total);
      if (post < kPosteriorMinima) continue;
      const int s = c.estados[j];
      const int k = static_cast<int>(m.estados[s].gauss.size());
      const float *lc = comp + static_cast<size_t>(j) * kmax;
      const float ll = lls[j];
      for (int i = 0; i < k; ++i) {
        const double pg = post * (k > 1 ? std::exp(static_cast<double>(lc[i] - ll)) : 1.0);
        if (pg < kPosteriorMinima) continue;
        auto &a = den.g[s][i];
        a.n += pg;
        for (int d = 0; d < kDim; ++d) {
          a.s1[d] += pg * x[d];
          a.s2[d] += pg * x[d] * x[d];
        }
      }
      den.ocupacion[s] += post;
    }
  }
}

int reestimar_discriminativo(ConjuntoModelos &m, const Competencia &c, const Acumuladores &num,
                             const Acumuladores &den, const OpcionesDiscriminativas &op) {
  int movidas = 0;
  for (int s : c.estados) {
    Estado &e = m.estados[s];
    for (size_t i = 0; i < e.gauss.size(); ++i) {
      const auto &an = num.g[s][i];
      const auto &ad = den.g[s][i];
      if (an.n < 1.0) continue;  // nothing aligned to it: left as it is
      Gaussiana &g = e.gauss[i];
      // The aligned statistics plus tau frames of their own likelihood estimate.
      std::array<double, kDim> s1, s2;
      const double n = an.n + op.tau;
      for (int d = 0; d < kDim; ++d) {
        const double mu = an.s1[d] / an.n;
        const double v = an.s2[d] / an.n - mu * mu;
        s1[d] = an.s1[d] + op.tau * mu;
        s2[d] = an.s2[d] + op.tau * (v + mu * mu);
      }
      // D large enough that every variance stays positive, and at least e times the
      // competition's count.
      double D = std::max(op.e * ad.n, 1.0);
      Vector media, var;
      bool bien = false;
      for (int intento = 0; intento < 30 && !bien; ++intento, D *= 1.5) {
        bien = true;
        const double cuenta = n - ad.n + D;
        if (cuenta <= 0) {
          bien = false;
          continue;
        }
        for (int d = 0; d < kDim && bien; ++d) {
          const double mu0 = g.media[d], v0 = g.var[d];
          const double mu = (s1[d] - ad.s1[d] + D * mu0) / cuenta;
          const double v = (s2[d] - ad.s2[d] + D * (v0 + mu0 * mu0)) / cuenta - mu * mu;
          // A variance may shrink, but not below a tenth of what it was in one step.
          if (!(v > 0.1 * v0)) bien = false;
          media[d] = static_cast<float>(mu);
          var[d] = static_cast<float>(v);
        }
      }
      if (!bien) continue;
      for (int d = 0; d < kDim; ++d) {
        g.media[d] = media[d];
        g.var[d] = std::max({var[d], m.var_minima[d], kVarMinimaAbsoluta});
      }
      ++movidas;
    }
  }
  m.preparar();
  return movidas;
}

}  // namespace entrenador
