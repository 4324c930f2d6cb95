// Verification of whole sentences on hand-made models and parameters: initialisation codes,
// alignment boundaries, word scores and confidences, phone scores against competitors, the
// parameter list and the life of a result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fabrica_uv.h"
#include "interno_uv.h"
#include "vesquil.h"

using fabrica::escribe;
using fabrica::escribe_parametros;
using fabrica::Escenario;
using fabrica::modelo;
using fabrica::tramas;

namespace {

struct Verificador {
  ContextoUV c{};
  ~Verificador() { libera_UV(&c); }
};

// The hand-made models sit at absolute values of c1, and so do the parameters written for
// them: these cases verify the static vectors as written, without the utterance-mean
// subtraction the games use (media_enunciado_test covers that).
int inicializa(Verificador &v, const std::string &flags) {
  const int r = inicializa_UV(&v.c, flags.c_str());
  if (v.c.trabajo) v.c.trabajo->restar_media_enunciado = false;
  return r;
}

std::string salida_capturada() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Silence, "ae" (a: c1 5, e: 8), a pause, "ou" (o: 11, u: 14), silence.
std::vector<float> dos_palabras() {
  std::vector<float> c1;
  tramas(c1, 10, 0);
  tramas(c1, 8, 5);
  tramas(c1, 8, 8);
  tramas(c1, 5, 0);
  tramas(c1, 8, 11);
  tramas(c1, 8, 14);
  tramas(c1, 10, 0);
  return c1;
}

TEST(VerificacionUV, FronterasDeUnaFraseDeDosPalabras) {
  Escenario esc;
  std::string flags = esc.escribe_todo("1\nae ou ");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  const ResultadoUV *r = v.c.resultado;
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->num_frases, 1);
  ASSERT_EQ(r->num_palabras[0], 2);
  EXPECT_EQ(r->palabras[0][0], 0);
  EXPECT_EQ(r->palabras[0][1], 1);
  EXPECT_STREQ(r->textos[0][0], "ae");
  EXPECT_STREQ(r->textos[0][1], "ou");
  // The first word starts after the initial silence; the second at the pause before it (the
  // "#" after the first word: units of two states are counted by states); the last word keeps
  // its last frame, 46.
  EXPECT_EQ(r->fronteras[0][0], 10);
  EXPECT_EQ(r->fronteras[0][1], 26);
  EXPECT_EQ(r->fronteras[0][2], 47);
  EXPECT_EQ(v.c.param.num_observaciones, 57);
  EXPECT_EQ(v.c.param.dimension, 4);
  libera_resultado(v.c.resultado, v.c.vocabulario.palabras);
}

TEST(VerificacionUV, ParametrosDelReconocedorDeTreceValores) {
  // The recogniser writes 13 static values per frame; with 37-dimensional models the same
  // utterance aligns the same way.
  Escenario esc;
  esc.dimension = 37;
  std::string flags = esc.escribe_todo("1\nae ou ");
  escribe_parametros(esc.dir / "params.prm", dos_palabras(), 13);
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  EXPECT_EQ(v.c.param.num_estaticos, 13);
  EXPECT_EQ(v.c.param.dimension, 37);
  EXPECT_EQ(v.c.resultado->fronteras[0][0], 10);
  EXPECT_EQ(v.c.resultado->fronteras[0][1], 26);
  EXPECT_EQ(v.c.resultado->fronteras[0][2], 47);
  EXPECT_NEAR(v.c.resultado->puntuaciones_fonema[0][0][0], 4.5f, 1e-3);
}

TEST(VerificacionUV, AlineamientoConLasTramasJustas) {
  // Exactly one frame per state of the sentence model: S, 12 states of "ae", "#", 12 of "ou",
  // S. At frame 0 only the first state can be active, and that is no failure.
  std::vector<float> c1 = tramas({{1, 0}, {6, 5}, {6, 8}, {1, 0}, {6, 11}, {6, 14}, {1, 0}});
  Escenario esc;
  std::string flags = esc.escribe_todo("1\nae ou ");
  escribe_parametros(esc.dir / "params.prm", c1);
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  EXPECT_EQ(v.c.resultado->fronteras[0][0], 1);
  EXPECT_EQ(v.c.resultado->fronteras[0][1], 13);
  EXPECT_EQ(v.c.resultado->fronteras[0][2], 26);

  // One frame fewer: no path reaches the end, the alignment fails and leaves no result.
  c1.pop_back();
  escribe_parametros(esc.dir / "params.prm", c1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(calcula_confidencia(&v.c), 606);
  EXPECT_NE(salida_capturada(), "");
  EXPECT_EQ(v.c.resultado, nullptr);
}

TEST(VerificacionUV, UnRellenoQueLaFraseCruzaDeprisaNoLaHaceFallar) {
  // The sentence's chain keeps a model's zero transitions as 0.001, so it may skip a state:
  // the filler "i" of "i ae", its middle state far from what was said, is crossed in two frames
  // (states 0 and 2). Its own score, over self-loops and advances only, cannot place three
  // states on two frames; a filler has nothing to judge, and the sentence must still be
  // verified, "ae" scored as it would be alone.
  const std::vector<float> c1 = tramas({{1, 0}, {2, 20}, {1, 0}, {6, 5}, {6, 8}, {1, 0}});
  Escenario esc;
  esc.modelos.push_back(fabrica::Modelo{"i", {{20, 1}, {100, 1}, {20, 1}}, 0.5});
  esc.unidades += "i i\n";
  esc.vocabulario += "\r\ni i ";
  std::string flags = esc.escribe_todo("1\ni ae ");
  escribe_parametros(esc.dir / "params.prm", c1);
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  testing::internal::CaptureStdout();
  const int codigo = calcula_confidencia(&v.c);
  const std::string salida = salida_capturada();
  ASSERT_EQ(codigo, 0) << salida;
  const ResultadoUV *r = v.c.resultado;
  ASSERT_EQ(r->num_palabras[0], 2);
  EXPECT_EQ(r->fronteras[0][1] - r->fronteras[0][0], 2);  // the filler's two frames
  EXPECT_EQ(r->puntuaciones[0][0], 0.0f);
  EXPECT_GT(r->puntuaciones[0][1], 0.0f);  // "ae" fits its frames better than silence
  for (int f = 0; f < 2; ++f) EXPECT_GE(r->puntuaciones_fonema[0][1][f], 0.0f) << f;
}

TEST(VerificacionUV, FonemaQueSeAjustaASuModelo) {
  Escenario esc;
  std::string flags = esc.escribe_todo("1\nae ou ");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  const ResultadoUV *r = v.c.resultado;
  // Each phone of "ae" gets exactly its own frames; the nearest competitor is 3 away in c1
  // (variance 1), so its own model is better by 3*3/2 per frame.
  EXPECT_NEAR(r->puntuaciones_fonema[0][0][0], 4.5f, 1e-4);
  EXPECT_NEAR(r->puntuaciones_fonema[0][0][1], 4.5f, 1e-4);
  EXPECT_STREQ(r->competidores[0][0][0], "a");
  EXPECT_STREQ(r->competidores[0][0][1], "e");
  // The word itself fits its units far better than silence.
  EXPECT_GT(r->puntuaciones[0][0], 10.0f);
  EXPECT_GT(r->confianzas[0][0], 0.99f);
  EXPECT_LE(r->confianzas[0][0], 1.0f);
  // The phone counts the application reads beside the scores.
  EXPECT_EQ(v.c.vocabulario.palabras[r->palabras[0][1]].num_fonemas, 2);
}

// "ae" with its a-part at c1 `primera`, between silences far from every phone (so that the
// word's units cannot do better by taking silent frames), verified into v.
void verifica_ae(float primera, Verificador &v) {
  std::vector<float> c1;
  tramas(c1, 10, -40);
  tramas(c1, 8, primera);
  tramas(c1, 8, 8);
  tramas(c1, 10, -40);
  Escenario esc;
  esc.modelos[0] = modelo("S", 1, -40);
  esc.modelos[1] = modelo("#", 1, -40);
  std::string flags = esc.escribe_todo("1\nae");
  escribe_parametros(esc.dir / "params.prm", c1);
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
}

TEST(VerificacionUV, FonemaQueSeAjustaAUnCompetidor) {
  // "ae" said with the a-part at c1 11, the mean of "o".
  Verificador v;
  verifica_ae(11, v);
  ASSERT_FALSE(HasFatalFailure());
  const ResultadoUV *r = v.c.resultado;
  ASSERT_EQ(r->num_palabras[0], 1);
  // Phone a keeps its three states' frames, all at 11: "o" beats it by 6*6/2 per frame.
  EXPECT_NEAR(r->puntuaciones_fonema[0][0][0], -18.0f, 1e-4);
  EXPECT_STREQ(r->competidores[0][0][0], "o");
  EXPECT_GT(r->puntuaciones_fonema[0][0][1], 0.0f);
  EXPECT_STREQ(r->competidores[0][0][1], "e");
}

TEST(VerificacionUV, PalabraFrenteAlBucleLibreDeFonemas) {
  // The free loop may put any phones on the word's frames. "ae" said as written: no sequence of
  // phones does better than its own (the loop can take the very same path), so 0. "ae" said
  // with the a-part at the mean of "o": the loop takes "o" there and wins by 6*6/2 a frame,
  // shared over the word's frames.
  struct Caso {
    float primera;         // c1 of the first half of the word
    float tramas_ganadas;  // frames at the mean of "o"
  };
  for (const Caso &c : {Caso{5, 0}, Caso{11, 8}}) {
    Verificador v;
    verifica_ae(c.primera, v);
    ASSERT_FALSE(HasFatalFailure());
    const ResultadoUV *r = v.c.resultado;
    ASSERT_EQ(r->num_palabras[0], 1);
    ASSERT_NE(r->bucles, nullptr);
    // The word's own path may give "a" as few as its three states' frames and let "e" (3 away,
    // 4.5 a frame) take the rest: the loop wins by 18 on at least three frames, at most eight.
    const int z = r->fronteras[0][1] - r->fronteras[0][0];
    if (c.tramas_ganadas == 0) {
      EXPECT_NEAR(r->bucles[0][0], 0.0f, 1e-3f);
    } else {
      EXPECT_LT(r->bucles[0][0], -18.0f * 3 / z) << z;
      EXPECT_GT(r->bucles[0][0], -18.0f * c.tramas_ganadas / z - 0.5f) << z;
    }
    EXPECT_LE(r->bucles[0][0], 1e-4f) << c.primera;
  }
}

TEST(VerificacionUV, ConfianzaDeLaPuntuacionDePalabra) {
  // Every unit has c1 mean 1 and silence mean 0, both with variance 1: a frame at 1 has the
  // log-likelihood ratio 1/2, so the word score is 0.5.
  struct Caso {
    const char *flags;
    double confianza;
  } casos[] = {
      {"-g 2 -t 0", 1 / (1 + std::exp(-1.0))},
      {"", 1 / (1 + std::exp(-0.5))},
      {"-g 2 -t 0.5", 0.5},
      {"-g 4 -t 1", 1 / (1 + std::exp(2.0))},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.flags);
    Escenario esc;
    for (auto &m : esc.modelos)
      if (m.nombre != "S" && m.nombre != "#")
        for (auto &e : m.estados) e.media = 1;
    esc.extra_flags = c.flags;
    std::string flags = esc.escribe_todo("1\nae");
    std::vector<float> c1;
    tramas(c1, 5, 0);
    tramas(c1, 12, 1);
    tramas(c1, 5, 0);
    escribe_parametros(esc.dir / "params.prm", c1);
    Verificador v;
    ASSERT_EQ(inicializa(v, flags), 0);
    ASSERT_EQ(calcula_confidencia(&v.c), 0);
    EXPECT_NEAR(v.c.resultado->puntuaciones[0][0], 0.5f, 1e-5);
    EXPECT_NEAR(v.c.resultado->confianzas[0][0], c.confianza, 1e-5);
    // All phones share one model: no competitor differs, the score keeps its start value.
    EXPECT_FLOAT_EQ(v.c.resultado->puntuaciones_fonema[0][0][0], 1e7f);
    EXPECT_STREQ(v.c.resultado->competidores[0][0][0], "a");
  }
}

TEST(VerificacionUV, ElSegundoJuegoDeModelosNoPuntua) {
  auto verifica = [](bool otro_s) {
    Escenario esc;
    if (otro_s) {
      std::vector<fabrica::Modelo> distintos = esc.modelos;
      for (auto &m : distintos)
        for (auto &e : m.estados) e.media += 100;
      escribe(esc.dir / "modelos_s.cdhmm", fabrica::texto_modelos(distintos));
    }
    std::string flags = esc.escribe_todo("1\nae ou");
    escribe_parametros(esc.dir / "params.prm", dos_palabras());
    Verificador v;
    EXPECT_EQ(inicializa(v, flags), 0);
    EXPECT_EQ(calcula_confidencia(&v.c), 0);
    std::vector<float> s;
    for (int w = 0; w < 2; ++w) {
      s.push_back(v.c.resultado->puntuaciones[0][w]);
      for (int f = 0; f < 2; ++f) s.push_back(v.c.resultado->puntuaciones_fonema[0][w][f]);
    }
    EXPECT_NE(v.c.modelos_s, nullptr);
    return s;
  };
  EXPECT_EQ(verifica(false), verifica(true));
}

TEST(VerificacionUV, VariasFrasesConsumenUnFicheroCadaUna) {
  Escenario esc;
  esc.lista = (esc.dir / "p1.prm") + " " + (esc.dir / "p2.prm");
  std::string flags = esc.escribe_todo("2\nae ou\nae\n");
  escribe_parametros(esc.dir / "p1.prm", dos_palabras());
  std::vector<float> c1;
  tramas(c1, 3, 0);
  tramas(c1, 8, 5);
  tramas(c1, 8, 8);
  tramas(c1, 3, 0);
  escribe_parametros(esc.dir / "p2.prm", c1);
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  const ResultadoUV *r = v.c.resultado;
  ASSERT_EQ(r->num_frases, 2);
  EXPECT_EQ(r->num_palabras[1], 1);
  EXPECT_EQ(r->fronteras[0][2], 47);
  EXPECT_EQ(r->fronteras[1][0], 3);
  EXPECT_EQ(r->fronteras[1][1], 19);
}

TEST(ListaDeParametros, EmpiezaDeNuevoAlAgotarse) {
  Escenario esc;
  std::string flags = esc.escribe_todo("1\nae ou");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  // The installed list has one name and every turn is verified.
  for (int turno = 0; turno < 3; ++turno) {
    EXPECT_EQ(calcula_confidencia(&v.c), 0) << turno;
    libera_resultado(v.c.resultado, v.c.vocabulario.palabras);
  }
}

TEST(ListaDeParametros, VariosNombresEnOrden) {
  Escenario esc;
  esc.lista = (esc.dir / "params.prm") + "\r\n" + (esc.dir / "falta.prm");
  std::string flags = esc.escribe_todo("1\nae ou");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(calcula_confidencia(&v.c), 0);
  EXPECT_EQ(calcula_confidencia(&v.c), 608);  // the second name does not exist
  EXPECT_EQ(v.c.resultado, nullptr);
  EXPECT_EQ(calcula_confidencia(&v.c), 0);    // back to the first
  EXPECT_NE(salida_capturada().find("falta.prm"), std::string::npos);
}

TEST(ErroresDeVerificacion, CodigosYNingunResultado) {
  struct Caso {
    const char *nombre;
    std::string frase;
    std::string vocabulario_extra;
    std::string lista;  // empty: params.prm
    std::vector<float> c1;
    bool parametros_13 = false;
    int codigo;
  };
  std::vector<float> normal = dos_palabras();
  std::vector<float> corto;
  tramas(corto, 5, 0);
  tramas(corto, 3, 20);
  tramas(corto, 5, 0);
  std::string muy_larga = "1\n", demasiadas = "1\n";
  for (int i = 0; i < VESQUIL_MAX_PALABRAS_FRASE; ++i) muy_larga += "ae ";
  demasiadas = muy_larga + "ou";
  std::vector<float> seiscientas(600, 0.0f);
  std::vector<Caso> casos = {
      // 2500 words against 600 frames: more alignment cells than one verification may use.
      {"frase demasiado larga para alinear", muy_larga, "", "", seiscientas, false, 606},
      {"mas palabras de las que caben", demasiadas, "", "", normal, false, 607},
      {"no fin de gramatica", "1\n<NO_FIN_GRAMATICA> ", "", "", normal, false, 607},
      {"palabra desconocida", "1\nae zz", "", "", normal, false, 607},
      {"sin fichero de frases", "", "", "", normal, false, 607},
      {"lista que no existe", "1\nae", "", "no_existe", normal, false, 608},
      {"lista vacia", "1\nae", "", " \r\n", normal, false, 608},
      {"trece parametros y modelos de cuatro", "1\nae", "", "", normal, true, 608},
      {"palabra sin unidades", "1\nzeta", "\r\nzeta", "", normal, false, 609},
      // The phone "i" has 8 states but the word's three units only 3 frames.
      {"fonema sin tramas suficientes", "1\nii", "\r\nii /i/ /i/ /i/", "", corto, false, 609},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Escenario esc;
    esc.modelos.push_back(modelo("i", 8, 20));
    esc.modelos.push_back(modelo("/i/", 1, 20));
    esc.unidades += "i i\n/i/ i\n";
    esc.vocabulario += c.vocabulario_extra;
    if (c.lista == "no_existe") esc.lista = esc.dir / "no_existe.prm";
    std::string flags = esc.escribe_todo(c.frase);
    if (c.frase.empty()) std::filesystem::remove(esc.dir / "frase.gui");
    if (!c.lista.empty() && c.lista != "no_existe") escribe(esc.dir / "lista_params.gui", c.lista);
    if (c.parametros_13) {
      std::ofstream f(esc.dir / "params.prm", std::ios::binary);
      int32_t n = 13;
      f.write(reinterpret_cast<const char *>(&n), 4);
      std::vector<float> ceros(13 * 20, 0.0f);
      f.write(reinterpret_cast<const char *>(ceros.data()), ceros.size() * 4);
    } else {
      escribe_parametros(esc.dir / "params.prm", c.c1);
    }
    Verificador v;
    ASSERT_EQ(inicializa(v, flags), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(calcula_confidencia(&v.c), c.codigo);
    EXPECT_NE(salida_capturada(), "");
    EXPECT_EQ(v.c.resultado, nullptr);
  }
}

TEST(InicializacionUV, CodigoDelPasoQueFalla) {
  struct Caso {
    const char *nombre;
    int codigo;
    const char *mensaje;
  } casos[] = {
      {"flags", 602, "Error abriendo el fichero de flags"},
      {"unidades", 601, "Error al leer el fichero de Unidades Foneticas\n"},
      {"modelos h", 603, "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      {"modelos s", 604, "\n\t Error abriendo el fichero (o no esta creado) "},
      {"vocabulario", 605, "\n\tError abriendo el fichero de vocabulario_UV\n"},
      {"unidad del vocabulario", 605, "Error, /z/  la unidad no existe\n"},
      {"fonema del vocabulario", 606, "Error,   la unidad no existe\n"},
      {"modelo de unidad desconocida", 603, "Error, /r/  la unidad no existe\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Escenario esc;
    std::string flags = esc.escribe_todo();
    std::string n = c.nombre;
    if (n == "flags") flags = esc.dir / "no_existe.flg";
    if (n == "unidades") std::filesystem::remove(esc.dir / "unidades.uni");
    if (n == "modelos h") escribe(esc.dir / "modelos.cdhmm", "CDHMM 1\nMODELOS 0\n");
    if (n == "modelos s") std::filesystem::remove(esc.dir / "modelos_s.cdhmm");
    if (n == "vocabulario") std::filesystem::remove(esc.dir / "vocabulario.voc");
    if (n == "unidad del vocabulario") escribe(esc.dir / "vocabulario.voc", "ae /a/ /z/\r\n");
    if (n == "fonema del vocabulario") escribe(esc.dir / "vocabulario.voc", "ae /a/ S /a/\r\n");
    if (n == "modelo de unidad desconocida") {
      esc.modelos.push_back(modelo("/q<r/", 1, 3));
      esc.escribe_todo();
    }
    Verificador v;
    testing::internal::CaptureStdout();
    EXPECT_EQ(inicializa(v, flags), c.codigo);
    std::string salida = salida_capturada();
    EXPECT_EQ(salida.substr(0, std::string(c.mensaje).size()), c.mensaje) << salida;
    // Nothing stays allocated after a failed load.
    EXPECT_EQ(v.c.config, nullptr);
    EXPECT_EQ(v.c.trabajo, nullptr);
    EXPECT_EQ(v.c.modelos_h, nullptr);
    EXPECT_EQ(v.c.unidades.nombres, nullptr);
    EXPECT_EQ(v.c.vocabulario.palabras, nullptr);
  }
}

TEST(VidaDelResultado, LiberarDosVecesONuncaNoRompeNada) {
  Escenario esc;
  std::string flags = esc.escribe_todo("1\nae ou");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  ResultadoUV *primero = v.c.resultado;
  libera_resultado(primero, v.c.vocabulario.palabras);
  libera_resultado(primero, v.c.vocabulario.palabras);  // already released: ignored
  libera_resultado(nullptr, nullptr);
  // A result never released by the caller is released by the next verification and by
  // libera_UV (AddressSanitizer reports a leak otherwise).
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  EXPECT_EQ(v.c.resultado->num_palabras[0], 2);
  libera_UV(&v.c);
  libera_UV(&v.c);  // a released context can be released again
  EXPECT_EQ(v.c.resultado, nullptr);
}

TEST(VerificacionUV, FraseVaciaNoTienePalabras) {
  // The recogniser returns an empty sentence when its path holds only boundary words; the
  // application then writes "1", LF and nothing else.
  Escenario esc;
  std::string flags = esc.escribe_todo("1\n");
  escribe_parametros(esc.dir / "params.prm", dos_palabras());
  Verificador v;
  ASSERT_EQ(inicializa(v, flags), 0);
  ASSERT_EQ(calcula_confidencia(&v.c), 0);
  ASSERT_EQ(v.c.resultado->num_frases, 1);
  EXPECT_EQ(v.c.resultado->num_palabras[0], 0);
}

TEST(VidaDelResultado, ContextoSinInicializar) {
  ContextoUV c{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(calcula_confidencia(&c), 602);
  EXPECT_EQ(calcula_confidencia(nullptr), 602);
  EXPECT_EQ(inicializa_UV(nullptr, "x"), 602);
  salida_capturada();
  libera_UV(&c);
  libera_UV(nullptr);
}

}  // namespace
