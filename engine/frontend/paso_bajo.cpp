#include "paso_bajo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sendrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The modified Bessel function of the first kind, order 0 (its series converges fast for the
// arguments of a Kaiser window).
double bessel_i0(double x) {
  double suma = 1.0, termino = 1.0;
  for (int k = 1; k < 50; ++k) {
    termino *= (x / (2.0 * k)) * (x / (2.0 * k));
    suma += termino;
    if (termino < 1e-12 * suma) break;
  }
  return suma;
}

}  // namespace

std::unique_ptr<PasoBajo> PasoBajo::crear(double corte_hz, double frecuencia_hz, int max_muestras,
                                          std::string *error) {
  const double nyquist = frecuencia_hz / 2.0;
  if (!(std::isfinite(corte_hz) && corte_hz >= kTransicionHz && corte_hz <= nyquist - kTransicionHz) ||
      max_muestras < 1) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "    ERROR:   Corte del filtro paso bajo no valido: %g Hz (entre %g y %g)\n",
                  corte_hz, kTransicionHz, nyquist - kTransicionHz);
    *error = buf;
    return nullptr;
  }
  // Kaiser's formulas: the length for the attenuation over the transition band, and beta.
  const double a = kAtenuacionDb;
  const double ancho = 2.0 * kPi * kTransicionHz / frecuencia_hz;
  int n = static_cast<int>(std::ceil((a - 8.0) / (2.285 * ancho))) + 1;
  if (n % 2 == 0) ++n;  // odd: a whole-sample delay
  const double beta = 0.1102 * (a - 8.7);
  const double fc = corte_hz / frecuencia_hz;  // cycles per sample
  const int m = (n - 1) / 2;
  std::vector<double> h(n);
  double suma = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = i - m;
    const double sinc = t == 0 ? 2.0 * fc : std::sin(2.0 * kPi * fc * t) / (kPi * t);
    const double r = t / m;
    h[i] = sinc * bessel_i0(beta * std::sqrt(1.0 - r * r)) / bessel_i0(beta);
    suma += h[i];
  }
  std::vector<float> hf(n);
  for (int i = 0; i < n; ++i) hf[i] = static_cast<float>(h[i] / suma);  // unit gain at 0 Hz
  return std::unique_ptr<PasoBajo>(new PasoBajo(std::move(hf), max_muestras));
}

PasoBajo::PasoBajo(std::vector<float> h, int max_muestras)
    : h_(std::move(h)),
      historia_(h_.size() - 1 + static_cast<size_t>(max_muestras), 0.0f) {
  double g = 0.0;
  for (float c : h_) g += std::fabs(double(c));
  ganancia_maxima_ = g;
}

void PasoBajo::reiniciar() { std::fill(historia_.begin(), historia_.end(), 0.0f); }

void PasoBajo::filtrar(const short *entrada, int cuantas, float *salida) {
  const int n = coeficientes(), previas = n - 1, m = retardo();
  float *x = historia_.data();
  for (int i = 0; i < cuantas; ++i) x[previas + i] = static_cast<float>(entrada[i]);
  // Output i: the newest sample is x[previas + i], the oldest x[i]; the taps are symmetric.
  const float *h = h_.data();
  for (int i = 0; i < cuantas; ++i) {
    const float *v = x + i;
    float y = h[m] * v[m];
    for (int k = 0; k < m; ++k) y += h[k] * (v[k] + v[n - 1 - k]);
    salida[i] = y;
  }
  // Keep the newest n-1 samples for the next call.
  std::copy(x + cuantas, x + cuantas + previas, x);
}

}  // namespace sendrel
