// paltofon, fontofon and fontosub on arbitrary bytes, and the preparation of typed text for the
// converter. Whatever the bytes, the converter returns a text or null, never reads or writes
// outside its buffers, and a result it returns can be read by the next export.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "callar_errores_fuzz.h"
#include "g2p.h"
#include "sendrel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  const std::string texto(reinterpret_cast<const char *>(datos), n);
  // straight in, as a C string (stops at the first NUL)
  if (char *p = paltofon(texto.c_str())) {
    char *f = fontofon(p);
    if (!f) std::abort();
    if (std::strlen(f) > std::strlen(p)) std::abort(); // fontofon never grows the list
    char *u = fontosub(f);
    std::free(u);
    std::free(f);
    std::free(p);
  }
  // as a person would type it
  std::string preparado;
  sendrel::g2p::preparar_para_conversor(texto, preparado);
  std::free(paltofon(preparado.c_str()));
  // the unit mappings on their own
  std::free(fontosub(texto.c_str()));
  return 0;
}
