// Content text is Windows-1252 bytes end to end ("acción" holds the single byte 0xF3).
// Letter case follows the 1252 table, never the C locale, so that "ACCIÓN" and "acción"
// are the same key on every machine.
#ifndef QUORVEL_TEXTO1252_H
#define QUORVEL_TEXTO1252_H

#include <string>
#include <string_view>

namespace quorvel {

// Byte values of the Spanish letters outside ASCII.
namespace l1252 {
inline constexpr char a_aguda = '\xE1', e_aguda = '\xE9', i_aguda = '\xED', o_aguda = '\xF3',
                      u_aguda = '\xFA', u_dieresis = '\xFC', enie = '\xF1';
inline constexpr char A_aguda = '\xC1', E_aguda = '\xC9', I_aguda = '\xCD', O_aguda = '\xD3',
                      U_aguda = '\xDA', U_dieresis = '\xDC', ENIE = '\xD1';
inline constexpr char abre_interrogacion = '\xBF', abre_exclamacion = '\xA1';
}  // namespace l1252

// One byte to small / capital letter by the 1252 table (À..Þ <-> à..þ except ×/÷, Š, Œ, Ž, Ÿ).
char Minuscula1252(char c);
char Mayuscula1252(char c);

std::string Minusculas1252(std::string_view texto);
std::string Mayusculas1252(std::string_view texto);

// Equal when both are lowered by the 1252 table ("Árbol" equals "árbol", not "arbol").
bool IgualesSinMayusculas(std::string_view a, std::string_view b);

// Equal folding ASCII letters only: accented letters must match exactly.
bool IgualesSinMayusculasAscii(std::string_view a, std::string_view b);

// A Spanish letter: ASCII letters, á é í ó ú ü ñ and their capitals.
bool EsLetraEspanola(char c);

// The text with line breaks put in so that no line is longer than ancho bytes: at the last
// blank that fits, or inside a word longer than a whole line. Existing breaks are kept.
std::string EnvolverTexto(std::string_view texto, std::size_t ancho);

// Windows-1252 text as UTF-8 (what the file system, the synthesizer and the windows take). The
// five bytes the table leaves empty become '?'.
std::string Utf8De1252(std::string_view texto);

// True when the bytes are valid UTF-8 (ASCII is).
bool EsUtf8(std::string_view texto);

// Valid UTF-8 as Windows-1252; a character that has no 1252 byte becomes `sustituto`. Bytes that
// are not valid UTF-8 are taken as 1252 already and kept.
std::string A1252DeUtf8(std::string_view texto, char sustituto = '?');

// True when texto ends with fin (exact bytes).
bool TerminaEn(std::string_view texto, std::string_view fin);

}  // namespace quorvel

#endif
