// Ordering and de-duplication of theme and scene names.
#ifndef QUORVEL_LISTAS_H
#define QUORVEL_LISTAS_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Negative, zero or positive. Both names are lowered by the 1252 table, á é í ó ú become
// a e i o u and ñ becomes "~n" (so ñ sorts after every letter); when the folded forms differ
// they decide. Equal folded forms with as many replacements each fall back to the bytes of
// the names as given; otherwise the name with fewer replacements (the unaccented) comes first.
int CompararNombres(std::string_view a, std::string_view b);

// Removes every entry equal (letter case ignored) to an earlier one.
// ordenada false: the first occurrence of each name stays where it was.
// ordenada true:  the list becomes its entries sorted by CompararNombres, one per name (the
//                 one that sorts first).
void DepurarLista(std::vector<std::string> &lista, bool ordenada);

}  // namespace quorvel

#endif
