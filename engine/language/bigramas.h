// Bigram / trigram language-model files (#SLM): N unit records after "#BEGIN". Node i is unit
// i; bigrams are kept at their first unit, trigrams at their middle unit (where the decoder and
// the scorer look for them). Bigram networks have no arcs.
#ifndef SENDREL_BIGRAMAS_H
#define SENDREL_BIGRAMAS_H

#include <vector>

#include "lenguaje_comun.h"
#include "red.h"

namespace sendrel {

// Reads the unit records into red.nodos, each bound to its vocabulary word. False after a
// message when the body is malformed or a word is not in the vocabulary: the load fails.
bool lee_cuerpo_slm(LectorFichas &lf, RedEnConstruccion &red,
                    const std::vector<PalabraVoc> &palabras);

}  // namespace sendrel

#endif
