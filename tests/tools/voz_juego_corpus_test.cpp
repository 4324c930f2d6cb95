// The game actors' voice files (scripts/corpus/humanos.py): each is the sound of a RIFF wave
// cut out with what followed it, a "fact" chunk and, after an odd number of samples, its pad
// byte. Converted as they stand, those bytes are a full-scale click at the end of every line:
// the models learn it as part of these speakers and the game's evaluation hears a filler after
// every answer. The converted recording must be the sound alone, 16 kHz, as long as its samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orden_prueba.h"
#include "sintesis_prueba.h"

namespace fs = std::filesystem;

namespace {

struct CasoAls {
  const char *nombre;
  int muestras;        // 8-bit samples of sound
  std::string detras;  // bytes after them
};

TEST(VozJuegoCorpus, LaColaDelFicheroNoEsSonido) {
  const std::string fact("fact\x04\x00\x00\x00" "FILT", 12);
  const std::vector<CasoAls> casos = {
      {"par_con_fact", 3000, fact},
      {"impar_con_relleno_y_fact", 3001, std::string(1, '\0') + fact},
      {"impar_con_relleno", 3001, std::string(1, '\0')},
      {"sin_cola", 3000, ""},
  };
  const fs::path d = fs::temp_directory_path() / ("voz_juego_test_" + std::to_string(getpid()));
  fs::create_directories(d);
  for (const CasoAls &c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path als = d / (std::string(c.nombre) + ".ALS"), wav = d / (std::string(c.nombre) + ".wav");
    {
      // A quiet 300 Hz tone around the 8-bit zero (128), ending in silence.
      std::ofstream f(als, std::ios::binary);
      for (int n = 0; n < c.muestras; ++n) {
        const double fin = std::min(1.0, (c.muestras - n) / 200.0);
        f.put(char(128 + int(std::lround(40 * fin * std::sin(2 * M_PI * 300 * n / 11025.0)))));
      }
      f << c.detras;
    }
    const prueba_orden::Salida s = prueba_orden::EjecutarOrden(
        "cd " + std::string(ZUVELA_FUENTES) + "/scripts/corpus && python3 -c 'import sys, humanos; "
        "humanos.convertir((\"x\", sys.argv[1], sys.argv[2]))' " + als.string() + " " +
        wav.string() + " 2>&1");
    ASSERT_EQ(s.estado, 0) << s.texto;
    int fr = 0;
    const std::vector<int16_t> x = prueba_sintesis::leer_pcm16(wav.string(), fr);
    EXPECT_EQ(fr, 16000);
    EXPECT_NEAR(double(x.size()), c.muestras * 16000.0 / 11025.0, 3.0);
    int pico = 0;
    for (int16_t m : x) pico = std::max(pico, std::abs(int(m)));
    EXPECT_LT(pico, 0.4 * 32768) << "a click in the recording";
    EXPECT_GT(pico, 0.2 * 32768) << "the tone is lost";
  }
  fs::remove_all(d);
}

}  // namespace
