// Pronunciation speed: Spanish words per second through paltofon + fontofon + fontosub (the
// three exports, each result copied and released as a client does), on one core.
// The words come from /usr/share/dict/spanish (Debian package wspanish) when it is installed,
// else from a generated list of Spanish-like words; the label says which.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "g2p.h"
#include "sendrel.h"

namespace {

struct Lista {
  std::vector<std::string> palabras;
  std::string origen;
};

// Words that the converter accepts (the list has a few foreign spellings it refuses).
bool aceptable(const std::string &w) {
  char *p = paltofon(w.c_str());
  if (!p) return false;
  std::free(p);
  return true;
}

Lista generar() {
  // syllables of common shapes, so that every rule table is exercised
  static const char *silabas[] = {"ca", "sa", "pe", "rro", "gue", "gui", "que", "cho", "lla",
                                  "tra", "blan", "ins", "ten", "cion", "hue", "hie", "ya",
                                  "xa", "ma", "mien", "ciu", "dad", "ai", "re", "to", "gen",
                                  "~na", "ri", "o", "es", "za", "vo", "fuer", "di", "men"};
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> s(0, static_cast<int>(std::size(silabas)) - 1);
  std::uniform_int_distribution<int> n(1, 4);
  Lista l;
  l.origen = "generada";
  while (l.palabras.size() < 50000) {
    std::string w;
    for (int k = n(gen); k > 0; --k) w += silabas[s(gen)];
    l.palabras.push_back(w);
  }
  return l;
}

const Lista &lista() {
  static const Lista l = [] {
    std::ifstream f("/usr/share/dict/spanish");
    if (!f) return generar();
    Lista l;
    l.origen = "/usr/share/dict/spanish";
    std::string linea, w;
    // the refused words are dropped quietly: their messages go to /dev/null meanwhile
    std::fflush(stderr);
    const int error = dup(2);
    const int nulo = open("/dev/null", O_WRONLY);
    if (nulo >= 0) dup2(nulo, 2);
    while (std::getline(f, linea)) {
      sendrel::g2p::preparar_para_conversor(linea, w);
      if (!w.empty() && aceptable(w)) l.palabras.push_back(w);
    }
    std::fflush(stderr);
    if (error >= 0) dup2(error, 2);
    if (error >= 0) close(error);
    if (nulo >= 0) close(nulo);
    if (l.palabras.empty()) return generar();
    return l;
  }();
  return l;
}

void Pronunciacion(benchmark::State &state) {
  const Lista &l = lista();
  std::size_t i = 0, total = 0;
  for (auto _ : state) {
    const std::string &w = l.palabras[i];
    if (++i == l.palabras.size()) i = 0;
    char *p = paltofon(w.c_str());
    char *f = fontofon(p);
    char *u = fontosub(f);
    benchmark::DoNotOptimize(u);
    total += std::strlen(u);
    std::free(p);
    std::free(f);
    std::free(u);
  }
  state.SetItemsProcessed(static_cast<long>(state.iterations()));
  state.SetLabel(l.origen + ", " + std::to_string(l.palabras.size()) + " palabras");
  benchmark::DoNotOptimize(total);
}
BENCHMARK(Pronunciacion);

// The four stages alone, without the copies of the exports.
void SoloEtapas(benchmark::State &state) {
  const Lista &l = lista();
  std::size_t i = 0;
  std::string fonemas;
  for (auto _ : state) {
    const std::string &w = l.palabras[i];
    if (++i == l.palabras.size()) i = 0;
    sendrel::g2p::texto_a_fonemas(w, fonemas);
    benchmark::DoNotOptimize(fonemas.data());
  }
  state.SetItemsProcessed(static_cast<long>(state.iterations()));
}
BENCHMARK(SoloEtapas);

} // namespace

BENCHMARK_MAIN();
