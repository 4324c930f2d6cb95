#include "verosimilitud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sendrel {

namespace {

// Base-10 slope of the -x form: kept as the models were trained with it (0.5·log10 e would be
// 0.2171472).
constexpr float pendiente_max = 0.217145f;

// ln 1e-305: the floor of a Gaussian's value in the summed form.
constexpr double ln_suelo_gauss = -702.288453363184;

constexpr double ln10 = 2.302585092994045684;

}  // namespace

// Eight independent partial sums: the fixed-width inner loop is unrolled and becomes two
// 4-wide vector accumulators held in registers at -O2, without reassociating one float sum
// (which the compiler may not do without -ffast-math). The tail of d % 8 dimensions is plain.
static inline __attribute__((always_inline)) float distancia(const float *x, const float *medias,
                                                            const float *inv_varianzas, int d) {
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

float distancia_gauss(const float *x, const float *medias, const float *inv_varianzas, int d) {
  return distancia(x, medias, inv_varianzas, d);
}

// The two mixture scores are built twice, for AVX2 and for any x86-64, and the loader picks the
// one the processor runs: the eight partial sums fill one 8-wide register instead of two 4-wide
// ones. No FMA: each lane adds the same products in the same order, so the scores are the same
// bits on every processor.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define SENDREL_VERSIONES_CPU __attribute__((target_clones("avx2", "default")))
#else
#define SENDREL_VERSIONES_CPU
#endif

// exp(x) for x <= 0 in single precision, without the library: x = n·ln 2 + r with |r| <= ln 2 / 2,
// e^r by its degree-6 Taylor polynomial (relative error below 3e-7, the precision of the
// model's floats) and 2^n put straight into the exponent bits. Below -87 the result is 0, which
// is what a term that small adds to a sum whose largest term is 1. Branch-free, so a loop over
// it becomes vector code.
static inline float exp_negativa(float x) {
  x = x < -87.0f ? -87.0f : x;
  // Rounded to the nearest integer by adding and taking away 1.5·2^23 (no SSE4.1 round needed).
  constexpr float redondeo = 12582912.0f;
  const float n = (x * 1.44269504088896341f + redondeo) - redondeo;
  const float r = (x - n * 0.693359375f) + n * 2.12194440e-4f;  // ln 2 in two parts
  float p = 1.0f / 720.0f;
  p = p * r + 1.0f / 120.0f;
  p = p * r + 1.0f / 24.0f;
  p = p * r + 1.0f / 6.0f;
  p = p * r + 0.5f;
  p = p * r + 1.0f;
  p = p * r + 1.0f;
  const int32_t bits = (static_cast<int32_t>(n) + 127) << 23;
  float escala;
  std::memcpy(&escala, &bits, sizeof escala);
  return p * escala;
}

// The sum is taken in logs around its largest term: with a_m = ln w_m + max(ln cte_m - d_m/2,
// ln 1e-305), log10 sum = (A + ln sum_m e^(a_m - A)) / ln 10, A = max a_m. Each term needs one
// e^x of a number <= 0 (exp_negativa) and the state one logarithm, instead of a libm exp per
// Gaussian. Mixtures are taken in blocks, so any number of Gaussians needs no allocation.
SENDREL_VERSIONES_CPU float log_verosimilitud_suma(const MezclaGauss &m, const float *x) {
  constexpr int bloque = 16;
  float a[bloque];
  double maximo = -std::numeric_limits<double>::infinity();
  double suma = 0.0;  // sum of e^(a_m - maximo) so far
  for (int g0 = 0; g0 < m.num_gauss; g0 += bloque) {
    const int k = std::min(bloque, m.num_gauss - g0);
    double maximo_bloque = -std::numeric_limits<double>::infinity();
    double a0[bloque];
    for (int i = 0; i < k; ++i) {
      const int g = g0 + i;
      const float dist = distancia(x, m.gauss[g].medias, m.gauss[g].inv_varianzas, m.dimension);
      double l = m.ln_cte_gauss[g] - 0.5 * static_cast<double>(dist);
      if (l < ln_suelo_gauss) l = ln_suelo_gauss;
      a0[i] = l + static_cast<double>(m.log_pesos[g]) * ln10;
      if (a0[i] > maximo_bloque) maximo_bloque = a0[i];
    }
    if (maximo_bloque > maximo) {
      if (suma > 0.0) suma *= exp_negativa(static_cast<float>(maximo - maximo_bloque));
      maximo = maximo_bloque;
    }
    for (int i = 0; i < k; ++i) a[i] = static_cast<float>(a0[i] - maximo);
    float s = 0.0f;
    for (int i = 0; i < k; ++i) s += exp_negativa(a[i]);
    suma += s;
  }
  return static_cast<float>((maximo + std::log(suma)) / ln10);
}

SENDREL_VERSIONES_CPU float log_verosimilitud_max(const MezclaGauss &m, const float *x) {
  // The search starts from the first Gaussian's own score, so a far observation (every score
  // below -1e10) still picks a real Gaussian.
  int mejor = 0;
  float mejor_s = m.log_cte_gauss[0] -
                  pendiente_max * distancia(x, m.gauss[0].medias,
                                                  m.gauss[0].inv_varianzas, m.dimension);
  for (int g = 1; g < m.num_gauss; ++g) {
    float s = m.log_cte_gauss[g] -
              pendiente_max * distancia(x, m.gauss[g].medias, m.gauss[g].inv_varianzas,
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
