// The working folder of the benchmarks that run a game's recognition service: a new temporary
// folder made current, with the shipped recogniser files under cosas/ as an installation lays
// them out, gui/ for the running means (RECO points here), nothing else.
#ifndef ZUVELA_BENCH_CARPETA_JUEGO_H
#define ZUVELA_BENCH_CARPETA_JUEGO_H

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace banco {

// The folder, or an empty path when it cannot be made. `modelos` holds modelo_Tesu.cdhmm,
// subfonemas.uni and tmp/lista_params.gui, analisis.flg when it was trained on another
// analysis, and practica/ with the practice's own models when it has them (default: the
// shipped datos/cosas).
inline std::filesystem::path CarpetaDeJuego(const char *prefijo, std::filesystem::path modelos = {}) {
  namespace fs = std::filesystem;
  std::string plantilla = (fs::temp_directory_path() / (std::string(prefijo) + "-XXXXXX")).string();
  if (!::mkdtemp(plantilla.data())) return {};
  const fs::path raiz = plantilla;
  const fs::path cosas =
      modelos.empty() ? fs::path(ZUVELA_FUENTES) / "datos" / "cosas" : fs::absolute(modelos);
  fs::current_path(raiz);
  fs::create_directories("cosas/tmp");
  fs::create_directories("gui");
  fs::copy_file(cosas / "modelo_Tesu.cdhmm", "cosas/modelo_Tesu.cdhmm");
  fs::copy_file(cosas / "subfonemas.uni", "cosas/subfonemas.uni");
  fs::copy_file(cosas / "tmp" / "lista_params.gui", "cosas/tmp/lista_params.gui");
  if (fs::exists(cosas / "analisis.flg")) fs::copy_file(cosas / "analisis.flg", "cosas/analisis.flg");
  // The practice's own models (a folder of the same form), when there are any.
  if (fs::is_directory(cosas / "practica")) fs::copy(cosas / "practica", "cosas/practica", fs::copy_options::recursive);
  setenv("RECO", raiz.c_str(), 1);
  return raiz;
}

}  // namespace banco

#endif
