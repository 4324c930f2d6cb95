// The Dorvik scene editor without its window: one scene's name, picture, goal, prompt mode,
// its actions and objects, and its action-object table kept in step with both lists (one cell
// per pair, row-major: cell (i, j) at i * numObjetos + j).
#ifndef QUORVEL_EDITOR_ESCENAS_DORVIK_H
#define QUORVEL_EDITOR_ESCENAS_DORVIK_H

#include <string>
#include <vector>

#include "editor_comun.h"
#include "escena.h"
#include "tabla_accion_objeto.h"

namespace quorvel {

class CEditorEscenasDorvik {
 public:
  // An existing scene is read from Temas\Dorvik\<tema>\<nombreEscena>.scn.
  void Iniciar(const std::string &tema, const std::string &nombreEscena, bool nueva);
  // For an existing scene: name, mode, goal, and the table read from <id>.pao (built from
  // scratch, with "Se procederá a crear el archivo de acciones", when there is none).
  void Inicializar();

  // Handlers; sel* are the selected lines, -1 for none. True when the lists or the table
  // changed (the window then refills the lists from Acciones() and Objetos()).
  bool AnadirAccion(CInteraccionEditor &ui);
  bool AnadirObjeto(CInteraccionEditor &ui);
  bool EditarAccion(CInteraccionEditor &ui, int sel);
  bool EditarObjeto(CInteraccionEditor &ui, int sel);
  bool BorrarAccion(CInteraccionEditor &ui, int sel);
  bool BorrarObjeto(CInteraccionEditor &ui, int sel);
  bool EditarCelda(CInteraccionEditor &ui, int selAccion, int selObjeto);
  bool ElegirImagen(CInteraccionEditor &ui);
  // Checks the scene (what is missing is said) and writes its table and the scene, new or not;
  // true when the dialog may close.
  bool Guardar();
  // True when something differs from what was read or last saved (controls passed in first).
  bool HayCambios() const;
  // Cancelar or the window's close button: asks before dropping changes. True to close.
  bool PuedeCerrar(CInteraccionEditor &ui);

  void PonerNombre(std::string v) { nombre = std::move(v); }
  void PonerPlanteamiento(std::string v) { planteamiento = std::move(v); }
  void PonerModo(int v) { modo = v; }

  const CEscena &Escena() const { return escena; }
  const std::vector<std::string> &Acciones() const { return escena.Acciones(); }
  const std::vector<std::string> &Objetos() const { return escena.Objetos(); }
  const std::vector<CeldaAccionObjeto> &Tabla() const { return tabla; }
  int NumCeldas() const { return numCeldas; }
  const std::string &CarpetaTema() const { return carpetaTema; }
  const std::string &ImagenRel() const { return imagenRel; }
  std::string RutaImagenMostrada() const;
  const std::string &Nombre() const { return nombre; }
  const std::string &Planteamiento() const { return planteamiento; }
  int Modo() const { return modo; }
  bool EsNueva() const { return esNueva != 0; }
  bool NombreEditable() const { return esNueva != 0; }

 private:
  bool PuedeAnadir(int cuenta, const char *que);
  void CargarDelDisco();
  std::string Huella() const;
  bool PedirEntradaValida(CInteraccionEditor &ui, const std::string &tipo, std::string &texto);
  // A new matrix of the current actions x objects whose cell (i, j) takes its type and message
  // from the last old cell with that action and object (exact comparison).
  void ReconstruirTabla();

  CEscena escena;
  std::vector<CeldaAccionObjeto> tabla;
  std::string carpetaTema;
  std::string imagenRel;
  std::string rutaImagenOrigen;
  std::string nuevaEntrada;
  int esNueva = 0;
  int numCeldas = 0;
  int modo = kModoPorDefecto;
  std::string huellaGuardada;
  std::string planteamiento;
  std::string nombre;
};

// The cell editor of a Dorvik action-object pair without its window.
class CEditorAccionObjeto {
 public:
  // What the caller hands over before the dialog runs.
  void Iniciar(std::string tipoCelda, std::string mensajeCelda, std::string carpeta,
               std::string id);
  // Option from the cell ("cambio" 3; "No pasa nada" 0, "No puedes hacer eso" 1, else 2 with
  // the message as the custom text) and the theme's scene ids, sorted, for the combo box.
  void Inicializar();
  // A click on an option: enables the combo (3) or the edit (2).
  void ElegirOpcion(int o) { opcion = o; }
  // OK with the custom text and the combo's selection (-1 none): sets Tipo() and Mensaje();
  // false (message shown, dialog stays) for a scene change with no scene chosen or a custom
  // message that cannot be stored.
  bool Aceptar(const std::string &texto, int escenaElegida);

  int Opcion() const { return opcion; }
  bool ComboHabilitado() const { return opcion == 3; }
  bool EditHabilitado() const { return opcion == 2; }
  const std::string &MensajePropio() const { return mensajePropio; }
  const std::vector<std::string> &Escenas() const { return escenas; }
  // Index in Escenas() of the cell's scene, -1 when none.
  int EscenaSeleccionada() const { return escenaSeleccionada; }
  const std::string &Tipo() const { return tipo; }
  const std::string &Mensaje() const { return mensaje; }

 private:
  std::string tipo;
  std::string mensaje;
  std::string carpetaTema;
  std::string idEscena;
  int opcion = -1;
  std::string mensajePropio;
  std::vector<std::string> escenas;
  int escenaSeleccionada = -1;
};

}  // namespace quorvel

#endif
