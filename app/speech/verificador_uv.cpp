/*
 * Scores a recognised sentence and turns the score of one word into a verdict. Inicializar loads
 * the context, Verificar leaves a result in it, and Decision judges that result. The caller writes
 * the sentence with EscribirFraseVerificacion before each Verificar.
 */
#include "verificador_uv.h"

#include <algorithm>
#include <cmath>

#include "rutas.h"

namespace quorvel {

CVerificadorUV::CVerificadorUV() = default;

CVerificadorUV::~CVerificadorUV() { Liberar(); }

int CVerificadorUV::Inicializar(std::string_view fichero) {
  if (inicializado) return 0;
  contexto = ContextoUV{};
  const std::string nombre = RutaNativa(fichero);  // opened as it is named on disk
  const int codigo = inicializa_UV(&contexto, nombre.c_str());
  if (codigo == 0) {
    inicializado = 1;
  } else {
    libera_UV(&contexto);  // harmless on a failed load; nothing may stay behind
    contexto = ContextoUV{};
  }
  return codigo;
}

int CVerificadorUV::Verificar() {
  if (!inicializado) return -1;
  // The result of the previous run is released before the next one; pointer and flag are cleared
  // together so that it cannot be released twice.
  if (resultadoRetenido) {
    libera_resultado(contexto.resultado, contexto.vocabulario.palabras);
    contexto.resultado = nullptr;
    resultadoRetenido = 0;
  }
  const int codigo = calcula_confidencia(&contexto);
  if (codigo == 0 && contexto.resultado) {
    resultadoRetenido = 1;
    return 0;
  }
  resultadoRetenido = 0;
  // Success without a result becomes 609, so 0 means that Decision has a result to read.
  return codigo == 0 ? 609 : codigo;
}

// Mean with the two end phones at half weight, so the weights add up to m - 1: scores 0.2, 0.6,
// 0.4 give (0.1 + 0.2 + 0.6) / 2 = 0.45. A single phone is returned as it is, since m - 1 would be
// zero.
double PuntuacionPalabra(const float *s, int m) {
  if (m == 1) return s[0];
  double suma = 0.5 * s[0] + 0.5 * s[m - 1];
  for (int i = 1; i < m - 1; ++i) suma += s[i];
  return suma / (m - 1);
}

double PuntuacionDecisiva(const ResultadoUV &r, const VocabularioUV &voc, int *fonemas,
                          double *bucle, int ultima) {
  if (r.num_frases < 1 || !r.num_palabras || !r.palabras || !r.puntuaciones_fonema ||
      !r.palabras[0] || !r.puntuaciones_fonema[0])
    return std::nan("");
  const int n = r.num_palabras[0];
  // Walks back from ultima, capped at the last word, to the nearest word that has phones and
  // scores; only that word counts. With four words, ultima 9 starts at index 3, as does -1.
  for (int i = ultima >= 0 ? std::min(ultima, n - 1) : n - 1; i >= 0; --i) {
    const int indice = r.palabras[0][i];
    if (indice < 0 || indice >= voc.num_palabras || !voc.palabras) continue;
    const int m = voc.palabras[indice].num_fonemas;
    if (m <= 0) continue;  // a filler word: no phones, nothing to judge
    const float *s = r.puntuaciones_fonema[0][i];
    if (!s) continue;
    if (fonemas) *fonemas = m;
    if (bucle) *bucle = r.bucles && r.bucles[0] ? r.bucles[0][i] : 0.0;
    return PuntuacionPalabra(s, m);
  }
  return std::nan("");
}

// A one-phone word must exceed the threshold, a longer one may equal it.
bool PasaFonemas(double p, int m) { return m == 1 ? p > kUmbralAceptacion : p >= kUmbralAceptacion; }

Juicio JuzgarResultado(const ResultadoUV &r, const VocabularioUV &voc, int ultima) {
  int m = 0;
  double bucle = 0;
  const double p = PuntuacionDecisiva(r, voc, &m, &bucle, ultima);
  // NaN means that no word could be scored, which differs from a low score: JuzgarFrase lets the
  // first stand and tries the second again with seseo.
  if (std::isnan(p)) return Juicio::SinRespuesta;
  // The loop's score is kept as a float: compared at that precision, a score at the threshold
  // passes whatever the threshold's rounding.
  const bool mala =
      !PasaFonemas(p, m) || static_cast<float>(bucle) < static_cast<float>(kUmbralBucle);
  return mala ? Juicio::Rechazada : Juicio::Aceptada;
}

Juicio CVerificadorUV::Decision(int ultima) const {
  // Only a result this context still holds from a successful verification is judged.
  if (!inicializado || !resultadoRetenido || !contexto.resultado) return Juicio::SinRespuesta;
  return JuzgarResultado(*contexto.resultado, contexto.vocabulario, ultima);
}

void CVerificadorUV::Liberar() {
  if (!inicializado) return;
  libera_UV(&contexto);
  contexto = ContextoUV{};
  inicializado = 0;
  resultadoRetenido = 0;
}

void EscribirFraseVerificacion(std::string_view frase, std::string_view ruta) {
  std::string t = "1\n";
  t += frase;
  EscribirArchivoAtomico(ruta, t);
}

}  // namespace quorvel
