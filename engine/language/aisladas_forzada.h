// The two built-in networks: isolated words over the vocabulary ("-g aisladas") and the forced
// network that accepts exactly one text.
#ifndef SENDREL_AISLADAS_FORZADA_H
#define SENDREL_AISLADAS_FORZADA_H

#include <vector>

#include "red.h"

namespace sendrel {

// One node per vocabulary word, in vocabulary order ("<ini>" and "<fin>" first): "<ini>" leads
// to every other word with equal probability, every word to "<fin>". Nodes are bound directly.
void red_aisladas(RedEnConstruccion &red, const std::vector<PalabraVoc> &palabras);

// "<ini>", the words of the text (separated by blanks, tabs or line ends) with occurrence
// numbers 0, 1, ..., "<fin>", chained with probability 1. False (with a message) when the text
// holds no word.
bool red_forzada(const char *texto, RedEnConstruccion &red);

}  // namespace sendrel

#endif
