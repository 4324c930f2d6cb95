/*
 * Fills the theme combo and judges what is picked from it; one function appends the prompt
 * kElijaTema as the last item and the other refuses it.
 */
#include "seleccion_tema.h"

#include "pares.h"

namespace quorvel {

std::vector<std::string> OpcionesTema(std::string_view juego) {
  std::vector<std::string> temas;
  LeerLista("Temas\\" + std::string(juego) + "\\temas.ltm", temas);
  temas.push_back(kElijaTema);
  return temas;
}

std::optional<std::string> ComprobarSeleccion(std::string_view tema, int numPreguntas,
                                              std::string_view juego) {
  // An empty name (the editable combo cleared) is no theme either.
  if (tema == kElijaTema || tema.empty()) return std::string("Elija un tema en el men\xFA desplegable");
  // For Truvali, 0 and 11 are refused while 1 and 10 pass.
  if (juego != "Dorvik" && (numPreguntas < 1 || numPreguntas > 10))
    return std::string("Introduzca un N\xBA de preguntas de 1 a 10");
  return std::nullopt;
}

}  // namespace quorvel
