// The bigram reader on any body text, against a small vocabulary.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "bigramas.h"
#include "red.h"

// Sends standard output to /dev/null once, then parses each input as an SLM body into a fresh
// network.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  // Built on the first input and shared by later ones; entries 0 and 1 are the sentence-boundary
  // words, the order crea_palabras_especiales gives.
  static std::vector<PalabraVoc> vocabulario = [] {
    std::vector<PalabraVoc> v(4);
    const char *nombres[] = {"#_<ini>", "#_<fin>", "hola", "adios"};
    for (int i = 0; i < 4; ++i) std::strcpy(v[i].nombre, nombres[i]);
    return v;
  }();
  std::string_view texto(reinterpret_cast<const char *>(datos), n);
  sendrel::LectorFichas lf(texto);
  sendrel::RedEnConstruccion red;
  red.tipo = "SLM";
  sendrel::lee_cuerpo_slm(lf, red, vocabulario);
  return 0;
}
