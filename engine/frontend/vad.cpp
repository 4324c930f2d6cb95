#include "vad.h"

#include <cmath>

namespace sendrel {

namespace {
constexpr double kMinimo = 2.45e-308;
constexpr double kDbFondoEscala = 90.3;  // power of a full-scale 16-bit signal
constexpr int kHuecoMaximo = 10;         // unvoiced frames a run of voice may hold before speech
}  // namespace

double energia_db(const float *s, int n) {
  double suma = 0;
  for (int i = 0; i < n; ++i) suma += double(s[i]) * s[i];
  double media = n > 0 ? suma / n : 0;
  return media < kMinimo ? -1e10 : 10.0 * std::log10(media);
}

int vad_simple(EstadoVad &e, float &umbral_vad, float umbral_energia, int tramas_silencio,
               const float *senal, int L) {
  double db = energia_db(senal, L);
  if (e.esperando && e.tramas_sin_voz == 0) umbral_vad = float(kDbFondoEscala - umbral_energia);
  e.trama_sonora = db >= umbral_vad;
  if (e.trama_sonora) {
    if (e.esperando) {
      e.voz_iniciada = 1;
      e.esperando = 0;
    }
    e.tramas_sin_voz = 0;
  } else {
    if (e.esperando) return 0;
    ++e.tramas_sin_voz;
  }
  return e.tramas_sin_voz <= tramas_silencio;
}

int vad_frecuencia(EstadoVad &e, float &umbral_vad, float umbral_energia, int tramas_silencio,
                   const float *filtros_log, int M) {
  // Filters 2 .. M-1 (1-based), back from the logarithm to magnitudes.
  double d = 0;
  for (int m = 2; m <= M - 1; ++m) d += std::exp(double(filtros_log[m - 1]));
  d /= M;
  double db = d < kMinimo ? -1e10 : 10.0 * std::log10(d);

  if (e.esperando && e.tramas_sin_voz < 3) {
    // Learning the noise floor over the first three frames.
    if (e.tramas_sin_voz == 0) e.acumulador = 0;
    e.acumulador += d;
    if (e.tramas_sin_voz == 2) {
      // A floor of digital silence would give -inf; it keeps the -1e10 of a silent frame instead.
      double ruido = e.acumulador / 3;
      umbral_vad = float(umbral_energia + (ruido < kMinimo ? -1e10 : 10.0 * std::log10(ruido)));
    }
    e.trama_sonora = 0;
    ++e.tramas_sin_voz;
    return 0;
  }

  if (db + 2.0 * umbral_energia < umbral_vad) umbral_vad *= 0.96875f;
  e.trama_sonora = db >= umbral_vad;
  if (e.trama_sonora) {
    e.hueco = 0;
    if (++e.contador_voz > 20) {
      e.voz_iniciada = 1;
      e.esperando = 0;
    }
    e.tramas_sin_voz = 3;
  } else {
    // Speech starts after 21 voiced frames. A word said briskly has no such run: the closure of
    // a stop cuts "gato" into 16 and 10 voiced frames. So while waiting, a gap of a few unvoiced
    // frames does not break the run (its frames do not count); a longer one does, and a click
    // still never starts the utterance.
    if (!e.esperando || ++e.hueco > kHuecoMaximo) e.contador_voz = 0;
    if (e.esperando) return 0;
    ++e.tramas_sin_voz;
  }
  return e.tramas_sin_voz <= tramas_silencio && e.voz_iniciada;
}

}  // namespace sendrel
