// The sentence model and the forced alignment that finds the word boundaries, plus the
// emission cache and the linear Viterbi used by the word and phone scores.
//
// Sentence model: "S", then the states of every unit of every word, one "#" state between
// words, and "S" again as the final state. Inside a unit the model's own transitions hold; the
// last state of a unit and every "S" and "#" state also pass on to the next chain state with
// log10(1 - p_ii).
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>

#include "interno_uv.h"

namespace vesquil {

namespace {

constexpr double kMenosInf = -std::numeric_limits<double>::infinity();
constexpr double kInvLn10 = 0.43429448190325182765;  // 1 / ln 10
constexpr double kSueloLn = -400.0;                  // emissions of the scores: at least e^-400

void asigna_ranuras(const ContextoUV &contexto, TrabajoUV &trabajo, int unidad) {
  if (unidad < 0 || unidad >= contexto.unidades.num_unidades) return;
  const ModeloUV &m = contexto.modelos_h[unidad];
  for (int k = 0; k < m.num_estados; ++k) {
    int e = trabajo.base_unidad[unidad] + k;
    if (trabajo.ranura_de_estado[e] >= 0) continue;
    trabajo.ranura_de_estado[e] = static_cast<int>(trabajo.estado_de_ranura.size());
    trabajo.estado_de_ranura.push_back(&m.estados[k]);
    trabajo.estados_con_ranura.push_back(e);
  }
}

int ranura(const TrabajoUV &trabajo, int unidad, int estado) {
  return trabajo.ranura_de_estado[trabajo.base_unidad[unidad] + estado];
}

}  // namespace

bool prepara_trabajo(const ContextoUV &contexto, TrabajoUV &trabajo) {
  const int nu = contexto.unidades.num_unidades;
  trabajo.base_unidad.assign(nu + 1, 0);
  trabajo.competidores.clear();
  trabajo.dimension = 0;
  for (int u = 0; u < nu; ++u) {
    const ModeloUV &m = contexto.modelos_h[u];
    trabajo.base_unidad[u + 1] = trabajo.base_unidad[u] + m.num_estados;
    if (m.num_estados > 0 && trabajo.dimension == 0) trabajo.dimension = m.dimension;
    std::string_view nombre = contexto.unidades.nombres[u];
    if (m.num_estados > 0 && !nombre.empty() && nombre[0] != '/' && nombre != "S" && nombre != "#")
      trabajo.competidores.push_back(u);
  }
  trabajo.num_estados_modelo = trabajo.base_unidad[nu];
  trabajo.ranura_de_estado.assign(trabajo.num_estados_modelo, -1);
  trabajo.unidad_s = busca_unidad(contexto.unidades, "S", false);
  trabajo.unidad_almohadilla = busca_unidad(contexto.unidades, "#", false);
  return true;
}

bool prepara_cache(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase) {
  for (int e : trabajo.estados_con_ranura) trabajo.ranura_de_estado[e] = -1;
  trabajo.estados_con_ranura.clear();
  trabajo.estado_de_ranura.clear();
  asigna_ranuras(contexto, trabajo, trabajo.unidad_s);
  asigna_ranuras(contexto, trabajo, trabajo.unidad_almohadilla);
  for (int w : frase.palabras) {
    const PalabraUV &p = contexto.vocabulario.palabras[w];
    for (int i = 0; i < p.num_unidades; ++i) asigna_ranuras(contexto, trabajo, p.indices_unidades[i]);
    for (int f = 0; f < p.num_fonemas; ++f) asigna_ranuras(contexto, trabajo, p.indices_fonemas[f]);
  }
  for (int c : trabajo.competidores) asigna_ranuras(contexto, trabajo, c);
  trabajo.num_tramas = contexto.param.num_observaciones;
  long celdas = static_cast<long>(trabajo.estado_de_ranura.size()) * trabajo.num_tramas;
  if (celdas > kMaxCeldas) {
    std::printf("Error, la frase y la locucion son demasiado largas para verificarlas\n");
    return false;
  }
  trabajo.cache.assign(celdas, std::numeric_limits<double>::quiet_NaN());
  trabajo.estados_competidor.assign(trabajo.competidores.size(), {});
  trabajo.bucle_base.assign(trabajo.competidores.size() + 1, 0);
  for (size_t c = 0; c < trabajo.competidores.size(); ++c) {
    int u = trabajo.competidores[c];
    const ModeloUV &m = contexto.modelos_h[u];
    for (int k = 0; k < m.num_estados; ++k)
      trabajo.estados_competidor[c].push_back(
          {ranura(trabajo, u, k), m.estados[k].auto_trans, m.estados[k].salida});
    trabajo.bucle_base[c + 1] = trabajo.bucle_base[c] + m.num_estados;
  }
  return true;
}

double emision(const ContextoUV &contexto, TrabajoUV &trabajo, int r, int t) {
  double &celda = trabajo.cache[static_cast<size_t>(r) * trabajo.num_tramas + t];
  if (std::isnan(celda))
    celda = ln_densidad(*trabajo.estado_de_ranura[r], trabajo.dimension,
                        contexto.param.observaciones + static_cast<size_t>(t) * trabajo.dimension,
                        trabajo.peso_inclinacion);
  return celda;
}

namespace {

// The forced alignment of a sentence, in its steps: (1) the size of the chain is checked before
// anything is built for it; (2) the chain "S", word units with "#" between words, final "S" and
// its transitions; (3) the transitions as predecessor lists; (4) the fewest transitions from
// each state to the final one; (5) Viterbi over all frames and the path back; (6) the word
// boundaries along the path.

// 1. False when the chain of the sentence over these frames would be too large.
bool cadena_cabe(const ContextoUV &contexto, const FraseUV &frase, int nt) {
  long num_cadena = 1 + static_cast<long>(frase.palabras.size());
  for (int w : frase.palabras) {
    const PalabraUV &p = contexto.vocabulario.palabras[w];
    for (int i = 0; i < p.num_unidades; ++i)
      num_cadena += contexto.modelos_h[p.indices_unidades[i]].num_estados;
  }
  return num_cadena * nt <= kMaxCeldas;
}

// 2. Chain states (trabajo.cadena_ranura, trabajo.inicio_palabra) and transitions (to, from,
// log10 p). The index of the final state, or -1 for a unit without a model.
int construye_cadena(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase,
                     std::vector<std::tuple<int, int, double>> &arcos) {
  const int us = trabajo.unidad_s, uh = trabajo.unidad_almohadilla;
  std::vector<int> &cadena = trabajo.cadena_ranura;
  cadena.clear();
  auto arco = [&](int desde, int hasta, double lp) {
    if (lp > kImposible) arcos.emplace_back(hasta, desde, lp);
  };
  auto estado_simple = [&](int u) {  // one state of "S" or "#", passing on to the next
    int i = static_cast<int>(cadena.size());
    const EstadoUV &e = contexto.modelos_h[u].estados[0];
    cadena.push_back(ranura(trabajo, u, 0));
    arco(i, i, e.auto_trans);
    arco(i, i + 1, e.salida);
  };
  estado_simple(us);
  trabajo.inicio_palabra.clear();
  for (size_t w = 0; w < frase.palabras.size(); ++w) {
    if (w > 0) estado_simple(uh);
    trabajo.inicio_palabra.push_back(static_cast<int>(cadena.size()));
    const PalabraUV &p = contexto.vocabulario.palabras[frase.palabras[w]];
    for (int i = 0; i < p.num_unidades; ++i) {
      int u = p.indices_unidades[i];
      const ModeloUV &m = contexto.modelos_h[u];
      if (m.num_estados == 0) {
        std::printf("Error, la unidad %s no tiene modelo\n", contexto.unidades.nombres[u]);
        return -1;
      }
      int b = static_cast<int>(cadena.size());
      for (int k = 0; k < m.num_estados; ++k) cadena.push_back(ranura(trabajo, u, k));
      for (int a = 0; a < m.num_estados; ++a)
        for (int c = 0; c < m.num_estados; ++c) arco(b + a, b + c, m.estados[a].trans[c]);
      int ultimo = b + m.num_estados - 1;
      arco(ultimo, ultimo + 1, m.estados[m.num_estados - 1].salida);
    }
  }
  const int final_ = static_cast<int>(cadena.size());
  cadena.push_back(ranura(trabajo, us, 0));
  arco(final_, final_, contexto.modelos_h[us].estados[0].auto_trans);  // the final state only loops
  return final_;
}

// 3. Predecessor lists of the ns chain states, sorted by destination, then by predecessor.
void predecesores(TrabajoUV &trabajo, std::vector<std::tuple<int, int, double>> &arcos, int ns) {
  std::sort(arcos.begin(), arcos.end());
  trabajo.inicio_pred.assign(ns + 1, 0);
  trabajo.pred.clear();
  trabajo.pred_lp.clear();
  for (auto &[hasta, desde, lp] : arcos) {
    if (hasta >= ns) continue;  // the final state has no successor
    ++trabajo.inicio_pred[hasta + 1];
    trabajo.pred.push_back(desde);
    trabajo.pred_lp.push_back(lp);
  }
  for (int j = 0; j < ns; ++j) trabajo.inicio_pred[j + 1] += trabajo.inicio_pred[j];
}

constexpr int kLejos = std::numeric_limits<int>::max();

// 4. Fewest transitions from each state to the final one: a state that cannot reach the end in
// the frames left is not expanded.
void distancias_al_final(TrabajoUV &trabajo, int ns, int final_) {
  trabajo.distancia.assign(ns, kLejos);
  std::deque<int> cola{final_};
  trabajo.distancia[final_] = 0;
  while (!cola.empty()) {
    int j = cola.front();
    cola.pop_front();
    for (int a = trabajo.inicio_pred[j]; a < trabajo.inicio_pred[j + 1]; ++a) {
      int i = trabajo.pred[a];
      if (trabajo.distancia[i] == kLejos) {
        trabajo.distancia[i] = trabajo.distancia[j] + 1;
        cola.push_back(i);
      }
    }
  }
}

// 5. Viterbi over all frames, log10 scores; ties keep the first predecessor. The path into
// trabajo.camino; false, with the message, when no state is active in some frame.
bool viterbi_cadena(const ContextoUV &contexto, TrabajoUV &trabajo, int ns, int nt, int final_) {
  const std::vector<int> &cadena = trabajo.cadena_ranura;
  auto &previo = trabajo.previo, &actual = trabajo.actual;
  previo.assign(ns, kMenosInf);
  actual.assign(ns, kMenosInf);
  trabajo.retroceso.assign(static_cast<size_t>(ns) * nt, -1);
  if (trabajo.distancia[0] <= nt - 1) previo[0] = emision(contexto, trabajo, cadena[0], 0) * kInvLn10;
  int fallo = previo[0] == kMenosInf ? 0 : -1;
  for (int t = 1; t < nt && fallo < 0; ++t) {
    bool activo = false;
    int *retro = &trabajo.retroceso[static_cast<size_t>(t) * ns];
    for (int j = 0; j < ns; ++j) {
      actual[j] = kMenosInf;
      if (trabajo.distancia[j] > nt - 1 - t) continue;
      double mejor = kMenosInf;
      int arg = -1;
      for (int a = trabajo.inicio_pred[j]; a < trabajo.inicio_pred[j + 1]; ++a) {
        double v = previo[trabajo.pred[a]];
        if (v == kMenosInf) continue;
        v += trabajo.pred_lp[a];
        if (v > mejor) {
          mejor = v;
          arg = trabajo.pred[a];
        }
      }
      if (arg < 0) continue;
      actual[j] = mejor + emision(contexto, trabajo, cadena[j], t) * kInvLn10;
      retro[j] = arg;
      activo = true;
    }
    if (!activo) fallo = t;
    std::swap(previo, actual);
  }
  if (fallo < 0 && previo[final_] == kMenosInf) fallo = nt - 1;
  if (fallo >= 0) {
    std::printf("Error en el alineamiento forzado: ningun estado activo en la trama %d de %d\n",
                fallo, nt);
    return false;
  }
  std::vector<int> &camino = trabajo.camino;
  camino.assign(nt, final_);
  for (int t = nt - 1; t > 0; --t)
    camino[t - 1] = trabajo.retroceso[static_cast<size_t>(t) * ns + camino[t]];
  return true;
}

// 6. Word boundaries. Word i ends where the "#" after it begins: c(i+1) = states of words 0..i
// + i + 1 (states, not unit names, so units of several states count right). The last word
// keeps every frame before the final state.
void fronteras_de_palabras(const TrabajoUV &trabajo, int nw, int nt, int final_,
                           std::vector<int> &fronteras) {
  const std::vector<int> &camino = trabajo.camino;
  fronteras.assign(nw + 1, 0);
  int t = 0;
  while (t < nt && camino[t] == 0) ++t;
  fronteras[0] = t;
  for (int i = 0; i + 1 < nw; ++i) {
    int c = trabajo.inicio_palabra[i + 1] - 1;  // the "#" after word i
    while (t < nt && camino[t] < c) ++t;
    fronteras[i + 1] = t;
  }
  if (nw > 0) {
    int ultimo = nt - 1;
    while (ultimo >= 0 && camino[ultimo] == final_) --ultimo;
    fronteras[nw] = ultimo + 1;
  }
}

}  // namespace

int alinea_frase(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase,
                 std::vector<int> &fronteras) {
  const int us = trabajo.unidad_s, uh = trabajo.unidad_almohadilla;
  for (int u : {us, uh}) {
    if (u < 0 || contexto.modelos_h[u].num_estados == 0) {
      std::printf("Error, la unidad %s no tiene modelo\n", u == us ? "S" : "#");
      return VESQUIL_ERROR_ALINEAMIENTO;
    }
  }
  const int nt = contexto.param.num_observaciones;
  if (!cadena_cabe(contexto, frase, nt)) {
    std::printf("Error, la frase y la locucion son demasiado largas para alinearlas\n");
    return VESQUIL_ERROR_ALINEAMIENTO;
  }
  std::vector<std::tuple<int, int, double>> arcos;
  const int final_ = construye_cadena(contexto, trabajo, frase, arcos);
  if (final_ < 0) return VESQUIL_ERROR_ALINEAMIENTO;
  const int ns = static_cast<int>(trabajo.cadena_ranura.size());
  predecesores(trabajo, arcos, ns);
  distancias_al_final(trabajo, ns, final_);
  if (!viterbi_cadena(contexto, trabajo, ns, nt, final_)) return VESQUIL_ERROR_ALINEAMIENTO;
  fronteras_de_palabras(trabajo, static_cast<int>(frase.palabras.size()), nt, final_, fronteras);
  return VESQUIL_OK;
}

double viterbi_lineal(const ContextoUV &contexto, TrabajoUV &trabajo,
                      const std::vector<EstadoLineal> &estados, int t0, int z, int *camino) {
  const int n = static_cast<int>(estados.size());
  if (n == 0 || z < n) return kImposible;
  auto em = [&](int j, int t) {
    double v = emision(contexto, trabajo, estados[j].ranura, t0 + t);
    return v > kSueloLn ? v : kSueloLn;
  };
  auto &previo = trabajo.lineal_previo, &actual = trabajo.lineal_actual;
  previo.assign(n, kMenosInf);
  actual.assign(n, kMenosInf);
  std::vector<int> &retro = trabajo.lineal_retroceso;
  if (camino) retro.assign(static_cast<size_t>(z) * n, 0);
  previo[0] = em(0, 0);
  for (int t = 1; t < z; ++t) {
    // State j is reachable at frame t when j <= t, and can still reach the last state when
    // n-1-j <= z-1-t.
    int desde = std::max(0, n - z + t), hasta = std::min(t, n - 1);
    std::fill(actual.begin(), actual.end(), kMenosInf);
    for (int j = desde; j <= hasta; ++j) {
      double avance = kMenosInf, lazo = kMenosInf;
      if (j > 0 && previo[j - 1] != kMenosInf && estados[j - 1].salida > kImposible)
        avance = previo[j - 1] + estados[j - 1].salida;
      if (previo[j] != kMenosInf && estados[j].auto_trans > kImposible)
        lazo = previo[j] + estados[j].auto_trans;
      double mejor = avance >= lazo ? avance : lazo;  // ties keep the earlier state
      if (mejor == kMenosInf) continue;
      actual[j] = mejor + em(j, t);
      if (camino) retro[static_cast<size_t>(t) * n + j] = avance >= lazo ? j - 1 : j;
    }
    std::swap(previo, actual);
  }
  if (previo[n - 1] == kMenosInf) return kImposible;
  if (camino) {
    camino[z - 1] = n - 1;
    for (int t = z - 1; t > 0; --t) camino[t - 1] = retro[static_cast<size_t>(t) * n + camino[t]];
  }
  return previo[n - 1];
}

double bucle_fonemas(const ContextoUV &contexto, TrabajoUV &trabajo, int t0, int z) {
  // Every competitor has a model (prepara_trabajo), so every chain has states.
  const auto &cadenas = trabajo.estados_competidor;
  const std::vector<int> &base = trabajo.bucle_base;
  const int n = base.empty() ? 0 : base.back();
  if (n == 0 || z < 1) return kImposible;
  auto em = [&](int r, int t) {
    double v = emision(contexto, trabajo, r, t0 + t);
    return v > kSueloLn ? v : kSueloLn;
  };
  auto &previo = trabajo.bucle_previo, &actual = trabajo.bucle_actual;
  previo.assign(n, kMenosInf);
  actual.assign(n, kMenosInf);
  for (size_t c = 0; c < cadenas.size(); ++c) previo[base[c]] = em(cadenas[c][0].ranura, 0);
  for (int t = 1; t < z; ++t) {
    // Any phone may follow any other: the best way out of a last state enters every chain.
    double entrada = kMenosInf;
    for (size_t c = 0; c < cadenas.size(); ++c) {
      const double fin = previo[base[c + 1] - 1];
      if (fin != kMenosInf && cadenas[c].back().salida > kImposible)
        entrada = std::max(entrada, fin + cadenas[c].back().salida);
    }
    for (size_t c = 0; c < cadenas.size(); ++c) {
      const std::vector<EstadoLineal> &e = cadenas[c];
      for (int j = 0; j < static_cast<int>(e.size()); ++j) {
        const int k = base[c] + j;
        double mejor = j == 0 ? entrada : kMenosInf;
        if (j > 0 && previo[k - 1] != kMenosInf && e[j - 1].salida > kImposible)
          mejor = std::max(mejor, previo[k - 1] + e[j - 1].salida);
        if (previo[k] != kMenosInf && e[j].auto_trans > kImposible)
          mejor = std::max(mejor, previo[k] + e[j].auto_trans);
        actual[k] = mejor == kMenosInf ? kMenosInf : mejor + em(e[j].ranura, t);
      }
    }
    std::swap(previo, actual);
  }
  double mejor = kImposible;
  for (size_t c = 0; c < cadenas.size(); ++c) mejor = std::max(mejor, previo[base[c + 1] - 1]);
  return mejor;
}

}  // namespace vesquil
