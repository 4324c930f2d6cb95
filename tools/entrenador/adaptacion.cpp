#include "adaptacion.h"

#include <array>
#include <cmath>

#include "alineador.h"

namespace entrenador {

namespace {

constexpr int kExt = kDim + 1;  // extended mean: [1, mean]
using Fila = std::array<double, kExt>;
using Matriz = std::array<Fila, kExt>;

// Statistics of the adaptation utterances aligned with `m` (every frame to the state of its
// node, shared among the state's Gaussians by their posteriors). Returns the frames used.
int acumular(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus, Acumuladores &a) {
  int tramas = 0;
  CacheEmisiones cache;
  for (const Enunciado &e : corpus) {
    if (!e.activo || e.conjunto != "entrenamiento") continue;
    const Grafo g = construir_grafo(m, e.fonemas, Topologia::Subfonemas);
    if (g.nodos.empty()) continue;
    cache.reiniciar(e.tramas, static_cast<int>(m.estados.size()));
    Alineamiento al;
    if (!alinear(m, g, e.obs.data(), e.tramas, cache, al)) continue;
    for (int t = 0; t < e.tramas; ++t)
      a.anadir_trama(m, g.nodos[al.nodo[t]].estado, e.obs.data() + static_cast<size_t>(t) * kDim);
    tramas += e.tramas;
  }
  return tramas;
}

// Solves A w = b in place (A symmetric positive definite after the prior), by Gaussian
// elimination with partial pivoting. False when A is singular.
bool resolver(Matriz a, Fila b, Fila &w) {
  for (int c = 0; c < kExt; ++c) {
    int piv = c;
    for (int f = c + 1; f < kExt; ++f)
      if (std::fabs(a[f][c]) > std::fabs(a[piv][c])) piv = f;
    if (std::fabs(a[piv][c]) < 1e-12) return false;
    std::swap(a[piv], a[c]);
    std::swap(b[piv], b[c]);
    for (int f = c + 1; f < kExt; ++f) {
      const double k = a[f][c] / a[c][c];
      if (k == 0) continue;
      for (int j = c; j < kExt; ++j) a[f][j] -= k * a[c][j];
      b[f] -= k * b[c];
    }
  }
  for (int c = kExt - 1; c >= 0; --c) {
    double s = b[c];
    for (int j = c + 1; j < kExt; ++j) s -= a[c][j] * w[j];
    w[c] = s / a[c][c];
  }
  return true;
}

// One mean transform for every Gaussian: row d of W minimises the frames' weighted squared
// error sum_m n_m / var_md * (mean_md(x) - W_d [1, mean_m])^2, with a prior that pulls W_d toward
// the identity row with `rigidez` times the row's average data weight. False (nothing changed)
// when a row cannot be solved.
bool mllr_medias(ConjuntoModelos &m, const Acumuladores &a, double rigidez) {
  std::array<Fila, kDim> w{};
  for (int d = 0; d < kDim; ++d) {
    Matriz g{};
    Fila k{};
    for (size_t s = 0; s < m.estados.size(); ++s) {
      for (size_t i = 0; i < m.estados[s].gauss.size(); ++i) {
        const auto &st = a.g[s][i];
        if (st.n <= 0) continue;
        const Gaussiana &ga = m.estados[s].gauss[i];
        Fila xi;
        xi[0] = 1.0;
        for (int j = 0; j < kDim; ++j) xi[j + 1] = ga.media[j];
        const double peso = st.n / ga.var[d];
        const double objetivo = st.s1[d] / ga.var[d];
        for (int f = 0; f < kExt; ++f) {
          k[f] += objetivo * xi[f];
          for (int c = 0; c < kExt; ++c) g[f][c] += peso * xi[f] * xi[c];
        }
      }
    }
    double traza = 0;
    for (int f = 0; f < kExt; ++f) traza += g[f][f];
    if (traza <= 0) return false;
    const double lambda = rigidez * traza / kExt;
    for (int f = 0; f < kExt; ++f) g[f][f] += lambda;
    k[d + 1] += lambda;  // the identity row: bias 0, 1 on its own dimension
    if (!resolver(g, k, w[d])) return false;
  }
  for (auto &e : m.estados) {
    for (auto &ga : e.gauss) {
      Vector nueva;
      for (int d = 0; d < kDim; ++d) {
        double v = w[d][0];
        for (int j = 0; j < kDim; ++j) v += w[d][j + 1] * ga.media[j];
        nueva[d] = static_cast<float>(v);
      }
      ga.media = nueva;
    }
  }
  return true;
}

// MAP: every Gaussian with frames moves toward their mean, weighed against `tau` prior frames.
int map_medias(ConjuntoModelos &m, const Acumuladores &a, double tau) {
  int movidas = 0;
  for (size_t s = 0; s < m.estados.size(); ++s) {
    for (size_t i = 0; i < m.estados[s].gauss.size(); ++i) {
      const auto &st = a.g[s][i];
      if (st.n < 1.0) continue;
      Gaussiana &ga = m.estados[s].gauss[i];
      for (int d = 0; d < kDim; ++d)
        ga.media[d] = static_cast<float>((tau * ga.media[d] + st.s1[d]) / (tau + st.n));
      ++movidas;
    }
  }
  return movidas;
}

}  // namespace

double log_vero_por_trama(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
                          const char *conjunto, int *alineados) {
  double ll = 0, tramas = 0;
  int n = 0;
  CacheEmisiones cache;
  for (const Enunciado &e : corpus) {
    if (!e.activo || e.conjunto != conjunto) continue;
    const Grafo g = construir_grafo(m, e.fonemas, Topologia::Subfonemas);
    if (g.nodos.empty()) continue;
    cache.reiniciar(e.tramas, static_cast<int>(m.estados.size()));
    Alineamiento al;
    if (!alinear(m, g, e.obs.data(), e.tramas, cache, al, false)) continue;
    ll += al.log_vero;
    tramas += e.tramas;
    ++n;
  }
  if (alineados) *alineados = n;
  return n ? ll / tramas : NAN;
}

bool adaptar(ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
             const OpcionesAdaptacion &op, InformeAdaptacion &inf, std::string &error) {
  inf = InformeAdaptacion{};
  for (const Enunciado &e : corpus) {
    if (!e.activo) continue;
    inf.adaptacion += e.conjunto == "entrenamiento";
  }
  inf.antes = log_vero_por_trama(m, corpus, "evaluacion", &inf.comprobacion);
  if (inf.adaptacion == 0) {
    error = "no hay enunciados para adaptar (conjunto \"entrenamiento\")";
    return false;
  }
  if (inf.comprobacion == 0) {
    error = "ningun enunciado de comprobacion (conjunto \"evaluacion\") se alinea con los modelos";
    return false;
  }
  ConjuntoModelos nuevo = m;
  if (op.mllr) {
    Acumuladores a(nuevo);
    inf.tramas = acumular(nuevo, corpus, a);
    if (inf.tramas > 0 && mllr_medias(nuevo, a, op.rigidez)) nuevo.preparar();
  }
  if (op.map) {
    Acumuladores a(nuevo);
    inf.tramas = acumular(nuevo, corpus, a);
    inf.gaussianas_map = map_medias(nuevo, a, op.tau);
    nuevo.preparar();
  }
  if (inf.tramas == 0) {
    error = "ningun enunciado de adaptacion se alinea con los modelos";
    return false;
  }
  int alineados = 0;
  inf.despues = log_vero_por_trama(nuevo, corpus, "evaluacion", &alineados);
  inf.aceptada = alineados == inf.comprobacion && inf.despues > inf.antes;
  if (inf.aceptada) m = std::move(nuevo);
  return true;
}

}  // namespace entrenador
