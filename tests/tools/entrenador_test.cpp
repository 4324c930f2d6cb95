// The trainer end to end on a few seconds of speech: it must write model and units files that
// the recogniser's readers accept, with every unit the recogniser and the verifier ask for,
// and models good enough to tell apart the words they were trained on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "modelos.h"
#include "orden_prueba.h"
#include "sintesis_prueba.h"

namespace fs = std::filesystem;

namespace {

using prueba_orden::Salida;
using prueba_sintesis::sintetizar;

// Each check runs the trainer binary as a separate process and judges it by its exit status, its
// printed text and the files it leaves. The fixture synthesises a small corpus and trains on it
// once, and the tests then read that one set of models, so none of them may alter it; further runs
// write to folders of their own under the same temporary directory. A test first asserts that the
// corpus was made and that training ended with status 0, because setup records both results
// without failing by itself.
const std::string kEntrenar = std::string(ZUVELA_BIN) + "/sendrel-entrenar";

// Standard error is folded into the captured text, so error messages can be searched for there,
// and a stray warning also shows up where exact output is compared.
Salida ejecutar(const std::string &orden) { return prueba_orden::EjecutarOrden(orden + " 2>&1"); }

// The order matters to the adaptation test: the last word is the one held back for checking, and
// the ones before it swap labels among themselves.
const std::vector<std::string> kPalabras = {"mesa", "gato", "luna", "perro"};

// All state is static because the corpus and the training are costly and are shared by the whole
// suite.
class Entrenador : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("entrenador_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream m(dir_ / "corpus.tsv");
    const std::vector<std::pair<std::string, int>> voces = {
        {"es+m1", 150}, {"es+f2", 170}, {"es-419+m3", 160}, {"es+f4", 140},
        {"es-419+f1", 180}, {"es+m5", 165}};
    // The seed is incremented before each use, so the 24 recordings take seeds 8 to 31 and no two
    // share one.
    uint32_t semilla = 7;
    for (const auto &[voz, vel] : voces) {
      for (const auto &p : kPalabras) {
        const std::string ruta = (dir_ / (voz + "_" + p + ".wav")).string();
        if (!sintetizar(voz, vel, p, ruta, ++semilla)) {
          listo_ = false;
          return;
        }
        m << ruta << "\tentrenamiento\tsint:" << voz << "\t" << p << "\n";
        wavs_.push_back({ruta, p});
      }
    }
    // The stream must be flushed before the trainer, another process, opens the manifest; left
    // open, the last lines could still be in the buffer.
    m.close();
    resultado_ = ejecutar(kEntrenar + " entrenar " + (dir_ / "corpus.tsv").string() + " " +
                          (dir_ / "modelos").string() +
                          " --max-gauss 2 --iter-fonemas 4 --iter-subfonemas 2 --iter-mezclas 2"
                          " --min-contexto 8 --tramas-por-gauss 20 --silencioso");
    // This says only that the corpus was synthesised and the trainer was launched. A failed
    // training also gets here, which is why tests look at resultado_.estado as well.
    listo_ = true;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static inline fs::path dir_;
  static inline bool listo_ = false;
  static inline Salida resultado_;
  static inline std::vector<std::pair<std::string, std::string>> wavs_;
};

TEST_F(Entrenador, EscribeFicherosQueElReconocedorCarga) {
  ASSERT_TRUE(listo_) << "eSpeak NG no pudo sintetizar el corpus de prueba";
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto;

  std::string uni, cdhmm;
  ASSERT_TRUE(sendrel::lee_fichero_entero((dir_ / "modelos/subfonemas.uni").c_str(), uni));
  ASSERT_TRUE(sendrel::lee_fichero_entero((dir_ / "modelos/modelo_Tesu.cdhmm").c_str(), cdhmm));
  TablaUnidades *u = sendrel::lee_unidades_texto(uni);
  ASSERT_NE(u, nullptr);
  ModeloHMM *mod = nullptr;
  ASSERT_EQ(sendrel::lee_modelos_texto(cdhmm, u, &mod), sendrel::ErrorModelos::ninguno);

  std::map<std::string, const ModeloHMM *> por_unidad;
  std::set<std::string> modelos;
  for (int i = 0; i < u->num_modelos; ++i) modelos.insert(mod[i].nombre);
  for (int i = 0; i < u->num_unidades; ++i) {
    // This has to be fatal, since the next line uses the value as an array index.
    ASSERT_GE(u->indice_modelo[i], 0) << u->nombre_unidad[i];
    por_unidad[u->nombre_unidad[i]] = &mod[u->indice_modelo[i]];
    // The verifier places models by their own name: every unit needs one under its name.
    EXPECT_TRUE(modelos.count(u->nombre_unidad[i])) << u->nombre_unidad[i];
  }
  // The set collapses repeated names, so together with the check in the loop this rules out models
  // named after no unit.
  EXPECT_EQ(modelos.size(), static_cast<size_t>(u->num_unidades));
  EXPECT_EQ(mod[0].dimension, 37);

  const std::vector<std::string> fonemas = {"B", "D", "G", "J", "L", "T", "a", "e", "f",
                                            "i", "j", "k", "l", "m", "n", "o", "p", "r",
                                            "rr", "s", "t", "tS", "u", "w", "x"};
  struct Caso {
    std::string unidad;
    int estados;
  };
  // These two stand outside the phoneme loop: one state each and no context variants.
  std::vector<Caso> casos = {{"S", 1}, {"#", 1}};
  for (const auto &p : fonemas) {
    casos.push_back({p, 3});
    casos.push_back({"/" + p + "/", 1});
    // Both sides are covered for every ordered pair, a phoneme beside itself included. With p =
    // "a" and v = "m" the names are /m<a/ and /a>m/.
    for (const auto &v : fonemas) {
      casos.push_back({"/" + v + "<" + p + "/", 1});
      casos.push_back({"/" + p + ">" + v + "/", 1});
    }
    casos.push_back({"/#<" + p + "/", 1});
    casos.push_back({"/" + p + ">#/", 1});
  }
  for (const auto &c : casos) {
    auto it = por_unidad.find(c.unidad);
    ASSERT_NE(it, por_unidad.end()) << c.unidad;
    EXPECT_EQ(it->second->num_estados, c.estados) << c.unidad;
  }
  // The loop proves that no expected unit is missing, and this that there is none besides. With 25
  // phonemes the count is 2 + 25 * (2 + 2 * 25 + 2) = 1352.
  EXPECT_EQ(por_unidad.size(), casos.size());

  // Left-to-right: no state returns to an earlier one, and every row leaves some way.
  for (int i = 0; i < u->num_modelos; ++i) {
    // Transitions are log probabilities, with -1e9 or lower standing for a forbidden one. A
    // self-loop strictly below 0 has probability under one, so some is left for moving on.
    for (int k = 0; k < mod[i].num_estados; ++k) {
      for (int j = 0; j < k; ++j) EXPECT_LE(mod[i].estados[k].trans[j], -1e9f) << mod[i].nombre;
      EXPECT_GT(mod[i].estados[k].trans[k], -1e9f) << mod[i].nombre;
      EXPECT_LT(mod[i].estados[k].trans[k], 0.0f) << mod[i].nombre;
    }
  }
  // The models go first because their count is read from the units table.
  sendrel::libera_modelos(mod, u->num_modelos);
  sendrel::libera_unidades(u);

  std::ifstream lista(dir_ / "modelos/tmp/lista_params.gui");
  std::string nombre;
  lista >> nombre;
  EXPECT_EQ(nombre, "cosas\\tmp\\params.prm");
}

TEST_F(Entrenador, ReconoceSusPropiasPalabrasDeEntrenamiento) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto;
  std::string todas;
  // Every word brings its own leading space, so the list can be appended straight after the
  // recording's path.
  for (const auto &p : kPalabras) todas += " " + p;
  int bien = 0;
  for (const auto &[ruta, palabra] : wavs_) {
    Salida s = ejecutar(kEntrenar + " reconocer " + (dir_ / "modelos").string() + " " + ruta +
                        todas);
    ASSERT_EQ(s.estado, 0) << s.texto;
    // The whole output must be the word and a newline; anything else printed counts as a miss.
    bien += s.texto == palabra + "\n";
  }
  // A model trained on these very recordings must get (almost) all of them.
  EXPECT_GE(bien, static_cast<int>(wavs_.size()) - 1) << bien << " de " << wavs_.size();
}

TEST_F(Entrenador, ElEntrenamientoEsDeterminista) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto;
  // The options repeat those of the fixture's training except for the explicit thread count, so a
  // result that depended on how work is split among threads could show up as a difference.
  Salida s = ejecutar(kEntrenar + " entrenar " + (dir_ / "corpus.tsv").string() + " " +
                      (dir_ / "otra").string() +
                      " --max-gauss 2 --iter-fonemas 4 --iter-subfonemas 2 --iter-mezclas 2"
                      " --min-contexto 8 --tramas-por-gauss 20 --silencioso --hilos 2");
  ASSERT_EQ(s.estado, 0) << s.texto;
  for (const char *f : {"modelo_Tesu.cdhmm", "subfonemas.uni"}) {
    std::string a, b;
    ASSERT_TRUE(sendrel::lee_fichero_entero((dir_ / "modelos" / f).c_str(), a));
    ASSERT_TRUE(sendrel::lee_fichero_entero((dir_ / "otra" / f).c_str(), b));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole model files.
    EXPECT_TRUE(a == b) << f;
  }
}

// The held-back check's figures from the adaptation's report ("... por trama A -> B").
std::pair<double, double> LogVeroAntesDespues(const std::string &informe) {
  const auto p = informe.find("por trama ");
  // NaN makes every ordered comparison false, so a report without the figures fails the caller's
  // check instead of passing by accident.
  if (p == std::string::npos) return {NAN, NAN};
  double a = NAN, b = NAN;
  std::sscanf(informe.c_str() + p, "por trama %lf -> %lf", &a, &b);
  return {a, b};
}

// A voice the models never heard, in a lower and slower register: adapting on three of its
// words must explain its fourth better, keep the units' tying, and leave models the
// recogniser loads and that still tell the words apart. Labels that do not match the audio
// make the check fail, and then nothing is written.
TEST_F(Entrenador, SeAdaptaAUnaVozNuevaSoloSiGananLasPalabrasReservadas) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto;
  const fs::path d = dir_ / "adaptacion";
  fs::create_directories(d);
  std::vector<std::string> rutas;
  // Starting at 101 keeps these recordings off the seeds used for the training corpus.
  uint32_t semilla = 101;
  for (const auto &p : kPalabras) {
    rutas.push_back((d / ("nueva_" + p + ".wav")).string());
    ASSERT_TRUE(sintetizar("es+m7", 120, p, rutas.back(), ++semilla));
  }
  // The shift rotates labels among the first three words only. With 0 each label is right; with 1
  // the audio of mesa is labelled gato, gato becomes luna and luna becomes mesa. The held-back
  // word keeps its true label in both cases, so the check itself stays valid.
  auto manifiesto = [&](const fs::path &ruta, int desplazamiento) {
    std::ofstream m(ruta);
    for (size_t i = 0; i + 1 < kPalabras.size(); ++i)
      m << rutas[i] << "\tentrenamiento\tnueva\t"
        << kPalabras[(i + desplazamiento) % (kPalabras.size() - 1)] << "\n";
    m << rutas.back() << "\tevaluacion\tnueva\t" << kPalabras.back() << "\n";
  };
  manifiesto(d / "bien.tsv", 0);
  const std::string modelos = (dir_ / "modelos").string();
  Salida s = ejecutar(kEntrenar + " adaptar " + modelos + " " + (d / "bien.tsv").string() + " " +
                      (d / "adaptados").string());
  ASSERT_EQ(s.estado, 0) << s.texto;
  const auto [antes, despues] = LogVeroAntesDespues(s.texto);
  EXPECT_GT(despues, antes) << s.texto;
  std::string uni_a, uni_b;
  ASSERT_TRUE(sendrel::lee_fichero_entero((dir_ / "modelos/subfonemas.uni").c_str(), uni_a));
  ASSERT_TRUE(sendrel::lee_fichero_entero((d / "adaptados/subfonemas.uni").c_str(), uni_b));
  EXPECT_TRUE(uni_a == uni_b) << "the units file must keep its tying";
  EXPECT_TRUE(fs::exists(d / "adaptados/tmp/lista_params.gui"));
  std::string todas;
  for (const auto &p : kPalabras) todas += " " + p;
  int bien = 0;
  for (size_t i = 0; i < kPalabras.size(); ++i) {
    Salida r = ejecutar(kEntrenar + " reconocer " + (d / "adaptados").string() + " " + rutas[i] +
                        todas);
    ASSERT_EQ(r.estado, 0) << r.texto;
    bien += r.texto == kPalabras[i] + "\n";
  }
  EXPECT_GE(bien, 3) << "adapted models must still tell the words apart";

  // Every adaptation word under another word's label, and MAP trusting its frames wholly.
  manifiesto(d / "mal.tsv", 1);
  s = ejecutar(kEntrenar + " adaptar " + modelos + " " + (d / "mal.tsv").string() + " " +
               (d / "rechazados").string() + " --map --tau 0");
  // Status 1 is a completed run whose result was turned down, distinct from the 255 expected below
  // for input or options it cannot work with.
  EXPECT_EQ(s.estado, 1) << s.texto;
  EXPECT_NE(s.texto.find("se conservan los modelos"), std::string::npos) << s.texto;
  EXPECT_FALSE(fs::exists(d / "rechazados"));

  // Nothing to adapt from, nothing to check on, an unknown option.
  std::ofstream(d / "solo_comprobar.tsv") << rutas[0] << "\tevaluacion\tnueva\tmesa\n";
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // the command reads it.
  std::ofstream(d / "sin_comprobar.tsv") << rutas[0] << "\tentrenamiento\tnueva\tmesa\n";
  for (const auto &[m, mensaje] : std::vector<std::pair<std::string, std::string>>{
           {"solo_comprobar.tsv", "no hay enunciados para adaptar"},
           {"sin_comprobar.tsv", "ningun enunciado de comprobacion"}}) {
    s = ejecutar(kEntrenar + " adaptar " + modelos + " " + (d / m).string() + " " +
                 (d / "x").string());
    EXPECT_EQ(s.estado, 255) << m;
    EXPECT_NE(s.texto.find(mensaje), std::string::npos) << s.texto;
  }
  // The manifest is the one that worked above, which leaves the negative tau as the only reason to
  // refuse.
  s = ejecutar(kEntrenar + " adaptar " + modelos + " " + (d / "bien.tsv").string() + " " +
               (d / "x").string() + " --tau -3");
  EXPECT_EQ(s.estado, 255);
  EXPECT_NE(s.texto.find("uso:"), std::string::npos) << s.texto;
}

TEST_F(Entrenador, UnaEntradaMalaFallaConUnMensaje) {
  const std::string d = dir_.string();
  {
    std::ofstream(dir_ / "vacio.tsv") << "";
    std::ofstream(dir_ / "roto.wav") << "RIFF....WAVEjunk";
    // One entry has a broken header and the other names no existing file. Neither yields an
    // utterance, so the expected message is the same as for an empty manifest.
    std::ofstream(dir_ / "malo.tsv") << d + "/roto.wav\tentrenamiento\tx\tmesa\n"
                                     << d + "/no_existe.wav\tentrenamiento\tx\tgato\n";
  }
  struct Caso {
    std::string args;
    std::string mensaje;
  };
  // The two bad-option cases use the empty manifest on purpose: getting the option message shows
  // that options are checked before the lack of utterances is reported. The last --hilos has no
  // value after it.
  const std::vector<Caso> casos = {
      {"", "uso:"},
      {"entrenar " + d + "/no_hay.tsv " + d + "/x", "no se puede abrir el manifiesto"},
      {"entrenar " + d + "/vacio.tsv " + d + "/x", "no tiene enunciados"},
      {"entrenar " + d + "/malo.tsv " + d + "/x", "no tiene enunciados"},
      {"entrenar " + d + "/vacio.tsv " + d + "/x --max-gauss 0", "opcion no valida"},
      {"entrenar " + d + "/vacio.tsv " + d + "/x --hilos", "opcion no valida"},
      {"reconocer " + d + "/no_hay " + d + "/roto.wav mesa", "no se puede leer"},
  };
  for (const auto &c : casos) {
    Salida s = ejecutar(kEntrenar + " " + c.args);
    EXPECT_EQ(s.estado, 255) << c.args;
    EXPECT_NE(s.texto.find(c.mensaje), std::string::npos) << c.args << "\n" << s.texto;
  }
}

}  // namespace
