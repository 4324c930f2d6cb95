// The per-grammar result block (Resul): reset, filled and released by the recognition run.
#ifndef SENDREL_RESULTADOS_H
#define SENDREL_RESULTADOS_H

#include <new>

#include "sendrel.h"

#define SENDREL_LONG_TEXTO_RESUL 16384

namespace sendrel {

// Releases what the block holds (null pointers, no words afterwards).
void resul_liberar(Resul *r);
// Start of an utterance: the previous result is released, empty text buffers and one-element
// arrays are allocated, statistics are zeroed and the processor clock is noted. Throws
// std::bad_alloc when memory runs out (the block is then empty).
void resul_reiniciar(Resul *r);
// Appends one output word (spellings beginning with "#_" are not output). The text buffers start
// at SENDREL_LONG_TEXTO_RESUL bytes and grow as needed, so no word is ever left out. Throws
// std::bad_alloc when memory runs out.
void resul_anadir(Resul *r, const char *palabra, const char *tags, const char *regla, int inicio,
                  int fin, float puntuacion);
// No end node was reached: "<NO_FIN_GRAMATICA>" exactly, score -10000, no words.
void resul_sin_fin(Resul *r);

}  // namespace sendrel

#endif
