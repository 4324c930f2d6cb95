/*
 * Runs a Truvali question against a listening clock. Showing a scene starts the timer and a turn;
 * the green light releases the clock, and each finished turn is judged and either accepted or
 * followed by another turn on the same question. An accepted answer sets acertada, and the tick
 * adds the points and moves on after a short wait; a clock that runs out moves on without points.
 * hablando and acertada both hold the clock still.
 */
#include "juego_truvali.h"

#include "texto1252.h"

namespace quorvel {

namespace {
constexpr int kTicksPregunta = 100;     // 10 s of listening per question
constexpr int kTicksBorrarMensaje = 20;  // the feedback line is cleared every 2 s
constexpr int kTicksAcierto = 15;        // an accepted answer stays 1.5 s on screen
constexpr int kPuntosAcierto = 10;
}  // namespace

CJuegoTruvali::CJuegoTruvali(std::string t, int n, CMotorJuego &m, CVistaTruvali &v, FuenteAzar a)
    : CRondaPreguntas("Truvali", std::move(t), n, m, v, std::move(a), 0) {}

void CJuegoTruvali::Empezar(std::vector<std::string> escenas) {
  puntuacion = 0;
  acertada = 0;
  CRondaPreguntas::Empezar(std::move(escenas));
}

// The question text is both shown and spoken here, so a scene without it cannot be played, unlike
// in Pemoxa.
bool CJuegoTruvali::EscenaCompleta(const CEscena &escena) const {
  return escena.NumAcciones() > 0 && !escena.Planteamiento().empty();
}

void CJuegoTruvali::MostrarPregunta(const CEscena &escena) {
  escenaActual = escena;
  textoRespuesta.clear();
  colorRespuesta = kVerde;
  Refrescar();

  motor.ActivarGramatica(gramaticaActual, true);
  textoPregunta = escena.Planteamiento();
  modoPlant = escena.ModoPlant();
  pantalla.preguntaVisible = planteamientoVisible(modoPlant);
  pantalla.imagen = escena.Imagen();
  pantalla.luz = Luz::Roja;
  pantalla.luzVisible = true;
  pantalla.progresoVisible = true;
  // Holds the listening clock at zero while the prompt is spoken, so a long question does not use
  // up the player's time.
  hablando = 1;
  ticksEscucha = 0;
  pantalla.progreso = 0;
  Refrescar();
  vista.Temporizador(true);
  Escuchar();
}

void CJuegoTruvali::MostrarCierre() {
  motor.DetenerHilo();
  vista.Temporizador(false);
  CEscena cierre;
  cierre.Cargar("Temas\\Truvali\\final.scn", "Images\\");
  const bool completo = cierre.NumAcciones() > 0 && !cierre.Planteamiento().empty();
  escenaActual.PonerId(kIdCierre);
  pantalla.cierre = true;
  pantalla.preguntaVisible = true;
  pantalla.luzVisible = false;
  pantalla.progresoVisible = false;
  pantalla.imagen = completo ? cierre.Imagen() : std::string();
  textoRespuesta.clear();
  colorRespuesta = kVerde;
  // Three accepted answers at 10 points each give "Puntuación: 30".
  textoPregunta = "Puntuaci\xF3n: " + std::to_string(puntuacion);
  Refrescar();
  // Without its closing scene the round still ends: the score goes in a box.
  if (!completo) Mensaje(textoPregunta, "FIN");
}

void CJuegoTruvali::Tick() {
  if (!HayPregunta()) return;
  if (!acertada && !hablando) ticksEscucha += 1;
  ticksMensaje += 1;
  // No scaling is needed: the limit is 100 ticks, so the tick count is also the percentage.
  pantalla.progreso = ticksEscucha;
  if (ticksEscucha >= kTicksPregunta) {
    ticksEscucha = 0;
    Fallo();
  }
  if (ticksMensaje >= kTicksBorrarMensaje) {
    ticksMensaje = 0;
    textoRespuesta.clear();
  }
  // Acierto zeroes ticksMensaje, so this comes on the 15th tick, before the feedback line is
  // cleared at 20.
  if (acertada && ticksMensaje >= kTicksAcierto) {
    acertada = 0;
    // Added before Avanzar, so that a closing screen reached from there already includes these
    // points.
    puntuacion += kPuntosAcierto;
    motor.DesactivarGramatica(gramaticaActual);
    Avanzar();
  }
  Refrescar();
}

void CJuegoTruvali::CambioDeLuz(int turno, Luz luz) {
  if (!motor.TurnoVigente(turno) || pantalla.cierre) return;
  pantalla.luz = luz;
  // Green: the prompt has been spoken and the worker listens; listening time counts from now.
  if (luz == Luz::Verde) hablando = 0;
  vista.Refrescar(pantalla);
}

void CJuegoTruvali::FinDeTurno(const FinTurno &fin) {
  if (!motor.TurnoVigente(fin.turno) || !HayPregunta() || acertada) return;
  pantalla.luz = Luz::Roja;
  if (!fin.valido) {
    // The microphone or the recogniser failed: say so once and stop asking.
    Refrescar();
    // Stopped here explicitly because the box, which also stops it, is shown only for the first
    // failure. Without the timer the question does not run out while nobody can be heard.
    vista.Temporizador(false);
    if (!escuchaFallida) Mensaje(kMensajeFalloEscucha, "Error");
    escuchaFallida = true;
    return;
  }
  // The next turn speaks the prompt again, so the clock pauses until its green light. If 40 ticks
  // were used before a wrong answer, counting resumes from 40 and 60 remain.
  hablando = 1;
  ticksMensaje = 0;
  const Juicio juicio = motor.Juzgar(fin.frase);
  switch (juicio) {
    case Juicio::SinRespuesta:
      textoRespuesta = kNoHeEntendido;
      colorRespuesta = kRojo;
      break;
    case Juicio::Aceptada:
      textoRespuesta = Minusculas1252(SinRelleno(fin.frase));
      colorRespuesta = kVerde;
      break;
    case Juicio::Rechazada:
      textoRespuesta = kRespuestaIncorrecta;
      colorRespuesta = kRojo;
      break;
  }
  Refrescar();
  if (juicio == Juicio::Aceptada)
    Acierto();
  else
    Escuchar();  // same question again; the listening time already used stays
}

void CJuegoTruvali::ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo) {
  if (!motor.TurnoVigente(turno)) return;
  Mensaje(texto, titulo);
}

// Ends the turn and starts the wait without adding points; from here FinDeTurno ignores results,
// so one answer cannot score twice.
void CJuegoTruvali::Acierto() {
  if (!HayPregunta()) return;
  motor.DetenerHilo();
  ticksMensaje = 0;
  acertada = 1;
}

void CJuegoTruvali::Fallo() {
  if (!HayPregunta()) return;
  motor.DetenerHilo();
  colorRespuesta = kRojo;
  // Must come before Avanzar, while gramaticaActual still names the grammar of the question being
  // left.
  motor.DesactivarGramatica(gramaticaActual);
  Avanzar();
}

}  // namespace quorvel
