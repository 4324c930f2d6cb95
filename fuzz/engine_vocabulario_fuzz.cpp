// The vocabulary reader and the word-model compilation on any file, over a small set of unit
// models of one and three states.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelos.h"
#include "vocabulario.h"

namespace {

RecoInfo *contexto() {
  static RecoInfo ri{};
  static RecoFlags flags{};
  static bool hecho = false;
  if (hecho) return &ri;
  hecho = true;
  // One-state models S, #, a, b and a three-state rr of two Gaussians; "B" and "/a/" share
  // the models of b and a.
  const std::string uni = "S S\n# #\na a\nB b\n/a/ a\nrr rr\n";
  std::string mod = "CDHMM 1\nDIMENSION 1\nMODELOS 5\n";
  for (const char *m : {"S", "#", "a", "b"})
    mod += std::string("UNIDAD ") + m + "\nTRANS 1\n0.5\nESTADO 0\nMEZCLAS 1\nPESOS_C 1\nMEDIAS_C 0\nVAR_C 1\n";
  mod += "UNIDAD rr\nTRANS 3\n0.5 0.5 0\n0 0.5 0.5\n0 0 0.5\n";
  for (int e = 0; e < 3; ++e)
    mod += "ESTADO " + std::to_string(e) + "\nMEZCLAS 2\nPESOS_C 0.5 0.5\nMEDIAS_C 0 1\nVAR_C 1 1\n";
  ri.unidades = sendrel::lee_unidades_texto(uni);
  if (sendrel::lee_modelos_texto(mod, ri.unidades, &ri.modelos) != sendrel::ErrorModelos::ninguno)
    std::abort();
  ri.flags = &flags;
  return &ri;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  RecoInfo *ri = contexto();
  if (n > 0) ri->flags->silencio_final = datos[0] & 1;
  std::FILE *fp = fmemopen(const_cast<std::uint8_t *>(datos), n ? n : 1, "rb");
  if (!fp) return 0;
  if (n == 0) std::fgetc(fp);
  sendrel::ContextoLenguaje ctx(ri);
  std::vector<PalabraVoc> palabras;
  if (sendrel::crea_palabras_especiales(palabras, ctx) &&
      sendrel::lee_vocabulario(fp, "fuzz.voc", palabras, ctx))
    sendrel::compila_palabras(palabras.data(), static_cast<int>(palabras.size()), 0, ctx);
  sendrel::libera_palabras(palabras);
  std::fclose(fp);
  return 0;
}
