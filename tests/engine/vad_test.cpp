// Voice-activity detectors on synthetic frames, and end-pointing of whole recognition runs on
// synthetic signals.
#include <cmath>
#include <random>

#include "motor_prueba.h"
#include "vad.h"

using namespace prueba;
using sendrel::EstadoVad;

namespace {

std::vector<float> trama(float amplitud, int L = 400) {
  std::vector<float> s(static_cast<size_t>(L));
  for (int i = 0; i < L; ++i) s[size_t(i)] = amplitud * std::sin(0.3f * float(i));
  return s;
}

TEST(VadSimple, UnaTramaPorEncimaDelUmbralEmpiezaLaVoz) {
  EstadoVad e;
  float umbral = 0;
  auto baja = trama(10), alta = trama(20000);
  EXPECT_EQ(sendrel::vad_simple(e, umbral, 50, 20, baja.data(), 400), 0);
  EXPECT_FLOAT_EQ(umbral, 90.3f - 50);
  EXPECT_TRUE(e.esperando);
  EXPECT_EQ(sendrel::vad_simple(e, umbral, 50, 20, alta.data(), 400), 1);
  EXPECT_FALSE(e.esperando);
  EXPECT_TRUE(e.voz_iniciada);
  // A pause of up to -s frames is still part of the utterance, then it is over.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sendrel::vad_simple(e, umbral, 50, 20, baja.data(), 400), 1);
  EXPECT_EQ(sendrel::vad_simple(e, umbral, 50, 20, baja.data(), 400), 0);
}

TEST(VadSimple, ElUmbralEsLaDistanciaBajoElFondoDeEscala) {
  // A sine of amplitude A has mean power A^2/2: 20000 gives about 83 dB, 700 about 54 dB.
  struct Caso {
    float umbral_energia, amplitud;
    int habla;
  } casos[] = {{0, 20000, 0}, {0, 32767, 0}, {30, 700, 0}, {30, 2000, 1}, {10, 20000, 1}};
  for (const Caso &c : casos) {
    EstadoVad e;
    float umbral = 0;
    auto s = trama(c.amplitud);
    EXPECT_EQ(sendrel::vad_simple(e, umbral, c.umbral_energia, 20, s.data(), 400), c.habla)
        << c.umbral_energia << " " << c.amplitud;
  }
}

// VAD_frecuencia works on the logged mel filter outputs; `nivel` is ln of every filter.
int frecuencia(EstadoVad &e, float &umbral, float nivel) {
  std::vector<float> f(24, nivel);
  return sendrel::vad_frecuencia(e, umbral, 10, 20, f.data(), 24);
}

TEST(VadFrecuencia, UnChasquidoDeMenosDe21TramasNoEmpiezaLaVoz) {
  EstadoVad e;
  float umbral = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frecuencia(e, umbral, 1.0f), 0);  // learning the floor
  EXPECT_NEAR(umbral, 10 + 10 * std::log10(22 * std::exp(1.0) / 24), 1e-4);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(frecuencia(e, umbral, 8.0f), 0);
  EXPECT_FALSE(e.voz_iniciada);
  // More than a tenth of a second of quiet ends the click.
  for (int i = 0; i < 11; ++i) frecuencia(e, umbral, 1.0f);
  // 21 voiced frames in a row do.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(frecuencia(e, umbral, 8.0f), 0);
  EXPECT_EQ(frecuencia(e, umbral, 8.0f), 1);
  EXPECT_TRUE(e.voz_iniciada);
  EXPECT_FALSE(e.esperando);
}

// "gato" said briskly: 16 voiced frames, the closure of the t, 10 voiced frames. The short gap
// does not break the run, so the word starts speech (at its 21st voiced frame); with a gap of
// 11 frames the two halves are two clicks.
TEST(VadFrecuencia, UnaOclusionDentroDeUnaPalabraNoCortaElTramo) {
  struct Caso {
    int hueco;
    bool habla;
  } casos[] = {{1, true}, {3, true}, {10, true}, {11, false}};
  for (const Caso &c : casos) {
    EstadoVad e;
    float umbral = 0;
    for (int i = 0; i < 3; ++i) frecuencia(e, umbral, 1.0f);
    int primera = -1;
    auto voz = [&](int n) {
      for (int i = 0; i < n; ++i)
        if (frecuencia(e, umbral, 8.0f) && primera < 0) primera = i;
    };
    voz(16);
    for (int i = 0; i < c.hueco; ++i) EXPECT_EQ(frecuencia(e, umbral, 1.0f), 0);
    voz(10);
    EXPECT_EQ(bool(e.voz_iniciada), c.habla) << c.hueco;
    if (c.habla) {
      EXPECT_EQ(primera, 4) << c.hueco;
    }
  }
}

TEST(VadFrecuencia, ElUmbralSeRelajaEnLasTramasTranquilas) {
  EstadoVad e;
  float umbral = 0;
  for (int i = 0; i < 3; ++i) frecuencia(e, umbral, 5.0f);
  float aprendido = umbral;
  frecuencia(e, umbral, -40.0f);  // far below: the threshold relaxes
  EXPECT_FLOAT_EQ(umbral, aprendido * 0.96875f);
}

// Whole runs on samples with the real front-end.
class FinDeEmision : public Motor {
 protected:
  std::string muestras(const std::vector<short> &s) {
    return std::string(reinterpret_cast<const char *>(s.data()), s.size() * sizeof(short));
  }
  float duracion(const std::vector<short> &s) {
    std::string ruta = escribe("voz.raw", muestras(s));
    std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
    testing::internal::CaptureStdout();
    reco_ini_audio(&ri_);
    EXPECT_EQ(reco(&ri_), 0);
    free_audio(&ri_);
    testing::internal::GetCapturedStdout();
    return resul().duracion;
  }
};

std::vector<short> ruido(int n, float amplitud, unsigned semilla) {
  std::mt19937 g(semilla);
  std::normal_distribution<float> d(0, amplitud);
  std::vector<short> s(static_cast<size_t>(n));
  for (short &v : s) v = short(std::max(-32000.0f, std::min(32000.0f, d(g))));
  return s;
}

// Issue 19: only the end of the input ends the input. Digital silence (runs of 0, or of 8, the
// value A-law's silence code expands to) used to end an utterance after three frames: 50 ms of
// zeros at the start of a recording gave no result, and zeros inside one cut it.
TEST_F(FinDeEmision, ElSilencioDigitalNuncaTerminaLaEntrada) {
  ASSERT_EQ(inicia(kVocabulario, {"aisladas"}, "-C 0\n"), 1) << salida_inicio_;
  EXPECT_NEAR(duracion(std::vector<short>(32000, 0)), 2.0f, 0.02f);
  EXPECT_NEAR(duracion(std::vector<short>(32000, 8)), 2.0f, 0.02f);
  std::vector<short> s = ruido(8000, 300, 5), ceros(8000, 0), cola = ruido(8000, 300, 6);
  s.insert(s.end(), ceros.begin(), ceros.end());
  s.insert(s.end(), cola.begin(), cola.end());
  EXPECT_NEAR(duracion(s), 1.5f, 0.02f);
  ceros.insert(ceros.end(), s.begin(), s.end());
  EXPECT_NEAR(duracion(ceros), 2.0f, 0.02f);
}

TEST_F(FinDeEmision, SinDetectorSeLeeElFicheroEntero) {
  ASSERT_EQ(inicia(kVocabulario, {"aisladas"}, "-C 0\n"), 1);
  EXPECT_NEAR(duracion(ruido(16000, 300, 1)), 1.0f, 0.02f);
}

TEST_F(FinDeEmision, ElHangOverTerminaLaFraseTrasLaVoz) {
  // Half a second of loud noise, then five seconds of quiet noise: the utterance ends about
  // -s + -H after the loud part (20 + 50 frames), long before the file does.
  ASSERT_EQ(inicia(kVocabulario, {"aisladas"}, "-C 0\n-V 1\n-U 30\n"), 1);
  std::vector<short> s = ruido(8000, 8000, 2), cola = ruido(80000, 20, 3);
  s.insert(s.end(), cola.begin(), cola.end());
  float d = duracion(s);
  EXPECT_GT(d, 1.0f);
  EXPECT_LT(d, 1.6f);
}

TEST_F(FinDeEmision, LaDuracionMaximaTerminaUnaFraseLarga) {
  ASSERT_EQ(inicia(kVocabulario, {"aisladas"}, "-C 0\n-q 0.5\n"), 1);
  EXPECT_NEAR(duracion(ruido(48000, 300, 4)), 0.51f, 0.011f);
}

}  // namespace
