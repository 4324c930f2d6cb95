// Adapting trained models to one speaker from a few of their utterances whose words are known.
//
// On a forced alignment of the adaptation utterances with the current models:
// 1. one affine transform of every Gaussian mean (MLLR, one transform shared by all states),
//    estimated row by row and drawn toward the identity, so that 20 short answers (a few
//    thousand frames) move every model, the unseen ones too, along the speaker's and the
//    channel's main differences;
// 2. optionally MAP on top of it: each Gaussian's mean moves toward its own frames' mean, as
//    far as its frames outweigh the prior (mean' = (tau * mean + sum of x) / (tau + frames)).
//    Off by default: on held-out human speakers it gained few more right answers than MLLR
//    alone and let the game score about twice as many wrong ones (scripts/corpus/CORPUS.md).
// Variances, weights and transitions stay. The utterances held back from the adaptation (set
// "evaluacion" of the manifest) decide: the adaptation is kept only when their mean forced-
// alignment log-likelihood per frame rises.
#ifndef ENTRENADOR_ADAPTACION_H
#define ENTRENADOR_ADAPTACION_H

#include <string>
#include <vector>

#include "entrenador.h"
#include "modelos_hmm.h"

namespace entrenador {

struct OpcionesAdaptacion {
  double tau = 20;          // MAP prior weight, in frames
  double rigidez = 0.05;    // MLLR pull toward the identity, relative to the data's weight
  bool mllr = true;
  bool map = false;
};

struct InformeAdaptacion {
  int adaptacion = 0, comprobacion = 0;  // utterances used, aligned (each set)
  int tramas = 0;                        // frames of the adaptation utterances
  double antes = 0, despues = 0;         // held-back log-likelihood per frame (natural log)
  int gaussianas_map = 0;                // Gaussians that MAP moved (with at least one frame)
  bool aceptada = false;
};

// Adapts `m` in place from corpus utterances of set "entrenamiento", checked on those of set
// "evaluacion". When the check does not improve, `m` is left as it was and `aceptada` is
// false. False with a message when there is nothing to adapt from or to check on.
bool adaptar(ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
             const OpcionesAdaptacion &op, InformeAdaptacion &inf, std::string &error);

// Mean forced-alignment log-likelihood per frame over the utterances of `conjunto` (those that
// align); `alineados` receives how many did. NaN when none aligns.
double log_vero_por_trama(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
                          const char *conjunto, int *alineados = nullptr);

}  // namespace entrenador

#endif
