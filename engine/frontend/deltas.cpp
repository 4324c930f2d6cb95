/*
 * Keeps the last static vectors and the last deltas in two circular buffers and builds each
 * observation from them. A push stores the new vector, derives one delta from the static ring,
 * then reads the delta ring for the acceleration, so the observation describes frames slightly in
 * the past. Both rings advance together and must be cleared between utterances.
 */
#include "deltas.h"

#include <algorithm>

namespace sendrel {

Deltas::Deltas(int num_param, int ventana_delta, int ventana_acel)
    : n_(num_param), k_(ventana_delta), a_(ventana_acel),
      tam_est_(2 * ventana_delta + 1), tam_delta_(2 * ventana_acel + 1) {
  // Half windows 2 and 1 give divisors 2·(1+4) = 10 and 2·1 = 2. A half window of 0 would make the
  // divisor zero.
  int s = 0;
  for (int j = 1; j <= k_; ++j) s += j * j;
  norma_delta_ = 2.0f * s;
  s = 0;
  for (int j = 1; j <= a_; ++j) s += j * j;
  norma_acel_ = 2.0f * s;
  estaticos_.assign(static_cast<size_t>(tam_est_) * n_, 0.0f);
  deltas_.assign(static_cast<size_t>(tam_delta_) * n_, 0.0f);
}

void Deltas::reiniciar() {
  std::fill(estaticos_.begin(), estaticos_.end(), 0.0f);
  std::fill(deltas_.begin(), deltas_.end(), 0.0f);
  pos_est_ = 0;
  pos_delta_ = 0;
}

void Deltas::empujar(const float *estatico, float *observacion) {
  const int n = n_;
  pos_est_ = (pos_est_ + 1) % tam_est_;
  std::copy(estatico, estatico + n, estaticos_.data() + static_cast<size_t>(pos_est_) * n);

  // Delta of the centre of the static ring (K frames back).
  pos_delta_ = (pos_delta_ + 1) % tam_delta_;
  float *d = deltas_.data() + static_cast<size_t>(pos_delta_) * n;
  std::fill(d, d + n, 0.0f);
  for (int j = 1; j <= k_; ++j) {
    // With 5 slots, the newest at slot 1 and j = 1, nuevo is slot 0 and viejo wraps round to slot
    // 3.
    const float *nuevo = en(estaticos_, tam_est_, pos_est_, k_ - j);
    const float *viejo = en(estaticos_, tam_est_, pos_est_, k_ + j);
    for (int l = 0; l < n; ++l) d[l] += j * (nuevo[l] - viejo[l]);
  }
  for (int l = 0; l < n; ++l) d[l] /= norma_delta_;

  const float *centro = en(estaticos_, tam_est_, pos_est_, k_);
  const float *delta_c = en(deltas_, tam_delta_, pos_delta_, a_);
  float *o = observacion;
  for (int l = 0; l < n - 1; ++l) o[l] = centro[l];
  o[n - 1] = delta_c[n - 1];
  for (int l = 0; l < n - 1; ++l) o[n + l] = delta_c[l];
  // For n = 13 the accelerations fill indices 25 to 36, completing 37 values.
  float *acel = o + 2 * n - 1;
  for (int l = 0; l < n - 1; ++l) acel[l] = 0.0f;
  for (int j = 1; j <= a_; ++j) {
    const float *nuevo = en(deltas_, tam_delta_, pos_delta_, a_ - j);
    const float *viejo = en(deltas_, tam_delta_, pos_delta_, a_ + j);
    for (int l = 0; l < n - 1; ++l) acel[l] += j * (nuevo[l] - viejo[l]);
  }
  for (int l = 0; l < n - 1; ++l) acel[l] /= norma_acel_;
}

}  // namespace sendrel
