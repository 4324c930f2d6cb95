// Text normalisation: numbers and times spelt out in Spanish words, site spellings replaced
// from the exceptions dictionary, and the reverse readings of number words. Every text here is
// Windows-1252; accents are written in the converter's spelling ("mill'on").
#ifndef SENDREL_NORMALIZACION_H
#define SENDREL_NORMALIZACION_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sendrel::norma {

// One line of the exceptions dictionary: `buscar` replaced by `cambio`; a find text written
// with a final '*' matches as a prefix.
struct Excepcion {
  std::string buscar;
  std::string cambio;
  bool prefijo = false;
};
using Diccionario = std::vector<Excepcion>;

// The dictionary file: two blank-separated tokens per line; blank lines are skipped. A line
// with one token makes the whole dictionary unusable ("Error de formato en el diccionario");
// a missing file prints "Error al abrir el diccionario <name>". Both give no entries.
Diccionario lee_diccionario(const char *ruta);
// The same from text already in memory (no file messages).
bool interpretar_diccionario(std::string_view contenido, Diccionario &d);

// Most passes over a text: entries that replace each other in a cycle stop here.
constexpr int kMaxPasadas = 100;

// Words of a cardinal 0..999 999 999 appended to `salida`.
void cardinal(std::uint32_t n, std::string &salida);

// Words of the time H:M ("ocho menos cuarto", "siete y media de la tarde"), or false after
// printing the message when the hour or the minute is out of range. `hora_dicha` is the hour
// that is said (1..12), for the article before it.
bool palabras_hora(int h, int m, std::string &salida, int &hora_dicha);

// How far the dictionary may grow a text of `largo` bytes: 20 times plus 4 KiB.
std::size_t tope_para(std::size_t largo);

// The engine's text pass, repeated until a pass replaces nothing from the dictionary (at most
// kMaxPasadas, and no more once the text is past `tope`). With `numeros` the numbers and times
// are spelt out as well. The result stays below about 12 * (3 * tope + 2 * longest entry).
void deletrear(std::string &texto, const Diccionario &d, bool numeros, std::size_t tope);

// reco_preproc_texto without the buffer: lowercase, filter, converter spelling, exceptions,
// then numbers (modo 0) or no digits (any other modo).
void preprocesar(std::string_view entrada, int modo, const Diccionario &d, std::string &salida);

// Value of one number word (accents stripped), as in the reverse table; 0 when unknown.
// `conocida` tells whether the word is in the table.
int valor_palabra(std::string_view palabra, bool *conocida = nullptr);

// The reverse readings behind the exports.
long long texto_a_numero(std::string_view texto);
// Digits of a sequence of digit words; false when some word is not a digit or there is none.
bool texto_a_digitos(std::string_view texto, std::string &digitos);
double texto_a_decimal(std::string_view texto);

} // namespace sendrel::norma

#endif
