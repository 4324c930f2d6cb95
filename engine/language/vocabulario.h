// Vocabularies and word models: the .voc reader, the two sentence-boundary words, unit and word
// look-up, and the compilation of every word into the small left-to-right state model that the
// decoder runs.
//
// While a grammar loads, its words live in a std::vector<PalabraVoc> (the records of sendrel.h
// with malloc'd members); the finished vocabulary is handed to the Gramatica slot as one exact
// malloc'd array. Every PalabraVoc owns its members and is released with libera_palabra.
#ifndef SENDREL_VOCABULARIO_H
#define SENDREL_VOCABULARIO_H

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "sendrel.h"

namespace sendrel {

// Unit name -> model index over the context's units table and models.
//
// "b" and "B" name the same unit: the first lowercase 'b' of a name is read as 'B', both in
// the name looked up and in the table's names. The table itself is left as it is (the
// comparison is done on normalised copies), so looking units up never changes the models.
class BuscadorUnidades {
 public:
  explicit BuscadorUnidades(const RecoInfo *ri);

  // Model index of `nombre`, trying the reduced name (/a<e/ -> /e/, /a>e/ -> /a/) when the
  // name itself is missing. -1 after printing "Error, %s  la unidad no existe".
  int busca(const char *nombre) const;

  const ModeloHMM *modelo(int indice) const { return &modelos_[indice]; }

 private:
  int exacta(const std::string &nombre) const;
  std::unordered_map<std::string, int> indices_;
  const ModeloHMM *modelos_ = nullptr;
};

// What the vocabulary code needs to know of the context.
struct ContextoLenguaje {
  explicit ContextoLenguaje(const RecoInfo *ri);
  const RecoInfo *ri;
  bool silencio_final;  // -I: a second "#" closes every word, two final states
  bool subfonemas;      // -c S: transcribe into sub-phoneme units
  BuscadorUnidades unidades;
};

// Index of the first entry whose spelling matches `texto`: entries written "#_x" match "x" and
// "#_x"; other entries match exactly. -1 when none does.
int busca_palabra(const char *texto, const PalabraVoc *palabras, int num_palabras);

// The same look-up over a growing vocabulary, by hash.
class IndicePalabras {
 public:
  void anade(const PalabraVoc &p, int indice);
  int busca(const std::string &texto) const;

 private:
  std::unordered_map<std::string, int> con_prefijo_;  // "#_x" entries under "x"
  std::unordered_map<std::string, int> sin_prefijo_;
};

// Releases everything one word owns and clears it.
void libera_palabra(PalabraVoc &p);
void libera_palabras(std::vector<PalabraVoc> &palabras);

// Appends entries 0 and 1, "#_<ini>" and "#_<fin>" (unit "S", and "#" with -I). False when a
// unit is unknown (message printed).
bool crea_palabras_especiales(std::vector<PalabraVoc> &palabras, const ContextoLenguaje &ctx);

// Reads a .voc file after the words already present. Lines that cannot make a word (empty,
// longer than 1023 characters, a word longer than 399 characters or of more than 400 unit
// positions) are reported with the file and line and left out. False when a unit is unknown:
// the load that reads the file fails.
bool lee_vocabulario(std::FILE *fp, const char *ruta, std::vector<PalabraVoc> &palabras,
                     const ContextoLenguaje &ctx);

// The vocabulary file `ruta` read with lee_vocabulario. A file that cannot be read (missing, a
// folder, a device, larger than kMaxFicheroTexto) is reported as "El fichero de vocabulario %s
// no se puede leer: <reason>" and gives false, as does a failed lee_vocabulario.
bool lee_vocabulario_fichero(const char *ruta, std::vector<PalabraVoc> &palabras,
                             const ContextoLenguaje &ctx);

// Appends a word pronounced as the blank-separated units of `pronunciacion`, between the word
// boundaries ("#" ... "#", and one more "#" with -I). 1 when appended; 0 when the word does not
// fit (message printed, nothing appended: the word is left out); -1 when a unit is unknown (the
// load fails).
int anade_palabra_transcrita(std::vector<PalabraVoc> &palabras, const std::string &nombre,
                              const std::string &pronunciacion, const ContextoLenguaje &ctx);

// Compiles every word from `desde` on that is not compiled yet: its states, Gaussian counts and
// per-state successor lists; releases the unit matrices.
bool compila_palabras(PalabraVoc *palabras, int num_palabras, int desde,
                      const ContextoLenguaje &ctx);

// The automatic transcription of a grammar label: the converter's spelling (no '_', "'a" for
// á, "~n" for ñ...), and the pronunciation in the units of option -c. False with a message
// when the converter gives nothing.
std::string ortografia_conversor(const char *etiqueta);
bool transcribe(const std::string &texto, bool subfonemas, std::string &pronunciacion);

// Moves a vocabulary between its load-time vector and the slot's malloc'd array.
bool exporta_palabras(std::vector<PalabraVoc> &palabras, Vocabulario &voc);
void importa_palabras(Vocabulario &voc, std::vector<PalabraVoc> &palabras);

// Releases a slot's vocabulary.
void libera_vocabulario(Vocabulario &voc);

}  // namespace sendrel

#endif
