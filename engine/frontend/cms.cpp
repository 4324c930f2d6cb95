/*
 * Loads and saves the two statistics blocks of the running cepstral mean as plain text, using the
 * same two range checks in both directions. The directions differ in strictness: loading tolerates
 * a bad second block, while saving refuses if either block is bad. Loading parses into a local
 * buffer, so the caller's arrays change only once the means have been accepted.
 */
#include "cms.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ficheros.h"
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

bool medias_de_voz(const float *media, int n, float cota) {
  // The comparison is negated so that a NaN, which compares false with everything, is rejected
  // too.
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(media[i]) <= cota)) return false;
  return true;
}

bool segunda_de_voz(const float *var, int n, float cota) {
  // Two values within the bound differ by at most 2·cota, so their squared difference is at most
  // 4·cota²: 400 for a bound of 10. Squaring in double keeps a large bound from overflowing float.
  const double maximo = 4.0 * double(cota) * double(cota);
  for (int i = 0; i < n; ++i)
    if (!(var[i] >= 0.0f && double(var[i]) <= maximo)) return false;
  return true;
}

bool lee_cms(const std::string &ruta, float *media, float *var, int bloque, float cota) {
  MotivoLectura motivo;
  int error = 0;
  std::FILE *f = abrir_lectura(ruta.c_str(), kMaxFicheroFlags, &motivo, &error);
  if (!f) {
    if (motivo == MotivoLectura::no_existe)
      std::printf("No hay fichero de inicializacion: %s CMS\n", ruta.c_str());
    else
      std::printf("No se puede leer el fichero de inicializacion: %s CMS (%s); se empieza con la "
                  "media por defecto\n",
                  ruta.c_str(), texto_motivo(motivo, error).c_str());
    return false;
  }
  std::vector<float> valores(2 * static_cast<size_t>(bloque));
  // Numbers separated by any whitespace. A value that is not a number spoils the file.
  bool leidos = true;
  // fscanf also accepts "nan" and "inf" as numbers, so a complete read still needs the range
  // checks below. Numbers after the last expected one are ignored.
  for (size_t i = 0; i < valores.size() && leidos; ++i)
    leidos = std::fscanf(f, "%f", &valores[i]) == 1;
  std::fclose(f);
  if (!leidos) {
    std::printf("Fichero de inicializacion incompleto o no valido: %s CMS\n", ruta.c_str());
    return false;
  }
  if (!medias_de_voz(valores.data(), bloque, cota)) {
    std::printf("Fichero de inicializacion con medias que la voz no produce (mas de %g): %s CMS; "
                "se empieza con la media por defecto\n",
                double(cota), ruta.c_str());
    return false;
  }
  // One bad value zeroes the whole second block, not just its own entry.
  const bool segunda_bien = segunda_de_voz(valores.data() + bloque, bloque, cota);
  for (int i = 0; i < bloque; ++i) {
    media[i] = valores[i];
    var[i] = segunda_bien ? valores[bloque + i] : 0.0f;
  }
  return true;
}

bool escribe_cms(const std::string &ruta, const float *media, const float *var, int bloque,
                  float cota) {
  if (!medias_de_voz(media, bloque, cota) || !segunda_de_voz(var, bloque, cota)) {
    std::printf("No se guarda el fichero de inicializacion %s CMS: sus valores no son de voz; se "
                "deja el que habia\n",
                ruta.c_str());
    return false;
  }
  const bool bien = reemplazar_fichero(ruta_nativa(ruta.c_str()), [&](std::FILE *f) {
    bool escrito = true;
    // The first failed write stops both loops, and the false result reports the content as
    // incomplete.
    for (int i = 0; i < bloque && escrito; ++i) escrito = std::fprintf(f, "%f\n", media[i]) > 0;
    for (int i = 0; i < bloque && escrito; ++i) escrito = std::fprintf(f, "%f\n", var[i]) > 0;
    return escrito;
  });
  if (!bien) {
    std::printf("No se puede escribir el fichero de inicializacion: %s CMS (%s)\n", ruta.c_str(),
                std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace sendrel
