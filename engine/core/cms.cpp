/*
 * Locates, loads and saves the two blocks of values that seed the running mean subtraction.
 * Loading parses into a scratch vector and writes to the caller's arrays only once the means are
 * usable; saving fills a temporary file and renames it over the target. Both need arrays of at
 * least bloque floats and signal failure with a printed message and false.
 */
#include "cms.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "ruta_nativa.h"

namespace sendrel {

std::string ruta_cms() {
  const char *reco = std::getenv("RECO");
  if (!reco) {
    std::printf("WARNING: Variable de entorno RECO no definida\n");
    return "cms.ini";
  }
  return std::string(reco) + "/gui/cms.ini";
}

bool leer_cms(const std::string &ruta, float *media, float *var, int bloque) {
  std::FILE *f = abrir_fichero(ruta.c_str(), "r");
  if (!f) {
    std::printf("No hay fichero de inicializacion: %s CMS\n", ruta.c_str());
    return false;
  }
  std::vector<float> valores(2 * static_cast<size_t>(bloque));
  // Numbers separated by any whitespace. A value that is not a number spoils the file; one that
  // is not finite spoils its block.
  bool medias_bien = true, segunda_bien = true;
  for (size_t i = 0; i < valores.size() && medias_bien && segunda_bien; ++i) {
    float &v = valores[i];
    const bool leido = std::fscanf(f, "%f", &v) == 1;
    if (leido && std::isfinite(v)) continue;
    // fscanf accepts inf and nan as numbers, so the two failures differ. With bloque 24, an inf at
    // index 30 keeps the means and zeroes the whole second block, while text or end of file there
    // rejects everything.
    if (i < size_t(bloque) || !leido) medias_bien = false;
    segunda_bien = false;
  }
  std::fclose(f);
  if (!medias_bien) {
    std::printf("Fichero de inicializacion incompleto o no valido: %s CMS\n", ruta.c_str());
    return false;
  }
  for (int i = 0; i < bloque; ++i) {
    media[i] = valores[i];
    var[i] = segunda_bien ? valores[bloque + i] : 0.0f;
  }
  return true;
}

bool escribir_cms(const std::string &ruta, const float *media, const float *var, int bloque) {
  static std::atomic<unsigned> contador{0};
  // Process id plus counter gives concurrent writers separate names.
  const std::string temporal = ruta + ".tmp." + std::to_string(getpid()) + "." +
                               std::to_string(contador.fetch_add(1));
  // "x": never reuse or follow a file that is already there.
  std::FILE *f = abrir_fichero(temporal.c_str(), "wx");
  if (!f) {
    std::printf("No se puede escribir el fichero de inicializacion: %s CMS (%s)\n", ruta.c_str(),
                std::strerror(errno));
    return false;
  }
  bool bien = true;
  for (int i = 0; i < bloque && bien; ++i) bien = std::fprintf(f, "%f\n", media[i]) > 0;
  for (int i = 0; i < bloque && bien; ++i) bien = std::fprintf(f, "%f\n", var[i]) > 0;
  // Each call stands left of && so that it runs even after an earlier failure, and the stream is
  // closed on both outcomes. fflush comes before fsync, which sees only data already handed to the
  // kernel.
  bien = std::fflush(f) == 0 && bien;
  bien = fsync(fileno(f)) == 0 && bien;
  bien = std::fclose(f) == 0 && bien;
  const std::string destino = ruta_nativa(ruta.c_str());
  const std::string origen = ruta_nativa(temporal.c_str());
  if (bien && std::rename(origen.c_str(), destino.c_str()) != 0) bien = false;
  if (!bien) {
    std::printf("No se puede escribir el fichero de inicializacion: %s CMS (%s)\n", ruta.c_str(),
                std::strerror(errno));
    std::remove(origen.c_str());
    return false;
  }
  return true;
}

}  // namespace sendrel
