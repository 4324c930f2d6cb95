// The rules of Pemoxa: the picture of an object, and the player describes it one attribute at a
// time (colour, taste, use, what it does...). Every accepted sentence is matched to the
// attribute it tells; the question is done when every attribute has been told or the player
// asks for the next one. A hint names an attribute not yet told. No time limit, no score.
// Same threading as Truvali: everything on the dialog's thread, the screen in Pantalla.
#ifndef QUORVEL_JUEGO_PEMOXA_H
#define QUORVEL_JUEGO_PEMOXA_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "escena.h"
#include "juego_comun.h"

namespace quorvel {

inline constexpr const char *kPuedesComenzar = "Puedes comenzar a describir esto";
inline constexpr const char *kAlgoMas = "\xBFPuedes contarme algo m\xE1s?";
inline constexpr const char *kYaMeLoHabias = "Eso ya me lo hab\xED" "as contado";
inline constexpr const char *kCargandoSiguiente = "Cargando siguiente...";

// The attribute of the scene that a recognised sentence tells, or -1. The filler phonemes at the
// end of the sentence are left out; then its last word is compared with the last word of each
// attribute's value, in order, and the first that equals it wins. An "accion" attribute (value
// an infinitive, "nadar") is told by its gerund ("está nadando") or its third person ("nada"),
// the forms its grammar accepts.
int AtributoDicho(const CEscena &escena, std::string_view frase);

struct PantallaPemoxa {
  std::string textoPregunta;  // upper-cased as shown
  std::string textoRespuesta;
  std::string colorRespuesta = kVerde;
  bool preguntaVisible = false;
  std::string imagen;
  Luz luz = Luz::Roja;
  int progreso = 0;  // share of the attributes told, 0..100
  // The closing scene hides the progress bar, the hint and next buttons, the hint's label and
  // the traffic light.
  bool cierre = false;
};

class CVistaPemoxa : public CVistaBase {
 public:
  virtual void Refrescar(const PantallaPemoxa &pantalla) = 0;
};

class CJuegoPemoxa {
 public:
  CJuegoPemoxa(std::string tema, int numPreguntas, CMotorJuego &motor, CVistaPemoxa &vista,
               FuenteAzar azar = {});

  void Empezar(std::vector<std::string> escenas);
  void Tick();
  void CambioDeLuz(int turno, Luz luz);
  void FinDeTurno(const FinTurno &fin);
  void ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo);
  // "¿PISTA?" (also Escape and the close box); does nothing on the closing scene.
  void PedirPista();
  // "Siguiente".
  void PasarSiguiente();

  void PonerPlanteamientoVisible(std::function<bool(const std::string &)> regla);
  void PonerObservadorTurno(std::function<void()> f) { observadorTurno = std::move(f); }

  const PantallaPemoxa &Pantalla() const { return pantalla; }
  int NumContados() const { return numContados; }
  bool Contado(int i) const;
  int PreguntasHechas() const { return preguntasHechas; }
  int NumPreguntas() const { return numPreguntas; }
  bool Siguiendo() const { return siguiendo != 0; }
  int GramaticaActual() const { return gramaticaActual; }
  const CEscena &EscenaActual() const { return escenaActual; }
  bool EnCierre() const { return pantalla.cierre; }

 private:
  void MostrarSiguiente();
  void MostrarPregunta(const CEscena &escena);
  void MostrarCierre();
  void Avanzar();
  void Escuchar();
  void Refrescar();
  void Mensaje(const std::string &texto, const std::string &titulo);
  bool HayPregunta() const;

  std::string tema;
  CMotorJuego &motor;
  CVistaPemoxa &vista;
  FuenteAzar azar;
  std::optional<CEleccionPreguntas> eleccion;
  std::function<bool(const std::string &)> planteamientoVisible;
  std::function<void()> observadorTurno;

  PantallaPemoxa pantalla;
  CEscena escenaActual;
  std::string colorRespuesta = kVerde;
  std::string modoPlant;
  int gramaticaActual = -1;
  std::string textoRespuesta;
  std::string textoPregunta;
  int siguiendo = 0;
  std::vector<int> contados;
  int numContados = 0;
  int numPreguntas;
  int preguntasHechas = 0;
  int ticksMensaje = 0;
  bool escuchaFallida = false;
};

}  // namespace quorvel

#endif
