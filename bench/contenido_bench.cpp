// Content files and game grammars: how long reading a key/value file at its 10 000-line limit,
// loading a scene, sorting a long name list and writing one scene's grammar take.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "avisos.h"
#include "escena.h"
#include "generador_gramaticas.h"
#include "listas.h"
#include "pares.h"
#include "temas.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder (in memory when possible), made the working directory while it lives.
struct Carpeta {
  // mkdtemp replaces the X's in plantilla in place and fails when the root is missing or closed to
  // writing, so /tmp is tried next. With neither, the run aborts before any benchmark writes into
  // the caller's folder.
  Carpeta() {
    for (const char *raiz : {"/dev/shm", "/tmp"}) {
      std::string plantilla = std::string(raiz) + "/contenido-bench-XXXXXX";
      if (::mkdtemp(plantilla.data())) {
        ruta = plantilla;
        break;
      }
    }
    if (ruta.empty()) std::abort();
    anterior = fs::current_path();
    fs::current_path(ruta);
  }
  // Goes back first so that the folder removed is not the current one; the error code keeps
  // remove_all from throwing inside the destructor.
  ~Carpeta() {
    fs::current_path(anterior);
    std::error_code ec;
    fs::remove_all(ruta, ec);
  }
  std::string ruta;
  fs::path anterior;
};

void Escribir(const std::string &ruta, const std::string &texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

void BM_LeerPares10000Lineas(benchmark::State &estado) {
  Carpeta c;
  std::string texto;
  for (int i = 0; i < 10000; ++i)
    texto += "acci\xF3n = 'respuesta numero " + std::to_string(i) + "' $ comentario\r\n";
  Escribir("largo.scn", texto);
  // Only the read is timed; the file is written once above.
  for (auto _ : estado) benchmark::DoNotOptimize(quorvel::LeerPares("largo.scn"));
  estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) *
                           static_cast<int64_t>(texto.size()));
}
BENCHMARK(BM_LeerPares10000Lineas)->Unit(benchmark::kMillisecond);

void BM_CargarEscena(benchmark::State &estado) {
  Carpeta c;
  fs::create_directories("t");
  std::vector<std::string> respuestas;
  for (int i = 0; i < 20; ++i) respuestas.push_back("respuesta" + std::to_string(i));
  quorvel::GuardarEscenaTruvali("t", "e", "e.jpg", 1, "\xBFQu\xE9 es esto?", 20, respuestas,
                                false);
  for (auto _ : estado) {
    // A new CEscena in each pass, so its construction counts and nothing loaded earlier is reused.
    quorvel::CEscena escena;
    escena.Cargar("t\\e.scn", "Images\\");
    benchmark::DoNotOptimize(escena.NumAcciones());
  }
}
BENCHMARK(BM_CargarEscena)->Unit(benchmark::kMicrosecond);

void BM_DepurarListaOrdenada(benchmark::State &estado) {
  std::vector<std::string> nombres;
  // The number wraps at half the count, so some names repeat: with 1000, i = 2 and i = 502 both
  // give árbol2, while 0 and 500 give Casa0 and árbol0.
  for (int i = 0; i < estado.range(0); ++i)
    nombres.push_back((i % 3 ? "\xE1rbol" : "Casa") + std::to_string(i % (estado.range(0) / 2)));
  for (auto _ : estado) {
    // DepurarLista changes its argument, so each pass sorts a fresh copy; the copying is part of
    // the time.
    auto copia = nombres;
    quorvel::DepurarLista(copia, true);
    benchmark::DoNotOptimize(copia.data());
  }
  estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_DepurarListaOrdenada)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_GramaticaTruvali(benchmark::State &estado) {
  Carpeta c;
  fs::create_directories("t");
  quorvel::GuardarEscenaTruvali("t", "perro", "", 0, "\xBFQu\xE9 es esto?", 3,
                                {"perro", "mascota", "animal"}, false);
  quorvel::CGeneradorFicheros generador("t");
  for (auto _ : estado) {
    // Starts empty so that words do not pile up from pass to pass; the generator is shared by the
    // passes.
    std::vector<std::string> palabras;
    generador.GramaticaTruvali("perro", palabras);
    benchmark::DoNotOptimize(palabras.data());
  }
}
BENCHMARK(BM_GramaticaTruvali)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
