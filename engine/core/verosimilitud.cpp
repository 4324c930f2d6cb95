#include "verosimilitud.h"

#include <algorithm>
#include <cmath>

namespace sendrel {

namespace {

// Base-10 slope of the -x form: kept as the models were trained with it (0.5·log10 e would be
// 0.2171472).
constexpr float pendiente_max = 0.217145f;

constexpr double suelo_gauss = 1e-305;

constexpr double ln10 = 2.302585092994045684;

}  // namespace

// Eight independent partial sums: the fixed-width inner loop is unrolled and becomes two
// 4-wide vector accumulators held in registers at -O2, without reassociating one float sum
// (which the compiler may not do without -ffast-math). The tail of d % 8 dimensions is plain.
float distancia_gauss(const float *x, const float *medias, const float *inv_varianzas, int d) {
  constexpr int ancho = 8;
  float parcial[ancho] = {};
  int j = 0;
  for (; j + ancho <= d; j += ancho)
#pragma GCC unroll 8
    for (int l = 0; l < ancho; ++l) {
      float t = x[j + l] - medias[j + l];
      parcial[l] += t * t * inv_varianzas[j + l];
    }
  float resto = 0.0f;
  for (; j < d; ++j) {
    float t = x[j] - medias[j];
    resto += t * t * inv_varianzas[j];
  }
  return ((parcial[0] + parcial[4]) + (parcial[1] + parcial[5])) +
         ((parcial[2] + parcial[6]) + (parcial[3] + parcial[7])) + resto;
}

float log_verosimilitud_suma(const MezclaGauss &m, const float *x) {
  double suma = 0.0;
  for (int g = 0; g < m.num_gauss; ++g) {
    float dist = distancia_gauss(x, m.gauss[g].medias, m.gauss[g].inv_varianzas, m.dimension);
    // cte * e^(-d/2) as one exp of the logs: no overflow of cte, no 0 * inf.
    double p = std::exp(m.ln_cte_gauss[g] - 0.5 * static_cast<double>(dist));
    if (p < suelo_gauss) p = suelo_gauss;
    suma += m.pesos[g] * p;
  }
  return static_cast<float>(std::log(suma) / ln10);
}

float log_verosimilitud_max(const MezclaGauss &m, const float *x) {
  // The search starts from the first Gaussian's own score, so a far observation (every score
  // below -1e10) still picks a real Gaussian.
  int mejor = 0;
  float mejor_s = m.log_cte_gauss[0] -
                  pendiente_max * distancia_gauss(x, m.gauss[0].medias,
                                                  m.gauss[0].inv_varianzas, m.dimension);
  for (int g = 1; g < m.num_gauss; ++g) {
    float s = m.log_cte_gauss[g] -
              pendiente_max * distancia_gauss(x, m.gauss[g].medias, m.gauss[g].inv_varianzas,
                                              m.dimension);
    if (s > mejor_s) {
      mejor_s = s;
      mejor = g;
    }
  }
  return mejor_s + m.log_pesos[mejor];
}

void reinicia_verosimilitudes(TablaUnidades *u) {
  if (u && u->caches) std::fill(u->caches, u->caches + u->num_caches, sin_calcular);
}

}  // namespace sendrel
