// The scenario (theme) editor and the choice of what to edit, without their windows.
// CElegirJuego: which game and which of its themes, or "Nuevo tema".
// CEditorEscenarios: lists a theme's scenes, opens the scene editors, removes scenes and
// deletes the whole theme. A new theme is built in a hidden draft folder of the game and only
// becomes a theme, listed and offered to players, when Guardar finds a complete scene in it.
#ifndef QUORVEL_EDITOR_ESCENARIOS_H
#define QUORVEL_EDITOR_ESCENARIOS_H

#include <string>
#include <vector>

#include "editor_comun.h"

namespace quorvel {

inline constexpr const char *kNuevoEscenario = "Nuevo tema";
inline constexpr const char *kEligeJuego = "-- Elige juego a editar --";
// The hint of the empty name field of a new theme.
inline constexpr const char *kEscribaUnNombre = "Escribe un nombre";

class CElegirJuego {
 public:
  // The items of the game combo 1028, in this order.
  static std::vector<std::string> Juegos();
  // The theme combo for a game: its themes in temas.ltm order, then "Nuevo tema" (which is
  // the one selected). Only "Nuevo tema" for the placeholder.
  std::vector<std::string> CambiarJuego(const std::string &juego);
  // OK: false (message shown, the dialog stays) while no game is chosen.
  bool Aceptar(const std::string &juego);

  const std::vector<std::string> &Temas() const { return temas; }

 private:
  std::vector<std::string> temas;
};

class CEditorEscenarios {
 public:
  // esNuevo: the theme does not exist yet (the main window passes the choice of "Nuevo tema");
  // its name starts empty. Drafts that a killed program left in the game's folder are removed.
  void Iniciar(const std::string &juego, const std::string &escenario, bool esNuevo);
  // A draft not saved is removed.
  ~CEditorEscenarios();
  // An existing scenario: its scene list is read.
  void Inicializar();
  // Re-reads the scene ids from escenas.lsc, sorted and without duplicates.
  void CargarListaEscenas();

  // Handlers; sel is the selected line of the scene list, -1 for none.
  // For a new theme the first scene creates the draft folder (and Dorvik's "inicial" and
  // "final" scenes in it).
  void AnadirEscenaNueva(CInteraccionEditor &ui);
  void EditarSeleccionada(CInteraccionEditor &ui, int sel);
  // Dorvik's "inicial" and "final" are never removed: the game starts and ends with them.
  bool QuitarSeleccionada(CInteraccionEditor &ui, int sel);
  // true when the theme was deleted (the dialog then closes with OK); a new theme has nothing
  // to delete yet (message shown).
  bool EliminarEscenario(CInteraccionEditor &ui);
  // "Guardar": refuses (message shown) a theme without a name or without one complete scene;
  // a new theme's draft then becomes the theme. True when the dialog may close.
  bool Guardar();
  // Cancelar or the window's close button: a new theme with scenes asks first. True when the
  // dialog may close (the draft is then gone).
  bool Cerrar(CInteraccionEditor &ui);
  // Removes the draft of a new theme, if any.
  void Descartar();
  bool HayCambiosSinGuardar() const;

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
  // The theme's folder: the draft's while the theme is new.
  std::string CarpetaTema() const;
  // The folder name the scene editors are given: the draft's while the theme is new.
  std::string TemaEnDisco() const;

 private:
  // The draft folder of a new theme. False when it could not be made (message shown).
  bool CrearBorrador();

  std::string nombre;
  std::string juego;
  std::string borrador;  // name of the draft folder in the game's folder; "" while none
  int esNuevo = 0;
  std::vector<std::string> listaEscenas;
  std::vector<std::string> listaTemas;
};

}  // namespace quorvel

#endif
