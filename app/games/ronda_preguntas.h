// The round of questions that Truvali and Pemoxa share: scenes of one theme drawn at random and
// never twice, incomplete scenes reported and skipped, a chosen number of questions, then the
// closing scene; the listening turns go to the recogniser, the screen record to the view. Each
// game adds what a question is (its screen, its judging, its closing scene) through three hooks.
//
// Everything runs on the dialog's thread.
#ifndef QUORVEL_RONDA_PREGUNTAS_H
#define QUORVEL_RONDA_PREGUNTAS_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "escena.h"
#include "juego_comun.h"
#include "texto1252.h"
#include "voz.h"

namespace quorvel {

// PantallaT: the game's screen record (textoPregunta, textoRespuesta, colorRespuesta, cierre ...);
// VistaT: its view, with Refrescar(const PantallaT &).
template <class PantallaT, class VistaT>
class CRondaPreguntas {
 public:
  virtual ~CRondaPreguntas() = default;

  // Starts the round once the recogniser is ready; escenas are the theme's scene ids as the
  // recogniser loaded them (grammar n belongs to escenas[n]).
  void Empezar(std::vector<std::string> escenas) {
    preguntasHechas = 0;
    eleccion.emplace(std::move(escenas), azar);
    MostrarSiguiente();
    preguntasHechas += 1;
  }

  // Whether a question may be shown as text only when its mode is not "audio" (default: the
  // voice's own rule, which shows audio-only questions when there is no voice).
  void PonerPlanteamientoVisible(std::function<bool(const std::string &)> regla) {
    planteamientoVisible = std::move(regla);
  }
  // Called right before every listening turn starts (for demos and end-to-end tests).
  void PonerObservadorTurno(std::function<void()> f) { observadorTurno = std::move(f); }

  const PantallaT &Pantalla() const { return pantalla; }
  int PreguntasHechas() const { return preguntasHechas; }
  int NumPreguntas() const { return numPreguntas; }
  int GramaticaActual() const { return gramaticaActual; }
  const CEscena &EscenaActual() const { return escenaActual; }
  bool EnCierre() const { return pantalla.cierre; }

 protected:
  // juego: "Truvali" or "Pemoxa" (the folder under Temas); esperaTrasHablarMs: the pause between
  // the spoken prompt and listening.
  CRondaPreguntas(const char *juego, std::string tema, int numPreguntas, CMotorJuego &motor,
                  VistaT &vista, FuenteAzar azar, int esperaTrasHablarMs)
      : carpetaTema(std::string("Temas\\") + juego + "\\" + tema),
        motor(motor),
        vista(vista),
        azar(std::move(azar)),
        planteamientoVisible([](const std::string &modo) { return PlanteamientoVisible(modo); }),
        numPreguntas(numPreguntas),
        esperaTrasHablarMs(esperaTrasHablarMs) {
    if (!this->azar) this->azar = AzarDelReloj();
  }

  // Whether a scene can be asked.
  virtual bool EscenaCompleta(const CEscena &escena) const = 0;
  // Puts a complete scene on screen as the current question (gramaticaActual is set) and
  // starts listening.
  virtual void MostrarPregunta(const CEscena &escena) = 0;
  // Shows the closing scene.
  virtual void MostrarCierre() = 0;

  // The next question, or the end of the questions. Reading a scene may report a missing file in
  // a box, so no tick runs meanwhile; every scene drawn is marked as asked, so an incomplete one
  // is never drawn again and this ends on a question, the closing scene or nothing.
  void MostrarSiguiente() {
    if (!eleccion) return;
    vista.Temporizador(false);
    while (true) {
      int k = -1;
      switch (eleccion->Siguiente(k)) {
        case CEleccionPreguntas::Resultado::SinEscenas:
          Mensaje(kNoHayPreguntas, "Error");
          return;
        case CEleccionPreguntas::Resultado::Agotadas:
          if (pantalla.cierre) return;
          escenaActual.PonerId(kIdCierre);
          Mensaje(kNoHayMasPreguntas, "FIN");
          MostrarCierre();
          DecirCierre();
          return;
        case CEleccionPreguntas::Resultado::Escena:
          break;
      }
      const std::string &id = eleccion->Escenas()[static_cast<std::size_t>(k)];
      CEscena escena;
      escena.Cargar(carpetaTema + "\\" + id + ".scn", "Images\\");
      if (EscenaCompleta(escena)) {
        gramaticaActual = k;
        MostrarPregunta(escena);
        return;
      }
      Mensaje(MensajeEscenaIncompleta(escena.Id().empty() ? id : escena.Id()),
              kTituloEscenaIncompleta);
      numPreguntas -= 1;
    }
  }

  // After a question: the next one, or the closing scene once the round's questions are asked.
  void Avanzar() {
    if (preguntasHechas < numPreguntas) {
      MostrarSiguiente();
      preguntasHechas += 1;
    } else if (!pantalla.cierre) {
      vista.Temporizador(false);
      MostrarCierre();
      Mensaje(kFinalizadaRonda, "FIN");
      DecirCierre();
    }
  }

  // The closing scene's text (textoCierre) said aloud, once its boxes are closed.
  void DecirCierre() {
    if (!textoCierre.empty()) motor.Decir(textoCierre);
  }

  // A listening turn on the current question's grammar, the prompt spoken first (with
  // hablar false, as on a second try of the same question, straight to listening: the prompt
  // is still on screen, and the question's time is then the listening the player feels).
  void Escuchar(bool hablar = true) {
    if (observadorTurno) observadorTurno();
    PeticionTurno p;
    p.gramatica = gramaticaActual;
    p.texto = textoPregunta;
    p.modoPlant = hablar ? modoPlant : std::string("texto");
    p.esperaTrasHablarMs = esperaTrasHablarMs;
    motor.IniciarTurno(std::move(p));
  }

  void Refrescar() {
    pantalla.textoPregunta = Mayusculas1252(textoPregunta);
    pantalla.textoRespuesta = Mayusculas1252(textoRespuesta);
    pantalla.colorRespuesta = colorRespuesta;
    vista.Refrescar(pantalla);
  }

  // No tick may run a timeout and nothing is heard while a box is open: the timer and the
  // worker stop first and only the game starts them again.
  void Mensaje(const std::string &texto, const std::string &titulo) {
    motor.DetenerHilo();
    vista.Temporizador(false);
    vista.Mensaje(texto, titulo);
  }

  // The message the recogniser left after judging (a verifier that could not check the
  // answer), in a box; the timer runs again after it when the question goes on.
  void MostrarAvisoPendiente() {
    const std::string aviso = motor.AvisoPendiente();
    if (aviso.empty()) return;
    Mensaje(aviso, "Error");
    vista.Temporizador(true);
  }

  const std::string carpetaTema;
  CMotorJuego &motor;
  VistaT &vista;
  FuenteAzar azar;
  std::optional<CEleccionPreguntas> eleccion;
  std::function<bool(const std::string &)> planteamientoVisible;
  std::function<void()> observadorTurno;

  PantallaT pantalla;
  CEscena escenaActual;
  std::string colorRespuesta = kVerde;
  std::string modoPlant;
  int gramaticaActual = -1;
  std::string textoPregunta;
  std::string textoRespuesta;
  std::string textoCierre;  // said when the closing scene is up
  int numPreguntas;
  int preguntasHechas = 0;
  int ticksMensaje = 0;
  bool escuchaFallida = false;

 private:
  const int esperaTrasHablarMs;
};

}  // namespace quorvel

#endif
