// Which device a ring uses, and the sound card as the sample source and playback device of a
// recognition run (the capture and playback records embedded in the context's AnalisisInfo).
#include <cstdlib>
#include <string>

#include "audio_dispositivo.h"
#include "audio_tarjeta.h"
#include "sendrel.h"

namespace sendrel {

namespace {

// An environment variable that is set and not empty.
const char *variable(const char *nombre) {
  const char *v = std::getenv(nombre);
  return v && *v ? v : nullptr;
}

}  // namespace

std::unique_ptr<FlujoCaptura> abrir_flujo_captura(int S, int frecuencia, int *codigo) {
  if (const char *fichero = variable("SENDREL_ENTRADA"))
    return abrir_captura_virtual(fichero, S, frecuencia, codigo);
  return abrir_captura_portaudio(S, frecuencia, codigo);
}

std::unique_ptr<FlujoReproduccion> abrir_flujo_reproduccion(int S, int frecuencia, int *codigo) {
  if (const char *fichero = variable("SENDREL_SALIDA"))
    return abrir_reproduccion_virtual(fichero, frecuencia, codigo);
  return abrir_reproduccion_portaudio(S, frecuencia, codigo);
}

int abrir_tarjeta(RecoInfo *ri) {
  AnalisisInfo *a = ri->analisis;
  return Inicializa_Audio_In_WIN32(&a->dispositivo_entrada, a->despl_trama,
                                   int(a->frec_muestreo));
}

bool lee_tarjeta(RecoInfo *ri, short *destino, int n) {
  return adq_senyal_WIN32(destino, &ri->analisis->dispositivo_entrada, n) == 1;
}

void cerrar_tarjeta(RecoInfo *ri) { Audio_Close_In_WIN32(&ri->analisis->dispositivo_entrada); }

int abrir_salida(RecoInfo *ri, int S) {
  AnalisisInfo *a = ri->analisis;
  return Inicializa_Audio_Out_WIN32(&a->dispositivo_salida, S, int(a->frec_muestreo));
}

void escribe_salida(RecoInfo *ri, const short *muestras, int n) {
  esc_senyal_WIN32(muestras, &ri->analisis->dispositivo_salida, n);
}

void cerrar_salida(RecoInfo *ri) { Audio_Close_Out_WIN32(&ri->analisis->dispositivo_salida); }

}  // namespace sendrel
