// Issue 19: nothing thrown inside the engine leaves an exported function (an exception out of an
// extern "C" function ended the client's process: `-t 1000000000` made the frame ring throw
// std::bad_alloc out of reco). Every allocation of a whole initialisation, grammar load and
// recognition is made to fail in turn, through this program's own operator new (it replaces the
// library's too): each call must return its failure value with a message, never throw, and the
// context must still be released cleanly and work again afterwards.
#include <atomic>
#include <cstdlib>
#include <new>

#include "motor_prueba.h"

namespace {

std::atomic<long> cuenta{0};
std::atomic<long> fallo{-1};  // the allocation (counted from 0) that fails; -1: none

void *reserva(std::size_t n) {
  const long f = fallo.load(std::memory_order_relaxed);
  if (f >= 0 && cuenta.fetch_add(1, std::memory_order_relaxed) == f) throw std::bad_alloc();
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

// Runs `f` with the k-th allocation failing. True when that allocation was reached.
template <class F> bool con_fallo_en(long k, F &&f) {
  cuenta = 0;
  fallo = k;
  f();
  fallo = -1;
  return cuenta.load() > k;
}

}  // namespace

void *operator new(std::size_t n) { return reserva(n); }
void *operator new[](std::size_t n) { return reserva(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace prueba;

class SinExcepciones : public Motor {};

TEST_F(SinExcepciones, NingunFalloDeMemoriaSaleDeLaInicializacionNiDelReconocimiento) {
  const std::string g = jsgf("g", "( aa | oo )+");
  // The flags of Motor::inicia, written once.
  ASSERT_EQ(inicia(kVocabulario, {g}), 1);
  liberar_reconocedor(&ri_);
  iniciado_ = false;
  const std::string flags = (dir_ / "f.flg").string();

  // Initialisation: every allocation in turn.
  int fallidas = 0;
  for (long k = 0;; ++k) {
    RecoInfo ri{};
    int r = 0;
    testing::internal::CaptureStdout();
    const bool alcanzada = con_fallo_en(k, [&] { r = inicializar_reconocedor(flags.c_str(), &ri); });
    liberar_reconocedor(&ri);
    const std::string salida = testing::internal::GetCapturedStdout();
    if (!alcanzada) {
      EXPECT_EQ(r, 1) << salida;
      break;
    }
    ++fallidas;
    EXPECT_TRUE(r == 1 || (r >= -5 && r <= -1)) << k << ": " << r;
    ASSERT_LT(k, 200000) << "too many allocations";
  }
  EXPECT_GT(fallidas, 10);
  std::printf("  %d allocations of the initialisation failed in turn\n", fallidas);

  // Recognition: every allocation of one utterance in turn, on a live context.
  ASSERT_EQ(inicia(kVocabulario, {g}), 1);
  const std::vector<float> obs = observaciones(
      {{constante(0), 4}, {constante(3), 10}, {constante(0), 2}, {constante(-3), 10}, {constante(0), 4}});
  std::string ruta = escribe("obs.raw", std::string(reinterpret_cast<const char *>(obs.data()),
                                                     obs.size() * sizeof(float)));
  std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
  fallidas = 0;
  for (long k = 0;; ++k) {
    int r = 0;
    testing::internal::CaptureStdout();
    reco_ini_audio(&ri_);
    const bool alcanzada = con_fallo_en(k, [&] { r = reco(&ri_); });
    free_audio(&ri_);
    const std::string salida = testing::internal::GetCapturedStdout();
    if (!alcanzada) {
      EXPECT_EQ(r, 0) << salida;
      EXPECT_EQ(frase(), "aa oo ");  // after every failure, the context still recognises
      break;
    }
    ++fallidas;
    EXPECT_EQ(r, -1) << k;
    EXPECT_NE(salida.find("ERROR: reco: no hay memoria suficiente"), std::string::npos)
        << k << ": " << salida;
    ASSERT_LT(k, 200000) << "too many allocations";
  }
  EXPECT_GT(fallidas, 3);
  std::printf("  %d allocations of one recognition failed in turn\n", fallidas);

  // Loading one more grammar, and the converters.
  const std::string otra = escribe("otra.jsgf", jsgf("otra", "aa [ oo ] aa"));
  for (long k = 0;; ++k) {
    int r = 0;
    testing::internal::CaptureStdout();
    const bool alcanzada =
        con_fallo_en(k, [&] { r = reco_lee_leng(&ri_, otra.c_str(), nullptr, 0); });
    testing::internal::GetCapturedStdout();
    if (!alcanzada) {
      EXPECT_EQ(r, 1);
      break;
    }
    EXPECT_EQ(r, 0) << k;
    ASSERT_LT(k, 200000);
  }
  for (long k = 0;; ++k) {
    char *p = nullptr;
    char salida[512];
    int n = 0;
    testing::internal::CaptureStderr();
    const bool alcanzada = con_fallo_en(k, [&] {
      p = paltofon("cami'on de veinte ruedas");
      n = reco_preproc_texto("Son las 10:30 y llegan 25 camiones", salida, sizeof salida, 0);
    });
    testing::internal::GetCapturedStderr();
    std::free(p);
    if (!alcanzada) {
      EXPECT_EQ(n, 1);
      break;
    }
    ASSERT_LT(k, 200000);
  }
}

}  // namespace
