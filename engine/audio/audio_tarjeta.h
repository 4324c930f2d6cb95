// The sound card as a sample source of the frame loop (dispositivo 0).
#ifndef SENDREL_AUDIO_TARJETA_H
#define SENDREL_AUDIO_TARJETA_H

#include "sendrel.h"

namespace sendrel {

// Opens the context's capture device for frames of despl_trama samples. 0, or -1 with a message.
int abrir_tarjeta(RecoInfo *ri);
// Reads n samples from the open capture device; false when the device failed.
bool lee_tarjeta(RecoInfo *ri, short *destino, int n);
// Closes the context's capture device; harmless when it is not open.
void cerrar_tarjeta(RecoInfo *ri);

// Playback of the processed signal (-E): opens the context's playback device for buffers of S
// samples (0, or -1 with a message), plays n samples, and closes it once everything queued has
// been played.
int abrir_salida(RecoInfo *ri, int S);
void escribe_salida(RecoInfo *ri, const short *muestras, int n);
void cerrar_salida(RecoInfo *ri);

}  // namespace sendrel

#endif
