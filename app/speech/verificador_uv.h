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

  // The decision on the result of the last Verificar, judged by the last word that has phones
  // (trailing filler words have none): its score is the mean of its phone scores, first and
  // last phone weighing one half (one phone: its own score, the threshold itself counting as
  // below); below kUmbralAceptacion rejects. Bad words before it do not change the decision. A result without any word
  // that has phones is no answer. Without a result of a successful Verificar: SinRespuesta.
  Juicio Decision() const;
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

// The score below which an answer is rejected (see Decision). Chosen on human speakers the
// models never heard (make eval-models, scripts/corpus/CORPUS.md): at zero the verifier turned
// away a third of the right answers the recogniser had found; at -1.5 nearly all pass while
// fewer than one wrong answer, other phrase or noise in 20 does. Lower lets through more wrong
// answers than right ones.
inline constexpr double kUmbralAceptacion = -1.5;

// The score of the last word with phones in the first sentence of a verification result (its
// number of phones in *fonemas when given), or NaN when the sentence has no such word.
double PuntuacionDecisiva(const ResultadoUV &resultado, const VocabularioUV &vocabulario,
                          int *fonemas = nullptr);

// The decision on the first sentence of a verification result with the vocabulary it indexes.
Juicio JuzgarResultado(const ResultadoUV &resultado, const VocabularioUV &vocabulario);

// Writes the sentence file the verifier reads: "1", LF, the sentence (no line end).
// Throws ErrorArchivo when it cannot be written.
void EscribirFraseVerificacion(std::string_view frase, std::string_view ruta = "cosas\\tmp\\frase.gui");

}  // namespace quorvel

#endif
