// Wrapping the texts of message boxes: a long name must not make a box wider than the screen.
#include <gtest/gtest.h>

#include "texto1252.h"

namespace quorvel {
namespace {

TEST(EnvolverTexto, CortaEnBlancosYDentroDePalabrasLargas) {
  struct Caso {
    std::string texto;
    std::size_t ancho;
    std::string esperado;
  };
  const Caso casos[] = {
      {"corto", 10, "corto"},
      {"uno dos tres cuatro", 8, "uno dos\ntres\ncuatro"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},             // a word longer than a line
      {"ya\ncortado aqui", 7, "ya\ncortado\naqui"},     // existing breaks kept
      {"", 5, ""},
      {"sin ancho", 0, "sin ancho"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(EnvolverTexto(c.texto, c.ancho), c.esperado);
  }
  // The 250-character scene name of a message: every line fits.
  const std::string largo = "El nombre '" + std::string(250, 'n') + "' no es v\xE1lido: usa s\xF3lo letras.";
  const std::string r = EnvolverTexto(largo, 72);
  std::size_t inicio = 0, fin;
  while ((fin = r.find('\n', inicio)) != std::string::npos) {
    EXPECT_LE(fin - inicio, 72u);
    inicio = fin + 1;
  }
  EXPECT_LE(r.size() - inicio, 72u);
}

}  // namespace
}  // namespace quorvel
