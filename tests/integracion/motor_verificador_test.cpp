// The recogniser and the verifier together, with the shipped models: the engine recognises the
// bundled sample and writes its parameter file, and the verifier aligns the recognised sentence
// with it and scores every phone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontal_wav.h"
#include "sendrel.h"
#include "vesquil.h"

namespace fs = std::filesystem;

namespace {

const std::string kDatos = std::string(ZUVELA_FUENTES) + "/datos";

std::string subfonemas(const std::string &palabra_convertidor) {
  char *f = paltofon(palabra_convertidor.c_str());
  char *g = f ? fontofon(f) : nullptr;
  char *s = g ? fontosub(g) : nullptr;
  std::string r = s ? s : "";
  std::free(f), std::free(g), std::free(s);
  return r;
}

TEST(MotorYVerificador, LaFraseReconocidaSeAlineaYSePuntuaCadaFonema) {
  char plantilla[] = "/tmp/motor_verificador_XXXXXX";
  ASSERT_NE(mkdtemp(plantilla), nullptr);
  fs::path dir = plantilla;
  fs::create_directory(dir / "gui");
  setenv("RECO", dir.c_str(), 1);
  auto escribe = [&](const std::string &n, const std::string &t) {
    std::ofstream(dir / n, std::ios::binary) << t;
    return (dir / n).string();
  };

  // The sample's samples, without the WAV header.
  std::ifstream w(kDatos + "/muestras/hola.wav", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(w)), {});
  sendrel::FormatoWav fw;
  std::string error;
  ASSERT_TRUE(sendrel::lee_cabecera_wav(reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &fw, &error))
      << error;
  std::string voz = escribe("hola.raw", bytes.substr(fw.inicio, fw.bytes));

  // One vocabulary for both: each word with its sub-phoneme units, as the games write it.
  std::string voc = "hola " + subfonemas("hola") + "\r\nc\xf3mo " + subfonemas("c'omo") +
                    "\r\nest\xe1s " + subfonemas("est'as") + "\r\n";
  std::string vocabulario = escribe("vocabulario.voc", voc);
  std::string gramatica =
      escribe("saludo.jsgf", "#JSGF V1.0;\ngrammar saludo;\npublic <s> = hola [c\xf3mo est\xe1s];\n");
  std::string flags = escribe(
      "flags.flg", "-u " + kDatos + "/cosas/subfonemas.uni\n-M " + kDatos + "/cosas/modelo_Tesu.cdhmm\n-v " +
                       vocabulario + "\n-g " + gramatica + "\n-c S\n-t 30\n-b 125\n-B 125\n-I\n-m 0.99\n-1 1\n");

  RecoInfo ri{};
  std::string prm = (dir / "params.prm").string();
  testing::internal::CaptureStdout();
  reco_ini_info_adapt(&ri, 1);
  set_adapt(&ri, 1, prm.data(), nullptr);
  ASSERT_EQ(reco_lee_fichflags(&ri, flags.c_str()), 0);
  ASSERT_EQ(reco_lee_hmm(&ri), 0);
  ASSERT_EQ(reco_ini_anal(&ri), 1);
  ASSERT_EQ(reco_lee_leng(&ri, nullptr, nullptr, 0), 1);
  std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", voz.c_str());
  reco_ini_audio(&ri);
  ASSERT_EQ(reco(&ri), 0);
  free_audio(&ri);
  testing::internal::GetCapturedStdout();
  std::string frase = ri.gramaticas[0].Resul.frase;
  EXPECT_EQ(frase, "hola c\xf3mo est\xe1s ");
  free_resultados(&ri);
  free_speech(&ri);
  free_flags(&ri);
  free_leng(&ri, -1);
  free_hmm(&ri);

  // The verifier reads the sentence, the parameter file through the list, and the same models.
  escribe("frase.gui", "1\n" + frase + "\n");
  escribe("lista_params.gui", prm + "\n");
  std::string flags_uv = escribe(
      "frasesUV.flg", "-s " + kDatos + "/cosas/modelo_Tesu.cdhmm\n-h " + kDatos + "/cosas/modelo_Tesu.cdhmm\n-u " +
                          kDatos + "/cosas/subfonemas.uni\n-v " + vocabulario + "\n-r " + (dir / "frase.gui").string() +
                          "\n-p " + (dir / "lista_params.gui").string() + "\n");
  ContextoUV uv{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(inicializa_UV(&uv, flags_uv.c_str()), 0);
  int r = calcula_confidencia(&uv);
  std::string salida_uv = testing::internal::GetCapturedStdout();
  ASSERT_EQ(r, 0) << salida_uv;
  ASSERT_NE(uv.resultado, nullptr);
  ASSERT_EQ(uv.resultado->num_frases, 1);
  ASSERT_EQ(uv.resultado->num_palabras[0], 3);
  int fonemas_totales = 0;
  for (int p = 0; p < 3; ++p) {
    const PalabraUV &pal = uv.vocabulario.palabras[uv.resultado->palabras[0][p]];
    EXPECT_LT(uv.resultado->fronteras[0][p], uv.resultado->fronteras[0][p + 1]);
    for (int f = 0; f < pal.num_fonemas; ++f) {
      EXPECT_TRUE(std::isfinite(uv.resultado->puntuaciones_fonema[0][p][f]));
      ++fonemas_totales;
    }
  }
  EXPECT_EQ(fonemas_totales, 3 + 4 + 5);  // o l a (the h is silent), k o m o, e s t a s
  libera_UV(&uv);
  fs::remove_all(dir);
}

}  // namespace
