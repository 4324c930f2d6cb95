// The finite-state network reader on any body text, then linking.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fsg.h"
#include "red.h"

// Discards standard output, then reads each input as an FSG body into a network of its own.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  std::string_view texto(reinterpret_cast<const char *>(datos), n);
  sendrel::LectorFichas lf(texto);
  sendrel::RedEnConstruccion red;
  red.tipo = "FSG";
  // Linking runs only when the reader accepts the body; otherwise the network is simply dropped.
  if (sendrel::lee_cuerpo_fsg(lf, red)) sendrel::enlaza_arcos(red.nodos);
  return 0;
}
