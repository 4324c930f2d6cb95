// The verifier's context for one game: it checks the last recognised sentence against the
// speech it came from and judges the answer by the phone scores of its last real word.
#ifndef QUORVEL_VERIFICADOR_UV_H
#define QUORVEL_VERIFICADOR_UV_H

#include <string>
#include <string_view>

#include "vesquil.h"

namespace quorvel {

// How a recognised sentence is judged.
enum class Juicio {
  Aceptada,     // the answer stands
  Rechazada,    // the last word with phones scored below the threshold: heard, not well enough
  SinRespuesta  // nothing to judge: "<NO_FIN_GRAMATICA>", an empty sentence or only filler
};

class CVerificadorUV {
 public:
  CVerificadorUV();
  virtual ~CVerificadorUV();
  CVerificadorUV(const CVerificadorUV &) = delete;
  CVerificadorUV &operator=(const CVerificadorUV &) = delete;

  // 0 (ready) or the verifier's code (601..609). Call Liberar before initialising again.
  // ficheroFlags is a content path (1252, RutaNativa).
  int Inicializar(std::string_view ficheroFlags);
  int Inicializado() const { return inicializado; }

  // Verifies the sentence of cosas\tmp\frase.gui against the last parameter file: -1 when not
  // initialised, else 0 or the verifier's code. The previous result is released first.
  int Verificar();

  // The decision on the result of the last Verificar, judged by the deciding word: the last
  // word that has phones up to word `ultima` of the sentence (the phrase's last word, 0-based;
  // the words after it are fillers), or without it (negative) the last word that has phones.
  // Fillers have none, but the verifier looks words up by spelling, and a filler spelled like
  // a word of the theme ("u" of "la letra u") finds that word's: the game gives the phrase's
  // end (CServicioJuego::Frase). Its score is the mean of its phone scores, first and last phone weighing one half
  // (one phone: its own score, the threshold itself counting as below); below
  // kUmbralAceptacion rejects, and so does its score against a free loop of phones below
  // kUmbralBucle. Bad words before it do not change the decision. A result without such a word
  // is no answer. Without a result of a successful Verificar: SinRespuesta.
  Juicio Decision(int ultima = -1) const;
  // 1 when Decision() is Aceptada, else 0.
  int Aceptada() const { return Decision() == Juicio::Aceptada ? 1 : 0; }

  // Releases the context (and a result still held). Harmless when not initialised.
  void Liberar();

  // Read-only view of the context, for tests and diagnostics.
  const ContextoUV &Contexto() const { return contexto; }

 private:
  int resultadoRetenido = 0;
  int inicializado = 0;
  ContextoUV contexto{};
};

// The score of one word from its m phone scores as described above (m > 0).
double PuntuacionPalabra(const float *puntuaciones, int m);

// The two scores below which an answer is rejected (see Decision), chosen on human speakers
// the models never heard (make eval-models, scripts/corpus/CORPUS.md). The phone scores tell
// each phone from the single phone that fits its own frames best, so a wrong answer whose
// phones each fit their stretch passes them; the free loop lets any sequence of phones explain
// the word's frames, and another sentence said there is explained far better by it than by
// the answer. With the loop deciding, the phone scores only turn away what fits nowhere: at
// -4 they change no turn of the evaluation. The loop's threshold is the lowest that lets no
// more synthetic rhymes through (the wrong word said after "esto es", gato for pato:
// juicio_juego_bench) than -2.6 did before: with the recogniser's low-pass filter and the bound
// on fillers per side (kMaxRellenoLado), -2.9 per frame scores nine more right answers of
// unheard voices of 372 at 16 kHz and six more through a telephone band, with fewer wrong ones
// in both; the rhymes start passing below it.
inline constexpr double kUmbralAceptacion = -4.0;
inline constexpr double kUmbralBucle = -2.9;

// The score of the deciding word (see Decision) in the first sentence of a verification result
// (its number of phones in *fonemas, and its score against the free loop of phones in *bucle,
// when given), or NaN when the sentence has no such word.
double PuntuacionDecisiva(const ResultadoUV &resultado, const VocabularioUV &vocabulario,
                          int *fonemas = nullptr, double *bucle = nullptr, int ultima = -1);

// Whether a word of m phones with this phone score passes kUmbralAceptacion (one phone: the
// threshold itself counts as below).
bool PasaFonemas(double puntuacion, int fonemas);

// The decision on the first sentence of a verification result with the vocabulary it indexes.
Juicio JuzgarResultado(const ResultadoUV &resultado, const VocabularioUV &vocabulario,
                       int ultima = -1);

// Writes the sentence file the verifier reads: "1", LF, the sentence (no line end).
// Throws ErrorArchivo when it cannot be written.
void EscribirFraseVerificacion(std::string_view frase, std::string_view ruta = "cosas\\tmp\\frase.gui");

}  // namespace quorvel

#endif
