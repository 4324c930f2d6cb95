// The rules of Truvali: a picture, a question about it, and the player's spoken answer. A game
// asks a chosen number of questions drawn at random from the scenes of one theme; an accepted
// answer scores 10 points and moves on 1.5 s later; a question without an accepted answer after
// 10 s of listening (counted over every attempt, never while the prompt is spoken or an answer
// judged) is lost. The round ends on the closing scene Temas\Truvali\final.scn with the score.
//
// Everything runs on the dialog's thread: the view forwards the 100 ms timer (Tick), the
// worker's light changes and end of turn (queued to its thread), and shows what Pantalla holds.
#ifndef QUORVEL_JUEGO_TRUVALI_H
#define QUORVEL_JUEGO_TRUVALI_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "escena.h"
#include "juego_comun.h"

namespace quorvel {

// What the Truvali dialog shows. Texts are upper-cased as they are shown.
struct PantallaTruvali {
  std::string textoPregunta;
  std::string textoRespuesta;
  std::string colorRespuesta = kVerde;  // "verde" or "rojo"
  bool preguntaVisible = false;
  std::string imagen;  // content path of the scene picture ("" none)
  Luz luz = Luz::Roja;
  bool luzVisible = true;
  int progreso = 0;  // 0..100: listening time used
  bool progresoVisible = true;
  bool cierre = false;  // the closing scene is shown
};

class CVistaTruvali : public CVistaBase {
 public:
  virtual void Refrescar(const PantallaTruvali &pantalla) = 0;
};

class CJuegoTruvali {
 public:
  // tema: a safe theme name (the service has checked it); numPreguntas: 1..10.
  CJuegoTruvali(std::string tema, int numPreguntas, CMotorJuego &motor, CVistaTruvali &vista,
                FuenteAzar azar = {});

  // Starts the round once the recogniser is ready; escenas are the theme's scene ids as the
  // recogniser loaded them (grammar n belongs to escenas[n]).
  void Empezar(std::vector<std::string> escenas);

  // The 100 ms timer.
  void Tick();
  // A turn's traffic light (green: the prompt has been spoken, listening starts).
  void CambioDeLuz(int turno, Luz luz);
  // The end of a turn: judges the sentence (stale turns are ignored).
  void FinDeTurno(const FinTurno &fin);
  // Speaking the prompt failed.
  void ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo);
  // Buttons ACIERTO and FALLO (hidden; also the accepted answer and the timeout).
  void Acierto();
  void Fallo();

  // Whether a question may be shown as text only when its mode is not "audio" (default: the
  // voice's own rule, which shows audio-only questions when there is no voice).
  void PonerPlanteamientoVisible(std::function<bool(const std::string &)> regla);
  // Called right before every listening turn starts (for demos and end-to-end tests).
  void PonerObservadorTurno(std::function<void()> f) { observadorTurno = std::move(f); }

  const PantallaTruvali &Pantalla() const { return pantalla; }
  int Puntuacion() const { return puntuacion; }
  int PreguntasHechas() const { return preguntasHechas; }
  int NumPreguntas() const { return numPreguntas; }
  int TicksEscucha() const { return ticksEscucha; }
  bool Hablando() const { return hablando != 0; }
  bool Acertada() const { return acertada != 0; }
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
  // A question is on screen (not the closing scene, not an empty theme).
  bool HayPregunta() const { return gramaticaActual >= 0 && !pantalla.cierre; }

  std::string tema;
  CMotorJuego &motor;
  CVistaTruvali &vista;
  FuenteAzar azar;
  std::optional<CEleccionPreguntas> eleccion;
  std::function<bool(const std::string &)> planteamientoVisible;
  std::function<void()> observadorTurno;

  PantallaTruvali pantalla;
  int hablando = 0;
  std::string colorRespuesta = kVerde;
  CEscena escenaActual;
  std::string modoPlant;
  int gramaticaActual = -1;
  std::string textoPregunta;
  std::string textoRespuesta;
  int acertada = 0;
  int ticksEscucha = 0;
  int numPreguntas;
  int preguntasHechas = 0;
  int puntuacion = 0;
  int ticksMensaje = 0;
  bool escuchaFallida = false;
};

}  // namespace quorvel

#endif
