// The Truvali and Pemoxa scene editor: new and existing scenes, the answer list, the checks on
// what an author types, the picture choice and the files written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ayudas_contenido.h"
#include "editor_escenas.h"
#include "editor_guion.h"
#include "imagen.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::CGuion;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;
using Entrada = CGuion::Entrada;

// Sets up one listed scene for each of two games. Truvali scenes hold plain answers, while Pemoxa
// ones follow each acción with its valor. The pictures they name do not exist on disk, so a test
// that needs one creates it.
class EditorEscenas : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'perro'\r\n");
    EscribirBytes("Temas/Truvali/animales/perro.scn",
                  "id = 'perro'\r\nimagen_rel = 'perro.jpg'\r\nmodo_plant = 'ambos'\r\n"
                  "planteamiento = '\xBFQu\xE9 es esto?'\r\n"
                  "acci\xF3n = 'ave'\r\nacci\xF3n = 'buey'\r\nacci\xF3n = 'cabra'\r\n");
    EscribirBytes("Temas/Pemoxa/frutas/escenas.lsc", "'manzana'\r\n");
    EscribirBytes("Temas/Pemoxa/frutas/manzana.scn",
                  "id = 'manzana'\r\nimagen_rel = 'manzana.jpg'\r\nmodo_plant = 'texto'\r\n"
                  "planteamiento = 'Describe lo que ves'\r\n"
                  "acci\xF3n = 'color'\r\nvalor = 'rojo'\r\n");
  }

  // Searches all the messages recorded so far, not just the last, and needs both text and title to
  // match. A message from an earlier step also counts unless avisos was cleared in between.
  bool HuboMensaje(const std::string &texto, const std::string &titulo) const {
    for (const auto &[t, c] : avisos.mensajes)
      if (t == texto && c == titulo) return true;
    return false;
  }

  CGuion ui;
};

TEST_F(EditorEscenas, EscenaNuevaEnUnaPasadaYSoloCompleta) {
  EscribirBytes("gato.png", "PNG gato");
  CEditorEscenas ed;
  // The arguments are game, theme, scene id and whether the scene is new; a new one starts with an
  // empty id.
  ed.Iniciar("Truvali", "animales", "", true);
  ed.Inicializar();
  EXPECT_TRUE(ed.NombreEditable());
  EXPECT_EQ(ed.TituloLista(), "Lista de Respuestas:");
  EXPECT_EQ(ed.Modo(), 1);  // a mode is chosen from the start: "ambos"
  // The default mode does not count as a change, so a new scene left untouched can be closed
  // without a question.
  EXPECT_FALSE(ed.HayCambios());

  // Answers are added before the scene was ever saved.
  ui.entradas = {Entrada{"gato", ""}};
  ASSERT_TRUE(ed.Anadir(ui));
  EXPECT_TRUE(ed.HayCambios());
  // Closing now asks; "No" keeps the editor open.
  EXPECT_FALSE(ed.PuedeCerrar(ui));
  // No confirmation was queued, and the test counts on that being answered as No.
  EXPECT_EQ(ui.preguntas.back(), kCerrarSinGuardar);

  // The missing name is reported first; the missing picture and prompt are reported once there is
  // a name.
  EXPECT_FALSE(ed.Guardar());
  EXPECT_TRUE(HuboMensaje("Introduce un nombre para la escena", "Error"));
  ed.PonerNombre("gato");
  // What is missing is said, and nothing is written.
  EXPECT_FALSE(ed.Guardar());
  EXPECT_TRUE(HuboMensaje("Para guardar la escena falta la imagen y el planteamiento.", "Error"));
  EXPECT_FALSE(fs::exists("Temas/Truvali/animales/gato.scn"));

  ed.PonerPlanteamiento("\xBFQui\xE9n ma\xFAlla?");
  ui.imagenes = {(raiz / "gato.png").string()};
  // Choosing the picture copies it into Images, and the scene keeps the bare file name, as
  // imagen_rel shows below.
  ASSERT_TRUE(ed.ElegirImagen(ui));
  ASSERT_TRUE(ed.Guardar()) << avisos.mensajes.back().first;
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/gato.scn"),
            "id = 'gato'\r\nimagen_rel = 'gato.png'\r\nmodo_plant = 'ambos'\r\n"
            "planteamiento = '\xBFQui\xE9n ma\xFAlla?'\r\nacci\xF3n = 'gato'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"), "'perro'\r\n'gato'\r\n");
  EXPECT_FALSE(ed.HayCambios());
  // Saving cleared the pending changes, so the editor can close although no Yes was queued.
  EXPECT_TRUE(ed.PuedeCerrar(ui));
}

// Checks QueFaltaEnEscena on its own. It returns the missing parts as one phrase, joined by commas
// with "y" before the last, or an empty string when the scene is complete.
TEST_F(EditorEscenas, LoQueFaltaSegunElJuego) {
  struct Caso {
    const char *juego, *escena, *falta;
  };
  // Each game has its own needs: Pemoxa a value for each attribute, Dorvik at least one object.
  // The Dorvik scene final is complete without picture, actions or objects.
  const Caso casos[] = {
      {"Truvali", "id = 'a'\r\n", "la imagen, el planteamiento, el modo del planteamiento y al menos una respuesta"},
      {"Pemoxa", "id = 'a'\r\nimagen_rel = 'a.png'\r\nmodo_plant = 'audio'\r\nplanteamiento = 'Di'\r\n"
                 "acci\xF3n = 'color'\r\nvalor = ''\r\n", "el valor de cada atributo"},
      {"Dorvik", "id = 'a'\r\nimagen_rel = 'a.png'\r\nmodo_plant = 'audio'\r\nplanteamiento = 'Di'\r\n"
                 "acci\xF3n = 'abrir'\r\n", "al menos un objeto"},
      {"Dorvik", "id = 'final'\r\nmodo_plant = 'texto'\r\nplanteamiento = 'Fin'\r\n", ""},
      {"Truvali", "id = 'a'\r\nimagen_rel = 'a.png'\r\nmodo_plant = 'ambos'\r\nplanteamiento = 'Di'\r\n"
                  "acci\xF3n = 'gato'\r\n", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.escena);
    // The same file is rewritten on each pass and read through Cargar, so the cases are judged as
    // scenes loaded from disk.
    EscribirBytes("caso.scn", c.escena);
    CEscena e;
    e.Cargar("caso.scn", "Images\\");
    EXPECT_EQ(QueFaltaEnEscena(c.juego, e), c.falta);
  }
}

TEST_F(EditorEscenas, EscenaNuevaConIdExistenteSeRechaza) {
  const std::string antes = LeerBytes("Temas/Truvali/animales/perro.scn");
  EscribirBytes("Temas/Truvali/animales/suelto.scn", "id = 'suelto'\r\n");  // not listed
  // An id is taken if it is in the list or if its .scn file exists, and case is ignored in both.
  // PERRO clashes with the listed perro, and Suelto with a file that no list mentions.
  for (const char *id : {"perro", "PERRO", "suelto", "Suelto"}) {
    SCOPED_TRACE(id);
    CEditorEscenas ed;
    ed.Iniciar("Truvali", "animales", "", true);
    ed.Inicializar();
    ed.PonerNombre(id);
    ed.PonerModo(0);
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.Guardar());
    // The scene also lacks picture, prompt and answers, yet there is a single message: the save
    // stops at the name.
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_EQ(avisos.mensajes[0].second, "Error");
  }
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/perro.scn"), antes);
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"), "'perro'\r\n");

  // Names that could not be a file of the theme are refused too.
  for (const char *id : {"../fuera", "dos palabras", "-guion", "a'b"}) {
    CEditorEscenas ed;
    ed.Iniciar("Truvali", "animales", "", true);
    ed.PonerNombre(id);
    EXPECT_FALSE(ed.Guardar()) << id;
  }
  // From Temas/Truvali/animales, the name ../fuera would land in the folder above, so this is
  // where a stray file would appear.
  EXPECT_FALSE(fs::exists("Temas/Truvali/fuera.scn"));
}

TEST_F(EditorEscenas, EscenaNuevaEnTemaSinListaQuedaListada) {
  // The theme is just an empty folder with no escenas.lsc. Saving has to create the list, with the
  // new id as its one entry.
  fs::create_directories("Temas/Truvali/vacio");
  EscribirBytes("uno.png", "PNG uno");
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "vacio", "", true);
  ed.Inicializar();
  ed.PonerNombre("uno");
  ed.PonerPlanteamiento("Mira");
  ui.imagenes = {(raiz / "uno.png").string()};
  ui.entradas = {Entrada{"uno", ""}};
  ASSERT_TRUE(ed.ElegirImagen(ui));
  ASSERT_TRUE(ed.Anadir(ui));
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(LeerBytes("Temas/Truvali/vacio/escenas.lsc"), "'uno'\r\n");
}

TEST_F(EditorEscenas, ExistenteTruvaliSeMuestraYSeGuardaIgual) {
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "perro", false);
  ed.Inicializar();
  EXPECT_FALSE(ed.NombreEditable());
  EXPECT_TRUE(ed.PosibilidadesVisible());
  EXPECT_EQ(ed.Nombre(), "perro");
  EXPECT_EQ(ed.Modo(), 1);
  EXPECT_EQ(ed.TituloLista(), "Lista de Respuestas:");
  // The path shown is the Images prefix with a backslash plus the stored name, and it is built
  // even though no such picture exists here.
  EXPECT_EQ(ed.RutaImagenMostrada(), "Images\\perro.jpg");
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"ave", "buey", "cabra"}));

  // No: the list stays as it was. Yes on the first of A, B, C leaves C, B.
  ui.confirmaciones = {false, true};
  EXPECT_FALSE(ed.Borrar(ui, 0));
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"ave", "buey", "cabra"}));
  EXPECT_TRUE(ed.Borrar(ui, 0));
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"cabra", "buey"}));
  EXPECT_EQ(ui.preguntas[0], "\xBFSeguro que quieres borrar la respuesta seleccionada?");
  // Nothing selected: nothing asked.
  EXPECT_FALSE(ed.Borrar(ui, -1));
  EXPECT_FALSE(ed.Editar(ui, -1));
  // Two questions in all, from the two deletions of entry 0; the calls with -1 added none.
  EXPECT_EQ(ui.preguntas.size(), 2u);

  // Add (empty texts and duplicates are taken as typed) and edit.
  ui.entradas = {Entrada{"cachorro", ""}, Entrada{"buey", ""}, Entrada{"can", "ignorado"}};
  EXPECT_TRUE(ed.Anadir(ui));
  EXPECT_TRUE(ed.Anadir(ui));
  // Truvali entries have no value, so "ignorado" is dropped: the saved file has no valor line.
  EXPECT_TRUE(ed.Editar(ui, 0));
  EXPECT_EQ(ui.pedidas[0].tipo, "Truvali");
  EXPECT_EQ(ui.pedidas[0].texto, "");
  EXPECT_EQ(ui.pedidas[2].texto, "cabra");
  // Editing replaced cabra in its place, while the additions went to the end, including a second
  // buey.
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"can", "buey", "cachorro", "buey"}));

  ed.PonerPlanteamiento("\xBFQu\xE9 animal es?");
  ed.PonerModo(2);
  ASSERT_TRUE(ed.Guardar());
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/perro.scn"),
            "id = 'perro'\r\nimagen_rel = 'perro.jpg'\r\nmodo_plant = 'texto'\r\n"
            "planteamiento = '\xBFQu\xE9 animal es?'\r\n"
            "acci\xF3n = 'can'\r\nacci\xF3n = 'buey'\r\nacci\xF3n = 'cachorro'\r\nacci\xF3n = 'buey'\r\n");
  // Only new scenes are added to the list; saving an existing one leaves it alone.
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/escenas.lsc"), "'perro'\r\n");  // not appended
}

TEST_F(EditorEscenas, PemoxaMuestraAtributoYValor) {
  CEditorEscenas ed;
  ed.Iniciar("Pemoxa", "frutas", "manzana", false);
  ed.Inicializar();
  EXPECT_FALSE(ed.PosibilidadesVisible());
  EXPECT_EQ(ed.Modo(), 2);
  EXPECT_EQ(ed.TituloLista(), "Lista de Atributos:Valor");
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"color: rojo"}));

  ui.entradas = {Entrada{"sabor", "dulce"}, Entrada{"forma", "redonda"}};
  // The addition goes to the end, after color. The edit then replaces entry 0, so color: rojo
  // becomes forma: redonda and sabor stays second.
  ASSERT_TRUE(ed.Anadir(ui));
  ASSERT_TRUE(ed.Editar(ui, 0));
  EXPECT_EQ(ui.pedidas[0].tipo, "Pemoxa");
  // The request for an edit carries both current parts, the attribute and its value.
  EXPECT_EQ(ui.pedidas[1].texto, "color");
  EXPECT_EQ(ui.pedidas[1].valor, "rojo");
  EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"forma: redonda", "sabor: dulce"}));
  ed.PonerPlanteamiento(ed.Planteamiento());
  ed.PonerModo(ed.Modo());
  ASSERT_TRUE(ed.Guardar());
  // Each valor comes right after its own acción, because that order is what ties the two together.
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/frutas/manzana.scn"),
            "id = 'manzana'\r\nimagen_rel = 'manzana.jpg'\r\nmodo_plant = 'texto'\r\n"
            "planteamiento = 'Describe lo que ves'\r\n"
            "acci\xF3n = 'forma'\r\nvalor = 'redonda'\r\n"
            "acci\xF3n = 'sabor'\r\nvalor = 'dulce'\r\n");
}

TEST_F(EditorEscenas, TextosQueRompenElArchivoOLaGramaticaSeRechazan) {
  // Each text holds a character refused in attributes, values and prompts alike. The list includes
  // a line break in the middle and a lone carriage return at the end.
  const std::vector<std::string> malos = {"l'agua", "10$", "a=b",  "dos\nl\xEDneas", "x\r",
                                          "a;b",    "a|b", "{a}",  "<a>", "[a]", "(a)",
                                          "a*",     "a+",  "a/b"};
  for (const auto &malo : malos) {
    SCOPED_TRACE(malo);
    // A new editor on each pass, because the refused prompt stays in the old one and would carry
    // over.
    CEditorEscenas ed;
    ed.Iniciar("Pemoxa", "frutas", "manzana", false);
    ed.Inicializar();
    // A bad answer is refused with a message and asked again with what was typed; a bad value
    // likewise; then the author cancels and nothing changes.
    ui = CGuion();
    ui.entradas = {Entrada{malo, "ok"}, Entrada{"ok", malo}, std::nullopt};
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.Anadir(ui));
    // Three requests: the bad attribute, the bad value and the one that is cancelled. Each refusal
    // gives one message, hence two.
    EXPECT_EQ(ui.pedidas.size(), 3u);
    EXPECT_EQ(ui.pedidas[1].texto, malo);
    EXPECT_EQ(avisos.mensajes.size(), 2u);
    EXPECT_EQ(ed.LineasLista(), (std::vector<std::string>{"color: rojo"}));

    // The same for a prompt.
    ed.PonerPlanteamiento(malo);
    avisos.mensajes.clear();
    // The prompt is judged when saving, and the refusal gives exactly one message.
    EXPECT_FALSE(ed.Guardar());
    EXPECT_EQ(avisos.mensajes.size(), 1u);
  }
  // An entry with a word the game cannot pronounce is refused, saying which; the prompt is not
  // a word to recognise and keeps its signs.
  for (const char *muda : {"\xBF?", "gato !!", "\xA1S\xED, se\xF1or!"}) {
    SCOPED_TRACE(muda);
    CEditorEscenas ed;
    ed.Iniciar("Truvali", "animales", "perro", false);
    ed.Inicializar();
    ui = CGuion();
    ui.entradas = {Entrada{muda, ""}, std::nullopt};
    avisos.mensajes.clear();
    EXPECT_FALSE(ed.Anadir(ui));
    ASSERT_EQ(avisos.mensajes.size(), 1u);
    EXPECT_NE(avisos.mensajes[0].first.find("no se puede pronunciar"), std::string::npos);
  }
  // Spanish text with its signs is fine.
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "perro", false);
  ed.Inicializar();
  ui = CGuion();
  // The same words as the refused third text, without its signs; í and ñ are accepted.
  ui.entradas = {Entrada{"s\xED se\xF1or", ""}};
  EXPECT_TRUE(ed.Anadir(ui));
  // The prompt keeps its question marks. The literals are split where E or a follows an escape,
  // since both are hex digits and would be read into it.
  ed.PonerPlanteamiento("\xBF" "Es un ni\xF1o, una ni\xF1" "a o un p\xE1jaro?");
  EXPECT_TRUE(ed.Guardar());
}

TEST_F(EditorEscenas, NoPasaDeVeinteEntradas) {
  std::string texto = "id = 'lleno'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\nplanteamiento = ''\r\n";
  for (int i = 0; i < 20; ++i) texto += "acci\xF3n = 'r" + std::to_string(i) + "'\r\n";
  EscribirBytes("Temas/Truvali/animales/lleno.scn", texto);
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "lleno", false);
  ed.Inicializar();
  // One answer serves two calls: the first is refused before asking and leaves it in the queue,
  // and the one after the deletion takes it.
  ui.entradas = {Entrada{"otra", ""}};
  EXPECT_FALSE(ed.Anadir(ui));
  EXPECT_TRUE(ui.pedidas.empty());
  EXPECT_EQ(ed.LineasLista().size(), 20u);
  ASSERT_EQ(avisos.mensajes.size(), 1u);

  ui.confirmaciones = {true};
  ASSERT_TRUE(ed.Borrar(ui, 3));
  EXPECT_TRUE(ed.Anadir(ui));
  // One deleted and one added: 20 - 1 + 1, so the list is full again.
  EXPECT_EQ(ed.LineasLista().size(), 20u);
}

TEST_F(EditorEscenas, MostrarPosibilidadesDeLaRespuestaElegida) {
  EscribirBytes("Temas/Truvali/animales/gato.scn",
                "id = 'gato'\r\nimagen_rel = ''\r\nmodo_plant = 'audio'\r\n"
                "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = 'gato'\r\nacci\xF3n = 'mesa'\r\n");
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "gato", false);
  ed.Inicializar();
  // With nothing selected there is no message at all.
  ed.MostrarPosibilidades(-1);
  EXPECT_TRUE(avisos.mensajes.empty());
  ed.MostrarPosibilidades(1);
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(avisos.mensajes[0].second, "Opciones");
  // rfind with position 0 tests whether the text starts this way. It fixes the first four forms,
  // the word, its plural and the two with an article, and leaves the rest open.
  EXPECT_EQ(avisos.mensajes[0].first.rfind("mesa\r\nmesas\r\nla mesa\r\nuna mesa\r\n", 0), 0u)
      << avisos.mensajes[0].first;
}

TEST_F(EditorEscenas, ElegirImagenCopiaSinPisarNada) {
  // Four files called perro.jpg with three different contents: the one in otra matches the one
  // already in Images, while those in fuera and otra2 are different pictures.
  EscribirBytes("Images/perro.jpg", "PERRO-VIEJO");
  EscribirBytes("fuera/perro.jpg", "PERRO-NUEVO");
  EscribirBytes("fuera/gato.png", "GATO");
  EscribirBytes("otra/perro.jpg", "PERRO-VIEJO");
  EscribirBytes("otra2/perro.jpg", "PERRO-TERCERO");
  // Taken before the picker runs, because the script moves the working directory and the paths
  // below must stay absolute.
  const std::string base = fs::current_path().string();

  struct Caso {
    std::string elegida;
    std::string guardada;
  };
  // The order matters, since each case finds in Images what the earlier ones left. The last
  // picture differs from both perro.jpg and perro_1.jpg, so it gets perro_2.jpg.
  const std::vector<Caso> casos = {
      {base + "/fuera/gato.png", "gato.png"},        // new name: copied as it is
      {base + "/Images/perro.jpg", "perro.jpg"},     // already in Images: nothing copied
      {base + "/otra/perro.jpg", "perro.jpg"},       // same bytes: the existing one serves
      {base + "/fuera/perro.jpg", "perro_1.jpg"},    // another picture: a free name
      {base + "/fuera/perro.jpg", "perro_1.jpg"},    // chosen again: its copy is reused
      {base + "/otra2/perro.jpg", "perro_2.jpg"},
  };
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "perro", false);
  ed.Inicializar();
  // The file dialog moves the working directory; the editor comes back to it.
  ui.durantePicker = [] { fs::current_path(fs::temp_directory_path()); };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.elegida);
    ui.imagenes = {c.elegida};
    ASSERT_TRUE(ed.ElegirImagen(ui));
    // Images and Temas are relative paths, so if the directory were not restored the copy and the
    // later save would go to the wrong place.
    EXPECT_EQ(fs::current_path().string(), base);
    EXPECT_EQ(ed.ImagenRel(), c.guardada);
    // The path the author chose is kept, even when an existing file is reused under another name.
    EXPECT_EQ(ed.RutaImagenOrigen(), c.elegida);
  }
  EXPECT_EQ(LeerBytes("Images/perro.jpg"), "PERRO-VIEJO");
  EXPECT_EQ(LeerBytes("Images/perro_1.jpg"), "PERRO-NUEVO");
  EXPECT_EQ(LeerBytes("Images/perro_2.jpg"), "PERRO-TERCERO");
  EXPECT_EQ(LeerBytes("Images/gato.png"), "GATO");
  int ficheros = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator("Images")) ++ficheros;
  // perro.jpg, perro_1.jpg, perro_2.jpg and gato.png.
  EXPECT_EQ(ficheros, 4);  // no temporary left behind

  // Cancel, a missing file, a name that cannot be stored: the scene keeps its picture.
  EscribirBytes("fuera/mal'nombre.jpg", "X");
  // The last choice is a folder, which exists but is not a picture file. All four leave the name
  // from the last successful choice.
  for (const std::optional<std::string> &eleccion :
       {std::optional<std::string>(), std::optional<std::string>(base + "/no/hay.jpg"),
        std::optional<std::string>(base + "/fuera/mal'nombre.jpg"),
        std::optional<std::string>(base + "/fuera")}) {
    ui.imagenes = {eleccion};
    EXPECT_FALSE(ed.ElegirImagen(ui));
    EXPECT_EQ(ed.ImagenRel(), "perro_2.jpg");
  }
  EXPECT_FALSE(fs::exists("Images/mal'nombre.jpg"));

  // The scene stores the name the copy got.
  ASSERT_TRUE(ed.Guardar());
  CEscena e;
  // Loads the saved scene with a separate object, so the name is checked from the file and not
  // from the editor's memory.
  e.Cargar("Temas\\Truvali\\animales\\perro.scn", "Images\\");
  EXPECT_EQ(e.ImagenRel(), "perro_2.jpg");
}

// A picture whose name holds ñ: the scene stores its name in 1252 like every other text, the
// copy in Images is named in UTF-8 like every name on disk, and the preview finds and loads it.
TEST_F(EditorEscenas, ImagenConEneEnUtf8EnDiscoYEn1252EnLaEscena) {
  fs::create_directories("fuera");
  // A real picture, because the preview below has to decode it; for the other file a few bytes are
  // enough, as it is just copied.
  fs::copy_file(fs::path(ZUVELA_FUENTES) / "datos" / "Images" / "gato.png", "fuera/vaca \xC3\xB1.png");
  EscribirBytes("fuera/\xC5\x82" "osa.png", "PNG");  // "łosa": ł has no 1252 byte
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "perro", false);
  ed.Inicializar();
  ui.imagenes = {(fs::current_path() / "fuera/vaca \xC3\xB1.png").string()};
  ASSERT_TRUE(ed.ElegirImagen(ui));
  // The ñ is the two bytes C3 B1 on disk and the single byte F1 in the scene.
  EXPECT_EQ(ed.ImagenRel(), "vaca \xF1.png");
  EXPECT_TRUE(fs::exists("Images/vaca \xC3\xB1.png"));
  EXPECT_FALSE(fs::exists("Images/vaca \xF1.png"));
  EXPECT_EQ(ed.RutaImagenMostrada(), "Images\\vaca \xF1.png");
  // The path holds the 1252 byte, so loading works only if it is turned into UTF-8 before the file
  // is opened.
  EXPECT_TRUE(CargarImagenRGB(ed.RutaImagenMostrada(), 100, 100, ColorFondo{}).has_value());
  ASSERT_TRUE(ed.Guardar());
  const std::string scn = LeerBytes("Temas/Truvali/animales/perro.scn");
  EXPECT_NE(scn.find("imagen_rel = 'vaca \xF1.png'\r\n"), std::string::npos) << scn;
  // Chosen again, the copy is found under its UTF-8 name and reused.
  ui.imagenes = {(fs::current_path() / "fuera/vaca \xC3\xB1.png").string()};
  ASSERT_TRUE(ed.ElegirImagen(ui));
  EXPECT_EQ(ed.ImagenRel(), "vaca \xF1.png");

  ui.imagenes = {(fs::current_path() / "fuera/\xC5\x82" "osa.png").string()};
  ASSERT_TRUE(ed.ElegirImagen(ui));
  // A character with no 1252 byte becomes an underscore, and the copy takes that same name so that
  // scene and file agree.
  EXPECT_EQ(ed.ImagenRel(), "_osa.png");
  EXPECT_EQ(LeerBytes("Images/_osa.png"), "PNG");
  int ficheros = 0;
  for ([[maybe_unused]] const auto &e : fs::directory_iterator("Images")) ++ficheros;
  // One copy of each picture; choosing the first again added no vaca ñ_1.png.
  EXPECT_EQ(ficheros, 2);
}

TEST_F(EditorEscenas, ErrorAlGuardarDejaElDialogoAbierto) {
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "perro", false);
  ed.Inicializar();
  // The scene is already loaded and complete, so the save passes its checks and fails at writing,
  // with the folder gone. The single message must name the file.
  fs::remove_all("Temas/Truvali/animales");
  EXPECT_FALSE(ed.Guardar());
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(avisos.mensajes[0].second, "Error");
  EXPECT_NE(avisos.mensajes[0].first.find("perro.scn"), std::string::npos);
}

TEST_F(EditorEscenas, EscenaIlegibleAbreVacia) {
  CEditorEscenas ed;
  ed.Iniciar("Truvali", "animales", "fantasma", false);
  // Loading a scene with no file does not stop the editor: it gives one message and opens with an
  // empty list.
  ed.Inicializar();
  EXPECT_TRUE(ed.LineasLista().empty());
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_NE(avisos.mensajes[0].first.find("No existe o no pudo abrirse"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
