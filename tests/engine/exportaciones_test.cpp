// The library's exports are written down twice: SENDREL_API on the declarations of sendrel.h
// (hidden visibility keeps everything else inside) and the version script engine/sendrel.map
// (which also keeps the standard library's template instances out). A name added to one and not
// the other is either not exported or exported without being declared. The two lists, the
// definitions in the engine's sources and the built library must all name the same functions.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string lee(const fs::path &ruta) {
  std::ifstream f(ruta);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Comments are dropped so that a name in a comment counts for nothing.
std::string sin_comentarios(const std::string &texto) {
  static const std::regex comentario(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  return std::regex_replace(texto, comentario, " ");
}

// The function names that follow SENDREL_API (a declaration or a definition).
std::set<std::string> marcadas(const std::string &texto) {
  static const std::regex api(R"(SENDREL_API\s+[A-Za-z_][\w\s\*]*?\b([A-Za-z_]\w*)\s*\()");
  std::set<std::string> nombres;
  const std::string limpio = sin_comentarios(texto);
  for (std::sregex_iterator i(limpio.begin(), limpio.end(), api), fin; i != fin; ++i)
    nombres.insert((*i)[1]);
  return nombres;
}

// The names of the version script's global list.
std::set<std::string> del_mapa(const std::string &texto) {
  const std::string limpio = sin_comentarios(texto);
  const size_t global = limpio.find("global:"), local = limpio.find("local:");
  std::set<std::string> nombres;
  if (global == std::string::npos || local == std::string::npos || local < global) return nombres;
  static const std::regex nombre(R"(([A-Za-z_]\w*)\s*;)");
  const std::string lista = limpio.substr(global + 7, local - global - 7);
  for (std::sregex_iterator i(lista.begin(), lista.end(), nombre), fin; i != fin; ++i)
    nombres.insert((*i)[1]);
  return nombres;
}

std::string lista(const std::set<std::string> &s) {
  std::string r;
  for (const auto &n : s) r += n + " ";
  return r;
}

std::set<std::string> menos(const std::set<std::string> &a, const std::set<std::string> &b) {
  std::set<std::string> r;
  for (const auto &n : a)
    if (!b.count(n)) r.insert(n);
  return r;
}

}  // namespace

TEST(Exportaciones, CabeceraMapaFuentesYBibliotecaNombranLasMismasFunciones) {
  const fs::path motor = fs::path(ZUVELA_FUENTES) / "engine";
  const std::set<std::string> cabecera = marcadas(lee(motor / "include" / "sendrel.h"));
  const std::set<std::string> mapa = del_mapa(lee(motor / "sendrel.map"));
  ASSERT_GT(cabecera.size(), 40u) << "the header's declarations were not found";
  EXPECT_EQ(menos(cabecera, mapa), std::set<std::string>{})
      << "declared SENDREL_API but missing from sendrel.map: " << lista(menos(cabecera, mapa));
  EXPECT_EQ(menos(mapa, cabecera), std::set<std::string>{})
      << "in sendrel.map but not declared SENDREL_API: " << lista(menos(mapa, cabecera));

  // Every definition marked SENDREL_API in the sources is one of the header's.
  std::set<std::string> definidas;
  for (const auto &e : fs::recursive_directory_iterator(motor))
    if (e.path().extension() == ".cpp")
      for (const auto &n : marcadas(lee(e.path()))) definidas.insert(n);
  EXPECT_EQ(menos(definidas, cabecera), std::set<std::string>{})
      << "defined SENDREL_API but not declared in sendrel.h: " << lista(menos(definidas, cabecera));
  EXPECT_EQ(menos(cabecera, definidas), std::set<std::string>{})
      << "declared in sendrel.h but never defined SENDREL_API: " << lista(menos(cabecera, definidas));

  // The built library exports each of them.
  const fs::path biblioteca = fs::path(ZUVELA_BIN) / ".." / "lib" / "libsendrel.so";
  void *h = dlopen(biblioteca.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  std::set<std::string> ausentes;
  for (const auto &n : cabecera)
    if (!dlsym(h, n.c_str())) ausentes.insert(n);
  EXPECT_EQ(ausentes, std::set<std::string>{}) << "not exported by libsendrel.so: " << lista(ausentes);
  // An internal function of the engine stays inside.
  EXPECT_EQ(dlsym(h, "_ZN7sendrel11ruta_nativaB5cxx11EPKc"), nullptr);
  dlclose(h);
}
