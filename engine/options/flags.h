// Option values of the engine: defaults, the one-letter option parser shared by the flags
// file reader and the argument-list reader, and the help text.
#ifndef SENDREL_FLAGS_H
#define SENDREL_FLAGS_H

#include <cstddef>

#include "sendrel.h"

namespace sendrel {

// Most frames the parameter ring may hold (-t adds up to it): each costs D floats, allocated at
// the start of every utterance. 10000 frames are 100 s at the usual 10 ms, far beyond any
// buffering a detector needs.
constexpr int kMaxTramasBuffer = 10000;

// Result of the option parser.
enum class ResultadoOpcion { correcta, error };

// Fills both records with the option defaults. The path buffers of `f` must already exist
// (see crear_flags); the -g list is left as it is.
void valores_por_defecto(RecoFlags *f, AnalisisInfo *a);

// Allocates a RecoFlags record with its 1024-byte path buffers and the defaults.
// Null when memory runs out (nothing is left allocated then).
RecoFlags *crear_flags();

// Releases a record made by crear_flags and everything hanging off it. Null is accepted.
void libera_flags(RecoFlags *f);

// The adaptation record reco_ini_info_adapt allocated for the context that owns `f`; it is
// released with the options (free_flags).
AdaptInfo *adapt_de_flags(RecoFlags *f);
void guardar_adapt_en_flags(RecoFlags *f, AdaptInfo *adapt);

// Parses one option: "-", the letter, the value run on directly after the letter ("-b100").
// Stores the value in ri->flags or ri->analisis (both must exist). Refused, with a message and
// nothing changed: an unknown letter, a value longer than SENDREL_LONG_VALOR characters, a
// numeric value that is not a whole number of its kind or lies outside what the engine can
// honour (each option's bounds are in the option table), a value after an option that takes
// none, a -c other than F or S. Prints the parser's messages.
ResultadoOpcion analizar_opcion(RecoInfo *ri, const char *opcion);

// Reads the value of -W ("300-3400": lowest and highest Hz the mel filters cover); false when it
// is not two numbers in order.
bool lee_banda(const char *valor, float *inferior, float *superior);

// Prints the engine's help text on standard output.
void imprimir_ayuda();

// One row of the option table, the one place an option is described: the parser reads its value
// with it, valores_por_defecto takes its default from it and the help text prints its line. The
// table is in flags.cpp; its rows follow the order of the help text.
struct Opcion;

// Everything a reader of one option is given.
struct Peticion {
  RecoFlags *f;
  AnalisisInfo *a;
  char letra;
  const char *valor;   // what follows the letter
  const char *opcion;  // the whole option, for the messages
};

struct Opcion {
  // How the value is read: a path into the field's buffer, a whole number or a real within
  // [min, max], a switch that takes no value and stores `min`, or the row's own reader.
  enum class Lectura { ruta, entero, real, interruptor, propia };
  enum class Registro { ninguno, flags, analisis };
  enum class Tipo { ninguno, entero, real, ruta };  // of the field: int, float, char *

  char letra;
  Lectura lectura;
  Registro registro;
  size_t desplazamiento;  // of the field in its record
  Tipo tipo;
  double min, max;
  bool con_defecto;
  double defecto;             // the default of an int or float field
  const char *defecto_ruta;   // the default of a path field
  ResultadoOpcion (*propia)(const Opcion &, const Peticion &);
  const char *ayuda;          // its line of the help text; null: not listed
};

// The rows, in the order of the help text; `n` receives how many.
const Opcion *tabla_opciones(size_t *n);

}  // namespace sendrel

#endif
