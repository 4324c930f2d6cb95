// No capture device layer is built yet: opening the sound card fails with the device message,
// so a recognition from the sound card fails with "Error leyendo muestras". The capture layer
// replaces this file.
#include <cstdio>

#include "audio_tarjeta.h"

namespace sendrel {

int abrir_tarjeta(RecoInfo *) {
  std::printf("Error al abrir el dispositivo de audio A/D %d\n", -1);
  return -1;
}
bool leer_tarjeta(RecoInfo *, short *, int) { return false; }
void cerrar_tarjeta(RecoInfo *) {}

}  // namespace sendrel
