/*
 * Stores a set of Gaussian-mixture HMMs, scores frames against them, re-estimates them and writes
 * them out. Units hold indices into one shared list of states, so several units can point at the
 * same state. A training pass builds an Acumuladores from the current set, feeds it frames and
 * visits, merges partial sums with sumar and hands the result to reestimar, then optionally to
 * dividir_mezclas. Both can change the number of Gaussians in a state, so the next pass needs
 * fresh accumulators. Scoring relies on values cached by preparar, which must follow a change of
 * weights or variances.
 */
#include "modelos_hmm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ficheros.h"
#include "ruta_nativa.h"

namespace entrenador {
namespace {

// Half of ln(2π), the share of the Gaussian normalising constant that each dimension adds.
constexpr double kMedioLn2Pi = 0.9189385332046727;

// Log of a sum of exponentials. Taking out the maximum keeps exp from underflowing: for -1000 and
// -1000 it computes -1000 + ln 2, where exp(-1000) itself would be zero. With no values, or all at
// minus infinity, the result is minus infinity.
float log_suma(const float *v, int n) {
  float max = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) max = std::max(max, v[i]);
  if (!std::isfinite(max)) return max;
  double s = 0;
  for (int i = 0; i < n; ++i) s += std::exp(static_cast<double>(v[i] - max));
  return max + static_cast<float>(std::log(s));
}

}  // namespace

// New states go at the end, so the indices held by other units stay valid. Each starts with one
// default Gaussian.
int ConjuntoModelos::anadir_unidad(const std::string &nombre, int num_estados) {
  Unidad u;
  u.nombre = nombre;
  for (int k = 0; k < num_estados; ++k) {
    u.estados.push_back(static_cast<int>(estados.size()));
    estados.emplace_back();
    estados.back().gauss.emplace_back();
  }
  unidades.push_back(std::move(u));
  indice_valido_ = false;
  return static_cast<int>(unidades.size()) - 1;
}

// The first lookup after a unit is added rebuilds the index, writing to members through const, so
// it must not run in several threads at once.
int ConjuntoModelos::buscar(const std::string &nombre) const {
  if (!indice_valido_) {
    auto &ind = const_cast<std::vector<std::pair<std::string, int>> &>(indice_);
    ind.clear();
    for (size_t i = 0; i < unidades.size(); ++i) ind.emplace_back(unidades[i].nombre, i);
    std::sort(ind.begin(), ind.end());
    const_cast<bool &>(indice_valido_) = true;
  }
  // Real indices start at 0, so pairing the name with -1 lands on its first entry; with duplicate
  // names the lowest index wins.
  auto it = std::lower_bound(indice_.begin(), indice_.end(), std::make_pair(nombre, -1));
  return it != indice_.end() && it->first == nombre ? it->second : -1;
}

// Caches the inverse variances and, in cte, every term of the log density that does not depend on
// the frame, log weight included. Variances must be above zero.
void ConjuntoModelos::preparar() {
  for (auto &e : estados) {
    for (auto &g : e.gauss) {
      double suma_ln = 0;
      for (int d = 0; d < kDim; ++d) {
        g.inv[d] = 1.0f / g.var[d];
        suma_ln += std::log(static_cast<double>(g.var[d]));
      }
      g.cte = static_cast<float>(std::log(static_cast<double>(g.peso)) - 0.5 * suma_ln -
                                 kDim * kMedioLn2Pi);
    }
  }
  buscar("");  // build the name index while still single-threaded
}

// `salida` needs room for one value per Gaussian of the state; anadir_trama turns these values
// into posteriors.
float ConjuntoModelos::log_componentes(int estado, const float *x, float *salida) const {
  const auto &gs = estados[estado].gauss;
  const int k = static_cast<int>(gs.size());
  for (int m = 0; m < k; ++m) {
    const Gaussiana &g = gs[m];
    float d2 = 0;
    for (int d = 0; d < kDim; ++d) {
      const float t = x[d] - g.media[d];
      d2 += t * t * g.inv[d];
    }
    salida[m] = g.cte - 0.5f * d2;
  }
  return log_suma(salida, k);
}

float ConjuntoModelos::log_verosimilitud(int estado, const float *x) const {
  // Fixed buffer: a state may not hold more than kMaxGauss Gaussians, which also limits the target
  // given to dividir_mezclas.
  float tmp[kMaxGauss];
  return log_componentes(estado, x, tmp);
}

Acumuladores::Acumuladores(const ConjuntoModelos &m)
    : g(m.estados.size()),
      visitas(m.estados.size(), 0.0),
      tramas_bucle(m.estados.size(), 0.0),
      ocupacion(m.estados.size(), 0.0) {
  for (size_t s = 0; s < m.estados.size(); ++s) g[s].resize(m.estados[s].gauss.size());
}

void Acumuladores::anadir_trama(const ConjuntoModelos &m, int s, const float *x) {
  float lc[kMaxGauss];
  const int k = static_cast<int>(m.estados[s].gauss.size());
  // A lone Gaussian owns the whole frame, so scoring is skipped and its posterior is 1.
  const float total = k > 1 ? m.log_componentes(s, x, lc) : 0.0f;
  for (int i = 0; i < k; ++i) {
    const double post = k > 1 ? std::exp(static_cast<double>(lc[i] - total)) : 1.0;
    // Negligible shares are dropped, yet the frame still counts as 1 in ocupacion, so the
    // component counts may add up to slightly less than it.
    if (post < 1e-5) continue;
    auto &a = g[s][i];
    a.n += post;
    for (int d = 0; d < kDim; ++d) {
      a.s1[d] += post * x[d];
      a.s2[d] += post * x[d] * x[d];
    }
  }
  ocupacion[s] += 1.0;
}

// One visit is one stay in the state, `tramas` frames long; reestimar derives the self-loop from
// these totals.
void Acumuladores::anadir_visita(int s, int tramas) {
  visitas[s] += 1.0;
  tramas_bucle[s] += tramas;
}

// Both sides must come from sets with the same states and Gaussians per state; sizes are not
// checked.
void Acumuladores::sumar(const Acumuladores &o) {
  for (size_t s = 0; s < g.size(); ++s) {
    for (size_t i = 0; i < g[s].size(); ++i) {
      g[s][i].n += o.g[s][i].n;
      for (int d = 0; d < kDim; ++d) {
        g[s][i].s1[d] += o.g[s][i].s1[d];
        g[s][i].s2[d] += o.g[s][i].s2[d];
      }
    }
    visitas[s] += o.visitas[s];
    tramas_bucle[s] += o.tramas_bucle[s];
    ocupacion[s] += o.ocupacion[s];
  }
}

double Acumuladores::tramas_estado(int s) const { return ocupacion[s]; }

void reestimar(ConjuntoModelos &m, const Acumuladores &a, double min_tramas) {
  for (size_t s = 0; s < m.estados.size(); ++s) {
    Estado &e = m.estados[s];
    const double total = a.ocupacion[s];
    // Too little data: the state keeps its Gaussians and its self-loop.
    if (total < min_tramas) continue;
    // Self-loop: frames spent minus entries, over frames spent.
    if (a.visitas[s] > 0 && a.tramas_bucle[s] > 0) {
      // 10 frames over 2 visits give 0.8, a mean stay of 5 frames. Visits of a single frame give
      // 0, raised to 0.05 so that staying remains possible; the upper limit does the same for
      // leaving.
      const double p = (a.tramas_bucle[s] - a.visitas[s]) / a.tramas_bucle[s];
      e.p_bucle = static_cast<float>(std::clamp(p, 0.05, 0.99));
    }
    std::vector<Gaussiana> nuevas;
    // With min_tramas at 20 a Gaussian needs 5 frames; at 8 the floor of 3 applies. A state's only
    // Gaussian is exempt.
    const double minimo_gauss = std::max(3.0, min_tramas / 4.0);
    for (size_t i = 0; i < e.gauss.size(); ++i) {
      const auto &ac = a.g[s][i];
      if (ac.n < minimo_gauss && e.gauss.size() > 1) continue;
      if (ac.n <= 0) continue;
      Gaussiana g;
      g.peso = static_cast<float>(ac.n / total);
      for (int d = 0; d < kDim; ++d) {
        const double mu = ac.s1[d] / ac.n;
        const double v = ac.s2[d] / ac.n - mu * mu;
        g.media[d] = static_cast<float>(mu);
        // The floors also catch a difference that rounding has made zero or negative.
        g.var[d] = std::max({static_cast<float>(v), m.var_minima[d], kVarMinimaAbsoluta});
      }
      nuevas.push_back(g);
    }
    if (nuevas.empty()) continue;
    // Dropped components leave a gap: 0.6 and 0.3 after losing 0.1 become 0.667 and 0.333.
    double suma = 0;
    for (auto &g : nuevas) suma += g.peso;
    for (auto &g : nuevas) g.peso = static_cast<float>(g.peso / suma);
    // Weights below the floor are raised and the rest scaled down so they still sum to 1.
    double bajo = 0, resto = 0;
    for (const auto &g : nuevas) {
      if (g.peso < kPesoMinimo) bajo += kPesoMinimo; else resto += g.peso;
    }
    for (auto &g : nuevas) {
      g.peso = g.peso < kPesoMinimo ? kPesoMinimo
                                    : static_cast<float>(g.peso * (1.0 - bajo) / resto);
    }
    e.gauss = std::move(nuevas);
  }
  m.preparar();
}

void estadisticas_globales(const std::vector<const std::vector<float> *> &rasgos, Vector &media,
                           Vector &var) {
  std::array<double, kDim> s1{}, s2{};
  double n = 0;
  for (const auto *r : rasgos) {
    // Frames lie end to end, kDim values each; an incomplete last one is ignored. Without frames
    // the result is mean 0 and variance 1.
    for (size_t t = 0; t + kDim <= r->size(); t += kDim) {
      for (int d = 0; d < kDim; ++d) {
        s1[d] += (*r)[t + d];
        s2[d] += static_cast<double>((*r)[t + d]) * (*r)[t + d];
      }
      n += 1;
    }
  }
  for (int d = 0; d < kDim; ++d) {
    const double mu = n > 0 ? s1[d] / n : 0.0;
    media[d] = static_cast<float>(mu);
    var[d] = static_cast<float>(n > 0 ? std::max(s2[d] / n - mu * mu, 1e-3) : 1.0);
  }
}

void dividir_mezclas(ConjuntoModelos &m, const Acumuladores &a, int objetivo,
                     double tramas_por_gauss) {
  for (size_t s = 0; s < m.estados.size(); ++s) {
    Estado &e = m.estados[s];
    // At 50 frames per Gaussian, a state with 120 frames reaches two (needs 100) but not three
    // (needs 150), whatever the target.
    while (static_cast<int>(e.gauss.size()) < objetivo &&
           a.ocupacion[s] >= tramas_por_gauss * (e.gauss.size() + 1)) {
      size_t mayor = 0;
      for (size_t i = 1; i < e.gauss.size(); ++i) {
        if (e.gauss[i].peso > e.gauss[mayor].peso) mayor = i;
      }
      Gaussiana nueva = e.gauss[mayor];
      for (int d = 0; d < kDim; ++d) {
        // Identical twins would receive equal posteriors and never separate, so the means move 0.2
        // standard deviations each way: variance 4 gives ±0.4.
        const float desv = 0.2f * std::sqrt(nueva.var[d]);
        nueva.media[d] += desv;
        e.gauss[mayor].media[d] -= desv;
      }
      // Halves the old weight and copies it to the twin, keeping the sum.
      nueva.peso = e.gauss[mayor].peso *= 0.5f;
      e.gauss.push_back(nueva);
    }
  }
  m.preparar();
}

bool escribir_modelos(const ConjuntoModelos &m, const std::string &ruta, std::string &error) {
  bool empezado = false;
  const bool ok = sendrel::reemplazar_fichero(sendrel::ruta_nativa(ruta.c_str()), [&](FILE *f) {
    // Tells the two errors apart: a failure before this callback runs is reported as unable to
    // create, a later one as unable to write.
    empezado = true;
    std::fprintf(f, "CDHMM 1\nDIMENSION %d\nMODELOS %zu\n", kDim, m.unidades.size());
    for (const Unidad &u : m.unidades) {
      const int n = static_cast<int>(u.estados.size());
      std::fprintf(f, "UNIDAD %s\nTRANS %d\n", u.nombre.c_str(), n);
      for (int i = 0; i < n; ++i) {
        const float p = m.estados[u.estados[i]].p_bucle;
        for (int j = 0; j < n; ++j) {
          // Left to right without skips: with 0.8 throughout, three states give rows 0.8 0.2 0, 0
          // 0.8 0.2 and 0 0 0.8. The last row sums to less than 1; the remainder is the exit from
          // the unit.
          const float v = j == i ? p : (j == i + 1 ? 1.0f - p : 0.0f);
          std::fprintf(f, "%s%.6g", j ? " " : "", v);
        }
        std::fprintf(f, "\n");
      }
      for (int i = 0; i < n; ++i) {
        // A shared state is written out in full under each unit that uses it.
        const Estado &e = m.estados[u.estados[i]];
        std::fprintf(f, "ESTADO %d\nMEZCLAS %zu\nPESOS_C", i, e.gauss.size());
        for (const auto &g : e.gauss) std::fprintf(f, " %.6g", g.peso);
        std::fprintf(f, "\nMEDIAS_C\n");
        for (const auto &g : e.gauss) {
          for (int d = 0; d < kDim; ++d) std::fprintf(f, "%s%.6g", d ? " " : "", g.media[d]);
          std::fprintf(f, "\n");
        }
        std::fprintf(f, "VAR_C\n");
        for (const auto &g : e.gauss) {
          for (int d = 0; d < kDim; ++d) std::fprintf(f, "%s%.6g", d ? " " : "", g.var[d]);
          std::fprintf(f, "\n");
        }
      }
    }
    // Buffered output may fail only on flushing, so success is decided after it.
    return std::fflush(f) == 0 && !std::ferror(f);
  });
  if (!ok) {
    error = (empezado ? "no se pudo escribir " : "no se puede crear ") + ruta;
    return false;
  }
  return true;
}

bool escribir_unidades(const ConjuntoModelos &m, const std::vector<int> &modelo_de_unidad,
                       const std::string &ruta, std::string &error) {
  bool empezado = false;
  const bool ok = sendrel::reemplazar_fichero(sendrel::ruta_nativa(ruta.c_str()), [&](FILE *f) {
    empezado = true;
    for (size_t i = 0; i < m.unidades.size(); ++i) {
      // Units beyond the end of the mapping name themselves as model, so an empty mapping ties
      // nothing.
      const int dest = i < modelo_de_unidad.size() ? modelo_de_unidad[i] : static_cast<int>(i);
      std::fprintf(f, "%s %s\n", m.unidades[i].nombre.c_str(), m.unidades[dest].nombre.c_str());
    }
    return std::fflush(f) == 0 && !std::ferror(f);
  });
  if (!ok) {
    error = (empezado ? "no se pudo escribir " : "no se puede crear ") + ruta;
    return false;
  }
  return true;
}

}  // namespace entrenador
