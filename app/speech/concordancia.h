// Whether a Pemoxa value agrees with the noun it describes ("las uvas" are "moradas", the
// "plátano" is "alargado"). The game repeats a value as it is stored, so a stored value that
// does not agree makes the game "correct" a learner who said it right.
#ifndef QUORVEL_CONCORDANCIA_H
#define QUORVEL_CONCORDANCIA_H

#include <string>
#include <string_view>

namespace quorvel {

// "" when valor agrees with sustantivo in gender and number, or when the game's tables cannot
// tell: only attributes whose value is an adjective of the thing (colour, shape, size,
// texture, taste) are checked, the noun's gender is the one the answer rules give its
// singular, a word ending in "as", "es" or "os" is plural, and colours named after things
// ("naranja", "rosa") never change.
// Otherwise the problem, in words for the author.
std::string ProblemaConcordancia(std::string_view sustantivo, std::string_view atributo,
                                 std::string_view valor);

}  // namespace quorvel

#endif
