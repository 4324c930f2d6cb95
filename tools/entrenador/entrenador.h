// The training recipe: flat start on three-state phones, Viterbi re-estimation, sub-phoneme
// units seeded from the phones, then mixture splitting while held-out accuracy improves.
#ifndef ENTRENADOR_ENTRENADOR_H
#define ENTRENADOR_ENTRENADOR_H

#include <string>
#include <vector>

#include "alineador.h"
#include "discriminativo.h"
#include "modelos_hmm.h"
#include "rasgos.h"

namespace entrenador {

struct Enunciado {
  std::string ruta, conjunto, locutor, texto;
  std::vector<std::vector<std::string>> fonemas;  // per word
  std::vector<float> obs;
  std::vector<float> energia;
  int tramas = 0;
  bool activo = true;  // false once rejected (no transcription, no alignment, outlier)
};

struct Opciones {
  int hilos = 2;
  int iter_fonemas = 5;
  int iter_subfonemas = 3;
  int iter_mezclas = 3;
  int max_gauss = 8;
  double min_tramas_contexto = 30;  // below this a context unit shares its phone's state
  double tramas_por_gauss = 50;     // a state is split only with this many frames per Gaussian
  double var_minima_relativa = 0.01;  // variance floor, a share of the global variance (--suelo-varianza, in thousandths)
  Banda banda;  // band of the mel filters (the recogniser's -W)
  // Vocal-tract-length perturbation: every training utterance (each copy of a repeated one on
  // its own) is analysed with a warp drawn from 1 ± vtlp % by a hash of its path and place.
  int vtlp = 0;
  // Speakers (name prefixes, e.g. "sint:es-419") who say "c" before e/i and "z" as "s": their
  // labels take /s/ where the converter, which spells Castilian, writes /T/.
  std::vector<std::string> seseo;
  bool silencioso = false;
};

// The warp of the training utterance at `lugar` of the manifest (a repeated line is another
// place, so another warp) for --vtlp: uniform over 1 ± porciento %, from a hash of both.
float deformacion_vtlp(const std::string &ruta, int lugar, int porciento);

struct Cifras {
  int gauss = 0;
  // Held-out one-word utterances recognised among every one-word text of the corpus.
  double acierto_palabras = 0;
  int palabras_evaluadas = 0;
  int candidatos = 0;
  // Held-out sentences told apart among every held-out sentence text (all, and human speech).
  double acierto_frases = 0, acierto_frases_humanas = 0;
  int frases_evaluadas = 0, frases_humanas = 0, candidatas_frases = 0;
  double log_vero_trama = 0;  // held-out forced alignment, natural log per frame
};

struct Resultado {
  ConjuntoModelos modelos;
  std::vector<int> modelo_de_unidad;  // tying for the units file
  std::vector<Cifras> por_mezclas;    // one row per number of Gaussians tried
  Cifras mejor;
  int entrenamiento = 0, evaluacion = 0, rechazados = 0;
  double horas_entrenamiento = 0, horas_evaluacion = 0;
};

// Reads the manifest (path, set, speaker, converter text; tab-separated), computes the
// features and the transcriptions. Unreadable files and texts the converter refuses are
// reported and left out. False only when nothing usable remains.
bool cargar_corpus(const std::string &manifiesto, const Opciones &op,
                   std::vector<Enunciado> &corpus, std::string &error);

bool entrenar(std::vector<Enunciado> &corpus, const Opciones &op, Resultado &res,
              std::string &error);

// Frame discrimination of a model set as the engine loads it (a model shared by several units
// is one state: cargar_con_motor with its units mapping), on the corpus's "entrenamiento"
// utterances, less those the training would reject (aligned far below their source's): each
// pass aligns them, shares every frame among the models by posterior and
// moves the Gaussians (discriminativo.h). The phones' own three-state models are left as they
// are. False with a message when nothing aligns.
bool discriminar(ConjuntoModelos &m, std::vector<Enunciado> &corpus, const Opciones &op,
                 const OpcionesDiscriminativas &od, std::string &error);

// Held-out figures of a model set (every utterance whose set is "evaluacion").
Cifras evaluar(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus, const Opciones &op);

// Best-scoring graph of `candidatos` (one per candidate text, built with
// construir_grafo(..., Topologia::Subfonemas)) for one utterance; -1 if none fits.
using Texto = std::vector<std::vector<std::string>>;
int reconocer(const ConjuntoModelos &m, const Enunciado &e, const std::vector<Grafo> &candidatos,
              CacheEmisiones &cache);

// Shares the state of every sub-phoneme unit seen fewer than `min_tramas` frames with the
// matching state of its phone (entry, middle, exit) and returns the units-file mapping.
std::vector<int> atar_raros(ConjuntoModelos &m, const std::vector<double> &tramas_unidad,
                            double min_tramas);

}  // namespace entrenador

#endif
