// The JSGF compiler on any text: statements, rules, expansions, references (including rules that
// refer to themselves), flattening and linking. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "jsgf.h"
#include "red.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The compiler reports on standard output; the fuzzer does not need to see it.
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  std::string_view texto(reinterpret_cast<const char *>(datos), n);
  sendrel::RedEnConstruccion red;
  red.tipo = "JSGF";
  if (sendrel::compila_jsgf(texto, "entrada.jsgf", red, nullptr)) sendrel::enlaza_arcos(red.nodos);
  return 0;
}
