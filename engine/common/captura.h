// Nothing thrown inside the engine leaves it: every exported function is written as a function
// try-block closed by SENDREL_CAPTURA, which reports what was thrown (memory exhausted, or any
// other exception) on standard output and returns the function's failure value. An exception
// that left an extern "C" function would end the client's process.
//
//   SENDREL_API int reco(RecoInfo *ri) try {
//     ...
//   }
//   SENDREL_CAPTURA("reco", -1)
//
// For a function without a result the value is left out: SENDREL_CAPTURA("set_adapt").
#ifndef SENDREL_CAPTURA_H
#define SENDREL_CAPTURA_H

namespace sendrel {

// Prints "ERROR: <funcion>: ..." for the exception being handled. Call only inside a handler.
void informa_excepcion(const char *funcion) noexcept;

}  // namespace sendrel

#define SENDREL_CAPTURA(funcion, ...)         \
  catch (...) {                               \
    ::sendrel::informa_excepcion(funcion);    \
    return __VA_ARGS__;                       \
  }

#endif
