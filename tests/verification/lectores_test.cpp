// The verifier's readers: flags, units and unit-name reduction, models, vocabulary, sentence
// file, parameter file and the rebuilding of the observations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "fabrica_uv.h"
#include "interno_uv.h"

using namespace vesquil;
using fabrica::DirTemporal;
using fabrica::escribe;

namespace {

// Ends the capture begun by CaptureStdout and returns its text. gtest allows one stdout capture at
// a time, so a test has to call this before it starts the next one.
std::string salida_capturada() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// ------------------------------------------------------------------------------------------
// Flags

TEST(FlagsUV, OpcionesDeTextoYRealesDesconocidasYSinValor) {
  // An empty string, a gain of 1 or a threshold of 0 means that the option keeps its default. The
  // file columns go in the order -h, -s, -v, while the first text gives -s before -h, so a swap of
  // the two model fields would show.
  struct Caso {
    const char *texto;
    const char *hmm, *hmm2, *vocabulario;
    float ganancia, umbral;
  } casos[] = {
      {"-s .\\cosas\\m2.cdhmm -h .\\cosas\\m.cdhmm -v voc.voc", ".\\cosas\\m.cdhmm",
       ".\\cosas\\m2.cdhmm", "voc.voc", 1, 0},
      {"-g 2 -t 0.5", "", "", "", 2, 0.5f},
      // An unknown option is skipped; its value is an ordinary token and skipped too.
      {"-z valor -h m.cdhmm", "m.cdhmm", "", "", 1, 0},
      // An unknown option followed by an option: the option still counts.
      {"-z -h m.cdhmm", "m.cdhmm", "", "", 1, 0},
      // Tokens not beginning with "-" are skipped; a later option overrides an earlier one.
      {"# flags\nsuelto -h a -h b", "b", "", "", 1, 0},
      // An option without its value at the end changes nothing.
      {"-h a -g", "a", "", "", 1, 0},
      // A real that does not parse leaves the default.
      {"-g dos -t 1e-1", "", "", "", 1, 0.1f},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    // The defaults have to be in place before lee_flags, which leaves alone the fields whose
    // option is absent or has no usable value: "-h a -g" still expects the gain 1 set here.
    ConfigUV config;
    config_por_defecto(config);
    lee_flags(c.texto, config);
    EXPECT_STREQ(config.fichero_hmm, c.hmm);
    EXPECT_STREQ(config.fichero_hmm2, c.hmm2);
    EXPECT_STREQ(config.fichero_vocabulario, c.vocabulario);
    EXPECT_FLOAT_EQ(config.ganancia, c.ganancia);
    EXPECT_FLOAT_EQ(config.umbral, c.umbral);
  }
}

TEST(FlagsUV, TodosLosCamposYValorDemasiadoLargo) {
  ConfigUV config;
  config_por_defecto(config);
  // Longer than the field, so the value must be cut to VESQUIL_LONG_CAMPO - 1 characters, which
  // leaves room for the terminating zero. The check needs a field of at most 3001 bytes; raise
  // this length if the constant grows past that.
  std::string largo(3000, 'x');
  lee_flags("-b B -r R -f F -u U -p P -c C -A 3 -v " + largo, config);
  EXPECT_STREQ(config.opcion_b, "B");
  EXPECT_STREQ(config.fichero_frases, "R");
  EXPECT_STREQ(config.opcion_f, "F");
  EXPECT_STREQ(config.fichero_unidades, "U");
  EXPECT_STREQ(config.fichero_lista_param, "P");
  EXPECT_STREQ(config.opcion_c, "C");
  EXPECT_FLOAT_EQ(config.opcion_a, 3);
  EXPECT_EQ(std::strlen(config.fichero_vocabulario), VESQUIL_LONG_CAMPO - 1u);
}

// ------------------------------------------------------------------------------------------
// Units

class UnidadesTest : public testing::Test {
 protected:
  // The position in the file is the unit's index: S 0, # 1, /k/ 2, /a/ 3, /b/ 4, k 5, a 6. The
  // tests below use these numbers directly, so a unit inserted here shifts their expected values.
  // One line ends in CR LF to mix both line ends in a single file.
  void SetUp() override {
    escribe(dir / "u.uni", "S S\n# #\n/k/ k\n/a/ a\n/b/ b\nk k\r\na a\n");
    ASSERT_TRUE(lee_unidades((dir / "u.uni").c_str(), unidades));
  }
  // gtest runs this even when SetUp fails, which is why the table starts zero-initialised: the
  // release then never sees indeterminate pointers.
  void TearDown() override { libera_unidades(unidades); }
  DirTemporal dir;
  UnidadesUV unidades{};
};

TEST_F(UnidadesTest, PrimeraColumnaConBMayuscula) {
  ASSERT_EQ(unidades.num_unidades, 7);
  EXPECT_STREQ(unidades.nombres[0], "S");
  EXPECT_STREQ(unidades.nombres[4], "/B/");
  EXPECT_STREQ(unidades.nombres[5], "k");
}

// A name with context is cut down to its central unit before the lookup. "/k<a/" keeps what
// follows "<" and gets a "/" in front, giving "/a/", index 3; "/a>k/" keeps what precedes ">" and
// gets a "/" behind, giving the same unit.
TEST_F(UnidadesTest, ReduccionDeNombres) {
  struct Caso {
    const char *nombre;
    int indice;
    // The message quotes the reduced name, not the one asked for: "/z<q/" is reported as "/q/". An
    // empty name leaves three blanks in a row, one before the name and two after it.
    const char *mensaje;
  } casos[] = {
      {"/k/", 2, ""},
      {"/#<k/", 2, ""},  // text, "<", phone -> "/" + phone
      {"/a>#/", 3, ""},  // phone, ">", text -> phone + "/"
      {"/k<a/", 3, ""},
      {"/a>k/", 3, ""},
      {"/b/", 4, ""},    // the first "b" is written "B"
      {"/z<q/", -1, "Error, /q/  la unidad no existe\n"},
      {"/q>z/", -1, "Error, /q/  la unidad no existe\n"},
      {"zz", -1, "Error, zz  la unidad no existe\n"},
      {"", -1, "Error,   la unidad no existe\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    testing::internal::CaptureStdout();
    EXPECT_EQ(busca_unidad(unidades, c.nombre, true), c.indice);
    EXPECT_EQ(salida_capturada(), c.mensaje);
  }
}

TEST(UnidadesUV, FicherosQueNoValen) {
  DirTemporal dir;
  escribe(dir / "vacio.uni", " \n");
  escribe(dir / "largo.uni", "S S\nunidadlarga x\n");
  std::string muchas;
  // The "<=" writes one unit more than the table may hold, so this file fails on its count alone.
  for (int i = 0; i <= VESQUIL_MAX_UNIDADES; ++i) muchas += "u" + std::to_string(i) + " m\n";
  escribe(dir / "muchas.uni", muchas);
  for (std::string ruta : {std::string(), dir / "no_existe.uni", dir / "vacio.uni",
                           dir / "largo.uni", dir / "muchas.uni"}) {
    SCOPED_TRACE(ruta);
    UnidadesUV u{};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(lee_unidades(ruta.c_str(), u));
    EXPECT_FALSE(salida_capturada().empty());
    // A failed load must leave no table behind, even when it stops after good lines, as in
    // largo.uni, whose first unit is valid. That is why the loop releases nothing.
    EXPECT_EQ(u.nombres, nullptr);
  }
}

// ------------------------------------------------------------------------------------------
// Models

class ModelosTest : public testing::Test {
 protected:
  void SetUp() override {
    // The indices are S 0, B 1, x 2, and they are the ones the model tests use for m[...] and for
    // the unit number in the error messages. "B" is in upper case here while the model file says
    // "b", so the reader has to convert the name to find it.
    escribe(dir / "u.uni", "S S\nB b\nx x\n");
    ASSERT_TRUE(lee_unidades((dir / "u.uni").c_str(), unidades));
  }
  void TearDown() override { libera_unidades(unidades); }
  // Writes the text over the same file at each call and loads it against the fixture's units.
  // After a success the caller owns m and must release it with libera_modelos, passing the number
  // of units.
  bool lee(const std::string &texto, ModeloUV *&m) {
    escribe(dir / "m.cdhmm", texto);
    return lee_modelos((dir / "m.cdhmm").c_str(), unidades, m);
  }
  DirTemporal dir;
  UnidadesUV unidades{};
};

// The values are picked to reach the limits: a zero and a tiny transition, a zero weight, a
// variance under the floor and a signed "+1". With two Gaussians, MEDIAS_C and VAR_C give both
// dimensions of the first and then both of the second, so "1 2 3 4" means the means (1, 2) and (3,
// 4).
const char *kDosModelos =
    "CDHMM 1 DIMENSION 2 MODELOS 2\n"
    "UNIDAD x TRANS 2\n 0.6 0.4\n 0 1e-30\n"
    "ESTADO 0 MEZCLAS 2 PESOS_C 0 1 MEDIAS_C 1 2 3 4 VAR_C 0.000001 4 1 1\n"
    "ESTADO 1 MEZCLAS 1 PESOS_C 1 MEDIAS_C 5 6 VAR_C 2 2\n"
    "UNIDAD b TRANS 1 0.5\n"
    "ESTADO 0 MEZCLAS 1 PESOS_C +1 MEDIAS_C -1 -2 VAR_C 1 1\n";

TEST_F(ModelosTest, ModelosEnElIndiceDeSuUnidadConSuelosYLogaritmos) {
  ModeloUV *m = nullptr;
  ASSERT_TRUE(lee(kDosModelos, m));
  // The array has one entry per unit of the table, with or without a model, and num_estados 0
  // marks a unit without one. Code that walks the array has to test for it.
  EXPECT_EQ(m[0].num_estados, 0);  // "S" has no model in this file
  ASSERT_EQ(m[2].num_estados, 2);  // "x", second unit of the table, first of the file
  EXPECT_STREQ(m[2].nombre, "x");
  EXPECT_EQ(m[2].dimension, 2);
  const EstadoUV &e0 = m[2].estados[0];
  // Transitions are kept as base-10 logarithms, whereas log_cte below and ln_densidad are natural
  // ones. The two cannot be added without a conversion.
  EXPECT_DOUBLE_EQ(e0.auto_trans, std::log10(0.6));
  EXPECT_DOUBLE_EQ(e0.salida, std::log10(0.4));
  const EstadoUV &e1 = m[2].estados[1];
  EXPECT_DOUBLE_EQ(e1.trans[0], -3.0);  // 0 is read as 0.001
  // 1e-30 is smaller than 0.001 and still keeps its own logarithm: the 0.001 stands in for a zero
  // and is no lower bound for small probabilities.
  EXPECT_NEAR(e1.trans[1], -30.0, 1e-12);
  ASSERT_EQ(e0.mezcla.num_gauss, 2);
  const GaussianaUV &g = e0.mezcla.gauss[0];
  EXPECT_DOUBLE_EQ(g.peso, 0.0001);             // weight floor
  EXPECT_DOUBLE_EQ(g.inv_varianza[0], 1e5);     // variance floor 0.00001
  EXPECT_DOUBLE_EQ(g.inv_varianza[1], 0.25);
  EXPECT_DOUBLE_EQ(g.media[1], 2);
  // ln weight - 0.5 * sum of ln variances - dimension * 0.5 ln(2 pi), with the floored weight and
  // variance: -9.210 + 5.063 - 1.838 = -5.985. The tolerance of 1e-12 is finer than the rounding
  // of 0.918938533, so the reader must use the constant with these same digits; a more exact one
  // would fail here.
  EXPECT_NEAR(g.log_cte,
              std::log(0.0001) - 0.5 * (std::log(0.00001) + std::log(4.0)) - 2 * 0.918938533,
              1e-12);
  EXPECT_DOUBLE_EQ(e0.mezcla.gauss[1].media[0], 3);
  // "b" of the model file is placed at unit "B".
  ASSERT_EQ(m[1].num_estados, 1);
  EXPECT_STREQ(m[1].nombre, "B");
  // A matrix of one state has no next column to take the exit from. With p_ii = 0.5 the expected
  // value is the logarithm of p_ii and of 1 - p_ii alike.
  EXPECT_DOUBLE_EQ(m[1].estados[0].salida, std::log10(0.5));
  EXPECT_DOUBLE_EQ(m[1].estados[0].mezcla.gauss[0].media[1], -2);
  libera_modelos(m, unidades.num_unidades);
}

TEST_F(ModelosTest, EstadosEnCualquierOrden) {
  auto texto = [](const char *orden) {
    std::string t = "CDHMM 1 DIMENSION 1 MODELOS 1 UNIDAD x TRANS 3 "
                    "0.5 0.5 0 0 0.5 0.5 0 0 0.5\n";
    // Each digit serves as state number and as mean, so state k must end up with mean k wherever
    // its block stands. With "201" the first block read has mean 2 and belongs in estados[2].
    for (const char *p = orden; *p; ++p)
      t += std::string("ESTADO ") + *p + " MEZCLAS 1 PESOS_C 1 MEDIAS_C " + *p + " VAR_C 1\n";
    return t;
  };
  ModeloUV *a = nullptr, *b = nullptr;
  ASSERT_TRUE(lee(texto("201"), a));
  ASSERT_TRUE(lee(texto("012"), b));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a[2].estados[k].mezcla.gauss[0].media[0], k);
    EXPECT_EQ(a[2].estados[k].mezcla.gauss[0].media[0], b[2].estados[k].mezcla.gauss[0].media[0]);
  }
  libera_modelos(a, unidades.num_unidades);
  libera_modelos(b, unidades.num_unidades);
}

TEST_F(ModelosTest, FicherosMalFormadosFallanConMensaje) {
  // Valid up to the first state: one dimension and one single-state model for "x", unit 2. What a
  // case appends is therefore what makes it fail.
  const std::string cabecera = "CDHMM 1 DIMENSION 1 MODELOS 1 UNIDAD x TRANS 1 0.5 ";
  struct Caso {
    std::string texto;
    // The three numbers are unit, state and Gaussian, each -1 while none is being read. A bad mean
    // in the second Gaussian gives "2 0 1"; a wrong VAR_C keyword gives "2 0 -1", as the means are
    // finished by then; ESTADO 1 in a one-state model gives "2 -1 -1". When a second model is
    // missing, all three are back at -1.
    std::string mensaje;
  } casos[] = {
      {"", "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      {"CDHMM 1 MODELOS 1", "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      {cabecera + "ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 VARIANZAS 1",
       "Ha habido un error de lectura u otra cosa en fonema 2 0 -1\n"},
      {cabecera + "ESTADO 0 MEZCLAS 2 PESOS_C 1 1 MEDIAS_C 0 x",
       "Ha habido un error de lectura u otra cosa en fonema 2 0 1\n"},
      {cabecera + "ESTADO 1 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 VAR_C 1",
       "Ha habido un error de lectura u otra cosa en fonema 2 -1 -1\n"},
      {cabecera + "ESTADO 0 MEZCLAS 1 PESOS_C nan MEDIAS_C 0 VAR_C 1",
       "Ha habido un error de lectura u otra cosa en fonema 2 0 -1\n"},
      {"CDHMM 1 DIMENSION 1 MODELOS 2 UNIDAD x TRANS 1 0.5 "
       "ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 VAR_C 1",
       "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      {"CDHMM 1 DIMENSION 1 MODELOS 1 UNIDAD zz TRANS 1 0.5",
       "Error, zz  la unidad no existe\n"},
      {"CDHMM 1 DIMENSION 0 MODELOS 0", "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      // Issue 19: another version of the format, and a transition probability above 1, loaded.
      {"CDHMM 2 DIMENSION 1 MODELOS 1 UNIDAD x TRANS 1 0.5 "
       "ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 VAR_C 1",
       "Ha habido un error de lectura u otra cosa en fonema -1 -1 -1\n"},
      {"CDHMM 1 DIMENSION 1 MODELOS 1 UNIDAD x TRANS 1 2.5 "
       "ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 VAR_C 1",
       "Ha habido un error de lectura u otra cosa en fonema 2 -1 -1\n"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    // A non-null start value that must never be dereferenced: it shows that lee_modelos itself
    // sets the pointer to null on failure, so a caller cannot go on with an old one.
    ModeloUV *m = reinterpret_cast<ModeloUV *>(1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(lee(c.texto, m));
    EXPECT_EQ(salida_capturada(), c.mensaje);
    EXPECT_EQ(m, nullptr);
  }
  testing::internal::CaptureStdout();
  ModeloUV *m = nullptr;
  EXPECT_FALSE(lee_modelos((dir / "no_existe").c_str(), unidades, m));
  EXPECT_NE(salida_capturada().find("Error abriendo el fichero (o no esta creado)"),
            std::string::npos);
}

TEST(DensidadUV, MezclaYSuelo) {
  // One-dimensional mixture of two Gaussians, compared with the closed form.
  double medias[4] = {0, 1, 2, 0.25};  // mean, inverse variance per Gaussian
  // Built by hand on the stack, with pointers into medias, so it must not go to libera_modelos.
  // log_cte already includes the logarithm of the weight, as it does in the models that are read
  // from a file.
  GaussianaUV g[2];
  g[0].media = &medias[0];
  g[0].inv_varianza = &medias[1];
  g[0].peso = 0.3;
  g[0].log_cte = std::log(0.3) - 0.5 * std::log(1.0) - 0.918938533;
  g[1].media = &medias[2];
  g[1].inv_varianza = &medias[3];
  g[1].peso = 0.7;
  g[1].log_cte = std::log(0.7) - 0.5 * std::log(4.0) - 0.918938533;
  EstadoUV e{};
  e.mezcla.num_gauss = 2;
  e.mezcla.gauss = g;
  // Takes the variance, not its inverse: the second Gaussian is (2, 4) here and (2, 0.25) in
  // medias.
  auto normal = [](double x, double mu, double var) {
    return std::exp(-(x - mu) * (x - mu) / (2 * var)) / std::sqrt(2 * M_PI * var);
  };
  for (float x : {-1.0f, 0.0f, 0.5f, 3.0f}) {
    // At x = 0 the two terms are 0.3 * 0.3989 = 0.1197 and 0.7 * 0.1210 = 0.0847; their sum is
    // 0.2044 and its natural logarithm -1.588.
    double esperado = std::log(0.3 * normal(x, 0, 1) + 0.7 * normal(x, 2, 4));
    EXPECT_NEAR(ln_densidad(e, 1, &x), esperado, 1e-6) << x;
  }
  // Far from every mean each weighted Gaussian is raised to 1e-305.
  float lejos = 1e30f;
  // Two Gaussians at the floor add up to 2e-305, about -701.6 as a logarithm. Without the floor
  // both exponentials would be 0 and the result minus infinity.
  EXPECT_NEAR(ln_densidad(e, 1, &lejos), std::log(2e-305), 1e-9);
}

// ------------------------------------------------------------------------------------------
// Vocabulary

TEST(VocabularioUV, LineasCRLFFonemasYReduccion) {
  fabrica::Escenario esc;
  esc.escribe_todo();
  UnidadesUV u{};
  ASSERT_TRUE(lee_unidades((esc.dir / "unidades.uni").c_str(), u));
  VocabularioUV v{};
  ASSERT_TRUE(lee_vocabulario((esc.dir / "vocabulario.voc").c_str(), u, v));
  ASSERT_TRUE(indices_fonemas(u, v));
  ASSERT_EQ(v.num_palabras, 6);
  const PalabraUV &ae = v.palabras[0];
  EXPECT_STREQ(ae.texto, "ae");
  ASSERT_EQ(ae.num_unidades, 6);
  EXPECT_EQ(ae.num_fonemas, 2);
  // The last unit of a CR LF line is "/e>#/", not "/e>#/\r": it reduces to "/e/".
  EXPECT_STREQ(ae.unidades[5], "/e>#/");
  const int ua = busca_unidad(u, "/a/", false), ue = busca_unidad(u, "/e/", false);
  // Each phone takes three units: left context, centre and right context. "/a>e/" still belongs to
  // "a" and "/a<e/" to "e", hence three indices of each.
  const int expected[6] = {ua, ua, ua, ue, ue, ue};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ae.indices_unidades[i], expected[i]) << i;
  // The phone comes from the middle unit of each three, without its slashes, and is a different
  // unit of the table: "/a/" has index 6 in this set-up and "a" index 2.
  EXPECT_EQ(ae.indices_fonemas[0], busca_unidad(u, "a", false));
  EXPECT_EQ(ae.indices_fonemas[1], busca_unidad(u, "e", false));
  // A filler word: one unit, no phone; the last line has a trailing blank and no line end.
  EXPECT_STREQ(v.palabras[5].texto, "u");
  EXPECT_EQ(v.palabras[5].num_unidades, 1);
  EXPECT_EQ(v.palabras[5].num_fonemas, 0);
  libera_vocabulario(v);
  libera_unidades(u);
}

// The slashes are removed, and only a name that is exactly b, d, g goes to upper case, so "bb"
// stays. A name without slashes gives an empty string, which is how "#" in the middle of a word
// ends up being no phone.
TEST(VocabularioUV, NombreDelFonemaCentral) {
  const char *casos[][2] = {{"/a/", "a"},   {"/b/", "B"}, {"/d/", "D"}, {"/g/", "G"},
                            {"/tS/", "tS"}, {"/rr/", "rr"}, {"/bb/", "bb"}, {"x", ""}, {"", ""}};
  for (auto &c : casos) EXPECT_EQ(nombre_fonema(c[0]), c[1]) << c[0];
}

TEST(VocabularioUV, ErroresDeCarga) {
  fabrica::Escenario esc;
  esc.escribe_todo();
  UnidadesUV u{};
  ASSERT_TRUE(lee_unidades((esc.dir / "unidades.uni").c_str(), u));
  struct Caso {
    std::string texto;
    // Loading and finding the phones are separate stages: a central "#" is a known unit, so the
    // word loads, and it fails only in indices_fonemas. The number of phones is the number of
    // units divided by three, rounded down: 5 units give 1.
    bool carga, fonemas;
  } casos[] = {
      {"ae /a/ /zz/ /a/", false, false},                       // unknown unit
      {"ae /a/ /a/ /a/ /a/ /e/", true, true},                  // 5 units: one phone
      {"ae /a/ # /a/", true, false},                           // central unit "#" is no phone
      {"ae " + std::string(3, 'a') + "/unidadlarguisima/", false, false},
      {std::string(250, 'p') + " /a/", false, false},          // word text too long
      {"\r\n\r\n  \nae /a/ /a/ /a/\n\n", true, true},          // blank lines are no words
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    escribe(esc.dir / "v.voc", c.texto);
    VocabularioUV v{};
    testing::internal::CaptureStdout();
    bool carga = lee_vocabulario((esc.dir / "v.voc").c_str(), u, v);
    // The phones are looked up only after a successful load, since they need the words and units
    // it fills in. A message must appear exactly when one of the two stages fails.
    bool fonemas = carga && indices_fonemas(u, v);
    std::string mensaje = salida_capturada();
    EXPECT_EQ(carga, c.carga);
    EXPECT_EQ(fonemas, c.fonemas);
    EXPECT_EQ(mensaje.empty(), c.fonemas);
    if (carga) {
      EXPECT_EQ(v.num_palabras, 1);
    }
    libera_vocabulario(v);
  }
  testing::internal::CaptureStdout();
  VocabularioUV v{};
  EXPECT_FALSE(lee_vocabulario((esc.dir / "no_existe.voc").c_str(), u, v));
  EXPECT_EQ(salida_capturada(), "\n\tError abriendo el fichero de vocabulario_UV\n");
  libera_unidades(u);
}

// ------------------------------------------------------------------------------------------
// Sentence file

TEST(FrasesUV, CuentaPalabrasYFronterasIniciales) {
  // Only the texts are filled in, because matching a sentence needs no units. The array lives on
  // the stack, so this vocabulary is not released.
  PalabraUV palabras[3] = {};
  std::strcpy(palabras[0].texto, "ae");
  std::strcpy(palabras[1].texto, "ou");
  std::strcpy(palabras[2].texto, "7");
  VocabularioUV v{palabras, 3};
  struct Caso {
    const char *texto;
    int codigo;
    // Expected word indices, one inner list per sentence. The vocabulary is tried before a token
    // is taken for a number: "7" is word 2, while "0 12 40" matches no word and is dropped as
    // boundaries. A token that is neither, such as "zz", gives 607.
    std::vector<std::vector<int>> frases;
  } casos[] = {
      {"0\nae", 0, {{0}}},                  // a count of 0 is one sentence
      {"-3\r\nou ae \r\n", 0, {{1, 0}}},
      {"1\nae ou 0 12 40", 0, {{0, 1}}},    // initial boundaries are ignored
      {"1\nae ou 0 12", 0, {{0, 1}}},       // ... and so are incomplete ones
      {"1\nae 7", 0, {{0, 2}}},             // words that look like numbers stay words
      {"2\nae\nou ou", 0, {{0}, {1, 1}}},
      {"1\n", 0, {{}}},                     // an empty sentence has no words
      {"1", 0, {{}}},
      {"1\nae zz", 607, {}},
      {"1\n<NO_FIN_GRAMATICA> ", 607, {}},
      {"3\nae\n", 607, {}},                 // sentences missing
      {"uno\nae", 607, {}},
      {"", 607, {}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    std::vector<FraseUV> frases;
    testing::internal::CaptureStdout();
    EXPECT_EQ(analiza_frases(c.texto, v, frases), c.codigo);
    std::string mensaje = salida_capturada();
    EXPECT_EQ(mensaje.empty(), c.codigo == 0);
    // Fatal on purpose, as the loop below indexes both lists by the same s. It also checks that a
    // failure leaves no sentences, since the 607 cases expect an empty list.
    ASSERT_EQ(frases.size(), c.frases.size());
    for (size_t s = 0; s < frases.size(); ++s) EXPECT_EQ(frases[s].palabras, c.frases[s]);
  }
  std::vector<FraseUV> frases;
  testing::internal::CaptureStdout();
  analiza_frases("1\nae zz", v, frases);
  EXPECT_EQ(salida_capturada(), "Error,  unidad fonetica zz no existe\n");
}

// ------------------------------------------------------------------------------------------
// Parameter file and observations

std::string bytes_parametros(int32_t n, const std::vector<float> &valores, size_t sobra = 0) {
  std::string b(reinterpret_cast<const char *>(&n), 4);
  b.append(reinterpret_cast<const char *>(valores.data()), valores.size() * sizeof(float));
  b.append(sobra, '\0');
  return b;
}

TEST(ParametrosUV, CabeceraYTramas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A frame takes 4 * n bytes. With n = 2, four floats are two frames, and the 6 spare bytes fall
  // short of the 8 of a third; a single float is not even one frame. The counts 1, -13 and 1000
  // are refused, as are a NaN and one frame over VESQUIL_MAX_TRAMAS.
  struct Caso {
    std::string bytes;
    int codigo;
    int n;
    size_t tramas;
  } casos[] = {
      {bytes_parametros(2, {1, 2, 3, 4}), 0, 2, 2},
      {bytes_parametros(13, std::vector<float>(26, 1.0f)), 0, 13, 2},
      {bytes_parametros(2, {1, 2, 3, 4}, 6), 0, 2, 2},  // a short last record ends the file
      {std::string("\x02\0\0", 3), 608, 0, 0},          // no complete header
      {bytes_parametros(2, {}), 608, 0, 0},             // no frame
      {bytes_parametros(2, {1}), 608, 0, 0},
      {bytes_parametros(1, {1, 2}), 608, 0, 0},
      {bytes_parametros(-13, {1, 2}), 608, 0, 0},
      {bytes_parametros(1000, {1, 2}), 608, 0, 0},
      {bytes_parametros(2, {1, nan}), 608, 0, 0},
      {bytes_parametros(2, std::vector<float>(2 * (VESQUIL_MAX_TRAMAS + 1), 0.0f)), 608, 0, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.bytes.size());
    int n = 0;
    std::vector<float> estaticos;
    testing::internal::CaptureStdout();
    EXPECT_EQ(analiza_parametros(c.bytes, n, estaticos), c.codigo);
    std::string mensaje = salida_capturada();
    EXPECT_EQ(mensaje.empty(), c.codigo == 0);
    if (c.codigo == 0) {
      EXPECT_EQ(n, c.n);
      EXPECT_EQ(estaticos.size(), c.tramas * c.n);
    }
  }
  int n;
  std::vector<float> e;
  testing::internal::CaptureStdout();
  analiza_parametros(std::string("ab"), n, e);
  EXPECT_EQ(salida_capturada(), "Error al leer parametros\n");
}

TEST(ObservacionesUV, DeltasAceleracionesYRetardo) {
  // c1 = 1..5 and energy = 10 c1. Observation k: c1 of frame k, then the energy delta, the c1
  // delta and the c1 acceleration of frame k-1 (zeros before the start and after the end).
  const float estaticos[] = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50};
  // A delta is (2 * (x[+2] - x[-2]) + x[+1] - x[-1]) / 10. Row 1 holds the energy delta of frame
  // 0, (2 * 30 + 20) / 10 = 8; row 4 that of frame 3, (2 * (0 - 20) + 50 - 30) / 10 = -2. An
  // acceleration is half the difference between the deltas on both sides: row 1 gives (1.0 - 0.5)
  // / 2 = 0.25.
  const float esperado[5][4] = {{1, 5, 0.5f, 0.3f},
                                {2, 8, 0.8f, 0.25f},
                                {3, 10, 1.0f, 0.1f},
                                {4, 10, 1.0f, -0.6f},
                                {5, -2, -0.2f, -1.0f}};
  float obs[5 * 4], energias[5];
  reconstruye_observaciones(estaticos, 5, 2, false, obs, energias);
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(energias[k], 10.0f * (k + 1));
    for (int d = 0; d < 4; ++d) EXPECT_NEAR(obs[k * 4 + d], esperado[k][d], 1e-5) << k << "," << d;
  }
}

TEST(ObservacionesUV, DisposicionDeTreceValores) {
  // With 13 static values the 37 values are 12 cepstra, the energy delta, 12 cepstral deltas
  // and 12 accelerations. A single frame: its deltas come from the frame before (zero).
  std::vector<float> estaticos(13);
  for (int i = 0; i < 13; ++i) estaticos[i] = static_cast<float>(i + 1);
  std::vector<float> obs(37, -1.0f);
  float energia;
  // The energy itself goes only to the separate output, 13 here; the observation holds just its
  // delta, which makes 3 * 13 - 2 = 37 values.
  reconstruye_observaciones(estaticos.data(), 1, 13, false, obs.data(), &energia);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(obs[i], i + 1.0f);
  EXPECT_FLOAT_EQ(obs[12], 13 * 0.1f);  // delta of frame -1: (x0 - 0) / 10
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(obs[13 + i], (i + 1) * 0.1f);
  // Frame -1 lies between a delta of 0 at frame 0, where all neighbours are zero, and one of 2x /
  // 10 at frame -2, which still reaches the frame. Half the difference is -0.1x.
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(obs[25 + i], (i + 1) * -0.1f);
  EXPECT_EQ(energia, 13.0f);
}

TEST(ObservacionesUV, MediaDelEnunciadoOpcional) {
  const float estaticos[] = {1, 7, 2, 7, 6, 7};
  float con[12], sin[12], e[3];
  reconstruye_observaciones(estaticos, 3, 2, true, con, e);
  reconstruye_observaciones(estaticos, 3, 2, false, sin, e);
  // Observations are 4 values apart, so 0, 4 and 8 are c1 of the three frames: 1, 2, 6 less their
  // mean 3 give -2, -1 and 3.
  EXPECT_FLOAT_EQ(con[0] + con[4] + con[8], 0.0f);  // the cepstra lose their mean (3)
  EXPECT_FLOAT_EQ(con[0], sin[0] - 3);
  // The energy is a constant 7, so removing its mean would turn this delta into 0; it has to stay
  // (2 * 7 + 7) / 10 = 2.1 in both runs.
  EXPECT_FLOAT_EQ(con[1], sin[1]);  // the energy is left alone
}

}  // namespace
