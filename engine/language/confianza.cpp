// The confidence grammar: one grammar slot of its own (RecoInfo::confianza), loaded from the -G
// file with the -v vocabulary.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "captura.h"
#include "red.h"

extern "C" {

using namespace sendrel;

SENDREL_API int reco_lee_conf(RecoInfo *ri, const char *fichero) try {
  if (!ri) return 0;
  if (ri->confianza) {
    std::printf("WARNING: There is a confidence language loaded!\n");
    return -1;
  }
  RecoFlags *f = ri->flags;
  if (!f) return 0;
  if (fichero) {
    if (std::strlen(fichero) >= SENDREL_LONG_RUTA) {  // never cut: a cut path names another file
      std::printf("ERROR: la ruta pasa de %d caracteres: %.60s...\n", SENDREL_LONG_RUTA - 1,
                  fichero);
      return 0;
    }
    if (!f->fichero_confianza)
      f->fichero_confianza = static_cast<char *>(std::calloc(SENDREL_LONG_RUTA, 1));
    if (!f->fichero_confianza) return 0;
    std::snprintf(f->fichero_confianza, SENDREL_LONG_RUTA, "%s", fichero);
    f->confianza_activa = 1;
  }
  const char *ruta = f->fichero_confianza ? f->fichero_confianza : "";
  Gramatica g{};
  try {
    ResultadoCarga r = carga_gramatica(ri, ruta, false, true, g);
    if (r == ResultadoCarga::falta_fichero) {
      // The path goes with the failed load; the pointer is cleared so that nothing releases it
      // a second time.
      std::free(f->fichero_confianza);
      f->fichero_confianza = nullptr;
      f->confianza_activa = 0;
      return 0;
    }
    if (r != ResultadoCarga::bien) return 0;
    auto *c = static_cast<Gramatica *>(std::malloc(sizeof(Gramatica)));
    if (!c) throw std::bad_alloc();
    *c = g;
    ri->confianza = c;
    return 1;
  } catch (const std::bad_alloc &) {
    libera_gramatica(g);
    std::printf("ERROR: Memory overflow, too much grammars: %d\n", 0);
    return 0;
  }
}
SENDREL_CAPTURA("reco_lee_conf", 0)

SENDREL_API int free_conf(RecoInfo *ri) try {
  // Looks only at the grammar itself: the options may already have been released
  // (liberar_reconocedor releases them first).
  if (!ri || !ri->confianza) return 0;
  libera_gramatica(*ri->confianza);
  std::free(ri->confianza);
  ri->confianza = nullptr;
  if (ri->flags) ri->flags->confianza_activa = 0;
  return 0;
}
SENDREL_CAPTURA("free_conf", -1)

}  // extern "C"
