// Paths in the verifier's flags file and parameter list are written the Windows way
// (".\cosas\tmp\frase.gui"); every file the verifier opens goes through here.
#include <sys/stat.h>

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
  const std::string nativa = ruta_nativa(ruta);
  // Only regular files and pipes are read: a folder or a device (/dev/zero) never is.
  if (modo[0] == 'r') {
    struct stat st {};
    if (::stat(nativa.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)))
      return nullptr;
  }
  return std::fopen(nativa.c_str(), modo);
}

bool leer_fichero(const char *ruta, std::string &contenido) {
  // Far beyond any file the verifier reads (models are the largest).
  constexpr size_t kMaximo = size_t{1} << 30;
  std::FILE *f = abrir_fichero(ruta, "rb");
  if (!f) return false;
  contenido.clear();
  char bloque[65536];
  size_t leidos;
  bool bien = true;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0) {
    if (contenido.size() + leidos > kMaximo) {
      bien = false;
      break;
    }
    contenido.append(bloque, leidos);
  }
  bien = bien && !std::ferror(f);
  std::fclose(f);
  if (!bien) contenido.clear();
  return bien;
}

}  // namespace vesquil
