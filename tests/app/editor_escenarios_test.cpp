// The scenario editor and the choice of what to edit: creating scenarios of each game,
// opening the scene editors, removing scenes and deleting a scenario safely.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "editor_escenarios.h"
#include "editor_escenas.h"
#include "editor_guion.h"
#include "temas.h"

#include <algorithm>
#include <chrono>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::CGuion;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;
using Mensaje = std::pair<std::string, std::string>;

// Starts with one Dorvik theme, two Truvali themes and nothing for Pemoxa, so a game without a
// folder can be tested too. Lists use CRLF and one quoted name per line, which the byte
// comparisons below depend on.
class EditorEscenarios : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    EscribirBytes("Temas/Dorvik/temas.ltm", "'casa'\r\n");
    EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'inicial'\r\n'final'\r\n");
    EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n'Colores'\r\n");
    // Six entries for five scenes: Oso and oso differ only in case and count as one when the list
    // is loaded. The literal is split after \xF1 because a hex escape would also take the
    // following a as a digit.
    EscribirBytes("Temas/Truvali/animales/escenas.lsc",
                  "'zorro'\r\n'\xF1" "andu'\r\n'\xE1guila'\r\n'Oso'\r\n'oso'\r\n'burro'\r\n");
    for (const char *id : {"zorro", "\xF1" "andu", "\xE1guila", "Oso", "burro"})
      EscribirBytes(std::string("Temas/Truvali/animales/") + id + ".scn", "id = 'x'\r\n");
    EscribirBytes("Temas/Truvali/Colores/escenas.lsc", "'rojo'\r\n");
    EscribirBytes("Temas/Truvali/Colores/rojo.scn", "id = 'rojo'\r\n");
  }
  // Plays the user: it hands out the answers queued in confirmaciones and records what was asked
  // in preguntas and opened in editoresAbiertos.
  CGuion ui;
};

TEST_F(EditorEscenarios, ElegirJuego) {
  CElegirJuego el;
  EXPECT_EQ(CElegirJuego::Juegos(),
            (std::vector<std::string>{"-- Elige juego a editar --", "Truvali", "Pemoxa", "Dorvik"}));
  EXPECT_EQ(el.CambiarJuego("Truvali"),
            (std::vector<std::string>{"animales", "Colores", "Nuevo tema"}));
  EXPECT_EQ(el.CambiarJuego("Pemoxa"), (std::vector<std::string>{"Nuevo tema"}));
  EXPECT_EQ(el.CambiarJuego(kEligeJuego), (std::vector<std::string>{"Nuevo tema"}));
  EXPECT_FALSE(el.Aceptar(kEligeJuego));
  EXPECT_EQ(avisos.mensajes.back(),
            (Mensaje{"Elige uno de los juegos disponibles en el men\xFA desplegable", "Error"}));
  EXPECT_TRUE(el.Aceptar("Dorvik"));
}

// The scripted author of a scene: writes a complete scene of the game into the folder the
// theme editor handed to the scene editor.
void EscribirEscenaCompleta(const CGuion::AperturaEditor &a, const std::string &id) {
  const std::string carpeta = "Temas\\" + a.juego + "\\" + a.tema;
  if (a.juego == "Dorvik")
    GuardarEscenaDorvik(carpeta, id, "sala.png", 1, "Sal de la sala", 1, {"abrir"}, 1, {"puerta"}, true);
  else if (a.juego == "Pemoxa")
    GuardarEscenaPemoxa(carpeta, id, "pez.png", 1, "Describe", 1, {"color"}, {"gris"}, true);
  else
    GuardarEscenaTruvali(carpeta, id, "pez.png", 1, "\xBFQu\xE9 es esto?", 1, {"pez"}, true);
}

// Every entry of a folder, hidden ones included.
std::vector<std::string> Contenido(const fs::path &carpeta) {
  std::vector<std::string> r;
  for (const auto &e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

TEST_F(EditorEscenarios, TemaNuevoSoloExisteTrasGuardarConUnaEscenaCompleta) {
  const std::vector<std::string> antes = Contenido("Temas/Dorvik");
  CEditorEscenarios ed;
  ed.Iniciar("Dorvik", kNuevoEscenario, true);
  ed.Inicializar();
  EXPECT_EQ(ed.Nombre(), "");
  EXPECT_TRUE(ed.NombreEditable());
  EXPECT_FALSE(ed.JuegoEditable());

  // No name: nothing is created and the dialog stays.
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes, (std::vector<Mensaje>{{"Ponle un nombre al tema primero", "Error"}}));
  // A name but no scene: refused, and still nothing on disk.
  ed.PonerNombre("cueva");
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes.back().second, "Error");
  EXPECT_NE(avisos.mensajes.back().first.find("ninguna escena completa"), std::string::npos);
  EXPECT_EQ(Contenido("Temas/Dorvik"), antes);

  // The first scene goes to a hidden draft with Dorvik's two default scenes; no theme yet.
  ui.editorEscena = [](const CGuion::AperturaEditor &a) { EscribirEscenaCompleta(a, "sala"); };
  avisos.mensajes.clear();
  ed.AnadirEscenaNueva(ui);
  ASSERT_EQ(ui.editoresAbiertos.size(), 1u);
  EXPECT_EQ(ui.editoresAbiertos[0].tema.rfind(".borrador-", 0), 0u);
  EXPECT_EQ(avisos.mensajes, (std::vector<Mensaje>{{"Se crean por defecto las escenas inicial y final", kTituloAplicacion}}));
  EXPECT_EQ(ed.ListaEscenas(), (std::vector<std::string>{"final", "inicial", "sala"}));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/temas.ltm"), "'casa'\r\n");
  EXPECT_FALSE(fs::exists("Temas/Dorvik/cueva"));

  ASSERT_TRUE(ed.Guardar());
  EXPECT_FALSE(ed.EsNuevo());
  EXPECT_FALSE(ed.NombreEditable());
  EXPECT_EQ(LeerBytes("Temas/Dorvik/temas.ltm"), "'casa'\r\n'cueva'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/cueva/escenas.lsc"), "'inicial'\r\n'final'\r\n'sala'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/cueva/inicial.scn"),
            "id = 'inicial'\r\nimagen_rel = ''\r\nmodo_plant = 'ambos'\r\nplanteamiento = ''\r\n");
  EXPECT_TRUE(fs::exists("Temas/Dorvik/cueva/sala.scn"));
  std::vector<std::string> despues = antes;
  despues.push_back("cueva");
  std::sort(despues.begin(), despues.end());
  EXPECT_EQ(Contenido("Temas/Dorvik"), despues);  // the draft became the theme
}

TEST_F(EditorEscenarios, CancelarUnTemaNuevoNoDejaNada) {
  for (const char *juego : {"Pemoxa", "Truvali"}) {
    SCOPED_TRACE(juego);
    fs::remove_all(std::string("Temas/") + juego);
    ui.editorEscena = [](const CGuion::AperturaEditor &a) { EscribirEscenaCompleta(a, "pez"); };
    {
      CEditorEscenarios ed;
      ed.Iniciar(juego, kNuevoEscenario, true);
      ed.PonerNombre("mar");
      EXPECT_TRUE(ed.Cerrar(ui));  // nothing made yet: closes without asking
      EXPECT_TRUE(ui.preguntas.empty());
      ed.AnadirEscenaNueva(ui);
      EXPECT_TRUE(ed.HayCambiosSinGuardar());
      ui.confirmaciones = {false, true};
      EXPECT_FALSE(ed.Cerrar(ui));  // "keep it": the draft stays
      EXPECT_EQ(ed.ListaEscenas(), (std::vector<std::string>{"pez"}));
      EXPECT_TRUE(ed.Cerrar(ui));
      ASSERT_EQ(ui.preguntas.size(), 2u);
      EXPECT_NE(ui.preguntas[0].find("sin guardarlo"), std::string::npos);
    }
    // A game folder with no list and no theme: nothing but the empty folder made for the draft.
    EXPECT_TRUE(Contenido(std::string("Temas/") + juego).empty());
    ui.preguntas.clear();

    // Saved: the game's list is made for it.
    CEditorEscenarios ed;
    ed.Iniciar(juego, kNuevoEscenario, true);
    ed.PonerNombre("mar");
    ed.AnadirEscenaNueva(ui);
    ASSERT_TRUE(ed.Guardar());
    EXPECT_EQ(LeerBytes(std::string("Temas/") + juego + "/temas.ltm"), "'mar'\r\n");
    EXPECT_EQ(LeerBytes(std::string("Temas/") + juego + "/mar/escenas.lsc"), "'pez'\r\n");
    EXPECT_FALSE(fs::exists(std::string("Temas/") + juego + "/mar/inicial.scn"));
  }
}

TEST_F(EditorEscenarios, BorradoresAbandonadosSeBorranAlEmpezarOtro) {
  // A program killed while a new theme was being made left its draft: the next new theme
  // sweeps it away; a recent one may be another window's and stays.
  EscribirBytes("Temas/Truvali/.borrador-viejo/pez.scn", "id = 'pez'\r\n");
  EscribirBytes("Temas/Truvali/.borrador-reciente/pez.scn", "id = 'pez'\r\n");
  fs::last_write_time("Temas/Truvali/.borrador-viejo",
                      fs::file_time_type::clock::now() - std::chrono::hours(7));
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", kNuevoEscenario, true);
  EXPECT_FALSE(fs::exists("Temas/Truvali/.borrador-viejo"));
  EXPECT_TRUE(fs::exists("Temas/Truvali/.borrador-reciente"));
  // The games are never offered a draft: it is in no list.
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n'Colores'\r\n");
}

TEST_F(EditorEscenarios, NombreExistenteNoseSobrescribe) {
  const std::string antes = LeerBytes("Temas/Truvali/temas.ltm");
  ui.editorEscena = [](const CGuion::AperturaEditor &a) { EscribirEscenaCompleta(a, "pez"); };
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", kNuevoEscenario, true);
  ed.PonerNombre("ANIMALES");
  ed.AnadirEscenaNueva(ui);
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes.back(), (Mensaje{"\xA1Ya existe un tema con ese nombre!", kTituloAplicacion}));
  EXPECT_TRUE(ed.EsNuevo());
  EXPECT_EQ(ed.ListaEscenas(), (std::vector<std::string>{"pez"}));  // the draft is kept
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), antes);
  EXPECT_FALSE(fs::exists("Temas/Truvali/animales/pez.scn"));
  ed.PonerNombre("peces");
  EXPECT_TRUE(ed.Guardar());
  EXPECT_TRUE(fs::exists("Temas/Truvali/peces/pez.scn"));
}

TEST_F(EditorEscenarios, NombresNoValidosNoCreanNada) {
  ui.editorEscena = [](const CGuion::AperturaEditor &a) { EscribirEscenaCompleta(a, "pez"); };
  for (const char *nombre : {"../../fuera", "dos palabras", "-x", "a'b"}) {
    SCOPED_TRACE(nombre);
    CEditorEscenarios ed;
    ed.Iniciar("Truvali", kNuevoEscenario, true);
    ed.PonerNombre(nombre);
    ed.AnadirEscenaNueva(ui);
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.Guardar());
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_EQ(avisos.mensajes[0].second, "Error");
  }
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n'Colores'\r\n");
  EXPECT_FALSE(fs::exists("fuera"));
}

TEST_F(EditorEscenarios, TemaExistenteSinEscenaCompletaNoSeGuarda) {
  // animales' scenes are bare ("id = 'x'"): nothing a game could ask.
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", "animales", false);
  ed.Inicializar();
  EXPECT_FALSE(ed.Guardar());
  EXPECT_NE(avisos.mensajes.back().first.find("ninguna escena completa"), std::string::npos);
  EscribirBytes("Temas/Truvali/animales/burro.scn",
                "id = 'burro'\r\nimagen_rel = 'burro.png'\r\nmodo_plant = 'audio'\r\n"
                "planteamiento = 'Mira'\r\nacci\xF3n = 'burro'\r\n");
  EXPECT_TRUE(ed.Guardar());
}

TEST_F(EditorEscenarios, ListaOrdenadaYEditarSeleccionada) {
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", "animales", false);
  ed.Inicializar();
  EXPECT_FALSE(ed.NombreEditable());
  EXPECT_EQ(ed.ListaEscenas(),
            (std::vector<std::string>{"\xE1guila", "burro", "Oso", "zorro", "\xF1" "andu"}));
  ed.EditarSeleccionada(ui, -1);
  ed.EditarSeleccionada(ui, 1);
  ASSERT_EQ(ui.editoresAbiertos.size(), 1u);
  EXPECT_EQ(ui.editoresAbiertos[0].juego, "Truvali");
  EXPECT_EQ(ui.editoresAbiertos[0].tema, "animales");
  EXPECT_EQ(ui.editoresAbiertos[0].id, "burro");
  EXPECT_FALSE(ui.editoresAbiertos[0].esNueva);

  // An id put into the list by hand that could reach outside the theme is not opened.
  EscribirBytes("Temas/Truvali/Colores/escenas.lsc", "'../../x'\r\n");
  CEditorEscenarios malo;
  malo.Iniciar("Truvali", "Colores", false);
  malo.Inicializar();
  malo.EditarSeleccionada(ui, 0);
  EXPECT_EQ(ui.editoresAbiertos.size(), 1u);
  EXPECT_EQ(avisos.mensajes.back().second, "Error");

}

TEST_F(EditorEscenarios, QuitarEscena) {
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", "animales", false);
  ed.Inicializar();
  ui.confirmaciones = {false, true};
  EXPECT_FALSE(ed.QuitarSeleccionada(ui, 0));
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/\xE1guila.scn"));
  ASSERT_TRUE(ed.QuitarSeleccionada(ui, 3));  // zorro
  EXPECT_EQ(ui.preguntas[0], "\xBFSeguro que quieres borrar la escena seleccionada?");
  EXPECT_FALSE(fs::exists("Temas/Truvali/animales/zorro.scn"));
  // Rewritten in sorted order (accents folded, ñ last), without the duplicate.
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"),
            "'\xE1guila'\r\n'burro'\r\n'Oso'\r\n'\xF1" "andu'\r\n");
  EXPECT_EQ(ed.ListaEscenas().size(), 4u);

  // A scene whose file is already gone still leaves the list (the list is rewritten first, so a
  // failure half-way never leaves it naming a missing scene: issue 19).
  fs::remove("Temas/Truvali/animales/burro.scn");
  ui.confirmaciones = {true};
  EXPECT_TRUE(ed.QuitarSeleccionada(ui, 1));
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"),
            "'\xE1guila'\r\n'Oso'\r\n'\xF1" "andu'\r\n");
  EXPECT_EQ(ed.ListaEscenas().size(), 3u);

  // Dorvik also drops the scene's table.
  EscribirBytes("Temas/Dorvik/casa/final.scn", "id = 'final'\r\n");
  EscribirBytes("Temas/Dorvik/casa/final.pao", "tipo = 'x'\r\n");
  EscribirBytes("Temas/Dorvik/casa/inicial.scn", "id = 'inicial'\r\n");
  EscribirBytes("Temas/Dorvik/casa/sala.scn", "id = 'sala'\r\n");
  EscribirBytes("Temas/Dorvik/casa/sala.pao", "tipo = 'x'\r\n");
  EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'inicial'\r\n'sala'\r\n'final'\r\n");
  CEditorEscenarios dv;
  dv.Iniciar("Dorvik", "casa", false);
  dv.Inicializar();
  ASSERT_EQ(dv.ListaEscenas(), (std::vector<std::string>{"final", "inicial", "sala"}));
  // The game starts at "inicial" and ends at "final": neither can go, nothing is asked.
  ui.preguntas.clear();
  ui.confirmaciones = {true, true, true};
  EXPECT_FALSE(dv.QuitarSeleccionada(ui, 0));
  EXPECT_FALSE(dv.QuitarSeleccionada(ui, 1));
  EXPECT_TRUE(ui.preguntas.empty());
  EXPECT_EQ(avisos.mensajes.back().second, "Informaci\xF3n");
  EXPECT_TRUE(fs::exists("Temas/Dorvik/casa/final.scn"));
  EXPECT_TRUE(fs::exists("Temas/Dorvik/casa/final.pao"));
  EXPECT_TRUE(fs::exists("Temas/Dorvik/casa/inicial.scn"));
  ASSERT_TRUE(dv.QuitarSeleccionada(ui, 2));  // sala, with its table
  EXPECT_FALSE(fs::exists("Temas/Dorvik/casa/sala.pao"));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/escenas.lsc"), "'final'\r\n'inicial'\r\n");
}

TEST_F(EditorEscenarios, EliminarEscenarioSoloSiEsSeguro) {
  // A valid, listed scenario: deleted with everything inside, list rewritten.
  {
    CEditorEscenarios ed;
    ed.Iniciar("Truvali", "Colores", false);
    ed.Inicializar();
    ui.confirmaciones = {false};
    EXPECT_FALSE(ed.EliminarEscenario(ui));
    EXPECT_TRUE(fs::exists("Temas/Truvali/Colores/rojo.scn"));
    ui.confirmaciones = {true};
    ASSERT_TRUE(ed.EliminarEscenario(ui));
    EXPECT_EQ(ui.preguntas.back(), "\xBFSeguro que quieres borrar el tema seleccionado?");
    EXPECT_EQ(avisos.mensajes.back(), (Mensaje{"Borrado con \xE9xito", kTituloAplicacion}));
    EXPECT_FALSE(fs::exists("Temas/Truvali/Colores"));
    EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n");
  }
  // A theme not saved yet: nothing to delete, and the message says so in whole 1252 letters.
  {
    CEditorEscenarios ed;
    ed.Iniciar("Truvali", "Nuevo", true);
    ed.Inicializar();
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.EliminarEscenario(ui));
    EXPECT_EQ(avisos.mensajes,
              (std::vector<Mensaje>{{"Este tema todav\xED" "a no se ha guardado: no hay nada que "
                                     "borrar. Para descartarlo, pulsa Cancelar.",
                                     "Error"}}));
  }

  // Refusals: nothing deleted, no success message.
  fs::create_directories("fuera");
  EscribirBytes("fuera/valioso.txt", "no tocar");
  fs::create_symlink(fs::absolute("fuera"), "Temas/Truvali/enlace");
  EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n'enlace'\r\n'oculto'\r\n'..'\r\n");
  EscribirBytes("Temas/Truvali/oculto/.guardado", "x");
  EscribirBytes("Temas/Truvali/oculto/a.scn", "x");
  EscribirBytes("Temas/Truvali/suelto/a.scn", "x");
  struct Caso {
    std::string nombre;
    bool esNuevo;
  };
  for (const Caso &c : std::vector<Caso>{{"suelto", false},  // not listed
                                         {"", false},        // empty: the game's whole folder
                                         {"..", false},      // outside the game
                                         {"enlace", false},  // a link to another folder
                                         {"oculto", false},  // cannot be fully deleted
                                         {kNuevoEscenario, true}}) {
    SCOPED_TRACE(c.nombre);
    CEditorEscenarios ed;
    ed.Iniciar("Truvali", c.nombre, c.esNuevo);
    ui.confirmaciones = {true};
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.EliminarEscenario(ui));
    ASSERT_FALSE(avisos.mensajes.empty());
    EXPECT_EQ(avisos.mensajes.back().second, "Error");
  }
  EXPECT_EQ(LeerBytes("fuera/valioso.txt"), "no tocar");
  EXPECT_TRUE(fs::is_symlink("Temas/Truvali/enlace"));
  EXPECT_TRUE(fs::exists("Temas/Truvali/suelto/a.scn"));
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/zorro.scn"));
  EXPECT_TRUE(fs::exists("Temas/Truvali/oculto/.guardado"));
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n'enlace'\r\n'oculto'\r\n'..'\r\n");
}

}  // namespace
}  // namespace quorvel
