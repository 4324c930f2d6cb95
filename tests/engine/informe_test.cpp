// The printed results report and the acoustic confidence of the recognised words.
#include <cmath>
#include <regex>

#include "motor_prueba.h"
#include "resultados.h"

using namespace prueba;

namespace {

// Checks the text that reco_resultados prints, the growth of the result's text buffers and the
// confidence that reco_verifica gives to words. The fixture tests start the engine with a grammar,
// recognise made-up observations and then read or overwrite the Resul that resul() returns, so the
// expected figures are known. Overwriting has to come after reconoce and before the report or the
// verification. The buffer test needs no engine and drives the resul_ functions directly.
const std::vector<float> kSil = constante(0), kA = constante(3), kO = constante(-3);

std::vector<float> aa_oo() {
  return observaciones({{kSil, 4}, {kA, 10}, {kSil, 2}, {kO, 10}, {kSil, 4}});
}

// An empty line in the text becomes an empty element, but the newline that ends the last line adds
// none.
std::vector<std::string> lineas(const std::string &s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

class Informe : public Motor {
 protected:
  // A known result in place of the decoded one: words at 0..34 and 35..80.
  void fija_resultado() {
    Resul &r = resul();
    r.inicios[0] = 0;
    r.fines[0] = 34;
    r.inicios[1] = 35;
    r.fines[1] = 80;
    r.prob_palabras[0] = -70;
    r.prob_palabras[1] = -92;
    r.probabilidad = -2.5f;
    r.actividad = 12.5f;
    r.max_nodos = 7;
    r.num_tramas = 81;
    r.nodos_por_trama = 3;
    r.duracion = 0.9f;
    r.tiempo_decoder = 0.81f;
  }
  std::string informe(int selector = 0) {
    testing::internal::CaptureStdout();
    reco_resultados(&ri_, selector);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Informe, ResultadoConocidoLineaALinea) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | oo aa")}), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  ASSERT_EQ(resul().num_palabras, 2);
  fija_resultado();
  auto l = lineas(informe());
  // Word scores are printed per frame, with both ends counted: -70 / (34 - 0 + 1) = -2 and -92 /
  // (80 - 35 + 1) = -2. The segmentation lists each start and then the last end plus one, 81.
  // Times are held in seconds and printed in milliseconds, so 0.9 gives 900.
  const std::vector<std::string> esperado = {
      "<GRAMATICA>: dos",
      "<FRASE RECONOCIDA>: aa oo ",
      "<REGLAS>: frase frase ",
      "<TAGS>: ",
      "<PROBABILIDAD>: -2.500000 ",
      "<SEGMENTACION>: 0 35 81",
      "<PROB PALABRAS>: -2.000000 -2.000000 ",
      "<ACTIVIDAD>: 12.500000 % ",
      "<MAX NODOS ACT>: 7",
      "<NUM TRAMAS>: 81",
      "<NODOS ACT/TRAMA>: 3",
      "<DURACION>: 900 mseg.",
      "<TIEMPO DECODER>: 810 mseg.",
  };
  // The two extra lines are the CPU time, which changes from run to run and is matched by pattern,
  // and a closing empty line.
  ASSERT_EQ(l.size(), esperado.size() + 2);
  for (size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(l[i], esperado[i]) << i;
  EXPECT_TRUE(std::regex_match(l[13], std::regex("<TIEMPO CPU>: [0-9]+ mseg\\."))) << l[13];
  EXPECT_EQ(l[14], "");
}

// With these options the report stops at the score: the empty line, grammar, sentence, rules, tags
// and score make six lines.
TEST_F(Informe, SinResultadosElInformeTerminaTrasLaPuntuacion) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}, "-r\n-R\n"), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  auto l = lineas(informe());
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "");  // -R prints an empty line first
  EXPECT_EQ(l[1], "<GRAMATICA>: dos");
  EXPECT_EQ(l[5].rfind("<PROBABILIDAD>: ", 0), 0u);
}

TEST_F(Informe, UnaFraseVaciaNoDaPuntuacion) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  // Only the text is emptied here; the word count is read after the report, which must have set it
  // to 0 itself.
  resul().frase[0] = '\0';
  auto l = lineas(informe());
  EXPECT_EQ(l[4], "<PROBABILIDAD>: -10000.000000 ");
  EXPECT_EQ(resul().num_palabras, 0);
  EXPECT_EQ(l[5].rfind("<ACTIVIDAD>", 0), 0u);  // no segmentation without words
}

TEST_F(Informe, LasEtiquetasEscribenSusTokensSinNada) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "<a> <o>") + "<a> = aa {uno};\n<o> = oo;\n"}), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  EXPECT_EQ(std::string(resul().tags), "uno <NADA> ");
  auto l = lineas(informe());
  // The stored text keeps one token per word, with <NADA> for the untagged "oo"; the printed line
  // drops that token and the space before it.
  EXPECT_EQ(l[3], "<TAGS>: uno");
}

class Confianza : public Motor {
 protected:
  // The second grammar, given with -G, is a free loop over the four words; its score is what a
  // recognised word is compared with.
  int inicia_con_confianza(const std::string &extra = "") {
    std::string conf = escribe("conf.jsgf", "#JSGF V1.0;\ngrammar libre;\npublic <u> = ( aa | oo | ee | ii )+;\n");
    return inicia(kVocabulario, {jsgf("uno", "aa")}, "-G " + conf + "\n" + extra);
  }
};

// Issue 19: a long recording gives thousands of words (5,758 on a 30-minute file), and the
// sentence, its tags and its rules keep every one of them (they were cut at 16384 bytes).
TEST(Resultados, LaFraseNuncaSeCorta) {
  Resul r{};
  sendrel::resul_reiniciar(&r);
  std::string frase, tags, reglas;
  for (int i = 0; i < 6000; ++i) {
    const std::string w = "palabra" + std::to_string(i), t = "t" + std::to_string(i);
    sendrel::resul_anadir(&r, w.c_str(), t.c_str(), "regla", i, i, -1.0f);
    frase += w + " ";
    tags += t + " ";
    reglas += "regla ";
  }
  // Makes sure the text really outgrew the buffer constant: the 6000 words with their spaces take
  // 70,890 bytes.
  ASSERT_GT(frase.size(), 4u * SENDREL_LONG_TEXTO_RESUL);
  EXPECT_EQ(r.num_palabras, 6000);
  EXPECT_EQ(std::string(r.frase), frase);
  EXPECT_EQ(std::string(r.tags), tags);
  EXPECT_EQ(std::string(r.reglas), reglas);
  // The next utterance starts again from a small buffer, and "no end" still fits.
  sendrel::resul_sin_fin(&r);
  EXPECT_STREQ(r.frase, "<NO_FIN_GRAMATICA>");
  sendrel::resul_reiniciar(&r);
  EXPECT_STREQ(r.frase, "");
  sendrel::resul_liberar(&r);
}

// The expected values fit a logistic curve of the score difference per frame: no difference gives
// 1 / (1 + e^0) = 0.5, and 10 over ten frames gives 1 / (1 + e^-1) = 0.731. With a single word,
// the sentence has the same confidence as the word.
TEST_F(Confianza, PuntuacionIgualALaLibreEsUnMedioYDiezPorEncimaEnDiezTramasEs0731) {
  ASSERT_EQ(inicia_con_confianza(), 1) << salida_inicio_;
  ASSERT_EQ(reconoce(observaciones({{kSil, 4}, {kA, 14}, {kSil, 4}})), 0);
  Resul &r = resul();
  ASSERT_EQ(r.num_palabras, 1);
  r.inicios[0] = 6;
  r.fines[0] = 15;  // ten frames of the word
  // This first run is only needed to learn the free grammar's score for frames 6 to 15, which the
  // next two runs use as their reference.
  ASSERT_EQ(reco_verifica(&ri_, 0), 0);
  const float libre = ri_.confianza->Resul.probabilidad;
  EXPECT_GT(libre, -1e5f);

  r.prob_palabras[0] = libre;
  ASSERT_EQ(reco_verifica(&ri_, 0), 0);
  EXPECT_NEAR(r.confianzas[0], 0.5f, 1e-6f);
  EXPECT_NEAR(r.confianza_frase, 0.5f, 1e-6f);

  r.prob_palabras[0] = libre + 10;
  ASSERT_EQ(reco_verifica(&ri_, 0), 0);
  EXPECT_NEAR(r.confianzas[0], 0.731f, 1e-3f);
  EXPECT_NEAR(r.confianza_frase, 0.731f, 1e-3f);
}

TEST_F(Confianza, ElInformeMuestraLaConfianzaDeCadaPalabra) {
  ASSERT_EQ(inicia_con_confianza(), 1);
  std::string ruta = escribe("obs.raw", "");
  auto obs = observaciones({{kSil, 4}, {kA, 14}, {kSil, 4}});
  {
    // The inner block closes the stream, so all the samples are on disk before reconocer opens the
    // file.
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char *>(obs.data()), std::streamsize(obs.size() * sizeof(float)));
  }
  std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
  testing::internal::CaptureStdout();
  int mejor = reconocer(&ri_);
  free_audio(&ri_);
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_EQ(mejor, 0);
  EXPECT_TRUE(std::regex_search(s, std::regex("<CONFIANZA>: aa <0\\.[0-9]+> \n"))) << s;
}

TEST_F(Confianza, SeAvisaDeQueFaltaElFicheroDeParametrosYSinLaOpcionNoPasaNada) {
  ASSERT_EQ(inicia_con_confianza(), 1);
  ASSERT_EQ(reconoce(observaciones({{kSil, 4}, {kA, 14}, {kSil, 4}})), 0);
  // Removed after recognition, because reco_verifica reads this file from the working directory
  // and must report that it cannot open it.
  std::filesystem::remove("file.prm");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_verifica(&ri_, 0), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("no puedo abrir el fichero file.prm"),
            std::string::npos);
  // With confidence off the same call succeeds although the file is still gone, so it is not
  // needed on that path.
  ri_.flags->confianza_activa = 0;
  EXPECT_EQ(reco_verifica(&ri_, 0), 0);
  ri_.flags->confianza_activa = 1;
}

}  // namespace
