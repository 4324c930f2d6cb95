// Observations of an utterance computed by the recogniser's own front-end, so training and
// recognition see the same numbers.
#ifndef ENTRENADOR_RASGOS_H
#define ENTRENADOR_RASGOS_H

#include <string>
#include <vector>

#include "modelos_hmm.h"
#include "wav.h"

namespace entrenador {

struct Rasgos {
  std::vector<float> obs;      // tramas x kDim
  std::vector<float> energia;  // per observation, log energy of its frame (dB), for the flat start
  int tramas = 0;
};

// MFCC_OLD with 13 parameters, 25 ms frames every 10 ms, running cepstral mean with memory
// 0.99, the configuration the application writes. The running mean starts from the mean of
// this utterance's own cepstra, the state a recogniser reaches after a few turns with the same
// voice and microphone (cms.ini carries it between sessions). 16 kHz only.
// `banda` is the band the mel filters cover (the recogniser's -W; 0 and 0: the whole band): the
// models must be trained on the band they are used with.
struct Banda {
  float inferior = 0, superior = 0;
  int filtros = 24;  // the recogniser's -o
  float deformacion = 1;  // the recogniser's -j (a training copy's vocal-tract warp)
};
bool calcular_rasgos(const Audio &audio, Rasgos &r, std::string &error, const Banda &banda = {});

// The analysis a model folder was trained on, kept beside its models as CARPETA/analisis.flg
// in the recogniser's own options ("-W300-3400", "-o 16"), so the game's flags and the
// trainer's other commands analyse as the models were trained. The default analysis writes no
// file (and removes an old one). lee_analisis leaves `b` alone when there is no file, and is
// false with a message for one holding anything else.
bool escribe_analisis(const std::string &carpeta, const Banda &b, std::string &error);
bool lee_analisis(const std::string &carpeta, Banda &b, std::string &error);

// The observations of a parameter file the recogniser wrote for the verifier on a turn
// (cosas/tmp/params.prm: an int32 count n, then n floats per frame of the static vector as the
// analysis gave it, before any mean is subtracted), rebuilt with the verifier's own reader into
// the recogniser's layout with the utterance mean of the cepstra subtracted, as the models were
// trained and as the verifier reads the same file. `energia` is the file's energy term of each
// frame. False with a message for a file that is not one, or
// whose vectors do not make observations of the models' size.
bool leer_parametros(const std::string &ruta, Rasgos &r, std::string &error);

}  // namespace entrenador

#endif
