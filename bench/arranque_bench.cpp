// Game start-up and turn latency of the recognition service, on the shipped models.
//   arranque_bench [repeticiones]
// Prints: the time of the whole start-up sequence (flags files, grammars, vocabulary, verifier,
// engine) for a Truvali and a Pemoxa theme of 20 scenes shaped like the bundled ones; and, for a
// spoken answer on the virtual microphone, the time from the end of the speech to the sentence
// reaching the dialog thread, and the verification that follows before the answer is shown.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "carpeta_juego_bench.h"
#include "servicio_juego.h"
#include "voz.h"

namespace fs = std::filesystem;
using namespace quorvel;
using Reloj = std::chrono::steady_clock;

namespace {

// Relative paths land in the current folder, so the working folder must be current before the
// first call. The temporary stream closes at the end of its statement, so the file is complete on
// return.
void Escribir(const fs::path &p, const std::string &t) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << t;
}

// 20 scenes of each game, shaped like datos/Temas.
void TemasDePrueba() {
  const std::vector<std::string> animales = {
      "perro", "gato", "pato", "cerdo", "elefante", "caballo", "tortuga", "conejo", "oveja", "vaca",
      "le\xF3n", "tigre", "rat\xF3n", "p\xE1jaro", "pez", "mono", "oso", "lobo", "zorro", "burro"};
  std::string lista;
  // Both games get the same ids, e0 to e19, so one scene list serves both banks.
  for (std::size_t i = 0; i < animales.size(); ++i) {
    const std::string id = "e" + std::to_string(i);
    lista += "'" + id + "'\r\n";
    Escribir("Temas/Truvali/banco/" + id + ".scn",
             "id = '" + id + "'\r\nimagen_rel = 'x.png'\r\nmodo_plant = 'ambos'\r\n"
             "planteamiento = '\xBFQu\xE9 animal es este?'\r\nacci\xF3n = '" + animales[i] + "'\r\n");
    Escribir("Temas/Pemoxa/banco/" + id + ".scn",
             "id = '" + id + "'\r\nimagen_rel = 'x.png'\r\nmodo_plant = 'ambos'\r\n"
             "planteamiento = 'Describe lo que ves'\r\nacci\xF3n = 'color'\r\nvalor = 'rojo'\r\n"
             "acci\xF3n = 'sabor'\r\nvalor = 'dulce'\r\nacci\xF3n = 'forma'\r\nvalor = 'redonda'\r\n");
  }
  Escribir("Temas/Truvali/banco/escenas.lsc", lista);
  Escribir("Temas/Pemoxa/banco/escenas.lsc", lista);
}

// Hands the end of a turn from the service's callbacks to the thread waiting in Esperar: fin,
// resultado and terminado change under m. ErrorTurno does nothing, so a turn that ended only in an
// error would make Esperar run out its 20 seconds.
struct Dialogo : CDialogoTurno {
  std::mutex m;
  std::condition_variable cv;
  Reloj::time_point verde, fin;
  bool terminado = false;
  FinTurno resultado;
  void CambiarLuz(int, Luz luz) override {
    if (luz == Luz::Verde) verde = Reloj::now();
  }
  void TurnoTerminado(FinTurno f) override {
    std::lock_guard<std::mutex> l(m);
    fin = Reloj::now();
    resultado = std::move(f);
    terminado = true;
    cv.notify_all();
  }
  void ErrorTurno(int, std::string, std::string) override {}
  bool Esperar() {
    std::unique_lock<std::mutex> l(m);
    // The flag covers a turn that ends before the wait starts, as well as spurious wake-ups.
    // Clearing it readies the object for the next turn.
    const bool ok = cv.wait_for(l, std::chrono::seconds(20), [this] { return terminado; });
    terminado = false;
    return ok;
  }
};

void EscribirWav(const fs::path &p, const std::vector<short> &s) {
  std::string h = "RIFF";
  auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char *>(&v), 2); };
  // The RIFF size leaves out its own first 8 of the 44 header bytes: 16000 samples give 32036 here
  // and 32000 in the data chunk. Numbers are copied as they lie in memory, so this needs a
  // little-endian machine.
  u32(uint32_t(36 + s.size() * 2));
  h += "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
  h += "data";
  u32(uint32_t(s.size() * 2));
  h.append(reinterpret_cast<const char *>(s.data()), s.size() * 2);
  Escribir(p, h);
}

void Informe(const char *que, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  double suma = 0;
  for (double v : ms) suma += v;
  std::printf("%-58s media %8.1f ms  mediana %8.1f ms  min %8.1f ms  max %8.1f ms  (n=%zu)\n", que,
              suma / double(ms.size()), ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

double Ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char **argv) {
  // At least one round, even for text that is no number, since informe divides by the count.
  const int repeticiones = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path raiz = banco::CarpetaDeJuego("arranque-bench");
  if (raiz.empty()) return 1;
  setenv("SENDREL_SALIDA", "nulo", 1);
  TemasDePrueba();
  // The engine and the verifier report on standard output: keep the figures readable.
  std::fflush(stdout);
  // figuras keeps the real output through a duplicate descriptor while stdout itself goes to
  // /dev/null.
  const int salida = dup(1);
  std::FILE *figuras = fdopen(salida, "w");
  if (!std::freopen("/dev/null", "w", stdout)) return 1;

  Dialogo dialogo;
  std::vector<double> truvali, pemoxa;
  for (int i = 0; i < repeticiones; ++i) {
    for (TipoJuego j : {TipoJuego::Truvali, TipoJuego::Pemoxa}) {
      // The time takes in the constructor and Arrancar; s is destroyed after the reading, so its
      // teardown does not count.
      const auto t0 = Reloj::now();
      CServicioJuego s(j, "banco", dialogo, nullptr, nullptr);
      if (!s.Arrancar(nullptr)) return 2;
      (j == TipoJuego::Truvali ? truvali : pemoxa).push_back(Ms(Reloj::now() - t0));
    }
  }

  // One spoken answer: half a second of room noise, "perro", room noise.
  if (CargarVoz(kNombreVoz) != 1) return 3;
  const std::vector<short> voz = SintetizarVoz("perro");
  // Room for 0.5 s before the voice and 0.6 s after it: 8000 and 9600 samples.
  std::vector<short> wav(static_cast<std::size_t>((1.1 + double(voz.size()) / 16000) * 16000));
  uint32_t x = 7;
  for (auto &v : wav) {
    // A fixed seed makes the noise the same on each run; the remainder 0 to 60 becomes -30 to 30.
    x = x * 1103515245u + 12345u;
    v = static_cast<short>(int((x >> 16) % 61) - 30);
  }
  // Halving both terms before adding keeps the sum within a short.
  for (std::size_t i = 0; i < voz.size(); ++i) wav[8000 + i] = short(wav[8000 + i] / 2 + voz[i] / 2);
  EscribirWav(raiz / "perro.wav", wav);
  setenv("SENDREL_ENTRADA", (raiz / "perro.wav").c_str(), 1);
  // 16 samples make one millisecond: a voice of 8000 samples ends at 16000 / 16 = 1000 ms.
  const double finVoz = (8000.0 + double(voz.size())) / 16.0;  // ms after the capture opens

  CServicioJuego s(TipoJuego::Truvali, "banco", dialogo, nullptr, nullptr);
  if (!s.Arrancar(nullptr)) return 2;
  s.ActivarGramatica(0, true);
  std::vector<double> latencia, verificacion, total;
  int reconocidas = 0;
  for (int i = 0; i < repeticiones; ++i) {
    PeticionTurno p;
    p.modoPlant = "texto";
    if (s.IniciarTurno(p) == 0 || !dialogo.Esperar()) return 4;
    // The clock starts at the green light, taken as the moment the capture opens: 1400 ms from
    // green to fin with a voice ending at 1000 ms gives 400 ms.
    const double l = Ms(dialogo.fin - dialogo.verde) - finVoz;
    const auto v0 = Reloj::now();
    s.Juzgar(dialogo.resultado.frase);
    const double v = Ms(Reloj::now() - v0);
    latencia.push_back(l);
    verificacion.push_back(v);
    total.push_back(l + v);
    if (dialogo.resultado.frase.find("perro") != std::string::npos) ++reconocidas;
  }
  s.Liberar();

  std::fprintf(figuras, "Arranque de un juego (20 escenas, modelos entregados):\n");
  std::fflush(figuras);
  auto informe = [&](const char *q, const std::vector<double> &v) {
    std::fflush(stdout);
    std::vector<double> c = v;
    // With an even count the median taken is the upper of the two middle values: index 2 of four.
    std::sort(c.begin(), c.end());
    double suma = 0;
    for (double d : c) suma += d;
    std::fprintf(figuras, "  %-54s media %7.1f ms  mediana %7.1f ms  min %7.1f ms  max %7.1f ms  (n=%zu)\n",
                 q, suma / double(c.size()), c[c.size() / 2], c.front(), c.back(), c.size());
  };
  informe("Truvali", truvali);
  informe("Pemoxa", pemoxa);
  // The literal is split after \xB3 because the f that follows is a hex digit and would be read
  // into the escape.
  std::fprintf(figuras, "Turno en el micr\xC3\xB3" "fono virtual (\"perro\", reconocida %d de %d veces):\n",
               reconocidas, repeticiones);
  informe("fin de la voz -> frase en el hilo del di\xC3\xA1logo", latencia);
  informe("verificaci\xC3\xB3n y decisi\xC3\xB3n", verificacion);
  informe("fin de la voz -> respuesta juzgada", total);
  std::fclose(figuras);
  (void)Informe;
  // Leaves the folder before deleting it, as it is still the current one.
  fs::current_path("/");
  fs::remove_all(raiz);
  return 0;
}
