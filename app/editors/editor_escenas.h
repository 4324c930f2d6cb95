// The scene editor of Truvali and Pemoxa without its window: one scene's name, picture,
// prompt, prompt mode and its answers (Truvali) or attribute-value pairs (Pemoxa). The window
// shows the members, passes the controls' values in before an operation and asks the user
// through a CInteraccionEditor; every message goes through Avisar.
#ifndef QUORVEL_EDITOR_ESCENAS_H
#define QUORVEL_EDITOR_ESCENAS_H

#include <string>
#include <vector>

#include "editor_comun.h"
#include "escena.h"

namespace quorvel {

class CEditorEscenas {
 public:
  // game "Truvali" or "Pemoxa"; an existing scene is read from
  // Temas\<juego>\<tema>\<nombreEscena>.scn.
  void Iniciar(const std::string &juego, const std::string &tema, const std::string &nombreEscena,
               bool nueva);
  // Fills what the window shows for an existing scene (title and lines of the list, mode,
  // prompt); a new scene shows everything empty but its mode, which starts as "ambos".
  void Inicializar();

  // Handlers. `sel` is the selected list line, -1 for none. Each returns true when it changed
  // the list (the window then refills it from LineasLista()).
  bool Anadir(CInteraccionEditor &ui);
  bool Editar(CInteraccionEditor &ui, int sel);
  bool Borrar(CInteraccionEditor &ui, int sel);
  // true when a picture was chosen (imagenRel and RutaImagenMostrada() then changed).
  bool ElegirImagen(CInteraccionEditor &ui);
  // Checks the scene and writes it, new or not, with its entries: a scene that lacks its
  // picture, prompt, mode or entries is refused with what is missing. True when the dialog may
  // close.
  bool Guardar();
  // True when something differs from what was read or last saved (controls passed in first).
  bool HayCambios() const;
  // Cancelar or the window's close button: asks before dropping changes. True to close.
  bool PuedeCerrar(CInteraccionEditor &ui);
  // Truvali: the accepted phrasings of answer sel in a box captioned "Opciones".
  void MostrarPosibilidades(int sel);

  // The list lines: each answer, or "attribute: value" for Pemoxa.
  std::vector<std::string> LineasLista() const;

  // Controls read by the window before Guardar.
  void PonerNombre(std::string v) { nombre = std::move(v); }
  void PonerPlanteamiento(std::string v) { planteamiento = std::move(v); }
  void PonerModo(int v) { modo = v; }

  const CEscena &Escena() const { return escena; }
  const std::string &CarpetaTema() const { return carpetaTema; }
  const std::string &Juego() const { return juego; }
  const std::string &ImagenRel() const { return imagenRel; }
  const std::string &RutaImagenOrigen() const { return rutaImagenOrigen; }
  // The picture to show ("Images\" + imagenRel), "" when there is none.
  std::string RutaImagenMostrada() const;
  const std::string &Nombre() const { return nombre; }
  const std::string &Planteamiento() const { return planteamiento; }
  int Modo() const { return modo; }
  const std::string &TituloLista() const { return tituloLista; }
  bool EsNueva() const { return esNueva != 0; }
  // The name edit 1014 is enabled only for a new scene.
  bool NombreEditable() const { return esNueva != 0; }
  // Button 1033 "Mostrar posibilidades" only serves Truvali.
  bool PosibilidadesVisible() const { return juego == "Truvali"; }

 private:
  bool EsPemoxa() const { return juego == "Pemoxa"; }
  // The scene as the controls hold it.
  CEscena EscenaEditada() const;
  // Everything the author can change, in one string, to tell whether anything changed.
  std::string Huella() const;
  // Asks for an entry until it is acceptable or the user cancels.
  bool PedirEntradaValida(CInteraccionEditor &ui, std::string &texto, std::string &valor);

  CEscena escena;
  std::string carpetaTema;
  std::string juego;
  std::string imagenRel;
  std::string rutaImagenOrigen;
  std::string nuevaRespuesta, nuevoValor;
  std::string nombre;
  std::string planteamiento;
  int modo = kModoPorDefecto;
  std::string tituloLista;
  std::string huellaGuardada;
  int esNueva = 0;
};

}  // namespace quorvel

#endif
