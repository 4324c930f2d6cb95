#include "mfcc_old.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sendrel {

namespace {

double mel(double frec) { return 1127.0 * std::log(1.0 + frec / 700.0); }
double hz(double m) { return 700.0 * (std::exp(m / 1127.0) - 1.0); }

}  // namespace

double MfccOld::centro_deformado(double frec, double alfa, double f_sup) {
  const double codo = kCodoDeformacion * f_sup;
  if (frec <= codo) return alfa * frec;
  return alfa * codo + (f_sup - alfa * codo) * (frec - codo) / (f_sup - codo);
}

int MfccOld::tamano_fft(int long_ventana) {
  int f = 2;
  while (f < long_ventana) {
    f *= 2;
    if (f > kTamanoFftMax) return 0;
  }
  return f;
}

MfccOld::MfccOld(int l, int f, int m, int n, float a)
    : l_(l), f_(f), m_(m), n_(n), preenfasis_(a), fft_(f) {}

std::unique_ptr<MfccOld> MfccOld::crear(int long_ventana, double frec_hz, int num_filtros,
                                        int num_param, float preenfasis, std::string *error,
                                        double banda_inferior, double banda_superior,
                                        double alfa) {
  const int l = long_ventana;
  if (l < 2 || num_filtros < 1 || num_param < 2 || !(frec_hz > 0.0)) {
    if (error) *error = "Geometria de analisis no valida";
    return nullptr;
  }
  const double f_sup = banda_superior > 0.0 ? banda_superior : frec_hz / 2.0;
  if (!(banda_inferior >= 0.0) || !(f_sup > banda_inferior) || f_sup > frec_hz / 2.0) {
    if (error) *error = "Banda de analisis no valida";
    return nullptr;
  }
  // The bounds hold for the float a flags file gives (1.2f lies a little above 1.2).
  if (!(alfa >= kAlfaMin - 1e-6 && alfa <= kAlfaMax + 1e-6)) {
    if (error) *error = "Factor de deformacion de frecuencia no valido";
    return nullptr;
  }
  const int f = tamano_fft(l);
  if (f == 0) {
    // A frame longer than the largest transform cannot be analysed whole.
    if (error) *error = "El tama\xf1o de trama de entrada es demasiado largo para el analisis MF\n";
    return nullptr;
  }
  const int m = num_filtros, n = num_param;
  std::unique_ptr<MfccOld> p(new MfccOld(l, f, m, n, preenfasis));

  // Hamming window; the step 2π/(L-1) and each product i·step are rounded to float.
  const float paso = static_cast<float>(2.0 * std::numbers::pi / (l - 1));
  p->ventana_.resize(l);
  for (int i = 0; i < l; ++i) {
    const float angulo = static_cast<float>(i) * paso;
    p->ventana_[i] = static_cast<float>(0.54 - 0.46 * std::cos(angulo));
  }

  // Mel filterbank: centres c_i = mel(fs/2)·i/(M+1), c_0 = 0 over the whole band; over a
  // narrower band c_i = mel(lo) + (mel(hi) - mel(lo))·i/(M+1). Each bin goes to the filter below
  // it (largest i with c_i < mel(bin)), found by a forward scan since bins rise in frequency;
  // bins outside [c_0, c_M+1] go wholly to the unused accumulator 0. A warp (alfa != 1) moves
  // the inner centres c_1..c_M through centro_deformado in Hz; the edges stay.
  std::vector<double> &centro = p->centro_;
  centro.resize(m + 2);
  const bool banda_entera = banda_inferior == 0.0 && f_sup == frec_hz / 2.0;
  const double mel_max = mel(f_sup);
  const double mel_min = banda_entera ? 0.0 : mel(banda_inferior);
  for (int i = 0; i <= m + 1; ++i)
    centro[i] = banda_entera ? mel_max * i / (m + 1) : mel_min + (mel_max - mel_min) * i / (m + 1);
  if (alfa != 1.0) {
    for (int i = 1; i <= m; ++i) centro[i] = mel(centro_deformado(hz(centro[i]), alfa, f_sup));
    // Below the band's lower edge a filter would have no width left.
    if (!(centro[1] > centro[0])) {
      if (error) *error = "Factor de deformacion de frecuencia no valido para la banda";
      return nullptr;
    }
  }
  p->filtro_bin_.assign(f / 2, 0);
  p->peso_bin_.assign(f / 2, 0.0f);
  int lb = 0;
  for (int k = 1; k < f / 2; ++k) {
    const double mk = mel(k * frec_hz / f);
    if (!banda_entera && (mk < centro[0] || mk >= centro[m + 1])) {
      p->filtro_bin_[k] = 0;
      p->peso_bin_[k] = 1.0f;
      continue;
    }
    while (lb + 1 <= m && centro[lb + 1] < mk) ++lb;
    p->filtro_bin_[k] = lb;
    p->peso_bin_[k] = static_cast<float>((centro[lb + 1] - mk) / (centro[lb + 1] - centro[lb]));
  }

  // DCT: θ_i = i·π/M rounded to float.
  p->dct_.resize(static_cast<size_t>(n - 1) * m);
  for (int i = 1; i <= n - 1; ++i) {
    const float theta = static_cast<float>(i * std::numbers::pi / m);
    for (int j = 1; j <= m; ++j)
      p->dct_[static_cast<size_t>(i - 1) * m + (j - 1)] =
          static_cast<float>(std::cos((j - 0.5) * theta));
  }
  p->raiz_2_m_ = static_cast<float>(std::sqrt(2.0 / m));

  p->buffer_.assign(f, 0.0f);
  p->re_.assign(f / 2 + 1, 0.0f);
  p->im_.assign(f / 2 + 1, 0.0f);
  p->filtros_.assign(m + 2, 0.0f);
  p->otros_filtros_.assign(m + 2, 0.0f);
  return p;
}

void MfccOld::calcular(const float *trama, float *estatico) {
  const int l = l_;
  double e = 0.0;
  for (int i = 0; i < l; ++i) e += static_cast<double>(trama[i]) * trama[i];
  energia_ = e;
  // ln E floored at E = 1, as the filter outputs are (ln max(p, 1)). Digital silence once gave
  // ln E = -1e10, deltas of ±3e8 and every state the likelihood floor, and with it a search whose
  // paths all fell out of the beam: 50 ms of zeros at the start of a file gave no result. A frame
  // of real signal, however quiet, is far above E = 1 (an RMS of 0.05).
  const double ln_e = std::log(std::max(e, 1.0));

  float *fb = filtros_.data();
  filtrar_mel(trama, fb);
  for (int i = 0; i < n_ - 1; ++i) estatico[i] = cepstro(fb, i);
  estatico[n_ - 1] = static_cast<float>(0.1 * ln_e);
}

float MfccOld::segundo_cepstro(const float *trama) {
  float *fb = otros_filtros_.data();
  filtrar_mel(trama, fb);
  return cepstro(fb, 1);
}

void MfccOld::filtrar_mel(const float *trama, float *fb) {
  const int l = l_;
  // Pre-emphasis from the end backwards, the first sample scaled by (1-a); then the window.
  float *s = buffer_.data();
  const float a = preenfasis_;
  for (int i = l - 1; i >= 1; --i) s[i] = trama[i] - a * trama[i - 1];
  s[0] = (1.0f - a) * trama[0];
  for (int i = 0; i < l; ++i) s[i] *= ventana_[i];
  std::fill(s + l, s + f_, 0.0f);

  fft_.transformar(s, re_.data(), im_.data());

  std::fill(fb, fb + m_ + 2, 0.0f);
  for (int k = 1; k < f_ / 2; ++k) {
    const float mag = std::sqrt(re_[k] * re_[k] + im_[k] * im_[k]);
    const int lb = filtro_bin_[k];
    const float w = peso_bin_[k];
    fb[lb] += w * mag;            // fb[0] collects the share below filter 1 and is not used
    fb[lb + 1] += (1.0f - w) * mag;
  }
  for (int j = 1; j <= m_; ++j) fb[j] = std::log(std::max(fb[j], 1.0f));
}

float MfccOld::cepstro(const float *fb, int i) const {
  const float *fila = dct_.data() + static_cast<size_t>(i) * m_;
  float c = 0.0f;
  for (int j = 0; j < m_; ++j) c += fb[j + 1] * fila[j];
  return raiz_2_m_ * c;
}

}  // namespace sendrel
