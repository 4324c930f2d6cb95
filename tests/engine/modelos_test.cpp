// Units and model files: what is read into the records, the floors, the order of the state
// blocks, shared models, and every way a file can be refused without a crash or a leak.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modelos.h"
#include "sendrel.h"

namespace fs = std::filesystem;
using namespace sendrel;

namespace {

// ZUVELA_FIXTURES has to be defined as a string when the test is built; the trailing slash lets
// file names be appended directly.
const std::string kFixtures = std::string(ZUVELA_FIXTURES) + "/modelos/";

// A context holding just what reco_lee_hmm reads: the two file names.
struct Contexto {
  RecoFlags flags{};
  RecoInfo ri{};
  // These strings own the characters that flags points to, so they must not be changed or moved
  // while the context is in use.
  std::string unidades, modelos;
  Contexto(std::string u, std::string m) : unidades(std::move(u)), modelos(std::move(m)) {
    // data() gives the writable char pointer the flags field takes. ri in turn points at the flags
    // member of this same object, so a context is built once and used in place, not copied.
    flags.fichero_unidades = unidades.data();
    flags.fichero_modelos = modelos.data();
    ri.flags = &flags;
  }
  // Runs after failed loads as well. Those leave both pointers null, and free_hmm accepts that, so
  // a test may return early from an ASSERT without leaking.
  ~Contexto() { free_hmm(&ri); }
  int lee() { return reco_lee_hmm(&ri); }
  // Gives the position of a unit in the units file, not of its model; go through indice_modelo to
  // get from one to the other. It reads ri.unidades, so call it only after lee() has returned 0.
  int unidad(const char *nombre) const {
    for (int i = 0; i < ri.unidades->num_unidades; ++i)
      if (std::string(ri.unidades->nombre_unidad[i]) == nombre) return i;
    // A name that is not in the table gives -1, which must be checked before it is used as an
    // index.
    return -1;
  }
};

// A folder of its own for each test that writes files. It is deleted with its contents when the
// object goes out of scope, so paths returned by escribe are good only while the object lives.
class Temporal {
 public:
  Temporal() {
    std::string plantilla = (fs::temp_directory_path() / "modelos_test_XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in the buffer with the name it chose, which is why the
    // template is a modifiable string and not a literal.
    dir_ = mkdtemp(plantilla.data());
  }
  ~Temporal() { fs::remove_all(dir_); }
  std::string escribe(const std::string &nombre, const std::string &texto) const {
    std::string ruta = (dir_ / nombre).string();
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before its path is handed to a loader. Binary mode writes the line ends exactly as
    // given.
    std::ofstream(ruta, std::ios::binary) << texto;
    return ruta;
  }

 private:
  fs::path dir_;
};

// A one-model file with the given transition row(s), weights and variances (D = 2).
std::string modelo_simple(const std::string &trans_n, const std::string &trans,
                          const std::string &pesos = "1", const std::string &vars = "1 1") {
  // The number of Gaussians is taken from the weights by counting spaces: "1" gives 1 and "0.5
  // 0.5" gives 2. The weights must therefore be separated by single spaces, with none at either
  // end.
  int k = 1;
  for (char c : pesos) k += c == ' ';
  std::string medias;
  // Two means per Gaussian because the dimension is fixed at 2; all are zero since no caller looks
  // at them.
  for (int i = 0; i < 2 * k; ++i) medias += " 0";
  std::string varias;
  // vars holds the variances of a single Gaussian, two values, and is repeated for each one. With
  // two weights, "1 1" becomes " 1 1 1 1".
  for (int i = 0; i < k; ++i) varias += " " + vars;
  std::string t = "CDHMM 1\nDIMENSION 2\nMODELOS 1\nUNIDAD a\nTRANS " + trans_n + "\n" + trans +
                  "\n";
  // trans is copied in as it stands, so the caller must supply n x n values that agree with
  // trans_n.
  int n = std::stoi(trans_n);
  // Every state gets the same mixture, with the blocks written in ascending order.
  for (int s = 0; s < n; ++s)
    t += "ESTADO " + std::to_string(s) + "\nMEZCLAS " + std::to_string(k) + "\nPESOS_C " +
         pesos + "\nMEDIAS_C" + medias + "\nVAR_C" + varias + "\n";
  return t;
}

// Loads model text against a units text; returns the outcome and frees everything.
struct Carga {
  TablaUnidades *u = nullptr;
  ModeloHMM *m = nullptr;
  // Starts as an error that is neither success nor a format error, so if the units text is refused
  // and the models are never read, the result cannot pass for either of those outcomes.
  ErrorModelos r = ErrorModelos::memoria;
  Carga(const std::string &unidades, const std::string &modelos) {
    u = lee_unidades_texto(unidades);
    if (u) r = lee_modelos_texto(modelos, u, &m);
  }
  ~Carga() {
    // The number of models to release is kept in the units table, so the models have to go first
    // and the table last. With no table there are no models either.
    if (u) libera_modelos(m, u->num_modelos);
    libera_unidades(u);
  }
};

// Follows one small file from the text to every derived value: log10 transitions, floored weights,
// reciprocal variances, Gaussian constants and the cache cells.
TEST(Modelos, LeeElFicheroPequeno) {
  Contexto c(kFixtures + "pequeno.uni", kFixtures + "pequeno.cdhmm");
  testing::internal::CaptureStdout();
  // A load that succeeds must print nothing, which the next check confirms.
  ASSERT_EQ(c.lee(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  const TablaUnidades &u = *c.ri.unidades;
  ASSERT_EQ(u.num_unidades, 3);
  EXPECT_EQ(u.num_modelos, 2);
  EXPECT_STREQ(u.nombre_unidad[0], "a");
  EXPECT_STREQ(u.nombre_modelo[1], "sil");
  // "S" and "#" name the same model and both point to it.
  EXPECT_EQ(u.indice_modelo[c.unidad("a")], 0);
  // Model indices follow the order of the models in the model file, while the units follow the
  // units file. Two units sharing a model therefore hold the same index, and there are 3 units but
  // only 2 models.
  EXPECT_EQ(u.indice_modelo[c.unidad("S")], 1);
  EXPECT_EQ(u.indice_modelo[c.unidad("#")], 1);

  const ModeloHMM &a = c.ri.modelos[0];
  EXPECT_STREQ(a.nombre, "a");
  EXPECT_EQ(a.num_estados, 3);
  EXPECT_EQ(a.dimension, 2);
  // Transitions: log10, exact 0 -> -1e10, 1e-30 -> -30.
  const float esperadas[3][3] = {{std::log10(0.5f), std::log10(0.5f), -1e10f},
                                 {-1e10f, std::log10(0.6f), std::log10(0.4f)},
                                 {-1e10f, -1e10f, -30.0f}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.estados[i].trans[j], esperadas[i][j], 1e-4);

  // State 0: a weight of 0 becomes 0.0001 (log10 -4).
  const MezclaGauss &m0 = *a.estados[0].mezcla;
  EXPECT_EQ(m0.num_gauss, 1);
  EXPECT_EQ(m0.dimension, 2);
  EXPECT_FLOAT_EQ(m0.pesos[0], 0.0001f);
  EXPECT_NEAR(m0.log_pesos[0], -4.0f, 1e-5);

  // State 2 (its block came first in the file): means as read, variances as reciprocals, the
  // variance 0 floored to 0.0001, and the Gaussian constants from the floored variances.
  const MezclaGauss &m2 = *a.estados[2].mezcla;
  ASSERT_EQ(m2.num_gauss, 2);
  EXPECT_FLOAT_EQ(m2.pesos[0], 0.25f);
  EXPECT_FLOAT_EQ(m2.pesos[1], 0.75f);
  EXPECT_FLOAT_EQ(m2.gauss[0].medias[0], 1.0f);
  EXPECT_FLOAT_EQ(m2.gauss[0].medias[1], -1.0f);
  EXPECT_FLOAT_EQ(m2.gauss[1].medias[1], 2.0f);
  EXPECT_FLOAT_EQ(m2.gauss[0].inv_varianzas[0], 2.0f);
  EXPECT_FLOAT_EQ(m2.gauss[0].inv_varianzas[1], 0.5f);
  // The floored variance gives 1 / 0.0001 = 10000. Neighbouring floats are about 0.001 apart at
  // that size, so the tolerance is wider than for the small values.
  EXPECT_NEAR(m2.gauss[1].inv_varianzas[1], 10000.0f, 0.01f);
  // 1 / (2 pi sqrt(0.5 * 2)) and 1 / (2 pi sqrt(1 * 0.0001)).
  EXPECT_NEAR(m2.cte_gauss[0], 0.1591549, 1e-6);
  // The power of 2 pi is D / 2, which is 1 here. With variances 1 and 0.0001 the square root is
  // 0.01, so the constant is 100 times that of the first Gaussian, whose variances multiply to 1.
  EXPECT_NEAR(m2.cte_gauss[1], 15.91549, 1e-4);
  EXPECT_NEAR(m2.log_cte_gauss[0], std::log10(0.1591549), 1e-5);
  EXPECT_NEAR(m2.log_cte_gauss[1], std::log10(15.91549), 1e-5);
  EXPECT_NEAR(m2.ln_cte_gauss[1], std::log(15.91549), 1e-5);

  // One cell per model state, in one block, all empty.
  ASSERT_EQ(u.num_caches, 4);
  EXPECT_EQ(a.estados[0].cache, u.caches);
  // Cells are handed out model by model: the three states of "a" take cells 0 to 2, so the first
  // state of the second model gets cell 3, the last of the four.
  EXPECT_EQ(c.ri.modelos[1].estados[0].cache, u.caches + 3);
  for (int i = 0; i < u.num_caches; ++i) EXPECT_EQ(u.caches[i], -1e10f);
}

// Each state block carries its own number, and that number decides where it is stored. Were blocks
// stored in file order instead, the mixtures of the two files would land in different states.
TEST(Modelos, ElOrdenDeLosBloquesDeEstadoNoImporta) {
  // The same models with state blocks 2, 0, 1 (LF) and 0, 1, 2 (CR LF).
  Contexto c1(kFixtures + "pequeno.uni", kFixtures + "pequeno.cdhmm");
  Contexto c2(kFixtures + "pequeno.uni", kFixtures + "pequeno_ordenado.cdhmm");
  ASSERT_EQ(c1.lee(), 0);
  ASSERT_EQ(c2.lee(), 0);
  ASSERT_EQ(c1.ri.unidades->num_modelos, c2.ri.unidades->num_modelos);
  // Values are compared exactly, not within a tolerance: the same numbers in the text must give
  // the same floats whatever the block order or line ends.
  for (int i = 0; i < c1.ri.unidades->num_modelos; ++i) {
    const ModeloHMM &a = c1.ri.modelos[i], &b = c2.ri.modelos[i];
    ASSERT_EQ(a.num_estados, b.num_estados);
    for (int s = 0; s < a.num_estados; ++s) {
      const MezclaGauss &x = *a.estados[s].mezcla, &y = *b.estados[s].mezcla;
      ASSERT_EQ(x.num_gauss, y.num_gauss) << "modelo " << i << " estado " << s;
      for (int j = 0; j < a.num_estados; ++j)
        EXPECT_EQ(a.estados[s].trans[j], b.estados[s].trans[j]);
      for (int g = 0; g < x.num_gauss; ++g) {
        EXPECT_EQ(x.pesos[g], y.pesos[g]);
        EXPECT_EQ(x.cte_gauss[g], y.cte_gauss[g]);
        for (int d = 0; d < x.dimension; ++d) {
          EXPECT_EQ(x.gauss[g].medias[d], y.gauss[g].medias[d]);
          EXPECT_EQ(x.gauss[g].inv_varianzas[d], y.gauss[g].inv_varianzas[d]);
        }
      }
    }
  }
}

// The same written value is used as transition, weight and variance, because each is treated
// differently. "1e-30" stays as a transition of -30, but as a weight or variance it is raised to
// 0.0001. Only a transition that reads as zero becomes -1e10.
TEST(Modelos, ValoresDeTransicionPesosYVarianzas) {
  struct Caso {
    const char *fichero;  // as written in the model file
    float transicion;     // stored log10 transition
    float peso;           // stored weight after the floor
    float inv_varianza;   // stored reciprocal after the floor
  };
  const Caso casos[] = {
      {"0", -1e10f, 0.0001f, 10000.0f},
      {"0.0", -1e10f, 0.0001f, 10000.0f},
      {"-0", -1e10f, 0.0001f, 10000.0f},
      {"1e-30", -30.0f, 0.0001f, 10000.0f},
      {"1e-50", -1e10f, 0.0001f, 10000.0f},  // below the float range: read as 0
      {"0.0001", -4.0f, 0.0001f, 10000.0f},
      {"0.5", std::log10(0.5f), 0.5f, 2.0f},
      {"+1", 0.0f, 1.0f, 1.0f},
      {"2.5E-1", std::log10(0.25f), 0.25f, 4.0f},
      {"0x1p-1", std::log10(0.5f), 0.5f, 2.0f},  // "%f" takes hexadecimal reals too
      {".5", std::log10(0.5f), 0.5f, 2.0f},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.fichero);
    std::string v = c.fichero;
    // One state and one Gaussian: v is the whole transition matrix and the only weight, and it is
    // written twice to fill the two variances.
    Carga carga("a a", modelo_simple("1", v, v, v + " " + v));
    ASSERT_EQ(carga.r, ErrorModelos::ninguno);
    const EstadoHMM &e = carga.m[0].estados[0];
    EXPECT_NEAR(e.trans[0], c.transicion, 1e-4);
    EXPECT_FLOAT_EQ(e.mezcla->pesos[0], c.peso);
    // The tolerance is relative because the expected values run from 1 to 10000; at 10000 it
    // allows a difference of 0.1.
    EXPECT_NEAR(e.mezcla->gauss[0].inv_varianzas[1], c.inv_varianza, c.inv_varianza * 1e-5);
  }
  // Negative weights and variances are floored too (a negative transition is refused, below).
  Carga negativos("a a", modelo_simple("1", "1", "-0.3", "-2 0.5"));
  // The floor applies to each value separately: variance -2 becomes 0.0001, with reciprocal 10000,
  // while the 0.5 beside it is kept and gives 2.
  ASSERT_EQ(negativos.r, ErrorModelos::ninguno);
  const MezclaGauss &m = *negativos.m[0].estados[0].mezcla;
  EXPECT_FLOAT_EQ(m.pesos[0], 0.0001f);
  EXPECT_NEAR(m.gauss[0].inv_varianzas[0], 10000.0f, 0.01f);
  EXPECT_FLOAT_EQ(m.gauss[0].inv_varianzas[1], 2.0f);
}

// The valid text that the malformed cases are made from by one edit each. The two states have
// different numbers of Gaussians, so their lines differ and an edit can reach either one: "VAR_C 1
// 1\n" matches only state 1, because the line of state 0 goes on with more values.
const char kBueno[] =
    "CDHMM 1\n"
    "DIMENSION 2\n"
    "MODELOS 1\n"
    "UNIDAD a\n"
    "TRANS 2\n"
    "0.6 0.4\n"
    "0 1\n"
    "ESTADO 0\n"
    "MEZCLAS 2\n"
    "PESOS_C 0.5 0.5\n"
    "MEDIAS_C 0 0 1 1\n"
    "VAR_C 1 1 1 1\n"
    "ESTADO 1\n"
    "MEZCLAS 1\n"
    "PESOS_C 1\n"
    "MEDIAS_C 0 0\n"
    "VAR_C 1 1\n";

// Replaces only the first occurrence. If the text to change is not found the test fails, since
// otherwise an unchanged, valid file would be loaded as if it were a malformed one.
std::string cambia(std::string texto, const std::string &de, const std::string &a) {
  size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), a);
  return texto;
}

TEST(Modelos, FicherosMalFormadosSeRechazan) {
  // The unedited text must load; that is what ties each refusal below to its single edit.
  ASSERT_EQ(Carga("a a", kBueno).r, ErrorModelos::ninguno);
  struct Caso {
    const char *que;
    std::string texto;
  };
  // The whole last block of kBueno. Removing it leaves a file that ends cleanly but describes only
  // one of the two states announced by TRANS 2.
  const std::string fin_bloque_1 = "ESTADO 1\nMEZCLAS 1\nPESOS_C 1\nMEDIAS_C 0 0\nVAR_C 1 1\n";
  // Many edits change a count and leave the values alone, so that the reader meets a keyword where
  // it wants a number: TRANS 3 asks for 9 transitions and only 4 come before ESTADO. The null byte
  // case passes an explicit length and appends '\0' as a character, so the byte really is inside
  // the text.
  const std::vector<Caso> casos = {
      {"vacio", ""},
      {"palabra clave en minusculas", cambia(kBueno, "CDHMM", "cdhmm")},
      {"sin cabecera", cambia(kBueno, "CDHMM 1\n", "")},
      {"CDHMM sin entero", cambia(kBueno, "CDHMM 1", "CDHMM")},
      // Issue 19: these loaded.
      {"otra version del formato", cambia(kBueno, "CDHMM 1", "CDHMM 2")},
      {"version cero", cambia(kBueno, "CDHMM 1", "CDHMM 0")},
      {"probabilidad de transicion 2.5", cambia(kBueno, "0.6 0.4", "0.6 2.5")},
      {"probabilidad de transicion 1.0001", cambia(kBueno, "0 1\n", "0 1.0001\n")},
      {"dimension cero", cambia(kBueno, "DIMENSION 2", "DIMENSION 0")},
      {"dimension negativa", cambia(kBueno, "DIMENSION 2", "DIMENSION -2")},
      {"dimension real", cambia(kBueno, "DIMENSION 2", "DIMENSION 2.0")},
      {"dimension absurda", cambia(kBueno, "DIMENSION 2", "DIMENSION 99999999999")},
      {"dimension mayor que la usada", cambia(kBueno, "DIMENSION 2", "DIMENSION 3")},
      {"modelos negativo", cambia(kBueno, "MODELOS 1", "MODELOS -1")},
      {"falta un modelo", cambia(kBueno, "MODELOS 1", "MODELOS 2")},
      {"modelos absurdo", cambia(kBueno, "MODELOS 1", "MODELOS 100000000")},
      {"UNIDAD mal escrito", cambia(kBueno, "UNIDAD a", "UNIDA a")},
      {"nombre de 20 caracteres", cambia(kBueno, "UNIDAD a", "UNIDAD abcdefghijklmnopqrst")},
      {"trans cero", cambia(kBueno, "TRANS 2", "TRANS 0")},
      {"trans negativo", cambia(kBueno, "TRANS 2", "TRANS -1")},
      {"trans absurdo", cambia(kBueno, "TRANS 2", "TRANS 70000")},
      {"faltan transiciones", cambia(kBueno, "TRANS 2", "TRANS 3")},
      {"fila corta", cambia(kBueno, "0 1\n", "0\n")},
      {"transicion negativa", cambia(kBueno, "0.6 0.4", "0.6 -0.4")},
      {"transicion nan", cambia(kBueno, "0.6 0.4", "0.6 nan")},
      {"transicion infinita", cambia(kBueno, "0.6 0.4", "0.6 inf")},
      {"real con basura", cambia(kBueno, "0.6 0.4", "0.6 0.4x")},
      {"coma decimal", cambia(kBueno, "0.6 0.4", "0,6 0,4")},
      {"byte nulo en un real", cambia(kBueno, "0.6 0.4", std::string("0.6 0.", 6) + '\0' + "4")},
      {"estado fuera de rango", cambia(kBueno, "ESTADO 1", "ESTADO 2")},
      {"estado negativo", cambia(kBueno, "ESTADO 1", "ESTADO -1")},
      {"estado repetido", cambia(kBueno, "ESTADO 1", "ESTADO 0")},
      {"falta un bloque de estado", cambia(kBueno, fin_bloque_1, "")},
      {"mezclas cero", cambia(kBueno, "MEZCLAS 2", "MEZCLAS 0")},
      {"mezclas negativo", cambia(kBueno, "MEZCLAS 2", "MEZCLAS -2")},
      {"mezclas absurdo", cambia(kBueno, "MEZCLAS 2", "MEZCLAS 2000000000")},
      {"faltan pesos", cambia(kBueno, "MEZCLAS 2", "MEZCLAS 3")},
      {"peso no numerico", cambia(kBueno, "PESOS_C 0.5 0.5", "PESOS_C 0.5 abc")},
      {"menos medias que KxD", cambia(kBueno, "MEDIAS_C 0 0 1 1", "MEDIAS_C 0 0 1")},
      {"mas medias que KxD", cambia(kBueno, "MEDIAS_C 0 0 1 1", "MEDIAS_C 0 0 1 1 1")},
      {"media desbordada", cambia(kBueno, "MEDIAS_C 0 0 1 1", "MEDIAS_C 0 0 1 1e999")},
      {"medias y varianzas cambiadas",
       cambia(kBueno, "MEDIAS_C 0 0 1 1\nVAR_C 1 1 1 1", "VAR_C 1 1 1 1\nMEDIAS_C 0 0 1 1")},
      {"varianzas cortas", cambia(kBueno, "VAR_C 1 1 1 1", "VAR_C 1 1 1")},
      {"fichero cortado", cambia(kBueno, "VAR_C 1 1\n", "VAR_C 1")},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    Carga carga("a a", c.texto);
    // The units are valid in every case, so the result that follows comes from the model reader.
    ASSERT_NE(carga.u, nullptr);
    EXPECT_EQ(carga.r, ErrorModelos::formato);
    // No half-built models may come out of a refused load. Carga's destructor then releases a null
    // pointer with a count of 0.
    EXPECT_EQ(carga.m, nullptr);
    // The table is left as before the load.
    EXPECT_EQ(carga.u->indice_modelo[0], -1);
    EXPECT_EQ(carga.u->caches, nullptr);
    EXPECT_EQ(carga.u->num_modelos, 0);
  }
}

// A well-formed model file can still fail against the units table: "b" asks for a model the file
// does not have, and this has its own error value, apart from a format error.
TEST(Modelos, UnidadSinModelo) {
  Carga carga("a a\nb b\n", kBueno);
  EXPECT_EQ(carga.r, ErrorModelos::unidad_sin_modelo);
  EXPECT_EQ(carga.m, nullptr);
  // Text after the last model is not read; models no unit uses are fine.
  Carga sobrante("", std::string(kBueno) + "UNIDAD b basura");
  EXPECT_EQ(sobrante.r, ErrorModelos::ninguno);
  // The model is kept and counted although the units table is empty. Reading stops after the one
  // model that MODELOS announces, so the trailing words are not taken for a second one.
  EXPECT_EQ(sobrante.u->num_modelos, 1);
}

// Units are read as pairs of words, so an odd number of words is refused, and so is a name over
// the length limit in either position. An empty text is valid and gives a table with no units, not
// a null pointer.
TEST(Unidades, LecturaDelFicheroDeUnidades) {
  struct Caso {
    const char *texto;
    int unidades;  // -1: refused
  };
  const Caso casos[] = {
      {"", 0},
      {"a a\r\nb\tb\n\n  c   c \r\n", 3},
      {"a a b b", 2},  // line breaks do not matter
      {"a", -1},       // a unit without its model name
      {"a a b", -1},
      {"abcdefghi abcdefghi", 1},  // 9 characters fit
      {"abcdefghij a", -1},        // 10 do not
      {"a abcdefghij", -1},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.texto);
    TablaUnidades *u = lee_unidades_texto(c.texto);
    // A refused text gives no table, so there is nothing to release before going on to the next
    // case.
    if (c.unidades < 0) {
      EXPECT_EQ(u, nullptr);
      continue;
    }
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->num_unidades, c.unidades);
    // -1 marks a unit not yet tied to a model; the indices are filled in only when the models are
    // read.
    for (int i = 0; i < u->num_unidades; ++i) EXPECT_EQ(u->indice_modelo[i], -1);
    libera_unidades(u);
  }
  // The loop above checks only counts. This second reading checks that the names come out without
  // the tabs, spaces or carriage returns around them.
  TablaUnidades *u = lee_unidades_texto("a a\r\nb\tb\n\n  c   c \r\n");
  ASSERT_NE(u, nullptr);
  EXPECT_STREQ(u->nombre_unidad[2], "c");
  EXPECT_STREQ(u->nombre_modelo[1], "b");
  libera_unidades(u);
}

TEST(Unidades, MasDe1400UnidadesCrecen) {
  std::string texto;
  for (int i = 0; i < 3000; ++i) texto += "u" + std::to_string(i) + " m" + std::to_string(i % 7) + "\n";
  TablaUnidades *u = lee_unidades_texto(texto);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->num_unidades, 3000);
  EXPECT_STREQ(u->nombre_unidad[2999], "u2999");
  // 2999 = 7 * 428 + 3, hence m3. Looking at the last entry shows that names are still stored
  // correctly once the table has grown.
  EXPECT_STREQ(u->nombre_modelo[2999], "m3");
  libera_unidades(u);
}

// The units are read before the models, so a units failure prints only its own message even though
// the model file is good. A model failure ends with the general Markov line, usually after a more
// specific one; a unit without a model prints the general line alone.
TEST(RecoLeeHmm, MensajesYResultadoDeCadaFallo) {
  Temporal tmp;
  const std::string uni = tmp.escribe("u.uni", "a a\n");
  const std::string uni_larga = tmp.escribe("larga.uni", "abcdefghijk a\n");
  const std::string uni_b = tmp.escribe("b.uni", "a a\nb b\n");
  const std::string bueno = tmp.escribe("bueno.cdhmm", kBueno);
  const std::string malo = tmp.escribe("malo.cdhmm", cambia(kBueno, "VAR_C 1 1\n", "VAR_C 1"));
  // The temporary folder itself, used as a units file name that exists but cannot be read as a
  // file.
  const std::string carpeta = fs::path(uni).parent_path().string();
  const std::string markov = "Error al leer el fichero de modelos de Markov\n";
  const std::string unidades = "Error al leer el fichero de Unidades Foneticas\n";
  struct Caso {
    const char *que;
    std::string fichero_unidades, fichero_modelos, salida;
  };
  const Caso casos[] = {
      {"sin nombre de unidades", "", bueno, unidades},
      {"unidades inexistente", uni + ".no", bueno, unidades},
      {"nombre de unidad largo", uni_larga, bueno, unidades},
      {"modelos inexistente", uni, "no/existe.cdhmm",
       "\n\t Error abriendo el fichero (o no esta creado) no/existe.cdhmm \n" + markov},
      {"sin nombre de modelos", uni, "",
       "\n\t Error abriendo el fichero (o no esta creado)  \n" + markov},
      {"modelos mal formado", uni, malo,
       "ha habido un error al leer el fichero de modelos\n" + markov},
      {"unidad sin modelo", uni_b, bueno, markov},
      // Issue 19: what is not a regular file is never read (a device would be read for ever).
      {"unidades que son una carpeta", carpeta, bueno,
       "El fichero de unidades " + carpeta + " es una carpeta\n" + unidades},
      {"modelos que son un dispositivo", uni, "/dev/zero",
       "\n\t Error abriendo el fichero /dev/zero: no es un fichero regular \n" + markov},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    Contexto ctx(c.fichero_unidades, c.fichero_modelos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ctx.lee(), -1);
    // The whole output is compared, so an extra line, a missing one or a change in their order
    // fails the case.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.salida);
    EXPECT_EQ(ctx.ri.modelos, nullptr);
    // Also holds when the units were read well and only the models failed: the table is released
    // and the context is left as if nothing had been loaded.
    EXPECT_EQ(ctx.ri.unidades, nullptr);
  }
}

TEST(RecoLeeHmm, RutasConBarraInvertidaYLiberacion) {
  Temporal tmp;
  std::string uni = tmp.escribe("u.uni", "a a\n");
  std::string mod = tmp.escribe("m.cdhmm", kBueno);
  // The slashes are swapped only after both files have been written under their real names. A
  // backslash is an ordinary character in a Linux file name, so the load can succeed only if the
  // paths are converted before opening.
  for (std::string *r : {&uni, &mod})
    for (char &ch : *r)
      if (ch == '/') ch = '\\';
  Contexto c(uni, mod);
  ASSERT_EQ(c.lee(), 0);
  EXPECT_EQ(c.ri.unidades->indice_modelo[0], 0);
  // Releasing must also clear both pointers. Contexto's destructor calls free_hmm once more at the
  // end of the test, and a pointer left set would be freed twice.
  EXPECT_EQ(free_hmm(&c.ri), 0);
  EXPECT_EQ(c.ri.modelos, nullptr);
  EXPECT_EQ(c.ri.unidades, nullptr);
  EXPECT_EQ(free_hmm(&c.ri), 0);  // a second release finds nothing to free
}

// Checks structure, not values, on a model of realistic size: 37 dimensions, 1 to 3 states per
// model and 2 Gaussians per state.
TEST(Modelos, ModeloDeDimension37DeLosFixtures) {
  Contexto c(kFixtures + "fonemas37.uni", kFixtures + "fonemas37.cdhmm");
  ASSERT_EQ(c.lee(), 0);
  const TablaUnidades &u = *c.ri.unidades;
  EXPECT_EQ(u.num_unidades, 27);
  EXPECT_EQ(u.num_modelos, 27);
  int estados = 0;
  for (const char *nombre : {"S", "#", "a", "rr", "tS"}) {
    int i = c.unidad(nombre);
    // Stops the test if the unit is missing, because i is used as an index on the next line.
    ASSERT_GE(i, 0) << nombre;
    const ModeloHMM &m = c.ri.modelos[u.indice_modelo[i]];
    // In this fixture each of these units has a model with its own name, so comparing names shows
    // that indice_modelo leads to the right one.
    EXPECT_STREQ(m.nombre, nombre);
  }
  for (int i = 0; i < u.num_modelos; ++i) {
    const ModeloHMM &m = c.ri.modelos[i];
    EXPECT_EQ(m.dimension, 37);
    EXPECT_GE(m.num_estados, 1);
    EXPECT_LE(m.num_estados, 3);
    for (int s = 0; s < m.num_estados; ++s) EXPECT_EQ(m.estados[s].mezcla->num_gauss, 2);
    estados += m.num_estados;
  }
  // The cells must equal the sum of the states over all models, one each, with none shared and
  // none left over.
  EXPECT_EQ(u.num_caches, estados);
}

}  // namespace
