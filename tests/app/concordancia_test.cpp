// Agreement of a Pemoxa value with its noun: the cases a Spanish teacher would mark.
#include <gtest/gtest.h>

#include "concordancia.h"

namespace quorvel {
namespace {

TEST(Concordancia, ValorYSustantivo) {
  struct Caso {
    const char *sustantivo, *atributo, *valor;
    bool concuerda;
  };
  const Caso casos[] = {
      {"uvas", "color", "moradas", true},
      {"uvas", "color", "morado", false},          // number and gender
      {"uvas", "tama\xF1o", "peque\xF1o", false},
      {"uvas", "sabor", "dulce", false},            // a plural noun needs "dulces"
      {"uvas", "sabor", "dulces", true},
      {"platano", "forma", "alargada", false},
      {"platano", "forma", "alargado", true},
      {"fresa", "color", "rojo", false},
      {"manzana", "color", "roja", true},
      {"pera", "tama\xF1o", "mediano", false},
      {"limon", "forma", "ovalada", false},
      {"limon", "sabor", "\xE1" "cido", true},
      {"pera", "color", "verde", true},              // -e does not change with the gender
      {"rat\xF3n", "color", "gris", true},           // "gris" is singular
      {"ratones", "color", "grises", true},
      {"naranja", "color", "naranja", true},          // a colour named after a thing
      {"uvas", "color", "rosa", true},
      {"pez", "color", "de color azul", true},       // the last word is the adjective
      {"pez", "color", "muy roja", false},
      {"manzana", "hecho de", "pulpo", true},        // not an adjective of the thing: unchecked
      {"manzana", "Crece", "en los \xE1rboles", true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.sustantivo) + " " + c.atributo + " " + c.valor);
    const std::string problema = ProblemaConcordancia(c.sustantivo, c.atributo, c.valor);
    EXPECT_EQ(problema.empty(), c.concuerda) << problema;
  }
  EXPECT_EQ(ProblemaConcordancia("uvas", "color", "morado"),
            "'morado' no concuerda en n\xFAmero con 'uvas' (femenino, plural).");
  EXPECT_EQ(ProblemaConcordancia("fresa", "color", "rojo"),
            "'rojo' no concuerda en g\xE9nero con 'fresa' (femenino, singular).");
}

}  // namespace
}  // namespace quorvel
