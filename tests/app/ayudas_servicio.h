// Shared by the recognition-service tests: a working folder with the installed recogniser
// files (the trained models of datos/cosas), a small Truvali theme, WAV files for the virtual
// microphone, and a dialog stand-in that receives the worker's events on the test's thread.
#ifndef QUORVEL_PRUEBAS_AYUDAS_SERVICIO_H
#define QUORVEL_PRUEBAS_AYUDAS_SERVICIO_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ayudas_contenido.h"
#include "hilo_reconocimiento.h"
#include "servicio_juego.h"

namespace quorvel::pruebas {

// The theme of the example: Truvali "animales" with the scenes perro and gato.
inline void EscribirTemaAnimales() {
  EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n");
  EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'perro'\r\n'gato'\r\n");
  EscribirBytes("Temas/Truvali/animales/perro.scn",
                "id = 'perro'\r\nimagen_rel = 'perro.png'\r\nmodo_plant = 'ambos'\r\n"
                "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = 'perro'\r\n");
  EscribirBytes("Temas/Truvali/animales/gato.scn",
                "id = 'gato'\r\nimagen_rel = 'gato.png'\r\nmodo_plant = 'texto'\r\n"
                "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = 'gato'\r\n");
}

// The installed recogniser files, as `make run` lays them out.
inline void CopiarCosas() {
  namespace fs = std::filesystem;
  const fs::path origen = fs::path(ZUVELA_FUENTES) / "datos" / "cosas";
  fs::create_directories("cosas/tmp");
  fs::copy_file(origen / "modelo_Tesu.cdhmm", "cosas/modelo_Tesu.cdhmm");
  fs::copy_file(origen / "subfonemas.uni", "cosas/subfonemas.uni");
  fs::copy_file(origen / "tmp" / "lista_params.gui", "cosas/tmp/lista_params.gui");
  // The practice's own models, when the models were made with them.
  if (fs::is_directory(origen / "practica")) fs::copy(origen / "practica", "cosas/practica", fs::copy_options::recursive);
  fs::create_directories("gui");
}

inline void EscribirWav(const std::filesystem::path &p, const std::vector<short> &s) {
  std::string h = "RIFF";
  auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char *>(&v), 2); };
  u32(uint32_t(36 + s.size() * 2));
  h += "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
  h += "data";
  u32(uint32_t(s.size() * 2));
  h.append(reinterpret_cast<const char *>(s.data()), s.size() * 2);
  EscribirBytes(p, h);
}

inline std::vector<short> Silencio(double segundos) {
  std::vector<short> s(static_cast<std::size_t>(segundos * 16000));
  uint32_t x = 12345;
  for (auto &v : s) {
    x = x * 1103515245u + 12345u;
    v = static_cast<short>(int((x >> 16) % 61) - 30);  // a quiet room, not digital silence
  }
  return s;
}

// The dialog as the worker sees it: every call is queued, the test takes them in order.
class DialogoDePrueba : public CDialogoTurno {
 public:
  struct Luz_ { int turno; Luz luz; };
  struct Error_ { int turno; std::string texto, titulo; };
  using Evento = std::variant<Luz_, FinTurno, Error_>;

  void CambiarLuz(int turno, Luz luz) override { Poner(Luz_{turno, luz}); }
  void TurnoTerminado(FinTurno fin) override { Poner(std::move(fin)); }
  void ErrorTurno(int turno, std::string texto, std::string titulo) override {
    Poner(Error_{turno, std::move(texto), std::move(titulo)});
  }

  // The next event, or nothing after `espera`.
  std::optional<Evento> Siguiente(std::chrono::milliseconds espera) {
    std::unique_lock<std::mutex> l(m);
    if (!cv.wait_for(l, espera, [this] { return !cola.empty(); })) return std::nullopt;
    Evento e = std::move(cola.front());
    cola.pop_front();
    return e;
  }

  // Waits for the end of a turn, skipping light changes; nothing when none comes in time.
  std::optional<FinTurno> EsperarFin(std::chrono::milliseconds espera, std::vector<Luz> *luces = nullptr) {
    const auto limite = std::chrono::steady_clock::now() + espera;
    while (true) {
      const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(
          limite - std::chrono::steady_clock::now());
      if (resto.count() <= 0) return std::nullopt;
      auto e = Siguiente(resto);
      if (!e) return std::nullopt;
      if (auto *f = std::get_if<FinTurno>(&*e)) return *f;
      if (auto *l = std::get_if<Luz_>(&*e); l && luces) luces->push_back(l->luz);
      if (std::holds_alternative<Error_>(*e)) return std::nullopt;
    }
  }

 private:
  void Poner(Evento e) {
    std::lock_guard<std::mutex> l(m);
    cola.push_back(std::move(e));
    cv.notify_all();
  }
  std::mutex m;
  std::condition_variable cv;
  std::deque<Evento> cola;
};

}  // namespace quorvel::pruebas

#endif
