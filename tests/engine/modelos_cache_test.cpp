// The parsed copy of a model file in the cache folder: what a start reads from it is what the
// text gives, and a copy that is stale, damaged or of another file is never used.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modelos.h"
#include "modelos_cache.h"
#include "sendrel.h"

namespace fs = std::filesystem;
using namespace sendrel;

namespace {

const std::string kFixtures = std::string(ZUVELA_FIXTURES) + "/modelos/";

std::string leer(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void escribir(const fs::path &ruta, const std::string &texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

// A temporary folder with a copy of the D = 37 fixture models and its own cache folder.
class ModelosCache : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/modelos_cache_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    const char *antes = std::getenv("XDG_CACHE_HOME");
    if (antes) xdg_antes_ = antes, habia_xdg_ = true;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    uni_ = (dir_ / "f.uni").string();
    mod_ = (dir_ / "f.cdhmm").string();
    fs::copy_file(kFixtures + "fonemas37.uni", uni_);
    fs::copy_file(kFixtures + "fonemas37.cdhmm", mod_);
  }
  void TearDown() override {
    if (habia_xdg_)
      setenv("XDG_CACHE_HOME", xdg_antes_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir_);
  }

  // reco_lee_hmm on the copied files; the context is released by the caller (free_hmm).
  int cargar(RecoInfo &ri, RecoFlags &flags) {
    flags.fichero_unidades = uni_.data();
    flags.fichero_modelos = mod_.data();
    ri.flags = &flags;
    return reco_lee_hmm(&ri);
  }

  // Models straight from the text, to compare against.
  struct DelTexto {
    TablaUnidades *u = nullptr;
    ModeloHMM *m = nullptr;
    DelTexto(const std::string &uni, const std::string &mod) {
      std::string t;
      EXPECT_TRUE(lee_fichero_entero(uni.c_str(), t));
      u = lee_unidades_texto(t);
      EXPECT_TRUE(lee_fichero_entero(mod.c_str(), t));
      EXPECT_EQ(lee_modelos_texto(t, u, &m), ErrorModelos::ninguno);
    }
    ~DelTexto() {
      libera_modelos(m, u->num_modelos);
      libera_unidades(u);
    }
  };

  // Every value the decoder reads is the same in both.
  static void iguales(const TablaUnidades &ua, const ModeloHMM *a, const TablaUnidades &ub,
                      const ModeloHMM *b) {
    ASSERT_EQ(ua.num_modelos, ub.num_modelos);
    ASSERT_EQ(ua.num_caches, ub.num_caches);
    for (int i = 0; i < ua.num_unidades; ++i) EXPECT_EQ(ua.indice_modelo[i], ub.indice_modelo[i]);
    for (int i = 0; i < ua.num_modelos; ++i) {
      SCOPED_TRACE(a[i].nombre);
      EXPECT_STREQ(a[i].nombre, b[i].nombre);
      EXPECT_EQ(a[i].dimension, b[i].dimension);
      ASSERT_EQ(a[i].num_estados, b[i].num_estados);
      const int n = a[i].num_estados;
      for (int s = 0; s < n; ++s) {
        const EstadoHMM &ea = a[i].estados[s], &eb = b[i].estados[s];
        EXPECT_EQ(std::memcmp(ea.trans, eb.trans, n * sizeof(float)), 0);
        EXPECT_EQ(*ea.cache, sin_calcular);
        EXPECT_GE(ea.cache, ua.caches);
        EXPECT_LT(ea.cache, ua.caches + ua.num_caches);
        const MezclaGauss &ma = *ea.mezcla, &mb = *eb.mezcla;
        ASSERT_EQ(ma.num_gauss, mb.num_gauss);
        const int k = ma.num_gauss, d = ma.dimension;
        for (int g = 0; g < k; ++g) {
          EXPECT_EQ(ma.pesos[g], mb.pesos[g]);
          EXPECT_EQ(ma.log_pesos[g], mb.log_pesos[g]);
          EXPECT_EQ(ma.cte_gauss[g], mb.cte_gauss[g]);
          EXPECT_EQ(ma.ln_cte_gauss[g], mb.ln_cte_gauss[g]);
          EXPECT_EQ(ma.log_cte_gauss[g], mb.log_cte_gauss[g]);
          EXPECT_EQ(std::memcmp(ma.gauss[g].medias, mb.gauss[g].medias, d * sizeof(float)), 0);
          EXPECT_EQ(std::memcmp(ma.gauss[g].inv_varianzas, mb.gauss[g].inv_varianzas,
                                d * sizeof(float)), 0);
        }
      }
    }
  }

  fs::path dir_;
  std::string uni_, mod_;
  std::string xdg_antes_;
  bool habia_xdg_ = false;
};

TEST_F(ModelosCache, LaCopiaDaLosMismosModelosQueElTexto) {
  const std::string copia = ruta_cache_modelos(mod_.c_str());
  ASSERT_EQ(copia.rfind((dir_ / "cache" / "quorvel" / "modelos").string(), 0), 0u) << copia;
  EXPECT_FALSE(fs::exists(copia));
  {
    // The first load parses the text and leaves the copy.
    RecoFlags flags{};
    RecoInfo ri{};
    ASSERT_EQ(cargar(ri, flags), 0);
    free_hmm(&ri);
  }
  ASSERT_TRUE(fs::exists(copia));
  // No temporary file is left beside it.
  int ficheros = 0;
  for (const auto &e : fs::directory_iterator(fs::path(copia).parent_path())) ++ficheros, (void)e;
  EXPECT_EQ(ficheros, 1);

  DelTexto texto(uni_, mod_);
  ModeloHMM *m = nullptr;
  TablaUnidades *u = lee_unidades_texto(leer(uni_));
  ASSERT_TRUE(lee_modelos_cache(mod_.c_str(), u, &m));
  iguales(*u, m, *texto.u, texto.m);
  libera_modelos(m, u->num_modelos);
  libera_unidades(u);

  // And through reco_lee_hmm, which now reads the copy.
  RecoFlags flags{};
  RecoInfo ri{};
  ASSERT_EQ(cargar(ri, flags), 0);
  iguales(*ri.unidades, ri.modelos, *texto.u, texto.m);
  free_hmm(&ri);
}

TEST_F(ModelosCache, CopiaCaducadaOEstropeadaSeIgnoraYSeRehace) {
  const std::string copia = ruta_cache_modelos(mod_.c_str());
  std::string buena;
  const std::string texto = leer(mod_);
  // The first Gaussian weight of the first state, changed without changing the size.
  const size_t peso = texto.find("PESOS_C ") + 8;
  std::string otro_texto = texto;
  otro_texto[peso + 2] = otro_texto[peso + 2] == '1' ? '2' : '1';

  struct Caso {
    const char *que;
    std::function<void()> estropear;
  };
  const Caso casos[] = {
      {"texto editado con el mismo tamano y otra hora",
       [&] {
         escribir(mod_, otro_texto);
         struct utimbuf t{1000000000, 1000000000};
         utime(mod_.c_str(), &t);
       }},
      {"texto editado con otro tamano", [&] { escribir(mod_, texto + "\n"); }},
      {"copia cortada", [&] { escribir(copia, buena.substr(0, buena.size() / 2)); }},
      {"copia con un byte cambiado",
       [&] {
         std::string b = buena;
         b[b.size() - 7] ^= 0x40;
         escribir(copia, b);
       }},
      {"copia vacia", [&] { escribir(copia, ""); }},
      {"copia de otra version",
       [&] {
         std::string b = buena;
         b[7] = '1';
         escribir(copia, b);
       }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    // The text as it was, and a good copy of it.
    escribir(mod_, texto);
    {
      RecoFlags flags{};
      RecoInfo ri{};
      ASSERT_EQ(cargar(ri, flags), 0);
      free_hmm(&ri);
    }
    buena = leer(copia);
    ASSERT_FALSE(buena.empty());
    c.estropear();
    // The copy is not used as it is...
    TablaUnidades *u = lee_unidades_texto(leer(uni_));
    ModeloHMM *m = nullptr;
    EXPECT_FALSE(lee_modelos_cache(mod_.c_str(), u, &m));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(u->caches, nullptr);
    for (int i = 0; i < u->num_unidades; ++i) EXPECT_EQ(u->indice_modelo[i], -1);
    libera_unidades(u);
    // ...the load gives the text's models, and the copy is made again from them.
    RecoFlags flags{};
    RecoInfo ri{};
    ASSERT_EQ(cargar(ri, flags), 0);
    DelTexto del_texto(uni_, mod_);
    iguales(*ri.unidades, ri.modelos, *del_texto.u, del_texto.m);
    free_hmm(&ri);
    u = lee_unidades_texto(leer(uni_));
    EXPECT_TRUE(lee_modelos_cache(mod_.c_str(), u, &m));
    libera_modelos(m, u->num_modelos);
    libera_unidades(u);
  }
}

TEST_F(ModelosCache, UnidadSinModeloDaElMensajeDelTexto) {
  {
    RecoFlags flags{};
    RecoInfo ri{};
    ASSERT_EQ(cargar(ri, flags), 0);
    free_hmm(&ri);
  }
  escribir(uni_, leer(uni_) + "zz no_hay\n");
  RecoFlags flags{};
  RecoInfo ri{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(cargar(ri, flags), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error al leer el fichero de modelos de Markov\n");
  EXPECT_EQ(ri.modelos, nullptr);
}

TEST_F(ModelosCache, SinCarpetaDeCacheSeLeeElTexto) {
  const char *casa = std::getenv("HOME");
  const std::string casa_antes = casa ? casa : "";
  unsetenv("XDG_CACHE_HOME");
  setenv("HOME", "relativa", 1);
  EXPECT_EQ(carpeta_cache_modelos(), "");
  RecoFlags flags{};
  RecoInfo ri{};
  EXPECT_EQ(cargar(ri, flags), 0);
  EXPECT_EQ(ri.unidades->num_modelos, 27);
  free_hmm(&ri);
  if (casa) setenv("HOME", casa_antes.c_str(), 1);
}

TEST_F(ModelosCache, LasCopiasDeFicherosQueYaNoExistenSeBorran) {
  // Two model files; the first one is removed; writing the second's copy clears the first's.
  const std::string otro = (dir_ / "otro.cdhmm").string();
  fs::copy_file(mod_, otro);
  for (const std::string *m : {&otro, static_cast<const std::string *>(&mod_)}) {
    RecoFlags flags{};
    flags.fichero_unidades = uni_.data();
    flags.fichero_modelos = const_cast<char *>(m->c_str());
    RecoInfo ri{};
    ri.flags = &flags;
    ASSERT_EQ(reco_lee_hmm(&ri), 0);
    free_hmm(&ri);
    if (m == &otro) {
      EXPECT_TRUE(fs::exists(ruta_cache_modelos(otro.c_str())));
      fs::remove(otro);
    }
  }
  int ficheros = 0;
  for (const auto &e : fs::directory_iterator(dir_ / "cache" / "quorvel" / "modelos")) {
    ++ficheros;
    EXPECT_EQ(e.path(), ruta_cache_modelos(mod_.c_str()));
  }
  EXPECT_EQ(ficheros, 1);
}

}  // namespace
