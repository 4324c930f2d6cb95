// The seseo in the games: a learner who says /s/ where the converter spells Castilian /T/ ("c"
// before e and i, "z") says the answer right, as most Spanish speakers do. Each word of the
// theme with /T/ gets a second vocabulary entry spelled with /s/; a sentence the verifier
// turns away is verified once more with those entries in place of its words.
#ifndef QUORVEL_SESEO_H
#define QUORVEL_SESEO_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The vocabulary name of a word's /s/ entry ("cebra" -> "cebraqxs": lower-case letters only, as
// the grammar reader takes a word whole, and "qx" is no Spanish).
std::string NombreSeseo(std::string_view palabra);

// One vocabulary line (CR LF after it) per distinct word of the entries whose pronunciation has
// /T/: its /s/ name, a blank and the units with every /T/ said as /s/.
std::string LineasSeseo(const std::vector<std::string> &entradas);

// The sentence with every word that has /T/ replaced by its /s/ name (fillers stay), or "" when
// no word of it has /T/.
std::string FraseSeseo(std::string_view frase);

}  // namespace quorvel

#endif
