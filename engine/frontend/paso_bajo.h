// A linear-phase low-pass filter on the samples, before the frame is analysed (the recogniser's
// -X). The models learnt the band above 5.5 kHz from the synthetic voices alone: every human
// recording they were trained on is 11 kHz audio, empty there. Cutting that band off a 16 kHz
// learner's input, speech and room noise alike, makes their voice look there as the recorded
// voices did; a band-limited input passes unchanged (scripts/corpus/CORPUS.md, "A low-pass
// filter in the recogniser").
//
// A windowed sinc (Kaiser window, 80 dB of stopband, 500 Hz from passband to stopband, -6 dB at
// the cut): 163 taps at 16 kHz, symmetric, so each output sample costs half as many products.
// Everything is allocated at construction; filtrar() keeps the last samples of the previous call
// so that a stream of calls is one continuous signal, and reiniciar() starts from silence.
#ifndef SENDREL_PASO_BAJO_H
#define SENDREL_PASO_BAJO_H

#include <memory>
#include <string>
#include <vector>

namespace sendrel {

class PasoBajo {
 public:
  static constexpr double kAtenuacionDb = 80.0;
  static constexpr double kTransicionHz = 500.0;

  // Null, with a message in `error`, unless the cut lies between the transition band and the
  // Nyquist frequency of `frecuencia_hz` less that band. `max_muestras`: the most samples one
  // call to filtrar() may take.
  static std::unique_ptr<PasoBajo> crear(double corte_hz, double frecuencia_hz, int max_muestras,
                                         std::string *error);

  // `cuantas` (at most max_muestras) samples into `salida`; the output is the input delayed by
  // retardo() samples.
  void filtrar(const short *entrada, int cuantas, float *salida);
  void reiniciar();

  int coeficientes() const { return static_cast<int>(h_.size()); }
  int retardo() const { return (coeficientes() - 1) / 2; }
  // The sum of the coefficients' magnitudes: no output is larger than this times the largest
  // input.
  double ganancia_maxima() const { return ganancia_maxima_; }

 private:
  PasoBajo(std::vector<float> h, int max_muestras);

  std::vector<float> h_;
  std::vector<float> historia_;  // the last coeficientes()-1 samples, then room for a call's
  double ganancia_maxima_ = 1.0;
};

}  // namespace sendrel

#endif
