#include "juego_truvali.h"

#include "texto1252.h"

namespace quorvel {

namespace {
constexpr int kTicksPregunta = 100;     // 10 s of listening per question
constexpr int kTicksBorrarMensaje = 20;  // the feedback line is cleared every 2 s
constexpr int kTicksAcierto = 15;        // an accepted answer stays 1.5 s on screen
constexpr int kTicksSolucion = 30;       // the answer of a lost question stays 3 s
constexpr int kPuntosAcierto = 10;
}  // namespace

CJuegoTruvali::CJuegoTruvali(std::string t, int n, CMotorJuego &m, CVistaTruvali &v, FuenteAzar a)
    : CRondaPreguntas("Truvali", std::move(t), n, m, v, std::move(a), 0) {}

void CJuegoTruvali::Empezar(std::vector<std::string> escenas) {
  puntuacion = 0;
  acertada = 0;
  ticksSolucion = 0;
  pantalla.textoPuntuacion = Mayusculas1252(TextoPuntuacion(puntuacion));
  CRondaPreguntas::Empezar(std::move(escenas));
}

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
  ticksSolucion = 0;
  pantalla.textoPuntuacion = Mayusculas1252(TextoPuntuacion(puntuacion));
  // The closing text above, the score below it, both said once the boxes are closed.
  textoRespuesta = TextoPuntuacion(puntuacion);
  colorRespuesta = kVerde;
  textoPregunta = completo ? cierre.Planteamiento() : textoRespuesta;
  textoCierre = completo ? textoPregunta + " " + textoRespuesta : textoRespuesta;
  Refrescar();
  // Without its closing scene the round still ends: the score goes in a box.
  if (!completo) Mensaje(textoRespuesta, "FIN");
}

void CJuegoTruvali::Tick() {
  if (!HayPregunta()) return;
  if (ticksSolucion) {
    if (++ticksSolucion > kTicksSolucion) {
      ticksSolucion = 0;
      motor.DesactivarGramatica(gramaticaActual);
      Avanzar();
    }
    Refrescar();
    return;
  }
  if (!acertada && !hablando) ticksEscucha += 1;
  ticksMensaje += 1;
  pantalla.progreso = ticksEscucha;
  if (ticksEscucha >= kTicksPregunta) {
    ticksEscucha = 0;
    Fallo();
  }
  if (ticksMensaje >= kTicksBorrarMensaje) {
    ticksMensaje = 0;
    textoRespuesta.clear();
  }
  if (acertada && ticksMensaje >= kTicksAcierto) {
    acertada = 0;
    puntuacion += kPuntosAcierto;
    pantalla.textoPuntuacion = Mayusculas1252(TextoPuntuacion(puntuacion));
    motor.DesactivarGramatica(gramaticaActual);
    Avanzar();
  }
  Refrescar();
}

void CJuegoTruvali::CambioDeLuz(int turno, Luz luz) {
  if (!motor.TurnoVigente(turno) || pantalla.cierre || ticksSolucion) return;
  pantalla.luz = luz;
  // Green: the prompt has been spoken and the worker listens; listening time counts from now.
  if (luz == Luz::Verde) hablando = 0;
  vista.Refrescar(pantalla);
}

void CJuegoTruvali::FinDeTurno(const FinTurno &fin) {
  if (!motor.TurnoVigente(fin.turno) || !HayPregunta() || acertada || ticksSolucion) return;
  pantalla.luz = Luz::Roja;
  if (!fin.valido) {
    // The microphone or the recogniser failed: say so once and stop asking.
    Refrescar();
    vista.Temporizador(false);
    if (!escuchaFallida) Mensaje(kMensajeFalloEscucha, "Error");
    escuchaFallida = true;
    return;
  }
  hablando = 1;
  ticksMensaje = 0;
  const Juicio juicio = motor.Juzgar(fin.frase);
  if (juicio == Juicio::Aceptada) {
    textoRespuesta = Minusculas1252(motor.Palabras(fin.frase));
    colorRespuesta = kVerde;
  } else {
    textoRespuesta = Minusculas1252(TextoNoValida(juicio, motor.Palabras(fin.frase)));
    colorRespuesta = kRojo;
  }
  Refrescar();
  if (juicio == Juicio::Aceptada) {
    Acierto();
    return;
  }
  MostrarAvisoPendiente();
  // Same question again, without saying it again; the listening time already used stays.
  Escuchar(false);
}

void CJuegoTruvali::ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo) {
  if (!motor.TurnoVigente(turno)) return;
  Mensaje(texto, titulo);
}

void CJuegoTruvali::Acierto() {
  if (!HayPregunta() || ticksSolucion) return;
  motor.DetenerHilo();
  ticksMensaje = 0;
  acertada = 1;
}

void CJuegoTruvali::Fallo() {
  if (!HayPregunta() || ticksSolucion || acertada) return;
  motor.DetenerHilo();
  colorRespuesta = kRojo;
  textoRespuesta = kLaRespuestaEra + escenaActual.Accion(0);
  ticksMensaje = 0;
  ticksSolucion = 1;
  pantalla.luz = Luz::Roja;
  Refrescar();
  vista.Temporizador(true);
  motor.Decir(textoRespuesta);
}

}  // namespace quorvel
