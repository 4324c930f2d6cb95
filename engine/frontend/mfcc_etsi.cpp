/*
 * Turns one frame of audio into twelve cepstra and an energy term. A factory picks the frame
 * geometry for the sampling rate and precomputes the window, the triangular mel weights and the
 * cosine table, so that the per-frame call only multiplies, sums and compresses. That call runs
 * energy, pre-emphasis and window, FFT magnitudes, mel channels and cosine transform in this
 * order, each stage reading what the one before left in member buffers. Those buffers are
 * overwritten by every frame, so one object cannot serve two threads at once.
 */
#include "mfcc_etsi.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace sendrel {

namespace {

double mel(double f) { return 2595.0 * std::log10(1.0 + f / 700.0); }
double mel_inversa(double m) { return 700.0 * (std::pow(10.0, m / 2595.0) - 1.0); }

}  // namespace

bool MfccEtsi::geometria(double frec_khz, Geometria *g) {
  // The comparison is exact and in kHz: 11.025 or 8000 is refused, and *g is then left untouched.
  if (frec_khz == 8.0) {
    *g = {200, 80, 256};
  } else if (frec_khz == 11.0) {
    *g = {256, 110, 256};
  } else if (frec_khz == 16.0) {
    *g = {400, 160, 512};
  } else {
    return false;
  }
  return true;
}

MfccEtsi::MfccEtsi(const Geometria &g, bool raiz, float exponente)
    : g_(g), raiz_(raiz), exponente_(exponente), fft_(g.tamano_fft) {}

std::unique_ptr<MfccEtsi> MfccEtsi::crear(double frec_khz, bool raiz, float exponente,
                                          std::string *error) {
  Geometria g;
  if (!geometria(frec_khz, &g)) {
    if (error) {
      char texto[96];
      std::snprintf(texto, sizeof texto, "    ERROR:   Invalid sampling frequency '%d'!\r\n",
                    static_cast<int>(frec_khz));
      *error = texto;
    }
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<MfccEtsi> p(new MfccEtsi(g, raiz, exponente));
  const int l = g.long_ventana, fftl = g.tamano_fft;
  const double pi = std::numbers::pi;

  p->ventana_.resize(l);
  for (int i = 0; i < l; ++i)
    p->ventana_[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * pi * i / (l - 1)));

  // Channel edges: centre bins cbin_1..cbin_23 equally spaced on the mel scale between 64 Hz and
  // fs/2, rounded to the nearest bin; cbin_0 is the bin of 64 Hz and cbin_24 = FFTL/2.
  const double fs = frec_khz * 1000.0;
  int cbin[kCanales + 2];
  // At 8 kHz, 64 / 8000 * 256 = 2.048, which gives bin 2.
  cbin[0] = static_cast<int>(std::lround(kFrecInicio / fs * fftl));
  cbin[kCanales + 1] = fftl / 2;
  const double m0 = mel(kFrecInicio), m1 = mel(fs / 2.0);
  for (int i = 1; i <= kCanales; ++i) {
    const double fc = mel_inversa(m0 + (m1 - m0) * i / (kCanales + 1));
    cbin[i] = static_cast<int>(std::lround(fc / fs * fftl));
  }
  // Channel k rises over cbin_(k-1)..cbin_k with (i - cbin_(k-1) + 1)/(cbin_k - cbin_(k-1) + 1)
  // and falls over cbin_k+1..cbin_(k+1) with 1 - (i - cbin_k)/(cbin_(k+1) - cbin_k + 1).
  for (int k = 1; k <= kCanales; ++k) {
    // At 8 kHz channel 1 has a = 2, c = 4, b = 6, hence weights 1/3, 2/3, 1, 2/3, 1/3: the peak is
    // 1 and neither end bin is zero.
    const int a = cbin[k - 1], c = cbin[k], b = cbin[k + 1];
    p->primer_bin_.push_back(a);
    p->num_bins_.push_back(b - a + 1);
    // Taken before this channel's weights are appended, and kept as an offset because pesos_ may
    // reallocate as it grows.
    p->inicio_pesos_.push_back(static_cast<int>(p->pesos_.size()));
    for (int i = a; i <= c; ++i)
      p->pesos_.push_back(static_cast<float>(static_cast<double>(i - a + 1) / (c - a + 1)));
    for (int i = c + 1; i <= b; ++i)
      p->pesos_.push_back(static_cast<float>(1.0 - static_cast<double>(i - c) / (b - c + 1)));
  }

  p->dct_.resize(kCoeficientes * kCanales);
  for (int i = 1; i <= kCoeficientes; ++i)
    for (int j = 1; j <= kCanales; ++j)
      p->dct_[(i - 1) * kCanales + (j - 1)] =
          static_cast<float>(std::cos(pi * i / kCanales * (j - 0.5)));

  p->buffer_.assign(fftl, 0.0f);
  // The extra bin is fs/2, which the last channel reads.
  p->re_.assign(fftl / 2 + 1, 0.0f);
  p->im_.assign(fftl / 2 + 1, 0.0f);
  p->magnitud_.assign(fftl / 2 + 1, 0.0f);
  p->canales_.assign(kCanales, 0.0f);
  return p;
}

void MfccEtsi::calcular(const float *trama, float previa, float *estatico) {
  const int l = g_.long_ventana, fftl = g_.tamano_fft;
  // Energy comes from the samples before pre-emphasis and windowing, summed in double.
  double e = 0.0;
  for (int i = 0; i < l; ++i) e += static_cast<double>(trama[i]) * trama[i];
  energia_ = e;

  float *s = buffer_.data();
  s[0] = (trama[0] - kPreenfasis * previa) * ventana_[0];
  for (int i = 1; i < l; ++i) s[i] = (trama[i] - kPreenfasis * trama[i - 1]) * ventana_[i];
  // Clears what the previous transform may have left; at 11 kHz L equals the FFT size and nothing
  // is padded.
  for (int i = l; i < fftl; ++i) s[i] = 0.0f;

  fft_.transformar(s, re_.data(), im_.data());
  for (int k = 0; k <= fftl / 2; ++k)
    magnitud_[k] = std::sqrt(re_[k] * re_[k] + im_[k] * im_[k]);

  for (int k = 0; k < kCanales; ++k) {
    const float *w = pesos_.data() + inicio_pesos_[k];
    const float *mag = magnitud_.data() + primer_bin_[k];
    double suma = 0.0;
    for (int i = 0; i < num_bins_[k]; ++i) suma += static_cast<double>(w[i]) * mag[i];
    // The log branch tests the sum before taking the logarithm, so an empty channel gives -50
    // rather than minus infinity.
    if (raiz_)
      canales_[k] = static_cast<float>(std::pow(suma, static_cast<double>(exponente_)));
    else
      canales_[k] = static_cast<float>(suma < std::exp(kSuelo) ? kSuelo : std::log(suma));
  }

  // Row 0 of the table is c1; c0 is never computed.
  for (int i = 0; i < kCoeficientes; ++i) {
    const float *fila = dct_.data() + i * kCanales;
    float c = 0.0f;
    for (int j = 0; j < kCanales; ++j) c += canales_[j] * fila[j];
    estatico[i] = raiz_ ? c / kDivisorRaiz : c;
  }
  if (raiz_)
    estatico[kCoeficientes] = static_cast<float>(std::pow(e, static_cast<double>(exponente_)));
  else
    estatico[kCoeficientes] = static_cast<float>(e < std::exp(kSuelo) ? kSuelo : std::log(e));
}

}  // namespace sendrel
