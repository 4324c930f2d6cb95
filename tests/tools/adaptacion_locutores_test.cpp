// The adaptation measure end to end on a tiny corpus: a model trained without one held-out voice,
// adapted on some of that voice's recordings, and the game's judgement of its other recordings
// before and after. What it pins is the measure itself: no recording the adaptation used is
// among the turns judged, before and after judge the very same turns, both conditions are
// measured, and the telephone condition adapts on telephone-band copies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orden_prueba.h"
#include "sintesis_prueba.h"
#include "tsv_prueba.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPalabras = {"mesa", "gato", "luna", "perro", "casa"};
// Phrases too long to be a scene's answer: what the adaptation may use.
const std::vector<std::string> kFrases = {
    "la mesa y el gato de casa", "un perro sobre la luna llena", "el gato mira la luna hoy",
    "una casa con perro y gato", "la luna sale sobre la mesa", "mi perro come en la mesa",
    "el gato duerme en la casa"};

using prueba_tsv::LeerTsv;

class AdaptacionLocutores : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("adaptacion_test_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "wav");
    std::ofstream m(dir_ / "corpus.tsv");
    uint32_t semilla = 31;
    auto anade = [&](const std::string &voz, int vel, const std::string &locutor,
                     const std::string &texto, int k) {
      const std::string ruta = (dir_ / "wav" / (voz + "_" + std::to_string(k) + ".wav")).string();
      if (!prueba_sintesis::sintetizar(voz, vel, texto, ruta, ++semilla)) return false;
      m << ruta << "\tentrenamiento\t" << locutor << "\t" << texto << "\n";
      return true;
    };
    int k = 0;
    for (const auto &[voz, vel] : std::vector<std::pair<std::string, int>>{
             {"es+m1", 150}, {"es+f2", 170}, {"es-419+m3", 160}, {"es+f4", 140}}) {
      for (const auto &p : kPalabras)
        if (!anade(voz, vel, "sint:" + voz, p, ++k)) return;
      for (const auto &f : kFrases)
        if (!anade(voz, vel, "sint:" + voz, f, ++k)) return;
    }
    for (const auto &p : kPalabras)
      if (!anade("es+f1", 160, "tux:1", p, ++k)) return;
    for (const auto &f : kFrases)
      if (!anade("es+f1", 160, "tux:1", f, ++k)) return;
    m.close();
    const std::string bin = ZUVELA_BIN, corpus = std::string(ZUVELA_FUENTES) + "/scripts/corpus";
    const std::string d = dir_.string();
    resultado_ = prueba_orden::EjecutarOrden(
        "python3 " + corpus + "/locutores.py manifiesto " + d + "/corpus.tsv tux " + d +
        "/tux.tsv && " + bin + "/sendrel-entrenar entrenar " + d + "/tux.tsv " + d +
        "/modelos --max-gauss 1 --iter-fonemas 3 --iter-subfonemas 1 --iter-mezclas 1"
        " --min-contexto 8 --tramas-por-gauss 20 --silencioso --hilos 2 >/dev/null && "
        "python3 " + corpus + "/adaptacion_locutores.py " + bin + " " + d + "/modelos " + d +
        "/corpus.tsv tux " + d + "/trabajo --n 5 2>&1");
    // The same from what a game keeps: each adaptation recording said in a listening turn.
    turnos_ = prueba_orden::EjecutarOrden(
        "ADAPTAR_DE=turnos python3 " + corpus + "/adaptacion_locutores.py " + bin + " " + d +
        "/modelos " + d + "/corpus.tsv tux " + d + "/trabajo_turnos --n 5 2>&1");
    listo_ = true;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static inline fs::path dir_;
  static inline bool listo_ = false;
  static inline prueba_orden::Salida resultado_, turnos_;
};

TEST_F(AdaptacionLocutores, SoloMideGrabacionesQueLaAdaptacionNoUso) {
  ASSERT_TRUE(listo_) << "eSpeak NG no pudo sintetizar el corpus de prueba";
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto;
  const fs::path t = dir_ / "trabajo" / "tux";
  for (const char *cond : {"microfono", "telefono"}) {
    const auto manifiesto = LeerTsv(t / (std::string("adapt_tux_1_") + cond + ".tsv"));
    ASSERT_EQ(manifiesto.size(), 5u) << cond;
    std::set<std::string> usadas;
    int comprobacion = 0;
    for (const auto &f : manifiesto) {
      ASSERT_EQ(f.size(), 4u);
      comprobacion += f[1] == "evaluacion";
      // Only phrases that cannot be a scene's answer (more than four words) adapt.
      EXPECT_GT(std::count(f[3].begin(), f[3].end(), ' '), 3) << f[3];
      std::string nombre = fs::path(f[0]).stem().string();
      if (std::string(cond) == "telefono") {
        // Through the telephone band the adaptation hears the band too.
        ASSERT_EQ(nombre.rfind("tel_", 0), 0u) << f[0];
        nombre = nombre.substr(4);
      }
      usadas.insert(nombre);
    }
    EXPECT_EQ(comprobacion, 1) << cond;
    std::vector<std::string> turnos[2];
    for (int lado = 0; lado < 2; ++lado) {
      const fs::path plan = t / (lado ? "despues" : "antes") / (std::string("plan_tux_1_") + cond + ".tsv");
      for (const auto &f : LeerTsv(plan)) {
        if (f[0] != "T") continue;
        turnos[lado].push_back(f[1] + " " + f[2] + " " + fs::path(f[3]).filename().string());
        for (const auto &u : usadas)
          EXPECT_EQ(f[3].find(u + "_"), std::string::npos) << "adapted on and judged: " << f[3];
      }
    }
    EXPECT_FALSE(turnos[0].empty()) << cond;
    EXPECT_EQ(turnos[0], turnos[1]) << "before and after must judge the same turns";
    // | tux:1 | cond | si/rechazada | right before (n) | after | wrong before (n) | after |
    EXPECT_NE(resultado_.texto.find(std::string("| tux:1 | ") + cond + " | "), std::string::npos)
        << resultado_.texto;
  }
}

// With ADAPTAR_DE=turnos the adaptation reads the recogniser's parameter file of each turn (a
// 13, then 13 values per frame), one per recording the other measure adapts on, in the same sets.
TEST_F(AdaptacionLocutores, DesdeLosTurnosAdaptaConLosFicherosDeParametrosDelJuego) {
  ASSERT_TRUE(listo_) << "eSpeak NG no pudo sintetizar el corpus de prueba";
  ASSERT_EQ(turnos_.estado, 0) << turnos_.texto;
  for (const char *cond : {"microfono", "telefono"}) {
    const std::string nombre = std::string("adapt_tux_1_") + cond + ".tsv";
    const auto de_turnos = LeerTsv(dir_ / "trabajo_turnos" / "tux" / nombre);
    const auto de_grabaciones = LeerTsv(dir_ / "trabajo" / "tux" / nombre);
    ASSERT_EQ(de_turnos.size(), de_grabaciones.size()) << cond;
    for (std::size_t k = 0; k < de_turnos.size(); ++k) {
      const fs::path prm = de_turnos[k][0];
      EXPECT_EQ(prm.extension(), ".prm") << prm;
      std::error_code ec;
      const auto tam = fs::file_size(prm, ec);
      ASSERT_FALSE(ec) << prm;
      EXPECT_GT(tam, 4u + 52u * 50u) << prm;  // the turn's frames, room noise included
      EXPECT_EQ((tam - 4) % 52, 0u) << prm;
      EXPECT_EQ(de_turnos[k][1], de_grabaciones[k][1]);
      EXPECT_EQ(de_turnos[k][3], de_grabaciones[k][3]);
    }
    EXPECT_NE(turnos_.texto.find(std::string("| tux:1 | ") + cond + " | "), std::string::npos)
        << turnos_.texto;
  }
}

}  // namespace
