// For fuzz targets whose code reports refused input on the error stream: libFuzzer is told to
// close that stream in the code under test (-close_fd_mask=2), so the log keeps only the
// fuzzer's own output and the sanitizer's reports. Include it in exactly one target source.
#ifndef ZUVELA_FUZZ_CALLAR_ERRORES_H
#define ZUVELA_FUZZ_CALLAR_ERRORES_H

#include <cstddef>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  static char cerrar[] = "-close_fd_mask=2";
  static char **args = nullptr;
  args = static_cast<char **>(std::calloc(static_cast<std::size_t>(*argc) + 2, sizeof(char *)));
  for (int i = 0; i < *argc; ++i) args[i] = (*argv)[i];
  args[*argc] = cerrar;
  ++*argc;
  *argv = args;
  return 0;
}

#endif
