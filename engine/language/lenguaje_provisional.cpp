// Grammar loading is not built yet: loading fails, so initialisation stops with its grammar
// error (-4), and there is nothing to release. The grammar loaders replace this file.
#include "sendrel.h"

extern "C" {

SENDREL_API int reco_lee_leng(RecoInfo *, const char *, const char *, int) { return 0; }
SENDREL_API int free_leng(RecoInfo *ri, int indice) {
  if (indice == -1) {
    ri->gramaticas = nullptr;
    ri->num_gramaticas = 0;
    return 0;
  }
  return -1;
}
SENDREL_API int reco_lee_conf(RecoInfo *, const char *) { return 0; }
SENDREL_API int free_conf(RecoInfo *ri) {
  ri->confianza = nullptr;
  return 0;
}
}
