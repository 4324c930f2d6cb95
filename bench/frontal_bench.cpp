// Front-end speed: one 10 ms frame at 16 kHz through DC removal, the parameterisation, the
// running mean and the deltas. "xRT" is seconds of speech processed per second on one core
// (times faster than real time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "fft.h"
#include "frontal.h"

namespace {

// The fixed seed gives the same signal on every run, so timings stay comparable. The tone peaks at
// 4000 and the noise deviation is 300, well inside the range of a short.
std::vector<short> senal_prueba(size_t n) {
  std::mt19937 gen(1);
  std::normal_distribution<double> ruido(0.0, 300.0);
  std::vector<short> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = static_cast<short>(4000.0 * std::sin(0.05 * i) * std::sin(0.0007 * i) + ruido(gen));
  return x;
}

void Parametrizacion(benchmark::State &state) {
  sendrel::Frontal::Config c;
  c.tipo_param = static_cast<int>(state.range(0));
  std::string error;
  auto f = sendrel::Frontal::crear(c, &error);
  if (!f) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int s = f->despl_trama();
  const size_t tramas = 1000;
  // Sized for the largest offset used below: frame 999 starts at window - s + 999 * s, which
  // leaves 2 * s samples before the end.
  const std::vector<short> x = senal_prueba(f->long_ventana() + tramas * s);
  std::vector<float> obs(f->dimension());
  f->reiniciar();
  f->carga_inicio(x.data());
  size_t t = 0;
  for (auto _ : state) {
    // Without this wrap, t would run past the signal. The state restarts with it, as the samples
    // jump back to the beginning; that cost is timed, once per 1000 frames.
    if (t == tramas) {
      t = 0;
      f->reiniciar();
      f->carga_inicio(x.data());
    }
    f->empujar(x.data() + (f->long_ventana() - s) + t * s);
    f->parametrizar();
    f->completar(obs.data());
    benchmark::DoNotOptimize(obs.data());
    ++t;
  }
  // The sampling rate is in kHz: 160 / (16 * 1000) = 0.01 s.
  const double segundos_por_trama = static_cast<double>(s) / (c.frec_muestreo * 1000.0);
  // kIsRate divides by elapsed time: 5000 frames of 0.01 s in 0.1 s give 500.
  state.counters["xRT"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * segundos_por_trama, benchmark::Counter::kIsRate);
  state.counters["tramas/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Parametrizacion)->Arg(sendrel::MFCC_OLD)->Arg(sendrel::MFCC_ETSI)->Arg(sendrel::ROOT_MFCC)
    ->ArgName("tipo");

void FftReal512(benchmark::State &state) {
  sendrel::FftReal fft(512);
  // A real transform of 512 points has 512 / 2 + 1 = 257 distinct bins.
  std::vector<float> x(512), re(257), im(257);
  for (int i = 0; i < 512; ++i) x[i] = std::sin(0.1f * i);
  for (auto _ : state) {
    fft.transformar(x.data(), re.data(), im.data());
    benchmark::DoNotOptimize(re.data());
  }
}
BENCHMARK(FftReal512);

}  // namespace

BENCHMARK_MAIN();
