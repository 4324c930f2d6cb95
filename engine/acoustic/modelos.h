// Units file (.uni) and acoustic model file (.cdhmm): reading into the exported records
// (TablaUnidades, ModeloHMM, EstadoHMM, MezclaGauss) and releasing them.
//
// Both readers work on the whole file text held in memory, scanned token by token (whitespace
// as in the C locale; reals as scanf "%f" reads them, always with '.' as decimal point), so
// that loading a large model file costs one read and one pass.
//
// Ownership: the tables returned belong to the caller, who releases them with
// libera_unidades / libera_modelos (free_hmm does both for a context). Every mixture is one
// allocation; every state's likelihood cell lives in the units table's `caches` block.
#ifndef SENDREL_MODELOS_H
#define SENDREL_MODELOS_H

#include <string>

#include "sendrel.h"

namespace sendrel {

// Value of a likelihood cell that holds nothing for the current frame (and of an impossible
// transition).
constexpr float sin_calcular = -1e10f;

// Floor of the mixture weights and of the variances read from a model file.
constexpr float suelo_peso_varianza = 0.0001f;

// Longest names kept: unit and model-name columns of the units file, and model names.
constexpr int long_max_unidad = 9;
constexpr int long_max_modelo = 19;

// How a model file load ended.
enum class ErrorModelos {
  ninguno,            // loaded
  formato,            // keyword out of place, bad or missing number, count out of range
  unidad_sin_modelo,  // a unit names a model that the file does not have
  memoria,            // out of memory
};

// Reads a whole file (the path goes through ruta_nativa): a regular file or a pipe, never a folder
// or a device. False when it cannot be read or holds more than 1 GiB; `motivo` (may be null) then
// gets the reason ("no existe", "es una carpeta"...).
bool lee_fichero_entero(const char *ruta, std::string &texto, std::string *motivo = nullptr);

// Builds the units table from the text of a units file: tokens taken two at a time, unit name
// then model name; every indice_modelo is -1. There is no limit on the number of units (the
// table grows while reading). A name longer than long_max_unidad characters is refused rather
// than cut, since two cut names could collide and one unit would silently take another's model;
// an odd number of tokens (a unit with no model name) is refused too. Null on refusal or when
// memory runs out. An empty text gives an empty table.
TablaUnidades *lee_unidades_texto(const std::string &texto);

// Reads the text of a model file, links the units of `u` to the models (indice_modelo) and sets
// u->num_modelos, u->caches and u->num_caches. On success stores the model array in *modelos.
// On any failure nothing stays allocated, *modelos is null and the units table is left with
// every indice_modelo at -1 and no caches.
// Refused as `formato`: a keyword out of place; a count that is not an integer, is negative or
// zero (DIMENSION, TRANS, MEZCLAS; MODELOS may be 0), or larger than the rest of the text can
// hold; fewer numbers than a block needs; a real that is not a number, is not finite, or a
// negative transition probability; an ESTADO index outside 0..n-1 or given twice; a model name
// longer than long_max_modelo characters. Text after the last model is ignored.
ErrorModelos lee_modelos_texto(const std::string &texto, TablaUnidades *u, ModeloHMM **modelos);

// One mixture of k Gaussians of dimension d in one allocation (released with free): the record,
// the Gaussian array, then from cte_gauss on the 2k double constants and the 3k + 2kd floats
// (log weights, weights, log constants, then each Gaussian's means and inverse variances side
// by side). Null when memory runs out.
MezclaGauss *crea_mezcla(int k, int d);

// Gives every state of the m models its likelihood cell, all in one block (u->caches) so the
// decoder resets them with one fill, and sets u->num_caches and u->num_modelos. False when
// memory runs out (u then untouched).
bool reparte_celdas(TablaUnidades *u, ModeloHMM *modelos, int m);

// Releases a model array of `num_modelos` models (null accepted).
void libera_modelos(ModeloHMM *modelos, int num_modelos);

// Releases a units table, its caches block included (null accepted).
void libera_unidades(TablaUnidades *u);

}  // namespace sendrel

#endif
