#include "fuente_muestras.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "audio_tarjeta.h"
#include "ficheros.h"

namespace sendrel {

short alaw_a_lineal(unsigned char codigo) {
  int a = codigo ^ 0x55;
  int t = (a & 0x0f) << 4;
  int segmento = (a & 0x70) >> 4;
  switch (segmento) {
    case 0: t += 8; break;
    case 1: t += 0x108; break;
    default: t += 0x108; t <<= segmento - 1; break;
  }
  return short((a & 0x80) ? t : -t);
}

namespace {

// The input is read in blocks of whatever the file or pipe holds (a pipe's read returns what
// is there, so nothing waits for more than the frame needs); the bytes beyond the frame stay in
// the read-ahead for the next frame, or the next utterance on the same input.
Lectura leer_descriptor(RecoInfo *ri, short *destino, int n, int *leidas) {
  AnalisisInfo *a = ri->analisis;
  const RecoFlags *f = ri->flags;
  if (leidas) *leidas = 0;
  if (a->descriptor_entrada < 0) {
    std::memset(destino, 0, sizeof(short) * size_t(n));
    return Lectura::Fin;
  }
  const int por_muestra = f->ley_a ? 1 : 2;
  unsigned char *adelanto = a->adelanto;
  int hechas = 0;
  bool fin = false;
  while (hechas < n) {
    const int hay = a->adelanto_fin - a->adelanto_inicio;
    if (hay < por_muestra) {
      if (fin) break;  // a trailing odd byte is dropped with the rest
      // What is left (at most half a sample) goes to the front, then one read fills the rest.
      std::memmove(adelanto, adelanto + a->adelanto_inicio, size_t(hay));
      a->adelanto_inicio = 0;
      a->adelanto_fin = hay;
      ssize_t r;
      do {
        r = ::read(a->descriptor_entrada, adelanto + hay, size_t(SENDREL_ADELANTO_ENTRADA - hay));
      } while (r < 0 && errno == EINTR);
      if (r <= 0)
        fin = true;
      else
        a->adelanto_fin += int(r);
      continue;
    }
    const int completas = std::min(hay / por_muestra, n - hechas);
    const unsigned char *b = adelanto + a->adelanto_inicio;
    for (int i = 0; i < completas; ++i) {
      if (f->ley_a) {
        destino[hechas + i] = alaw_a_lineal(b[i]);
      } else {
        const unsigned char *m = b + 2 * i;
        destino[hechas + i] = a->big_endian ? short((m[0] << 8) | m[1]) : short((m[1] << 8) | m[0]);
      }
    }
    a->adelanto_inicio += completas * por_muestra;
    hechas += completas;
  }
  if (hechas < n) std::memset(destino + hechas, 0, sizeof(short) * size_t(n - hechas));
  if (leidas) *leidas = hechas;
  return hechas < n ? Lectura::Fin : Lectura::Bien;
}

}  // namespace

Lectura lee_muestras(RecoInfo *ri, short *destino, int n, int *leidas) {
  if (leidas) *leidas = 0;
  if (n <= 0) return Lectura::Bien;
  if (ri->analisis->dispositivo == 1) return leer_descriptor(ri, destino, n, leidas);
  if (!lee_tarjeta(ri, destino, n)) return Lectura::Error;
  if (leidas) *leidas = n;
  return Lectura::Bien;
}

}  // namespace sendrel
