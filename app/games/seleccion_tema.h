// What the theme choice before a game checks, without a display.
#ifndef QUORVEL_SELECCION_TEMA_H
#define QUORVEL_SELECCION_TEMA_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline constexpr const char *kElijaTema = "--- Elige un tema ---";

// The combo's items: kElijaTema, then the names of Temas\<juego>\temas.ltm in list order.
std::vector<std::string> OpcionesTema(std::string_view juego);

// The message that keeps the dialog open (caption "Error"), or nothing when the choice stands.
// The theme is checked first, then the count (1..10; Dorvik does not use it), then that the
// theme has a complete scene to ask.
std::optional<std::string> ComprobarSeleccion(std::string_view tema, int numPreguntas,
                                              std::string_view juego);

}  // namespace quorvel

#endif
