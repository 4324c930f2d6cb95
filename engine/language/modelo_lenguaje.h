// Scoring a word sequence with a back-off trigram language model (a bigram grammar, "SLM").
#ifndef SENDREL_MODELO_LENGUAJE_H
#define SENDREL_MODELO_LENGUAJE_H

#include "sendrel.h"

namespace sendrel {

struct PuntuacionFrase {
  float log_prob;     // log10 probability of the sentence
  float perplejidad;
};

// Scores `texto` (blank-separated words) against the node array of a bigram grammar; prints
// every conditional probability when `imprimir` is set. (-10000, 10000) when a word is not a
// unit of the model, the text is empty, or the model lacks its start and end units.
PuntuacionFrase puntua_frase(const char *texto, const NodoGramatica *nodos, int num_nodos,
                             bool imprimir);

}  // namespace sendrel

#endif
