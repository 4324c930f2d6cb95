// The Dorvik scene editor and its cell editor: the action-object table kept in step with the
// two lists, the files written, the limits and checks.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "editor_escenas_dorvik.h"
#include "editor_guion.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::CGuion;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;
using Entrada = CGuion::Entrada;

// Builds one record of a .pao table byte for byte as the editor writes it: CRLF line ends, single
// quotes and the 1252 byte F3 for the ó of acción. The tests use it both to prepare tables and to
// state the expected file, so a change here moves both sides of those comparisons.
std::string Grupo(const std::string &a, const std::string &o, const std::string &t,
                  const std::string &m) {
  return "acci\xF3n = '" + a + "'\r\nobjeto = '" + o + "'\r\ntipo = '" + t + "'\r\nmensaje = '" +
         m + "'\r\n";
}

// Builds the text of a .scn file with all the actions first and then all the objects. The lists
// may hold repeated names, which one test relies on. The mode 'audio' is what the editor reports
// as mode 0.
std::string Escena(const std::string &id, const std::vector<std::string> &acciones,
                   const std::vector<std::string> &objetos) {
  std::string t = "id = '" + id + "'\r\nimagen_rel = 'salon.png'\r\nmodo_plant = 'audio'\r\n"
                  "planteamiento = 'Sal del sal\xF3n'\r\n";
  for (const auto &a : acciones) t += "acci\xF3n = '" + a + "'\r\n";
  for (const auto &o : objetos) t += "objeto = '" + o + "'\r\n";
  return t;
}

// The (accion, objeto, tipo, mensaje) of every cell, row by row.
std::vector<std::vector<std::string>> Celdas(const CEditorEscenasDorvik &ed) {
  std::vector<std::vector<std::string>> r;
  for (const auto &c : ed.Tabla()) r.push_back({c.accion, c.objeto, c.tipo, c.mensaje});
  return r;
}

class EditorDorvik : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    // The ids are deliberately out of order, with one capital and one ñ, because the cell editor
    // test checks how its combo sorts them.
    EscribirBytes("Temas/Dorvik/casa/escenas.lsc",
                  "'inicial'\r\n'salon'\r\n'final'\r\n'\xF1" "u'\r\n'Zaguan'\r\n");
    EscribirBytes("Temas/Dorvik/casa/salon.scn", Escena("salon", {"abrir", "coger"}, {"puerta"}));
    // Two actions by one object need two records. One is a change of scene and the other a
    // message, so both types of cell pass through loading and saving.
    EscribirBytes("Temas/Dorvik/casa/salon.pao",
                  Grupo("abrir", "puerta", "cambio", "final") +
                      Grupo("coger", "puerta", "Mensaje", "No puedes hacer eso"));
  }
  // Opens an existing scene of the theme casa; the false says it is not a new one. Iniciar names
  // the scene and Inicializar then loads it, so the order matters. Warnings raised while loading
  // stay in avisos, and tests that count later messages must clear them first.
  CEditorEscenasDorvik Abrir(const std::string &id) {
    CEditorEscenasDorvik ed;
    ed.Iniciar("casa", id, false);
    ed.Inicializar();
    return ed;
  }
  // Plays the author: tests queue answers in entradas, confirmaciones, celdas and imagenes, then
  // read from pedidas, preguntas and celdasMostradas what the editor asked or showed.
  CGuion ui;
};

TEST_F(EditorDorvik, AnadirObjetoYAccionCreceLaTablaYSeGuardaEntera) {
  CEditorEscenasDorvik ed = Abrir("salon");
  EXPECT_EQ(ed.Nombre(), "salon");
  EXPECT_FALSE(ed.NombreEditable());
  EXPECT_EQ(ed.Modo(), 0);
  EXPECT_EQ(ed.NumCeldas(), 2);
  EXPECT_TRUE(avisos.mensajes.empty());

  // One queue serves both calls below: the object takes llave and the action takes empujar, so
  // swapping the calls would swap the names.
  ui.entradas = {Entrada{"llave", ""}, Entrada{"empujar", ""}};
  ASSERT_TRUE(ed.AnadirObjeto(ui));
  EXPECT_EQ(ui.pedidas[0].tipo, "Dorvik2");
  // The table runs row by row, so a new object adds a cell inside each row instead of at the end.
  // With one object coger/puerta was cell 1; with two it is cell 2 and must bring its message
  // along.
  EXPECT_EQ(Celdas(ed), (std::vector<std::vector<std::string>>{
                            {"abrir", "puerta", "cambio", "final"},
                            {"abrir", "llave", "Mensaje", "No pasa nada"},
                            {"coger", "puerta", "Mensaje", "No puedes hacer eso"},
                            {"coger", "llave", "Mensaje", "No pasa nada"}}));
  ASSERT_TRUE(ed.AnadirAccion(ui));
  EXPECT_EQ(ui.pedidas[1].tipo, "Dorvik1");
  EXPECT_EQ(ed.NumCeldas(), 6);
  // A new action is a whole row at the end. Its first cell is row 2 times 2 objects plus column 0,
  // which is cell 4.
  EXPECT_EQ(Celdas(ed)[4], (std::vector<std::string>{"empujar", "puerta", "Mensaje", "No pasa nada"}));
  EXPECT_EQ(Celdas(ed)[5], (std::vector<std::string>{"empujar", "llave", "Mensaje", "No pasa nada"}));

  // Setting the prompt to its own value must leave it unchanged in the file; the mode goes from
  // audio (0) to ambos (1).
  ed.PonerPlanteamiento(ed.Planteamiento());
  ed.PonerModo(1);
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.pao"),
            Grupo("abrir", "puerta", "cambio", "final") +
                Grupo("abrir", "llave", "Mensaje", "No pasa nada") +
                Grupo("coger", "puerta", "Mensaje", "No puedes hacer eso") +
                Grupo("coger", "llave", "Mensaje", "No pasa nada") +
                Grupo("empujar", "puerta", "Mensaje", "No pasa nada") +
                Grupo("empujar", "llave", "Mensaje", "No pasa nada"));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.scn"),
            "id = 'salon'\r\nimagen_rel = 'salon.png'\r\nmodo_plant = 'ambos'\r\n"
            "planteamiento = 'Sal del sal\xF3n'\r\n"
            "acci\xF3n = 'abrir'\r\nacci\xF3n = 'coger'\r\nacci\xF3n = 'empujar'\r\n"
            "objeto = 'puerta'\r\nobjeto = 'llave'\r\n");
}

TEST_F(EditorDorvik, RenombrarYBorrarConservanLosMensajesPorNombre) {
  // Three actions by two objects, each cell with its own message, so that a cell moved to the
  // wrong place shows up in the comparisons.
  EscribirBytes("Temas/Dorvik/casa/hall.scn", Escena("hall", {"abrir", "tocar", "mirar"}, {"caja", "reloj"}));
  EscribirBytes("Temas/Dorvik/casa/hall.pao",
                Grupo("abrir", "caja", "Mensaje", "m1") + Grupo("abrir", "reloj", "Mensaje", "m2") +
                    Grupo("tocar", "caja", "Mensaje", "m3") + Grupo("tocar", "reloj", "Mensaje", "m4") +
                    Grupo("mirar", "caja", "Mensaje", "m5") + Grupo("mirar", "reloj", "cambio", "final"));
  CEditorEscenasDorvik ed = Abrir("hall");

  // Renaming abrir to empujar keeps its row's messages.
  ui.entradas = {Entrada{"empujar", ""}};
  ASSERT_TRUE(ed.EditarAccion(ui, 0));
  // The request for the new name starts from the current one.
  EXPECT_EQ(ui.pedidas[0].texto, "abrir");
  EXPECT_EQ(Celdas(ed)[0], (std::vector<std::string>{"empujar", "caja", "Mensaje", "m1"}));
  EXPECT_EQ(Celdas(ed)[1], (std::vector<std::string>{"empujar", "reloj", "Mensaje", "m2"}));

  // Deleting the first of three actions moves the third into its place with its messages.
  ui.confirmaciones = {false, true};
  // The first queued answer is No, so nothing is deleted. The second call asks again, which is why
  // its question is at index 1.
  EXPECT_FALSE(ed.BorrarAccion(ui, 0));
  ASSERT_TRUE(ed.BorrarAccion(ui, 0));
  EXPECT_EQ(ui.preguntas[1], "\xBFSeguro que quieres borrar la acci\xF3n seleccionada?");
  // The list was empujar, tocar, mirar. The last one fills the gap at 0 instead of the rest
  // shifting down, so mirar comes before tocar, and its m5 and final become the first row.
  EXPECT_EQ(ed.Acciones(), (std::vector<std::string>{"mirar", "tocar"}));
  EXPECT_EQ(Celdas(ed), (std::vector<std::vector<std::string>>{
                            {"mirar", "caja", "Mensaje", "m5"},
                            {"mirar", "reloj", "cambio", "final"},
                            {"tocar", "caja", "Mensaje", "m3"},
                            {"tocar", "reloj", "Mensaje", "m4"}}));

  // Renaming an object renames its column; deleting it drops the column.
  ui.entradas = {Entrada{"cofre", ""}};
  ASSERT_TRUE(ed.EditarObjeto(ui, 0));
  EXPECT_EQ(Celdas(ed)[2], (std::vector<std::string>{"tocar", "cofre", "Mensaje", "m3"}));
  ui.confirmaciones = {true};
  // Object 1 is reloj, the last column, so no other column has to move. Each row loses one cell
  // and the four cells become two.
  ASSERT_TRUE(ed.BorrarObjeto(ui, 1));
  EXPECT_EQ(ui.preguntas.back(), "\xBFSeguro que quieres borrar el objeto seleccionado?");
  EXPECT_EQ(Celdas(ed), (std::vector<std::vector<std::string>>{
                            {"mirar", "cofre", "Mensaje", "m5"}, {"tocar", "cofre", "Mensaje", "m3"}}));
  EXPECT_EQ(ed.NumCeldas(), 2);
}

TEST_F(EditorDorvik, AccionesRepetidasCompartenMensajesTrasBorrar) {
  EscribirBytes("Temas/Dorvik/casa/doble.scn", Escena("doble", {"ir", "abrir", "ir"}, {"sur"}));
  // The two rows called ir start with different messages, uno and tres, which shows below which of
  // them survives.
  EscribirBytes("Temas/Dorvik/casa/doble.pao", Grupo("ir", "sur", "Mensaje", "uno") +
                                                   Grupo("abrir", "sur", "Mensaje", "dos") +
                                                   Grupo("ir", "sur", "Mensaje", "tres"));
  CEditorEscenasDorvik ed = Abrir("doble");
  ui.confirmaciones = {true};
  // Deleting abrir at 1 moves the second ir into its place. Messages are matched by action and
  // object name, not by position, so both ir rows end up with the later text, tres, and uno is
  // lost.
  ASSERT_TRUE(ed.BorrarAccion(ui, 1));
  EXPECT_EQ(Celdas(ed), (std::vector<std::vector<std::string>>{
                            {"ir", "sur", "Mensaje", "tres"}, {"ir", "sur", "Mensaje", "tres"}}));
}

TEST_F(EditorDorvik, SinTablaSeCreaUnaCompleta) {
  fs::remove("Temas/Dorvik/casa/salon.pao");
  CEditorEscenasDorvik ed = Abrir("salon");
  // Opening without a table gives two messages, first that the file could not be opened and then
  // that it will be created. The assertion stops the test here because the next lines index both.
  ASSERT_EQ(avisos.mensajes.size(), 2u);
  EXPECT_NE(avisos.mensajes[0].first.find("No existe o no pudo abrirse"), std::string::npos);
  EXPECT_EQ(avisos.mensajes[1].first, "Se proceder\xE1 a crear el archivo de acciones");
  EXPECT_EQ(avisos.mensajes[1].second, kTituloAplicacion);
  EXPECT_EQ(Celdas(ed), (std::vector<std::vector<std::string>>{
                            {"abrir", "puerta", "Mensaje", "No pasa nada"},
                            {"coger", "puerta", "Mensaje", "No pasa nada"}}));

  // A table shorter than the scene gets the missing cells too.
  EscribirBytes("Temas/Dorvik/casa/salon.pao", Grupo("abrir", "puerta", "Mensaje", "hola"));
  // The two messages of the first opening must go, since the check below expects a short table to
  // be completed silently.
  avisos.mensajes.clear();
  CEditorEscenasDorvik ed2 = Abrir("salon");
  EXPECT_TRUE(avisos.mensajes.empty());
  EXPECT_EQ(Celdas(ed2), (std::vector<std::vector<std::string>>{
                             {"abrir", "puerta", "Mensaje", "hola"},
                             {"coger", "puerta", "Mensaje", "No pasa nada"}}));
}

TEST_F(EditorDorvik, EditarCeldaCambiaTodasLasIguales) {
  CEditorEscenasDorvik ed = Abrir("salon");
  // The arguments are the action row and the object column. With either one at -1 the call returns
  // false before the cell editor is shown.
  EXPECT_FALSE(ed.EditarCelda(ui, 0, -1));
  EXPECT_FALSE(ed.EditarCelda(ui, -1, 0));
  EXPECT_TRUE(ui.celdasMostradas.empty());

  // The first edit is accepted and the second cancelled. The literal is split because a is a hex
  // digit and would otherwise be read as part of the \xED escape.
  ui.celdas = {DatosCelda{"Mensaje", "La puerta chirr\xED" "a"}, std::nullopt};
  ASSERT_TRUE(ed.EditarCelda(ui, 0, 0));
  // The cell editor receives the type and message the cell holds now, together with the theme
  // folder and the scene id.
  EXPECT_EQ(ui.celdasMostradas[0].tipo, "cambio");
  EXPECT_EQ(ui.celdasMostradas[0].mensaje, "final");
  EXPECT_EQ(ui.celdasDe[0], (std::pair<std::string, std::string>{"Temas\\Dorvik\\casa", "salon"}));
  EXPECT_EQ(Celdas(ed)[0], (std::vector<std::string>{"abrir", "puerta", "Mensaje", "La puerta chirr\xED" "a"}));
  EXPECT_FALSE(ed.EditarCelda(ui, 1, 0));  // cancelled
  EXPECT_EQ(Celdas(ed)[1][3], "No puedes hacer eso");
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.pao"),
            Grupo("abrir", "puerta", "Mensaje", "La puerta chirr\xED" "a") +
                Grupo("coger", "puerta", "Mensaje", "No puedes hacer eso"));
}

TEST_F(EditorDorvik, EditorDeCelda) {
  // Expected state after opening a cell. Option 0 is the text for nothing happening, 1 the one for
  // a refusal, 2 the author's own text and 3 a change of scene. The combo is enabled just for 3
  // and the edit box just for 2.
  struct Caso {
    std::string tipo, mensaje;
    int opcion;
    bool combo, edit;
    std::string propio;
    int seleccion;
  };
  // The combo lists the ids sorted: final, inicial, salon, Zaguan, ñu.
  const std::vector<Caso> casos = {
      {"Mensaje", "No pasa nada", 0, false, false, "", -1},
      {"Mensaje", "No puedes hacer eso", 1, false, false, "", -1},
      {"Mensaje", "Hace fr\xEDo", 2, false, true, "Hace fr\xEDo", -1},
      {"", "", 2, false, true, "", -1},
      {"cambio", "Zaguan", 3, true, false, "", 3},
      {"cambio", "desconocida", 3, true, false, "", -1},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.mensaje);
    CEditorAccionObjeto ce;
    ce.Iniciar(c.tipo, c.mensaje, "Temas\\Dorvik\\casa", "salon");
    ce.Inicializar();
    // An empty type and message open as option 2 with an empty box. A change to an id missing from
    // the list keeps option 3 but selects nothing, -1.
    EXPECT_EQ(ce.Opcion(), c.opcion);
    EXPECT_EQ(ce.ComboHabilitado(), c.combo);
    EXPECT_EQ(ce.EditHabilitado(), c.edit);
    EXPECT_EQ(ce.MensajePropio(), c.propio);
    // The order ignores case, so Zaguan follows salon, and ñu comes after the z.
    EXPECT_EQ(ce.Escenas(), (std::vector<std::string>{"final", "inicial", "salon", "Zaguan", "\xF1u"}));
    EXPECT_EQ(ce.EscenaSeleccionada(), c.seleccion);
  }

  struct Ok {
    int opcion;
    std::string texto;
    int elegida;
    bool acepta;
    std::string tipo, mensaje;
  };
  // Options 0 and 1 ignore both the text and the selection, and option 3 ignores the text. Option
  // 2 refuses texts holding $, = or a single quote. Option 3 needs an index inside the five ids: 4
  // gives ñu, while -1 and 9 are refused.
  const std::vector<Ok> oks = {
      {0, "x", 2, true, "Mensaje", "No pasa nada"},
      {1, "x", 2, true, "Mensaje", "No puedes hacer eso"},
      {2, "Est\xE1 cerrada", -1, true, "Mensaje", "Est\xE1 cerrada"},
      {2, "cuesta 5$", -1, false, "", ""},
      {2, "a = b", -1, false, "", ""},
      {2, "it's", -1, false, "", ""},
      {3, "", 4, true, "cambio", "\xF1u"},
      {3, "", -1, false, "", ""},
      {3, "", 9, false, "", ""},
  };
  for (const auto &o : oks) {
    SCOPED_TRACE(o.texto + " " + std::to_string(o.opcion));
    CEditorAccionObjeto ce;
    ce.Iniciar("", "", "Temas\\Dorvik\\casa", "salon");
    ce.Inicializar();
    // The editor was opened with an empty cell, which selects option 2, so the option under test
    // has to be chosen after Inicializar.
    ce.ElegirOpcion(o.opcion);
    avisos.mensajes.clear();
    EXPECT_EQ(ce.Aceptar(o.texto, o.elegida), o.acepta);
    EXPECT_EQ(avisos.mensajes.size(), o.acepta ? 0u : 1u);
    if (o.acepta) {
      EXPECT_EQ(ce.Tipo(), o.tipo);
      EXPECT_EQ(ce.Mensaje(), o.mensaje);
    }
  }
}

TEST_F(EditorDorvik, EscenaNuevaEnUnaPasada) {
  EscribirBytes("cocina.png", "PNG cocina");
  CEditorEscenasDorvik ed;
  // An empty id with true starts a new scene, whose name can be edited.
  ed.Iniciar("casa", "", true);
  ed.Inicializar();
  EXPECT_TRUE(ed.NombreEditable());
  EXPECT_EQ(ed.Modo(), 1);  // a mode is chosen from the start
  // Actions, objects and their table before the first save.
  ui.entradas = {Entrada{"abrir", ""}, Entrada{"nevera", ""}};
  ASSERT_TRUE(ed.AnadirAccion(ui));
  ASSERT_TRUE(ed.AnadirObjeto(ui));
  EXPECT_EQ(ed.NumCeldas(), 1);
  EXPECT_TRUE(ed.HayCambios());

  // The name is asked for before the contents are looked at, though the picture and the prompt are
  // missing as well.
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes.back(),
            (std::pair<std::string, std::string>{"Introduce un nombre para la escena", kTituloAplicacion}));
  ed.PonerNombre("Salon");  // the theme has salon already
  // Salon differs from the listed salon just in its capital, and that is enough to be refused.
  EXPECT_FALSE(ed.Guardar());
  ed.PonerNombre("cocina");
  ed.PonerModo(2);
  EXPECT_FALSE(ed.Guardar());
  EXPECT_EQ(avisos.mensajes.back(),
            (std::pair<std::string, std::string>{"Para guardar la escena falta la imagen y el planteamiento.", "Error"}));
  EXPECT_FALSE(fs::exists("Temas/Dorvik/casa/cocina.scn"));
  ed.PonerPlanteamiento("Busca la llave");
  ui.imagenes = {(raiz / "cocina.png").string()};
  ASSERT_TRUE(ed.ElegirImagen(ui));
  ASSERT_TRUE(ed.Guardar());
  EXPECT_FALSE(ed.HayCambios());
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/cocina.scn"),
            "id = 'cocina'\r\nimagen_rel = 'cocina.png'\r\nmodo_plant = 'texto'\r\nplanteamiento = 'Busca la llave'\r\n"
            "acci\xF3n = 'abrir'\r\nobjeto = 'nevera'\r\n");
  // The table built while the scene had no name is saved under the name given later.
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/cocina.pao"), Grupo("abrir", "nevera", "Mensaje", "No pasa nada"));
  // The new id goes at the end of the list and the earlier entries keep their bytes.
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/escenas.lsc"),
            "'inicial'\r\n'salon'\r\n'final'\r\n'\xF1" "u'\r\n'Zaguan'\r\n'cocina'\r\n");
}

TEST_F(EditorDorvik, LimitesYTextosRechazados) {
  std::vector<std::string> veinte;
  // Twenty is the most a list can hold, so this scene is full on both sides and its table has 20 x
  // 20 = 400 cells.
  for (int i = 0; i < 20; ++i) veinte.push_back("a" + std::to_string(i));
  EscribirBytes("Temas/Dorvik/casa/llena.scn", Escena("llena", veinte, veinte));
  fs::remove("Temas/Dorvik/casa/llena.pao");
  CEditorEscenasDorvik ed = Abrir("llena");
  EXPECT_EQ(ed.NumCeldas(), 400);
  EXPECT_EQ(ed.Tabla().size(), 400u);
  avisos.mensajes.clear();
  // These answers must stay unused: the limit is checked before asking, so pedidas stays empty and
  // each call leaves one message.
  ui.entradas = {Entrada{"mas", ""}, Entrada{"mas", ""}};
  EXPECT_FALSE(ed.AnadirAccion(ui));
  EXPECT_FALSE(ed.AnadirObjeto(ui));
  EXPECT_TRUE(ui.pedidas.empty());
  EXPECT_EQ(avisos.mensajes.size(), 2u);

  CEditorEscenasDorvik ed2 = Abrir("salon");
  // Starts a fresh script, because the two unused answers would otherwise be taken first.
  ui = CGuion();
  ui.entradas = {Entrada{"abrir(", ""}, Entrada{"a|b", ""}, std::nullopt};
  EXPECT_FALSE(ed2.AnadirAccion(ui));
  // Each refused text is followed by another request, so two bad names and the cancel make three.
  // Neither the list nor the table grows.
  EXPECT_EQ(ui.pedidas.size(), 3u);
  EXPECT_EQ(ed2.Acciones().size(), 2u);
  EXPECT_EQ(ed2.Tabla().size(), 2u);
}

}  // namespace
}  // namespace quorvel
