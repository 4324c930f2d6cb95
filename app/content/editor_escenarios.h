// The scenario (theme) editor and the choice of what to edit, without their windows.
// CElegirJuego: which game and which of its scenarios, or "Nuevo Escenario".
// CEditorEscenarios: creates a scenario on disk when it is new, lists its scenes, opens the
// scene editors, removes scenes and deletes the whole scenario.
#ifndef QUORVEL_EDITOR_ESCENARIOS_H
#define QUORVEL_EDITOR_ESCENARIOS_H

#include <string>
#include <vector>

#include "editor_comun.h"

namespace quorvel {

inline constexpr const char *kNuevoEscenario = "Nuevo Escenario";
inline constexpr const char *kEligeJuego = "-- Elige juego a editar --";
inline constexpr const char *kEscribaUnNombre = "Escriba un nombre";

class CElegirJuego {
 public:
  // The items of the game combo 1028, in this order.
  static std::vector<std::string> Juegos();
  // The scenario combo for a game: its themes in temas.ltm order, then "Nuevo Escenario"
  // (which is the one selected). Only "Nuevo Escenario" for the placeholder.
  std::vector<std::string> CambiarJuego(const std::string &juego);
  // OK: false (message shown, the dialog stays) while no game is chosen.
  bool Aceptar(const std::string &juego);

  const std::vector<std::string> &Temas() const { return temas; }

 private:
  std::vector<std::string> temas;
};

class CEditorEscenarios {
 public:
  // esNuevo: the scenario does not exist yet (the main window passes the choice of
  // "Nuevo Escenario"); its name field then shows the placeholder "Escriba un nombre".
  void Iniciar(const std::string &juego, const std::string &escenario, bool esNuevo);
  // An existing scenario: its scene list is read.
  void Inicializar();
  // Re-reads the scene ids from escenas.lsc, sorted and without duplicates.
  void CargarListaEscenas();

  // Handlers; sel is the selected line of the scene list, -1 for none.
  void AnadirEscenaNueva(CInteraccionEditor &ui);
  void AnadirEscenaExistente();
  void EditarSeleccionada(CInteraccionEditor &ui, int sel);
  bool QuitarSeleccionada(CInteraccionEditor &ui, int sel);
  // true when the scenario was deleted (the dialog then closes with OK).
  bool EliminarEscenario(CInteraccionEditor &ui);
  // "Guardar": creates a new scenario; true when the dialog may close.
  bool Guardar();

  // The name field, read by the window before an operation.
  void PonerNombre(std::string v) { nombre = std::move(v); }

  const std::string &Nombre() const { return nombre; }
  const std::string &Juego() const { return juego; }
  bool EsNuevo() const { return esNuevo != 0; }
  bool NombreEditable() const { return esNuevo != 0; }
  // The game combo is never enabled.
  bool JuegoEditable() const { return false; }
  const std::vector<std::string> &ListaEscenas() const { return listaEscenas; }
  const std::vector<std::string> &ListaTemas() const { return listaTemas; }
  std::string CarpetaTema() const;

 private:
  // Creates the scenario on disk while it is new. False when it could not (message shown).
  bool CrearEscenarioEnDisco();

  std::string nombre;
  std::string juego;
  int esNuevo = 0;
  std::vector<std::string> listaEscenas;
  std::vector<std::string> listaTemas;
};

}  // namespace quorvel

#endif
