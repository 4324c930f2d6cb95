// Finite-state network files (#FSG): the body after "#BEGIN", one record per node. The JSGF
// compiler's dump is written in this format, so a one-section dump loads back as a grammar.
#ifndef SENDREL_FSG_H
#define SENDREL_FSG_H

#include "lenguaje_comun.h"
#include "red.h"

namespace sendrel {

// Reads the node records from `lf` into red.nodos (arcs not linked yet). False after printing
// the message of the first malformed record: the load fails.
bool lee_cuerpo_fsg(LectorFichas &lf, RedEnConstruccion &red);

}  // namespace sendrel

#endif
