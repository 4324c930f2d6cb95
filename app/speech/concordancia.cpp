#include "concordancia.h"

#include "analizador_respuestas.h"
#include "texto1252.h"

namespace quorvel {

namespace {

// Colours named after a thing keep their form whatever they describe ("uvas naranja").
constexpr std::string_view kColoresInvariables[] = {"naranja", "rosa", "violeta", "lila",
                                                    "fucsia", "turquesa", "malva", "salm\xF3n"};

// A word in the plural: it ends in "s" after a, e or o ("rojas", "dulces", "grises"; not
// "gris" or "anís").
bool EnPlural(std::string_view w) {
  if (w.size() < 2 || Minuscula1252(w.back()) != 's') return false;
  const char antes = Minuscula1252(w[w.size() - 2]);
  return antes == 'a' || antes == 'e' || antes == 'o';
}

}  // namespace

std::string ProblemaConcordancia(std::string_view sustantivo, std::string_view atributo,
                                 std::string_view valor) {
  const std::string tipo = TipoAtributo(atributo);
  if (tipo != kAtrTipico && tipo != kSabor) return {};
  const std::size_t blanco = valor.find_last_of(' ');
  const std::string palabra =
      Minusculas1252(blanco == std::string_view::npos ? valor : valor.substr(blanco + 1));
  const std::string nombre = Minusculas1252(sustantivo);
  if (palabra.empty() || nombre.empty()) return {};
  for (std::string_view c : kColoresInvariables)
    if (palabra == c) return {};

  const bool plural = EnPlural(nombre);
  const std::string singular = plural ? nombre.substr(0, nombre.size() - 1) : nombre;
  const bool femenino = GeneroSustantivo(singular) == kFemenino;
  const std::string quien = "'" + std::string(sustantivo) + "' (" +
                            (femenino ? "femenino" : "masculino") + ", " +
                            (plural ? "plural" : "singular") + ")";

  if (EnPlural(palabra) != plural)
    return "'" + std::string(valor) + "' no concuerda en n\xFAmero con " + quien + ".";
  // Only adjectives ending in -o/-a (-os/-as) change with the gender.
  const std::string base = plural ? palabra.substr(0, palabra.size() - 1) : palabra;
  const char fin = base.back();
  if ((fin == 'a' && !femenino) || (fin == 'o' && femenino))
    return "'" + std::string(valor) + "' no concuerda en g\xE9nero con " + quien + ".";
  return {};
}

}  // namespace quorvel
