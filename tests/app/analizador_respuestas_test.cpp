// Answer classification, lead-in phrases, Pemoxa attributes, phrasings and attribute matching.
#include <gtest/gtest.h>

#include "analizador_respuestas.h"
#include "ayudas_contenido.h"
#include "temas.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;

// This scene has no file behind it. That is enough for ClasificarRespuestas, while the
// AnalizarPregunta tests must save and load one.
CEscena EscenaEnMemoria(const std::string &pregunta, const std::vector<std::string> &respuestas) {
  CEscena e;
  e.PonerPlanteamiento(pregunta);
  for (const auto &r : respuestas) e.AgregarAccion(r);
  return e;
}

// Proper nouns and yes/no words leave gender, plural and third person empty, a verb fills only the
// third person, and a noun fills gender and plural.
TEST(ClasificarRespuestas, TablaDeTiposGenerosYPlurales) {
  struct Caso {
    const char *w, *tipo, *genero, *plural, *tercera;
  };
  // Results follow from the spelling. A verb drops its final r, so cantar gives canta. In nouns a
  // final z becomes ces (luz, luces), g becomes gues and c becomes ques; \xE1 or \xE9 takes s,
  // while \xED or \xFA takes es. Only the end of the whole string changes, as in pelota rojas. The
  // literal "rub\xED" "es" is split because the hex escape would otherwise swallow the e.
  const Caso casos[] = {
      {"Pelota", "propio", "", "", ""},
      {"Sin", "propio", "", "", ""},                 // the capital is tested first
      {"\xC1rbol", "sustantivo", "masculino", "\xC1rboles", ""},  // accented capital: no
      {"pelota", "sustantivo", "femenino", "pelotas", ""},
      {"s\xED", "sino", "", "", ""},
      {"si", "sino", "", "", ""},
      {"NO", "propio", "", "", ""},                  // capital initial wins over yes/no
      {"no", "sino", "", "", ""},
      {"cantar", "verbo", "", "", "canta"},
      {"comer", "verbo", "", "", "come"},
      {"vivir", "verbo", "", "", "vivi"},
      {"canci\xF3n", "sustantivo", "femenino", "canci\xF3nes", ""},
      {"cancion", "sustantivo", "femenino", "canciones", ""},
      {"pasi\xF3n", "sustantivo", "femenino", "pasi\xF3nes", ""},
      {"raz\xF3n", "sustantivo", "femenino", "raz\xF3nes", ""},
      {"l\xE1piz", "sustantivo", "femenino", "l\xE1pices", ""},
      {"reloj", "sustantivo", "masculino", "relojes", ""},
      {"luz", "sustantivo", "masculino", "luces", ""},
      {"zigzag", "sustantivo", "masculino", "zigzagues", ""},
      {"frac", "sustantivo", "masculino", "fraques", ""},
      {"rub\xED", "sustantivo", "masculino", "rub\xED" "es", ""},
      {"men\xFA", "sustantivo", "masculino", "men\xFA" "es", ""},
      {"caf\xE9", "sustantivo", "masculino", "caf\xE9s", ""},
      {"sof\xE1", "sustantivo", "masculino", "sof\xE1s", ""},
      {"papel", "sustantivo", "masculino", "papeles", ""},
      {"pared", "sustantivo", "femenino", "paredes", ""},
      {"ciudad", "sustantivo", "femenino", "ciudades", ""},
      {"amistad", "sustantivo", "femenino", "amistades", ""},
      {"honradez", "sustantivo", "femenino", "honradeces", ""},
      {"nariz", "sustantivo", "femenino", "narices", ""},
      {"dosis", "sustantivo", "masculino", "dosises", ""},
      {"bronquitis", "sustantivo", "femenino", "bronquitises", ""},
      {"pelota roja", "sustantivo", "femenino", "pelota rojas", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.w);
    CAnalizadorRespuestas a(EscenaEnMemoria("\xBFQu\xE9 es?", {c.w}));
    a.ClasificarRespuestas();
    ASSERT_EQ(a.NumRespuestas(), 1);
    EXPECT_EQ(a.Tipos()[0], c.tipo);
    EXPECT_EQ(a.Generos()[0], c.genero);
    EXPECT_EQ(a.Plurales()[0], c.plural);
    EXPECT_EQ(a.Terceras()[0], c.tercera);
  }
}

// An empty question or an empty answer list still gives a count of 1. Without a question only the
// first of the three answers is classified, so perros is the sole plural.
TEST(ClasificarRespuestas, SinPreguntaOSinRespuestasUnaRespuesta) {
  CAnalizadorRespuestas sinPregunta(EscenaEnMemoria("", {"perro", "gato", "pez"}));
  sinPregunta.ClasificarRespuestas();
  EXPECT_EQ(sinPregunta.NumRespuestas(), 1);
  EXPECT_EQ(sinPregunta.Plurales(), (std::vector<std::string>{"perros"}));

  CAnalizadorRespuestas sinRespuestas(EscenaEnMemoria("\xBFQu\xE9 es?", {}));
  sinRespuestas.ClasificarRespuestas();
  EXPECT_EQ(sinRespuestas.NumRespuestas(), 1);
  EXPECT_EQ(sinRespuestas.Tipos().size(), 1u);

  // A one-letter question is enough for all three answers to be classified, in the order they were
  // added.
  CAnalizadorRespuestas varias(EscenaEnMemoria("p", {"perro", "Luis", "saltar"}));
  varias.ClasificarRespuestas();
  EXPECT_EQ(varias.Tipos(), (std::vector<std::string>{"sustantivo", "propio", "verbo"}));
}

class AnalizarPregunta : public EnCarpetaTemporal {
 protected:
  // The question is read back from the scene file, so each case is saved first.
  CAnalizadorRespuestas Analizar(const std::string &pregunta,
                                 const std::vector<std::string> &respuestas) {
    std::filesystem::create_directories("t");
    // The fatal ASSERT_TRUE returns without a value, so it cannot be used in a function that
    // returns the analyser.
    EXPECT_TRUE(GuardarEscenaTruvali("t", "e", "", 0, pregunta,
                                     static_cast<int>(respuestas.size()), respuestas, false));
    CEscena e;
    e.Cargar("t\\e.scn", "Images\\");
    CAnalizadorRespuestas a(e);
    a.AnalizarPregunta();
    return a;
  }
};

// The lead-in turns the question into the start of a statement: what follows the verb moves in
// front, then come the verb and words such as De and color. Letter case is kept. Asking for color,
// tama\xF1o or forma also sets the type to adjetivo.
TEST_F(AnalizarPregunta, EnunciadosDeLosEjemplos) {
  struct Caso {
    const char *pregunta, *enunciado, *tipo, *demostrativo;
  };
  const Caso casos[] = {
      {"\xBFQu\xE9 es esto?", "esto es ", "", "esto"},
      {"\xBFQu\xE9 es eso?", "eso es ", "", "eso"},
      {"\xBFQUE ES ESTO?", "ESTO ES ", "", "ESTO"},                 // ASCII case ignored
      {"\xBF" "De qu\xE9 color es la pelota?", "la pelota es De color", "adjetivo", ""},
      {"\xBF" "De qu\xE9 tama\xF1o es?", "es De tama\xF1o", "adjetivo", ""},
      {"\xBF" "De qu\xE9 forma es?", "es De forma", "adjetivo", ""},
      {"\xBF" "Es un gato o un perro?", "", "", ""},                // a choice: no lead-in
      {"\xBF" "D\xF3nde est\xE1?", "esta ", "", ""},
      {"\xBFQu\xE9 hay aqu\xED?", "aqu\xED hay ", "", "aqu\xED"},
      {"\xBFQu\xE9 hace el perro?", "el perro hace ", "", ""},
      {"\xBF" "Con qui\xE9n juega el ni\xF1o?", "el ni\xF1o juega Con", "", ""},
      // The word before the demonstrative is collected before it is known to belong to it.
      {"\xBFQu\xE9 hay de esto?", "de esto hay de ", "", "esto"},
      {"Hola", "", "", ""},                                         // one word: no words
      {"", "", "", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.pregunta);
    const auto a = Analizar(c.pregunta, {"perro", "gato"});
    // Two answers give two lead-ins, but an empty question gives one. The size is checked first
    // because the loop over lead-ins would pass on an empty list; "Hola" must still yield two
    // empty entries.
    ASSERT_EQ(a.Enunciados().size(), std::string(c.pregunta).empty() ? 1u : 2u);
    for (const auto &e : a.Enunciados()) EXPECT_EQ(e, c.enunciado);
    for (const auto &t : a.Tipos()) EXPECT_EQ(t, c.tipo);
    EXPECT_EQ(a.Demostrativo(), c.demostrativo);
  }
}

TEST_F(AnalizarPregunta, LeeLaPreguntaDelArchivoNoDeLaCopia) {
  std::filesystem::create_directories("t");
  ASSERT_TRUE(GuardarEscenaTruvali("t", "e", "", 0, "\xBFQu\xE9 es esto?", 1, {"perro"}, false));
  CEscena e;
  e.Cargar("t\\e.scn", "Images\\");
  // Changes only the copy in memory, after loading. If that copy were used, the lead-in would come
  // from the colour question, as in es De color.
  e.PonerPlanteamiento("\xBF" "De qu\xE9 color es?");
  CAnalizadorRespuestas a(e);
  a.AnalizarPregunta();
  EXPECT_EQ(a.Enunciados()[0], "esto es ");
}

TEST(ClasificarAtributos, TablaDeAtributos) {
  struct Caso {
    const char *a, *v, *tipo, *enunciado, *tercera;
  };
  // The attribute name picks the type by exact comparison. An unaccented capital initial gives
  // verbo, with name, blank and value as lead-in, so Color is verbo while color is atr_tipico. For
  // accion the lead-in is the gerund: nadar gives nadando, comer gives comiendo, and the single
  // letter a leaves just iendo and an empty third person.
  const Caso casos[] = {
      {"color", "rojo", "atr_tipico", "Es de color rojo", ""},
      {"tama\xF1o", "grande", "atr_tipico", "Es de tama\xF1o grande", ""},
      {"textura", "suave", "atr_tipico", "Es de textura suave", ""},
      {"forma", "redonda", "atr_tipico", "Es de forma redonda", ""},
      {"sabor", "dulce", "sabor", "", ""},
      {"sabe a", "lim\xF3n", "sabor", "", ""},
      {"utilidad", "cortar", "utilidad", "", ""},
      {"sirve para", "escribir", "utilidad", "", ""},
      {"accion", "nadar", "accion", "nadando", "nada"},
      {"accion", "comer", "accion", "comiendo", "come"},
      {"accion", "saltar", "accion", "saltando", "salta"},
      {"accion", "a", "accion", "iendo", ""},
      {"acci\xF3n", "nadar", "", "", ""},          // names compare exactly
      {"hecho de", "madera", "composicion", "", ""},
      {"formado por", "piezas", "composicion", "", ""},
      {"compuesto de", "agua", "composicion", "", ""},
      {"Vive", "en el agua", "verbo", "Vive en el agua", ""},
      {"Color", "rojo", "verbo", "Color rojo", ""},
      {"vive", "en el agua", "", "", ""},
      {"\xC1" "nade", "x", "", "", ""},
  };
  CEscena e;
  // The rows go into one scene in table order, so position i of each result list must belong to
  // row i.
  for (std::size_t i = 0; i < std::size(casos); ++i) e.AgregarAccion(casos[i].a, casos[i].v);
  CAnalizadorRespuestas a(e);
  a.ClasificarAtributos();
  ASSERT_EQ(a.NumRespuestas(), static_cast<int>(std::size(casos)));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(std::string(casos[i].a) + " = " + casos[i].v);
    EXPECT_EQ(a.Tipos()[i], casos[i].tipo);
    EXPECT_EQ(a.Enunciados()[i], casos[i].enunciado);
    EXPECT_EQ(a.Terceras()[i], casos[i].tercera);
  }
  // Gender and plural are not compared by value, but their lists must keep one entry per attribute
  // so that the same index fits them too.
  EXPECT_EQ(a.Generos().size(), std::size(casos));
  EXPECT_EQ(a.Plurales().size(), std::size(casos));

  // The braces keep this from being parsed as a function declaration. Unlike ClasificarRespuestas,
  // an empty scene counts 0 here.
  CAnalizadorRespuestas vacio{CEscena()};
  vacio.ClasificarAtributos();
  EXPECT_EQ(vacio.NumRespuestas(), 0);
}

class Posibilidades : public AnalizarPregunta {};

// The first answer's type sets the layout, one phrasing per CR LF line: nine for a noun, four for
// a verb, three for an adjective, two for a proper noun, one for yes/no. Answers come out in lower
// case, so ROJA gives roja. A verb's last line is demonstrative, blank and third person: esto
// come, or a leading blank when the question has no demonstrative.
TEST_F(Posibilidades, SegunElTipoDeLaPrimeraRespuesta) {
  struct Caso {
    const char *pregunta;
    std::vector<std::string> respuestas;
    int k;
    const char *texto;
  };
  const Caso casos[] = {
      {"\xBFQu\xE9 es esto?", {"perro", "mascota"}, 0,
       "perro\r\nperros\r\nel perro\r\nun perro\r\nlos perros\r\nunos perros\r\n"
       "esto es  perro\r\nesto es  el perro\r\nesto es  un perro\r\n"},
      {"\xBFQu\xE9 es esto?", {"perro", "Mascota"}, 1,
       // a proper noun among nouns has no gender and no plural
       "mascota\r\n\r\nla mascota\r\nuna mascota\r\nlas \r\nunas \r\n"
       "esto es  mascota\r\nesto es  la mascota\r\nesto es  una mascota\r\n"},
      {"\xBFQu\xE9 hace el perro?", {"correr"}, 0,
       "correr\r\ncorre\r\nel perro hace correr\r\n corre\r\n"},
      {"\xBFQu\xE9 haces con esto?", {"comer"}, 0,
       "comer\r\ncome\r\ncon esto haces con comer\r\nesto come\r\n"},
      {"\xBFQui\xE9n es?", {"Pedro"}, 0, "pedro\r\nes pedro\r\n"},
      {"\xBF" "De qu\xE9 color es la pelota?", {"roja", "ROJA"}, 1,
       "roja\r\nla pelota es  roja\r\nla pelota es de color roja\r\n"},
      {"\xBF" "De qu\xE9 color?", {"azul"}, 0, "azul\r\n azul\r\nde color azul\r\n"},
      {"\xBF" "Es un perro?", {"s\xED", "no"}, 0, "s\xED\r\n"},
      {"\xBF" "Es un perro?", {"S\xED", "no"}, 0, "s\xED\r\nes s\xED\r\n"},  // capital: propio
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.pregunta);
    auto a = Analizar(c.pregunta, c.respuestas);
    EXPECT_EQ(a.Posibilidades(c.k), c.texto);
  }
}

// The lookup uses the last word of the phrase, and a word counts only when a blank closes it. In
// the third case that word is x, so the earlier redonda is ignored; agua alone finds index 2,
// whose value is en el agua. No match gives -1.
TEST(BuscarAtributo, UltimaPalabraContraElValor) {
  CEscena e;
  e.AgregarAccion("color", "rojo");
  e.AgregarAccion("forma", "redonda");
  e.AgregarAccion("Vive", "en el agua");
  e.AgregarAccion("sabor", "");
  const CAnalizadorRespuestas a(e);
  const std::pair<const char *, int> casos[] = {
      {"es de color rojo ", 0},
      {"es redonda ", 1},
      {"B a redonda  x ", -1},
      {"vive en el agua ", 2},
      {"agua ", 2},
      {"rojo", -1},        // no blank: no piece, so no last word
      {"es verde ", -1},
      {"", -1},
      {"  ", -1},          // an empty last word never matches the empty value
      {"ROJO ", -1},       // exact comparison
  };
  for (auto [frase, indice] : casos) EXPECT_EQ(a.BuscarAtributo(frase), indice) << frase;
}

}  // namespace
}  // namespace quorvel
