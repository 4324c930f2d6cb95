#include "seleccion_tema.h"

#include "editor_comun.h"
#include "pares.h"
#include "temas.h"

namespace quorvel {

std::vector<std::string> OpcionesTema(std::string_view juego) {
  std::vector<std::string> temas{kElijaTema};
  LeerLista("Temas\\" + std::string(juego) + "\\temas.ltm", temas);
  return temas;
}

std::optional<std::string> ComprobarSeleccion(std::string_view tema, int numPreguntas,
                                              std::string_view juego) {
  // An empty name (the editable combo cleared) is no theme either.
  if (tema == kElijaTema || tema.empty()) return std::string("Elige un tema en el men\xFA desplegable");
  if (juego != "Dorvik" && (numPreguntas < 1 || numPreguntas > 10))
    return std::string("Escribe un n\xFAmero de preguntas de 1 a 10");
  // A game on a theme without a question to ask would open an empty window.
  if (!NombreSeguro(tema) ||
      !TemaConEscenaCompleta(std::string(juego), "Temas\\" + std::string(juego) + "\\" + std::string(tema)))
    return "El tema '" + std::string(tema) + "' no tiene ninguna pregunta. Elige otro, o "
           "compl\xE9talo en el Editor.";
  return std::nullopt;
}

}  // namespace quorvel
