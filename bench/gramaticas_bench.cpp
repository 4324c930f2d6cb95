// Loading game grammars: compiling a JSGF grammar of the games' shape (the filler loop, a
// determiner rule and 200 answers), binding its words (the answers transcribed into sub-phoneme
// units) and compiling the word models; then 20 such grammars at once, as a theme loads them.
//
// The units file is generated here: every phone fontofon produces, and every sub-phoneme unit
// fontosub can produce from them (/L<P/, /P/, /P>R/ with "#" at the word edges), 1460 units.
// Sub-phoneme units share one-state models per phone and part (entry, centre, exit); the 26
// phone units used by the filler words have three-state models. Dimension 37, 4 Gaussians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flags.h"
#include "sendrel.h"

namespace {

const std::vector<std::string> kFonemas = {"B", "D", "G", "J", "L", "T", "a", "e", "f",
                                           "i", "j", "k", "l", "m", "n", "o", "p", "r",
                                           "rr", "s", "t", "tS", "u", "w", "x"};

std::string kDir;

void escribe(const std::string &nombre, const std::string &texto) {
  std::ofstream(kDir + "/" + nombre, std::ios::binary) << texto;
}

std::string modelo(const std::string &nombre, int estados) {
  std::string m = "UNIDAD " + nombre + "\nTRANS " + std::to_string(estados) + "\n";
  for (int r = 0; r < estados; ++r) {
    for (int c = 0; c < estados; ++c)
      m += c == r ? "0.6 " : (c == r + 1 ? "0.4 " : "0 ");
    m += "\n";
  }
  for (int e = 0; e < estados; ++e) {
    m += "ESTADO " + std::to_string(e) + "\nMEZCLAS 4\nPESOS_C 0.25 0.25 0.25 0.25\nMEDIAS_C";
    for (int k = 0; k < 4 * 37; ++k) m += " 0.1";
    m += "\nVAR_C";
    for (int k = 0; k < 4 * 37; ++k) m += " 1.0";
    m += "\n";
  }
  return m;
}

// Pseudo-Spanish answers: distinct three-syllable words.
std::vector<std::string> respuestas(int n) {
  const char *s[] = {"ca", "me", "si", "lo", "tu", "pa", "re", "no", "da", "fi", "gu", "ber"};
  std::vector<std::string> r;
  for (int a = 0; a < 12 && static_cast<int>(r.size()) < n; ++a)
    for (int b = 0; b < 12 && static_cast<int>(r.size()) < n; ++b)
      for (int c = 0; c < 12 && static_cast<int>(r.size()) < n; ++c)
        r.push_back(std::string(s[a]) + s[b] + s[c]);
  return r;
}

void prepara() {
  char plantilla[] = "/tmp/gramaticas_bench_XXXXXX";
  kDir = mkdtemp(plantilla);
  std::vector<std::string> bordes = kFonemas;
  bordes.push_back("#");
  std::string uni = "S S\n# #\n";
  std::string mod;
  int modelos = 2;
  mod += modelo("S", 1) + modelo("#", 1);
  for (const std::string &p : kFonemas) {
    uni += p + " " + p + "\n";
    for (const std::string &l : bordes) uni += "/" + l + "<" + p + "/ " + p + "_i\n";
    uni += "/" + p + "/ " + p + "_c\n";
    for (const std::string &r : bordes) uni += "/" + p + ">" + r + "/ " + p + "_o\n";
    mod += modelo(p, 3) + modelo(p + "_i", 1) + modelo(p + "_c", 1) + modelo(p + "_o", 1);
    modelos += 4;
  }
  escribe("subfonemas.uni", uni);
  escribe("modelo.cdhmm", "CDHMM 1\nDIMENSION 37\nMODELOS " + std::to_string(modelos) + "\n" + mod);
  std::string voc;
  for (const std::string &p : kFonemas) voc += p + " " + p + "\r\n";
  voc += "un /#<u/ /u/ /u>n/ /u<n/ /n/ /n>#/\r\nel /#<e/ /e/ /e>l/ /e<l/ /l/ /l>#/\r\n";
  escribe("vocabulario.voc", voc);
  std::string g = "#JSGF V1.0 ISO8859-1 en;\r\n\r\ngrammar fsg.juego;\r\n\r\npublic <juego> = "
                  "<fonemas>*[<Erespuesta>]<fonemas>*;\r\n<fonemas> = ";
  for (std::size_t i = 0; i < kFonemas.size(); ++i)
    g += (i ? " | " : "") + kFonemas[i] + " {" + kFonemas[i] + "}";
  g += ";\r\n<Erespuesta> = [<determinanteSM>]<respuesta>;\r\n"
       "<determinanteSM> = un {un} | el {el};\r\n<respuesta> = ";
  std::vector<std::string> r = respuestas(200);
  for (std::size_t i = 0; i < r.size(); ++i) g += (i ? " | " : "") + r[i] + " {" + r[i] + "}";
  g += ";\r\n";
  escribe("juego.jsgf", g);
}

// A context with the models loaded and the given -g entries.
struct Contexto {
  explicit Contexto(int gramaticas) {
    reco_ini_info(&ri);
    for (const std::string &o : {"-u" + kDir + "/subfonemas.uni", "-M" + kDir + "/modelo.cdhmm",
                                 "-v" + kDir + "/vocabulario.voc", std::string("-cS")})
      sendrel::analizar_opcion(&ri, o.c_str());
    for (int i = 0; i < gramaticas; ++i)
      sendrel::analizar_opcion(&ri, ("-g" + kDir + "/juego.jsgf").c_str());
    if (reco_lee_hmm(&ri) != 0) std::abort();
  }
  ~Contexto() {
    free_leng(&ri, -1);
    free_hmm(&ri);
    free_flags(&ri);
    std::free(ri.analisis);
  }
  RecoInfo ri{};
};

void carga(benchmark::State &estado, int gramaticas) {
  Contexto c(gramaticas);
  // The loaders report every transcription on standard output; keep it out of the figures.
  std::fflush(stdout);
  int guardado = dup(1);
  std::FILE *nulo = std::freopen("/dev/null", "w", stdout);
  (void)nulo;
  int nodos = 0, palabras = 0;
  for (auto _ : estado) {
    if (reco_lee_leng(&c.ri, nullptr, nullptr, 0) != 1) std::abort();
    nodos = c.ri.gramaticas[0].num_nodos;
    palabras = c.ri.gramaticas[0].vocabulario.num_palabras;
    estado.PauseTiming();
    free_leng(&c.ri, -1);
    estado.ResumeTiming();
  }
  std::fflush(stdout);
  dup2(guardado, 1);
  close(guardado);
  estado.counters["nodos"] = nodos;
  estado.counters["palabras"] = palabras;
}

void UnaGramatica(benchmark::State &estado) { carga(estado, 1); }
void VeinteGramaticas(benchmark::State &estado) { carga(estado, 20); }

BENCHMARK(UnaGramatica)->Unit(benchmark::kMillisecond);
BENCHMARK(VeinteGramaticas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  prepara();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(kDir, ec);
  return 0;
}
