// The JSGF compiler: the dialect's cases, the finite-state dump and its reload, the game
// grammars.
#include <cmath>
#include <fstream>
#include <sstream>

#include "jsgf.h"
#include "lenguaje_prueba.h"

using prueba::acepta;
using prueba::arcos;
using prueba::Entorno;
using prueba::fixture;
using prueba::nodo;
using prueba::trozos;

namespace {

// Compiles small JSGF texts into networks and checks which sentences they accept, the nodes, tags
// and weights they hold, and the messages given for texts that are refused. Each test builds an
// Entorno, writes its grammar in that temporary folder and loads it with reco_lee_leng, which
// returns 1 on success and 0 on refusal. Accepted networks are then walked with acepta, one word
// at a time as split by trozos. Standard output is captured around the loads, since that is where
// the compiler writes its messages. The table-driven suites run one test body over many grammar
// texts.
std::string lee(const std::string &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The newline that ends the text adds no element, so comparing two results does not notice whether
// the last line was terminated.
std::vector<std::string> lineas(const std::string &t) {
  std::vector<std::string> r;
  std::stringstream s(t);
  std::string l;
  while (std::getline(s, l)) r.push_back(l);
  return r;
}

// Loads a JSGF text (header and declaration added) as grammar 0.
const Gramatica &compila(Entorno &e, const std::string &reglas, std::string *salida = nullptr) {
  // The file name is fixed, so a second call in the same Entorno overwrites the grammar, and its
  // dump is g.gram.
  std::string r = e.escribe("g.jsgf", "#JSGF V1.0 ISO8859-1 en;\ngrammar fsg.caso;\n" + reglas);
  testing::internal::CaptureStdout();
  int res = reco_lee_leng(&e.ri, r.c_str(), nullptr, 0);
  std::string s = testing::internal::GetCapturedStdout();
  if (salida) *salida = s;
  // EXPECT is used because the ASSERT macros return without a value and so cannot appear in a
  // function that returns one.
  EXPECT_EQ(res, 1) << s;
  // Loads are appended, so index 0 is the grammar just compiled only if none was loaded before;
  // free_leng with -1 must come between two calls. The reference must not be used after that
  // release.
  return e.g(0);
}

// Counts nodes and not distinct words: each true comparison adds 1.
int cuenta(const Gramatica &g, const std::string &etiqueta) {
  int n = 0;
  for (int i = 0; i < g.num_nodos; ++i) n += etiqueta == g.nodos[i].etiqueta;
  return n;
}

TEST(Jsgf, EjemploDelVolcadoYSuRecarga) {
  Entorno e;
  // The name has two dots on purpose: only the last part is the extension that the dump replaces.
  std::string jsgf = e.escribe("fsg.prueba.jsgf", lee(fixture("prueba.jsgf")));
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, jsgf.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  EXPECT_STREQ(g.nombre, "prueba");
  EXPECT_STREQ(g.tipo, "JSGF");

  // The dump sits next to the grammar, with the extension replaced.
  std::string volcado = e.ruta("fsg.prueba.gram");
  std::vector<std::string> obtenidas = lineas(lee(volcado));
  std::vector<std::string> esperadas = lineas(lee(fixture("prueba.gram.esperado")));
  // ASSERT, because the loop below indexes both lists with one counter.
  ASSERT_EQ(obtenidas.size(), esperadas.size());
  for (std::size_t i = 0; i < esperadas.size(); ++i)
    EXPECT_EQ(obtenidas[i], esperadas[i]) << "linea " << i + 1;

  EXPECT_STREQ(g.nodos[2].tags, "pedir");
  // A node without tags holds the text <NADA> rather than an empty string.
  EXPECT_STREQ(g.nodos[1].tags, "<NADA>");
  EXPECT_STREQ(g.nodos[2].regla, "frase");
  EXPECT_TRUE(acepta(g, trozos("quiero un perro")));
  EXPECT_TRUE(acepta(g, trozos("quiero gato grande")));
  EXPECT_TRUE(acepta(g, trozos("hola")));
  EXPECT_FALSE(acepta(g, trozos("quiero")));
  EXPECT_FALSE(acepta(g, trozos("quiero un gato")));

  // Loaded back as a finite-state grammar it is the same network.
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, volcado.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &f = e.g(1);
  // Grammar 0 is fetched again after the second load, so the comparison does not depend on the
  // earlier reference still pointing to it.
  const Gramatica &j = e.g(0);
  EXPECT_STREQ(f.tipo, "FSG");
  // The reloaded network takes the name of the rule, "frase", and not "prueba", so the names are
  // checked apart and left out of the node comparison.
  EXPECT_STREQ(f.nombre, "frase");
  ASSERT_EQ(f.num_nodos, j.num_nodos);
  // Nodes are compared by index, so the dump has to keep their order as well as their contents;
  // arcs refer to their targets by that index.
  for (int i = 0; i < j.num_nodos; ++i) {
    EXPECT_STREQ(f.nodos[i].etiqueta, j.nodos[i].etiqueta);
    EXPECT_EQ(f.nodos[i].instancia, j.nodos[i].instancia);
    EXPECT_STREQ(f.nodos[i].tags, j.nodos[i].tags);
    EXPECT_FLOAT_EQ(f.nodos[i].peso, j.nodos[i].peso);
    EXPECT_STREQ(f.nodos[i].palabra->nombre, j.nodos[i].palabra->nombre);
    // Stops here on a mismatch, since the inner loop reads f's arcs up to j's count.
    ASSERT_EQ(f.nodos[i].num_sucesores, j.nodos[i].num_sucesores);
    for (int a = 0; a < j.nodos[i].num_sucesores; ++a) {
      EXPECT_EQ(f.nodos[i].sucesores[a].indice, j.nodos[i].sucesores[a].indice);
      EXPECT_FLOAT_EQ(f.nodos[i].sucesores[a].prob, j.nodos[i].sucesores[a].prob);
      EXPECT_FLOAT_EQ(f.nodos[i].sucesores[a].log_prob, j.nodos[i].sucesores[a].log_prob);
    }
  }
}

// Only the text after the last dot of the file name is replaced, so "fsg.prueba.jsgf" keeps
// "fsg.prueba". In "./gramaticas/perro" the dot belongs to the folder and .gram is appended.
// Folders may be separated by either slash.
TEST(Jsgf, RutaDelVolcado) {
  struct {
    const char *ruta, *volcado;
  } casos[] = {{"a/b/fsg.prueba.jsgf", "a/b/fsg.prueba.gram"},
               {".\\Temas\\x\\perro.jsgf", ".\\Temas\\x\\perro.gram"},
               {"./gramaticas/perro", "./gramaticas/perro.gram"},
               {"perro", "perro.gram"}};
  for (const auto &c : casos) EXPECT_EQ(sendrel::ruta_volcado_jsgf(c.ruta), c.volcado) << c.ruta;
}

// Each mention of a word gets its own node, numbered from 0 across the whole rule: three in the
// first alternative and the fourth after "dos". With one shared node, "uno uno" would be accepted
// too.
TEST(Jsgf, OcurrenciasPorEtiqueta) {
  Entorno e;
  const Gramatica &g = compila(e, "public <a> = uno uno uno | dos uno;\n");
  EXPECT_EQ(cuenta(g, "uno"), 4);
  for (int k = 0; k < 4; ++k) EXPECT_NE(nodo(g, "uno", k), -1) << k;
  EXPECT_TRUE(acepta(g, trozos("uno uno uno")));
  EXPECT_TRUE(acepta(g, trozos("dos uno")));
  EXPECT_FALSE(acepta(g, trozos("uno uno")));
}

TEST(Jsgf, Pesos) {
  Entorno e;
  // The four weights add up to 1.5 and are expected back unchanged, so they are not scaled to sum
  // to one.
  const Gramatica &g = compila(e, "public <a> = /0.7/ si | /0.3/ no | /0/ nunca | /0.5/ uno dos;\n");
  struct {
    const char *etiqueta;
    // Logarithms are in base 10: log10(0.7) = -0.1549 and log10(0.5) = -0.30103. A weight of 0 has
    // no logarithm and is given the floor -1e10, which keeps the value finite.
    float prob, log_prob;
  } casos[] = {{"si", 0.7f, -0.1549f}, {"no", 0.3f, -0.5229f}, {"nunca", 0.0f, -1e10f},
               {"uno dos", 0.5f, -0.30103f}};
  for (const auto &c : casos) {
    int n = nodo(g, c.etiqueta);
    ASSERT_NE(n, -1) << c.etiqueta;
    EXPECT_FLOAT_EQ(g.nodos[n].peso, c.prob);
    // Without this flag a missing arc would pass unnoticed, as the checks inside the loop would
    // simply not run.
    bool visto = false;
    for (int a = 0; a < g.nodos[0].num_sucesores; ++a)
      if (g.nodos[0].sucesores[a].indice == n) {
        visto = true;
        EXPECT_FLOAT_EQ(g.nodos[0].sucesores[a].prob, c.prob);
        EXPECT_NEAR(g.nodos[0].sucesores[a].log_prob, c.log_prob, 1e-4) << c.etiqueta;
        EXPECT_TRUE(std::isfinite(g.nodos[0].sucesores[a].log_prob));
      }
    EXPECT_TRUE(visto) << c.etiqueta;
  }
  EXPECT_EQ(nodo(g, "uno"), -1);  // the weighted words became the single word "uno dos"
}

TEST(Jsgf, TagsPropiosYHeredados) {
  Entorno e;
  const Gramatica &g =
      compila(e, "public <r> = <a> {x} | otro;\n<a> = uno {u} | dos;\n");
  // The word's own tag comes first and the one inherited from the reference follows, with two
  // spaces between them.
  EXPECT_STREQ(g.nodos[nodo(g, "uno")].tags, "u  x");
  EXPECT_STREQ(g.nodos[nodo(g, "dos")].tags, "x");
  EXPECT_STREQ(g.nodos[nodo(g, "otro")].tags, "<NADA>");
  // The node is credited to the public rule being expanded, "r", although the word is written in
  // <a>.
  EXPECT_STREQ(g.nodos[nodo(g, "uno")].regla, "r");
}

TEST(Jsgf, RepeticionConYSinSalto) {
  Entorno e;
  const Gramatica &mas = compila(e, "public <r> = <a>+ fin;\n<a> = uno | dos;\n");
  // Node 0 is "<ini>", so these are the words that can open a sentence. A + must not offer "fin"
  // there, while a * offers it exactly once.
  std::vector<std::string> desde_ini = arcos(mas, 0);
  EXPECT_EQ(std::count(desde_ini.begin(), desde_ini.end(), "fin"), 0);
  EXPECT_TRUE(acepta(mas, trozos("uno dos uno fin")));
  EXPECT_FALSE(acepta(mas, trozos("fin")));
  // Releases all the grammars, so that the next one compiled is number 0 again; mas must not be
  // used from here on.
  free_leng(&e.ri, -1);
  const Gramatica &estrella = compila(e, "public <r> = <a>* fin;\n<a> = uno | dos;\n");
  desde_ini = arcos(estrella, 0);
  EXPECT_EQ(std::count(desde_ini.begin(), desde_ini.end(), "fin"), 1);
  EXPECT_TRUE(acepta(estrella, trozos("fin")));
  EXPECT_TRUE(acepta(estrella, trozos("dos dos fin")));
}

// Statements and expansions: what a grammar text accepts.
struct CasoDialecto {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char *nombre;
  const char *reglas;
  // Words are separated by spaces; an empty string asks whether "<ini>" leads straight to "<fin>".
  std::vector<const char *> aceptadas;
  std::vector<const char *> rechazadas;
};

class Dialecto : public testing::TestWithParam<CasoDialecto> {};

TEST_P(Dialecto, Acepta) {
  const CasoDialecto &c = GetParam();
  Entorno e;
  const Gramatica &g = compila(e, c.reglas);
  for (const char *f : c.aceptadas) EXPECT_TRUE(acepta(g, trozos(f))) << "'" << f << "'";
  for (const char *f : c.rechazadas) EXPECT_FALSE(acepta(g, trozos(f))) << "'" << f << "'";
  // No node is ever left without a label or a word.
  for (int i = 0; i < g.num_nodos; ++i) {
    EXPECT_STRNE(g.nodos[i].etiqueta, "");
    // ASSERT, because the next line follows this pointer.
    ASSERT_NE(g.nodos[i].palabra, nullptr);
    EXPECT_GT(g.nodos[i].palabra->num_estados, 0);
  }
}

// Some cases fix rules of this dialect that are easy to break. A // comment runs to the next
// semicolon and not to the end of the line, so it swallows "<b> = dos;" and leaves "<b> = tres;"
// as the definition. A line break inside a word joins its halves, giving "hola". When a rule is
// defined twice the first definition stands, and words written after a tag in the same alternative
// are dropped. Accented letters are single ISO 8859-1 bytes, hence the escapes.
INSTANTIATE_TEST_SUITE_P(
    Jsgf, Dialecto,
    testing::Values(
        CasoDialecto{"opcionales", "public <a> = [uno] [dos] tres;\n",
                     {"tres", "uno tres", "dos tres", "uno dos tres"}, {"dos uno tres", "uno"}},
        CasoDialecto{"comentario_sin_punto_y_coma",
                     "public <a> = uno <b>;\n// sin cierre\n<b> = dos;\n<b> = tres;\n",
                     {"uno tres"}, {"uno dos"}},
        CasoDialecto{"palabra_partida_en_dos_lineas", "public <a> = ho\nla | buenas\r\n tardes;\n",
                     {"hola", "buenas tardes"}, {"ho", "la"}},
        CasoDialecto{"regla_repetida_usa_la_primera",
                     "public <a> = <c> hierro;\n<c> = es de;\n<c> = est\xE1 formado por | est\xE1 hecho de;\n",
                     {"es de hierro"}, {"est\xE1 hecho de hierro", "hierro"}},
        CasoDialecto{"referencia_antes_de_definir", "public <a> = <b> y <b>;\n<b> = s\xED | no;\n",
                     {"s\xED y no", "no y no"}, {"s\xED"}},
        CasoDialecto{"vacios_sin_nodos", "public <a> = uno [] dos | ( ) | [ | ] tres;\n",
                     {"uno dos", "", "tres"}, {"uno"}},
        CasoDialecto{"grupos_sin_blancos", "public <a> = (uno|dos)[tres]cuatro;\n",
                     {"uno cuatro", "dos tres cuatro"}, {"cuatro"}},
        CasoDialecto{"signo_que_sigue_a_la_palabra", "public <a> = qu\xE9 tal? | bien;\n",
                     {"qu\xE9 tal?", "bien"}, {"qu\xE9 tal"}},
        CasoDialecto{"tras_el_tag_nada", "public <a> = uno {t} dos | tres;\n",
                     {"uno", "tres"}, {"uno dos"}},
        CasoDialecto{"regla_void", "public <a> = uno;\n<b> = <VOID>;\n<c> = <NULL>;\n",
                     {"uno"}, {}},
        CasoDialecto{"estrella_sobre_palabra_y_grupo", "public <a> = uno* (dos tres)+;\n",
                     {"dos tres", "uno uno dos tres dos tres"}, {"uno", "dos"}}),
    [](const testing::TestParamInfo<CasoDialecto> &i) { return std::string(i.param.nombre); });

// Issue 19: a grammar that is not valid is refused with a message; nothing is left out
// silently and no load ends with a grammar that can never be decoded.
struct CasoMalo {
  const char *nombre;
  const char *reglas;
  // Searched for anywhere in the output, so part of the message is enough.
  const char *mensaje;
};

class GramaticaMala : public testing::TestWithParam<CasoMalo> {};

TEST_P(GramaticaMala, SeRechazaConUnMensaje) {
  const CasoMalo &c = GetParam();
  Entorno e;
  // Loads the text directly instead of through compila, which expects the load to succeed.
  std::string r = e.escribe("g.jsgf", std::string("#JSGF V1.0;\ngrammar fsg.caso;\n") + c.reglas);
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find(c.mensaje), std::string::npos) << salida;
  // A refused grammar must not leave a partly built entry that would be counted as loaded.
  EXPECT_EQ(e.ri.num_gramaticas, 0);
}

// The first case has two errors, a stray ')' and a bad weight, and expects the message for the one
// that comes first. The comment left open at the end fails like an unfinished rule, because a
// comment also needs a semicolon to close it. An empty body is refused in private rules as well as
// in public ones.
INSTANTIATE_TEST_SUITE_P(
    Jsgf, GramaticaMala,
    testing::Values(
        CasoMalo{"elemento_no_valido", "public <a> = uno ) dos /x/ tres;\n",
                 "Fichero de entrada no valido (cierre sin apertura)"},
        CasoMalo{"peso_no_valido", "public <a> = uno /x/ tres;\n",
                 "Fichero de entrada no valido (peso no valido)"},
        CasoMalo{"peso_negativo", "public <a> = /-0.5/ uno | dos;\n", "peso no valido"},
        CasoMalo{"peso_sin_elemento", "public <a> = uno | dos /0.5/;\n", "peso sin elemento"},
        CasoMalo{"grupo_abierto", "public <a> = ( uno | dos;\n", "falta ')'"},
        CasoMalo{"opcional_abierto", "public <a> = uno [ dos;\n", "falta ']'"},
        CasoMalo{"referencia_abierta", "public <a> = uno <b;\n<b> = dos;\n", "falta '>'"},
        CasoMalo{"tag_abierto", "public <a> = uno {t | dos;\n", "falta '}'"},
        CasoMalo{"comillas_abiertas", "public <a> = \"uno dos;\n", "comillas sin cerrar"},
        CasoMalo{"comillas_vacias", "public <a> = \"\" uno;\n", "comillas vacias"},
        CasoMalo{"repeticion_sin_elemento", "public <a> = + uno;\n", "repeticion sin elemento"},
        CasoMalo{"regla_sin_punto_y_coma", "public <a> = uno;\npublic <b> = dos\n", "acaba sin ';'"},
        CasoMalo{"comentario_abierto_al_final", "public <a> = uno;\n// fin\n", "acaba sin ';'"},
        CasoMalo{"cuerpo_vacio", "public <a> = ;\n", "la regla 'a' no tiene cuerpo"},
        CasoMalo{"regla_privada_vacia", "public <a> = <b>;\n<b> =   ;\n", "la regla 'b' no tiene cuerpo"},
        CasoMalo{"regla_sin_igual", "public <a> uno;\n", "regla sin '<nombre> ='"},
        CasoMalo{"sin_regla_publica", "<a> = uno;\n",
                 "No hay ninguna regla publica. La gramatica no es correcta\n"},
        CasoMalo{"importacion_sin_nombre", "import colores;\npublic <a> = uno;\n",
                 "importacion sin '<paquete.regla>'"}),
    [](const testing::TestParamInfo<CasoMalo> &i) { return std::string(i.param.nombre); });

// A path longer than the path buffers is refused, never cut to another file's name.
TEST(Jsgf, RutaDemasiadoLargaSeRechaza) {
  Entorno e;
  // 5 + 1100 + 5 = 1110 characters, over the limit of 1023 that the message states.
  const std::string larga = "/tmp/" + std::string(1100, 'g') + ".jsgf";
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, larga.c_str(), nullptr, 0), 0);
  // The same path goes through each of the three ways in: the first and the second path argument
  // of reco_lee_leng, and reco_lee_conf.
  EXPECT_EQ(reco_lee_leng(&e.ri, nullptr, larga.c_str(), 0), 0);
  EXPECT_EQ(reco_lee_conf(&e.ri, larga.c_str()), 0);
  const std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("ERROR: la ruta pasa de 1023 caracteres"), std::string::npos) << salida;
  EXPECT_EQ(e.ri.num_gramaticas, 0);
}

TEST(Jsgf, PalabraEntreComillas) {
  Entorno e;
  const Gramatica &g = compila(e, "public <a> = \"buenos   dias\" | hola;\n");
  // Quoted words form one node, and the run of spaces between them is reduced to one.
  EXPECT_NE(nodo(g, "buenos dias"), -1);
  // The word list is written by hand because trozos would split the label at its space.
  EXPECT_TRUE(acepta(g, {"buenos dias"}));
  EXPECT_TRUE(acepta(g, trozos("hola")));
}

TEST(Jsgf, VariasReglasPublicas) {
  Entorno e;
  const Gramatica &g = compila(e, "public <a> = uno;\npublic <b> = uno | dos;\n");
  std::vector<std::string> volcado = lineas(lee(e.ruta("g.gram")));
  // Each public rule is dumped as a sub-network with its own #FSG header.
  EXPECT_EQ(std::count(volcado.begin(), volcado.end(), "#FSG"), 2);
  // The second sub-network's arcs lead into the first one's nodes of the same label and
  // occurrence; its "dos" leads to the first "<fin>".
  int ini2 = nodo(g, "<ini>");
  // This is the first rule's start node; acepta begins its walk at index 0, so it has to be there.
  ASSERT_EQ(ini2, 0);
  int segundo_ini = -1;
  for (int i = 1; i < g.num_nodos; ++i)
    if (std::string(g.nodos[i].etiqueta) == "<ini>") segundo_ini = i;
  // Stops if no second start node was found, since -1 would be used as an index below.
  ASSERT_GT(segundo_ini, 0);
  EXPECT_EQ(std::string(g.nodos[segundo_ini].regla), "b");
  for (int a = 0; a < g.nodos[segundo_ini].num_sucesores; ++a) {
    if (std::string(g.nodos[segundo_ini].sucesores[a].etiqueta) == "uno") {
      // nodo returns occurrence 0, which belongs to rule "a"; the arc from the second start must
      // point to that node and not to the one built for "b".
      EXPECT_EQ(g.nodos[segundo_ini].sucesores[a].indice, nodo(g, "uno"));
    }
  }
}

TEST(Jsgf, Importacion) {
  Entorno e;
  // An empty name gives the folder with a slash at its end, so a file name can be appended
  // directly further on.
  std::string carpeta = e.ruta("");
  e.escribe("colores.jsgf", "#JSGF V1.0;\ngrammar colores;\npublic <color> = rojo | azul;\n<tono> = claro;\n");
  setenv("GRAMATICA", carpeta.c_str(), 1);
  // Imported rules can be named with their package, as <colores.color>, or without it, as <tono>.
  // The latter is not public in its own file and still resolves.
  const Gramatica &g = compila(e, "import <colores.*>;\npublic <a> = <colores.color> <tono>;\n");
  EXPECT_TRUE(acepta(g, trozos("rojo claro")));
  // Removes the grammar that loaded; the remaining loads are meant to fail.
  free_leng(&e.ri, -1);
  // GRAMATICA must name a folder, and the package name cannot reach outside it.
  setenv("GRAMATICA", (carpeta + "colores.jsgf").c_str(), 1);
  std::string r = e.escribe("h.jsgf", "#JSGF V1.0;\ngrammar g.h;\nimport <colores.*>;\npublic <a> = <color>;\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("no se puede importar"), std::string::npos) << salida;
  setenv("GRAMATICA", carpeta.c_str(), 1);
  r = e.escribe("i.jsgf", "#JSGF V1.0;\ngrammar g.i;\nimport <../colores.*>;\npublic <a> = <color>;\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("no se puede importar"), std::string::npos) << salida;
  // The environment belongs to the whole process, so the variable would otherwise reach tests that
  // run later.
  unsetenv("GRAMATICA");
}

TEST(Jsgf, DemasiadoGrandeSeRechaza) {
  Entorno e;
  // Each level doubles the words: 2^20 copies would exhaust memory; the compiler refuses.
  std::string reglas = "public <a> = <r0>;\n";
  // Writes <r0> = <r1> <r1>; and so on up to <r19> = <r20> <r20>;. The source stays very short, so
  // the refusal has to depend on the expanded size and not on the length of the file.
  for (int i = 0; i < 20; ++i)
    reglas += "<r" + std::to_string(i) + "> = <r" + std::to_string(i + 1) + "> <r" +
              std::to_string(i + 1) + ">;\n";
  reglas += "<r20> = uno;\n";
  std::string r = e.escribe("g.jsgf", "#JSGF V1.0;\ngrammar g.grande;\n" + reglas);
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("es demasiado grande"), std::string::npos) << salida;
}

// The three game grammars written by the application, and the phrasings they accept with filler
// phonemes around them.
struct CasoJuego {
  // Names both the fixture and the copy in the temporary folder. The part before the first dot is
  // also the expected grammar name and the suffix of the test's name.
  const char *fichero;
  std::vector<const char *> aceptadas;
  std::vector<const char *> rechazadas;
};

class GramaticaJuego : public testing::TestWithParam<CasoJuego> {};

TEST_P(GramaticaJuego, AceptaLasFrases) {
  const CasoJuego &c = GetParam();
  Entorno e;
  // Given before the load, because loading already ties each node to its word, and the filler
  // words come from this vocabulary.
  e.opcion("-v" + fixture("relleno.voc"));
  std::string r = e.escribe(c.fichero, lee(fixture(c.fichero)));
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  std::string nombre = c.fichero;
  EXPECT_EQ(std::string(g.nombre), nombre.substr(0, nombre.find('.')));
  for (const char *f : c.aceptadas) {
    EXPECT_TRUE(acepta(g, trozos(f))) << "'" << f << "'";
    // Filler is allowed before and after the phrase. For the empty phrase this leaves two spaces
    // in a row, which trozos skips, so the words are just a, rr and tS.
    EXPECT_TRUE(acepta(g, trozos(std::string("a rr ") + f + " tS"))) << "'" << f << "' con relleno";
  }
  for (const char *f : c.rechazadas) EXPECT_FALSE(acepta(g, trozos(f))) << "'" << f << "'";
  // The filler words are the vocabulary's one-unit entries, and carry their own tags.
  int rr = nodo(g, "rr");
  ASSERT_NE(rr, -1);
  EXPECT_STREQ(g.nodos[rr].palabra->nombre, "rr");
  // The word's single unit is enclosed by a "#" on each side, which makes three units and 1 + 3 +
  // 1 = 5 states.
  EXPECT_EQ(g.nodos[rr].palabra->num_unidades, 3);
  EXPECT_EQ(g.nodos[rr].palabra->num_estados, 5);  // # rr(3 states) #
  EXPECT_STREQ(g.nodos[rr].tags, "rr");
}

// The rejected phrases stay close to accepted ones to show where each grammar stops: "un perro"
// passes but "un mascota" does not, and "es roja" passes but "es dulce" does not. An empty phrase
// in the accepted list means that filler alone is a valid utterance.
INSTANTIATE_TEST_SUITE_P(
    Jsgf, GramaticaJuego,
    testing::Values(
        CasoJuego{"perro.jsgf",
                  {"perro", "un perro", "el perro", "los perros", "esto es una mascota",
                   "esto es perro", "mascotas", ""},
                  {"un mascota", "una perro", "esto perro", "perro perro"}},
        CasoJuego{"manzana.jsgf",
                  {"roja", "es roja", "es de color roja", "dulce", "sabe dulce",
                   "su sabor es dulce", "tiene sabor dulce", "color roja"},
                  {"es de roja", "sabe roja", "es dulce"}},
        CasoJuego{"inicial.jsgf", {"abrir puerta", "cerrar puerta", ""},
                  {"abrir", "puerta", "abrir cerrar puerta"}}),
    [](const testing::TestParamInfo<CasoJuego> &i) {
      std::string n = i.param.fichero;
      return n.substr(0, n.find('.'));
    });

}  // namespace
