// The grammar table exports: reco_lee_leng, numero_gramatica, free_leng.
#include <cstdio>
#include <cstring>
#include <string>

#include "captura.h"
#include "flags.h"
#include "red.h"

namespace sendrel {

namespace {

// Stores `texto` as the -g entry at position `pos` (the entry of grammar slot pos), growing the
// list when it is shorter.
void pon_ruta_gramatica(RecoInfo *ri, int pos, const char *texto) {
  RecoFlags *f = ri->flags;
  while (f->num_gramaticas_fich <= pos) {
    int antes = f->num_gramaticas_fich;
    if (analizar_opcion(ri, "-g") != ResultadoOpcion::correcta || f->num_gramaticas_fich == antes)
      throw std::bad_alloc();
  }
  std::snprintf(f->gramaticas_fich[pos], SENDREL_LONG_RUTA, "%s", texto);
  if (ri->analisis) ri->analisis->hay_gramatica = 1;
}

// Drops the -g entry at `pos`; the entries after it move down.
void quita_ruta_gramatica(RecoFlags *f, int pos) {
  if (!f || pos < 0 || pos >= f->num_gramaticas_fich) return;
  std::free(f->gramaticas_fich[pos]);
  for (int i = pos; i + 1 < f->num_gramaticas_fich; ++i)
    f->gramaticas_fich[i] = f->gramaticas_fich[i + 1];
  --f->num_gramaticas_fich;
  f->gramaticas_fich[f->num_gramaticas_fich] = nullptr;
}

// Loads one slot at the end of the counted grammars. `ruta` is a copy: the path list may move.
bool carga_siguiente(RecoInfo *ri, const std::string &ruta, bool forzada) {
  const int g = ri->num_gramaticas;
  Gramatica nueva{};
  ResultadoCarga r;
  try {
    r = carga_gramatica(ri, ruta.c_str(), forzada, false, nueva);
    if (r == ResultadoCarga::bien) {
      asegura_ranuras(ri, g + 1);
      libera_gramatica(ri->gramaticas[g]);  // whatever a prepared slot held
      ri->gramaticas[g] = nueva;
      ri->num_gramaticas = g + 1;
      return true;
    }
  } catch (const std::bad_alloc &) {
    libera_gramatica(nueva);
    std::printf("ERROR: Memory overflow, too much grammars: %d\n", g);
    return false;
  }
  if (r == ResultadoCarga::falta_fichero) quita_ruta_gramatica(ri->flags, g);
  return false;
}

}  // namespace

}  // namespace sendrel

extern "C" {

using namespace sendrel;

SENDREL_API int reco_lee_leng(RecoInfo *ri, const char *gramatica, const char *vocabulario,
                              int forzada) try {
  if (!ri || !ri->flags) return 0;
  RecoFlags *f = ri->flags;
  // Paths go into buffers of SENDREL_LONG_RUTA bytes: a longer one is refused, never cut (a cut
  // path names another file). A forced text is not a path: only the slot's mark is stored.
  for (const char *ruta : {vocabulario, forzada ? nullptr : gramatica})
    if (ruta && std::strlen(ruta) >= SENDREL_LONG_RUTA) {
      std::printf("ERROR: la ruta pasa de %d caracteres: %.60s...\n", SENDREL_LONG_RUTA - 1, ruta);
      return 0;
    }
  if (vocabulario && f->fichero_vocabulario)
    std::snprintf(f->fichero_vocabulario, SENDREL_LONG_RUTA, "%s", vocabulario);
  try {
    if (!gramatica) {
      while (ri->num_gramaticas < f->num_gramaticas_fich) {
        std::string ruta = f->gramaticas_fich[ri->num_gramaticas];
        if (!carga_siguiente(ri, ruta, false)) return 0;
      }
      return 1;
    }
    pon_ruta_gramatica(ri, ri->num_gramaticas, forzada ? "forzada" : gramatica);
    return carga_siguiente(ri, gramatica, forzada != 0) ? 1 : 0;
  } catch (const std::bad_alloc &) {
    std::printf("ERROR: Memory overflow, too much grammars: %d\n", ri->num_gramaticas);
    return 0;
  }
}
SENDREL_CAPTURA("reco_lee_leng", 0)

SENDREL_API int numero_gramatica(RecoInfo *ri, const char *nombre) try {
  if (!ri || !nombre || !ri->gramaticas) return -2;
  for (int i = 0; i < ri->num_gramaticas; ++i)
    if (std::strcmp(ri->gramaticas[i].nombre, nombre) == 0) return i;
  return -2;
}
SENDREL_CAPTURA("numero_gramatica", -2)

SENDREL_API int free_leng(RecoInfo *ri, int indice) try {
  if (!ri) return -1;
  if (indice == -1) {
    int n = ranuras_tabla(ri);
    for (int i = 0; i < n; ++i) libera_gramatica(ri->gramaticas[i]);
    libera_tabla(ri);
    ri->num_gramaticas = 0;
    return 0;
  }
  if (indice < 0 || indice >= ri->num_gramaticas) return -1;
  libera_gramatica(ri->gramaticas[indice]);
  quita_ranura(ri, indice);
  --ri->num_gramaticas;
  quita_ruta_gramatica(ri->flags, indice);
  return 0;
}
SENDREL_CAPTURA("free_leng", -1)

}  // extern "C"
