// Binary copy of a parsed acoustic model file, so that a start does not parse 7 MB of text.
//
// The copy lives in the user's cache folder ($XDG_CACHE_HOME/quorvel/modelos, or
// ~/.cache/quorvel/modelos), one file per model file, named after a hash of the model file's
// absolute path. It records that path and the model file's size, modification time, inode and
// device, and a checksum of its own contents; any difference (the text was edited or replaced,
// the copy was cut short or damaged, another format version) makes the loader ignore it, parse
// the text and write the copy again. The copy is written to a temporary file in the same folder
// and renamed over the old one, so a reader never sees half a file. Failing to write it costs
// nothing but the next start's time: the models come from the text as before.
#ifndef SENDREL_MODELOS_CACHE_H
#define SENDREL_MODELOS_CACHE_H

#include <cstdint>
#include <string>

#include "sendrel.h"

namespace sendrel {

// What tells one state of a file from another without reading it.
struct IdentidadFichero {
  uint64_t tamano = 0;
  int64_t segundos = 0, nanosegundos = 0;  // modification time
  uint64_t inodo = 0, dispositivo = 0;
  bool operator==(const IdentidadFichero &) const = default;
};

// The identity of the file at `ruta` (through ruta_nativa); false when it cannot be found.
bool identidad_fichero(const char *ruta, IdentidadFichero *id);

// The folder of the copies (empty when neither XDG_CACHE_HOME nor HOME is an absolute path).
std::string carpeta_cache_modelos();

// Path of the copy of model file `ruta_modelos` (empty when there is no cache folder or the
// model file's absolute path cannot be found).
std::string ruta_cache_modelos(const char *ruta_modelos);

// Loads the models of `ruta_modelos` from its copy: links the units of `u`, sets its caches
// and u->num_modelos as the text reader does, and stores the model array in *modelos. False
// (nothing allocated, `u` untouched) when there is no valid copy of the file as it is now.
bool lee_modelos_cache(const char *ruta_modelos, TablaUnidades *u, ModeloHMM **modelos);

// Writes the copy of `ruta_modelos` from `num_modelos` models just read from its text.
// `antes` is the file's identity taken before its text was read: when the file is no longer
// the same, no copy is written (it would record the new state with the old models). False
// when nothing was written.
bool escribe_modelos_cache(const char *ruta_modelos, const IdentidadFichero &antes,
                           const ModeloHMM *modelos, int num_modelos);

}  // namespace sendrel

#endif
