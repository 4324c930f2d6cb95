// State log-likelihood log10 p(x | state) of an observation vector under a model state's
// mixture of diagonal Gaussians, and the per-model-state cache the decoder reads through.
//
// Everything the kernels need (weights, their logs, the Gaussian constants, the inverse
// variances) is computed when the model file is loaded; the kernels allocate nothing and are
// safe to call from several threads on different caches.
#ifndef SENDREL_VEROSIMILITUD_H
#define SENDREL_VEROSIMILITUD_H

#include "modelos.h"
#include "sendrel.h"

namespace sendrel {

// Weighted squared distance sum_j (x_j - mu_j)^2 * lambda_j over d dimensions.
float distancia_gauss(const float *x, const float *medias, const float *inv_varianzas, int d);

// Default form (suma_gaussianas = 1): log10(sum_m w_m * g_m), g_m = cte_m * e^(-d_m/2) raised
// to 1e-305 when smaller. x holds m.dimension floats.
float log_verosimilitud_suma(const MezclaGauss &m, const float *x);

// Form of option -x (suma_gaussianas = 0): the best Gaussian's log_cte_m - 0.217145 * d_m plus
// its log10 weight (the first one on ties).
float log_verosimilitud_max(const MezclaGauss &m, const float *x);

// The same two scores in portable code, which is what they run on a processor without AVX2
// (the faster kernels give the same bits; the tests compare them).
float log_verosimilitud_suma_portable(const MezclaGauss &m, const float *x);
float log_verosimilitud_max_portable(const MezclaGauss &m, const float *x);

inline float log_verosimilitud(const MezclaGauss &m, const float *x, int suma_gaussianas) {
  return suma_gaussianas ? log_verosimilitud_suma(m, x) : log_verosimilitud_max(m, x);
}

// The likelihoods of n mixtures for one observation, salida[i] = log_verosimilitud(*m[i], x,
// suma_gaussianas), the same bits; several at a time where the processor can overlap them.
void log_verosimilitudes(const MezclaGauss *const *m, int n, const float *x, float *salida,
                         int suma_gaussianas);

// The likelihood through a shared cell: the cell's value when it holds one for this frame,
// otherwise the likelihood computed now and stored in the cell. Every word state built on the
// same model state passes the same cell, so that state is evaluated once per frame.
inline float verosimilitud_cacheada(const MezclaGauss &m, float *cache, const float *x,
                                    int suma_gaussianas) {
  if (*cache == sin_calcular) *cache = log_verosimilitud(m, x, suma_gaussianas);
  return *cache;
}

inline float verosimilitud_estado(const EstadoHMM &e, const float *x, int suma_gaussianas) {
  return verosimilitud_cacheada(*e.mezcla, e.cache, x, suma_gaussianas);
}

// Empties every model state's cell (one pass over the contiguous block); called before each
// decoded frame. Null, or a table without models, is accepted.
void reinicia_verosimilitudes(TablaUnidades *u);

inline void reinicia_verosimilitudes(RecoInfo *ri) {
  if (ri) reinicia_verosimilitudes(ri->unidades);
}

}  // namespace sendrel

#endif
