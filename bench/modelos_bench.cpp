// Loading a model file of 1500 states x 8 Gaussians x 37 dimensions (written into a temporary
// folder first), and the cost of one Gaussian in both likelihood forms for D = 37.
//   build/bin/modelos_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "modelos.h"
#include "sendrel.h"
#include "verosimilitud.h"

namespace fs = std::filesystem;
using namespace sendrel;

namespace {

// Times two things on one synthetic model set: reading it from disk, and scoring a single mixture
// against one vector. The first use of the shared fixture writes a unit list and a text model file
// into a temporary folder, and both benchmarks then work from those paths. The load benchmark
// parses and frees the set in every iteration. The other loads it once outside the timed loop and
// cycles through 64 mixtures, once per likelihood form.
constexpr int kModelos = 500, kEstados = 3, kGauss = 8, kDim = 37;

struct Ficheros {
  fs::path dir;
  std::string unidades, modelos;
  long bytes = 0;
  Ficheros() {
    std::string plantilla = (fs::temp_directory_path() / "modelos_bench_XXXXXX").string();
    dir = mkdtemp(plantilla.data());
    unidades = (dir / "b.uni").string();
    modelos = (dir / "b.cdhmm").string();
    std::mt19937 rnd(1500);
    std::normal_distribution<float> normal(0.0f, 3.0f);
    std::uniform_real_distribution<float> var(0.2f, 3.0f);
    std::FILE *u = std::fopen(unidades.c_str(), "w");
    std::FILE *f = std::fopen(modelos.c_str(), "w");
    std::fprintf(f, "CDHMM 1\nDIMENSION %d\nMODELOS %d\n", kDim, kModelos);
    for (int m = 0; m < kModelos; ++m) {
      std::fprintf(u, "u%d m%d\n", m, m);
      std::fprintf(f, "UNIDAD m%d\nTRANS %d\n", m, kEstados);
      for (int i = 0; i < kEstados; ++i) {
        // With three states the rows come out as 0.6 0.4 0, then 0 0.6 0.4, then 0 0 0.6: stay or
        // step one state forward.
        for (int j = 0; j < kEstados; ++j)
          std::fprintf(f, "%f ", j == i ? 0.6 : (j == i + 1 ? 0.4 : 0.0));
        std::fprintf(f, "\n");
      }
      for (int s = 0; s < kEstados; ++s) {
        std::fprintf(f, "ESTADO %d\nMEZCLAS %d\nPESOS_C", s, kGauss);
        for (int g = 0; g < kGauss; ++g) std::fprintf(f, " %f", 1.0 / kGauss);
        std::fprintf(f, "\nMEDIAS_C");
        for (int i = 0; i < kGauss * kDim; ++i) std::fprintf(f, " %f", normal(rnd));
        std::fprintf(f, "\nVAR_C");
        // The lower bound of 0.2 keeps every variance away from zero.
        for (int i = 0; i < kGauss * kDim; ++i) std::fprintf(f, " %f", var(rnd));
        std::fprintf(f, "\n");
      }
    }
    // Must be read before fclose; the position after the last write is the file's size.
    bytes = std::ftell(f);
    std::fclose(f);
    std::fclose(u);
  }
  ~Ficheros() { fs::remove_all(dir); }
};

// Built on the first call and kept until the program exits, so repeated benchmark runs don't
// rewrite the files.
const Ficheros &ficheros() {
  static Ficheros f;
  return f;
}

void BM_CargaModelos(benchmark::State &state) {
  const Ficheros &f = ficheros();
  RecoFlags flags{};
  // Local copies give the flags writable char pointers, which the const fixture can't; they must
  // outlive the loop.
  std::string u = f.unidades, m = f.modelos;
  flags.fichero_unidades = u.data();
  flags.fichero_modelos = m.data();
  RecoInfo ri{};
  ri.flags = &flags;
  for (auto _ : state) {
    if (reco_lee_hmm(&ri) != 0) {
      state.SkipWithError("reco_lee_hmm failed");
      break;
    }
    benchmark::DoNotOptimize(ri.modelos);
    // Inside the timed loop, so the figure covers loading plus freeing.
    free_hmm(&ri);
  }
  state.counters["estados"] = kModelos * kEstados;
  state.counters["MB"] = f.bytes / 1e6;
}
BENCHMARK(BM_CargaModelos)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Gaussiana(benchmark::State &state) {
  const int suma = static_cast<int>(state.range(0));
  const Ficheros &f = ficheros();
  std::string texto_u, texto_m;
  lee_fichero_entero(f.unidades.c_str(), texto_u);
  lee_fichero_entero(f.modelos.c_str(), texto_m);
  TablaUnidades *u = lee_unidades_texto(texto_u);
  ModeloHMM *m = nullptr;
  if (!u || lee_modelos_texto(texto_m, u, &m) != ErrorModelos::ninguno) {
    state.SkipWithError("load failed");
    libera_unidades(u);
    return;
  }
  // 64 states in turn, as the decoder visits the active ones of a frame.
  std::vector<const MezclaGauss *> mezclas;
  for (int i = 0; i < 64; ++i) mezclas.push_back(m[i % kModelos].estados[i % kEstados].mezcla);
  std::vector<float> x(kDim);
  for (int j = 0; j < kDim; ++j) x[j] = 0.1f * j - 1.5f;
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index from 63 to 0 and works only while the list holds 64 entries, a
    // power of two.
    float v = log_verosimilitud(*mezclas[i++ & 63], x.data(), suma);
    benchmark::DoNotOptimize(v);
  }
  state.SetLabel(suma ? "suma" : "maximo (-x)");
  // Inverted rate, in seconds per Gaussian: 1000 iterations in 80 us are 8000 Gaussians, so 10 ns
  // each.
  state.counters["ns_por_gaussiana"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kGauss,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The models go first because their count is read from u.
  libera_modelos(m, u->num_modelos);
  libera_unidades(u);
}
BENCHMARK(BM_Gaussiana)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
