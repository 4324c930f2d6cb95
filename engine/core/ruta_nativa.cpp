/*
 * Paths have each backslash turned into a slash before fopen; a null or empty path opens nothing.
 */
#include "ruta_nativa.h"

namespace sendrel {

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

}  // namespace sendrel
