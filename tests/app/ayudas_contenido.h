// Shared by the application tests: a temporary working directory (the content tree is relative
// to it) and a message sink that records what the user would have been shown.
#ifndef QUORVEL_PRUEBAS_AYUDAS_CONTENIDO_H
#define QUORVEL_PRUEBAS_AYUDAS_CONTENIDO_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "avisos.h"

namespace quorvel::pruebas {

class AvisosCapturados : public CAvisos {
 public:
  void Mostrar(const std::string &texto, const std::string &titulo) override {
    mensajes.emplace_back(texto, titulo);
  }
  std::vector<std::pair<std::string, std::string>> mensajes;
};

inline std::string LeerBytes(const std::filesystem::path &p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void EscribirBytes(const std::filesystem::path &p, const std::string &bytes) {
  std::filesystem::create_directories(p.parent_path().empty() ? "." : p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// Each test runs in a fresh empty folder, made the working directory, with messages captured.
class EnCarpetaTemporal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string plantilla =
        (std::filesystem::temp_directory_path() / "quorvel-prueba-XXXXXX").string();
    ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
    raiz = plantilla;
    anterior = std::filesystem::current_path();
    std::filesystem::current_path(raiz);
    previos = PonerAvisos(&avisos);
  }
  void TearDown() override {
    PonerAvisos(previos);
    std::filesystem::current_path(anterior);
    std::error_code ec;
    std::filesystem::permissions(raiz, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(raiz, ec);
  }

  std::filesystem::path raiz;
  std::filesystem::path anterior;
  AvisosCapturados avisos;
  CAvisos *previos = nullptr;
};

}  // namespace quorvel::pruebas

#endif
