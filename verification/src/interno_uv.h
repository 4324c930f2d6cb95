// Internal interface of the verifier: the readers, the feature rebuilding, the alignment and
// the scoring, each in its own file. Everything here is C++ in namespace vesquil; only the four
// exports of vesquil.h leave the library.
#ifndef VESQUIL_INTERNO_UV_H
#define VESQUIL_INTERNO_UV_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "vesquil.h"

namespace vesquil {

// An impossible or not yet computed score, as elsewhere in the system.
constexpr double kImposible = -1e10;

// ---------------------------------------------------------------------------------------------
// Paths and text (ruta_uv.cpp, texto_uv.cpp)

// The path with every '\' turned into '/', so Windows-written flags files work unchanged.
std::string ruta_nativa(const char *ruta);
// fopen of ruta_nativa(ruta); null for a null or empty path, and, for reading, for anything that
// is neither a regular file nor a pipe (a folder, a device). Every file the verifier opens goes
// through here.
std::FILE *abrir_fichero(const char *ruta, const char *modo);
// Reads a whole file; false when it cannot be opened or read, or holds more than 1 GiB.
bool lee_fichero(const char *ruta, std::string &contenido);

// Whitespace-separated tokens of a text (blank, tab, CR, LF, FF, VT).
class Tokens {
 public:
  explicit Tokens(std::string_view texto) : texto_(texto) {}
  // Next token; false at the end of the text.
  bool siguiente(std::string_view &token);

 private:
  std::string_view texto_;
  size_t pos_ = 0;
};

bool es_blanco(char c);
// The whole token is a finite real (an optional leading '+' is accepted). Locale-independent.
bool a_real(std::string_view token, double &valor);
// The whole token is an integer that fits an int.
bool a_entero(std::string_view token, int &valor);
// Copies at most tam-1 bytes and terminates.
void copia_texto(char *destino, size_t tam, std::string_view origen);

// ---------------------------------------------------------------------------------------------
// Flags file (config_uv.cpp)

// Default values: empty names, ganancia 1, umbral 0, opcion_a 0.
void config_por_defecto(ConfigUV &config);
// Applies the options of a flags text to the configuration.
void lee_flags(std::string_view texto, ConfigUV &config);

// ---------------------------------------------------------------------------------------------
// Units (unidades_uv.cpp)

// Reads the units file into `unidades`; prints a message and returns false on failure (empty
// name, unreadable file, no unit, too many units, a name longer than 9 characters).
bool lee_unidades(const char *ruta, UnidadesUV &unidades);
void libera_unidades(UnidadesUV &unidades);
// Index of a unit name: the first "b" becomes "B"; when there is no exact match, a name with
// "<" is retried as "/" + the text after "<", one with ">" as the text before ">" + "/".
// -1 when nothing matches; with `avisar` the message "Error, %s  la unidad no existe" is
// printed with the retried name.
int busca_unidad(const UnidadesUV &unidades, std::string_view nombre, bool avisar);

// ---------------------------------------------------------------------------------------------
// Models (modelos_uv.cpp)

// Reads a model file and places every model at the index of the unit of its name. `modelos`
// receives an array of num_unidades records (num_estados 0 where no model was read). Prints a
// message and returns false on failure, with nothing left allocated.
bool lee_modelos(const char *ruta, const UnidadesUV &unidades, ModeloUV *&modelos);
void libera_modelos(ModeloUV *modelos, int num_unidades);
// ln of sum_m w_m N(x; mu_m, var_m), each weighted Gaussian floored at 1e-305. With
// peso_inclinacion p < 1 the variances of the spectral tilt (static c1, dimension 0, and its
// delta, dimension (D+2)/3) count as divided by p: their squared distances are weighed by p.
double ln_densidad(const EstadoUV &estado, int dimension, const float *x,
                   double peso_inclinacion = 1.0);

// ---------------------------------------------------------------------------------------------
// Verification vocabulary (vocabulario_uv.cpp)

// Reads the vocabulary lines and the unit index of every unit name (false: 605).
bool lee_vocabulario(const char *ruta, const UnidadesUV &unidades, VocabularioUV &vocabulario);
// Finds the central phone of every unit triple (false: 606).
bool indices_fonemas(const UnidadesUV &unidades, VocabularioUV &vocabulario);
void libera_vocabulario(VocabularioUV &vocabulario);
// Name of the central phone of a unit name: without its first and last characters, with
// "b", "d", "g" written "B", "D", "G".
std::string nombre_fonema(std::string_view unidad);

// ---------------------------------------------------------------------------------------------
// Sentence file (frases_uv.cpp)

struct FraseUV {
  std::vector<int> palabras;  // vocabulary index of each word
};

// Parses a sentence file: a count (below 1 counts as 1), then one line per sentence with its
// words, optionally followed by word count + 1 integers (initial boundaries, ignored). Returns
// 0 or 607 (with its message).
int analiza_frases(std::string_view texto, const VocabularioUV &vocabulario,
                   std::vector<FraseUV> &frases);

// ---------------------------------------------------------------------------------------------
// Parameter list and parameter file, feature rebuilding (parametros_uv.cpp)

// Next name of the parameter list (opened on first use; starts again from the first name when
// exhausted). false (608, with its message) when it cannot be opened or holds no name.
bool siguiente_fichero_parametros(ParametrosUV &param, const char *lista, std::string &nombre);

// Parses a parameter file: an int32 header n, then n float32 per frame until a short record.
// `estaticos` receives frames * n values. Returns 0 or 608 (with its message).
int analiza_parametros(std::string_view bytes, int &num_estaticos,
                       std::vector<float> &estaticos);

// Builds the observations of `tramas` static vectors of n values (n-1 cepstra and an energy
// term): regression deltas over +-2 frames, accelerations over +-1 delta, the observation of
// frame k being [cepstra of k, energy delta and cepstral deltas of k-1, cepstral accelerations
// of k-1] (the recogniser's layout and two-frame delay; two zero frames flush the windows).
// `observaciones` receives tramas * (3n-2) values, `energias` the energy term of each frame.
// With `restar_media` the utterance mean of the static cepstra is subtracted first.
void reconstruye_observaciones(const float *estaticos, int tramas, int n, bool restar_media,
                               float *observaciones, float *energias);

// Whether `tramas` static vectors of n values (before any mean is taken off) were heard
// through a narrow band, as a telephone or a cheap headset gives it (about 300-3400 Hz): the
// utterance mean of the second cepstrum lies below kC2BandaEstrecha. That cepstrum weighs the
// mel axis's two ends against its middle, and a band-pass empties both ends: listening turns of
// the training's synthetic voices give -1.6 to 0.6 as recorded and -8.5 to -4.4 through a
// telephone band (a game turn, room noise around the answer; human voices never trained on
// -3.6 to -0.1 and -7.3 to -4.1). The recogniser tells the band by the same mark
// (SENDREL_C2_BANDA_ESTRECHA).
constexpr double kC2BandaEstrecha = -4.0;
bool es_banda_estrecha(const float *estaticos, int tramas, int n);

// Reads the next parameter file of the list into `param` (608 on failure, with its message).
// `dimension` is the models' observation size, which 3n-2 must match. `banda_estrecha`, when
// given, receives es_banda_estrecha of the file's static vectors.
int carga_parametros(ParametrosUV &param, const char *lista, int dimension, bool restar_media,
                     bool *banda_estrecha = nullptr);
void libera_parametros(ParametrosUV &param);

// ---------------------------------------------------------------------------------------------
// Work area, alignment and scoring (alineamiento_uv.cpp, puntuacion_uv.cpp)

// One state of a left-to-right chain used for scoring (steps without the full transitions).
struct EstadoLineal {
  int ranura;         // emission-cache slot
  double auto_trans;  // log10 p_ii
  double salida;      // log10 (1 - p_ii)
};

// Most emission-cache cells (slots x frames) and alignment cells (chain states x frames) one
// verification may use.
constexpr long kMaxCeldas = 1L << 24;

// Scores of one word.
struct PuntuacionPalabra {
  float puntuacion = 0;
  float confianza = 0;
  // The word's own alignment against the best free sequence of phones over its frames, ln per
  // frame: near 0 when the word's units explain the frames as well as any phones can, well
  // below when other phones explain them far better.
  float bucle = 0;
  std::vector<float> fonemas;
  std::vector<std::string> competidores;
};

}  // namespace vesquil

// The work area: sized to the models at initialisation, reused by every verification.
struct TrabajoUV {
  // Model states of all units, numbered unit after unit: base_unidad[u] is the number of the
  // first state of unit u.
  std::vector<int> base_unidad;
  int num_estados_modelo = 0;
  // Units competing with every phone: names not beginning with "/", not "S" or "#", with a
  // model.
  std::vector<int> competidores;
  int unidad_s = -1;
  int unidad_almohadilla = -1;
  int dimension = 0;  // observation size of the -h models
  // Subtract the utterance mean of the static cepstra (not the energy term) before the deltas.
  // The static vectors come from before the recogniser's running mean, while the models were
  // trained on mean-normalised cepstra. On synthesised answers (bench/verificacion_cms_bench)
  // neither setting won; on human speakers the models never heard (make eval-models) it is what
  // lets a right answer through a channel unlike the training's: through a telephone band 48 %
  // of right answers pass instead of 8 %, with as few wrong ones (scripts/corpus/CORPUS.md).
  bool restar_media_enunciado = true;
  // The current utterance's weight of the spectral tilt in every density (ln_densidad): 1, or
  // 1 / the flags' -Y factor for an utterance heard through a narrow band. Through such a band
  // the tilt of a voice the models never heard misleads the verifier, while at full band it is
  // what tells a forced wrong answer from the free loop (scripts/corpus/CORPUS.md).
  double peso_inclinacion = 1.0;

  // Emission cache of the current utterance: for each slot one value per frame (NaN: not
  // computed yet), the ln density of the model state at that frame.
  std::vector<int> ranura_de_estado;  // per model state, its slot or -1
  std::vector<const EstadoUV *> estado_de_ranura;
  std::vector<int> estados_con_ranura;
  std::vector<double> cache;
  int num_tramas = 0;

  // Sentence model: chain states with their model state, and the predecessor lists (sorted by
  // predecessor) with log10 transitions.
  std::vector<int> cadena_ranura;
  std::vector<int> inicio_pred;
  std::vector<int> pred;
  std::vector<double> pred_lp;
  std::vector<int> distancia;  // fewest transitions to the final state
  std::vector<int> inicio_palabra;
  std::vector<int> retroceso;  // alignment back-pointers, frame x state
  std::vector<double> previo, actual;
  std::vector<int> camino;     // chain state of each frame

  // Scratch of the linear alignments of words and phones.
  std::vector<vesquil::EstadoLineal> lineal;
  std::vector<int> lineal_retroceso;
  std::vector<double> lineal_previo, lineal_actual;
  std::vector<int> lineal_camino;
  std::vector<std::vector<vesquil::EstadoLineal>> estados_competidor;
  // The free loop of the competitors: chain c's states are bucle_base[c] .. bucle_base[c+1]-1
  // of the two score rows.
  std::vector<int> bucle_base;
  std::vector<double> bucle_previo, bucle_actual;
};

namespace vesquil {

// Prepares the work area for the loaded models and units (false when "S" or "#" is missing).
bool prepara_trabajo(const ContextoUV &contexto, TrabajoUV &trabajo);

// Sets up the emission cache for `tramas` frames and the units a sentence needs.
bool prepara_cache(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase);

// ln density of slot `ranura` at frame t (cached).
double emision(const ContextoUV &contexto, TrabajoUV &trabajo, int ranura, int t);

// Builds the sentence model and aligns all frames to it; fills `fronteras` (words + 1).
// Returns 0 or 606 (with its message).
int alinea_frase(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase,
                 std::vector<int> &fronteras);

// Best score of the linear chain `estados` over frames t0 .. t0+z-1, starting in its first
// state and ending in its last, ln emissions floored at -400 and log10 transitions. With
// `camino`, the chain state of each frame is written there. kImposible when no path exists.
double viterbi_lineal(const ContextoUV &contexto, TrabajoUV &trabajo,
                      const std::vector<EstadoLineal> &estados, int t0, int z, int *camino);

// Best score of any sequence of competitor phones over frames t0 .. t0+z-1 (each phone's chain
// entered at its first state and left from its last, ln emissions floored at -400 and log10
// transitions, as viterbi_lineal scores a chain). kImposible when z < 1.
double bucle_fonemas(const ContextoUV &contexto, TrabajoUV &trabajo, int t0, int z);

// Word score, confidence and phone scores of every word (0 or 609 with its message).
int puntua_frase(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase,
                 const std::vector<int> &fronteras, std::vector<PuntuacionPalabra> &salida);

// ---------------------------------------------------------------------------------------------
// Results (resultado_uv.cpp)

struct FraseVerificada {
  FraseUV frase;
  std::vector<int> fronteras;
  std::vector<PuntuacionPalabra> palabras;
};

// Builds the exported result of a verification and registers it as owned by `contexto`.
ResultadoUV *crea_resultado(const ContextoUV *contexto, const VocabularioUV &vocabulario,
                            const std::vector<FraseVerificada> &frases);
// Releases a registered result (ignored when it is not, e.g. already released).
void libera_resultado_registrado(ResultadoUV *resultado);
// Releases the result of `contexto` if it is still registered as its own.
void libera_resultado_de(const ContextoUV *contexto, ResultadoUV *resultado);

}  // namespace vesquil

#endif
