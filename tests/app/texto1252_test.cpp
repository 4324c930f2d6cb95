// Wrapping the texts of message boxes: a long name must not make a box wider than the screen.
// Windows-1252 to UTF-8 and back, as names on disk and the windows need.
#include <gtest/gtest.h>

#include "texto1252.h"

namespace quorvel {
namespace {

TEST(Texto1252, DeYAUtf8) {
  struct Caso {
    std::string t1252, utf8;
  };
  for (const Caso &c : {Caso{"\xBFQu\xE9 ni\xF1o?", "\xC2\xBFQu\xC3\xA9 ni\xC3\xB1o?"},
                        Caso{"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
                        Caso{"vaca \xD1.png", "vaca \xC3\x91.png"}, Caso{"", ""}}) {
    EXPECT_EQ(Utf8De1252(c.t1252), c.utf8) << c.t1252;
    EXPECT_TRUE(EsUtf8(c.utf8)) << c.utf8;
    EXPECT_EQ(A1252DeUtf8(c.utf8), c.t1252) << c.utf8;
  }
  // A byte the 1252 table leaves empty.
  EXPECT_EQ(Utf8De1252("\x81"), "?");
  // Spanish 1252 text is never valid UTF-8, so the two cannot be taken for each other.
  for (const char *t : {"ni\xF1os", "\xE1rbol", "cami\xF3n", "ping\xFCino", "\xD1" "and\xFA"})
    EXPECT_FALSE(EsUtf8(t)) << t;
  for (const char *t : {"\xC3", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80"})
    EXPECT_FALSE(EsUtf8(t)) << t;  // cut short, overlong, a surrogate, past U+10FFFF
  // Characters without a 1252 byte; bytes that are not UTF-8 are kept as they are.
  EXPECT_EQ(A1252DeUtf8("\xC5\x82\xC3\xB3" "d\xC5\xBA.png", '_'), "_\xF3" "d_.png");  // łódź
  EXPECT_EQ(A1252DeUtf8("\xE2\x82\xAC\xF0\x9F\x90\xB6"), "\x80?");
  EXPECT_EQ(A1252DeUtf8("ni\xF1os"), "ni\xF1os");
}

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
