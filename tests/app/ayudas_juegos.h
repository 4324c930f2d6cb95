// Shared by the tests of the game rules: a recogniser stand-in that records what the game asks
// of it and judges sentences as the test says, a view that records what the player would see
// (and whether the timer was running when a box opened), and scene writers.
#ifndef QUORVEL_PRUEBAS_AYUDAS_JUEGOS_H
#define QUORVEL_PRUEBAS_AYUDAS_JUEGOS_H

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ayudas_contenido.h"
#include "juego_comun.h"
#include "reconocedor.h"

namespace quorvel::pruebas {

class MotorDePrueba : public CMotorJuego {
 public:
  bool ActivarGramatica(int n, bool exclusiva) override {
    if (!listo || n < 0 || n >= numGramaticas) return false;
    if (exclusiva) activas.clear();
    activas.insert(n);
    return true;
  }
  void DesactivarGramatica(int n) override { activas.erase(n); }
  int IniciarTurno(PeticionTurno p) override {
    vigente = 0;
    if (!listo) return 0;
    turnos.push_back(std::move(p));
    vigente = ++ultimo;
    return vigente;
  }
  void DetenerHilo() override {
    vigente = 0;
    ++detenciones;
  }
  bool TurnoVigente(int t) const override { return t != 0 && t == vigente; }
  Juicio Juzgar(const std::string &frase) override {
    juzgadas.push_back(frase);
    // What the service does before verification: nothing to judge without a real word.
    if (frase == kNoFinGramatica || SinRelleno(frase).empty()) return Juicio::SinRespuesta;
    if (!juicios.empty()) {
      const Juicio j = juicios.front();
      juicios.pop_front();
      return j;
    }
    return Juicio::Aceptada;
  }
  // Saying is a turn of its own that never answers: the turn listening before is stopped.
  void Decir(const std::string &texto) override {
    vigente = 0;
    dichos.push_back(texto);
  }
  std::string AvisoPendiente() override { return std::exchange(aviso, {}); }

  // The turn now listening (0 when none).
  int Vigente() const { return vigente; }

  bool listo = true;
  int numGramaticas = 50;
  std::set<int> activas;
  std::vector<PeticionTurno> turnos;
  std::vector<std::string> juzgadas;
  std::deque<Juicio> juicios;  // verdicts of the next verified sentences (accepted when empty)
  int detenciones = 0;
  std::vector<std::string> dichos;  // what Decir said
  std::string aviso;                // left by a verification that failed

 private:
  int ultimo = 0;
  int vigente = 0;
};

// What a view records beyond its screen.
class RegistroVista {
 public:
  void Mensaje(const std::string &texto, const std::string &titulo) {
    mensajes.emplace_back(texto, titulo);
    if (temporizador) ++mensajesConTemporizador;
    if (motor && motor->Vigente()) ++mensajesEscuchando;
  }
  void Temporizador(bool activo) { temporizador = activo; }

  std::vector<std::pair<std::string, std::string>> mensajes;
  bool temporizador = false;
  int mensajesConTemporizador = 0;  // boxes opened while the timer ran: must stay 0
  const MotorDePrueba *motor = nullptr;  // when set, boxes opened while a turn listened
  int mensajesEscuchando = 0;            // are counted here: must stay 0
};

template <class Base, class Pantalla>
class VistaDePrueba : public Base, public RegistroVista {
 public:
  void Refrescar(const Pantalla &p) override {
    pantalla = p;
    ++refrescos;
  }
  void Mensaje(const std::string &texto, const std::string &titulo) override {
    RegistroVista::Mensaje(texto, titulo);
  }
  void Temporizador(bool activo) override { RegistroVista::Temporizador(activo); }

  Pantalla pantalla;
  int refrescos = 0;
};

// A scene file "key = 'value'" CR LF per line, written in the theme folder.
inline void EscribirEscena(const std::string &carpeta, const std::string &id,
                           const std::vector<std::pair<std::string, std::string>> &lineas,
                           const std::string &imagen = "", const std::string &modo = "ambos",
                           const std::string &planteamiento = "\xBFQu\xE9 es esto?") {
  std::string t = "id = '" + id + "'\r\nimagen_rel = '" + (imagen.empty() ? id + ".png" : imagen) +
                  "'\r\nmodo_plant = '" + modo + "'\r\nplanteamiento = '" + planteamiento + "'\r\n";
  for (const auto &[clave, valor] : lineas) t += clave + " = '" + valor + "'\r\n";
  EscribirBytes(carpeta + "/" + id + ".scn", t);
}

// A random source that repeats the given values in turn.
inline FuenteAzar AzarFijo(std::vector<unsigned> valores) {
  auto i = std::make_shared<std::size_t>(0);
  return [valores = std::move(valores), i] { return valores[(*i)++ % valores.size()]; };
}

}  // namespace quorvel::pruebas

#endif
