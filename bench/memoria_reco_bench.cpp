// Peak memory of sendrel-reco on a long recording against a short one: files are streamed, so a
// 30-minute WAV must cost what a 1-minute WAV does.
//   memoria_reco_bench [FUENTES]   (FUENTES: the repository's root, by default the current folder)
// Builds both WAVs from the bundled greeting (repeated, with quiet pauses) in a temporary folder,
// runs the sendrel-reco beside this program on each with the bundled flags, and prints the peak
// resident set size of each run (the kernel's figure for the child, as /usr/bin/time -v shows).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ruta_nativa.h"

namespace fs = std::filesystem;

namespace {

// A whole file (empty when it cannot be read), through the engine's bounded reader.
std::string Leer(const fs::path &p) {
  std::string texto;
  sendrel::MotivoLectura motivo;
  sendrel::lee_fichero_acotado(p.c_str(), sendrel::kMaxFicheroTexto, texto, &motivo);
  return texto;
}

// A 16 kHz mono WAV of `segundos` seconds: the greeting's samples and half a second of low noise,
// over and over.
void EscribirWav(const fs::path &p, const std::string &saludo, int segundos) {
  std::string trozo = saludo;
  unsigned semilla = 19;
  for (int i = 0; i < 8000; ++i) {
    semilla = semilla * 1103515245u + 12345u;
    const int16_t v = int16_t(int((semilla >> 16) % 41) - 20);
    trozo.append(reinterpret_cast<const char *>(&v), 2);
  }
  const uint32_t bytes = uint32_t(segundos) * 32000u;
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(16000), u32(32000), u16(2), u16(16);
  f << "data";
  u32(bytes);
  for (uint32_t hecho = 0; hecho < bytes;) {
    const uint32_t n = std::min<uint32_t>(bytes - hecho, uint32_t(trozo.size()));
    f.write(trozo.data(), n);
    hecho += n;
  }
}

// Runs the recogniser on one file with its output thrown away; the child's peak RSS in kB, or -1.
long PicoKb(const std::string &reco, const std::string &flags, const std::string &wav,
            const std::string &trabajo) {
  std::fflush(stdout);  // or the child would write what is still buffered
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("RECO", trabajo.c_str(), 1);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execl(reco.c_str(), reco.c_str(), "-F", flags.c_str(), wav.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int estado = 0;
  struct rusage uso {};
  if (wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    return -1;
  return uso.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
  const fs::path fuentes = argc > 1 ? argv[1] : ".";
  const fs::path reco = fs::read_symlink("/proc/self/exe").parent_path() / "sendrel-reco";
  const std::string wav = Leer(fuentes / "datos/muestras/hola.wav");
  const size_t datos = wav.find("data");
  if (datos == std::string::npos || !fs::exists(reco)) {
    std::fprintf(stderr, "memoria_reco_bench: hacen falta %s y datos/muestras/hola.wav en %s\n",
                 reco.c_str(), fuentes.c_str());
    return 1;
  }
  std::string plantilla = (fs::temp_directory_path() / "memoria_reco_XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return 1;
  const fs::path dir = plantilla;
  fs::create_directory(dir / "gui");
  const std::string saludo = wav.substr(datos + 8);
  // The bundled flags with their grammar and vocabulary copied here (the grammar's dump is
  // written beside it, never into the sources); the models are read where they are.
  const fs::path muestras = fuentes / "datos/muestras";
  for (const char *n : {"saludo.jsgf", "saludo.voc"}) fs::copy_file(muestras / n, dir / n);
  std::string texto = Leer(muestras / "saludo.flg");
  for (const auto &[de, a] : {std::pair<std::string, std::string>{"datos/muestras/", dir.string() + "/"},
                              {"datos/cosas/", fs::absolute(fuentes / "datos/cosas").string() + "/"}})
    for (size_t p = 0; (p = texto.find(de, p)) != std::string::npos; p += a.size())
      texto.replace(p, de.size(), a);
  const std::string flags = (dir / "saludo.flg").string();
  std::ofstream(flags, std::ios::binary) << texto;
  int resultado = 0;
  for (int minutos : {1, 30}) {
    const fs::path f = dir / ("voz_" + std::to_string(minutos) + ".wav");
    EscribirWav(f, saludo, minutos * 60);
    const long kb = PicoKb(reco.string(), flags, f.string(), dir.string());
    if (kb < 0) resultado = 1;
    std::printf("sendrel-reco, WAV de %2d min (%5.1f MB): pico de memoria %ld kB\n", minutos,
                double(fs::file_size(f)) / 1e6, kb);
    fs::remove(f);
  }
  fs::remove_all(dir);
  return resultado;
}
