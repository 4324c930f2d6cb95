// The corpus's copies of a recording (scripts/corpus/aumentar.py): every class of the default
// set is made for a human speaker, a synthetic training voice gets its telephone copy and its
// overdriven telephone copy only and a held-out synthetic voice none; each copy is 16 kHz, as
// long as its speed makes it, a telephone copy keeps almost nothing above the band, and the
// overdriven one is loud, cut at full scale. A broken chain of effects (a speed copy
// left at another sample rate, a band that lets the top through) would train the models on
// something else than the manifest says, with nothing else failing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orden_prueba.h"
#include "sintesis_prueba.h"
#include "tsv_prueba.h"

namespace fs = std::filesystem;

namespace {

// Share of the signal's power above `corte` Hz (16 kHz, 512-sample frames, Hann window).
double ParteSobre(const std::vector<int16_t> &x, double corte) {
  constexpr int kN = 512;
  const double pi = std::acos(-1.0);
  double alta = 0, total = 0;
  for (std::size_t inicio = 0; inicio + kN <= x.size(); inicio += kN) {
    for (int k = 1; k < kN / 2; ++k) {
      double re = 0, im = 0;
      for (int n = 0; n < kN; ++n) {
        const double v = x[inicio + std::size_t(n)] * (0.5 - 0.5 * std::cos(2 * pi * n / kN));
        re += v * std::cos(2 * pi * k * n / kN);
        im -= v * std::sin(2 * pi * k * n / kN);
      }
      const double p = re * re + im * im;
      total += p;
      if (k * 16000.0 / kN > corte) alta += p;
    }
  }
  return total > 0 ? alta / total : 0;
}

TEST(CopiasCorpus, CadaClaseConSuVelocidadYSuBanda) {
  const fs::path d = fs::temp_directory_path() / ("copias_test_" + std::to_string(getpid()));
  fs::create_directories(d);
  const std::string humano = (d / "humano.wav").string(), sint = (d / "sint.wav").string(),
                    apartado = (d / "apartado.wav").string();
  ASSERT_TRUE(prueba_sintesis::sintetizar("es+f1", 150, "una casa pequeña", humano, 3));
  fs::copy_file(humano, sint);
  fs::copy_file(humano, apartado);
  {
    std::ofstream m(d / "originales.tsv");
    m << humano << "\tentrenamiento\ttux:1\tuna casa\n"
      << sint << "\tentrenamiento\tsint:es+f1\tuna casa\n"
      << apartado << "\tapartado\tsint:es+m3\tuna casa\n";
  }
  const prueba_orden::Salida s = prueba_orden::EjecutarOrden(
      "python3 " + std::string(ZUVELA_FUENTES) + "/scripts/corpus/aumentar.py " +
      (d / "originales.tsv").string() + " " + (d / "aum").string() + " --jobs 1 2>&1");
  ASSERT_EQ(s.estado, 0) << s.texto;

  std::map<std::string, std::string> copias;  // speaker -> wav
  for (const auto &f : prueba_tsv::LeerTsv((d / "aum" / "aumentados.tsv").string())) {
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[3], "una casa");
    copias[f[2]] = f[0];
  }
  const std::map<std::string, double> esperadas = {
      {"tux:1+v0.8", 0.8}, {"tux:1+v0.9", 0.9},       {"tux:1+v1.1", 1.1},
      {"tux:1+v1.2", 1.2}, {"tux:1+tel", 1.0},        {"tux:1+v1.1tel", 1.1},
      {"tux:1+v1.2tel", 1.2}, {"sint:es+f1+tel", 1.0}, {"sint:es+f1+saturadotel", 1.0}};
  EXPECT_EQ(copias.size(), esperadas.size()) << s.texto;

  int fr = 0;
  const std::vector<int16_t> original = prueba_sintesis::leer_pcm16(humano, fr);
  ASSERT_EQ(fr, 16000);
  const double altaOriginal = ParteSobre(original, 3600);
  ASSERT_GT(altaOriginal, 0.01);  // the voice has something above the band to take away
  for (const auto &[locutor, velocidad] : esperadas) {
    ASSERT_TRUE(copias.count(locutor)) << locutor;
    const std::vector<int16_t> x = prueba_sintesis::leer_pcm16(copias[locutor], fr);
    EXPECT_EQ(fr, 16000) << locutor;
    EXPECT_NEAR(double(x.size()), original.size() / velocidad, 0.02 * original.size()) << locutor;
    const bool telefono = locutor.size() > 3 && locutor.compare(locutor.size() - 3, 3, "tel") == 0;
    const double alta = ParteSobre(x, 3600);
    // A slower copy holds less up there (at 0.8 about a tenth), a telephone copy next to nothing
    // (the overdriven one a little more: the band's output is cut at full scale once more).
    const bool saturada = locutor.find("saturado") != std::string::npos;
    if (telefono) EXPECT_LT(alta, (saturada ? 0.05 : 0.01) * altaOriginal) << locutor;
    else if (velocidad == 1.0) ADD_FAILURE() << locutor;
    else EXPECT_GT(alta, 0.05 * altaOriginal) << locutor;
    // Near full scale: nothing of the original (its peak a little under), a good share of the
    // overdriven copy.
    auto casi_saturadas = [](const std::vector<int16_t> &v) {
      std::size_t n = 0;
      for (int16_t m : v) n += std::abs(int(m)) > 29000;
      return double(n) / double(v.size());
    };
    if (saturada) {
      EXPECT_GT(casi_saturadas(x), 0.02) << locutor;
      EXPECT_LT(casi_saturadas(original), 0.001);
    }
  }
  fs::remove_all(d);
}

}  // namespace
