// Paths in the verifier's flags file and parameter list are written the Windows way
// (".\cosas\tmp\frase.gui"); every file the verifier opens goes through here. The path rules and
// the bounded reader are the engine's own source (engine/common/ruta_nativa.cpp), compiled into
// this library too: the verifier links nothing of the recogniser.
#include <climits>

#include "interno_uv.h"
#include "ruta_nativa.h"

namespace vesquil {

std::string ruta_nativa(const char *ruta) { return sendrel::ruta_nativa(ruta); }

std::FILE *abrir_fichero(const char *ruta, const char *modo) {
  if (!ruta || !*ruta) return nullptr;
  // Only regular files and pipes are read: a folder or a device (/dev/zero) never is.
  // The reader of the list bounds what it reads itself, so the file's size is not.
  if (modo[0] == 'r') return sendrel::abrir_lectura(ruta, LLONG_MAX, nullptr);
  return sendrel::abrir_fichero(ruta, modo);
}

bool lee_fichero(const char *ruta, std::string &contenido) {
  // Far beyond any file the verifier reads (models are the largest).
  return sendrel::lee_fichero_acotado(ruta, sendrel::kMaxFicheroModelos, contenido, nullptr);
}

}  // namespace vesquil
