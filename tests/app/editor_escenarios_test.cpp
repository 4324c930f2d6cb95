// The scenario editor and the choice of what to edit: creating scenarios of each game,
// opening the scene editors, removing scenes and deleting a scenario safely.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "editor_escenarios.h"
#include "editor_escenas.h"
#include "editor_guion.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::CGuion;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;
using Mensaje = std::pair<std::string, std::string>;

class EditorEscenarios : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    EscribirBytes("Temas/Dorvik/temas.ltm", "'casa'\r\n");
    EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'inicial'\r\n'final'\r\n");
    EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n'Colores'\r\n");
    EscribirBytes("Temas/Truvali/animales/escenas.lsc",
                  "'zorro'\r\n'\xF1" "andu'\r\n'\xE1guila'\r\n'Oso'\r\n'oso'\r\n'burro'\r\n");
    for (const char *id : {"zorro", "\xF1" "andu", "\xE1guila", "Oso", "burro"})
      EscribirBytes(std::string("Temas/Truvali/animales/") + id + ".scn", "id = 'x'\r\n");
    EscribirBytes("Temas/Truvali/Colores/escenas.lsc", "'rojo'\r\n");
    EscribirBytes("Temas/Truvali/Colores/rojo.scn", "id = 'rojo'\r\n");
  }
  CGuion ui;
};

TEST_F(EditorEscenarios, ElegirJuego) {
  CElegirJuego el;
  EXPECT_EQ(CElegirJuego::Juegos(),
            (std::vector<std::string>{"-- Elige juego a editar --", "Truvali", "Pemoxa", "Dorvik"}));
  EXPECT_EQ(el.CambiarJuego("Truvali"),
            (std::vector<std::string>{"animales", "Colores", "Nuevo Escenario"}));
  EXPECT_EQ(el.CambiarJuego("Pemoxa"), (std::vector<std::string>{"Nuevo Escenario"}));
  EXPECT_EQ(el.CambiarJuego(kEligeJuego), (std::vector<std::string>{"Nuevo Escenario"}));
  EXPECT_FALSE(el.Aceptar(kEligeJuego));
  EXPECT_EQ(avisos.mensajes.back(),
            (Mensaje{"Elija uno de los juegos disponibles en el men\xFA desplegable", "Error"}));
  EXPECT_TRUE(el.Aceptar("Dorvik"));
}

TEST_F(EditorEscenarios, NuevoDorvikCreaCarpetaListaYEscenasPorDefecto) {
  CEditorEscenarios ed;
  ed.Iniciar("Dorvik", kNuevoEscenario, true);
  ed.Inicializar();
  EXPECT_EQ(ed.Nombre(), "Escriba un nombre");
  EXPECT_TRUE(ed.NombreEditable());
  EXPECT_FALSE(ed.JuegoEditable());

  // The placeholder left as it is: nothing is created and the dialog stays.
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes, (std::vector<Mensaje>{{"Debe ponerle un nombre al escenario primero", "Error"}}));

  avisos.mensajes.clear();
  ed.PonerNombre("cueva");
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes,
            (std::vector<Mensaje>{{"Se crear\xE1 la carpeta Temas\\Dorvik\\cueva", "Informacion"},
                                  {"Se crear\xE1n por defecto las escenas inicial y final", kTituloAplicacion}}));
  EXPECT_FALSE(ed.EsNuevo());
  EXPECT_FALSE(ed.NombreEditable());
  EXPECT_EQ(LeerBytes("Temas/Dorvik/temas.ltm"), "'casa'\r\n'cueva'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/cueva/escenas.lsc"), "'inicial'\r\n'final'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/cueva/inicial.scn"),
            "id = 'inicial'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\nplanteamiento = ''\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/cueva/final.scn"),
            "id = 'final'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\nplanteamiento = ''\r\n");
  EXPECT_EQ(ed.ListaEscenas(), (std::vector<std::string>{"final", "inicial"}));
}

TEST_F(EditorEscenarios, JuegoSinListaDeTemasLaCrea) {
  for (const char *juego : {"Pemoxa", "Truvali"}) {
    SCOPED_TRACE(juego);
    fs::remove_all(std::string("Temas/") + juego);
    CEditorEscenarios ed;
    ed.Iniciar(juego, kNuevoEscenario, true);
    ed.PonerNombre("frutas");
    ASSERT_TRUE(ed.Guardar());
    EXPECT_EQ(LeerBytes(std::string("Temas/") + juego + "/temas.ltm"), "'frutas'\r\n");
    EXPECT_EQ(LeerBytes(std::string("Temas/") + juego + "/frutas/escenas.lsc"), "");
    EXPECT_FALSE(fs::exists(std::string("Temas/") + juego + "/frutas/inicial.scn"));
  }
}

TEST_F(EditorEscenarios, NombreExistenteContinuaConElEscenarioDelDisco) {
  const std::string antes = LeerBytes("Temas/Truvali/temas.ltm");
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", kNuevoEscenario, true);
  ed.PonerNombre("ANIMALES");
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes.back(), (Mensaje{"\xA1Ya existe un escenario con ese nombre!", kTituloAplicacion}));
  EXPECT_FALSE(ed.EsNuevo());
  EXPECT_EQ(ed.Nombre(), "animales");
  EXPECT_EQ(ed.ListaEscenas().size(), 5u);
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), antes);
}

TEST_F(EditorEscenarios, NombresNoValidosNoCreanNada) {
  for (const char *nombre : {"../../fuera", "dos palabras", "", "-x", "a'b"}) {
    SCOPED_TRACE(nombre);
    CEditorEscenarios ed;
    ed.Iniciar("Truvali", kNuevoEscenario, true);
    ed.PonerNombre(nombre);
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.Guardar());
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_EQ(avisos.mensajes[0].second, "Error");
    ed.AnadirEscenaNueva(ui);
    EXPECT_TRUE(ui.editoresAbiertos.empty());
  }
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n'Colores'\r\n");
  EXPECT_FALSE(fs::exists("fuera"));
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

  ed.AnadirEscenaExistente();
  EXPECT_EQ(avisos.mensajes.back(), (Mensaje{"No disponible a\xFAn", "Informaci\xF3n"}));
}

TEST_F(EditorEscenarios, AnadirEscenaNuevaCreaElEscenarioYRecargaLaLista) {
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", kNuevoEscenario, true);
  ed.PonerNombre("mar");
  // The scene editor, run for real: the author names and saves a scene.
  ui.editorEscena = [](const CGuion::AperturaEditor &a) {
    CEditorEscenas escenas;
    escenas.Iniciar(a.juego, a.tema, a.id, a.esNueva);
    escenas.Inicializar();
    escenas.PonerNombre("pez");
    escenas.PonerModo(0);
    escenas.PonerPlanteamiento("\xBFQu\xE9 es esto?");
    ASSERT_TRUE(escenas.Guardar());
  };
  ed.AnadirEscenaNueva(ui);
  ASSERT_EQ(ui.editoresAbiertos.size(), 1u);
  EXPECT_TRUE(ui.editoresAbiertos[0].esNueva);
  EXPECT_EQ(ui.editoresAbiertos[0].id, "");
  EXPECT_EQ(ed.ListaEscenas(), (std::vector<std::string>{"pez"}));
  EXPECT_EQ(LeerBytes("Temas/Truvali/mar/pez.scn"),
            "id = 'pez'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\nplanteamiento = '\xBFQu\xE9 es esto?'\r\n");
}

TEST_F(EditorEscenarios, QuitarEscena) {
  CEditorEscenarios ed;
  ed.Iniciar("Truvali", "animales", false);
  ed.Inicializar();
  ui.confirmaciones = {false, true};
  EXPECT_FALSE(ed.QuitarSeleccionada(ui, 0));
  EXPECT_TRUE(fs::exists("Temas/Truvali/animales/\xE1guila.scn"));
  ASSERT_TRUE(ed.QuitarSeleccionada(ui, 3));  // zorro
  EXPECT_EQ(ui.preguntas[0], "\xBFSeguro que desea borrar la escena seleccionada?");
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
  CEditorEscenarios dv;
  dv.Iniciar("Dorvik", "casa", false);
  dv.Inicializar();
  ui.confirmaciones = {true, true};
  ASSERT_TRUE(dv.QuitarSeleccionada(ui, 0));  // final
  EXPECT_FALSE(fs::exists("Temas/Dorvik/casa/final.pao"));
  ASSERT_TRUE(dv.QuitarSeleccionada(ui, 0));  // inicial, which has no table
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/escenas.lsc"), "");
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
    EXPECT_EQ(ui.preguntas.back(), "\xBFSeguro que desea borrar el escenario seleccionado?");
    EXPECT_EQ(avisos.mensajes.back(), (Mensaje{"Borrado con \xE9xito", kTituloAplicacion}));
    EXPECT_FALSE(fs::exists("Temas/Truvali/Colores"));
    EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n");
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
