// Spanish speech for the benchmarks that recognise: eSpeak NG says a text with a chosen voice
// and speed, sox brings it to 16 kHz 16-bit mono through a microphone channel and to -6 dBFS,
// and a seeded noise floor runs under the whole utterance and the room around it (no digital
// zeros, which the recogniser takes as the end of the input).
#ifndef ZUVELA_BENCH_SINTESIS_H
#define ZUVELA_BENCH_SINTESIS_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern char **environ;

namespace banco {

namespace fs = std::filesystem;

inline void escribe(const fs::path &ruta, const std::string &texto) {
  std::ofstream(ruta, std::ios::binary) << texto;
}

inline std::string lee(const fs::path &ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Runs a program with its arguments (no shell), output discarded; true when it exits with 0.
inline bool ejecuta(std::vector<std::string> args) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int r = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (r != 0) return false;
  int estado = 0;
  if (waitpid(pid, &estado, 0) != pid) return false;
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// A microphone channel: sox effects applied to the voice.
struct Canal {
  const char *nombre;
  std::vector<std::string> efectos;
};

// Speaks `texto` (UTF-8) into a raw 16 kHz 16-bit file with `antes` seconds of room before and
// `despues` after, under a noise floor of standard deviation `ruido` (30 by default: about 40 dB
// below the voice). An empty text gives the room alone, `antes` + `despues` long. False when a
// program fails.
inline bool sintetiza(const fs::path &dir, const char *voz, int velocidad, const std::string &texto,
                      const Canal &canal, unsigned semilla, const fs::path &salida,
                      double antes = 0.4, double despues = 0.5, double ruido = 30.0) {
  std::vector<short> voz16;
  if (!texto.empty()) {
    fs::path wav = dir / "tts.wav", raw = dir / "tts.raw";
    if (!ejecuta({"espeak-ng", "-v", voz, "-s", std::to_string(velocidad), "-w", wav.string(),
                  texto}))
      return false;
    // -R: sox's dither repeats, so a benchmark hears the same samples on every run.
    std::vector<std::string> sox = {"sox", "-R", wav.string(), "-t", "raw", "-r", "16000", "-e",
                                    "signed", "-b", "16", "-c", "1", raw.string()};
    sox.insert(sox.end(), canal.efectos.begin(), canal.efectos.end());
    for (const char *e : {"gain", "-n", "-6"}) sox.push_back(e);
    if (!ejecuta(sox)) return false;
    std::string bytes = lee(raw);
    voz16.resize(bytes.size() / 2);
    std::memcpy(voz16.data(), bytes.data(), voz16.size() * 2);
    if (voz16.empty()) return false;
  }
  std::vector<short> todo;
  std::mt19937 g(semilla);
  std::normal_distribution<double> suelo(0.0, ruido);
  auto anade = [&](double v) {
    v = std::round(v + suelo(g));
    todo.push_back(static_cast<short>(std::fmax(-32768.0, std::fmin(32767.0, v))));
  };
  for (int i = 0; i < int(antes * 16000); ++i) anade(0);
  for (short s : voz16) anade(s);
  for (int i = 0; i < int(despues * 16000); ++i) anade(0);
  escribe(salida, std::string(reinterpret_cast<const char *>(todo.data()), todo.size() * 2));
  return true;
}

}  // namespace banco

#endif
