// Ordering and de-duplication of theme and scene names.
#include <gtest/gtest.h>

#include <algorithm>

#include "listas.h"

namespace quorvel {
namespace {

int Signo(int x) { return (x > 0) - (x < 0); }

TEST(CompararNombres, OrdenConTildesMayusculasYEnie) {
  struct Caso {
    const char *a, *b;
    int signo;
  };
  const Caso casos[] = {
      {"\xE1rbol", "casa", -1},           // Ã¡ folds to a
      {"Casa", "casa", -1},               // equal folded, no accents: bytes as given
      {"casa", "casa", 0},
      {"arbol", "\xC1rbol", -1},          // fewer replacements first
      {"\xC1rbol", "\xE1rbol", -1},       // same replacements: bytes (Ã 0xC1 < Ã¡ 0xE1)
      {"\xF1u", "zorro", 1},              // Ã± sorts after z
      {"na", "\xF1" "a", -1},
      {"ca\xF1" "a", "cana", 1},
      {"ca\xF1" "a", "caza", 1},          // "~" follows every letter
      {"\xD1" "and\xFA", "\xF1" "and\xFA", -1},  // capital Ã‘ folds too
      {"", "a", -1},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Signo(CompararNombres(c.a, c.b)), c.signo);
    EXPECT_EQ(Signo(CompararNombres(c.b, c.a)), -c.signo);
  }
}

TEST(DepurarLista, ConservaElOrdenYLaPrimeraAparicion) {
  std::vector<std::string> lista{"Casa", "casa", "\xE1rbol", "CASA", "\xC1RBOL", "perro"};
  DepurarLista(lista, false);
  EXPECT_EQ(lista, (std::vector<std::string>{"Casa", "\xE1rbol", "perro"}));
}

TEST(DepurarLista, OrdenadaUnaVezCadaNombre) {
  std::vector<std::string> lista{"Casa", "casa", "\xE1rbol"};
  DepurarLista(lista, true);
  EXPECT_EQ(lista, (std::vector<std::string>{"\xE1rbol", "Casa"}));

  // Three spellings of one word: unaccented first, then the capitalised accented one; the
  // small accented one equals it ignoring case and goes.
  std::vector<std::string> tres{"\xE1rbol", "\xC1rbol", "arbol"};
  DepurarLista(tres, true);
  EXPECT_EQ(tres, (std::vector<std::string>{"arbol", "\xC1rbol"}));

  std::vector<std::string> enie{"\xF1u", "zorro", "nube", "Oso"};
  DepurarLista(enie, true);
  EXPECT_EQ(enie, (std::vector<std::string>{"nube", "Oso", "zorro", "\xF1u"}));
}

TEST(DepurarLista, OrdenadaQuitaRepetidosAunqueNoQuedenJuntos) {
  // "Aée" and "aée" are one name; "aeé" folds to the same letters with as many accents, and
  // its bytes sort between the two spellings. Still one entry per name.
  std::vector<std::string> lista{"a\xE9" "e", "ae\xE9", "A\xE9" "e"};
  DepurarLista(lista, true);
  EXPECT_EQ(lista, (std::vector<std::string>{"A\xE9" "e", "ae\xE9"}));
}

TEST(DepurarLista, ListaVacia) {
  std::vector<std::string> lista;
  DepurarLista(lista, true);
  DepurarLista(lista, false);
  EXPECT_TRUE(lista.empty());
}

}  // namespace
}  // namespace quorvel
