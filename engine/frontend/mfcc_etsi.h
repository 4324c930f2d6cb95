// MFCC_ETSI and ROOT_MFCC: the feature extraction of the ETSI distributed speech recognition
// front-end (ES 201 108), without quantisation, on raw 16-bit sample values.
//
// MFCC_ETSI: log energy of the offset-compensated frame (floor -50), pre-emphasis 0.97, Hamming
// window, FFT magnitudes, 23 mel channels from 64 Hz to fs/2, natural log (floor -50), DCT c0..c12;
// the static vector is c1..c12 followed by logE.
// ROOT_MFCC: the same up to the channels, then the energy (Σ s²)^γ and each channel raised to γ
// (no log, no floor), the same DCT; c1..c12 are divided by kDivisorRaiz, then the energy term.
#ifndef SENDREL_MFCC_ETSI_H
#define SENDREL_MFCC_ETSI_H

#include <memory>
#include <string>
#include <vector>

#include "fft.h"

namespace sendrel {

class MfccEtsi {
 public:
  static constexpr int kCanales = 23;
  static constexpr int kCoeficientes = 12;  // c1..c12
  static constexpr int kNumParam = 13;      // static vector length
  static constexpr double kFrecInicio = 64.0;
  static constexpr float kPreenfasis = 0.97f;
  static constexpr double kSuelo = -50.0;
  // ROOT_MFCC coefficients are divided by this. The root-compressed channels are already of
  // moderate size, so no normalisation is applied: the divisor is 1.
  static constexpr float kDivisorRaiz = 1.0f;

  struct Geometria {
    int long_ventana;  // L
    int despl_trama;   // S
    int tamano_fft;    // FFT size
  };
  // 8, 11 and 16 kHz only; false for any other frequency.
  static bool geometria(double frec_khz, Geometria *g);

  // Null (with the message in `error`) for a frequency other than 8, 11 or 16 kHz.
  static std::unique_ptr<MfccEtsi> crear(double frec_khz, bool raiz, float exponente,
                                         std::string *error);

  // Parameterises the L offset-compensated samples of `trama`; `previa` is the sample just
  // before the frame (for the pre-emphasis of the first one). Writes 13 values.
  void calcular(const float *trama, float previa, float *estatico);

  const Geometria &geom() const { return g_; }
  double energia() const { return energia_; }
  // Channel outputs of the last frame (log, or root for ROOT_MFCC), indexed 0..22.
  const float *canales() const { return canales_.data(); }
  // First FFT bin and number of bins of channel k (0..22), with their weights.
  int primer_bin(int k) const { return primer_bin_[k]; }
  int num_bins(int k) const { return num_bins_[k]; }
  const float *pesos(int k) const { return pesos_.data() + inicio_pesos_[k]; }

 private:
  MfccEtsi(const Geometria &g, bool raiz, float exponente);

  Geometria g_;
  bool raiz_;
  float exponente_;
  std::vector<float> ventana_;  // L Hamming weights
  std::vector<int> primer_bin_, num_bins_, inicio_pesos_;
  std::vector<float> pesos_;    // triangular weights of every channel, one after the other
  std::vector<float> dct_;      // 12 x 23: cos(π·i/23·(j-0.5)), i = 1..12, j = 1..23
  FftReal fft_;
  std::vector<float> buffer_;   // FFT input
  std::vector<float> re_, im_;
  std::vector<float> magnitud_;
  std::vector<float> canales_;
  double energia_ = 0.0;
};

}  // namespace sendrel

#endif
