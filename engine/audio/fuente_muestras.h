// Where the samples of an utterance come from: the capture device (dispositivo 0) or a file or
// pipe descriptor (dispositivo 1). The frame loop asks for exactly the samples it needs and
// never sees which source answers.
#ifndef SENDREL_FUENTE_MUESTRAS_H
#define SENDREL_FUENTE_MUESTRAS_H

#include "sendrel.h"

namespace sendrel {

enum class Lectura {
  Bien,   // every sample requested was read
  Fin,    // the input ended: what was missing is zero-filled
  Error,  // the capture device failed (nothing usable was read)
};

// Reads n samples into destino (16-bit, offset not yet applied), honouring -y (big-endian) and
// -a (one A-law byte per sample). `leidas` (may be null) receives how many were real samples.
Lectura lee_muestras(RecoInfo *ri, short *destino, int n, int *leidas);

// ITU-T G.711 A-law to linear 16-bit.
short alaw_a_lineal(unsigned char codigo);

}  // namespace sendrel

#endif
