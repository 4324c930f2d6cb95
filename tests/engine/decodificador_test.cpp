// The decoder on observations made for the test: each word's frames match its unit model, so
// the right sentence and its segmentation are known.
#include <atomic>
#include <cmath>
#include <thread>

#include "motor_prueba.h"

using namespace prueba;

namespace {

const std::vector<float> kSil = constante(0), kA = constante(3), kO = constante(-3),
                         kE = mitades(3, -3), kI = mitades(-3, 3);

// silence, aa, oo, silence: words start with one boundary frame and end with one.
std::vector<float> aa_oo(int silencio_inicial = 3) {
  return observaciones({{kSil, silencio_inicial}, {kSil, 1}, {kA, 10}, {kSil, 2}, {kO, 10},
                        {kSil, 1}, {kSil, 3}});
}

class Decodificador : public Motor {};

TEST_F(Decodificador, UnaGramaticaDeDosPalabrasEncuentraAmbasDondeEstanSusTramas) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | aa ee | ii oo")}), 1) << salida_inicio_;
  ASSERT_EQ(reconoce(aa_oo()), 0);
  EXPECT_EQ(frase(), "aa oo ");
  Resul &r = resul();
  ASSERT_EQ(r.num_palabras, 2);
  // aa's own frames are 4..13 (after 3 silent frames and its boundary frame), oo's 16..25.
  EXPECT_LE(r.inicios[0], 4);
  EXPECT_GE(r.fines[0], 13);
  EXPECT_LE(r.inicios[1], 16);
  EXPECT_GE(r.fines[1], 25);
  EXPECT_EQ(r.inicios[1], r.fines[0] + 1);
  EXPECT_EQ(r.num_tramas, 30);
  EXPECT_GT(r.probabilidad, -100.0f);
  EXPECT_EQ(std::string(r.tags), "<NADA> <NADA> ");
  EXPECT_EQ(std::string(r.reglas), "frase frase ");
}

TEST_F(Decodificador, UnBeamEstrechoPodaPeroConservaLaRespuesta) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | aa ee | ii oo | ee ii")}, "-b 10000\n-B 10000\n"), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  float actividad_ancha = resul().actividad;
  EXPECT_EQ(frase(), "aa oo ");
  liberar_reconocedor(&ri_);
  ri_ = RecoInfo{};
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | aa ee | ii oo | ee ii")}, "-b 20\n-B 20\n"), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_LT(resul().actividad, actividad_ancha);
}

TEST_F(Decodificador, DosGramaticasALaVezYReconocerEligeLaMejor) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("mala", "aa ee"), jsgf("buena", "aa oo")}), 1);
  std::string ruta = escribe("obs.raw", "");
  auto obs = aa_oo();
  {
    std::ofstream f(ruta, std::ios::binary);
    f.write(reinterpret_cast<const char *>(obs.data()), std::streamsize(obs.size() * sizeof(float)));
  }
  std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
  testing::internal::CaptureStdout();
  int mejor = reconocer(&ri_);
  free_audio(&ri_);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(mejor, 1);
  EXPECT_NE(salida.find("Best Grammar: 1, buena\n"), std::string::npos) << salida;
  EXPECT_NE(salida.find("<FRASE RECONOCIDA>: aa oo \n"), std::string::npos) << salida;
  EXPECT_NE(salida.find("Resultados liberados\n"), std::string::npos);
}

TEST_F(Decodificador, SinFinAlcanzableDaExactamenteSinResultado) {
  // Eight frames at least are needed to go through <ini>, two three-state words and <fin>.
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}), 1);
  ASSERT_EQ(reconoce(observaciones({{kSil, 1}, {kA, 3}, {kO, 1}})), 0);
  EXPECT_EQ(frase(), "<NO_FIN_GRAMATICA>");
  EXPECT_EQ(resul().probabilidad, -10000.0f);
  EXPECT_EQ(resul().num_palabras, 0);
}

TEST_F(Decodificador, SinTramasDecodificadasNingunaGramaticaTieneResultado) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo"), jsgf("otra", "ee ii")}), 1);
  ASSERT_EQ(reconoce({}), 0);
  for (int g = 0; g < ri_.num_gramaticas; ++g) {
    EXPECT_EQ(frase(g), "<NO_FIN_GRAMATICA>");
    EXPECT_EQ(resul(g).probabilidad, -10000.0f);
    EXPECT_EQ(resul(g).num_tramas, 0);
  }
}

TEST_F(Decodificador, SeSigueEntrandoEnPalabrasCuandoLasPuntuacionesBajanDelValorInicial) {
  // 900 silent frames put every path far below -10000 before the words start.
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}), 1);
  ASSERT_EQ(reconoce(aa_oo(900)), 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_LT(resul().probabilidad * resul().num_tramas, -10000.0f);
}

TEST_F(Decodificador, PuntuacionesMuyPorDebajoDeMenosUnMillonSiguenDecodificando) {
  // Frames that no model explains put the path below -1e6 (as minutes of speech do): the beams
  // and the search for the end must still see the real scores. (The beams are widened so that
  // these frames, each far worse than a beam of 100, are not pruned for their own sake.)
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}, "-b 100000\n-B 100000\n"), 1);
  auto obs = observaciones({{constante(100), 3500}});  // each at the 1e-305 floor: -305 a frame
  auto resto = aa_oo();
  obs.insert(obs.end(), resto.begin(), resto.end());
  ASSERT_EQ(reconoce(obs), 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_LT(resul().probabilidad * resul().num_tramas, -1e6f);
}

TEST_F(Decodificador, ElAnilloSeVaciaCuandoTerminaLaEntrada) {
  // A ring of 16 frames holds the end of "oo" when the input ends: those frames are decoded as
  // they were written, not replaced by zero observations.
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | aa")}, "-t 15\n"), 1);
  ASSERT_EQ(reconoce(observaciones({{kSil, 3}, {kSil, 1}, {kA, 10}, {kSil, 2}, {kO, 12}, {kSil, 2}})), 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_EQ(resul().num_tramas, 30);  // every observation once, none that was never written
}

TEST_F(Decodificador, ElBacktrackingParcialDaElMismoResultadoQueElFinal) {
  const std::string g = jsgf("lazo", "( aa | oo | ee | ii )+");
  ASSERT_EQ(inicia(kVocabulario, {g}, "-P 100000\n"), 1);
  auto obs = observaciones({{kSil, 2}, {kSil, 1}, {kA, 8}, {kSil, 2}, {kO, 12}, {kSil, 2}, {kE, 9},
                            {kSil, 2}, {kI, 7}, {kSil, 2}, {kA, 10}, {kSil, 1}, {kSil, 2}});
  ASSERT_EQ(reconoce(obs), 0);
  const std::string entera = frase();
  std::vector<int> inicios(resul().inicios, resul().inicios + resul().num_palabras);
  std::vector<float> puntos(resul().prob_palabras, resul().prob_palabras + resul().num_palabras);
  EXPECT_EQ(entera, "aa oo ee ii aa ");
  liberar_reconocedor(&ri_);
  ri_ = RecoInfo{};

  ASSERT_EQ(inicia(kVocabulario, {g}, "-P 4\n-R\n"), 1);
  std::string salida;
  ASSERT_EQ(reconoce(obs, &salida), 0);
  EXPECT_EQ(frase(), entera);
  ASSERT_EQ(resul().num_palabras, int(inicios.size()));
  for (size_t i = 0; i < inicios.size(); ++i) {
    EXPECT_EQ(resul().inicios[i], inicios[i]);
    EXPECT_NEAR(resul().prob_palabras[i], puntos[i], 1e-2f);
  }
  // Words were printed while the utterance went on, before the end.
  EXPECT_NE(salida.find("aa<"), std::string::npos) << salida;
  // The words are known well before the end: links were collected, so few stay alive.
  EXPECT_LT(resul().max_nodos, 200);
}

TEST_F(Decodificador, RedDePalabrasAisladas) {
  ASSERT_EQ(inicia(kVocabulario, {"aisladas"}), 1);
  ASSERT_EQ(reconoce(observaciones({{kSil, 3}, {kSil, 1}, {kE, 12}, {kSil, 1}, {kSil, 3}})), 0);
  EXPECT_EQ(frase(), "ee ");
}

TEST_F(Decodificador, LaRedDeBigramasSigueAlModeloDeLenguaje) {
  // Bigram model over the four words: after aa, oo is likely and ee nearly impossible.
  const char *slm =
      "#SLM\nGRAMMAR bigramas\n#BEGIN\n"
      "UNIDADES 6\n"
      "0 UNIGRAMA #_<ini> -99 -0.3 BIGRAMAS: 1 aa 2 -0.3 0 TRIGRAMAS: 0\n"
      "1 UNIGRAMA #_<fin> -1 0 BIGRAMAS: 0 TRIGRAMAS: 0\n"
      "2 UNIGRAMA aa -0.6 -0.2 BIGRAMAS: 2 oo 3 -0.1 0 #_<fin> 1 -2 0 TRIGRAMAS: 0\n"
      "3 UNIGRAMA oo -0.6 -0.2 BIGRAMAS: 1 #_<fin> 1 -0.1 0 TRIGRAMAS: 0\n"
      "4 UNIGRAMA ee -0.6 -50 BIGRAMAS: 0 TRIGRAMAS: 0\n"
      "5 UNIGRAMA ii -0.6 -50 BIGRAMAS: 0 TRIGRAMAS: 0\n";
  ASSERT_EQ(inicia(kVocabulario, {}, "-g " + escribe("b.slm", slm) + "\n-L 5\n"), 1) << salida_inicio_;
  ASSERT_EQ(reconoce(aa_oo()), 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_EQ(std::string(ri_.gramaticas[0].tipo), "SLM");
}

TEST_F(Decodificador, ElResultadoDeLaFraseAnteriorSeSustituye) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo | ee ii")}), 1);
  ASSERT_EQ(reconoce(aa_oo()), 0);
  EXPECT_EQ(frase(), "aa oo ");
  ASSERT_EQ(reconoce(observaciones({{kSil, 3}, {kSil, 1}, {kE, 9}, {kSil, 2}, {kI, 9}, {kSil, 4}})), 0);
  EXPECT_EQ(frase(), "ee ii ");
  EXPECT_EQ(resul().num_palabras, 2);
}

TEST_F(Decodificador, BorrarReconociendoTerminaLaFrase) {
  ASSERT_EQ(inicia(kVocabulario, {jsgf("dos", "aa oo")}), 1);
  // The input stays open (as a live source does): the utterance ends because another thread
  // clears the flag; the next frame that arrives is the last one decoded.
  ASSERT_EQ(reco_ini_pipe(&ri_), 0);
  std::thread alimentador([this] {
    std::vector<float> obs = aa_oo();
    reco_write_pipe(&ri_, reinterpret_cast<const char *>(obs.data()), int(obs.size() * sizeof(float)));
    usleep(200000);
    std::atomic_ref<int>(ri_.reconociendo).store(0);
    reco_write_pipe(&ri_, reinterpret_cast<const char *>(kSil.data()), int(kSil.size() * sizeof(float)));
  });
  testing::internal::CaptureStdout();
  int r = reco(&ri_);
  testing::internal::GetCapturedStdout();
  alimentador.join();
  reco_fin_pipe(&ri_);
  free_audio(&ri_);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(frase(), "aa oo ");
  EXPECT_EQ(resul().num_tramas, 31);
}

}  // namespace
