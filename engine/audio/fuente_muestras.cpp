#include "fuente_muestras.h"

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

Lectura leer_descriptor(RecoInfo *ri, short *destino, int n, int *leidas) {
  AnalisisInfo *a = ri->analisis;
  const RecoFlags *f = ri->flags;
  if (leidas) *leidas = 0;
  if (a->descriptor_entrada < 0) {
    std::memset(destino, 0, sizeof(short) * size_t(n));
    return Lectura::Fin;
  }
  const int por_muestra = f->ley_a ? 1 : 2;
  // Work in blocks so that no allocation is needed whatever n is.
  unsigned char bloque[4096];
  int hechas = 0;
  bool fin = false;
  while (hechas < n && !fin) {
    int pedir = n - hechas;
    if (pedir * por_muestra > int(sizeof bloque)) pedir = int(sizeof bloque) / por_muestra;
    size_t bytes = lee_todo(a->descriptor_entrada, bloque, size_t(pedir) * por_muestra);
    int completas = int(bytes / size_t(por_muestra));
    if (completas < pedir) fin = true;  // a trailing odd byte is dropped with the rest
    for (int i = 0; i < completas; ++i) {
      if (f->ley_a) {
        destino[hechas + i] = alaw_a_lineal(bloque[i]);
      } else {
        const unsigned char *b = bloque + 2 * i;
        destino[hechas + i] = a->big_endian ? short((b[0] << 8) | b[1]) : short((b[1] << 8) | b[0]);
      }
    }
    hechas += completas;
  }
  if (hechas < n) std::memset(destino + hechas, 0, sizeof(short) * size_t(n - hechas));
  if (leidas) *leidas = hechas;
  return fin ? Lectura::Fin : Lectura::Bien;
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
