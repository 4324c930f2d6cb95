// The README's example of the command-line recogniser (scripts/reconoce-muestra.sh) on the
// bundled sample: it recognises the greeting and writes nothing into the source tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "orden_prueba.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Ficheros(const fs::path &carpeta) {
  std::set<std::string> r;
  for (const auto &e : fs::directory_iterator(carpeta)) r.insert(e.path().filename().string());
  return r;
}

TEST(ReconoceMuestra, ReconoceElSaludoSinEscribirEnLasFuentes) {
  const fs::path muestras = fs::path(ZUVELA_FUENTES) / "datos" / "muestras";
  const auto antes = Ficheros(muestras);
  const std::string build = fs::path(ZUVELA_BIN).parent_path().string();
  // A first session: no running mean carried from earlier runs in the build folder.
  const fs::path reco = fs::temp_directory_path() / ("reconoce_muestra_" + std::to_string(::getpid()));
  fs::remove_all(reco);
  const auto s = prueba_orden::EjecutarOrden("BUILD='" + build + "' RECO='" + reco.string() + "' '" +
                                             ZUVELA_FUENTES + "/scripts/reconoce-muestra.sh' 2>&1");
  EXPECT_TRUE(fs::exists(reco / "gui" / "cms.ini")) << "the running mean is saved where RECO says";
  fs::remove_all(reco);
  EXPECT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find("<FRASE RECONOCIDA>: s hola"), std::string::npos) << s.texto;
  EXPECT_EQ(Ficheros(muestras), antes);
  EXPECT_FALSE(fs::exists(muestras / "saludo.gram"));
}

}  // namespace
