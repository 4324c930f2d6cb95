// The flags-file reader and the argument-list reader on arbitrary bytes: every line that
// reaches the option parser, values of any length, repeated -g/-G/-D options, then release.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sendrel.h"

namespace {
std::string fichero;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The readers print every line; the fuzzer does not need to see them.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  fichero = "/tmp/engine_flags_fuzz_" + std::to_string(getpid()) + ".flg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  if (FILE *f = std::fopen(fichero.c_str(), "wb")) {
    std::fwrite(datos, 1, n, f);
    std::fclose(f);
  }
  RecoInfo ri{};
  if (reco_ini_info_adapt(&ri, 1) != 0) return 0;
  reco_lee_fichflags(&ri, fichero.c_str());

  // The same bytes as an argument list, one argument per line (NUL bytes end an argument).
  std::vector<std::string> args;
  std::string actual;
  for (size_t i = 0; i < n; ++i) {
    if (datos[i] == '\n') {
      args.push_back(actual);
      actual.clear();
    } else {
      actual.push_back(static_cast<char>(datos[i]));
    }
  }
  args.push_back(actual);
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  reco_lee_opci(static_cast<int>(argv.size()), argv.data(), &ri);

  free_flags(&ri);
  free_flags(&ri);
  std::free(ri.analisis);
  return 0;
}
