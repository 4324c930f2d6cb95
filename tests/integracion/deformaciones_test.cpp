// Warps tried on every utterance (-J) with the shipped models and the bundled sample: the run
// keeps exactly what the likeliest warp alone gives (sentence, score, parameter file for the
// verifier, running mean saved to cms.ini), whatever the order of the list.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontal_wav.h"
#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

const std::string kDatos = std::string(ZUVELA_FUENTES) + "/datos";

std::string lee(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

struct Pasada {
  std::string frase;
  float probabilidad = 0;
  std::string parametros, cms;
};

class Deformaciones : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/deformaciones_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    std::string bytes = lee(kDatos + "/muestras/hola.wav");
    sendrel::FormatoWav fw;
    std::string error;
    ASSERT_TRUE(sendrel::lee_cabecera_wav(reinterpret_cast<const unsigned char *>(bytes.data()),
                                           bytes.size(), &fw, &error))
        << error;
    // The engine writes its compiled grammar beside the grammar: a copy here keeps it out of
    // the source tree.
    gramatica_ = (dir_ / "saludo.jsgf").string();
    fs::copy_file(kDatos + "/muestras/saludo.jsgf", gramatica_);
    voz_ = (dir_ / "hola.raw").string();
    const std::string muestras = bytes.substr(fw.inicio, fw.bytes);
    std::ofstream(voz_, std::ios::binary) << muestras;
    // Over a minute of it, for the utterance too long to be recorded.
    larga_ = (dir_ / "larga.raw").string();
    std::ofstream larga(larga_, std::ios::binary);
    for (size_t n = 0; n < 62u * 32000u; n += muestras.size()) larga << muestras;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The sample with `extra` flags, from no cms.ini.
  Pasada reconoce(const std::string &extra, const std::string &entrada = "") {
    const fs::path carpeta = dir_ / ("r" + std::to_string(++corridas_));
    fs::create_directories(carpeta / "gui");
    setenv("RECO", carpeta.c_str(), 1);
    const std::string flags = (carpeta / "flags.flg").string();
    std::ofstream(flags, std::ios::binary)
        << "-u " << kDatos << "/cosas/subfonemas.uni\n-M " << kDatos
        << "/cosas/modelo_Tesu.cdhmm\n-v " << kDatos << "/muestras/saludo.voc\n-g "
        << gramatica_ << "\n-c S\n-t 30\n-b 125\n-B 125\n-I\n-m 0.99\n-1 1\n"
        << extra;
    std::string prm = (carpeta / "params.prm").string();
    RecoInfo ri{};
    Pasada p;
    testing::internal::CaptureStdout();
    reco_ini_info_adapt(&ri, 1);
    set_adapt(&ri, 1, prm.data(), nullptr);
    const bool bien = reco_lee_fichflags(&ri, flags.c_str()) == 0 && reco_lee_hmm(&ri) == 0 &&
                      reco_ini_anal(&ri) == 1 && reco_lee_leng(&ri, nullptr, nullptr, 0) == 1;
    if (bien) {
      std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s",
                    (entrada.empty() ? voz_ : entrada).c_str());
      reco_ini_audio(&ri);
      EXPECT_EQ(reco(&ri), 0);
      free_audio(&ri);
      p.frase = ri.gramaticas[0].Resul.frase;
      p.probabilidad = ri.gramaticas[0].Resul.probabilidad;
    }
    free_resultados(&ri);
    free_speech(&ri);
    free_flags(&ri);
    free_leng(&ri, -1);
    free_hmm(&ri);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bien) << extra;
    p.parametros = lee(prm);
    p.cms = lee(carpeta / "gui" / "cms.ini");
    return p;
  }

  fs::path dir_;
  std::string voz_, larga_, gramatica_;
  int corridas_ = 0;
};

void expect_igual(const Pasada &a, const Pasada &b, const std::string &que) {
  EXPECT_EQ(a.frase, b.frase) << que;
  EXPECT_EQ(a.probabilidad, b.probabilidad) << que;
  EXPECT_TRUE(a.parametros == b.parametros) << que << ": parameter files differ";
  EXPECT_TRUE(a.cms == b.cms) << que << ": cms.ini differs";
}

TEST_F(Deformaciones, LaCarreraSeQuedaSoloConLaDeformacionMasVerosimil) {
  const Pasada uno = reconoce("");
  ASSERT_FALSE(uno.parametros.empty());
  ASSERT_FALSE(uno.cms.empty());
  // Each warp on its own, the list's first warp live and the others after it.
  struct Sola { const char *alfa; Pasada p; };
  std::vector<Sola> solas = {{"1", uno}, {"0.9", reconoce("-j 0.9\n")},
                             {"1.1", reconoce("-j 1.1\n")}};
  const Sola *mejor = &solas[0];
  for (const Sola &s : solas)
    if (s.p.probabilidad > mejor->p.probabilidad) mejor = &s;
  // The warps do score the sample differently, or nothing would be chosen.
  EXPECT_NE(solas[1].p.probabilidad, solas[0].p.probabilidad);
  EXPECT_NE(solas[2].p.probabilidad, solas[0].p.probabilidad);
  for (const char *lista : {"0.9,1.1", "1.1,0.9", "1,0.9,1.1", "1.1,1,0.9"})
    expect_igual(reconoce(std::string("-J ") + lista + "\n"), mejor->p,
                 std::string("-J ") + lista + " against -j " + mejor->alfa);
  // A list holding only the live warp runs one pass: today's result.
  expect_igual(reconoce("-J 1\n"), uno, "-J 1");
  // The live warp is -j's: with -j 0.9 and the list 1, the better of the two.
  const Pasada &de_dos =
      solas[1].p.probabilidad > solas[0].p.probabilidad ? solas[1].p : solas[0].p;
  expect_igual(reconoce("-j 0.9\n-J 1\n"), de_dos, "-j 0.9 -J 1");
  // Another warp must win by -z per frame: by a margin no warp reaches, the live pass stands;
  // by a margin of zero, the plain choice.
  expect_igual(reconoce("-j 0.9\n-J 1\n-z 1000\n"), solas[1].p, "-j 0.9 -J 1 -z 1000");
  expect_igual(reconoce("-j 0.9\n-J 1\n-z 0\n"), de_dos, "-j 0.9 -J 1 -z 0");
  // Beyond a minute nothing is recorded and the live pass stands alone.
  expect_igual(reconoce("-j 0.9\n-J 1\n", larga_), reconoce("-j 0.9\n", larga_),
               "-j 0.9 -J 1, 62 s");
}

}  // namespace
