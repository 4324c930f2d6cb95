// The speaker-held-out evaluation end to end on a tiny corpus: every fold trains a tiny model
// without its speakers, then measures them alone (closed set with sendrel-reco, the game's
// judgement with juicio_turnos, both channel conditions). What it pins is the evaluation itself:
// held-out speakers never reach training, every one of their recordings is measured, and the
// comparisons of sentences with texts work (a model trained on these words gets some right).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orden_prueba.h"
#include "sintesis_prueba.h"
#include "tsv_prueba.h"

namespace fs = std::filesystem;

namespace {

using prueba_orden::Salida;

const std::vector<std::string> kPalabras = {"mesa", "gato", "luna", "perro", "casa"};

// Voices as speakers: four synthetic ones train every fold, three stand for human groups that
// the folds hold out (the Tux Paint voice and one Drascula group in each of the two other folds).
struct Voz {
  std::string voz;
  int velocidad;
  std::string locutor;
};
const std::vector<Voz> kVoces = {
    {"es+m1", 150, "sint:es+m1"},   {"es+f2", 170, "sint:es+f2"}, {"es-419+m3", 160, "sint:x"},
    {"es+f4", 140, "sint:es+f4"},   {"es+f1", 160, "tux:1"},      {"es+m2", 150, "dras:N"},
    {"es-419+f3", 165, "dras:D"}};
const std::set<std::string> kApartados = {"tux:1", "dras:N", "dras:D"};
// Draws of padding every game turn is heard in (the evaluation's default).
constexpr int kSorteos = 3;

using prueba_tsv::LeerTsv;

class EvaluacionLocutores : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("locutores_test_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "wav");
    std::ofstream m(dir_ / "corpus.tsv");
    uint32_t semilla = 11;
    for (const Voz &v : kVoces) {
      for (const auto &p : kPalabras) {
        const std::string ruta = (dir_ / "wav" / (v.voz + "_" + p + ".wav")).string();
        if (!prueba_sintesis::sintetizar(v.voz, v.velocidad, p, ruta, ++semilla)) return;
        m << ruta << "\tentrenamiento\t" << v.locutor << "\t" << p << "\n";
      }
    }
    // One recording of a held-out speaker under a second name (the Tux Paint package gives one
    // sound to several pictures): it trains where the speaker does, and is measured once.
    fs::copy_file(dir_ / "wav" / "es+f1_luna.wav", dir_ / "wav" / "es+f1_luna_otra.wav");
    m << (dir_ / "wav" / "es+f1_luna_otra.wav").string() << "\tentrenamiento\ttux:1\tluna\n";
    // A phrase with a word the converter cannot pronounce ("oh"): no theme can ask for it (the
    // editors refuse it), so it is no scene of the game, as it is no phrase of the closed set.
    {
      const std::string ruta = (dir_ / "wav" / "es+f1_oh_luna.wav").string();
      if (!prueba_sintesis::sintetizar("es+f1", 160, "oh luna", ruta, ++semilla)) return;
      m << ruta << "\tentrenamiento\ttux:1\toh luna\n";
    }
    // A copy of a held-out speaker at another speed: it must be neither trained on nor measured.
    m << (dir_ / "wav" / "es+f1_mesa.wav").string() << "\tentrenamiento\ttux:1+v0.9\tmesa\n";
    // An overdriven synthetic copy: the game's models train on it, the practice's do not.
    m << (dir_ / "wav" / "es+m1_gato.wav").string()
      << "\tentrenamiento\tsint:es+m1+saturadotel\tgato\n";
    m.close();
    resultado_ = prueba_orden::EjecutarOrden(
        "JOBS=2 ENTRENAR_OPCIONES='--max-gauss 1 --iter-fonemas 3 --iter-subfonemas 1 "
        "--iter-mezclas 1 --min-contexto 8 --tramas-por-gauss 20 --silencioso' bash " +
        std::string(ZUVELA_FUENTES) + "/scripts/corpus/evaluar_locutores.sh --rapido " +
        fs::path(ZUVELA_BIN).parent_path().string() + " " + (dir_ / "corpus.tsv").string() + " " +
        (dir_ / "trabajo").string() + " 2>" + (dir_ / "errores.txt").string());
    listo_ = true;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static std::string Errores() {
    std::ifstream f(dir_ / "errores.txt");
    return std::string((std::istreambuf_iterator<char>(f)), {});
  }

  static inline fs::path dir_;
  static inline bool listo_ = false;
  static inline Salida resultado_;
};

TEST_F(EvaluacionLocutores, LosPlieguesApartanLocutoresEnteros) {
  ASSERT_TRUE(listo_) << "eSpeak NG no pudo sintetizar el corpus de prueba";
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto << Errores();
  const std::map<std::string, std::string> pliegues = {
      {"tux", "tux:1"}, {"drasA", "dras:N"}, {"drasB", "dras:D"}};
  for (const auto &[pliegue, apartado] : pliegues) {
    int apartados = 0;
    for (const auto &f : LeerTsv(dir_ / "trabajo" / (pliegue + ".tsv"))) {
      ASSERT_EQ(f.size(), 4u);
      const std::string grupo = f[2].substr(0, f[2].find('+', f[2].find(':')));
      if (grupo == apartado && f[2] == apartado) {
        // Measured by the evaluation; a share of them also by the trainer.
        EXPECT_TRUE(f[1] == "evaluacion" || f[1] == "apartado") << pliegue << ": " << f[0];
        ++apartados;
      } else if (grupo == apartado) {
        EXPECT_EQ(f[1], "apartado") << pliegue << ": a copy of a held-out speaker " << f[0];
      } else {
        EXPECT_EQ(f[1], "entrenamiento") << pliegue << ": " << f[2];
      }
    }
    // tux:1 has its repeated recording and the phrase with "oh" besides its words.
    EXPECT_EQ(apartados, static_cast<int>(kPalabras.size()) + (pliegue == "tux" ? 2 : 0)) << pliegue;
    // The trainer saw exactly the other speakers' recordings: the other speakers' recordings,
    // the copy and the repeated recording of tux:1 wherever tux:1 is not held out (human
    // recordings count twice), and the overdriven synthetic copy for the game's models only.
    auto entrenados_en = [](const fs::path &informe_txt) {
      std::ifstream inf(informe_txt);
      std::string informe((std::istreambuf_iterator<char>(inf)), {});
      std::smatch m;
      if (!std::regex_search(informe, m,
                             std::regex("entrenamiento: ([0-9]+) enunciados .*, ([0-9]+) rechazados")))
        return -1;
      return std::stoi(m[1]) + std::stoi(m[2]);
    };
    const int humanos = 2 * static_cast<int>(kPalabras.size()) + (pliegue == "tux" ? 0 : 2);
    const int entrenados = 4 * static_cast<int>(kPalabras.size()) + 2 * humanos;
    const fs::path trabajo = dir_ / "trabajo";
    EXPECT_EQ(entrenados_en(trabajo / ("modelos_" + pliegue) / "informe.txt"), entrenados + 1)
        << pliegue;
    EXPECT_EQ(entrenados_en(trabajo / "practica" / ("modelos_" + pliegue) / "informe.txt"),
              entrenados)
        << pliegue;
    // The practice's own models beside the game's: their training's units, other Gaussians.
    auto leer = [](const fs::path &f) {
      std::ifstream in(f, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const fs::path modelos = trabajo / ("modelos_" + pliegue);
    const fs::path base = trabajo / "practica" / ("modelos_" + pliegue);
    ASSERT_TRUE(fs::is_regular_file(modelos / "practica" / "modelo_Tesu.cdhmm")) << pliegue;
    EXPECT_EQ(leer(modelos / "practica" / "subfonemas.uni"), leer(base / "subfonemas.uni"));
    EXPECT_NE(leer(modelos / "practica" / "modelo_Tesu.cdhmm"), leer(base / "modelo_Tesu.cdhmm"));
  }
}

// The practice's benchmark takes every NAME.tsv beside a folder modelos_NAME for a fold: the
// working folder must hold the folds and nothing that looks like one (the practice's own
// training beside them made each fold count twice).
TEST_F(EvaluacionLocutores, LaCarpetaDeTrabajoSoloTieneLosPliegues) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto << Errores();
  std::set<std::string> encontrados;
  for (const auto &e : fs::directory_iterator(dir_ / "trabajo")) {
    if (e.path().extension() == ".tsv" &&
        fs::is_directory(dir_ / "trabajo" / ("modelos_" + e.path().stem().string())))
      encontrados.insert(e.path().stem().string());
  }
  EXPECT_EQ(encontrados, (std::set<std::string>{"drasA", "drasB", "tux"}));
}

TEST_F(EvaluacionLocutores, CadaGrabacionApartadaSeMideEnAmbasCondiciones) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto << Errores();
  const std::string &t = resultado_.texto;
  const int n = static_cast<int>(kPalabras.size());
  int bien_cerrado = 0, en_frase = 0;
  for (const std::string &g : kApartados) {
    for (const char *cond : {"microfono", "telefono"}) {
      // | locutor | condicion | cerrado (n) | correctas (n) | en la frase | otra escena | ...
      const std::regex fila("\\| " + std::regex_replace(g, std::regex("[:+]"), "\\$&") + " \\| " +
                            cond + " \\| +([0-9.]+) % \\(([0-9]+)\\) \\| +([0-9.]+) % \\(([0-9]+)\\)"
                            " \\| +([0-9.]+) % \\| +[0-9.]+ % \\| +- +\\| +[0-9.]+ % \\|");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(t, m, fila)) << g << " " << cond << "\n" << t;
      EXPECT_EQ(std::stoi(m[2]), n) << g << " " << cond;
      EXPECT_EQ(std::stoi(m[4]), kSorteos * n) << g << " " << cond;
      bien_cerrado += std::stod(m[1]) > 0;
      en_frase += std::stod(m[5]) > 0;
    }
  }
  // Voices much like the training ones: a working comparison finds right answers somewhere.
  EXPECT_GT(bien_cerrado, 0) << t;
  EXPECT_GT(en_frase, 0) << t;
  EXPECT_NE(t.find("| **total** | microfono |"), std::string::npos) << t;
  EXPECT_NE(t.find("| **total** | telefono |"), std::string::npos) << t;
}

TEST_F(EvaluacionLocutores, LosTurnosDelJuegoSonTurnosEnterosConRuidoDeSala) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto << Errores();
  // Every turn of the plan is one judged line of the results, noise turns included.
  for (const char *cond : {"microfono", "telefono"}) {
    const fs::path plan = dir_ / "trabajo" / "tux" / (std::string("plan_tux_1_") + cond + ".tsv");
    const fs::path res = dir_ / "trabajo" / "tux" / (std::string("plan_tux_1_") + cond + ".res");
    int turnos = 0, ruido = 0;
    for (const auto &f : LeerTsv(plan)) {
      if (f[0] != "T") continue;
      ++turnos;
      ruido += f[2] == "ruido";
      // Padded with 0.5-1 s of room noise on each side: longer than the bare word by > 1 s.
      EXPECT_GT(fs::file_size(f[3]), 32000u) << f[3];
    }
    int juzgados = 0;
    for (const auto &f : LeerTsv(res)) {
      if (f.empty() || f[0].rfind("#", 0) == 0) continue;
      ASSERT_EQ(f.size(), 5u);
      EXPECT_TRUE(f[3] == "PUNTUA" || f[3] == "rechazada" || f[3] == "nada") << f[3];
      // A turn without an answer was not verified: no score (an earlier turn's is still held
      // by the verifier and must not be reported as this one's).
      if (f[3] == "nada") {
        EXPECT_EQ(f[4], "nan") << f[2];
      }
      ++juzgados;
    }
    EXPECT_EQ(juzgados, turnos) << cond;
    EXPECT_GT(ruido, 0) << cond;
    // Each recording is heard in every draw, each draw with its own padding.
    std::map<std::string, std::set<std::string>> sorteos;
    for (const auto &f : LeerTsv(plan)) {
      if (f[0] != "T" || f[2] != "correcta") continue;
      std::ifstream in(f[3], std::ios::binary);
      const std::string audio((std::istreambuf_iterator<char>(in)), {});
      sorteos[std::regex_replace(fs::path(f[3]).stem().string(), std::regex("s[0-9]+$"), "")]
          .insert(audio);
    }
    EXPECT_EQ(sorteos.size(), kPalabras.size()) << cond;
    for (const auto &f : LeerTsv(plan)) EXPECT_NE(f[2], "oh luna") << cond;
    for (const auto &[grabacion, audios] : sorteos)
      EXPECT_EQ(audios.size(), static_cast<size_t>(kSorteos)) << grabacion;
  }
}

TEST_F(EvaluacionLocutores, LasDeformacionesPorEnunciadoLleganAAmbasMedidas) {
  ASSERT_TRUE(listo_);
  ASSERT_EQ(resultado_.estado, 0) << resultado_.texto << Errores();
  // The tux fold's models measured again with warps tried on every utterance (DEFORMACIONES):
  // the closed set's flags carry them, every recording is still measured, and a list the
  // recogniser refuses fails the evaluation instead of measuring without it.
  auto evalua = [&](const std::string &lista, const std::string &carpeta) {
    return prueba_orden::EjecutarOrden(
        "DEFORMACIONES=" + lista + " python3 " + std::string(ZUVELA_FUENTES) +
        "/scripts/corpus/locutores.py evaluar " + ZUVELA_BIN + " " +
        (dir_ / "trabajo" / "modelos_tux").string() + " " + (dir_ / "corpus.tsv").string() +
        " tux " + (dir_ / carpeta).string() + " 2>&1 && python3 " +
        std::string(ZUVELA_FUENTES) + "/scripts/corpus/locutores.py tabla " +
        (dir_ / carpeta).string() + " tux");
  };
  const Salida con = evalua("1,1.06,1.12", "deformadas");
  ASSERT_EQ(con.estado, 0) << con.texto;
  std::ifstream flg(dir_ / "deformadas" / "tux" / "cerrado_tux_1.flg");
  std::string flags((std::istreambuf_iterator<char>(flg)), {});
  EXPECT_NE(flags.find("-J1,1.06,1.12\n"), std::string::npos) << flags;
  const std::string n = std::to_string(kPalabras.size());
  const std::string turnos = std::to_string(kSorteos * kPalabras.size());
  for (const char *cond : {"microfono", "telefono"})
    EXPECT_TRUE(std::regex_search(con.texto,
                                  std::regex(std::string("\\| tux:1 \\| ") + cond +
                                             " \\| +[0-9.]+ % \\(" + n + "\\) \\| +[0-9.]+ % \\(" +
                                             turnos + "\\)")))
        << cond << "\n" << con.texto;
  EXPECT_NE(evalua("1,1.5", "mal").estado, 0);
}

// The threshold sweep recomputes the game's verdicts from the scores juicio_turnos wrote: a turn
// the game judged as no answer (too many fillers, or no answer in the sentence) keeps its score
// in the file but is never scored, at any threshold; a rejected one is scored once the threshold
// falls below its score.
TEST(EvaluacionLocutoresUmbrales, UnTurnoSinRespuestaNoPuntuaConNingunUmbral) {
  const fs::path d = fs::temp_directory_path() / ("umbrales_test_" + std::to_string(getpid()));
  fs::create_directories(d / "tux");
  {
    std::ofstream res(d / "tux" / "plan_tux_1_microfono.res");
    res << "correcta\t1\tuna casa \tPUNTUA\t-0.2000\n"
           "correcta\t2\tp e rr o \tnada\tnan\n"
           "otra frase\t1\tp o a una casa p s \tnada\t0.5000\n"
           "otra escena\t2\tel gato \trechazada\t-1.2000\n"
           "# cpu_reconocimiento 0.1 cpu_juicio 0.0 audio 10.0\n";
  }
  const Salida s = prueba_orden::EjecutarOrden("python3 " + std::string(ZUVELA_FUENTES) +
                                              "/scripts/corpus/locutores.py umbrales " +
                                              d.string() + " tux");
  fs::remove_all(d);
  ASSERT_EQ(s.estado, 0) << s.texto;
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"0.0", " 0.0 % (2) |   0.0 % (2)"},
      {"-1.0", "50.0 % (2) |   0.0 % (2)"},
      {"-1.5", "50.0 % (2) |  50.0 % (2)"},
      {"-5.0", "50.0 % (2) |  50.0 % (2)"}};
  for (const auto &[umbral, cifras] : casos)
    EXPECT_NE(s.texto.find("| " + umbral + " | microfono |  " + cifras + " |"), std::string::npos)
        << umbral << "\n" << s.texto;
}

// Two runs compared at the same wrong answers: the base as the game judged it, the other at
// the lowest threshold that scores no larger share of wrong turns. A comparison that took the
// other run at the game's threshold too would call a change that only lowers the scores a loss.
TEST(EvaluacionLocutoresUmbrales, CompararTomaElOtroConNoMasFalsas) {
  const fs::path d = fs::temp_directory_path() / ("comparar_test_" + std::to_string(getpid()));
  const auto escribir = [&](const char *run, const char *lineas) {
    fs::create_directories(d / run / "tux");
    std::ofstream(d / run / "tux" / "plan_tux_1_microfono.res") << lineas;
  };
  escribir("base",
           "correcta\t1\tuna casa \tPUNTUA\t-0.2000\n"
           "correcta\t2\tel perro \tPUNTUA\t-1.0000\n"
           "otra frase\t1\tuna casa \tPUNTUA\t-1.2000\n"
           "otra frase\t2\tel perro \trechazada\t-3.0000\n"
           "otra escena\t1\tuna casa \trechazada\t-3.0000\n"
           "ruido\t2\tp \tnada\tnan\n");
  escribir("otro",
           "correcta\t1\tuna casa \tPUNTUA\t-0.1000\n"
           "correcta\t2\tel perro \trechazada\t-2.0000\n"
           "otra frase\t1\tuna casa \trechazada\t-1.6000\n"
           "otra frase\t2\tel perro \trechazada\t-1.8000\n"
           "otra escena\t1\tuna casa \trechazada\t-3.0000\n"
           "ruido\t2\tp \tnada\tnan\n");
  const Salida s = prueba_orden::EjecutarOrden("python3 " + std::string(ZUVELA_FUENTES) +
                                              "/scripts/corpus/locutores.py comparar " +
                                              (d / "base").string() + " " + (d / "otro").string() +
                                              " tux");
  fs::remove_all(d);
  ASSERT_EQ(s.estado, 0) << s.texto;
  // The base scored both right answers and one wrong turn in four. The other scores at most one
  // wrong turn down to -1.75, where one right answer of its two passes.
  EXPECT_NE(s.texto.find("| microfono | 100.0 % /  25.0 % |  50.0 % /  25.0 % | -1.75 |"),
            std::string::npos)
      << s.texto;
}

}  // namespace
