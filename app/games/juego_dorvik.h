// The rules of Dorvik: an adventure walked by voice. A theme is a set of scenes; each shows a
// picture and a goal, names the actions and objects the player may use, and answers every
// spoken command (an action, then an object) with the message or the scene change its
// action-object table holds. The game starts at "inicial" and ends on "final". No score, no
// time limit. Everything runs on the dialog's thread; the screen is the record Pantalla.
#ifndef QUORVEL_JUEGO_DORVIK_H
#define QUORVEL_JUEGO_DORVIK_H

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escena.h"
#include "juego_comun.h"

namespace quorvel {

inline constexpr int kEtiquetasAcciones = 8;
inline constexpr int kEtiquetasObjetos = 7;
inline constexpr const char *kTituloObjetivo = "Objetivo inicial";

// "Falta algún parámetro de la escena <id>. No se cargará el juego".
std::string MensajeEscenaDorvikIncompleta(std::string_view id);
// Shown when a scene has no grammar of its own (its id is not in escenas.lsc): nothing can be
// heard there.
std::string MensajeEscenaSinGramatica(std::string_view id);

// Splits a recognised command into the action and the object of the scene it names. Filler
// phonemes are dropped first; then the scene's actions are tried at the start of the sentence,
// longest first, and the rest is matched against the scene's objects, longest first, so that
// actions and objects of several words ("dar de comer", "puerta roja") are found whole. When no
// action of the scene starts the sentence, the first word is the action and the second the
// object; a sentence of one word has no action (the splitter says so) and is all object.
std::pair<std::string, std::string> SepararOrden(const CEscena &escena, std::string_view frase);

struct PantallaDorvik {
  std::string textoMensaje;  // upper-cased as shown
  bool mensajeVisible = true;
  std::array<std::string, kEtiquetasAcciones> acciones;  // labels, upper-cased
  std::array<std::string, kEtiquetasObjetos> objetos;
  bool accionesVisibles = true;
  bool objetosVisibles = true;
  std::string imagen;
  Luz luz = Luz::Roja;
  // The closing scene hides the goal, "Acciones" and "Objetos" buttons and the traffic light.
  bool cierre = false;
};

class CVistaDorvik : public CVistaBase {
 public:
  virtual void Refrescar(const PantallaDorvik &pantalla) = 0;
  // Closes the game as "Salir" does.
  virtual void Cerrar() = 0;
};

class CJuegoDorvik {
 public:
  CJuegoDorvik(std::string tema, CMotorJuego &motor, CVistaDorvik &vista);

  // escenas: the theme's scene ids as the recogniser loaded them (grammar n is escenas[n]).
  // Shows "inicial".
  void Empezar(std::vector<std::string> escenas);

  void CambioDeLuz(int turno, Luz luz);
  void FinDeTurno(const FinTurno &fin);
  void ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo);
  // Buttons: "Acciones", "Objetos" (show or hide the labels) and the goal of "inicial".
  void Acciones();
  void Objetos();
  void Objetivo();

  void PonerPlanteamientoVisible(std::function<bool(const std::string &)> regla);
  void PonerObservadorTurno(std::function<void()> f) { observadorTurno = std::move(f); }

  const PantallaDorvik &Pantalla() const { return pantalla; }
  const CEscena &EscenaActual() const { return escenaActual; }
  // The current scene's grammar, -1 before any scene of the list was shown.
  int IndiceEscena() const { return indiceEscena; }
  bool Terminado() const { return pantalla.cierre; }
  bool Cerrado() const { return cerrado; }

 private:
  void MostrarEscena(const CEscena &escena);
  void CargarYMostrar(const std::string &id);
  void Escuchar();
  void Refrescar();
  std::string RutaEscena(std::string_view id) const;

  std::string tema;
  CMotorJuego &motor;
  CVistaDorvik &vista;
  std::function<bool(const std::string &)> planteamientoVisible;
  std::function<void()> observadorTurno;

  PantallaDorvik pantalla;
  CEscena escenaActual;
  std::string textoMensaje;
  int indiceEscena = -1;
  bool conGramatica = false;
  std::string modoPlant;
  std::vector<std::string> listaEscenas;
  bool cerrado = false;
  bool escuchaFallida = false;
};

}  // namespace quorvel

#endif
