// Grammar slots: loading, the table, linking, release, the built-in networks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "lenguaje_prueba.h"

using prueba::acepta;
using prueba::arcos;
using prueba::Entorno;
using prueba::nodo;

namespace {

// Smallest useful finite-state network: "<ini>" branches to "uno" or "dos" at 0.5 each and both
// lead straight to "<fin>", so it accepts exactly one word. A node line holds number, label, tags
// in braces, instance and weight; an arc is a label, an instance and a probability.
const char *kFsg3 =
    "#FSG\nGRAMMAR tres\n#BEGIN\n"
    "1 Unidad: <ini> {<NADA>} 0 1.0\nSucesores: uno 0 0.5 dos 0 0.5\n"
    "2 Unidad: uno {u} 0 1.0\nSucesores: <fin> 0 1.0\n"
    "3 Unidad: dos {d} 0 1.0\nSucesores: <fin> 0 1.0\n"
    "4 Unidad: <fin> {<NADA>} 0 1.0\nSucesores:\n";

TEST(Red, SinGramaticasNoCargaNadaYEsExito) {
  Entorno e;
  EXPECT_EQ(reco_lee_leng(&e.ri, nullptr, nullptr, 0), 1);
  EXPECT_EQ(e.ri.num_gramaticas, 0);
  // An unknown name gives -2, which can't be mistaken for an index, and an empty table gives the
  // same answer.
  EXPECT_EQ(numero_gramatica(&e.ri, "x"), -2);
}

TEST(Red, CargaEnlazaYLiberaConRutas) {
  Entorno e;
  e.vocabulario("uno u n o\ndos D o s\n");
  std::string a = e.escribe("a.fsg", kFsg3);
  // The replace starts right after "GRAMMAR " and covers the 4 letters of "tres", so this file
  // differs from the first in its name alone.
  std::string b = e.escribe("b.fsg", std::string(kFsg3).replace(std::strlen("#FSG\nGRAMMAR "), 4, "otra"));
  std::string c = e.escribe("c.fsg", kFsg3);
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, a.c_str(), nullptr, 0), 1);
  ASSERT_EQ(reco_lee_leng(&e.ri, b.c_str(), nullptr, 0), 1);
  // The third file repeats the name "tres", which sets up the duplicate lookup below; loading it
  // is no error and it gets its own slot.
  ASSERT_EQ(reco_lee_leng(&e.ri, c.c_str(), nullptr, 0), 1);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("Gramatica: " + a), std::string::npos);
  ASSERT_EQ(e.ri.num_gramaticas, 3);
  // Paths passed straight to the loader are recorded in the options too, so entry i of this list
  // belongs to grammar i. The release checks below depend on that pairing.
  EXPECT_EQ(e.ri.flags->num_gramaticas_fich, 3);
  EXPECT_EQ(e.ri.analisis->hay_gramatica, 1);
  // Same name twice: the lower index.
  EXPECT_EQ(numero_gramatica(&e.ri, "tres"), 0);
  EXPECT_EQ(numero_gramatica(&e.ri, "otra"), 1);
  // The lookup is case sensitive: "Tres" is not "tres".
  EXPECT_EQ(numero_gramatica(&e.ri, "Tres"), -2);

  const Gramatica &g = e.g(0);
  EXPECT_STREQ(g.tipo, "FSG");
  EXPECT_EQ(g.activa, 1);
  ASSERT_EQ(g.num_nodos, 4);
  // Every arc linked, log_prob = log10(prob); every node bound into its own vocabulary.
  for (int i = 0; i < g.num_nodos; ++i) {
    for (int k = 0; k < g.nodos[i].num_sucesores; ++k) {
      const Sucesor &s = g.nodos[i].sucesores[k];
      // The two range checks are fatal on purpose: the next check uses the index to reach into the
      // node array, so a bad one must stop the test first.
      ASSERT_GE(s.indice, 0);
      ASSERT_LT(s.indice, g.num_nodos);
      EXPECT_STREQ(g.nodos[s.indice].etiqueta, s.etiqueta);
      EXPECT_FLOAT_EQ(s.log_prob, std::log10(s.prob));
    }
    ASSERT_NE(g.nodos[i].palabra, nullptr);
    // The word pointer must fall inside this grammar's own array, from its first entry up to but
    // not including its end. Whatever moves that array has to bind the nodes again, or these
    // pointers dangle.
    EXPECT_GE(g.nodos[i].palabra, g.vocabulario.palabras);
    EXPECT_LT(g.nodos[i].palabra, g.vocabulario.palabras + g.vocabulario.num_palabras);
  }
  // log10(1) is exactly 0, so a plain comparison will do here; the other arcs, such as log10(0.5),
  // about -0.301, need the float tolerance.
  EXPECT_EQ(g.nodos[1].sucesores[0].log_prob, 0.0f);  // probability 1.0
  EXPECT_STREQ(g.nodos[1].tags, "u");
  EXPECT_STREQ(g.nodos[1].regla, "uno");
  EXPECT_TRUE(acepta(g, {"uno"}));
  EXPECT_TRUE(acepta(g, {"dos"}));
  // Neither word has an arc to the other, so a second word finds no path.
  EXPECT_FALSE(acepta(g, {"uno", "dos"}));

  // Releasing grammar 0 of three renumbers the others with their paths.
  EXPECT_EQ(free_leng(&e.ri, 3), -1);
  // -2 is the nearest negative that is refused, because -1 is the request to release all the
  // grammars. A refused call leaves the three grammars in place, as the count after the next
  // release confirms.
  EXPECT_EQ(free_leng(&e.ri, -2), -1);
  // The remaining grammars move down one slot, so an index or reference taken before this call no
  // longer names the same grammar. That is why slot 0 is fetched again below.
  EXPECT_EQ(free_leng(&e.ri, 0), 0);
  ASSERT_EQ(e.ri.num_gramaticas, 2);
  EXPECT_STREQ(e.g(0).nombre, "otra");
  EXPECT_EQ(e.ri.flags->num_gramaticas_fich, 2);
  EXPECT_EQ(std::string(e.ri.flags->gramaticas_fich[0]), b);
  EXPECT_EQ(std::string(e.ri.flags->gramaticas_fich[1]), c);
  EXPECT_EQ(free_leng(&e.ri, -1), 0);
  EXPECT_EQ(e.ri.num_gramaticas, 0);
  // Releasing everything also drops the table itself, so the pointer goes back to null along with
  // the zero count.
  EXPECT_EQ(e.ri.gramaticas, nullptr);
}

TEST(Red, CargaLaListaDeOpcionesG) {
  Entorno e;
  e.vocabulario("uno u n o\ndos D o s\n");
  std::string a = e.escribe("a.fsg", kFsg3);
  // "aisladas" is a keyword and not a path: it asks for a network built from the vocabulary. It
  // takes a place in the -g list like a file does, so the file added next lands in slot 1.
  e.opcion("-gaisladas");
  e.opcion("-g" + a);
  testing::internal::CaptureStdout();
  // With no path given, the loader works through the -g options in the order they were added.
  ASSERT_EQ(reco_lee_leng(&e.ri, nullptr, nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(e.ri.num_gramaticas, 2);
  // Isolated words: one node per word, "<ini>" to every word with 1/(words - 2).
  const Gramatica &ais = e.g(0);
  EXPECT_STREQ(ais.nombre, "");
  EXPECT_STREQ(ais.tipo, "FSG");
  // The vocabulary holds "<ini>", "<fin>", "uno" and "dos" in that order, so the spoken words
  // start at index 2 and each start arc gets 1/(4 - 2) = 0.5.
  ASSERT_EQ(ais.num_nodos, 4);
  EXPECT_STREQ(ais.nodos[0].etiqueta, "<ini>");
  EXPECT_STREQ(ais.nodos[1].etiqueta, "<fin>");
  EXPECT_EQ(arcos(ais, 0), (std::vector<std::string>{"uno", "dos"}));
  EXPECT_FLOAT_EQ(ais.nodos[0].sucesores[0].prob, 0.5f);
  EXPECT_EQ(ais.nodos[1].num_sucesores, 0);
  EXPECT_EQ(arcos(ais, 2), (std::vector<std::string>{"<fin>"}));
  // Node i stands for vocabulary word i, so the node for "uno" points at entry 2.
  EXPECT_EQ(ais.nodos[2].palabra, &ais.vocabulario.palabras[2]);
  // A generated node has no rule name, whereas nodes read from a finite-state file carry their
  // label there. Code that reads this field must allow for null.
  EXPECT_EQ(ais.nodos[0].regla, nullptr);
  EXPECT_STREQ(e.g(1).nombre, "tres");
  // A further call finds nothing new to load.
  EXPECT_EQ(reco_lee_leng(&e.ri, nullptr, nullptr, 0), 1);
  EXPECT_EQ(e.ri.num_gramaticas, 2);
}

TEST(Red, AisladasSobreTresPalabras) {
  Entorno e;
  e.vocabulario("uno u n o\ndos D o s\ntres t r e s\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, "aisladas", nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  // Three listed words plus the two markers make five, so the start node has 5 - 2 = 3 arcs of 1/3
  // each.
  ASSERT_EQ(g.nodos[0].num_sucesores, 3);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(g.nodos[0].sucesores[k].prob, 1.0f / 3);
}

// Load failures: message, result 0, the table as it was, nothing leaked (checked by the
// sanitizer build).
struct CasoFallo {
  // Also becomes the suffix of the test's name, so it must be unique in the list and keep to
  // letters, digits and underscores, the characters GoogleTest accepts.
  const char *nombre;
  const char *contenido;  // null: the file does not exist
  // A fragment to look for, not the whole message, so text around it may change freely.
  const char *mensaje;
  bool a_error;           // the message goes to the error stream
};

class FalloCarga : public testing::TestWithParam<CasoFallo> {};

TEST_P(FalloCarga, FallaSinDejarNada) {
  const CasoFallo &c = GetParam();
  Entorno e;
  e.vocabulario("uno u n o\n");
  // A good grammar goes in first, so that the failed load has something it could damage.
  std::string buena = e.escribe("buena.fsg", kFsg3);
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, buena.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  std::string ruta = c.contenido ? e.escribe("mala.txt", c.contenido) : e.ruta("no_existe.fsg");
  // Both streams are captured because the case decides which of them carries the message, and both
  // are printed if it is not found.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(reco_lee_leng(&e.ri, ruta.c_str(), nullptr, 0), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE((c.a_error ? error : salida).find(c.mensaje), std::string::npos)
      << salida << "\n" << error;
  EXPECT_EQ(e.ri.num_gramaticas, 1);
  EXPECT_STREQ(e.g(0).nombre, "tres");
  // The missing file's path is dropped from the -g list; other failures keep it.
  EXPECT_EQ(e.ri.flags->num_gramaticas_fich, c.contenido ? 2 : 1);
}

// Bodies sit on one line because the readers split on blanks, not line ends. Some rows turn on a
// detail: "{u} {x}" fails since tags must be written without a gap; "<fin> 1" fails although
// "<fin> 0" exists, because an arc must match label and instance; "slm_indice" points at unit 7
// when one unit is declared; "jsgf_recursiva" closes the loop a, b, a, and making the inner
// reference optional does not excuse it.
INSTANTIATE_TEST_SUITE_P(
    Red, FalloCarga,
    testing::Values(
        CasoFallo{"falta", nullptr, "El fichero de gramatica", false},
        CasoFallo{"sin_tipo", "FSG GRAMMAR x #BEGIN", "la primera linea no contiene el tipo de gramatica #tipo", false},
        CasoFallo{"sin_begin", "#FSG GRAMMAR x\n", "ERROR: cabecera fichero gramatica: \n", false},
        CasoFallo{"primera_no_1", "#FSG #BEGIN 2 Unidad: <ini> {x} 0 1 Sucesores:", "Error en el fichero de gramatica al leer la primera unidad", true},
        CasoFallo{"sin_unidad", "#FSG #BEGIN 1 Nodo: <ini> {x} 0 1 Sucesores:", "cabecera Unidad", false},
        CasoFallo{"tags_separados", "#FSG #BEGIN 1 Unidad: <ini> {u} {x} 0 1.0 Sucesores: <fin> 0 1", "cabecera Sucesores, {x}", false},
        CasoFallo{"arco_sin_destino", "#FSG #BEGIN 1 Unidad: <ini> {x} 0 1 Sucesores: <fin> 1 1.0 2 Unidad: <fin> {x} 0 1 Sucesores:", "El sucesor '<fin> 1' no pertenece al vocabulario", true},
        CasoFallo{"arco_incompleto", "#FSG #BEGIN 1 Unidad: <ini> {x} 0 1 Sucesores: <fin> 0", "al leer el sucesor", false},
        CasoFallo{"slm_sin_unidades", "#SLM #BEGIN NADA 2", "falta UNIDADES", false},
        CasoFallo{"slm_palabra", "#SLM #BEGIN UNIDADES 1 0 UNIGRAMA zapato -1 0 BIGRAMAS: 0 TRIGRAMAS: 0", "Unidad gramatical zapato no existente en el vocabulario", false},
        CasoFallo{"slm_unigrama", "#SLM #BEGIN UNIDADES 1 0 UNIGRAM <ini> -1 0", "cabecera UNIGRAMA UNIGRAM", false},
        CasoFallo{"slm_bigramas", "#SLM #BEGIN UNIDADES 1 0 UNIGRAMA <ini> -1 0 BIGRAMA 0", "cabecera BIGRAMAS:", false},
        CasoFallo{"slm_indice", "#SLM #BEGIN UNIDADES 1 0 UNIGRAMA <ini> -1 0 BIGRAMAS: 1 x 7 -1 0 T: 0", "la unidad 0 nombra la unidad 7", false},
        CasoFallo{"jsgf_sin_nombre", "#JSGF V1.0;\npublic <a> = uno;\n", "ERROR:Fichero de gramatica incorrecto, falta nombre de gramatica", false},
        CasoFallo{"jsgf_regla_indefinida", "#JSGF V1.0;\ngrammar g.x;\npublic <a> = <b>;\n", "ERROR: La regla 'b' no esta definida en el fichero de gramatica", false},
        CasoFallo{"jsgf_recursiva", "#JSGF V1.0;\ngrammar g.x;\npublic <a> = uno <b>;\n<b> = dos [<a>];\n", "se refiere a si misma", false}),
    [](const testing::TestParamInfo<CasoFallo> &i) { return std::string(i.param.nombre); });

TEST(Red, FsgNumeracionSaltadaYNodoSinArcos) {
  Entorno e;
  e.vocabulario("uno u n o\n");
  // Nodes 1, 2, 4: only 1 and 2 are read; node 2 has no arcs and its list ends at the "4".
  std::string r = e.escribe("x.fsg",
                            "#FSG\nGRAMMAR salto\n#BEGIN\n"
                            "1 Unidad: <ini> {<NADA>} 0 1.0\nSucesores: uno 0 1.0\n"
                            "2 Unidad: uno {a}{b} 0 0.5\nSucesores:\n"
                            "4 Unidad: <fin> {<NADA>} 0 1.0\nSucesores:\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  ASSERT_EQ(g.num_nodos, 2);
  EXPECT_EQ(g.nodos[1].num_sucesores, 0);
  // Adjacent tag groups are joined and lose their braces: "{a}{b}" becomes "ab".
  EXPECT_STREQ(g.nodos[1].tags, "ab");
  EXPECT_FLOAT_EQ(g.nodos[1].peso, 0.5f);
}

TEST(Red, FsgEtiquetaDeDosFichas) {
  Entorno e;
  e.vocabulario("uno u n o\n");
  std::string r = e.escribe("x.fsg",
                            "#FSG\n#BEGIN\n"
                            "1 Unidad: <ini> {<NADA>} 0 1.0\nSucesores: uno 0 1.0\n"
                            "2 Unidad: uno {<NADA>} 0 1.0\nSucesores: <fin> 0 1.0\n"
                            "3 Unidad: buenos dias {saludo} 0 1.0\nSucesores: <fin> 0 1.0\n"
                            "4 Unidad: <fin> {<NADA>} 0 1.0\nSucesores:\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  std::string salida = testing::internal::GetCapturedStdout();
  // The label runs up to the opening brace, so it may contain a blank. No arc leads to this node,
  // yet it is kept in the network.
  EXPECT_NE(nodo(e.g(0), "buenos dias"), -1);
  // Transcribed as a word of its own, under its label as written.
  EXPECT_NE(salida.find("buenos dias: "), std::string::npos);
}

// Any kind of network file other than JSGF and SLM has a finite-state body: it is read
// as one, never left as a lone start node that decoding could never end.
TEST(Red, TipoDesconocidoSeLeeComoEstadosFinitos) {
  Entorno e;
  std::string r = e.escribe("x.txt", "#ABC GRAMMAR rara #BEGIN 1 Unidad: uno {x} 0 1 Sucesores:");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  EXPECT_STREQ(g.nombre, "rara");
  ASSERT_EQ(g.num_nodos, 1);
  EXPECT_STREQ(g.nodos[0].etiqueta, "uno");
  // This test sets up no vocabulary, and the node must still end up bound to a word.
  EXPECT_NE(g.nodos[0].palabra, nullptr);
  // A body that is not one fails the load with a message.
  r = e.escribe("y.txt", "#JSFG V1.0;\ngrammar g;\npublic <a> = uno;\n");
  testing::internal::CaptureStdout();
  // "JSFG" does not match "JSGF", so the text is read as a finite-state file, and the load fails
  // in the header because there is no "#BEGIN".
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  const std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("cabecera fichero gramatica"), std::string::npos) << salida;
}

TEST(Red, ForzadaUnoUno) {
  Entorno e;
  e.vocabulario("uno u n o\n");
  testing::internal::CaptureStdout();
  // The last argument, 1, makes the loader treat the string as the text to force and not as a
  // path.
  ASSERT_EQ(reco_lee_leng(&e.ri, "uno uno", nullptr, 1), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  EXPECT_STREQ(g.nombre, "forzada");
  EXPECT_STREQ(g.tipo, "FSG");
  EXPECT_STREQ(e.ri.flags->gramaticas_fich[0], "forzada");
  ASSERT_EQ(g.num_nodos, 4);
  const char *esperadas[] = {"<ini>", "uno", "uno", "<fin>"};
  // The instance counts earlier nodes with the same label, so the second "uno" gets 1. Label and
  // instance together identify a node, which keeps the two apart when arcs are linked.
  const int instancias[] = {0, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(g.nodos[i].etiqueta, esperadas[i]);
    EXPECT_EQ(g.nodos[i].instancia, instancias[i]);
  }
  EXPECT_EQ(g.nodos[1].sucesores[0].indice, 2);
  EXPECT_EQ(g.nodos[2].sucesores[0].indice, 3);
  EXPECT_TRUE(acepta(g, {"uno", "uno"}));
  EXPECT_FALSE(acepta(g, {"uno"}));
}

TEST(Red, ReconocimientoForzadoConPalabrasNuevas) {
  Entorno e;
  e.vocabulario("uno u n o\n");
  // A vocabulary prepared in slot 0, then two forced texts one after the other; the second
  // adds words to the trimmed vocabulary, which grows and compiles them at once.
  ASSERT_EQ(reco_lee_vocabulario(&e.ri, 0), 1);
  // Preparing a vocabulary fills slot 0 without counting as a grammar, so a slot can be in use
  // while the count is still 0.
  EXPECT_EQ(e.ri.num_gramaticas, 0);
  // One listed word plus "<ini>" and "<fin>".
  EXPECT_EQ(e.g(0).vocabulario.num_palabras, 3);
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_forza_grama(&e.ri, 0, "uno"), 1);
  // The second text replaces the first in the same slot with no release in between, so the count
  // stays at 1.
  ASSERT_EQ(reco_forza_grama(&e.ri, 0, "dos tres cuatro cinco seis siete ocho nueve diez"), 1);
  testing::internal::GetCapturedStdout();
  const Gramatica &g = e.g(0);
  EXPECT_EQ(e.ri.num_gramaticas, 1);
  // The 3 words already there plus the 9 new ones; "uno" stays although the second text does not
  // use it.
  EXPECT_EQ(g.vocabulario.num_palabras, 12);
  for (int i = 0; i < g.vocabulario.num_palabras; ++i) {
    const PalabraVoc &p = g.vocabulario.palabras[i];
    ASSERT_NE(p.info_estados, nullptr) << p.nombre;
    EXPECT_EQ(p.matriz_unidades, nullptr);
  }
  // Checked after the vocabulary has grown, when the nodes must be bound to the enlarged array.
  for (int i = 0; i < g.num_nodos; ++i) ASSERT_NE(g.nodos[i].palabra, nullptr);
  EXPECT_TRUE(acepta(g, prueba::trozos("dos tres cuatro cinco seis siete ocho nueve diez")));
  EXPECT_EQ(free_forza_grama(&e.ri, 0), 0);
  EXPECT_EQ(e.ri.num_gramaticas, 0);
  EXPECT_EQ(e.g(0).nodos, nullptr);
  EXPECT_EQ(e.g(0).vocabulario.num_palabras, 12);  // the vocabulary stays
  // The network is already gone, so a second release reports -1 even though the slot still holds
  // its vocabulary.
  EXPECT_EQ(free_forza_grama(&e.ri, 0), -1);
  EXPECT_EQ(free_vocabulario(&e.ri, 0), 0);
  EXPECT_EQ(e.g(0).vocabulario.palabras, nullptr);
  EXPECT_EQ(free_vocabulario(&e.ri, 5), -1);
}

TEST(Red, ForzadoSinVocabularioPreparado) {
  Entorno e;
  // One capture spans both failing calls, so the check at the end accepts the message from either
  // of them.
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_forza_grama(&e.ri, 0, "uno"), -1);
  e.opcion("-v" + e.ruta("no_existe.voc"));
  EXPECT_EQ(reco_lee_vocabulario(&e.ri, 0), -1);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("Es necesario un fichero de vocabulario para forzar el reconocimiento"),
            std::string::npos);
}

TEST(Red, Confianza) {
  Entorno e;
  e.vocabulario("uno u n o\ndos D o s\n");
  std::string r = e.escribe("conf.fsg", kFsg3);
  testing::internal::CaptureStdout();
  // The confidence grammar lives outside the table, in a pointer of its own. The loader answers 1
  // when loaded, -1 when one is already there and 0 when the file can't be found.
  EXPECT_EQ(reco_lee_conf(&e.ri, r.c_str()), 1);
  EXPECT_EQ(e.ri.flags->confianza_activa, 1);
  ASSERT_NE(e.ri.confianza, nullptr);
  // Kept to show that the refused second load neither replaces nor moves the first grammar.
  Gramatica *primera = e.ri.confianza;
  EXPECT_EQ(reco_lee_conf(&e.ri, r.c_str()), -1);  // one at a time; the first stays
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("Confianza: " + r), std::string::npos);
  EXPECT_NE(salida.find("WARNING: There is a confidence language loaded!"), std::string::npos);
  EXPECT_EQ(e.ri.confianza, primera);
  EXPECT_EQ(primera->num_nodos, 4);
  // free_conf after free_flags: it must not read the released options.
  free_flags(&e.ri);
  EXPECT_EQ(e.ri.flags, nullptr);
  EXPECT_EQ(free_conf(&e.ri), 0);
  EXPECT_EQ(e.ri.confianza, nullptr);
  // Releasing with nothing loaded still counts as success, unlike free_forza_grama, which answers
  // -1.
  EXPECT_EQ(free_conf(&e.ri), 0);
}

TEST(Red, ConfianzaQueNoExisteSueltaSuRuta) {
  Entorno e;
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_conf(&e.ri, e.ruta("nada.fsg").c_str()), 0);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("El fichero de confianza " + e.ruta("nada.fsg") + " no existe"),
            std::string::npos);
  // A failed load must take back the path it recorded and leave confidence switched off, so the
  // options don't name a grammar that was never loaded.
  EXPECT_EQ(e.ri.flags->fichero_confianza, nullptr);
  EXPECT_EQ(e.ri.flags->confianza_activa, 0);
  EXPECT_EQ(e.ri.confianza, nullptr);
  // free_flags then releases nothing twice (the sanitizer build checks it).
}

}  // namespace

namespace {

// The one-call initialisation loads the language for real: the -g grammars, and the -G
// confidence grammar; the one-call release frees it all.
TEST(Red, InicializarYLiberarElReconocedor) {
  Entorno aux;  // only for its temporary folder
  std::string gui = aux.ruta("gui");
  std::filesystem::create_directories(gui);
  // The environment belongs to the whole process, so the variable is removed at the end to keep it
  // from reaching later tests.
  setenv("RECO", aux.ruta("").c_str(), 1);
  std::string voc = aux.escribe("v.voc", "uno u n o\ndos D o s\n");
  std::string fsg = aux.escribe("a.fsg", kFsg3);
  // The grammar is declared as "fsg.b" but is looked up below as "b": the part before the last dot
  // is not kept in the name.
  std::string jsgf = aux.escribe("b.jsgf", "#JSGF V1.0;\ngrammar fsg.b;\npublic <b> = uno [dos];\n");
  // The whole cycle runs twice in one process, so the second pass also shows that a release leaves
  // nothing behind that stops a new start.
  for (bool con_confianza : {false, true}) {
    // Models of the front-end's observation size (37), so that its set-up succeeds.
    const std::string modelos = std::string(ZUVELA_FIXTURES) + "/modelos/fonemas37";
    // An options file has one option per line, here with a blank before the value, and a line
    // starting with "#" is a comment.
    std::string flags = "# prueba\n-u " + modelos + ".uni\n-M " + modelos + ".cdhmm\n-v " + voc +
                        "\n-g " + fsg +
                        "\n-g aisladas\n-g " + jsgf + "\n";
    if (con_confianza) flags += "-G " + fsg + "\n";
    std::string ruta = aux.escribe("r.flg", flags);
    // The braces zero the structure, so its pointers start null and its counts at 0 before the
    // initialisation.
    RecoInfo ri{};
    testing::internal::CaptureStdout();
    int r = inicializar_reconocedor(ruta.c_str(), &ri);
    std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1) << salida;
    // One grammar for each -g line, in file order: "tres", the isolated words, then "b". The -G
    // grammar is not counted.
    ASSERT_EQ(ri.num_gramaticas, 3);
    EXPECT_EQ(numero_gramatica(&ri, "b"), 2);
    EXPECT_STREQ(ri.gramaticas[0].nombre, "tres");
    EXPECT_EQ(ri.gramaticas[1].num_nodos, 4);
    EXPECT_EQ(ri.confianza != nullptr, con_confianza);
    testing::internal::CaptureStdout();
    EXPECT_EQ(liberar_reconocedor(&ri), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ri.gramaticas, nullptr);
    EXPECT_EQ(ri.num_gramaticas, 0);
    EXPECT_EQ(ri.confianza, nullptr);
  }
  unsetenv("RECO");
}

}  // namespace
