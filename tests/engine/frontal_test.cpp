// The signal front-end: the three parameterisations against straightforward recomputations of
// their formulas, frame geometry, the DC filter, the running cepstral mean and cms.ini, the delta
// and acceleration layout, and reco_ini_anal / free_speech on a real context.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "deltas.h"
#include "fft.h"
#include "frontal.h"
#include "mfcc_etsi.h"
#include "mfcc_old.h"
#include "paso_bajo.h"
#include "sendrel.h"

namespace fs = std::filesystem;
using sendrel::Frontal;

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------
// Straightforward recomputations, written from the formulas with a naive DFT in double.

std::vector<double> magnitudes_dft(const std::vector<double> &x, int f) {
  std::vector<double> mag(f / 2 + 1);
  for (int k = 0; k <= f / 2; ++k) {
    std::complex<double> s = 0;
    for (size_t n = 0; n < x.size(); ++n)
      s += x[n] * std::polar(1.0, -2.0 * kPi * k * static_cast<double>(n) / f);
    mag[k] = std::abs(s);
  }
  return mag;
}

// MFCC_OLD of one frame of L samples.
std::vector<double> mfcc_old_ingenuo(const std::vector<float> &trama, double fs, int m, int n,
                                     float a) {
  const int l = static_cast<int>(trama.size());
  double e = 0;
  for (float v : trama) e += double(v) * v;
  const double ln_e = std::log(std::max(e, 1.0));

  std::vector<double> s(trama.begin(), trama.end());
  for (int i = l - 1; i >= 1; --i) s[i] = double(trama[i]) - double(a) * trama[i - 1];
  s[0] = (1.0 - a) * trama[0];
  for (int i = 0; i < l; ++i) s[i] *= 0.54 - 0.46 * std::cos(i * 2.0 * kPi / (l - 1));
  int f = 2;
  while (f < l) f *= 2;
  const std::vector<double> mag = magnitudes_dft(s, f);

  auto mel = [](double hz) { return 1127.0 * std::log(1.0 + hz / 700.0); };
  std::vector<double> c(m + 2);
  for (int i = 0; i <= m + 1; ++i) c[i] = mel(fs / 2) * i / (m + 1);
  std::vector<double> p(m + 2, 0.0);
  for (int k = 1; k < f / 2; ++k) {
    const double mk = mel(k * fs / f);
    int lb = 0;
    for (int i = 1; i <= m + 1; ++i)
      if (c[i] < mk) lb = i;
    const double w = (c[lb + 1] - mk) / (c[lb + 1] - c[lb]);
    if (lb >= 1) p[lb] += w * mag[k];
    if (lb < m) p[lb + 1] += (1 - w) * mag[k];
  }
  std::vector<double> out(n);
  for (int i = 1; i <= n - 1; ++i) {
    double suma = 0;
    for (int j = 1; j <= m; ++j)
      suma += std::log(std::max(p[j], 1.0)) * std::cos((j - 0.5) * i * kPi / m);
    out[i - 1] = std::sqrt(2.0 / m) * suma;
  }
  out[n - 1] = 0.1 * ln_e;
  return out;
}

// MFCC_ETSI (raiz false) or ROOT_MFCC (raiz true) of one offset-compensated frame.
std::vector<double> etsi_ingenuo(const std::vector<float> &trama, float previa, double fs,
                                 int fftl, bool raiz, double gamma) {
  const int l = static_cast<int>(trama.size());
  double e = 0;
  for (float v : trama) e += double(v) * v;
  std::vector<double> s(l);
  for (int i = 0; i < l; ++i) {
    const double antes = i == 0 ? previa : trama[i - 1];
    s[i] = (trama[i] - 0.97 * antes) * (0.54 - 0.46 * std::cos(2 * kPi * i / (l - 1)));
  }
  const std::vector<double> mag = magnitudes_dft(s, fftl);
  auto mel = [](double hz) { return 2595.0 * std::log10(1.0 + hz / 700.0); };
  auto inv = [](double me) { return 700.0 * (std::pow(10.0, me / 2595.0) - 1.0); };
  int cbin[25];
  cbin[0] = static_cast<int>(std::lround(64.0 / fs * fftl));
  cbin[24] = fftl / 2;
  for (int i = 1; i <= 23; ++i)
    cbin[i] = static_cast<int>(std::lround(inv(mel(64) + (mel(fs / 2) - mel(64)) * i / 24) / fs * fftl));
  double canal[24];
  for (int k = 1; k <= 23; ++k) {
    double fb = 0;
    for (int i = cbin[k - 1]; i <= cbin[k]; ++i)
      fb += double(i - cbin[k - 1] + 1) / (cbin[k] - cbin[k - 1] + 1) * mag[i];
    for (int i = cbin[k] + 1; i <= cbin[k + 1]; ++i)
      fb += (1.0 - double(i - cbin[k]) / (cbin[k + 1] - cbin[k] + 1)) * mag[i];
    canal[k] = raiz ? std::pow(fb, gamma) : (fb < std::exp(-50.0) ? -50.0 : std::log(fb));
  }
  std::vector<double> out(13);
  for (int i = 1; i <= 12; ++i) {
    double suma = 0;
    for (int j = 1; j <= 23; ++j) suma += canal[j] * std::cos(kPi * i / 23 * (j - 0.5));
    out[i - 1] = suma;
  }
  out[12] = raiz ? std::pow(e, gamma) : (e < std::exp(-50.0) ? -50.0 : std::log(e));
  return out;
}

std::vector<float> seno(int l, double fs, double hz, double amp) {
  std::vector<float> x(l);
  for (int i = 0; i < l; ++i) x[i] = static_cast<float>(amp * std::sin(2 * kPi * hz * i / fs));
  return x;
}

std::vector<float> ruido(int l, unsigned semilla, double amp) {
  std::mt19937 gen(semilla);
  std::uniform_real_distribution<double> u(-amp, amp);
  std::vector<float> x(l);
  for (float &v : x) v = static_cast<float>(u(gen));
  return x;
}

void expect_cerca(const std::vector<double> &esperado, const float *obtenido, double rel,
                  const std::string &que) {
  for (size_t i = 0; i < esperado.size(); ++i)
    EXPECT_NEAR(obtenido[i], esperado[i], rel * (1.0 + std::fabs(esperado[i])))
        << que << ", valor " << i;
}

// ---------------------------------------------------------------------------------------------

TEST(Fft, CoincideConLaDftDirectaEnCadaTamano) {
  for (int f = 2; f <= 4096; f *= 2) {
    std::vector<float> x = ruido(f, 7 + f, 1000.0);
    sendrel::FftReal fft(f);
    std::vector<float> re(f / 2 + 1), im(f / 2 + 1);
    fft.transformar(x.data(), re.data(), im.data());
    for (int k : {0, 1, f / 4, f / 2 - 1, f / 2}) {
      if (k < 0 || k > f / 2) continue;
      std::complex<double> s = 0;
      for (int n = 0; n < f; ++n) s += double(x[n]) * std::polar(1.0, -2.0 * kPi * k * n / f);
      const double tol = 1e-4 * 1000.0 * std::sqrt(double(f)) * std::log2(double(f) + 1);
      EXPECT_NEAR(re[k], s.real(), tol) << "F=" << f << " k=" << k;
      EXPECT_NEAR(im[k], s.imag(), tol) << "F=" << f << " k=" << k;
    }
  }
}

struct CasoSenal {
  const char *nombre;
  std::vector<float> trama;
};

TEST(MfccOld, CoincideConElCalculoDirecto) {
  const int l = 400;
  const double fs = 16000;
  const std::vector<CasoSenal> casos = {
      {"seno 1 kHz", seno(l, fs, 1000, 3000)},
      {"seno 250 Hz debil", seno(l, fs, 250, 40)},
      {"ruido blanco", ruido(l, 42, 8000)},
  };
  std::string error;
  auto mf = sendrel::MfccOld::crear(l, fs, 24, 13, 0.97f, &error);
  ASSERT_NE(mf, nullptr) << error;
  for (const auto &caso : casos) {
    std::vector<float> est(13);
    mf->calcular(caso.trama.data(), est.data());
    expect_cerca(mfcc_old_ingenuo(caso.trama, fs, 24, 13, 0.97f), est.data(), 2e-4, caso.nombre);
  }
}

TEST(MfccOld, OtrosNumerosDeFiltrosYLongitudes) {
  // 8 kHz with 20 filters and N = 9, and an odd frame length that is not a power of two.
  struct Caso { int l; double fs; int m; int n; };
  for (const Caso &c : {Caso{200, 8000, 20, 9}, Caso{333, 11025, 30, 16}}) {
    std::string error;
    auto mf = sendrel::MfccOld::crear(c.l, c.fs, c.m, c.n, 0.95f, &error);
    ASSERT_NE(mf, nullptr) << error;
    std::vector<float> trama = ruido(c.l, 3, 5000), est(c.n);
    mf->calcular(trama.data(), est.data());
    expect_cerca(mfcc_old_ingenuo(trama, c.fs, c.m, c.n, 0.95f), est.data(), 2e-4,
                 "L=" + std::to_string(c.l));
  }
}

TEST(MfccOld, SilencioDigital) {
  std::string error;
  auto mf = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error);
  std::vector<float> cero(400, 0.0f), est(13, 7.0f);
  mf->calcular(cero.data(), est.data());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(est[i], 0.0f);
  EXPECT_FLOAT_EQ(est[12], 0.0f);  // 0.1 · ln max(E, 1): no -1e9 spike (issue 19)
  for (int j = 0; j < 24; ++j) EXPECT_EQ(mf->salidas_filtros()[j], 0.0f);  // ln 1
}

TEST(MfccOld, BancoDeFiltrosEnUnaPasada) {
  // 16 kHz, F = 512: every bin's filter is the last centre below its mel value, and the two
  // shares of a bin add up to one.
  std::string error;
  auto mf = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error);
  ASSERT_EQ(mf->tamano_fft(), 512);
  auto mel = [](double hz) { return 1127.0 * std::log(1.0 + hz / 700.0); };
  const double ancho = mel(8000) / 25;
  int usados = 0;
  for (int k = 1; k < 256; ++k) {
    const double mk = mel(k * 16000.0 / 512);
    const int lb = mf->filtro_de_bin(k);
    EXPECT_LT(lb * ancho, mk) << k;
    EXPECT_GE((lb + 1) * ancho, mk) << k;
    EXPECT_GE(mf->peso_de_bin(k), 0.0f);
    EXPECT_LE(mf->peso_de_bin(k), 1.0f);
    ++usados;
  }
  EXPECT_EQ(usados, 255);
  EXPECT_EQ(mf->filtro_de_bin(1), 0);
  EXPECT_EQ(mf->filtro_de_bin(255), 24);
}

TEST(MfccOld, LaBandaEstrechaSoloOyeSuBanda) {
  // Filters over 300-3400 Hz: a tone outside the band leaves every filter at its floor, a tone
  // inside reaches them, and the bins outside the band go wholly to the unused accumulator; so
  // speech through a telephone band and the same speech at full band look alike.
  std::string error;
  auto mf = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, 300, 3400);
  ASSERT_NE(mf, nullptr) << error;
  auto mel = [](double hz) { return 1127.0 * std::log(1.0 + hz / 700.0); };
  for (int k = 1; k < 256; ++k) {
    const double hz = k * 16000.0 / 512;
    if (mel(hz) < mel(300) || mel(hz) >= mel(3400)) {
      EXPECT_EQ(mf->filtro_de_bin(k), 0) << k;
      EXPECT_EQ(mf->peso_de_bin(k), 1.0f) << k;
    } else {
      EXPECT_GE(mf->filtro_de_bin(k), 0) << k;
      EXPECT_LE(mf->filtro_de_bin(k), 24) << k;
    }
  }
  auto maximo = [&](double hz) {
    std::vector<float> trama = seno(400, 16000, hz, 3000), est(13);
    mf->calcular(trama.data(), est.data());
    float m = 0.0f;
    for (int j = 0; j < 24; ++j) m = std::max(m, mf->salidas_filtros()[j]);
    return m;
  };
  // Outside the band only the window's leakage reaches the edge filters: at least 40 dB below
  // (ln of magnitudes: 4.6) what the same tone gives inside it.
  for (double dentro : {1000.0, 3000.0})
    for (double fuera : {100.0, 6000.0})
      EXPECT_GT(maximo(dentro) - maximo(fuera), 4.6f) << dentro << " " << fuera;
  // The whole band given explicitly is the default analysis, bin for bin.
  auto entera = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, 0, 8000);
  auto defecto = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error);
  for (int k = 1; k < 256; ++k) {
    EXPECT_EQ(entera->filtro_de_bin(k), defecto->filtro_de_bin(k));
    EXPECT_EQ(entera->peso_de_bin(k), defecto->peso_de_bin(k));
  }
  // Bands the sampling rate cannot carry, or upside down, are refused.
  for (auto banda : {std::pair{0.0, 9000.0}, std::pair{3400.0, 300.0}, std::pair{-5.0, 300.0}})
    EXPECT_EQ(sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, banda.first,
                                      banda.second),
              nullptr)
        << banda.first << "-" << banda.second;
}

TEST(MfccOld, LaDeformacionMueveLosCentrosDeLosFiltros) {
  // Centres recomputed from the definition: uniform on the 1127·ln mel scale over the band,
  // each inner one taken to Hz, warped by alfa·f up to the knee at 0.8 of the band's top and by
  // the straight line from there to the top above it, and taken back to mel; the band's edges
  // stay. Bins go to the last warped centre below them.
  auto mel = [](double hz) { return 1127.0 * std::log(1.0 + hz / 700.0); };
  auto hz = [](double m) { return 700.0 * (std::exp(m / 1127.0) - 1.0); };
  auto deformar = [](double f, double alfa, double sup) {
    const double codo = 0.8 * sup;
    return f <= codo ? alfa * f : alfa * codo + (sup - alfa * codo) * (f - codo) / (sup - codo);
  };
  struct Caso { double alfa, inf, sup; };
  for (const Caso &c : {Caso{0.88, 0, 0}, Caso{0.94, 0, 0}, Caso{1.06, 0, 0}, Caso{1.12, 0, 0},
                        Caso{1.2, 0, 0}, Caso{0.9, 300, 3400}, Caso{1.1, 300, 3400}}) {
    SCOPED_TRACE("alfa " + std::to_string(c.alfa) + ", banda " + std::to_string(c.inf));
    std::string error;
    auto mf = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, c.inf, c.sup, c.alfa);
    ASSERT_NE(mf, nullptr) << error;
    const double sup = c.sup > 0 ? c.sup : 8000.0;
    const double lo = c.inf > 0 ? mel(c.inf) : 0.0, hi = mel(sup);
    std::vector<double> esperado(26);
    for (int i = 0; i <= 25; ++i) {
      const double uniforme = lo + (hi - lo) * i / 25;
      esperado[i] = i == 0 || i == 25 ? uniforme : mel(deformar(hz(uniforme), c.alfa, sup));
      EXPECT_NEAR(mf->centro_mel(i), esperado[i], 1e-9) << i;
    }
    // A warp up moves every inner centre up, a warp down moves it down.
    for (int i = 1; i <= 24; ++i)
      EXPECT_EQ(esperado[i] > lo + (hi - lo) * i / 25, c.alfa > 1) << i;
    for (int k = 1; k < 256; ++k) {
      const double mk = mel(k * 16000.0 / 512);
      if (c.inf > 0 && (mk < esperado[0] || mk >= esperado[25])) continue;
      const int lb = mf->filtro_de_bin(k);
      EXPECT_LT(esperado[lb], mk) << k;
      EXPECT_GE(esperado[lb + 1], mk) << k;
      EXPECT_NEAR(mf->peso_de_bin(k), (esperado[lb + 1] - mk) / (esperado[lb + 1] - esperado[lb]),
                  1e-6)
          << k;
    }
  }
}

TEST(MfccOld, SinDeformacionEsElAnalisisDeSiempreBitABit) {
  // alfa 1, given or not, is the unwarped analysis: the same bins, weights and vectors, bit for
  // bit, over the whole band and a narrow one.
  for (auto banda : {std::pair{0.0, 0.0}, std::pair{300.0, 3400.0}}) {
    std::string error;
    auto hoy = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, banda.first,
                                       banda.second);
    auto uno = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, banda.first,
                                       banda.second, 1.0);
    ASSERT_NE(hoy, nullptr);
    ASSERT_NE(uno, nullptr);
    for (int k = 1; k < 256; ++k) {
      EXPECT_EQ(hoy->filtro_de_bin(k), uno->filtro_de_bin(k)) << k;
      EXPECT_EQ(hoy->peso_de_bin(k), uno->peso_de_bin(k)) << k;
    }
    for (unsigned semilla : {1u, 2u, 3u}) {
      std::vector<float> trama = ruido(400, semilla, 6000), a(13), b(13);
      hoy->calcular(trama.data(), a.data());
      uno->calcular(trama.data(), b.data());
      EXPECT_EQ(std::memcmp(a.data(), b.data(), 13 * sizeof(float)), 0) << semilla;
    }
  }
  // A warped analysis does give other vectors.
  std::string error;
  auto hoy = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error);
  auto otra = sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, 0, 0, 1.06);
  std::vector<float> trama = ruido(400, 9, 6000), a(13), b(13);
  hoy->calcular(trama.data(), a.data());
  otra->calcular(trama.data(), b.data());
  EXPECT_NE(std::memcmp(a.data(), b.data(), 13 * sizeof(float)), 0);
}

TEST(MfccOld, DeformacionesFueraDeRangoSeRechazan) {
  // Beyond 0.8..1.2 the knee's line would fold the top of the band; a warp that pushes the
  // first filter below the band's lower edge leaves it no width.
  struct Caso { double alfa, inf, sup; };
  for (const Caso &c : {Caso{0.5, 0, 0}, Caso{1.3, 0, 0}, Caso{std::nan(""), 0, 0},
                        Caso{0.8, 300, 3400}}) {
    std::string error;
    EXPECT_EQ(sendrel::MfccOld::crear(400, 16000, 24, 13, 0.97f, &error, c.inf, c.sup, c.alfa),
              nullptr)
        << c.alfa << " " << c.inf;
    EXPECT_NE(error.find("deformacion"), std::string::npos) << error;
  }
}

// The low-pass filter of the samples (-X): what lies well below the cut passes at its level,
// what lies above it is gone, and a stream of calls of any size is the one signal filtered at
// once, as the direct convolution gives it.
TEST(PasoBajo, CortaPorEncimaDelCorteYDejaLoDeDebajo) {
  std::string error;
  auto pb = sendrel::PasoBajo::crear(5500, 16000, 4000, &error);
  ASSERT_NE(pb, nullptr) << error;
  EXPECT_EQ(pb->coeficientes() % 2, 1);
  auto nivel_db = [&](double hz) {
    std::vector<short> x(4000);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = short(std::lround(10000 * std::sin(2 * std::numbers::pi * hz * double(i) / 16000)));
    std::vector<float> y(x.size());
    pb->reiniciar();
    pb->filtrar(x.data(), int(x.size()), y.data());
    double ex = 0, ey = 0;
    for (size_t i = 1000; i < x.size(); ++i) ex += double(x[i]) * x[i], ey += double(y[i]) * y[i];
    return 10 * std::log10(ey / ex);
  };
  const struct { double hz, min_db, max_db; } tonos[] = {
      {100, -0.1, 0.1}, {1000, -0.1, 0.1}, {3000, -0.1, 0.1}, {5000, -0.1, 0.1},
      {6000, -200, -60}, {7000, -200, -60}, {7900, -200, -60}};
  for (const auto &t : tonos) {
    const double db = nivel_db(t.hz);
    EXPECT_GE(db, t.min_db) << t.hz << " Hz";
    EXPECT_LE(db, t.max_db) << t.hz << " Hz";
  }
  // Noise in calls of up to 240 samples, as the front-end gives them: the direct convolution
  // of the whole signal, delayed by the filter's half length.
  std::mt19937 azar(5);
  std::vector<short> x(2000);
  for (short &v : x) v = short(int(azar() % 20001) - 10000);
  auto trozos = sendrel::PasoBajo::crear(5500, 16000, 240, &error);
  ASSERT_NE(trozos, nullptr) << error;
  // The taps from the filter's own answer to a unit impulse.
  std::vector<float> h(trozos->coeficientes());
  std::vector<short> impulso(size_t(trozos->coeficientes()), 0);
  impulso[0] = 1;
  auto otro = sendrel::PasoBajo::crear(5500, 16000, trozos->coeficientes(), &error);
  ASSERT_NE(otro, nullptr) << error;
  otro->filtrar(impulso.data(), int(impulso.size()), h.data());
  for (int vuelta = 0; vuelta < 2; ++vuelta) {  // reiniciar() starts from silence again
    SCOPED_TRACE(vuelta);
    trozos->reiniciar();
    std::vector<float> y(x.size());
    const int tamanos[] = {240, 160, 160, 37, 240, 160};
    for (int p = 0, k = 0; p < int(x.size()); ++k) {
      const int n = std::min(tamanos[k % 6], int(x.size()) - p);
      trozos->filtrar(x.data() + p, n, y.data() + p);
      p += n;
    }
    for (size_t i = 0; i < x.size(); ++i) {
      double directa = 0;
      for (size_t k = 0; k < h.size() && k <= i; ++k) directa += double(h[k]) * x[i - k];
      ASSERT_NEAR(y[i], directa, 0.02) << i;
    }
  }
  // Cuts the filter cannot make at this rate are refused with a message.
  for (double corte : {0.0, 100.0, 7600.0, 9000.0, std::nan("")}) {
    error.clear();
    EXPECT_EQ(sendrel::PasoBajo::crear(corte, 16000, 160, &error), nullptr) << corte;
    EXPECT_NE(error.find("paso bajo"), std::string::npos) << corte;
  }
}

TEST(MfccEtsi, CoincideConElCalculoDirecto) {
  struct Caso { double khz; int l; int fftl; };
  for (const Caso &c : {Caso{8, 200, 256}, Caso{11, 256, 256}, Caso{16, 400, 512}}) {
    for (bool raiz : {false, true}) {
      std::string error;
      auto et = sendrel::MfccEtsi::crear(c.khz, raiz, 0.1f, &error);
      ASSERT_NE(et, nullptr) << error;
      EXPECT_EQ(et->geom().long_ventana, c.l);
      EXPECT_EQ(et->geom().tamano_fft, c.fftl);
      for (const auto &trama : {seno(c.l, c.khz * 1000, 700, 2000), ruido(c.l, 9, 3000)}) {
        std::vector<float> est(13);
        et->calcular(trama.data(), 123.0f, est.data());
        expect_cerca(etsi_ingenuo(trama, 123.0f, c.khz * 1000, c.fftl, raiz, 0.1), est.data(),
                     raiz ? 1e-4 : 2e-4,
                     std::string(raiz ? "ROOT " : "ETSI ") + std::to_string(c.khz));
      }
    }
  }
}

TEST(MfccEtsi, ElSilencioLlegaAlSuelo) {
  std::string error;
  auto et = sendrel::MfccEtsi::crear(16, false, 0.1f, &error);
  std::vector<float> cero(400, 0.0f), est(13);
  et->calcular(cero.data(), 0.0f, est.data());
  EXPECT_EQ(est[12], -50.0f);
  // Every channel at the floor: c_i = -50·Σ_j cos(πi(j-0.5)/23) = 0 for i = 1..12.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(est[i], 0.0f, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Contexts: RECO points into a temporary folder so cms.ini never lands in the source tree.

class ConContexto : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/frontal_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directories(dir_ / "gui");
    setenv("RECO", dir_.c_str(), 1);
    std::memset(&ri_, 0, sizeof ri_);
    ASSERT_EQ(reco_ini_info(&ri_), 0);
  }
  void TearDown() override {
    if (ri_.analisis) {
      testing::internal::CaptureStdout();
      free_speech(&ri_);
      testing::internal::GetCapturedStdout();
    }
    free_flags(&ri_);
    fs::remove_all(dir_);
  }

  // reco_ini_anal with its printed output.
  int iniciar(std::string *salida = nullptr) {
    testing::internal::CaptureStdout();
    const int r = reco_ini_anal(&ri_);
    std::string s = testing::internal::GetCapturedStdout();
    if (salida) *salida = s;
    return r;
  }

  std::string cms_ini() const { return (dir_ / "gui" / "cms.ini").string(); }

  static std::string leer(const std::string &ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  RecoInfo ri_;
  fs::path dir_;
};

TEST_F(ConContexto, GeometriaDeLasTramas) {
  struct Caso { int tipo; float khz; int l, s, f, n; };
  const Caso casos[] = {
      {0, 16, 400, 160, 512, 13}, {0, 8, 200, 80, 256, 13},
      {1, 8, 200, 80, 256, 13},   {1, 11, 256, 110, 256, 13}, {1, 16, 400, 160, 512, 13},
      {2, 8, 200, 80, 256, 13},   {2, 16, 400, 160, 512, 13},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE("tipo " + std::to_string(c.tipo) + " a " + std::to_string(c.khz) + " kHz");
    free_speech(&ri_);
    free_flags(&ri_);
    ASSERT_EQ(reco_ini_info(&ri_), 0);
    ri_.flags->tipo_param = c.tipo;
    ri_.analisis->frec_muestreo = c.khz;
    if (c.tipo != 0) ri_.analisis->num_param = 20;  // forced back to 13
    ASSERT_EQ(iniciar(), 1);
    EXPECT_EQ(ri_.analisis->long_ventana, c.l);
    EXPECT_EQ(ri_.analisis->despl_trama, c.s);
    EXPECT_EQ(ri_.analisis->num_param, c.n);
    EXPECT_EQ(ri_.analisis->dimension, 3 * c.n - 2);
    if (c.tipo == 0) {
      auto mf = sendrel::MfccOld::crear(c.l, c.khz * 1000, 24, 13, 0.97f, nullptr);
      EXPECT_EQ(mf->tamano_fft(), c.f);
    } else {
      sendrel::MfccEtsi::Geometria g;
      ASSERT_TRUE(sendrel::MfccEtsi::geometria(c.khz, &g));
      EXPECT_EQ(g.tamano_fft, c.f);
    }
  }
}

TEST_F(ConContexto, MalasConfiguracionesFallanConUnMensaje) {
  struct Caso {
    int tipo; float khz; float long_trama; int n; const char *mensaje;
  };
  const Caso casos[] = {
      {1, 22, 25, 13, "    ERROR:   Invalid sampling frequency '22'!\r\n"},
      {2, 44.1f, 25, 13, "    ERROR:   Invalid sampling frequency '44'!\r\n"},
      {1, 16.5f, 25, 13, "    ERROR:   Invalid sampling frequency '16'!\r\n"},
      // A frame beyond the largest transform cannot be analysed.
      {0, 16, 300, 13, "El tama\xf1o de trama de entrada es demasiado largo para el analisis MF\n"},
      {0, 16, 25, 1, nullptr},
      {0, 0, 25, 13, nullptr},
      {7, 16, 25, 13, nullptr},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.mensaje ? c.mensaje : "sin mensaje fijo");
    free_speech(&ri_);
    free_flags(&ri_);
    ASSERT_EQ(reco_ini_info(&ri_), 0);
    ri_.flags->tipo_param = c.tipo;
    ri_.flags->long_trama = c.long_trama;
    ri_.analisis->frec_muestreo = c.khz;
    ri_.analisis->num_param = c.n;
    std::string salida;
    EXPECT_EQ(iniciar(&salida), -1);
    if (c.mensaje) {
      EXPECT_EQ(salida, c.mensaje);
    }
    EXPECT_FALSE(salida.empty());
    EXPECT_EQ(ri_.analisis->parametrizacion, nullptr);
  }
  // Nothing was set up, so nothing is saved.
  testing::internal::CaptureStdout();
  free_speech(&ri_);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(fs::exists(cms_ini()));
}

TEST_F(ConContexto, LaDimensionDelModeloHaDeSer3NMenos2) {
  ModeloHMM modelo{};
  TablaUnidades unidades{};
  unidades.num_modelos = 1;
  ri_.modelos = &modelo;
  ri_.unidades = &unidades;
  for (int d : {39, 37}) {
    modelo.dimension = d;
    std::string salida;
    const int r = iniciar(&salida);
    if (d == 37) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(ri_.analisis->dimension, 37);
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_NE(salida.find("39"), std::string::npos) << salida;
    }
  }
  ri_.modelos = nullptr;
  ri_.unidades = nullptr;
}

TEST_F(ConContexto, LasTramasDeSilencioCrecenUnaVezConElAnillo) {
  ri_.flags->tramas_buffer = 31;
  ri_.analisis->tramas_silencio = 20;
  ASSERT_EQ(iniciar(), 1);
  EXPECT_EQ(ri_.analisis->tramas_silencio, 51);
  ASSERT_EQ(iniciar(), 1);  // set up again: the ring is not added twice
  EXPECT_EQ(ri_.analisis->tramas_silencio, 51);
}

TEST_F(ConContexto, FiltroDeContinuaEnLaPrimeraTrama) {
  // Constant input c with offset o: the first L-S samples are placed minus the offset and
  // unfiltered; the first filtered sample is (c-o) - 0 + 0.99899·(c-o), the next ones decay.
  struct Caso { short c; int offset; };
  for (const Caso &k : {Caso{1000, 0}, Caso{-250, 0}, Caso{1000, 200}}) {
    ri_.analisis->offset = k.offset;
    ASSERT_EQ(iniciar(), 1);
    Frontal *f = sendrel::frontal_de(&ri_);
    ASSERT_NE(f, nullptr);
    f->reiniciar();
    std::vector<short> m(400, k.c);
    f->carga_inicio(m.data());
    f->empujar(m.data());
    const float *s = f->senal();
    const double v = k.c - k.offset;
    for (int i = 0; i < 240; ++i) ASSERT_EQ(s[i], float(v)) << i;
    const double y0 = v + 0.99899 * v;
    EXPECT_FLOAT_EQ(s[240], float(y0));
    EXPECT_FLOAT_EQ(s[241], float(0.99899 * double(s[240])));
    EXPECT_NEAR(s[399], std::pow(0.99899, 159) * y0, 1e-5 * std::fabs(y0));
    EXPECT_EQ(f->nuevas(), s + 240);
    // The next frame moves the window by S and keeps filtering from the last output.
    const float ultima = s[399];
    f->empujar(m.data());
    EXPECT_EQ(s[239], ultima);
    EXPECT_FLOAT_EQ(s[240], float(0.99899 * double(ultima)));
  }
}

// The front-end with the low-pass filter: a tone above the cut no longer reaches the filters, a
// tone well below it reaches the filters below the cut as it does without the filter (the top
// ones lose the window's leakage of it, and with them the cepstra change); switched off for an
// utterance (usar_paso_bajo(false)) it is the analysis without one, bit for bit; -X sets it.
TEST_F(ConContexto, ElPasoBajoSoloQuitaLoDeEncimaDelCorte) {
  auto estaticos = [](Frontal &f, double hz) {
    std::vector<short> x(8000);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = short(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * double(i) / 16000)));
    std::vector<std::vector<float>> v;
    std::vector<float> obs(37);
    f.reiniciar();
    f.carga_inicio(x.data());
    for (size_t t = 240; t + 160 <= x.size(); t += 160) {
      f.empujar(x.data() + t);
      f.parametrizar();
      std::vector<float> fila(f.vector_estatico(), f.vector_estatico() + 13);
      fila.insert(fila.end(), f.salidas_filtros(), f.salidas_filtros() + 24);
      v.push_back(fila);  // 13 statics, then the 24 filters' outputs
      f.completar(obs.data());
    }
    return v;
  };
  Frontal::Config sin, con;
  con.paso_bajo = 5500;
  con.memoria_cms = sin.memoria_cms = 1;
  std::string error;
  auto f_sin = Frontal::crear(sin, &error), f_con = Frontal::crear(con, &error);
  ASSERT_TRUE(f_sin && f_con) << error;
  // 7 kHz: the top filters get only what the window leaks, far below the tone's own level.
  const auto alto_sin = estaticos(*f_sin, 7000), alto_con = estaticos(*f_con, 7000);
  for (size_t t = 5; t < alto_sin.size(); ++t) {
    float m_sin = 0, m_con = 0;
    for (int j = 13; j < 37; ++j) m_sin = std::max(m_sin, alto_sin[t][j]), m_con = std::max(m_con, alto_con[t][j]);
    ASSERT_GT(m_sin - m_con, 6.9f) << t;  // 60 dB of magnitude: ln(1000)
  }
  // 1 kHz: once both filters have settled (the DC filter takes some frames), the filter the tone
  // falls in and the frame's energy as without the filter (the other filters get only the
  // window's leakage of the tone, which the filter's delay changes).
  const auto bajo_sin = estaticos(*f_sin, 1000), bajo_con = estaticos(*f_con, 1000);
  for (size_t t = 20; t < bajo_sin.size(); ++t) {
    const auto mayor = [](const std::vector<float> &v) { return *std::max_element(v.begin() + 13, v.end()); };
    ASSERT_NEAR(mayor(bajo_con[t]), mayor(bajo_sin[t]), 0.01) << t;
    ASSERT_NEAR(bajo_con[t][12], bajo_sin[t][12], 0.001) << t;
  }
  // Off for an utterance: the analysis without a filter.
  f_con->usar_paso_bajo(false);
  EXPECT_FALSE(f_con->paso_bajo_activo());
  EXPECT_EQ(estaticos(*f_con, 7000), alto_sin);
  f_con->usar_paso_bajo(true);
  EXPECT_EQ(estaticos(*f_con, 7000), alto_con);
  EXPECT_FALSE(f_sin->paso_bajo_activo());
  // The option reaches the context's front-end; a cut the rate cannot carry is an error.
  ri_.analisis->paso_bajo = 5500;
  ASSERT_EQ(iniciar(), 1);
  EXPECT_TRUE(sendrel::frontal_de(&ri_)->paso_bajo_activo());
  con.paso_bajo = 7800;
  EXPECT_FALSE(Frontal::crear(con, &error));
  EXPECT_NE(error.find("Corte del filtro paso bajo no valido"), std::string::npos) << error;
}

TEST_F(ConContexto, ElFlujoReproduceElCalculoTramaATrama) {
  // The stream's static vectors are MFCC_OLD of the DC-filtered frames; reiniciar() makes a
  // second pass over the same samples identical (with the mean switched off).
  ri_.analisis->memoria_cms = 1.0f;
  ASSERT_EQ(iniciar(), 1);
  Frontal *f = sendrel::frontal_de(&ri_);
  std::vector<short> x(240 + 160 * 12);
  std::mt19937 gen(5);
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<short>(3000 * std::sin(0.07 * i) + std::uniform_int_distribution<>(-500, 500)(gen));

  std::vector<std::vector<float>> pasadas[2];
  for (auto &obs : pasadas) {
    std::vector<std::vector<float>> estaticos;
    f->reiniciar();
    f->carga_inicio(x.data());
    for (int t = 0; t < 12; ++t) {
      f->empujar(x.data() + 240 + 160 * t);
      f->parametrizar();
      std::vector<float> trama(f->senal(), f->senal() + 400);
      std::vector<float> o(37);
      f->completar(o.data());
      obs.push_back(o);
      // The static vector is MFCC_OLD of the filtered frame.
      std::vector<double> ref = mfcc_old_ingenuo(trama, 16000, 24, 13, 0.97f);
      expect_cerca(ref, f->vector_estatico(), 2e-4, "trama " + std::to_string(t));
      estaticos.emplace_back(f->vector_estatico(), f->vector_estatico() + 13);
      // With -m 1 the observation's cepstra are the raw cepstra of the frame two back.
      if (t >= 2) {
        for (int l = 0; l < 12; ++l) EXPECT_EQ(o[l], estaticos[t - 2][l]) << t << " " << l;
      }
    }
  }
  EXPECT_EQ(pasadas[0], pasadas[1]);
}

// ---------------------------------------------------------------------------------------------
// Running cepstral mean and cms.ini.

std::string bloque_cms(float base, int cuantos) {
  std::string t;
  for (int i = 0; i < cuantos; ++i) t += std::to_string(base + i) + (i % 5 == 4 ? "\n" : " \t");
  return t;
}

TEST_F(ConContexto, CmsIniSeLeeActualizaYReescribe) {
  // 24 + 24 values, any whitespace. Only the first 12 of each block take part.
  std::ofstream(cms_ini()) << bloque_cms(1.0f, 24) << bloque_cms(100.0f, 24);
  std::string salida;
  ASSERT_EQ(iniciar(&salida), 1);
  EXPECT_EQ(salida, "");
  AnalisisInfo *a = ri_.analisis;
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(a->media_cms[i], 1.0f + i);
    EXPECT_EQ(a->var_cms[i], 100.0f + i);
  }

  // One frame through liftering (off), CMS and deltas: output = x - mean (the mean before this
  // frame), then v <- 0.01·(x - mean)² + 0.99·v, mean <- 0.01·x + 0.99·mean.
  Frontal *f = sendrel::frontal_de(&ri_);
  std::vector<float> x(13), obs(37);
  for (int l = 0; l < 13; ++l) x[l] = 10.0f * (l + 1);
  f->reiniciar();
  f->completar_con(x.data(), obs.data());
  for (int t = 0; t < 2; ++t) f->completar_con(x.data(), obs.data());
  // Three identical frames in: the centre of the delta window is the first of them.
  for (int l = 0; l < 12; ++l) EXPECT_FLOAT_EQ(obs[l], x[l] - (1.0f + l)) << l;
  std::vector<double> media(12), var(12);
  for (int l = 0; l < 12; ++l) {
    media[l] = 1.0 + l;
    var[l] = 100.0 + l;
    for (int t = 0; t < 3; ++t) {
      var[l] = 0.01 * (x[l] - media[l]) * (x[l] - media[l]) + 0.99 * var[l];
      media[l] = 0.01 * x[l] + 0.99 * media[l];
    }
    EXPECT_NEAR(a->media_cms[l], media[l], 1e-3 * media[l]);
    EXPECT_NEAR(a->var_cms[l], var[l], 1e-3 * var[l]);
  }
  EXPECT_EQ(a->media_cms[12], 13.0f);  // carried through
  EXPECT_EQ(a->var_cms[23], 123.0f);

  testing::internal::CaptureStdout();
  EXPECT_EQ(free_speech(&ri_), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ri_.analisis, nullptr);
  // 48 lines of "%f": the updated first 12 of each block, the rest as read.
  std::istringstream escrito(leer(cms_ini()));
  std::string linea;
  std::vector<double> esperado;
  for (int i = 0; i < 24; ++i) esperado.push_back(i < 12 ? media[i] : 1.0 + i);
  for (int i = 0; i < 24; ++i) esperado.push_back(i < 12 ? var[i] : 100.0 + i);
  for (double e : esperado) {
    ASSERT_TRUE(std::getline(escrito, linea));
    char formato[64];
    std::snprintf(formato, sizeof formato, "%f", std::stod(linea));
    EXPECT_EQ(linea, formato);
    EXPECT_NEAR(std::stod(linea), e, 1e-5 * std::fabs(e) + 1e-6);
  }
  EXPECT_FALSE(std::getline(escrito, linea));
  // Written through a temporary file that is renamed over the old one: nothing else is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "gui"), fs::directory_iterator{}), 1);
}

// A session of ordinary cepstra (c1 well below zero, as real speech gives) leaves a cms.ini that
// the next session reads back whole: the second statistic stays finite.
TEST_F(ConContexto, CmsIniDeUnaSesionLargaSeLeeEnLaSiguiente) {
  ASSERT_EQ(iniciar(nullptr), 1);
  Frontal *f = sendrel::frontal_de(&ri_);
  std::vector<float> x(13), obs(37);
  f->reiniciar();
  for (int t = 0; t < 30000; ++t) {  // five minutes of frames
    for (int l = 0; l < 13; ++l) x[l] = (l == 0 ? -6.25f : -1.0f) + 3.0f * float((t * (l + 3)) % 7 - 3);
    f->completar_con(x.data(), obs.data());
  }
  for (int l = 0; l < 12; ++l) {
    EXPECT_TRUE(std::isfinite(ri_.analisis->var_cms[l])) << l;
    EXPECT_LT(ri_.analisis->var_cms[l], 100.0f) << l;  // the spread of x around its mean is 3·3
  }
  const float media0 = ri_.analisis->media_cms[0];
  testing::internal::CaptureStdout();
  EXPECT_EQ(free_speech(&ri_), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The next session: a new context.
  free_flags(&ri_);
  std::memset(&ri_, 0, sizeof ri_);
  ASSERT_EQ(reco_ini_info(&ri_), 0);
  std::string salida;
  ASSERT_EQ(iniciar(&salida), 1);
  EXPECT_EQ(salida, "");
  EXPECT_NEAR(ri_.analisis->media_cms[0], media0, 1e-5);
}

// A cms.ini whose second block holds inf (as the earlier formula wrote it) keeps its means.
TEST_F(ConContexto, CmsIniConSegundoBloqueInfinitoConservaLasMedias) {
  std::string segundo;
  for (int i = 0; i < 24; ++i) segundo += i < 5 ? "inf\n" : "1.5\n";
  std::ofstream(cms_ini()) << bloque_cms(-2.0f, 24) << segundo;
  std::string salida;
  ASSERT_EQ(iniciar(&salida), 1);
  EXPECT_EQ(salida, "");
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(ri_.analisis->media_cms[i], -2.0f + i);
    EXPECT_EQ(ri_.analisis->var_cms[i], 0.0f);
  }
}

TEST_F(ConContexto, SinCmsIniOConUnoRotoSeEmpiezaDeCero) {
  struct Caso { const char *contenido; const char *mensaje; };
  const Caso casos[] = {
      {nullptr, "No hay fichero de inicializacion: %s CMS\n"},
      {"1 2 3\n", "Fichero de inicializacion incompleto o no valido: %s CMS\n"},
      {"nan 1 2", "Fichero de inicializacion incompleto o no valido: %s CMS\n"},
      {"uno dos", "Fichero de inicializacion incompleto o no valido: %s CMS\n"},
  };
  for (const Caso &c : casos) {
    fs::remove(cms_ini());
    if (c.contenido) std::ofstream(cms_ini()) << c.contenido;
    std::string salida;
    ASSERT_EQ(iniciar(&salida), 1);
    char esperado[512];
    std::snprintf(esperado, sizeof esperado, c.mensaje, cms_ini().c_str());
    EXPECT_EQ(salida, esperado);
    for (int i = 0; i < 27; ++i) {
      EXPECT_EQ(ri_.analisis->media_cms[i], 0.0f);
      EXPECT_EQ(ri_.analisis->var_cms[i], 0.0f);
    }
  }
}

// Issue 19: means that speech cannot produce are neither loaded nor saved, and a vector beyond
// the bound leaves the running mean alone.
TEST_F(ConContexto, MediasQueLaVozNoPuedeDarNiSeCarganNiSeGuardan) {
  // The application's configuration bounds its cepstra at a few hundred.
  ASSERT_EQ(iniciar(), 1);
  const float cota = sendrel::frontal_de(&ri_)->cota_cepstro();
  EXPECT_GT(cota, 100.0f);
  EXPECT_LT(cota, 1000.0f);
  free_speech(&ri_);
  free_flags(&ri_);
  ASSERT_EQ(reco_ini_info(&ri_), 0);

  // A hand-made cms.ini of 123456.0, and one left by the -C 1 run over text (2.2e22): refused
  // with a message, the default start (zero).
  for (const char *media : {"123456.0", "21992315470347658854400.000000", "-400"}) {
    SCOPED_TRACE(media);
    std::string t;
    for (int i = 0; i < 24; ++i) t += std::string(i == 3 ? media : "1.5") + "\n";
    for (int i = 0; i < 24; ++i) t += "2.0\n";
    std::ofstream(cms_ini()) << t;
    std::string salida;
    ASSERT_EQ(iniciar(&salida), 1);
    EXPECT_NE(salida.find("Fichero de inicializacion con medias que la voz no produce"),
              std::string::npos)
        << salida;
    EXPECT_NE(salida.find("se empieza con la media por defecto"), std::string::npos) << salida;
    for (int i = 0; i < 27; ++i) EXPECT_EQ(ri_.analisis->media_cms[i], 0.0f) << i;
    free_speech(&ri_);
    free_flags(&ri_);
    ASSERT_EQ(reco_ini_info(&ri_), 0);
  }

  // A second statistic below zero or beyond the bound keeps the means and starts it at zero.
  std::ofstream(cms_ini()) << bloque_cms(1.0f, 24) << "-5\n" << bloque_cms(2.0f, 23);
  ASSERT_EQ(iniciar(), 1);
  EXPECT_EQ(ri_.analisis->media_cms[0], 1.0f);
  EXPECT_EQ(ri_.analisis->var_cms[1], 0.0f);

  // Poisoned means in memory are not saved: the file on disk stays as it was.
  std::ofstream(cms_ini()) << bloque_cms(1.0f, 24) << bloque_cms(2.0f, 24);
  const std::string antes = leer(cms_ini());
  ri_.analisis->media_cms[2] = 2.2e22f;
  testing::internal::CaptureStdout();
  free_speech(&ri_);
  const std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("No se guarda el fichero de inicializacion"), std::string::npos) << salida;
  EXPECT_EQ(leer(cms_ini()), antes);
}

TEST_F(ConContexto, UnVectorQueLaVozNoPuedeDarNoTocaLaMedia) {
  std::ofstream(cms_ini()) << bloque_cms(1.0f, 24) << bloque_cms(100.0f, 24);
  ASSERT_EQ(iniciar(), 1);
  Frontal *f = sendrel::frontal_de(&ri_);
  std::vector<float> x(13, 5.0f), obs(37);
  f->reiniciar();
  f->completar_con(x.data(), obs.data());  // speech: the mean moves
  EXPECT_EQ(f->tramas_no_voz(), 0);
  const float movida = ri_.analisis->media_cms[0];
  EXPECT_NE(movida, 1.0f);
  for (float malo : {2.2e22f, -1e6f, NAN, INFINITY}) {
    x[4] = malo;
    f->completar_con(x.data(), obs.data());
    EXPECT_EQ(ri_.analisis->media_cms[0], movida) << malo;
    EXPECT_TRUE(std::isfinite(ri_.analisis->media_cms[4])) << malo;
  }
  EXPECT_EQ(f->tramas_no_voz(), 4);
  // The whole utterance can be undone: the statistics as they were at reiniciar().
  f->restaurar_cms();
  EXPECT_EQ(ri_.analisis->media_cms[0], 1.0f);
  EXPECT_EQ(ri_.analisis->var_cms[0], 100.0f);
  f->reiniciar();
  EXPECT_EQ(f->tramas_no_voz(), 0);
}

// The bound holds for every 16-bit signal, however extreme, in every configuration: no real
// input is ever taken for something that is not speech.
TEST_F(ConContexto, NingunaSenalDe16BitsSuperaLaCotaDeSuConfiguracion) {
  struct Caso {
    int tipo; float khz; int filtros; int n; int lifter; float exponente; int offset;
    float paso_bajo = 0;  // the low-pass filter's overshoot raises a sample above full scale
  };
  const Caso casos[] = {
      {0, 16, 24, 13, 0, 0.1f, 0},   {0, 16, 24, 13, 1, 0.1f, 0},  {0, 16, 24, 13, 2, 0.1f, 0},
      {0, 8, 512, 128, 1, 0.1f, 0},  {0, 16, 1, 2, 0, 0.1f, 0},    {0, 16, 24, 13, 0, 0.1f, 65536},
      {1, 16, 24, 13, 0, 0.1f, 0},   {1, 8, 24, 13, 1, 0.1f, -65536},
      {2, 16, 24, 13, 0, 0.1f, 0},   {2, 16, 24, 13, 1, 1.0f, 0},  {2, 11, 24, 13, 0, 0.5f, 0},
      {0, 16, 24, 13, 0, 0.1f, 0, 5500}, {0, 16, 24, 13, 1, 0.1f, 65536, 5500},
      {1, 16, 24, 13, 0, 0.1f, 0, 5500}, {2, 16, 24, 13, 0, 1.0f, 0, 1000},
  };
  std::mt19937 azar(19);
  for (const Caso &c : casos) {
    SCOPED_TRACE("tipo " + std::to_string(c.tipo) + " filtros " + std::to_string(c.filtros) +
                 " N " + std::to_string(c.n) + " lifter " + std::to_string(c.lifter));
    Frontal::Config cf;
    cf.tipo_param = c.tipo;
    cf.frec_muestreo = c.khz;
    cf.num_filtros = c.filtros;
    cf.num_param = c.n;
    cf.liftering = c.lifter;
    cf.exponente_raiz = c.exponente;
    cf.offset = c.offset;
    cf.paso_bajo = c.paso_bajo;
    std::string error;
    auto f = Frontal::crear(cf, &error);
    ASSERT_TRUE(f) << error;
    const int l = f->long_ventana(), s = f->despl_trama(), n = f->num_param();
    std::vector<short> senal;
    auto anade = [&](auto generador, int muestras) {
      for (int i = 0; i < muestras; ++i) senal.push_back(generador(i));
    };
    anade([](int i) { return short(i % 2 ? 32767 : -32768); }, 4000);  // full scale at Nyquist
    anade([](int) { return short(32767); }, 4000);                     // full-scale DC
    anade([](int) { return short(-32768); }, 4000);
    anade([&](int) { return short(int(azar() % 65536) - 32768); }, 4000);  // full-scale noise
    anade([](int i) { return short(i % 400 == 0 ? 32767 : 0); }, 4000);    // clicks in silence
    anade([](int) { return short(0); }, 4000);                             // digital silence
    anade([](int i) { return short(32767 * std::sin(0.001 * i * i)); }, 8000);  // chirp
    anade([](int i) { return short((i / 3) % 2 ? 32767 : -32768); }, 4000);     // square
    std::vector<float> obs(size_t(3 * n - 2));
    f->reiniciar();
    f->carga_inicio(senal.data());
    double mayor = 0;
    for (size_t t = size_t(l - s); t + size_t(s) <= senal.size(); t += size_t(s)) {
      f->empujar(senal.data() + t);
      f->parametrizar();
      const float *e = f->vector_estatico();
      for (int i = 0; i < n - 1; ++i) {
        const double w = c.lifter ? std::fabs(double(f->lifter()[i])) : 1.0;
        mayor = std::max(mayor, std::fabs(double(e[i])) * w);
      }
      f->completar(obs.data());
    }
    EXPECT_EQ(f->tramas_no_voz(), 0);
    // Within the bound even without its margin of 2.
    EXPECT_LE(mayor, f->cota_cepstro() / 2) << "cota " << f->cota_cepstro();
    EXPECT_GT(mayor, 0.0);
  }
}

TEST_F(ConContexto, SinRecoSeUsaLaCarpetaActual) {
  const fs::path antes = fs::current_path();
  fs::current_path(dir_);
  unsetenv("RECO");
  std::ofstream("cms.ini") << bloque_cms(-3.0f, 24) << bloque_cms(2.0f, 24);
  std::string salida;
  EXPECT_EQ(iniciar(&salida), 1);
  EXPECT_EQ(salida, "WARNING: Variable de entorno RECO no definida\n");
  EXPECT_EQ(ri_.analisis->media_cms[0], -3.0f);
  ri_.analisis->media_cms[0] = 0.5f;
  testing::internal::CaptureStdout();
  free_speech(&ri_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: Variable de entorno RECO no definida\n");
  EXPECT_EQ(leer("cms.ini").substr(0, 9), "0.500000\n");
  fs::current_path(antes);
}

TEST_F(ConContexto, MemoriaDeMediaDeUnoOMasDaCepstrosCrudos) {
  std::ofstream(cms_ini()) << bloque_cms(1.0f, 24) << bloque_cms(100.0f, 24);
  const std::string original = leer(cms_ini());
  for (float m : {1.0f, 1.5f}) {
    ri_.analisis->memoria_cms = m;
    std::string salida;
    ASSERT_EQ(iniciar(&salida), 1);
    EXPECT_EQ(salida, "No se utiliza la sustracci\xc1n de la media del cepstrum\n");
    Frontal *f = sendrel::frontal_de(&ri_);
    f->reiniciar();
    std::vector<float> x(13), obs(37);
    for (int t = 0; t < 5; ++t) {
      for (int l = 0; l < 13; ++l) x[l] = float(t * 13 + l);
      f->completar_con(x.data(), obs.data());
    }
    for (int l = 0; l < 12; ++l) EXPECT_EQ(obs[l], float(2 * 13 + l));  // frame t-2, untouched
    EXPECT_EQ(ri_.analisis->media_cms[0], 1.0f);  // neither subtracted nor updated
    EXPECT_EQ(ri_.analisis->var_cms[0], 100.0f);
  }
  // The saved statistics are not lost by a session that ran without the mean.
  testing::internal::CaptureStdout();
  free_speech(&ri_);
  testing::internal::GetCapturedStdout();
  std::ifstream fin(cms_ini());
  float v;
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(fin >> v);
    EXPECT_EQ(v, 1.0f + i);
  }
  (void)original;
}

TEST_F(ConContexto, CmsIniQueNoSePuedeEscribirSeAvisa) {
  fs::remove_all(dir_ / "gui");  // $RECO/gui does not exist
  std::string salida;
  ASSERT_EQ(iniciar(&salida), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(free_speech(&ri_), 1);
  salida = testing::internal::GetCapturedStdout();
  EXPECT_NE(salida.find("No se puede escribir el fichero de inicializacion: " + cms_ini()),
            std::string::npos)
      << salida;
}

TEST_F(ConContexto, PesosDelLiftrado) {
  struct Caso { int tipo; std::vector<double> w; };
  std::vector<double> rampa, seno_w;
  for (int i = 0; i < 12; ++i) {
    rampa.push_back(std::sqrt(i + 1.0));
    seno_w.push_back((1.0 + 6.0 * std::sin(i * kPi / 11)) / 12.0);
  }
  for (const Caso &c : {Caso{1, rampa}, Caso{2, seno_w}}) {
    ri_.flags->liftering = c.tipo;
    ri_.analisis->memoria_cms = 1.0f;
    ASSERT_EQ(iniciar(), 1);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(ri_.analisis->lifter[i], c.w[i], 1e-6) << i;
    // Applied to the cepstra only, before the mean; the energy term passes unchanged.
    Frontal *f = sendrel::frontal_de(&ri_);
    f->reiniciar();
    std::vector<float> x(13, 2.0f), obs(37);
    for (int t = 0; t < 3; ++t) f->completar_con(x.data(), obs.data());
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(obs[i], 2.0 * c.w[i], 1e-5) << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Deltas and accelerations.

TEST(Deltas, DisposicionDeLaObservacion) {
  // Static vectors x_t[l] = (l+1)·t² + 3l - t, frames before the first one are zero.
  const int n = 13, k = 2, d = 37;
  auto x = [](int t, int l) -> double { return t < 0 ? 0.0 : (l + 1.0) * t * t + 3.0 * l - t; };
  auto delta = [&](int t, int l) {
    double s = 0;
    for (int j = 1; j <= k; ++j) s += j * (x(t + j, l) - x(t - j, l));
    return s / 10.0;
  };
  // Deltas exist from the first pushed frame on (centre t-2 may be before the start).
  auto delta_anillo = [&](int c, int l) { return c < -2 ? 0.0 : delta(c, l); };
  sendrel::Deltas dl(n, 2, 1);
  ASSERT_EQ(dl.dimension(), d);
  std::vector<float> v(n), obs(d);
  std::vector<std::vector<float>> primera;
  for (int t = 0; t < 9; ++t) {
    for (int l = 0; l < n; ++l) v[l] = float(x(t, l));
    dl.empujar(v.data(), obs.data());
    primera.push_back(obs);
    SCOPED_TRACE("t = " + std::to_string(t));
    for (int l = 0; l < n - 1; ++l) EXPECT_FLOAT_EQ(obs[l], float(x(t - 2, l))) << l;
    const int c = t - 3;  // centre of the acceleration window
    EXPECT_NEAR(obs[n - 1], delta_anillo(c, n - 1), 1e-3);
    for (int l = 0; l < n - 1; ++l) {
      EXPECT_NEAR(obs[n + l], delta_anillo(c, l), 1e-3) << l;
      const double acel = (delta_anillo(c + 1, l) - delta_anillo(c - 1, l)) / 2.0;
      EXPECT_NEAR(obs[2 * n - 1 + l], acel, 1e-3) << l;
    }
  }
  // Well inside the signal the regressions are exact: for a·t² + b·t + c the delta is 2a·t + b
  // and the acceleration 2a, here 2(l+1).
  for (int l = 0; l < n - 1; ++l) EXPECT_NEAR(obs[2 * n - 1 + l], 2.0 * (l + 1), 1e-3);

  // reiniciar() empties the rings: the same sequence gives the same observations again.
  dl.reiniciar();
  for (int t = 0; t < 9; ++t) {
    for (int l = 0; l < n; ++l) v[l] = float(x(t, l));
    dl.empujar(v.data(), obs.data());
    EXPECT_EQ(obs, primera[t]) << t;
  }
}

}  // namespace
