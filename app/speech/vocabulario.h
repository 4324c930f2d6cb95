// The theme's vocabulary: one line per word the grammars use, each the word as gathered, a
// blank and its sub-phoneme units from the engine's converter, then the 25 filler words.
#ifndef QUORVEL_VOCABULARIO_H
#define QUORVEL_VOCABULARIO_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Lower-cases the word by the 1252 table and spells it the way the converter reads it:
// á é í ó ú become 'a 'e 'i 'o 'u, ñ becomes ~n and ü becomes ~u (every occurrence). The
// accent is kept because it decides the pronunciation: "río" is r 'i o, not a glide.
void NormalizarPalabra(std::string &palabra);

// The vocabulary line of one word (no line end): "" for an empty word; otherwise, with
// conPalabra, the word exactly as given (or "<idem>" with idem), a blank and its units; without
// conPalabra only the units. "" when the converter gives nothing (the word cannot be said).
std::string LineaVocabulario(std::string_view palabra, int conPalabra, int idem);

// The converter's sub-phoneme units of a sequence of phones, as a vocabulary line holds them
// after the word ("" when the converter gives nothing).
std::string UnidadesDeFonemas(const std::vector<std::string> &fonemas);

// The blank-separated words of texto that the converter cannot pronounce ("�?"), in order:
// they get no vocabulary line, so an entry holding one can never be recognised whole.
std::vector<std::string> PalabrasImpronunciables(std::string_view texto);

// The words of a text, split at blanks (runs of blanks and blanks at either end give none).
std::vector<std::string> PalabrasDeTexto(std::string_view texto);

// The 25 filler lines "B B" ... "x x", CR LF between them, the last followed by one blank.
std::string FonemasRelleno();

// The whole vocabulary text for the gathered entries: an entry of several blank-separated words
// ("cortar pan") gives one line per word, since each is a word of the grammar; empty entries
// and words that cannot be pronounced are skipped; a word gathered twice gets two lines. Then the filler block.
std::string TextoVocabulario(const std::vector<std::string> &palabras);

}  // namespace quorvel

#endif
