// A small radix-2 FFT for real frames. Sizes are powers of two from 2 to 4096; the plan (bit
// reversal, twiddles, work buffer) is built once, so a transform allocates nothing.
#ifndef SENDREL_FFT_H
#define SENDREL_FFT_H

#include <vector>

namespace sendrel {

class FftReal {
 public:
  // `tamano` must be a power of two >= 2 (es_potencia_de_dos).
  explicit FftReal(int tamano);

  int tamano() const { return tamano_; }

  // Transforms `x` (tamano() reals) into bins 0..tamano()/2: re[k] + i·im[k] = Σ x[n]·e^(-2πikn/F).
  // `re` and `im` hold tamano()/2 + 1 values each. `x` may alias neither output.
  void transformar(const float *x, float *re, float *im);

  static bool es_potencia_de_dos(int n) { return n >= 2 && (n & (n - 1)) == 0; }

 private:
  int tamano_;
  int mitad_;                   // complex points of the half-size transform
  std::vector<int> inversion_;  // bit-reversed index of each complex point
  // Twiddles of every butterfly stage, one stage after the other (stage of span m: m/2 values
  // e^(-2πij/m)), so the inner loop reads them in order.
  std::vector<float> giro_re_, giro_im_;
  std::vector<float> post_re_, post_im_;  // e^(-2πik/tamano), k <= mitad
  std::vector<float> z_re_, z_im_;        // work buffer of the half-size transform
};

}  // namespace sendrel

#endif
