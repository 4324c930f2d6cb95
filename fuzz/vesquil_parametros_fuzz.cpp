// The parameter-file reader, the rebuilding of the observations and a whole verification
// against the file.
#include <cstdint>
#include <string>

#include "vesquil_comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  fuzz_uv::Entorno &e = fuzz_uv::entorno();
  std::string_view bytes(reinterpret_cast<const char *>(datos), tam);
  int n = 0;
  std::vector<float> estaticos;
  // The reader sets n and fills estaticos, and only its return of 0 makes the division by n below
  // meaningful.
  if (vesquil::analiza_parametros(bytes, n, estaticos) == 0) {
    int tramas = static_cast<int>(estaticos.size() / n);
    std::vector<float> obs(static_cast<size_t>(tramas) * (3 * n - 2)), energias(tramas);
    // obs holds 3n - 2 values per frame, 28 when n is 10; the parity of the input length chooses
    // the flag.
    vesquil::reconstruye_observaciones(estaticos.data(), tramas, n, tam % 2 == 0, obs.data(),
                                       energias.data());
  }
  // Written even when the reader refused the bytes, so the verification meets malformed files too.
  fabrica::escribe(e.esc.dir / "params.prm", std::string(bytes));
  e.verifica();
  return 0;
}
