// MFCC_OLD: the recogniser's own mel cepstrum. Magnitude (not power) spectrum, 1127·ln mel scale,
// log floor at 1 and 0.1·ln max(E, 1) as the energy term (the same floor: digital silence
// gives 0, not a -1e9 spike). Tables are built once by crear().
#ifndef SENDREL_MFCC_OLD_H
#define SENDREL_MFCC_OLD_H

#include <memory>
#include <string>
#include <vector>

#include "fft.h"

namespace sendrel {

class MfccOld {
 public:
  static constexpr int kTamanoFftMax = 4096;

  // L samples per frame at `frec_hz`, `num_filtros` mel filters (M), `num_param` values in the
  // static vector (N: N-1 cepstra and the energy term). The filters cover `banda_inferior` to
  // `banda_superior` Hz (0 and 0: the whole band, 0 to fs/2); FFT bins outside the band reach no
  // filter, so speech through a telephone band and the same speech at full band give the same
  // filter outputs. `alfa` warps the filter centres for a speaker's vocal-tract length (see
  // centro_deformado; 1 leaves them where they are, bit for bit). Null with a message in `error`
  // when the geometry cannot be analysed.
  static std::unique_ptr<MfccOld> crear(int long_ventana, double frec_hz, int num_filtros,
                                        int num_param, float preenfasis, std::string *error,
                                        double banda_inferior = 0.0, double banda_superior = 0.0,
                                        double alfa = 1.0);

  // Vocal-tract-length warp of a filter centre at `frec` Hz, piecewise linear over the band's
  // top `f_sup`: alfa·frec up to the knee kCodoDeformacion·f_sup, then the straight line from
  // there to (f_sup, f_sup), so the band's edges stay put. alfa > 1 moves the centres up (a
  // shorter vocal tract, higher formants, heard like the training voices), alfa < 1 down.
  static double centro_deformado(double frec, double alfa, double f_sup);
  static constexpr double kCodoDeformacion = 0.8;
  static constexpr double kAlfaMin = 0.8, kAlfaMax = 1.2;  // alfa·knee stays below f_sup

  // Smallest power of two >= L, starting at 2; 0 when it would pass kTamanoFftMax.
  static int tamano_fft(int long_ventana);

  // Parameterises the L samples of `trama` (DC-filtered) into `estatico` (N values: c1..c(N-1),
  // 0.1·lnE). Allocates nothing.
  void calcular(const float *trama, float *estatico);
  // c2 of `trama` as calcular gives it, bit for bit, leaving the last frame's energy and filter
  // outputs as they were (the band's test of an uncut copy of the frame). Allocates nothing.
  float segundo_cepstro(const float *trama);

  // Σ s² of the last frame.
  double energia() const { return energia_; }
  // ln(max(p,1)) of each filter of the last frame; index 0 is filter 1, M values.
  const float *salidas_filtros() const { return filtros_.data() + 1; }
  int num_filtros() const { return m_; }
  int tamano_fft() const { return f_; }
  // Centre of filter i (0..M+1, 0 and M+1 the band's edges) on the 1127·ln mel scale.
  double centro_mel(int i) const { return centro_[i]; }
  // First filter index (the filter below) and its weight for FFT bin k, 1 <= k < F/2.
  int filtro_de_bin(int k) const { return filtro_bin_[k]; }
  float peso_de_bin(int k) const { return peso_bin_[k]; }

 private:
  MfccOld(int l, int f, int m, int n, float a);
  // Pre-emphasis, window, FFT and the mel filters of `trama` into fb (M+2 values, 1..M as
  // ln(max(p,1))).
  void filtrar_mel(const float *trama, float *fb);
  float cepstro(const float *fb, int i) const;  // c(i+1) from the filter outputs

  int l_, f_, m_, n_;
  float preenfasis_;
  std::vector<float> ventana_;    // L Hamming weights
  std::vector<double> centro_;    // M+2 filter centres, mel
  std::vector<int> filtro_bin_;   // F/2 entries, used for k = 1..F/2-1
  std::vector<float> peso_bin_;   // weight of the filter below, per bin
  std::vector<float> dct_;        // (N-1) x M: cos((m-0.5)·θ_i), θ_i = i·π/M in float
  float raiz_2_m_;                // sqrt(2/M)
  FftReal fft_;
  std::vector<float> buffer_;     // F samples: pre-emphasised, windowed, zero-padded frame
  std::vector<float> re_, im_;    // F/2+1 bins
  std::vector<float> filtros_;    // M+2 accumulators, 1..M used (M+1 takes the last bins' share)
  std::vector<float> otros_filtros_;  // the same for segundo_cepstro
  double energia_ = 0.0;
};

}  // namespace sendrel

#endif
