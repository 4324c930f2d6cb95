// The combined entry points: one utterance recognised and reported (reconocer), and the thread
// entry that opens the input, recognises and closes it.
#include <atomic>
#include <cstdio>

#include "captura.h"
#include "sendrel.h"

extern "C" {

SENDREL_API int reconocer(RecoInfo *ri) try {
  reco_ini_audio(ri);
  std::printf("----- RECONOCIENDO --------\n");
  std::fflush(stdout);
  std::atomic_ref<int> reconociendo(ri->reconociendo);
  reconociendo.store(1);
  int r = reco(ri);
  reconociendo.store(0);
  if (r < 0) return -1;
  int mejor = -1;
  float mejor_p = -1e8f;
  for (int g = 0; g < ri->num_gramaticas; ++g)
    if (ri->gramaticas[g].activa && ri->gramaticas[g].Resul.probabilidad > mejor_p) {
      mejor_p = ri->gramaticas[g].Resul.probabilidad;
      mejor = g;
    }
  if (mejor < 0) return -1;
  std::printf("Best Grammar: %d, %s\n", mejor, ri->gramaticas[mejor].nombre);
  reco_verifica(ri, mejor);
  reco_resultados(ri, mejor);
  free_resultados(ri);
  std::printf("Resultados liberados\n");
  std::fflush(stdout);
  return mejor;
}
SENDREL_CAPTURA("reconocer", -1)

// Thread entry (exported as _reconocedor: the name the original toolchain decorated with the
// argument size is not a valid C name here). It returns instead of ending the thread, which for
// a thread entry is the same.
SENDREL_API void *_reconocedor(void *contexto) try {
  RecoInfo *ri = static_cast<RecoInfo *>(contexto);
  reco_ini_audio(ri);
  std::printf("RECONOCIENDO\n");
  std::fflush(stdout);
  reco(ri);
  free_audio(ri);
  return nullptr;
}
SENDREL_CAPTURA("_reconocedor", nullptr)

}  // extern "C"
