/*
 * Turns one sentence into a graph of model states and finds the best-scoring way to spend a given
 * number of frames on it. construir_grafo appends nodes so that links lead only to higher indices,
 * then derives how many frames each node needs to reach the end. alinear runs a Viterbi search
 * over that graph and uses those counts to drop hopeless moves early. Emission scores pass through
 * CacheEmisiones, which must be reset with reiniciar before another utterance or after a change of
 * model. A missing unit gives an empty graph, for which alinear returns false.
 */
#include "alineador.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace entrenador {
namespace {

constexpr double kMenosInf = -std::numeric_limits<double>::infinity();

void anadir(Grafo &g, int estado, bool bucle, bool opcional = false) {
  Nodo n;
  n.estado = estado;
  n.bucle = bucle;
  n.opcional = opcional;
  g.nodos.push_back(n);
}

}  // namespace

Grafo construir_grafo(const ConjuntoModelos &m,
                      const std::vector<std::vector<std::string>> &palabras,
                      Topologia topologia) {
  Grafo g;
  const int s = m.buscar("S"), almohadilla = m.buscar("#");
  if (s < 0 || almohadilla < 0 || palabras.empty()) return g;
  const int est_s = m.unidades[s].estados[0], est_a = m.unidades[almohadilla].estados[0];

  // Each node lists the nodes that follow it. Entry points of the next block are collected
  // in `abiertos`: every node that may be the last one before it.
  std::vector<int> abiertos;
  auto enlazar = [&](int destino) {
    // Called just before the target is appended: destino is the index the next anadir will take.
    for (int o : abiertos) g.nodos[o].sig.push_back(destino);
    abiertos.clear();
  };

  anadir(g, est_s, true);
  abiertos = {0};
  anadir(g, est_a, true, true);  // optional "#" after the sentence start (-I)
  g.nodos[0].sig.push_back(1);
  abiertos.push_back(1);

  for (const auto &fonemas : palabras) {
    std::vector<int> estados;
    if (topologia == Topologia::Fonemas) {
      for (const auto &f : fonemas) {
        const int u = m.buscar(f);
        if (u < 0) return Grafo{};
        for (int e : m.unidades[u].estados) estados.push_back(e);
      }
    } else {
      // Each phone becomes an entry, a middle and an exit unit. Phones a, b give /#<a/, /a/,
      // /a>b/, /a<b/, /b/, /b>#/. The context at both word edges is "#", so a word's units do not
      // depend on its neighbours.
      for (size_t i = 0; i < fonemas.size(); ++i) {
        const std::string &l = i == 0 ? std::string("#") : fonemas[i - 1];
        const std::string &r = i + 1 == fonemas.size() ? std::string("#") : fonemas[i + 1];
        for (const std::string &n : {"/" + l + "<" + fonemas[i] + "/", "/" + fonemas[i] + "/",
                                     "/" + fonemas[i] + ">" + r + "/"}) {
          const int u = m.buscar(n);
          if (u < 0) return Grafo{};
          estados.push_back(m.unidades[u].estados[0]);
        }
      }
    }
    const int inicio = static_cast<int>(g.nodos.size());
    enlazar(inicio);
    anadir(g, est_a, false);  // word-initial "#": one frame
    for (int e : estados) {
      g.nodos.back().sig.push_back(static_cast<int>(g.nodos.size()));
      anadir(g, e, true);
    }
    g.nodos.back().sig.push_back(static_cast<int>(g.nodos.size()));
    const int fin = static_cast<int>(g.nodos.size());
    anadir(g, est_a, false);  // word-final "#": one frame
    g.nodos[fin].sig.push_back(fin + 1);
    anadir(g, est_a, true, true);  // optional trailing "#" (-I)
    // The next block can be entered from either node, which is what makes the trailing "#"
    // skippable.
    abiertos = {fin, fin + 1};
  }
  const int fin_s = static_cast<int>(g.nodos.size());
  enlazar(fin_s);
  anadir(g, est_s, true);
  g.nodos[fin_s].sig.push_back(fin_s + 1);
  anadir(g, est_a, true, true);
  g.nodos[fin_s].final = g.nodos[fin_s + 1].final = true;

  // Frames still needed from each node to a final node (the node's own frame included).
  const int n = static_cast<int>(g.nodos.size());
  g.tramas_minimas_hasta_fin.assign(n, std::numeric_limits<int>::max() / 2);
  // Successors have higher indices, so one backward sweep finds their values ready. A word of one
  // three-state phone needs 7 frames: S, "#", three states, "#", S. Starting from half the maximum
  // leaves room for the + 1.
  for (int i = n - 1; i >= 0; --i) {
    int mejor = g.nodos[i].final ? 0 : std::numeric_limits<int>::max() / 2;
    for (int j : g.nodos[i].sig) mejor = std::min(mejor, g.tramas_minimas_hasta_fin[j]);
    g.tramas_minimas_hasta_fin[i] = mejor + 1;
  }
  return g;
}

void CacheEmisiones::reiniciar(int tramas, int estados) {
  estados_ = estados;
  const size_t n = static_cast<size_t>(tramas) * estados;
  if (v_.size() < n) v_.resize(n);
  // The score buffer only grows and may hold old values; clearing these flags is what invalidates
  // them.
  hecho_.assign(n, 0);
}

float CacheEmisiones::valor(const ConjuntoModelos &m, int estado, int t, const float *rasgos) {
  const size_t i = static_cast<size_t>(t) * estados_ + estado;
  if (!hecho_[i]) {
    v_[i] = m.log_verosimilitud(estado, rasgos + static_cast<size_t>(t) * kDim);
    hecho_[i] = 1;
  }
  return v_[i];
}

bool alinear(const ConjuntoModelos &m, const Grafo &g, const float *rasgos, int tramas,
             CacheEmisiones &cache, Alineamiento &res, bool con_camino, double haz) {
  const int n = static_cast<int>(g.nodos.size());
  res.nodo.clear();
  res.log_vero = kMenosInf;
  if (n == 0 || tramas < g.tramas_minimas_hasta_fin[0]) return false;

  std::vector<double> bucle(n), salida(n);
  for (int i = 0; i < n; ++i) {
    const Nodo &nd = g.nodos[i];
    const double p = m.estados[nd.estado].p_bucle;
    // Staying in a looping node costs ln p and leaving it ln(1 - p). A one-frame node cannot stay,
    // and leaves at ln 1 = 0.
    bucle[i] = nd.bucle ? std::log(p) : kMenosInf;
    salida[i] = nd.bucle ? std::log(1.0 - p) : 0.0;
  }
  std::vector<double> act(n, kMenosInf), sig(n);
  std::vector<int> atras;
  if (con_camino) atras.assign(static_cast<size_t>(tramas) * n, -1);
  act[0] = cache.valor(m, g.nodos[0].estado, 0, rasgos);
  for (int t = 1; t < tramas; ++t) {
    std::fill(sig.begin(), sig.end(), kMenosInf);
    int *at = con_camino ? &atras[static_cast<size_t>(t) * n] : nullptr;
    const int quedan = tramas - t;  // frames from t to the end, t included
    double umbral = kMenosInf;
    if (haz < INFINITY) {
      double mejor = kMenosInf;
      for (int i = 0; i < n; ++i) mejor = std::max(mejor, act[i]);
      if (mejor == kMenosInf) return false;
      umbral = mejor - haz;
    }
    for (int i = 0; i < n; ++i) {
      if (act[i] == kMenosInf || act[i] < umbral) continue;
      if (bucle[i] != kMenosInf && act[i] + bucle[i] > sig[i]) {
        sig[i] = act[i] + bucle[i];
        if (at) at[i] = i;
      }
      const double sale = act[i] + salida[i];
      for (int j : g.nodos[i].sig) {
        // Entering j now leaves `quedan` frames, this one included. With 3 left, a node that needs
        // 4 is not entered, as no continuation could reach the end.
        if (g.tramas_minimas_hasta_fin[j] > quedan) continue;
        if (sale > sig[j]) {
          sig[j] = sale;
          if (at) at[j] = i;
        }
      }
    }
    for (int i = 0; i < n; ++i) {
      // Added after all moves are compared, because the emission is the same whichever way the
      // node was entered.
      if (sig[i] != kMenosInf) sig[i] += cache.valor(m, g.nodos[i].estado, t, rasgos);
    }
    act.swap(sig);
  }
  int mejor = -1;
  for (int i = 0; i < n; ++i) {
    if (g.nodos[i].final && act[i] != kMenosInf && (mejor < 0 || act[i] > act[mejor])) mejor = i;
  }
  if (mejor < 0) return false;
  res.log_vero = act[mejor];
  if (con_camino) {
    res.nodo.assign(tramas, 0);
    int i = mejor;
    for (int t = tramas - 1; t >= 0; --t) {
      res.nodo[t] = i;
      // Row t holds the node occupied at t - 1, so row 0 is never read.
      if (t > 0) i = atras[static_cast<size_t>(t) * n + i];
      if (i < 0) return false;
    }
  }
  return true;
}

}  // namespace entrenador
