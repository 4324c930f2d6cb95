// Vocabulary files, unit look-up, binding and word-model compilation.
#include <cmath>
#include <cstring>

#include "lenguaje_prueba.h"
#include "vocabulario.h"

using prueba::Entorno;

namespace {

// Matches the name byte for byte and returns the first hit, or nullptr when the word is absent.
// The result points into the grammar's own array, so it must not outlive the grammar.
const PalabraVoc *palabra(const Gramatica &g, const char *nombre) {
  for (int i = 0; i < g.vocabulario.num_palabras; ++i)
    if (std::strcmp(g.vocabulario.palabras[i].nombre, nombre) == 0) return &g.vocabulario.palabras[i];
  return nullptr;
}

// Builds strings so that two unit lists compare by text and print readably when a check fails.
std::vector<std::string> unidades(const PalabraVoc &p) {
  std::vector<std::string> r;
  for (int i = 0; i < p.num_unidades; ++i) r.push_back(p.unidades[i]);
  return r;
}

// Loads the isolated-word grammar over `voc` (every word of the file becomes a node).
const Gramatica &carga(Entorno &e, const std::string &voc, std::string *salida = nullptr) {
  e.vocabulario(voc);
  // Output is captured around the load alone, and the capture is closed before the check below so
  // that a failure can show what the loader printed.
  testing::internal::CaptureStdout();
  int r = reco_lee_leng(&e.ri, "aisladas", nullptr, 0);
  std::string s = testing::internal::GetCapturedStdout();
  if (salida) *salida = s;
  EXPECT_EQ(r, 1) << s;
  // EXPECT_EQ does not stop on failure, so this line is reached even after a failed load. The
  // reference belongs to `e`, which the caller must keep alive while using it.
  return e.g(0);
}

// Successor lists of a word's states as (state -> [(next, log10 p)]).
struct Arco {
  int a;
  int b;
  double lp;
};
// Flattens the lists by state and then by successor slot. Expected lists must follow that same
// order, because espera_transiciones compares them index by index.
std::vector<Arco> transiciones(const PalabraVoc &p) {
  std::vector<Arco> r;
  for (int s = 0; s < p.num_estados; ++s)
    for (int k = 0; k < p.info_estados[s].num_sucesores; ++k)
      r.push_back({s, p.info_estados[s].sucesores[k], p.info_estados[s].log_trans[k]});
  return r;
}

void espera_transiciones(const PalabraVoc &p, const std::vector<Arco> &esperadas) {
  std::vector<Arco> t = transiciones(p);
  // The sizes must agree before the loop indexes both vectors. ASSERT leaves only this helper, so
  // the calling test carries on after a mismatch.
  ASSERT_EQ(t.size(), esperadas.size()) << p.nombre;
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].a, esperadas[i].a) << p.nombre << " arco " << i;
    EXPECT_EQ(t[i].b, esperadas[i].b) << p.nombre << " arco " << i;
    EXPECT_NEAR(t[i].lp, esperadas[i].lp, 1e-5) << p.nombre << " arco " << i;
  }
}

const double l6 = std::log10(0.6), l4 = std::log10(0.4);

TEST(Vocabulario, PalabrasEspeciales) {
  for (bool con_I : {false, true}) {
    Entorno e(con_I ? std::vector<std::string>{"-I"} : std::vector<std::string>{});
    const Gramatica &g = carga(e, "uno u n o\n");
    // The two special words occupy indices 0 and 1 although the file does not list them; words
    // read from the file start at index 2.
    const PalabraVoc &ini = g.vocabulario.palabras[0];
    const PalabraVoc &fin = g.vocabulario.palabras[1];
    EXPECT_STREQ(ini.nombre, "#_<ini>");
    EXPECT_STREQ(fin.nombre, "#_<fin>");
    // The parentheses around each vector keep the commas inside its braces from being taken as
    // separators between macro arguments.
    EXPECT_EQ(unidades(ini), con_I ? (std::vector<std::string>{"S", "#"}) : (std::vector<std::string>{"S"}));
    EXPECT_EQ(ini.num_finales, con_I ? 2 : 1);
    // The last state comes first in `finales`. With -I the list is {1, 0}, without it just {0}.
    EXPECT_EQ(ini.finales[0], ini.num_estados - 1);
    if (con_I) {
      // S -> # chained: S keeps its self-loop, leaves with 0.4; the two states are final.
      espera_transiciones(ini, {{0, 0, l6}, {0, 1, l4}, {1, 1, l6}});
      EXPECT_EQ(ini.finales[1], 0);
    } else {
      espera_transiciones(ini, {{0, 0, l6}});
    }
  }
}

// The shape of a word read from a file: unit positions, states and final states.
struct CasoPalabra {
  // Also becomes the suffix of the generated test name, so it must be unique and hold only
  // letters, digits and underscores.
  const char *nombre;
  const char *linea;       // vocabulary text
  const char *palabra;     // word looked up
  // Every unit position, including the boundary "#" units that the text line does not contain. A
  // line with no units still gives {"#", "#"}.
  std::vector<std::string> unidades;
  int estados;
  // Order matters: the last state is listed first, and -I adds the one before it, as in {5, 4} for
  // a six-state word.
  std::vector<int> finales;
  bool con_I;
};

class FormaPalabra : public testing::TestWithParam<CasoPalabra> {};

TEST_P(FormaPalabra, UnidadesEstadosYFinales) {
  const CasoPalabra &c = GetParam();
  Entorno e(c.con_I ? std::vector<std::string>{"-I"} : std::vector<std::string>{});
  const Gramatica &g = carga(e, c.linea);
  const PalabraVoc *p = palabra(g, c.palabra);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(unidades(*p), c.unidades);
  EXPECT_EQ(p->num_estados, c.estados);
  // Guards the indexing of p->finales in the loop below.
  ASSERT_EQ(p->num_finales, static_cast<int>(c.finales.size()));
  for (std::size_t i = 0; i < c.finales.size(); ++i) EXPECT_EQ(p->finales[i], c.finales[i]);
  // A loaded word is held in its compiled form: the per-state information is present and the unit
  // matrix is null.
  EXPECT_EQ(p->matriz_unidades, nullptr);
  ASSERT_NE(p->info_estados, nullptr);
  for (int s = 0; s < p->num_estados; ++s) EXPECT_EQ(p->num_gaussianas[s], 1);
}

// The state count is the sum over the units: "a" and the two sub-phonemes give three states each,
// the other units one. So "ala" has 1 + 3 + 1 + 3 + 1 = 9. A carriage return directly after the
// word stays in its name, while one after the units is dropped. An <idem> line adds its units
// before the single closing "#" instead of creating another word.
INSTANTIATE_TEST_SUITE_P(
    Vocabulario, FormaPalabra,
    testing::Values(
        CasoPalabra{"simple", "uno u n o\n", "uno", {"#", "u", "n", "o", "#"}, 5, {4}, false},
        CasoPalabra{"tres_estados", "ala a l a\n", "ala", {"#", "a", "l", "a", "#"}, 9, {8}, false},
        CasoPalabra{"sin_unidades", "nada\n", "nada", {"#", "#"}, 2, {1}, false},
        CasoPalabra{"sin_unidades_I", "nada\n", "nada", {"#", "#", "#"}, 3, {2, 1}, true},
        CasoPalabra{"cr_en_la_palabra", "nada\r\n", "nada\r", {"#", "#"}, 2, {1}, false},
        CasoPalabra{"cr_tras_unidades", "uno u n o\r\n", "uno", {"#", "u", "n", "o", "#"}, 5, {4}, false},
        CasoPalabra{"con_I", "uno u n o\n", "uno", {"#", "u", "n", "o", "#", "#"}, 6, {5, 4}, true},
        CasoPalabra{"idem", "uno u n o\n<idem> u n\n", "uno", {"#", "u", "n", "o", "u", "n", "#"}, 7, {6}, false},
        CasoPalabra{"acentos_y_guion", "cami\xF3n_x k a m j o n\n", "cami\xF3n_x", {"#", "k", "a", "m", "j", "o", "n", "#"}, 10, {9}, false},
        CasoPalabra{"b_minuscula", "bobo b o b o\n", "bobo", {"#", "b", "o", "b", "o", "#"}, 6, {5}, false},
        CasoPalabra{"subfonema_a_la_izquierda", "x /x<a/\n", "x", {"#", "/x<a/", "#"}, 5, {4}, false},
        CasoPalabra{"subfonema_a_la_derecha", "x /a>x/\n", "x", {"#", "/a>x/", "#"}, 5, {4}, false}),
    [](const testing::TestParamInfo<CasoPalabra> &i) { return std::string(i.param.nombre); });

TEST(Vocabulario, UnidadesDeVariosEstadosSeEncadenan) {
  // "ala": # (1 state) a (3 states) l (1) a (3) # (1). Inside a unit its own transitions; from
  // the last state of one unit to the first state of the next, 1 - self-loop = 0.4. No
  // self-loop on the first state nor on the closing boundary state.
  Entorno e;
  const Gramatica &g = carga(e, "ala a l a\n");
  const PalabraVoc &p = *palabra(g, "ala");
  // State numbers: opening # is 0, the first a is 1 to 3, l is 4, the second a is 5 to 7 and the
  // closing # is 8. That makes one arc from state 0, two from each of states 1 to 7 and none from
  // state 8, 15 in all.
  espera_transiciones(p, {{0, 1, l4},
                          {1, 1, l6}, {1, 2, l4},
                          {2, 2, l6}, {2, 3, l4},
                          {3, 3, l6}, {3, 4, l4},
                          {4, 4, l6}, {4, 5, l4},
                          {5, 5, l6}, {5, 6, l4},
                          {6, 6, l6}, {6, 7, l4},
                          {7, 7, l6}, {7, 8, l4}});
  // Every state points at its model state's mixture and shared likelihood cell.
  const ModeloHMM *a = nullptr;
  // The model is looked up by name, so the test does not depend on the order of the models.
  for (int m = 0; m < e.ri.unidades->num_modelos; ++m)
    if (std::strcmp(e.ri.modelos[m].nombre, "a") == 0) a = &e.ri.modelos[m];
  ASSERT_NE(a, nullptr);
  // Offsets 1 and 5 are the first states of the two a's. Both must hold the same cell address, so
  // a likelihood stored through one occurrence is seen by the other.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(p.info_estados[1 + k].verosimilitud, a->estados[k].cache);
    EXPECT_EQ(p.info_estados[5 + k].verosimilitud, a->estados[k].cache);
    // These are address comparisons: the word refers to the model's data instead of copying it, so
    // the models must stay loaded while the word is in use.
    EXPECT_EQ(p.info_estados[1 + k].mezcla, a->estados[k].mezcla);
    EXPECT_EQ(p.info_estados[1 + k].pesos, a->estados[k].mezcla->pesos);
    EXPECT_EQ(p.info_estados[1 + k].medias[0], a->estados[k].mezcla->gauss[0].medias);
    EXPECT_EQ(p.info_estados[1 + k].cte_gauss, a->estados[k].mezcla->cte_gauss);
  }
}

TEST(Vocabulario, PronunciacionAlternativaDivideLaSalida) {
  // uno: # u n o | u n  -> position 0 leads to 1 and to 4 with 0.5 each; both branch ends
  // lead to the closing #.
  Entorno e;
  const Gramatica &g = carga(e, "uno u n o\n<idem> u n\n");
  const PalabraVoc &p = *palabra(g, "uno");
  // The exit probability 0.4 is shared equally between the two successors: 0.4 * 0.5 = 0.2, about
  // -0.699 as a log.
  const double salida_mitad = std::log10(0.4 * 0.5);
  // The second pronunciation is numbered after the first: u n o are states 1 to 3, u n are 4 and
  // 5, and the closing # is 6. State 3 therefore jumps over the second branch to 6.
  espera_transiciones(p, {{0, 1, salida_mitad}, {0, 4, salida_mitad},
                          {1, 1, l6}, {1, 2, l4},
                          {2, 2, l6}, {2, 3, l4},
                          {3, 3, l6}, {3, 6, l4},
                          {4, 4, l6}, {4, 5, l4},
                          {5, 5, l6}, {5, 6, l4}});  // the closing # has no self-loop
}

TEST(Vocabulario, LineasRechazadas) {
  Entorno e;
  std::string salida;
  // 1106 characters in all, long enough for the reader to reject the line.
  std::string larga = "larga " + std::string(1100, 'a');
  const Gramatica &g =
      carga(e, "uno u n o\n\n   \r\n" + larga + "\n<idem> u\ndos D o s\n", &salida);
  EXPECT_NE(salida.find("la linea 2 del fichero de vocabulario"), std::string::npos) << salida;
  EXPECT_NE(salida.find("la linea 3 del fichero de vocabulario"), std::string::npos);
  EXPECT_NE(salida.find("la linea 4 del fichero de vocabulario"), std::string::npos);
  EXPECT_NE(salida.find("la linea 5 del fichero de vocabulario"), std::string::npos);
  EXPECT_NE(salida.find("vocabulario.voc"), std::string::npos);
  // The load goes on: uno and dos are there, nothing else.
  ASSERT_EQ(g.vocabulario.num_palabras, 4);
  EXPECT_STREQ(g.vocabulario.palabras[2].nombre, "uno");
  EXPECT_STREQ(g.vocabulario.palabras[3].nombre, "dos");
}

TEST(Vocabulario, UnidadDesconocidaHaceFallarLaCarga) {
  Entorno e;
  // Unlike a malformed line, which is skipped, one unknown unit rejects the whole load, even
  // though "uno" is valid.
  e.vocabulario("uno u n o\nraro u q\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, "aisladas", nullptr, 0), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("Error, q  la unidad no existe\n"), std::string::npos) << salida;
  EXPECT_EQ(e.ri.num_gramaticas, 0);
  // A sub-phoneme whose reduced form is missing is named by that reduced form.
  e.vocabulario("raro /u<q/\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, "aisladas", nullptr, 0), 0);
  salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("Error, /q/  la unidad no existe\n"), std::string::npos) << salida;
}

TEST(Vocabulario, BuscaPalabra) {
  PalabraVoc v[4]{};
  std::strcpy(v[0].nombre, "#_<ini>");
  std::strcpy(v[1].nombre, "#_<fin>");
  std::strcpy(v[2].nombre, "Casa");
  std::strcpy(v[3].nombre, "casa");
  struct {
    const char *texto;
    int indice;
  } casos[] = {{"<ini>", 0}, {"#_<ini>", 0}, {"<fin>", 1}, {"casa", 3},
               {"Casa", 2},  {"CASA", -1},   {"#_casa", -1}, {"", -1}};
  // The index must give the same answers as the linear search. Names are case-sensitive, and
  // "<ini>" finds "#_<ini>", but the prefix is not ignored in general: "#_casa" does not find
  // "casa".
  sendrel::IndicePalabras indice;
  for (int i = 0; i < 4; ++i) indice.anade(v[i], i);
  for (const auto &c : casos) {
    EXPECT_EQ(sendrel::busca_palabra(c.texto, v, 4), c.indice) << c.texto;
    EXPECT_EQ(indice.busca(c.texto), c.indice) << c.texto;
  }
}

// Binding grammar labels to words: converter spelling first, then as written, otherwise
// transcribed and stored under the label as written.
TEST(Vocabulario, EnlaceConLaOrtografiaDelConversor) {
  Entorno e;
  // One word is in the converter's spelling, with an apostrophe before the accented vowel, and the
  // other has the accented letter as a Latin-1 byte, so each of the two look-ups has a word to
  // find.
  e.vocabulario("cami'on k a m j o n\nb\xFAho B u o\n");
  // A finite-state file: its labels may hold '_' (JSGF words cannot).
  std::string r = e.escribe("g.fsg",
                            "#FSG\n#BEGIN\n"
                            "1 Unidad: <ini> {x} 0 1\nSucesores: cami\xF3n 0 1 b\xFAho 0 1 ca_sa 0 1 ni\xF1o 0 1\n"
                            "2 Unidad: cami\xF3n {x} 0 1\nSucesores:\n"
                            "3 Unidad: b\xFAho {x} 0 1\nSucesores:\n"
                            "4 Unidad: ca_sa {x} 0 1\nSucesores:\n"
                            "5 Unidad: ni\xF1o {x} 0 1\nSucesores:\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  std::string salida = testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  auto de = [&](const char *etiqueta) -> const PalabraVoc * {
    // Stands in for a label without a node, so the checks below fail on an empty name instead of
    // dereferencing a bad index.
    static const PalabraVoc nada{};
    int n = prueba::nodo(g, etiqueta);
    EXPECT_GE(n, 0) << etiqueta << "\n" << salida;
    return n < 0 ? &nada : g.nodos[n].palabra;
  };
  EXPECT_STREQ(de("cami\xF3n")->nombre, "cami'on");  // found in the converter's spelling
  EXPECT_STREQ(de("b\xFAho")->nombre, "b\xFAho");    // found as written
  // Transcribed from the converter's spelling, stored as written.
  EXPECT_STREQ(de("ca_sa")->nombre, "ca_sa");
  // The converter's spelling drops the underscore, so the message says "casa" while the stored
  // word keeps "ca_sa".
  EXPECT_NE(salida.find("casa: k a s a"), std::string::npos) << salida;
  EXPECT_STREQ(de("ni\xF1o")->nombre, "ni\xF1o");
  EXPECT_NE(salida.find("ni~no: n i J o"), std::string::npos) << salida;
  EXPECT_EQ(unidades(*de("ni\xF1o")), (std::vector<std::string>{"#", "n", "i", "J", "o", "#"}));
}

TEST(Vocabulario, TranscripcionEnSubfonemas) {
  Entorno e({"-cS"});
  std::string r = e.escribe("g.jsgf", "#JSGF V1.0;\ngrammar g.sub;\npublic <a> = casa;\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("casa: /#<k/ /k/ /k>a/"), std::string::npos) << salida;
  const PalabraVoc *p = palabra(e.g(0), "casa");
  ASSERT_NE(p, nullptr);
  // Four phonemes of three sub-phonemes each, plus the two boundary units: 4 * 3 + 2 = 14.
  EXPECT_EQ(p->num_unidades, 14);
  EXPECT_STREQ(p->unidades[1], "/#<k/");
}

TEST(Vocabulario, EtiquetaQueNoSeTranscribeSeDejaFuera) {
  Entorno e;
  e.vocabulario("uno u n o\n");
  // The label that cannot be transcribed is optional, so a path from the first uno to the second
  // exists without it.
  std::string r = e.escribe("g.jsgf", "#JSGF V1.0;\ngrammar g.fuera;\npublic <a> = uno [ \xBF ] uno;\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("no se puede transcribir"), std::string::npos) << salida;
  EXPECT_NE(salida.find(r), std::string::npos);
  const Gramatica &g = e.g(0);
  EXPECT_EQ(prueba::nodo(g, "\xBF"), -1);
  EXPECT_TRUE(prueba::acepta(g, {"uno", "uno"}));
  // Dropping the label must not leave a node without a word, since code that walks the nodes reads
  // through `palabra`.
  for (int i = 0; i < g.num_nodos; ++i) ASSERT_NE(g.nodos[i].palabra, nullptr);
}

}  // namespace
