// Verification speed: a 2-second utterance (200 frames) of a 3-word sentence against a model
// set of the shipped size (about 1400 states: 25 phones of 3 states, "S" and "#", and one-state
// sub-phonetic units), every phone scored against the 25 phones. The models are synthetic
// (fixed seed); the cost does not depend on what they were trained on.
//
// Prints the time of a whole calcula_confidencia call and the time per competitor evaluation
// (one phone's frames aligned to one competitor's states), for 4, 8 and 16 Gaussians per state.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interno_uv.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFonemas = {"B", "D", "G", "J", "L", "T",  "a", "e", "f",
                                           "i", "j", "k", "l", "m", "n",  "o", "p", "r",
                                           "rr", "s", "t", "tS", "u", "w", "x"};

struct Montaje {
  std::string dir;
  ContextoUV contexto{};
  int evaluaciones = 0;  // phones of the sentence x competitors
  int estados = 0;

  explicit Montaje(int gaussianas) {
    std::string plantilla = (fs::temp_directory_path() / "vesquil_bench_XXXXXX").string();
    dir = mkdtemp(plantilla.data()) ? plantilla : "/tmp";
    std::mt19937 azar(1234);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> uniforme(0.3, 2.0);

    std::vector<std::pair<std::string, int>> unidades = {{"S", 3}, {"#", 3}};
    for (const auto &f : kFonemas) unidades.push_back({f, 3});
    for (const auto &f : kFonemas) unidades.push_back({"/" + f + "/", 1});
    std::vector<std::string> vecinos = kFonemas;
    vecinos.push_back("#");
    for (const auto &a : vecinos)
      for (const auto &b : kFonemas) unidades.push_back({"/" + a + "<" + b + "/", 1});
    for (const auto &a : kFonemas)
      for (const auto &b : vecinos) unidades.push_back({"/" + a + ">" + b + "/", 1});

    std::ostringstream uni, mod;
    mod << "CDHMM 1\nDIMENSION 37\nMODELOS " << unidades.size() << "\n";
    for (const auto &[nombre, n] : unidades) {
      uni << nombre << " " << nombre << "\n";
      estados += n;
      mod << "UNIDAD " << nombre << "\nTRANS " << n << "\n";
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) mod << (j == i ? 0.6 : j == i + 1 ? 0.4 : 0.0) << " ";
        mod << "\n";
      }
      for (int i = 0; i < n; ++i) {
        mod << "ESTADO " << i << "\nMEZCLAS " << gaussianas << "\nPESOS_C";
        for (int m = 0; m < gaussianas; ++m) mod << " " << 1.0 / gaussianas;
        mod << "\nMEDIAS_C";
        for (int k = 0; k < gaussianas * 37; ++k) mod << " " << normal(azar);
        mod << "\nVAR_C";
        for (int k = 0; k < gaussianas * 37; ++k) mod << " " << uniforme(azar);
        mod << "\n";
      }
    }
    auto escribe = [&](const std::string &nombre, const std::string &texto) {
      std::ofstream(dir + "/" + nombre, std::ios::binary) << texto;
    };
    escribe("subfonemas.uni", uni.str());
    escribe("modelo.cdhmm", mod.str());

    // Three words written as the application writes them (sub-phonetic units, CR LF).
    auto linea = [](const std::string &palabra, const std::vector<std::string> &f) {
      std::string l = palabra;
      for (size_t i = 0; i < f.size(); ++i) {
        std::string izq = i ? f[i - 1] : "#", der = i + 1 < f.size() ? f[i + 1] : "#";
        l += " /" + izq + "<" + f[i] + "/ /" + f[i] + "/ /" + f[i] + ">" + der + "/";
      }
      return l + "\r\n";
    };
    escribe("vocabulario.voc", linea("casa", {"k", "a", "s", "a"}) +
                                   linea("perro", {"p", "e", "rr", "o"}) +
                                   linea("grande", {"G", "r", "a", "n", "D", "e"}));
    evaluaciones = (4 + 4 + 6) * static_cast<int>(kFonemas.size());
    escribe("frase.gui", "1\ncasa perro grande ");
    escribe("lista_params.gui", dir + "/params.prm\r\n");
    std::ofstream prm(dir + "/params.prm", std::ios::binary);
    int32_t n = 13;
    prm.write(reinterpret_cast<const char *>(&n), 4);
    for (int t = 0; t < 200; ++t)
      for (int k = 0; k < 13; ++k) {
        float v = static_cast<float>(normal(azar));
        prm.write(reinterpret_cast<const char *>(&v), 4);
      }
    prm.close();
    escribe("frasesUV.flg", "-s " + dir + "/modelo.cdhmm\r\n-h " + dir + "/modelo.cdhmm\r\n-u " +
                                dir + "/subfonemas.uni\r\n-v " + dir + "/vocabulario.voc\r\n-r " +
                                dir + "/frase.gui\r\n-p " + dir + "/lista_params.gui\r\n");
    if (inicializa_UV(&contexto, (dir + "/frasesUV.flg").c_str()) != 0) std::abort();
  }
  ~Montaje() {
    libera_UV(&contexto);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_Verificacion(benchmark::State &state) {
  Montaje m(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (calcula_confidencia(&m.contexto) != 0) state.SkipWithError("verification failed");
    libera_resultado(m.contexto.resultado, m.contexto.vocabulario.palabras);
  }
  state.counters["estados"] = m.estados;
  state.counters["evaluaciones"] = m.evaluaciones;
}

// Only the scoring stage, from an empty emission cache: the competitor evaluations dominate it.
void BM_EvaluacionCompetidor(benchmark::State &state) {
  Montaje m(static_cast<int>(state.range(0)));
  ContextoUV &c = m.contexto;
  TrabajoUV &trabajo = *c.trabajo;
  if (vesquil::carga_parametros(c.param, c.config->fichero_lista_param, trabajo.dimension, false))
    std::abort();
  vesquil::FraseUV frase{{0, 1, 2}};
  std::vector<int> fronteras;
  std::vector<vesquil::PuntuacionPalabra> salida;
  for (auto _ : state) {
    state.PauseTiming();
    vesquil::prepara_cache(c, trabajo, frase);
    if (vesquil::alinea_frase(c, trabajo, frase, fronteras) != 0) std::abort();
    // The alignment fills only the sentence's states; the scores fill the competitors'.
    state.ResumeTiming();
    if (vesquil::puntua_frase(c, trabajo, frase, fronteras, salida) != 0) std::abort();
  }
  state.counters["por_evaluacion"] = benchmark::Counter(
      m.evaluaciones, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Verificacion)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluacionCompetidor)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
