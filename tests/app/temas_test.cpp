// Writing and deleting in the content tree: scenes, lists, themes, pictures, and the names they
// get on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "ayudas_contenido.h"
#include "escena.h"
#include "rutas.h"
#include "temas.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

// Names in a folder, to see that no temporary file is left behind.
std::vector<std::string> Nombres(const fs::path &carpeta) {
  std::vector<std::string> r;
  // The iterator gives entries in no set order, hence the sort below: tests compare against a
  // fixed list. Sub-folders and dot files are listed too.
  for (const auto &e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Runs `paso` as on a full disk (not one byte more can be written) and says whether it failed
// with ErrorArchivo.
template <class F> bool FallaConElDiscoLleno(F paso) {
  struct rlimit previo {};
  // Without the old limit there is nothing to restore, so nothing is run; the false makes the
  // caller's EXPECT_TRUE fail instead of passing untested.
  if (getrlimit(RLIMIT_FSIZE, &previo) != 0) return false;
  // Writing past the limit raises SIGXFSZ, which by default kills the process. Once it is ignored,
  // the write returns an error that the code under test can report.
  auto senal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limite = previo;
  // The soft limit alone is lowered, since a process without privileges could not raise the hard
  // one again. At 0 no file can grow, yet files can still be created empty, renamed and removed,
  // which is what makes the order of steps in the tested functions visible.
  limite.rlim_cur = 0;
  bool fallo = false;
  if (setrlimit(RLIMIT_FSIZE, &limite) == 0) {
    try {
      paso();
    } catch (const ErrorArchivo &) {
      fallo = true;
    }
    setrlimit(RLIMIT_FSIZE, &previo);
  }
  // The signal handler comes back after the limit is lifted, so no write can meet the limit while
  // the default action is in force.
  std::signal(SIGXFSZ, senal);
  return fallo;
}

class Escenas : public EnCarpetaTemporal {
 protected:
  // The list starts with 'pera', which has no scene file. It is there to show that saving appends
  // to the list and that a refused save leaves it as it was.
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    fs::create_directories("Temas/Pemoxa/frutas");
    EscribirBytes("Temas/Pemoxa/frutas/escenas.lsc", "'pera'\r\n");
  }
  const std::string tema = "Temas\\Pemoxa\\frutas";
};

TEST_F(Escenas, PemoxaTalComoSeEscribe) {
  // Mode 1 is written as "ambos". The count 2 pairs actions with values by position, color with
  // rojo and sabor with dulce, and each pair is written together. The final true adds the id to
  // escenas.lsc.
  ASSERT_TRUE(GuardarEscenaPemoxa(tema, "manzana", "manzana.jpg", 1, "Describe lo que ves", 2,
                                  {"color", "sabor"}, {"rojo", "dulce"}, true));
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/manzana.scn"),
            "id = 'manzana'\r\n"
            "imagen_rel = 'manzana.jpg'\r\n"
            "modo_plant = 'ambos'\r\n"
            "planteamiento = 'Describe lo que ves'\r\n"
            "acci\xF3n = 'color'\r\n"
            "valor = 'rojo'\r\n"
            "acci\xF3n = 'sabor'\r\n"
            "valor = 'dulce'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), "'pera'\r\n'manzana'\r\n");
  // Two names and no third: whatever the save used on the way to the final file is gone.
  EXPECT_EQ(Nombres("Temas/Pemoxa/frutas"),
            (std::vector<std::string>{"escenas.lsc", "manzana.scn"}));
}

TEST_F(Escenas, DorvikInicialYTruvaliConModos) {
  fs::create_directories("Temas/Dorvik/casa");
  // The list must exist before a save with the flag set, because saving does not create it;
  // SinEscenasLscLaEscenaQuedaYElErrorSube shows what happens otherwise.
  EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "");
  // Empty values are still written, as '', while counts of 0 leave out the action and object lines
  // altogether.
  ASSERT_TRUE(GuardarEscenaDorvik("Temas\\Dorvik\\casa", "inicial", "", 0, "", 0, {}, 0, {}, true));
  ASSERT_TRUE(GuardarEscenaDorvik("Temas\\Dorvik\\casa", "final", "", 0, "", 0, {}, 0, {}, true));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/inicial.scn"),
            "id = 'inicial'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\nplanteamiento = ''\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/escenas.lsc"), "'inicial'\r\n'final'\r\n");

  // The counts rule, not the vectors: 2 takes abrir and cerrar and drops "no".
  ASSERT_TRUE(GuardarEscenaDorvik("Temas\\Dorvik\\casa", "salon", "s.png", 2, "Sal", 2,
                                  {"abrir", "cerrar", "no"}, 1, {"puerta"}, false));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.scn"),
            "id = 'salon'\r\nimagen_rel = 's.png'\r\nmodo_plant = 'texto'\r\n"
            "planteamiento = 'Sal'\r\nacci\xF3n = 'abrir'\r\nacci\xF3n = 'cerrar'\r\n"
            "objeto = 'puerta'\r\n");

  // Modes 0, 1 and 2 have a text. An index outside that range, such as 3 or -1, is saved as an
  // empty mode and not refused.
  const std::pair<int, const char *> modos[] = {{0, "audio"}, {1, "ambos"}, {2, "texto"},
                                                {3, ""},      {-1, ""}};
  for (auto [indice, texto] : modos) {
    // The five rounds save the same id, so each one replaces perro.scn; reading it back shows the
    // mode of that round and not one left from the last.
    ASSERT_TRUE(GuardarEscenaTruvali(tema, "perro", "p.jpg", indice, "\xBFQu\xE9 es esto?", 2,
                                     {"perro", "mascota"}, false));
    CEscena e;
    e.Cargar(tema + "\\perro.scn", "Images\\");
    EXPECT_EQ(e.ModoPlant(), texto);
    EXPECT_EQ(e.Acciones(), (std::vector<std::string>{"perro", "mascota"}));
  }
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), "'pera'\r\n");  // flag clear
}

TEST_F(Escenas, ValoresVerbatimSalvoSaltosDeLinea) {
  // The answer holds a line break followed by text shaped like an action line. Written as it is,
  // it would be read back as a second action.
  ASSERT_TRUE(GuardarEscenaTruvali(tema, "q", "", 0, "l'agua", 1,
                                   {"uno\r\nacci\xF3n = 'colado'"}, false));
  const std::string bytes = LeerBytes("Temas/Pemoxa/frutas/q.scn");
  EXPECT_NE(bytes.find("planteamiento = 'l'agua'\r\n"), std::string::npos);
  CEscena e;
  e.Cargar(tema + "\\q.scn", "Images\\");
  EXPECT_EQ(e.Planteamiento(), "l");            // the quote ends the value on reading
  ASSERT_EQ(e.NumAcciones(), 1);                // likewise the answer ...
  // CR and LF become one space each, hence the two spaces after "uno". The value then stops at the
  // quote before colado.
  EXPECT_EQ(e.Accion(0), "uno  acci\xF3n = ");
  EXPECT_EQ(bytes.find("\r\nacci\xF3n = 'colado'"), std::string::npos);  // ... nor forges one
}

TEST_F(Escenas, NombresNoSegurosYListasLargasSeRechazan) {
  const char *malos[] = {"", "-x", "../x", "a b", "a'b", "a\\b", "a/b", "a.b", "a;b", "\xA1hola"};
  for (const char *id : malos) {
    SCOPED_TRACE(id);
    // Emptied in each round, so the count of 1 below belongs to this name alone.
    avisos.mensajes.clear();
    // The flag is set, but the name is refused before anything is written: after the loop the
    // folder and its list are as SetUp left them.
    EXPECT_FALSE(GuardarEscenaTruvali(tema, id, "", 0, "p", 0, {}, true));
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_EQ(avisos.mensajes[0].second, "Error");
  }
  EXPECT_EQ(Nombres("Temas/Pemoxa/frutas"), (std::vector<std::string>{"escenas.lsc"}));
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), "'pera'\r\n");
  // Letters of 1252 such as ñ, ú and Ñ are allowed, and so is a hyphen that is not the first
  // character. The literals are split because a hex escape takes in following hex digits: "\xF1"
  // and the "a" of "and" would become a single escape.
  for (const char *bueno : {"\xF1" "and\xFA_2-b", "Pi\xD1" "A", "a-", "_x", "9"})
    EXPECT_TRUE(NombreSeguro(bueno)) << bueno;

  // The limit is on the count passed, not on the vector: the same 21 answers are refused with 21
  // and accepted with 20.
  std::vector<std::string> veintiuno(21, "x");
  EXPECT_FALSE(GuardarEscenaTruvali(tema, "largo", "", 0, "p", 21, veintiuno, false));
  EXPECT_TRUE(GuardarEscenaTruvali(tema, "largo", "", 0, "p", 20, veintiuno, false));
}

TEST_F(Escenas, SinEscenasLscLaEscenaQuedaYElErrorSube) {
  fs::create_directories("Temas/Truvali/solo");
  // EXPECT_THROW would not let the test look inside the exception, hence the try. FAIL covers the
  // case where nothing is thrown.
  try {
    GuardarEscenaTruvali("Temas\\Truvali\\solo", "gato", "", 0, "p", 0, {}, true);
    FAIL() << "expected ErrorArchivo";
  } catch (const ErrorArchivo &e) {
    // The error carries the path in content form, with backslashes, not the one used on disk.
    EXPECT_EQ(e.Ruta(), "Temas\\Truvali\\solo\\escenas.lsc");
    EXPECT_FALSE(e.Motivo().empty());
  }
  // The scene file is written before the list is touched, so it stays when the list fails, and the
  // missing list is not created.
  EXPECT_TRUE(fs::exists("Temas/Truvali/solo/gato.scn"));
  EXPECT_FALSE(fs::exists("Temas/Truvali/solo/escenas.lsc"));
}

TEST_F(Escenas, UnFalloAMitadDejaElArchivoAnteriorEntero) {
  ASSERT_TRUE(GuardarEscenaTruvali(tema, "perro", "", 0, "corto", 1, {"perro"}, false));
  const std::string antes = LeerBytes("Temas/Pemoxa/frutas/perro.scn");

  // The file-size limit makes the write fail part-way, as a full disk would.
  struct rlimit previo {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previo), 0);
  auto senal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limite = previo;
  // 64 bytes let the write begin, but the text alone is 4000, so it cannot end.
  limite.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  bool fallo = false;
  try {
    GuardarEscenaTruvali(tema, "perro", "", 0, std::string(4000, 'x'), 1, {"perro"}, false);
  } catch (const ErrorArchivo &) {
    fallo = true;
  }
  setrlimit(RLIMIT_FSIZE, &previo);
  std::signal(SIGXFSZ, senal);

  EXPECT_TRUE(fallo);
  // The old bytes survive in full, so the new content cannot have been written straight over them.
  // The listing below also rules out a half-written file left beside the old one.
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/perro.scn"), antes);
  EXPECT_EQ(Nombres("Temas/Pemoxa/frutas"),
            (std::vector<std::string>{"escenas.lsc", "perro.scn"}));
}

TEST_F(Escenas, BorrarEscenaReescribeLaLista) {
  ASSERT_TRUE(GuardarEscenaTruvali(tema, "perro", "", 0, "p", 0, {}, true));
  ASSERT_TRUE(GuardarEscenaTruvali(tema, "gato", "", 0, "p", 0, {}, true));
  // The third argument is the whole list that remains, written in the order given: the file had
  // pera, perro, gato and ends as gato, pera. The caller must therefore pass all the scenes to be
  // kept.
  ASSERT_TRUE(BorrarEscena(tema, "perro", {"gato", "pera"}));
  EXPECT_FALSE(fs::exists("Temas/Pemoxa/frutas/perro.scn"));
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), "'gato'\r\n'pera'\r\n");

  // A scene whose file is already gone still leaves the list.
  EXPECT_TRUE(BorrarEscena(tema, "perro", {"gato"}));
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), "'gato'\r\n");
  EXPECT_TRUE(avisos.mensajes.empty());
  // The id is checked on deletion as well as on saving.
  EXPECT_FALSE(BorrarEscena(tema, "..", {}));
}

// Issue 19: on a full disk the list cannot be rewritten. The scene must then stay whole, file
// and list entry, instead of a list that names a missing scene.
TEST_F(Escenas, BorrarEscenaConElDiscoLlenoNoDejaLaListaRota) {
  ASSERT_TRUE(GuardarEscenaTruvali(tema, "perro", "", 0, "p", 0, {}, true));
  const std::string lista = LeerBytes("Temas/Pemoxa/frutas/escenas.lsc");
  ASSERT_EQ(lista, "'pera'\r\n'perro'\r\n");
  // The limit stops writing but not removing. So perro.scn can survive only if the list is
  // rewritten first and the file deleted after that has worked.
  EXPECT_TRUE(FallaConElDiscoLleno([&] { BorrarEscena(tema, "perro", {"pera"}); }));
  EXPECT_TRUE(fs::exists("Temas/Pemoxa/frutas/perro.scn"));
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/escenas.lsc"), lista);
  EXPECT_EQ(Nombres("Temas/Pemoxa/frutas"),
            (std::vector<std::string>{"escenas.lsc", "perro.scn"}));
}

class Temas : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    fs::create_directories("Temas/Truvali");
    // CrearTema needs this list and does not make one. 'colores' has no folder; it is the line
    // that must be kept when others come and go.
    EscribirBytes("Temas/Truvali/temas.ltm", "'colores'\r\n");
  }
};

TEST_F(Temas, CrearTemaAnadeALaListaYCreaEscenasLsc) {
  // CrearTema gives 1 when the theme is made, 0 when it already exists and -1 when a name is
  // refused; a failure on disk is thrown as ErrorArchivo.
  EXPECT_EQ(CrearTema("Truvali", "animales"), 1);
  EXPECT_TRUE(fs::is_directory("Temas/Truvali/animales"));
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n'animales'\r\n");
  // The empty scene list is made along with the theme, since saving a scene into the list fails
  // without it.
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/escenas.lsc"));
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"), "");
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST_F(Temas, CrearTemaQueYaExisteSoloAvisa) {
  ASSERT_EQ(CrearTema("Truvali", "animales"), 1);
  // Names are compared without regard to case. On a disk that tells case apart, ANIMALES would
  // otherwise become a second folder, which the last check rules out.
  for (const char *nombre : {"animales", "ANIMALES"}) {
    avisos.mensajes.clear();
    EXPECT_EQ(CrearTema("Truvali", nombre), 0) << nombre;
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_EQ(avisos.mensajes[0].first, "\xA1Ya existe un tema con ese nombre!");
    EXPECT_EQ(avisos.mensajes[0].second, "\xA1Zuvela!");
  }
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n'animales'\r\n");
  EXPECT_FALSE(fs::exists("Temas/Truvali/ANIMALES"));
}

TEST_F(Temas, CrearTemaRechazaNombresYJuegosDesconocidos) {
  EXPECT_EQ(CrearTema("Truvali", "../../fuera"), -1);
  EXPECT_EQ(CrearTema("Truvali", "con espacio"), -1);
  EXPECT_EQ(CrearTema("..", "x"), -1);
  // The game name, unlike the theme name, must match in case: "truvali" is unknown.
  EXPECT_EQ(CrearTema("truvali", "x"), -1);
  // The notices are not cleared between calls, so 4 means one for each refusal.
  EXPECT_EQ(avisos.mensajes.size(), 4u);
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n");
  EXPECT_EQ(Nombres("Temas/Truvali"), (std::vector<std::string>{"temas.ltm"}));
}

TEST_F(Temas, SinTemasLtmNoSeCreaNada) {
  fs::create_directories("Temas/Pemoxa");
  // The game folder exists but has no temas.ltm. The error is thrown and no theme folder is left
  // that would be in no list.
  EXPECT_THROW(CrearTema("Pemoxa", "frutas"), ErrorArchivo);
  EXPECT_FALSE(fs::exists("Temas/Pemoxa/frutas"));
}

TEST_F(Temas, BorrarTemaBorraTodoYReescribeLaLista) {
  ASSERT_EQ(CrearTema("Truvali", "animales"), 1);
  EscribirBytes("Temas/Truvali/animales/perro.scn", "id = 'perro'\r\n");
  // A nested folder with a file that is not a scene, so that deleting has to go down the tree and
  // not just remove the known files.
  EscribirBytes("Temas/Truvali/animales/sub/otro.txt", "x");
  EXPECT_TRUE(BorrarTema("Truvali", "animales", {"colores"}));
  EXPECT_FALSE(fs::exists("Temas/Truvali/animales"));
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n");

  EXPECT_FALSE(BorrarTema("Truvali", "..", {}));
  // Joined to the path, an empty name would mean the game folder itself and ".." the one above it,
  // so accepting either would put temas.ltm at risk.
  EXPECT_FALSE(BorrarTema("Truvali", "", {}));
  EXPECT_TRUE(fs::exists("Temas/Truvali/temas.ltm"));
}

// The same with themes: a list that cannot be rewritten leaves the theme whole; a theme that
// cannot be listed is not left half made.
TEST_F(Temas, ConElDiscoLlenoNingunTemaQuedaAMedias) {
  ASSERT_EQ(CrearTema("Truvali", "animales"), 1);
  EscribirBytes("Temas/Truvali/animales/perro.scn", "id = 'perro'\r\n");
  EXPECT_TRUE(FallaConElDiscoLleno([] { BorrarTema("Truvali", "animales", {"colores"}); }));
  // Making a folder and an empty escenas.lsc takes no bytes and would work under this limit. The
  // new line in temas.ltm is what cannot be written, and then no plantas folder may remain.
  EXPECT_TRUE(FallaConElDiscoLleno([] { CrearTema("Truvali", "plantas"); }));
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n'animales'\r\n");
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/perro.scn"));
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/escenas.lsc"));
  EXPECT_FALSE(fs::exists("Temas/Truvali/plantas"));
}

class BorrarCarpetaPrueba : public EnCarpetaTemporal {};

TEST_F(BorrarCarpetaPrueba, PuntoInicialRecursionYEnlaces) {
  EscribirBytes("t/a.scn", "a");
  EscribirBytes("t/sub/b.scn", "b");
  // A result of 0 does not mean that the folder is gone: here it remains because of sub. A caller
  // that needs to know must look on disk.
  EXPECT_EQ(BorrarCarpeta("t", false), 0);  // the sub-folder stays, so the folder stays
  EXPECT_FALSE(fs::exists("t/a.scn"));
  EXPECT_TRUE(fs::exists("t/sub/b.scn"));
  EXPECT_EQ(BorrarCarpeta("t", true), 0);
  EXPECT_FALSE(fs::exists("t"));

  // Names that begin with a dot are left in place even when recursing, so u itself stays, again
  // with 0.
  EscribirBytes("u/.oculto", "x");
  EscribirBytes("u/visible", "x");
  EXPECT_EQ(BorrarCarpeta("u", true), 0);
  EXPECT_TRUE(fs::exists("u/.oculto"));
  EXPECT_FALSE(fs::exists("u/visible"));

  // A link to a folder elsewhere is removed as a link; what it points to is untouched.
  EscribirBytes("fuera/valioso", "x");
  fs::create_directories("v");
  // The target is built from raiz because a relative one would be resolved from inside v, not from
  // the working folder.
  fs::create_directory_symlink(raiz / "fuera", "v/enlace");
  EXPECT_EQ(BorrarCarpeta("v", true), 0);
  EXPECT_FALSE(fs::exists("v"));
  EXPECT_TRUE(fs::exists("fuera/valioso"));

  // A folder that does not exist counts as deleted.
  EXPECT_EQ(BorrarCarpeta("no_existe", true), 0);
}

class CopiarImagenPrueba : public EnCarpetaTemporal {};

TEST_F(CopiarImagenPrueba, CopiaSinSobrescribir) {
  fs::create_directories("Images");
  EscribirBytes("origen/gato.png", "PNG-nuevo");
  // The result is the bare name, without folder, for a picture that now lies in Images.
  EXPECT_EQ(CopiarImagen((raiz / "origen/gato.png").string()), "gato.png");
  EXPECT_EQ(LeerBytes("Images/gato.png"), "PNG-nuevo");

  EscribirBytes("otra/gato.png", "otro contenido");
  // A different picture with a name already taken is not copied, yet the same name is returned.
  // The caller then refers to the older picture, with no error to tell it so.
  EXPECT_EQ(CopiarImagen("otra\\gato.png"), "gato.png");
  EXPECT_EQ(LeerBytes("Images/gato.png"), "PNG-nuevo");   // never overwritten
  // Source and target are one file here. Opening it for writing before reading it would empty it,
  // so the content is checked again.
  EXPECT_EQ(CopiarImagen("Images/gato.png"), "gato.png");  // already that file
  EXPECT_EQ(LeerBytes("Images/gato.png"), "PNG-nuevo");
  EXPECT_EQ(Nombres("Images"), (std::vector<std::string>{"gato.png"}));

  EXPECT_THROW(CopiarImagen("origen/no_hay.png"), ErrorArchivo);
  // A path ending in a slash has no file name to copy to.
  EXPECT_THROW(CopiarImagen("origen/"), ErrorArchivo);
  EXPECT_THROW(CopiarImagen("origen"), ErrorArchivo);  // a folder
  // The failed copies leave nothing behind in Images.
  EXPECT_EQ(Nombres("Images"), (std::vector<std::string>{"gato.png"}));
}

// Content names are 1252 text; on disk they are UTF-8. "ni\xF1os" in 1252, "niños" in UTF-8:
const std::string kNinos1252 = "ni\xF1os", kNinosUtf8 = "ni\xC3\xB1os";
// In 1252 ñ and ó are one byte each, F1 and F3; in UTF-8 they are two, C3 B1 and C3 B3.
const std::string kCanon1252 = "ca\xF1\xF3n", kCanonUtf8 = "ca\xC3\xB1\xC3\xB3n";

class NombresEnDisco : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    fs::create_directories("Temas/Truvali");
    EscribirBytes("Temas/Truvali/temas.ltm", "'colores'\r\n");
  }
};

TEST_F(NombresEnDisco, RutaNativaEnUtf8YLosNombresAntiguos) {
  struct Caso {
    std::string contenido, disco;
  };
  // The first case changes just the separators, the second also the encoding. In the third,
  // converting again would read C3 B1 as two 1252 letters and encode each of them, giving a path
  // that does not exist.
  for (const Caso &c : {
           Caso{"Temas\\Truvali\\animales\\perro.scn", "Temas/Truvali/animales/perro.scn"},
           Caso{"Temas\\Truvali\\" + kNinos1252 + "\\" + kCanon1252 + ".scn",
                "Temas/Truvali/" + kNinosUtf8 + "/" + kCanonUtf8 + ".scn"},
           // Already UTF-8 (a path the file chooser gave): kept.
           Caso{"/home/" + kNinosUtf8 + "/vaca.png", "/home/" + kNinosUtf8 + "/vaca.png"},
       })
    EXPECT_EQ(RutaNativa(c.contenido), c.disco) << c.contenido;

  // Named by an older version: the theme folder in 1252 bytes, a picture copied under its UTF-8
  // name that the scene stored as such. Both are found; a new file inside the old folder goes
  // into it.
  EscribirBytes("Temas/Truvali/" + kNinos1252 + "/escenas.lsc", "'x'\r\n");
  EscribirBytes("Images/vaca \xC3\xB1.png", "PNG");
  EXPECT_EQ(RutaNativa("Temas\\Truvali\\" + kNinos1252 + "\\escenas.lsc"),
            "Temas/Truvali/" + kNinos1252 + "/escenas.lsc");
  // The path is resolved part by part: the folder is found under its 1252 bytes and keeps them,
  // while the file, which does not exist yet, gets a UTF-8 name.
  EXPECT_EQ(RutaNativa("Temas\\Truvali\\" + kNinos1252 + "\\" + kCanon1252 + ".scn"),
            "Temas/Truvali/" + kNinos1252 + "/" + kCanonUtf8 + ".scn");
  std::string leido;
  EXPECT_TRUE(LeerArchivo("Images\\vaca \xC3\xB1.png", leido));
  EXPECT_EQ(leido, "PNG");

  // The way back, from a name on disk to content text. In the old name, F1 followed by "o" is not
  // valid UTF-8, so it is taken as 1252 and kept.
  EXPECT_EQ(NombreDeDisco(kNinosUtf8), kNinos1252);
  EXPECT_EQ(NombreDeDisco(kNinos1252), kNinos1252);        // an old name, 1252 already
  // The two bytes of one letter give a single underscore, not two.
  EXPECT_EQ(NombreDeDisco("\xC5\x82" "a.png"), "_a.png");  // "ła": ł has no 1252 byte
}

// A theme "niños" with a scene "cañón", made, listed, read, refused twice and deleted: its
// folder and files are named in UTF-8, the lists hold 1252 text.
TEST_F(NombresEnDisco, TemaConEnesDeCreadoABorrado) {
  ASSERT_EQ(CrearTema("Truvali", kNinos1252), 1);
  EXPECT_TRUE(fs::is_directory("Temas/Truvali/" + kNinosUtf8));
  EXPECT_FALSE(fs::exists("Temas/Truvali/" + kNinos1252));
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'colores'\r\n'" + kNinos1252 + "'\r\n");
  EXPECT_EQ(Nombres("Temas/Truvali"), (std::vector<std::string>{kNinosUtf8, "temas.ltm"}));

  const std::string carpeta = "Temas\\Truvali\\" + kNinos1252;
  ASSERT_TRUE(GuardarEscenaTruvali(carpeta, kCanon1252, "vaca \xF1.png", 1,
                                   "\xBFQu\xE9 es?", 1, {"un ca\xF1\xF3n"}, true));
  // The same scene has two spellings: UTF-8 as a file name here, 1252 as text in escenas.lsc
  // below. Reading it back by its 1252 name must join the two.
  EXPECT_EQ(Nombres("Temas/Truvali/" + kNinosUtf8),
            (std::vector<std::string>{kCanonUtf8 + ".scn", "escenas.lsc"}));
  EXPECT_EQ(LeerBytes("Temas/Truvali/" + kNinosUtf8 + "/escenas.lsc"), "'" + kCanon1252 + "'\r\n");
  CEscena e;
  e.Cargar(carpeta + "\\" + kCanon1252 + ".scn", "Images\\");
  EXPECT_EQ(e.Id(), kCanon1252);
  EXPECT_EQ(e.ImagenRel(), "vaca \xF1.png");

  // Ñ is byte D1 and ñ is F1, so ignoring case has to cover the letters of 1252 and not just A to
  // Z.
  for (const std::string &otra : {kNinos1252, std::string("NI\xD1OS")}) {
    avisos.mensajes.clear();
    EXPECT_EQ(CrearTema("Truvali", otra), 0) << otra;
    EXPECT_EQ(avisos.mensajes.size(), 1u);
  }
  // Deleting is asked for with the 1252 name and must find the folder under its UTF-8 one.
  EXPECT_TRUE(BorrarTema("Truvali", kNinos1252, {"colores"}));
  EXPECT_EQ(Nombres("Temas/Truvali"), (std::vector<std::string>{"temas.ltm"}));
}

// A theme folder an older version named in 1252 bytes is still the theme: read, not made a
// second time under its UTF-8 name, and deleted whole.
TEST_F(NombresEnDisco, CarpetaAntiguaEn1252) {
  EscribirBytes("Temas/Truvali/temas.ltm", "'colores'\r\n'" + kNinos1252 + "'\r\n");
  EscribirBytes("Temas/Truvali/" + kNinos1252 + "/escenas.lsc", "'perro'\r\n");
  EscribirBytes("Temas/Truvali/" + kNinos1252 + "/perro.scn", "id = 'perro'\r\nimagen_rel = 'p.png'\r\n");
  const std::string carpeta = "Temas\\Truvali\\" + kNinos1252;
  CEscena e;
  e.Cargar(carpeta + "\\perro.scn", "Images\\");
  EXPECT_EQ(e.ImagenRel(), "p.png");
  // Both differences at once: the name comes in capitals and the folder is in the old encoding,
  // and it still counts as the existing theme.
  EXPECT_EQ(CrearTema("Truvali", "NI\xD1OS"), 0);
  EXPECT_FALSE(fs::exists("Temas/Truvali/" + kNinosUtf8));
  // The new scene must join perro.scn in the old folder; a UTF-8 folder made for it would split
  // the theme in two.
  ASSERT_TRUE(GuardarEscenaTruvali(carpeta, "gato", "g.png", 1, "\xBFQu\xE9 es?", 1, {"gato"}, true));
  EXPECT_EQ(Nombres("Temas/Truvali/" + kNinos1252),
            (std::vector<std::string>{"escenas.lsc", "gato.scn", "perro.scn"}));
  EXPECT_TRUE(BorrarTema("Truvali", kNinos1252, {"colores"}));
  EXPECT_EQ(Nombres("Temas/Truvali"), (std::vector<std::string>{"temas.ltm"}));
}

TEST_F(NombresEnDisco, ImagenConEneCopiadaYNombradaEn1252) {
  fs::create_directories("Images");
  EscribirBytes("origen/vaca \xC3\xB1.png", "PNG-vaca");
  // The name returned is 1252, ready to be stored in a scene, while the copy on disk is named in
  // UTF-8. A space is accepted in a picture name, though not in a scene id.
  EXPECT_EQ(CopiarImagen((raiz / "origen/vaca \xC3\xB1.png").string()), "vaca \xF1.png");
  EXPECT_EQ(Nombres("Images"), (std::vector<std::string>{"vaca \xC3\xB1.png"}));
  EXPECT_EQ(LeerBytes("Images/vaca \xC3\xB1.png"), "PNG-vaca");
}

}  // namespace
}  // namespace quorvel
