// Readers of the two content syntaxes: key/value files (scenes, action-object tables) and
// list files (temas.ltm, escenas.lsc).
//
// Key/value line:  key = 'value'     ("$" starts a comment; the key is what lies left of the
//                                      first "=", without blanks, tabs, ",", "." and ":"; the
//                                      value is what lies between the first two single quotes
//                                      right of it, "=" included; a line with no "=", or with
//                                      a second one before the value's quote, does not count).
// List line:       'name'            (the text between the first two quotes; empty ones skipped)
#ifndef QUORVEL_PARES_H
#define QUORVEL_PARES_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct Par {
  std::string clave;
  std::string valor;
};

// Most lines of a key/value file that are looked at; the rest of a longer file is ignored.
inline constexpr std::size_t kMaxLineasPares = 10000;

// The pairs of the counted lines of a key/value file, in file order. A file that does not
// exist or cannot be opened shows "El archivo : \n'<ruta>'\nNo existe o no pudo abrirse"
// (caption "Error") and gives no pairs.
std::vector<Par> LeerPares(std::string_view ruta);

// The same syntax applied to text already in memory (no message, no file).
std::vector<Par> AnalizarPares(std::string_view texto);

// The key as stored (blanks, tabs, "=", ",", "." and ":" removed) and the comparison used
// for keys (letter case ignored by the 1252 table).
std::string LimpiarClave(std::string_view clave);
bool MismaClave(std::string_view a, std::string_view b);

// Appends the entries of a list file to lista and then drops later duplicates (letter case
// ignored) keeping the order. 1 when at least one entry was read, 0 otherwise (also when the
// file is missing, which shows nothing).
int LeerLista(std::string_view ruta, std::vector<std::string> &lista);

// The entries of list-file text in file order (no de-duplication).
std::vector<std::string> AnalizarLista(std::string_view texto);

}  // namespace quorvel

#endif
