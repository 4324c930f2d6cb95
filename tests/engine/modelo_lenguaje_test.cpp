// Bigram grammars and language-model scoring.
#include <cmath>
#include <cstdlib>

#include "lenguaje_prueba.h"
#include "modelo_lenguaje.h"

using prueba::Entorno;

namespace {

// Units #_<ini> (0), #_<fin> (1), hola (2), adios (3); bigrams <ini>->hola (-0.1, back-off
// -0.05), hola-><fin> (-0.2), adios-><fin> (-0.3); the trigram (<ini>, hola, <fin>) -0.15. The
// file writes each trigram at its first unit; it is kept at its middle unit.
const char *kModelo =
    "#SLM\nGRAMMAR saludos\n#BEGIN\nUNIDADES 4\n"
    "0 UNIGRAMA <ini> -99 -0.2\nBIGRAMAS: 1\n hola 2 -0.1 -0.05\nTRIGRAMAS: 1\n hola 2 <fin> 1 -0.15\n"
    "1 UNIGRAMA <fin> -1.0 0\nBIGRAMAS: 0\nTRIGRAMAS: 0\n"
    "2 UNIGRAMA hola -0.5 -0.3\nBIGRAMAS: 1\n <fin> 1 -0.2 0\nTRIGRAMAS: 0\n"
    "3 UNIGRAMA adios -0.7 -0.4\nBIGRAMAS: 1\n <fin> 1 -0.3 0\nTRIGRAMAS: 0\n";

// Each test starts from a fresh context whose grammar 0 is the bigram model above. The context
// lives in the fixture, so its temporary folder and loaded data last for the whole test and are
// released when the fixture is destroyed.
class ModeloLenguaje : public testing::Test {
 protected:
  void SetUp() override {
    e_.vocabulario("hola o l a\nadios a D j o s\n");
    std::string r = e_.escribe("saludos.slm", kModelo);
    testing::internal::CaptureStdout();
    // The vocabulary option is set before this call. A return of 1 means the grammar was read,
    // while the refused file in the last test gives 0; being the first one loaded, it takes index
    // 0, which the tests rely on.
    ASSERT_EQ(reco_lee_leng(&e_.ri, r.c_str(), nullptr, 0), 1);
    testing::internal::GetCapturedStdout();
  }
  Entorno e_;
};

// Checks where each number of the text ends up in the nodes. Nodes keep the order of the unit
// numbers, so node 2 is hola and node 3 is adios.
TEST_F(ModeloLenguaje, LaRedDeBigramas) {
  const Gramatica &g = e_.g(0);
  EXPECT_STREQ(g.tipo, "SLM");
  EXPECT_STREQ(g.nombre, "saludos");
  ASSERT_EQ(g.num_nodos, 4);
  EXPECT_STREQ(g.nodos[0].etiqueta, "#_<ini>");  // the vocabulary's spelling
  EXPECT_STREQ(g.nodos[0].tags, "<ini>");
  EXPECT_STREQ(g.nodos[0].regla, "<ini>");
  // Compares addresses, not text: the node must point at the entry inside the grammar's own
  // vocabulary rather than at a copy.
  EXPECT_EQ(g.nodos[0].palabra, &g.vocabulario.palabras[0]);
  EXPECT_STREQ(g.nodos[2].palabra->nombre, "hola");
  for (int i = 0; i < 4; ++i) {
    // A bigram grammar keeps its links in the bigram lists, so the arc lists that other helpers
    // walk stay empty; the occurrence number is simply the node's position.
    EXPECT_EQ(g.nodos[i].num_sucesores, 0);
    EXPECT_EQ(g.nodos[i].instancia, i);
  }
  EXPECT_FLOAT_EQ(g.nodos[3].prob_unigrama, -0.7f);
  EXPECT_FLOAT_EQ(g.nodos[3].peso_backoff, -0.4f);
  ASSERT_EQ(g.nodos[0].num_bigramas, 1);
  EXPECT_EQ(g.nodos[0].bigramas[0].indice, 2);
  EXPECT_FLOAT_EQ(g.nodos[0].bigramas[0].log_prob, -0.1f);
  EXPECT_FLOAT_EQ(g.nodos[0].bigramas[0].peso_backoff, -0.05f);
  EXPECT_EQ(g.nodos[0].bigramas[0].reservado, 0);
  // The trigram sits at its middle unit, hola, with its first and third units.
  EXPECT_EQ(g.nodos[0].num_trigramas, 0);
  // The file gives this trigram under unit 0 as hola 2, <fin> 1. Stored at node 2, it needs only
  // its outer units: 0 before and 1 after.
  ASSERT_EQ(g.nodos[2].num_trigramas, 1);
  EXPECT_EQ(g.nodos[2].trigramas[0].anterior, 0);
  EXPECT_EQ(g.nodos[2].trigramas[0].siguiente, 1);
  EXPECT_FLOAT_EQ(g.nodos[2].trigramas[0].log_prob, -0.15f);
}

struct CasoPuntuacion {
  const char *frase;
  float log_prob;
  float perplejidad;
  const char *linea;  // a line the printed trace must hold
};

// Log values are base 10 and add up; perplexity is 10 to minus the sum divided by the words plus
// one for the end. "hola" is -0.1 - 0.15 = -0.25 over 2. "adios" has no bigram from <ini>, so it
// backs off: -0.2 - 0.7 = -0.9 (0.125893), then -0.3 to <fin>, giving -1.2. "hola adios" is -0.1,
// then -0.05 - 0.3 - 0.7 for adios after two back-offs, then -0.3, giving -1.45 over 3.
TEST_F(ModeloLenguaje, EjemplosDePuntuacion) {
  const CasoPuntuacion casos[] = {
      {"hola", -0.25f, static_cast<float>(std::pow(10.0, 0.25 / 2)), "T 1 B2 0 B1 0, P(#_<fin> | #_<ini> hola)"},
      {"adios", -1.2f, static_cast<float>(std::pow(10.0, 1.2 / 2)), "T 0 B2 0 B1 0, P( adios )= 0.125893"},
      {"hola adios", -1.45f, static_cast<float>(std::pow(10.0, 1.45 / 3)), "T 0 B2 0 B1 1, P(adios | #_<ini> hola)"},
      {"nada", -10000.0f, 10000.0f, "La palabra - nada - no esta contemplada en el vocabulario"},
      {"", -10000.0f, 10000.0f, ""},
  };
  for (const CasoPuntuacion &c : casos) {
    testing::internal::CaptureStdout();
    // The result is a pair, log probability then perplexity, that the caller owns and must release
    // with free.
    float *par = reco_probmodlen(c.frase, &e_.ri, 0, 1);
    std::string salida = testing::internal::GetCapturedStdout();
    ASSERT_NE(par, nullptr);
    EXPECT_NEAR(par[0], c.log_prob, 1e-5) << c.frase;
    EXPECT_NEAR(par[1], c.perplejidad, 1e-3) << c.frase;
    // An empty expected line is found in any output, so for the empty phrase only the two summary
    // labels below test the trace.
    EXPECT_NE(salida.find(c.linea), std::string::npos) << salida;
    EXPECT_NE(salida.find("<LM FRASE>: "), std::string::npos);
    EXPECT_NE(salida.find("<LM FRASE PERPLEJIDAD>: "), std::string::npos);
    std::free(par);
  }
  // Printing off: the same values, no trace.
  testing::internal::CaptureStdout();
  sendrel::PuntuacionFrase p = sendrel::puntua_frase("hola adios", e_.g(0).nodos, 4, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NEAR(p.log_prob, -1.45f, 1e-5);
}

// SetUp already loaded grammar 0, so the isolated-word grammar becomes index 1 and the JSGF one
// index 2.
TEST_F(ModeloLenguaje, OtrosTiposDeGramatica) {
  e_.vocabulario("uno u n o\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reco_lee_leng(&e_.ri, "aisladas", nullptr, 0), 1);
  std::string r = e_.escribe("j.jsgf", "#JSGF V1.0;\ngrammar g.j;\npublic <a> = uno;\n");
  ASSERT_EQ(reco_lee_leng(&e_.ri, r.c_str(), nullptr, 0), 1);
  testing::internal::GetCapturedStdout();
  struct {
    const char *frase;
    float a, b;
  } fsg[] = {{"uno dos tres", 0.0f, 3.0f}, {"uno", -1e10f, 1.0f}};
  for (const auto &c : fsg) {
    testing::internal::CaptureStdout();
    float *par = reco_probmodlen(c.frase, &e_.ri, 1, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(par, nullptr);
    // In both cases the second value equals the number of words in the phrase: 3 and 1.
    EXPECT_FLOAT_EQ(par[0], c.a);
    EXPECT_FLOAT_EQ(par[1], c.b);
    std::free(par);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_probmodlen("uno", &e_.ri, 2, 1), nullptr);  // JSGF: nothing
  EXPECT_EQ(reco_probmodlen("uno", &e_.ri, 7, 1), nullptr);  // no such grammar
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The second unit is numbered 5 but sits at position 1, so the load must be refused. A context
// without the fixture is used because the grammar count has to start, and stay, at zero.
TEST(ModeloLenguajeSolo, NumeroDeUnidadQueNoEsSuPosicion) {
  Entorno e;
  std::string r = e.escribe("m.slm",
                            "#SLM\n#BEGIN\nUNIDADES 2\n0 UNIGRAMA <ini> -1 0\nBIGRAMAS: 0\nT: 0\n"
                            "5 UNIGRAMA <fin> -1 0\nBIGRAMAS: 0\nT: 0\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_leng(&e.ri, r.c_str(), nullptr, 0), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e.ri.num_gramaticas, 0);
}

}  // namespace
