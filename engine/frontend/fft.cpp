// The real frame of F samples is packed as F/2 complex points (even samples real, odd samples
// imaginary), transformed with an iterative radix-2 complex FFT, and split back into the F/2+1
// bins of the real transform. Arithmetic is written out on re/im pairs: std::complex products
// would go through the library's NaN-checking multiply on every butterfly.
#include "fft.h"

#include <cmath>
#include <numbers>

namespace sendrel {

FftReal::FftReal(int tamano) : tamano_(tamano), mitad_(tamano / 2) {
  const int n = mitad_;
  inversion_.resize(n);
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  for (int i = 0; i < n; ++i) {
    int r = 0;
    for (int b = 0; b < bits; ++b)
      if (i & (1 << b)) r |= 1 << (bits - 1 - b);
    inversion_[i] = r;
  }
  const double pi = std::numbers::pi;
  for (int largo = 2; largo <= n; largo <<= 1) {
    for (int j = 0; j < largo / 2; ++j) {
      giro_re_.push_back(static_cast<float>(std::cos(2.0 * pi * j / largo)));
      giro_im_.push_back(static_cast<float>(-std::sin(2.0 * pi * j / largo)));
    }
  }
  post_re_.resize(n + 1);
  post_im_.resize(n + 1);
  for (int k = 0; k <= n; ++k) {
    post_re_[k] = static_cast<float>(std::cos(2.0 * pi * k / tamano_));
    post_im_[k] = static_cast<float>(-std::sin(2.0 * pi * k / tamano_));
  }
  z_re_.resize(n);
  z_im_.resize(n);
}

namespace {

// The butterflies of one group: a + w·b into a, a - w·b into b. The two halves never overlap,
// nor do the twiddles; said through restrict parameters, the loop becomes vector code instead
// of being done one element at a time behind overlap checks.
inline void mariposas(float *__restrict ar, float *__restrict ai, float *__restrict br,
                      float *__restrict bi, const float *__restrict wr,
                      const float *__restrict wi, int medio) {
  for (int j = 0; j < medio; ++j) {
    const float vr = br[j] * wr[j] - bi[j] * wi[j];
    const float vi = br[j] * wi[j] + bi[j] * wr[j];
    br[j] = ar[j] - vr;
    bi[j] = ai[j] - vi;
    ar[j] += vr;
    ai[j] += vi;
  }
}

}  // namespace

void FftReal::transformar(const float *x, float *re, float *im) {
  const int n = mitad_;
  float *zr = z_re_.data();
  float *zi = z_im_.data();
  for (int i = 0; i < n; ++i) {
    const int j = inversion_[i];
    zr[j] = x[2 * i];
    zi[j] = x[2 * i + 1];
  }
  // First stage: the twiddle is 1.
  for (int i = 0; i + 1 < n; i += 2) {
    const float ar = zr[i], ai = zi[i];
    zr[i] = ar + zr[i + 1];
    zi[i] = ai + zi[i + 1];
    zr[i + 1] = ar - zr[i + 1];
    zi[i + 1] = ai - zi[i + 1];
  }
  const float *gr = giro_re_.data() + 1, *gi = giro_im_.data() + 1;
  // Second stage: the twiddles are 1 and -i, so the products are exact swaps and signs; written
  // out, the two butterflies of a group no longer cost a loop each.
  if (n >= 4) {
    for (int i = 0; i < n; i += 4) {
      float *ar = zr + i, *ai = zi + i, *br = zr + i + 2, *bi = zi + i + 2;
      float vr = br[0], vi = bi[0];
      br[0] = ar[0] - vr;
      bi[0] = ai[0] - vi;
      ar[0] += vr;
      ai[0] += vi;
      vr = bi[1];
      vi = -br[1];
      br[1] = ar[1] - vr;
      bi[1] = ai[1] - vi;
      ar[1] += vr;
      ai[1] += vi;
    }
    gr += 2;
    gi += 2;
  }
  for (int largo = 8; largo <= n; largo <<= 1) {
    const int medio = largo / 2;
    for (int i = 0; i < n; i += largo)
      mariposas(zr + i, zi + i, zr + i + medio, zi + i + medio, gr, gi, medio);
    gr += medio;
    gi += medio;
  }
  // X[k] = E[k] + W^k·O[k], with E = (Z[k] + conj Z[n-k])/2 and O = (Z[k] - conj Z[n-k])/(2i).
  for (int k = 0; k <= n; ++k) {
    const int a = k == n ? 0 : k, b = k == 0 ? 0 : n - k;  // k mod n, (n - k) mod n
    const float er = 0.5f * (zr[a] + zr[b]);
    const float ei = 0.5f * (zi[a] - zi[b]);
    const float orr = 0.5f * (zi[a] + zi[b]);
    const float oi = -0.5f * (zr[a] - zr[b]);
    re[k] = er + post_re_[k] * orr - post_im_[k] * oi;
    im[k] = ei + post_re_[k] * oi + post_im_[k] * orr;
  }
}

}  // namespace sendrel
