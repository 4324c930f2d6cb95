// The working folder of an installed program: what the first start copies and links, what later
// starts keep, where the XDG folders are, and how failures reach the user.
#include "carpeta_trabajo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "ayudas_contenido.h"
#include "rutas.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

// Sets (or, with nullptr, removes) an environment variable for the life of the object.
class Entorno {
 public:
  // Copies the old value into antes_ before setting the new one, because setenv may invalidate the
  // text getenv pointed to.
  Entorno(const char *nombre, const char *valor) : nombre_(nombre) {
    if (const char *v = std::getenv(nombre)) antes_ = v;
    if (valor)
      ::setenv(nombre, valor, 1);
    else
      ::unsetenv(nombre);
  }
  // Puts back what the constructor found. Locals are destroyed in reverse order, so two objects
  // for the same variable unwind correctly.
  ~Entorno() {
    if (antes_)
      ::setenv(nombre_, antes_->c_str(), 1);
    else
      ::unsetenv(nombre_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char *nombre_;
  // Empty means the variable was not set at all, which the destructor restores with unsetenv; a
  // variable set to "" is kept as an empty string instead.
  std::optional<std::string> antes_;
};

// Builds a small installed data tree under raiz, with the user's work and cache folders beside it,
// so a test can change either side without touching a real installation.
class CarpetaTrabajo : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    datos = raiz / "share" / "quorvel";
    EscribirBytes(datos / "Temas/Truvali/animales/escenas.lsc", "perro\r\n");
    EscribirBytes(datos / "Temas/Truvali/animales/perro.scn", "escena del perro\r\n");
    EscribirBytes(datos / "Images/perro.png", "PNG perro");
    EscribirBytes(datos / "cosas/modelo_Tesu.cdhmm", "modelos");
    EscribirBytes(datos / "cosas/subfonemas.uni", "unidades");
    EscribirBytes(datos / "cosas/tmp/lista_params.gui", "cosas\\tmp\\params.prm\r\n");
    EscribirBytes(datos / "cosas/practica/modelo_Tesu.cdhmm", "modelos de la practica");
    // In order: data, work and cache. Only the data folder is filled here, so the first
    // preparation has to make the other two.
    c = {datos, raiz / "casa/datos/quorvel", raiz / "casa/cache/quorvel"};
  }

  // An empty result means success. A failed ASSERT here leaves only this helper; the calling test
  // goes on.
  void Preparar(const char *version = "1.0.0") {
    ASSERT_EQ(PrepararCarpetaTrabajo(c, version), "");
  }

  // The original place of the data. It stays the same when a test points c.datos somewhere else.
  fs::path datos;
  CarpetasPrograma c;
};

TEST_F(CarpetaTrabajo, ElPrimerArranqueCopiaElContenidoYLeeLosModelosEnSuSitio) {
  Preparar();
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/animales/perro.scn"), "escena del perro\r\n");
  EXPECT_EQ(LeerBytes(c.trabajo / "Images/perro.png"), "PNG perro");
  // The themes must be real copies: through a link, an edit by the user would land in the
  // installed data.
  EXPECT_FALSE(fs::is_symlink(c.trabajo / "Temas"));
  for (const char *modelo : {"modelo_Tesu.cdhmm", "subfonemas.uni"}) {
    ASSERT_TRUE(fs::is_symlink(c.trabajo / "cosas" / modelo)) << modelo;
    EXPECT_EQ(fs::read_symlink(c.trabajo / "cosas" / modelo), datos / "cosas" / modelo);
  }
  // The whole tmp folder is one link into the cache, so files written there do not pile up in the
  // work folder.
  EXPECT_EQ(fs::read_symlink(c.trabajo / "cosas/tmp"), c.cache / "tmp");
  EXPECT_EQ(LeerBytes(c.cache / "tmp/lista_params.gui"), "cosas\\tmp\\params.prm\r\n");
  // A folder of models beside them (the practice's) is read in place too.
  EXPECT_EQ(fs::read_symlink(c.trabajo / "cosas/practica"), datos / "cosas/practica");
  EXPECT_TRUE(fs::is_directory(c.trabajo / "gui"));
  EXPECT_EQ(LeerBytes(c.trabajo / ".copiado"), "1.0.0");

  // The program's own relative paths: models read from the data folder, the per-answer files
  // written into the cache.
  fs::current_path(c.trabajo);
  std::string modelos;
  // These paths use backslashes and are relative, so they depend on the change of folder just
  // above.
  ASSERT_TRUE(LeerArchivo("cosas\\modelo_Tesu.cdhmm", modelos));
  EXPECT_EQ(modelos, "modelos");
  EscribirArchivoAtomico("cosas\\tmp\\frase.gui", "hola\r\n");
  EXPECT_EQ(LeerBytes(c.cache / "tmp/frase.gui"), "hola\r\n");
}

TEST_F(CarpetaTrabajo, LosArranquesSiguientesConservanLoQueElUsuarioCambio) {
  Preparar();
  EscribirBytes(c.trabajo / "Temas/Truvali/animales/perro.scn", "escena editada\r\n");
  fs::remove(c.trabajo / "Images/perro.png");
  EscribirBytes(c.trabajo / "Temas/Truvali/mio/escenas.lsc", "gato\r\n");
  // Models the user trained, put in place of the link.
  fs::remove(c.trabajo / "cosas/subfonemas.uni");
  EscribirBytes(c.trabajo / "cosas/subfonemas.uni", "mis unidades");

  // Same version as before, so the content is not copied again: the deleted picture stays deleted
  // and the edited scene stays edited.
  Preparar();
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/animales/perro.scn"), "escena editada\r\n");
  EXPECT_FALSE(fs::exists(c.trabajo / "Images/perro.png"));
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/mio/escenas.lsc"), "gato\r\n");
  EXPECT_FALSE(fs::is_symlink(c.trabajo / "cosas/subfonemas.uni"));
  EXPECT_EQ(LeerBytes(c.trabajo / "cosas/subfonemas.uni"), "mis unidades");
  // The model the user did not replace is still a link.
  EXPECT_TRUE(fs::is_symlink(c.trabajo / "cosas/modelo_Tesu.cdhmm"));
}

TEST_F(CarpetaTrabajo, OtraVersionDeLosDatosAnadeSoloLoQueFalta) {
  Preparar("1.0.0");
  EscribirBytes(c.trabajo / "Temas/Truvali/animales/perro.scn", "escena editada\r\n");
  EscribirBytes(datos / "Temas/Truvali/frutas/escenas.lsc", "pera\r\n");
  // The package changes a scene the user has also edited; the user's text must win, even with a
  // new version.
  EscribirBytes(datos / "Temas/Truvali/animales/perro.scn", "escena nueva del paquete\r\n");
  EscribirBytes(datos / "cosas/otro_modelo.cdhmm", "otro");

  Preparar("1.1.0");
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/frutas/escenas.lsc"), "pera\r\n");
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/animales/perro.scn"), "escena editada\r\n");
  EXPECT_EQ(fs::read_symlink(c.trabajo / "cosas/otro_modelo.cdhmm"), datos / "cosas/otro_modelo.cdhmm");
  EXPECT_EQ(LeerBytes(c.trabajo / ".copiado"), "1.1.0");
}

TEST_F(CarpetaTrabajo, UnaCacheVaciadaYUnosDatosMovidosSeRehacen) {
  Preparar();
  // After this the cosas/tmp link points at nothing, and the rename below does the same to the
  // links to the models.
  fs::remove_all(raiz / "casa/cache");
  const fs::path movidos = raiz / "opt" / "quorvel";
  fs::create_directories(movidos.parent_path());
  fs::rename(datos, movidos);
  c.datos = movidos;

  // The version is unchanged, so this shows that links and cache are repaired even when .copiado
  // already matches.
  Preparar();
  EXPECT_EQ(fs::read_symlink(c.trabajo / "cosas/modelo_Tesu.cdhmm"), movidos / "cosas/modelo_Tesu.cdhmm");
  // Read through the link, which proves that the target exists and not just that the link has the
  // right text.
  EXPECT_EQ(LeerBytes(c.trabajo / "cosas/modelo_Tesu.cdhmm"), "modelos");
  EXPECT_EQ(LeerBytes(c.trabajo / "cosas/tmp/lista_params.gui"), "cosas\\tmp\\params.prm\r\n");
}

TEST_F(CarpetaTrabajo, UnFalloSeDiceYElSiguienteArranqueLoCompleta) {
  // Something that is not a folder stands where the themes go.
  EscribirBytes(c.trabajo / "Temas", "un fichero");
  const std::string m = PrepararCarpetaTrabajo(c, "1.0.0");
  EXPECT_NE(m.find("No se ha podido preparar la carpeta de trabajo"), std::string::npos) << m;
  EXPECT_NE(m.find((c.trabajo / "Temas").string()), std::string::npos) << m;
  // The version mark must not be left by a failed preparation, or the next start with the same
  // version could take the copy for complete.
  EXPECT_FALSE(fs::exists(c.trabajo / ".copiado"));

  fs::remove(c.trabajo / "Temas");
  Preparar();
  EXPECT_EQ(LeerBytes(c.trabajo / "Temas/Truvali/animales/escenas.lsc"), "perro\r\n");
}

TEST_F(CarpetaTrabajo, SinCarpetaPersonalNoHayDondeTrabajar) {
  // An empty path stands for a folder that could not be worked out. Work and cache are tried in
  // turn, and either one missing gives a message naming HOME.
  c.trabajo.clear();
  EXPECT_NE(PrepararCarpetaTrabajo(c, "1.0.0").find("HOME"), std::string::npos);
  c.trabajo = raiz / "t";
  c.cache.clear();
  EXPECT_NE(PrepararCarpetaTrabajo(c, "1.0.0").find("HOME"), std::string::npos);
}

TEST(CarpetasXdg, SiguenLasVariablesDelUsuario) {
  // The first four columns are the environment, with nullptr for an unset variable; the last two
  // are the folders expected. In the last row /srv/aula is used as it is, with no "quorvel" added,
  // and wins over XDG_DATA_HOME.
  struct Caso {
    const char *trabajoPropio, *xdgDatos, *xdgCache, *casa;
    const char *trabajo, *cache;
  } casos[] = {
      {nullptr, nullptr, nullptr, "/home/ana", "/home/ana/.local/share/quorvel", "/home/ana/.cache/quorvel"},
      {nullptr, "/datos", "/cache", "/home/ana", "/datos/quorvel", "/cache/quorvel"},
      // Relative XDG folders are not to be used.
      {nullptr, "relativa", "otra", "/home/ana", "/home/ana/.local/share/quorvel", "/home/ana/.cache/quorvel"},
      {"/srv/aula", "/datos", nullptr, "/home/ana", "/srv/aula", "/home/ana/.cache/quorvel"},
  };
  for (const Caso &caso : casos) {
    // The four objects live for one turn of the loop, so each row starts from the real
    // environment.
    Entorno t("QUORVEL_TRABAJO", caso.trabajoPropio), d("XDG_DATA_HOME", caso.xdgDatos),
        k("XDG_CACHE_HOME", caso.xdgCache), h("HOME", caso.casa);
    EXPECT_EQ(CarpetaTrabajoUsuario(), fs::path(caso.trabajo));
    EXPECT_EQ(CarpetaCacheUsuario(), fs::path(caso.cache));
  }
}

TEST_F(CarpetaTrabajo, LosDatosInstaladosSeBuscanJuntoAlPrograma) {
  // Removes any value from the shell running the tests, which would otherwise decide the result.
  Entorno sinVariable("QUORVEL_DATOS", nullptr);
  // The relative path starts from the program's folder: raiz/bin plus ../share/quorvel gives
  // raiz/share/quorvel. Paths are compared by their elements, so the ".." must be resolved in the
  // result.
  EXPECT_EQ(CarpetaDatosInstalada(raiz / "bin/quorvel", "../share/quorvel"), datos);
  // A program in a build tree has nothing there.
  EXPECT_EQ(CarpetaDatosInstalada(raiz / "build/bin/quorvel", "../share/quorvel"), fs::path());
  // The variable wins over the search beside the program, even for the build tree that found
  // nothing above.
  Entorno variable("QUORVEL_DATOS", "/otra/parte");
  EXPECT_EQ(CarpetaDatosInstalada(raiz / "build/bin/quorvel", "../share/quorvel"), "/otra/parte");
}

TEST_F(CarpetaTrabajo, AlArrancarInstaladoSeTrabajaEnLaCarpetaDelUsuario) {
  // XDG_CACHE_HOME is given without the last folder, since "quorvel" is added to it; the result is
  // c.cache. The temporary path may die after its declaration because setenv copies the value.
  Entorno d("QUORVEL_DATOS", datos.c_str()), t("QUORVEL_TRABAJO", c.trabajo.c_str()),
      k("XDG_CACHE_HOME", (raiz / "casa/cache").c_str());
  ASSERT_TRUE(EntrarEnCarpetaTrabajo("../share/quorvel", "1.0.0"));
  EXPECT_EQ(fs::current_path(), c.trabajo);
  // A relative path on purpose: it is found only if the process really moved to the work folder.
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"), "perro\r\n");
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST_F(CarpetaTrabajo, DesdeElArbolDeConstruccionNadaCambia) {
  Entorno d("QUORVEL_DATOS", nullptr);
  // Finding no installed data counts as success: the program stays in the folder where it was
  // started and copies nothing.
  ASSERT_TRUE(EntrarEnCarpetaTrabajo("no/hay/datos/aqui", "1.0.0"));
  EXPECT_EQ(fs::current_path(), raiz);
  EXPECT_FALSE(fs::exists(raiz / "Temas"));
}

}  // namespace
}  // namespace quorvel
