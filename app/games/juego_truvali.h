// The rules of Truvali: a picture, a question about it, and the player's spoken answer. A game
// asks a chosen number of questions drawn at random from the scenes of one theme; an accepted
// answer scores 10 points and moves on 1.5 s later; a question without an accepted answer after
// 10 s of listening (counted over every attempt, never while the prompt is spoken or an answer
// judged; the prompt is spoken once per question) is lost, and its right answer is shown and
// said for 3 s before the next. The running score is always on screen. The round ends on the
// closing scene Temas\Truvali\final.scn: its text, shown and said, and the score.
//
// Everything runs on the dialog's thread: the view forwards the 100 ms timer (Tick), the
// worker's light changes and end of turn (queued to its thread), and shows what Pantalla holds.
#ifndef QUORVEL_JUEGO_TRUVALI_H
#define QUORVEL_JUEGO_TRUVALI_H

#include <string>
#include <vector>

#include "escena.h"
#include "juego_comun.h"
#include "ronda_preguntas.h"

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
  std::string textoPuntuacion;  // "Puntuación: 20", as shown
};

class CVistaTruvali : public CVistaBase {
 public:
  virtual void Refrescar(const PantallaTruvali &pantalla) = 0;
};

class CJuegoTruvali : public CRondaPreguntas<PantallaTruvali, CVistaTruvali> {
 public:
  // tema: a safe theme name (the service has checked it); numPreguntas: 1..10.
  CJuegoTruvali(std::string tema, int numPreguntas, CMotorJuego &motor, CVistaTruvali &vista,
                FuenteAzar azar = {});

  // Starts the round (score 0) once the recogniser is ready; escenas are the theme's scene ids
  // as the recogniser loaded them (grammar n belongs to escenas[n]).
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

  int Puntuacion() const { return puntuacion; }
  int TicksEscucha() const { return ticksEscucha; }
  bool Hablando() const { return hablando != 0; }
  bool Acertada() const { return acertada != 0; }
  // The right answer of a lost question is on screen.
  bool MostrandoSolucion() const { return ticksSolucion != 0; }

 private:
  bool EscenaCompleta(const CEscena &escena) const override;
  void MostrarPregunta(const CEscena &escena) override;
  void MostrarCierre() override;
  // A question is on screen (not the closing scene, not an empty theme).
  bool HayPregunta() const { return gramaticaActual >= 0 && !pantalla.cierre; }

  int hablando = 0;
  int acertada = 0;
  int ticksEscucha = 0;
  int puntuacion = 0;
  int ticksSolucion = 0;  // > 0 while a lost question's answer is shown
};

}  // namespace quorvel

#endif
