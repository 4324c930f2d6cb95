// Token-passing Viterbi beam search over one recognition network.
//
// One BusquedaGramatica runs one grammar through one utterance: word states of every node
// live in flat arrays (the `actual` set of the current frame and the `siguiente` set being
// built), paths are chains of reference-counted word links (Traza) drawn from a pool, and the
// result is traced back into the grammar's Resul. Everything is sized at the start of the
// utterance; the per-frame step allocates nothing except word links, which come from a free list.
#ifndef SENDREL_BUSQUEDA_H
#define SENDREL_BUSQUEDA_H

#include <cstdint>
#include <vector>

#include "sendrel.h"

namespace sendrel {

// A word link: one word entry of a path.
struct Traza {
  Traza *anterior;   // the path before this word; null at the root (or where a chain was cut)
  int nodo;          // node entered
  float puntuacion;  // path score on entry
  int trama;         // decoded-frame index of entry
  int cuenta;        // reference count of the partial backtracking
  int emitida;       // 1 once the word that starts at this link has been output
  Traza *siguiente_libre;  // free list of the pool
  int viva;          // in use
};

// Pool of word links of one search: blocks that are never moved, reused through a free list.
class PoolTrazas {
 public:
  ~PoolTrazas();
  Traza *nueva(Traza *anterior, int nodo, float puntuacion, int trama);
  void liberar(Traza *t);
  // Every link in use, for the collection of the partial backtracking.
  template <class F> void para_cada_viva(F &&f) {
    for (auto &b : bloques_)
      for (int i = 0; i < kBloque; ++i)
        if (b[i].viva) f(&b[i]);
  }
  int vivas() const { return vivas_; }
  void vaciar();

 private:
  static constexpr int kBloque = 1024;
  std::vector<Traza *> bloques_;
  Traza *libre_ = nullptr;
  int vivas_ = 0;
};

// Word output by a backtracking, before it goes into the Resul.
struct PalabraSalida {
  int nodo;
  int inicio;
  int fin;
  float puntuacion;
};

class BusquedaGramatica {
 public:
  // Prepares the search of grammar g for a new utterance. `todos_activos`: every node starts
  // active at state 0 with score 0 (no sentence-start constraint, as without -g and as the
  // confidence measure needs).
  void iniciar(RecoInfo *ri, Gramatica *g, bool todos_activos);
  // One decoded frame: transitions (not at t = 0), observation, state penalty.
  void paso(const float *observacion, int t);
  // Best end node (-1 when none); `forzada`: the last node, as for forced recognition.
  int mejor_nodo_final(bool forzada) const;
  // Best active final state of node n and its score; -1 when none is active.
  int mejor_final(int n, float &puntuacion) const;
  // Partial backtracking: words that every live path shares are output and old links collected.
  void backtracking_parcial(std::vector<PalabraSalida> &salida);
  // Final backtracking from the best end node: the words not yet output, in spoken order.
  // Returns false when there is no end node.
  bool backtracking_final(bool forzada, int tramas_decodificadas, std::vector<PalabraSalida> &salida,
                          float &puntuacion_final);
  void liberar();

  bool sin_nodos_activos() const { return activos_.empty(); }
  int trazas_vivas() const { return pool_.vivas(); }
  long total_estados() const { return total_estados_; }
  long estados_activos() const { return estados_activos_; }
  // Gaussians evaluated since iniciar (likelihoods that were not in the shared cache).
  long gaussianas() const { return gaussianas_; }
  float mejor_previa() const { return mejor_previa_; }
  float mejor_actual() const { return mejor_actual_; }
  Gramatica *gramatica() const { return g_; }

 private:
  struct Conjunto {
    std::vector<float> puntuacion;
    std::vector<Traza *> traza;
    std::vector<uint8_t> marca;
    std::vector<int> lista;     // per node, from its offset: active state indices
    std::vector<int> num;       // per node: number of active states
  };

  void activar(Conjunto &c, int n, int estado, float puntuacion, Traza *traza);
  void entrar_palabra(int s, float f, Traza *anterior, float umbral);
  void crear_trazas_entrada(int t);
  // The steps of paso, in their order.
  void transiciones_internas(float umbral_estados);
  void transiciones_entre_palabras(float umbral_palabras);
  void entrar_desde_arcos(int n, float sc_fin, Traza *tr, float umbral_palabras);
  void entrar_desde_slm(int n, float sc_fin, Traza *tr, float umbral_palabras);
  void siguiente_a_actual();
  void observar(const float *x);
  void penalizar_estados();
  void vaciar(Conjunto &c, const std::vector<int> &nodos);

  RecoInfo *ri_ = nullptr;
  Gramatica *g_ = nullptr;
  int num_nodos_ = 0;
  std::vector<int> desplazamiento_;   // first flat state of each node
  std::vector<uint8_t> candidato_final_;
  // Per flat state: its transitions trans_inicio_[i] .. trans_inicio_[i+1]-1 (destination state
  // within the word, log10 probability), its likelihood cell and its mixture.
  std::vector<int> trans_inicio_;
  std::vector<int> trans_destino_;
  std::vector<float> trans_log_;
  std::vector<float *> celda_;
  std::vector<const MezclaGauss *> mezcla_;  // node labelled <fin> or with an arc to <fin>
  Conjunto a_, b_;                    // actual, siguiente
  std::vector<int> activos_;          // nodes with active states in actual, ascending
  std::vector<int> activos_sig_;      // nodes touched while building siguiente
  std::vector<uint8_t> en_sig_;
  std::vector<float> mejor_arco_;     // per node: the best language score of its arcs
  // Nodes entered in this frame whose word link waits for the end of the word transitions: the
  // link is made once for the best entry, not once for every entry that beat an earlier one.
  std::vector<uint8_t> entrada_pendiente_;
  std::vector<int> entradas_;
  std::vector<int> marca_slm_;        // SLM: node already scored from the current source node
  int sello_slm_ = 0;
  // The frame's likelihoods still to compute: mixture, cell, value (reused, never shrunk).
  std::vector<const MezclaGauss *> mezclas_;
  std::vector<float *> celdas_;
  std::vector<float> valores_;
  PoolTrazas pool_;
  long total_estados_ = 0;
  long estados_activos_ = 0;
  long gaussianas_ = 0;
  float mejor_previa_ = -10000, mejor_actual_ = -10000;
  int contador_parcial_ = 0;
};

}  // namespace sendrel

#endif
