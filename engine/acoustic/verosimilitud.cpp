#include "verosimilitud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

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
float log_verosimilitud_suma_portable(const MezclaGauss &m, const float *x) {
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

float log_verosimilitud_max_portable(const MezclaGauss &m, const float *x) {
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

// The same scores with AVX2 on x86-64, the same bits: every operation below is one of the
// generic code's, on the same operands in the same order, eight (or four doubles) at a time.
#if defined(__GNUC__) && defined(__x86_64__)
#define SENDREL_NUCLEO_AVX2 1
#define SENDREL_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace {

// Gaussians taken together: one 8-wide register holds one value of each.
constexpr int grupo = 8;

// r[j] lane i <- r[i] lane j.
SENDREL_AVX2 void transpone8(__m256 r[8]) {
  __m256 t[8], u[8];
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
    t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
  }
  for (int i = 0; i < 8; i += 4) {
    u[i] = _mm256_shuffle_ps(t[i], t[i + 2], 0x44);
    u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], 0xEE);
    u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0x44);
    u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], 0xEE);
  }
  for (int i = 0; i < 4; ++i) {
    r[i] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
    r[i + 4] = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
  }
}

// Lanes 0 .. n-1 set (n may be below 0 or above 8).
SENDREL_AVX2 __m256i mascara8(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The distances of Gaussians g0 .. g0+k-1 (1 <= k <= 8), as `distancia` gives them: each
// Gaussian's eight partial sums fill one register; the eight registers are transposed, so the
// partial sums are added in distancia's order for the eight Gaussians at once, and so are the
// d % 8 last dimensions (read through a mask, never beyond the vectors). Lanes from k on repeat
// the last Gaussian.
template <int D>
SENDREL_AVX2 __m256 distancias8(const MezclaGauss &m, int g0, int k, const float *x) {
  const int d = D ? D : m.dimension;
  const int enteros = d - d % grupo;
  const int resto = d - enteros;
  const __m256i mascara = mascara8(resto);
  const __m256 x_resto = _mm256_maskload_ps(x + enteros, mascara);
  __m256 parcial[grupo], cola[grupo];
  for (int i = 0; i < grupo; ++i) {
    const GaussianaDiag &g = m.gauss[g0 + (i < k ? i : k - 1)];
    __m256 suma = _mm256_setzero_ps();
    for (int j = 0; j < enteros; j += grupo) {
      const __m256 t = _mm256_sub_ps(_mm256_loadu_ps(x + j), _mm256_loadu_ps(g.medias + j));
      suma = _mm256_add_ps(suma, _mm256_mul_ps(_mm256_mul_ps(t, t),
                                               _mm256_loadu_ps(g.inv_varianzas + j)));
    }
    parcial[i] = suma;
    const __m256 t = _mm256_sub_ps(x_resto, _mm256_maskload_ps(g.medias + enteros, mascara));
    cola[i] = _mm256_mul_ps(_mm256_mul_ps(t, t),
                            _mm256_maskload_ps(g.inv_varianzas + enteros, mascara));
  }
  transpone8(parcial);
  transpone8(cola);
  const __m256 arbol =
      _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(parcial[0], parcial[4]),
                                  _mm256_add_ps(parcial[1], parcial[5])),
                    _mm256_add_ps(_mm256_add_ps(parcial[2], parcial[6]),
                                  _mm256_add_ps(parcial[3], parcial[7])));
  __m256 ultimas = _mm256_setzero_ps();
  for (int j = 0; j < resto; ++j) ultimas = _mm256_add_ps(ultimas, cola[j]);
  return _mm256_add_ps(arbol, ultimas);
}

// exp_negativa on eight lanes. max(c, x) is c > x ? c : x, as the clamp there.
SENDREL_AVX2 __m256 exp_negativa8(__m256 x) {
  x = _mm256_max_ps(_mm256_set1_ps(-87.0f), x);
  const __m256 redondeo = _mm256_set1_ps(12582912.0f);
  const __m256 n = _mm256_sub_ps(
      _mm256_add_ps(_mm256_mul_ps(x, _mm256_set1_ps(1.44269504088896341f)), redondeo), redondeo);
  const __m256 r = _mm256_add_ps(_mm256_sub_ps(x, _mm256_mul_ps(n, _mm256_set1_ps(0.693359375f))),
                                 _mm256_mul_ps(n, _mm256_set1_ps(2.12194440e-4f)));
  __m256 p = _mm256_set1_ps(1.0f / 720.0f);
  for (float c : {1.0f / 120.0f, 1.0f / 24.0f, 1.0f / 6.0f, 0.5f, 1.0f, 1.0f})
    p = _mm256_add_ps(_mm256_mul_ps(p, r), _mm256_set1_ps(c));
  const __m256i bits =
      _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvttps_epi32(n), _mm256_set1_epi32(127)), 23);
  return _mm256_mul_ps(p, _mm256_castsi256_ps(bits));
}

// The terms a_m = ln w_m + max(ln cte_m - d_m/2, ln 1e-305) of Gaussians g0 .. g0+k-1 into
// a[0..7] (-inf from k on), and their running maximum into *maximo (a NaN term is passed over,
// as `a0[i] > maximo_bloque` passes it over).
template <int D>
SENDREL_AVX2 void terminos8(const MezclaGauss &m, int g0, int k, const float *x, double *a,
                            __m256d *maximo) {
  alignas(32) float dist[grupo];
  _mm256_store_ps(dist, distancias8<D>(m, g0, k, x));
  for (int h = 0; h < grupo; h += 4) {
    const __m256i mascara = _mm256_cmpgt_epi64(_mm256_set1_epi64x(k - h),
                                               _mm256_setr_epi64x(0, 1, 2, 3));
    const __m256d ln_cte = _mm256_maskload_pd(m.ln_cte_gauss + g0 + h, mascara);
    __m256d l = _mm256_sub_pd(ln_cte, _mm256_mul_pd(_mm256_set1_pd(0.5),
                                                    _mm256_cvtps_pd(_mm_load_ps(dist + h))));
    l = _mm256_max_pd(_mm256_set1_pd(ln_suelo_gauss), l);  // l < suelo ? suelo : l
    const __m128 log_peso = _mm_maskload_ps(m.log_pesos + g0 + h, _mm256_castsi256_si128(
                                                _mm256_permutevar8x32_epi32(mascara,
                                                    _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6))));
    __m256d t = _mm256_add_pd(l, _mm256_mul_pd(_mm256_cvtps_pd(log_peso), _mm256_set1_pd(ln10)));
    t = _mm256_blendv_pd(_mm256_set1_pd(-std::numeric_limits<double>::infinity()), t,
                         _mm256_castsi256_pd(mascara));
    _mm256_store_pd(a + h, t);
    *maximo = _mm256_max_pd(t, *maximo);  // t > maximo ? t : maximo
  }
}

SENDREL_AVX2 double maximo4(__m256d v) {
  alignas(32) double c[4];
  _mm256_store_pd(c, v);
  double r = c[0];
  for (int i = 1; i < 4; ++i)
    if (c[i] > r) r = c[i];
  return r;
}

// log_verosimilitud_suma_portable, block by block of 16 Gaussians as there.
template <int D>
SENDREL_AVX2 float suma_avx2_d(const MezclaGauss &m, const float *x) {
  constexpr int bloque = 2 * grupo;
  alignas(32) double a0[bloque];
  alignas(32) float e[bloque];
  double maximo = -std::numeric_limits<double>::infinity();
  double suma = 0.0;  // sum of e^(a_m - maximo) so far
  for (int g0 = 0; g0 < m.num_gauss; g0 += bloque) {
    const int k = std::min(bloque, m.num_gauss - g0);
    __m256d maximo4_bloque = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    for (int q = 0; q < k; q += grupo)
      terminos8<D>(m, g0 + q, std::min(grupo, k - q), x, a0 + q, &maximo4_bloque);
    const double maximo_bloque = maximo4(maximo4_bloque);
    if (maximo_bloque > maximo) {
      if (suma > 0.0) suma *= exp_negativa(static_cast<float>(maximo - maximo_bloque));
      maximo = maximo_bloque;
    }
    const __m256d mx = _mm256_set1_pd(maximo);
    for (int q = 0; q < k; q += grupo) {
      const __m128 bajo = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_load_pd(a0 + q), mx));
      const __m128 alto = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_load_pd(a0 + q + 4), mx));
      _mm256_store_ps(e + q, exp_negativa8(_mm256_set_m128(alto, bajo)));
    }
    float s = 0.0f;
    for (int i = 0; i < k; ++i) s += e[i];
    suma += s;
  }
  return static_cast<float>((maximo + std::log(suma)) / ln10);
}

// suma_avx2_d for N mixtures of at most 16 Gaussians (one block) side by side: each step runs
// for all N before the next one starts, so that the processor overlaps their chains of
// dependent operations (the distances, the exponential's polynomial, the logarithm), which one
// mixture alone leaves waiting. Each mixture's operations are those of suma_avx2_d.
template <int D, int N>
SENDREL_AVX2 void suma_varias_avx2_d(const MezclaGauss *const *m, const float *x, float *salida) {
  constexpr int bloque = 2 * grupo;
  alignas(32) double a0[N][bloque];
  alignas(32) float e[N][bloque];
  __m256d maximo4_bloque[N];
  double maximo[N];
  for (int j = 0; j < N; ++j) {
    maximo4_bloque[j] = _mm256_set1_pd(-std::numeric_limits<double>::infinity());
    for (int q = 0; q < m[j]->num_gauss; q += grupo)
      terminos8<D>(*m[j], q, std::min(grupo, m[j]->num_gauss - q), x, a0[j] + q,
                   &maximo4_bloque[j]);
  }
  for (int j = 0; j < N; ++j) {
    // The first block: the sum so far is 0, so nothing is rescaled.
    const double maximo_bloque = maximo4(maximo4_bloque[j]);
    maximo[j] = -std::numeric_limits<double>::infinity();
    if (maximo_bloque > maximo[j]) maximo[j] = maximo_bloque;
    const __m256d mx = _mm256_set1_pd(maximo[j]);
    for (int q = 0; q < m[j]->num_gauss; q += grupo) {
      const __m128 bajo = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_load_pd(a0[j] + q), mx));
      const __m128 alto = _mm256_cvtpd_ps(_mm256_sub_pd(_mm256_load_pd(a0[j] + q + 4), mx));
      _mm256_store_ps(e[j] + q, exp_negativa8(_mm256_set_m128(alto, bajo)));
    }
  }
  for (int j = 0; j < N; ++j) {
    float s = 0.0f;
    for (int i = 0; i < m[j]->num_gauss; ++i) s += e[j][i];
    const double suma = 0.0 + s;
    salida[j] = static_cast<float>((maximo[j] + std::log(suma)) / ln10);
  }
}

// log_verosimilitud_max_portable with the distances eight at a time.
template <int D>
SENDREL_AVX2 float max_avx2_d(const MezclaGauss &m, const float *x) {
  alignas(32) float dist[grupo];
  int mejor = 0;
  float mejor_s = 0.0f;
  for (int g0 = 0; g0 < m.num_gauss; g0 += grupo) {
    const int k = std::min(grupo, m.num_gauss - g0);
    _mm256_store_ps(dist, distancias8<D>(m, g0, k, x));
    for (int i = 0; i < k; ++i) {
      const int g = g0 + i;
      const float s = m.log_cte_gauss[g] - pendiente_max * dist[i];
      if (g == 0 || s > mejor_s) {
        mejor_s = s;
        mejor = g;
      }
    }
  }
  return mejor_s + m.log_pesos[mejor];
}

// The observation of the shipped models (37 values) with every loop bound known when compiling.
__attribute__((target("avx2"))) float suma_avx2(const MezclaGauss &m, const float *x) {
  return m.dimension == 37 ? suma_avx2_d<37>(m, x) : suma_avx2_d<0>(m, x);
}

__attribute__((target("avx2"))) float max_avx2(const MezclaGauss &m, const float *x) {
  return m.dimension == 37 ? max_avx2_d<37>(m, x) : max_avx2_d<0>(m, x);
}

// Mixtures four at a time where all four fit in one block, the others one by one.
__attribute__((target("avx2"))) void sumas_avx2(const MezclaGauss *const *m, int n,
                                                 const float *x, float *salida) {
  constexpr int juntas = 4;
  int i = 0;
  for (; i + juntas <= n; i += juntas) {
    bool caben = true;
    for (int j = 0; j < juntas; ++j)
      caben = caben && m[i + j]->num_gauss <= 2 * grupo && m[i + j]->dimension == 37;
    if (caben) {
      suma_varias_avx2_d<37, juntas>(m + i, x, salida + i);
    } else {
      for (int j = 0; j < juntas; ++j) salida[i + j] = suma_avx2(*m[i + j], x);
    }
  }
  for (; i < n; ++i) salida[i] = suma_avx2(*m[i], x);
}

// Whether the processor runs AVX2, asked once when the library is loaded.
const bool hay_avx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace
#endif

// The scores with AVX2 where the processor has it, otherwise the generic code: the same bits.
// Neither uses FMA, which would round differently.
float log_verosimilitud_suma(const MezclaGauss &m, const float *x) {
#ifdef SENDREL_NUCLEO_AVX2
  if (hay_avx2) return suma_avx2(m, x);
#endif
  return log_verosimilitud_suma_portable(m, x);
}

float log_verosimilitud_max(const MezclaGauss &m, const float *x) {
#ifdef SENDREL_NUCLEO_AVX2
  if (hay_avx2) return max_avx2(m, x);
#endif
  return log_verosimilitud_max_portable(m, x);
}

void log_verosimilitudes(const MezclaGauss *const *m, int n, const float *x, float *salida,
                         int suma_gaussianas) {
#ifdef SENDREL_NUCLEO_AVX2
  if (hay_avx2 && suma_gaussianas) {
    sumas_avx2(m, n, x, salida);
    return;
  }
#endif
  for (int i = 0; i < n; ++i) salida[i] = log_verosimilitud(*m[i], x, suma_gaussianas);
}

void reinicia_verosimilitudes(TablaUnidades *u) {
  if (u && u->caches) std::fill(u->caches, u->caches + u->num_caches, sin_calcular);
}

}  // namespace sendrel
