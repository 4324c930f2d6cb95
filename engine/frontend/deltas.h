// Deltas and accelerations by linear regression over rings of past vectors, and the assembly of
// the observation.
//
// With half windows K (deltas, 2) and A (accelerations, 1) and N static values (N-1 cepstra, then
// the energy term), each new mean-subtracted static vector x_t gives:
//   Δ_(t-K)   = Σ_{j=1..K} j·(x_(t-K+j) - x_(t-K-j)) / (2·Σ j²)       (all N values)
//   ΔΔ_(t-K-A) = Σ_{j=1..A} j·(Δ_(t-K-A+j) - Δ_(t-K-A-j)) / (2·Σ j²)
// and the observation of 3N-2 values:
//   [0, N-2]      cepstra of x_(t-K) (the centre of the delta window)
//   N-1           Δ of the energy term, from Δ_(t-K-A) (the centre of the acceleration window)
//   [N, 2N-2]     Δ of the cepstra, from Δ_(t-K-A)
//   [2N-1, 3N-3]  ΔΔ of the cepstra
// The energy term itself and its acceleration are left out. Rings start at zero.
#ifndef SENDREL_DELTAS_H
#define SENDREL_DELTAS_H

#include <cstddef>
#include <vector>

namespace sendrel {

class Deltas {
 public:
  Deltas(int num_param, int ventana_delta, int ventana_acel);

  int dimension() const { return 3 * n_ - 2; }

  // Rings back to zero (start of an utterance).
  void reiniciar();

  // Pushes x_t (N values) and writes the observation (3N-2 values). Allocates nothing.
  void empujar(const float *estatico, float *observacion);

 private:
  // Vector `atras` frames back in a ring of `tam` vectors whose newest is at `pos`.
  const float *en(const std::vector<float> &anillo, int tam, int pos, int atras) const {
    return anillo.data() + static_cast<std::size_t>(((pos - atras) % tam + tam) % tam) * n_;
  }

  int n_, k_, a_;
  int tam_est_, tam_delta_;
  float norma_delta_, norma_acel_;   // 2·Σ j²
  std::vector<float> estaticos_;     // 2K+1 vectors of N
  std::vector<float> deltas_;        // 2A+1 vectors of N
  int pos_est_ = 0, pos_delta_ = 0;  // newest entry of each ring
};

}  // namespace sendrel

#endif
