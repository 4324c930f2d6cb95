// Forced alignment of one utterance on the word topology the recogniser compiles.
//
// Sentence start: "S" (looping), then an optional looping "#"; each word: "#" for exactly one
// frame, its units, "#" for exactly one frame, then an optional looping "#" (the trailing
// silence that the recogniser allows with -I); sentence end: "S" (looping) and an optional
// looping "#". So "#" and "S" learn what the decoder asks of them.
#ifndef ENTRENADOR_ALINEADOR_H
#define ENTRENADOR_ALINEADOR_H

#include <cmath>
#include <string>
#include <vector>

#include "modelos_hmm.h"

namespace entrenador {

enum class Topologia { Fonemas, Subfonemas };

struct Nodo {
  int estado = 0;          // model state (ConjuntoModelos::estados)
  bool bucle = true;       // may stay more than one frame
  std::vector<int> sig;    // successors (indices greater than this node's)
  bool final = false;      // the path may end here
  bool opcional = false;   // skippable (not needed by the flat start)
};

struct Grafo {
  std::vector<Nodo> nodos;
  std::vector<int> tramas_minimas_hasta_fin;  // per node, frames still needed to end
};

// Builds the graph of a sentence given each word's phones. Phone units are three-state,
// sub-phoneme units one-state. Fails (empty graph) if a unit is missing from the set.
Grafo construir_grafo(const ConjuntoModelos &m, const std::vector<std::vector<std::string>> &palabras,
                      Topologia topologia);

// Per-utterance cache of ln p(x_t | state), filled lazily; reused across graphs.
class CacheEmisiones {
 public:
  void reiniciar(int tramas, int estados);
  float valor(const ConjuntoModelos &m, int estado, int t, const float *rasgos);

 private:
  int estados_ = 0;
  std::vector<float> v_;
  std::vector<unsigned char> hecho_;
};

struct Alineamiento {
  std::vector<int> nodo;  // node of each frame
  double log_vero = 0;    // natural log of the best path
};

// Viterbi through the graph over `tramas` observations (kDim floats each). False when no
// path reaches a final node at the last frame (too few frames for the text). With a finite
// `haz`, nodes more than `haz` (natural log) below the frame's best are dropped: faster, and
// only used to score candidates, never to train.
bool alinear(const ConjuntoModelos &m, const Grafo &g, const float *rasgos, int tramas,
             CacheEmisiones &cache, Alineamiento &res, bool con_camino = true,
             double haz = INFINITY);

}  // namespace entrenador

#endif
