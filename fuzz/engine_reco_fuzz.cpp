// Whole recognition runs on arbitrary observations (raw floats: NaN, infinities, huge values
// included), through a small grammar with a word loop, twice in a row without releasing the
// results in between (as the application does): no crash, no leak, and the sentence is either a
// word sequence of the grammar or exactly "<NO_FIN_GRAMATICA>".
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "modelo_diminuto_fuzz.h"
#include "sendrel.h"

namespace {

namespace fs = std::filesystem;

struct Motor {
  RecoInfo ri{};
  fs::path dir;
  std::string entrada;
  Motor() {
    char plantilla[] = "/tmp/fuzz_reco_XXXXXX";
    dir = mkdtemp(plantilla);
    fs::create_directory(dir / "gui");
    setenv("RECO", dir.c_str(), 1);
    auto escribe = [&](const char *n, const std::string &t) {
      std::ofstream(dir / n, std::ios::binary) << t;
      return (dir / n).string();
    };
    std::string flags = "-u " + escribe("u.uni", "S S\n# #\na a\no o\n") + "\n-M " +
                        escribe("m.cdhmm", modelo_diminuto_fuzz(1)) + "\n-v " + escribe("v.voc", "aa a\noo o\n") +
                        "\n-g " +
                        escribe("g.jsgf", "#JSGF V1.0;\ngrammar g;\npublic <f> = ( aa | oo )+ [aa];\n") +
                        "\n-c F\n-C 2\n-1 1\n-P 3\n-t 3\n";
    entrada = (dir / "obs.raw").string();
    std::FILE *nulo = std::freopen("/dev/null", "w", stdout);
    (void)nulo;
    if (inicializar_reconocedor(escribe("f.flg", flags).c_str(), &ri) != 1) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  static Motor motor;
  RecoInfo &ri = motor.ri;
  for (int vez = 0; vez < 2; ++vez) {
    std::ofstream(motor.entrada, std::ios::binary).write(reinterpret_cast<const char *>(datos), std::streamsize(n));
    std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", motor.entrada.c_str());
    reco_ini_audio(&ri);
    reco(&ri);
    free_audio(&ri);
    const char *frase = ri.gramaticas[0].Resul.frase;
    if (!frase) std::abort();
    if (std::strcmp(frase, "<NO_FIN_GRAMATICA>") != 0) {
      std::istringstream in(frase);
      for (std::string w; in >> w;)
        if (w != "aa" && w != "oo") std::abort();
    }
  }
  return 0;
}
