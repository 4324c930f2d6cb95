// No device layer is built yet: opening the sound card fails with the device message, so a
// recognition from the sound card fails with "Error leyendo muestras" and -E plays nothing. The
// device layer replaces this file.
#include <cstdio>

#include "audio_tarjeta.h"

namespace sendrel {

int abrir_tarjeta(RecoInfo *) {
  std::printf("Error al abrir el dispositivo de audio A/D %d\n", -1);
  return -1;
}
bool leer_tarjeta(RecoInfo *, short *, int) { return false; }
void cerrar_tarjeta(RecoInfo *) {}

int abrir_salida(RecoInfo *, int) {
  std::printf("Error al abrir el dispositivo de audio D/A %d\n", -1);
  return -1;
}
void escribir_salida(RecoInfo *, const short *, int) {}
void cerrar_salida(RecoInfo *) {}

}  // namespace sendrel
