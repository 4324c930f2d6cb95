/*
 * Rethrows the exception its caller's catch block is handling, so that the type picks the message,
 * and flushes the line to standard output at once.
 */
#include "captura.h"

#include <cstdio>
#include <exception>
#include <new>

namespace sendrel {

void informa_excepcion(const char *funcion) noexcept {
  try {
    throw;
  } catch (const std::bad_alloc &) {
    std::printf("ERROR: %s: no hay memoria suficiente\n", funcion);
  } catch (const std::exception &e) {
    std::printf("ERROR: %s: %s\n", funcion, e.what());
  } catch (...) {
    std::printf("ERROR: %s: error interno\n", funcion);
  }
  std::fflush(stdout);
}

}  // namespace sendrel
