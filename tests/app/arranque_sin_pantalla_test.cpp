// `make run` on a machine without a display: it answers at once with the program's own words,
// before installing, building or creating the working folder, and make adds no error of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "ayudas_contenido.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class ArranqueSinPantalla : public pruebas::EnCarpetaTemporal {};

TEST_F(ArranqueSinPantalla, AvisaSinConstruirNiCrearNada) {
  const fs::path trabajo = raiz / "trabajo";
  const fs::path build = raiz / "build";
  const std::string orden = "env -u DISPLAY -u WAYLAND_DISPLAY QUORVEL_TRABAJO='" + trabajo.string() +
                            "' make -C '" ZUVELA_FUENTES "' --no-print-directory run BUILD='" +
                            build.string() + "' </dev/null 2>&1";
  FILE *p = ::popen(orden.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string salida;
  std::array<char, 4096> bloque;
  while (std::size_t n = std::fread(bloque.data(), 1, bloque.size(), p)) salida.append(bloque.data(), n);
  const int estado = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << salida;
  EXPECT_NE(salida.find("no hay pantalla"), std::string::npos) << salida;
  EXPECT_NE(salida.find("xvfb-run -a make run"), std::string::npos) << salida;
  EXPECT_EQ(salida.find("Error"), std::string::npos) << salida;
  EXPECT_EQ(salida.find("Building"), std::string::npos) << salida;
  EXPECT_FALSE(fs::exists(trabajo));
  EXPECT_FALSE(fs::exists(build));
}

}  // namespace
}  // namespace quorvel
