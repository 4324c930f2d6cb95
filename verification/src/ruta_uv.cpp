// Paths in the verifier's flags file and parameter list are written the Windows way
// (".\cosas\tmp\frase.gui"); every file the verifier opens goes through here.
#include "interno_uv.h"

namespace vesquil {

std::string ruta_nativa(const char *ruta) {
  std::string r = ruta ? ruta : "";
  for (char &c : r)
    if (c == '\\') c = '/';
  return r;
}

std::FILE *abrir_fichero(const char *ruta, const char *modo) {
  if (!ruta || !*ruta) return nullptr;
  return std::fopen(ruta_nativa(ruta).c_str(), modo);
}

bool leer_fichero(const char *ruta, std::string &contenido) {
  std::FILE *f = abrir_fichero(ruta, "rb");
  if (!f) return false;
  contenido.clear();
  char bloque[65536];
  size_t leidos;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0) contenido.append(bloque, leidos);
  bool bien = !std::ferror(f);
  std::fclose(f);
  return bien;
}

}  // namespace vesquil
