// The sentence-file reader and a whole verification of whatever sentence it yields.
#include <cstdint>
#include <string>

#include "vesquil_comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  fuzz_uv::Entorno &e = fuzz_uv::entorno();
  std::string texto(reinterpret_cast<const char *>(datos), tam);
  // The reader on its own...
  std::vector<vesquil::FraseUV> frases;
  if (vesquil::analiza_frases(texto, e.contexto.vocabulario, frases) == 0) {
    for (const auto &f : frases)
      for (int w : f.palabras)
        if (w < 0 || w >= e.contexto.vocabulario.num_palabras) std::abort();
  }
  // ...and through the verification (short sentences only: each needs its frames).
  if (tam <= 256) {
    fabrica::escribe(e.esc.dir / "frase.gui", texto);
    e.verifica();
  }
  return 0;
}
