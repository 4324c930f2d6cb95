// The action-object table of a Dorvik scene (<id>.pao): for every action of the scene and
// every object of the scene, in that nesting, one group of four lines
//   acción = '...'   objeto = '...'   tipo = 'Mensaje' | 'cambio'   mensaje = '...'
// read by position, not by key.
#ifndef QUORVEL_TABLA_ACCION_OBJETO_H
#define QUORVEL_TABLA_ACCION_OBJETO_H

#include <string>
#include <string_view>
#include <vector>

#include "escena.h"

namespace quorvel {

// One cell; the editors hold a scene's table row-major, cell (i, j) at i * numObjetos + j.
struct CeldaAccionObjeto {
  std::string accion;
  std::string objeto;
  std::string tipo;
  std::string mensaje;
};

// The answer of LeerTablaAccionObjeto when there is no table yet: one cell whose accion is this.
inline constexpr const char *kNecesarioCrear = "NECESARIO CREAR";

// What a cell nobody edited holds.
inline constexpr const char *kTipoMensaje = "Mensaje";
inline constexpr const char *kTipoCambio = "cambio";
inline constexpr const char *kMensajeNoPasaNada = "No pasa nada";

// The table file of a scene: "x" and "x.scn" give "x.pao"; "x.pao" stays.
std::string RutaTabla(std::string_view rutaEscena);

// numCeldas cells filled from the groups of the table file in order. A group starts at its
// action line and is found by its keys, so a broken group (a line missing or unreadable) stays
// empty in its place and the later ones do not shift; groups beyond numCeldas are ignored and
// cells without a group stay empty. A file that
// yields no pairs (missing, unreadable, empty) gives one cell {kNecesarioCrear}; a missing file
// also shows the reader's message.
std::vector<CeldaAccionObjeto> LeerTablaAccionObjeto(std::string_view rutaEscena, int numCeldas);

// Writes the table of the scene's actions x objects from the matrix (a cell missing from the
// matrix is written as the scene's action and object with "Mensaje" / "No pasa nada"). A scene
// with no actions or no objects gives an empty file. Throws ErrorArchivo.
void GuardarTablaAccionObjeto(std::string_view rutaEscena, const CEscena &escena,
                              const std::vector<CeldaAccionObjeto> &tabla);

struct ResultadoAccionObjeto {
  std::string tipo;
  std::string mensaje;
};

// The tipo and mensaje of the group whose action and object equal the given ones (letter case
// ignored); the last such group when there are several; both empty when none.
ResultadoAccionObjeto BuscarAccionObjeto(std::string_view rutaEscena, std::string_view accion,
                                         std::string_view objeto);

}  // namespace quorvel

#endif
