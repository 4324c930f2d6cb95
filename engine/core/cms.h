// Running cepstral mean subtraction and its file cms.ini.
//
// The running mean (and a second statistic that is saved but never applied) survives between
// utterances, and through cms.ini between sessions: free_speech saves it so the next session
// starts from it. The file is text: 2N-2 values of the mean, then 2N-2 of the second statistic,
// one "%f\n" each; only the first N-1 of each block are used and updated, the others are carried
// through unchanged.
#ifndef SENDREL_CMS_H
#define SENDREL_CMS_H

#include <string>

namespace sendrel {

// $RECO/gui/cms.ini, or "cms.ini" in the current directory (with a warning) when RECO is unset.
std::string ruta_cms();

// Reads the 2·`bloque` values of `media` and `var` from `ruta`. Prints the missing-file message
// and leaves the arrays at zero when it cannot be opened; a file that does not hold 2·`bloque`
// finite numbers is reported and ignored the same way, except that a block of means followed by
// a second statistic that is not finite (as earlier versions wrote it) keeps its means and starts
// the second statistic at zero. True when the means were read.
bool leer_cms(const std::string &ruta, float *media, float *var, int bloque);

// Writes the two blocks with "%f\n" to a temporary file beside `ruta` and renames it over the old
// one, so a failure half-way never leaves a truncated cms.ini. False (with a message) on failure.
bool escribir_cms(const std::string &ruta, const float *media, const float *var, int bloque);

// The running mean over the first `num_cep` values of each static vector. memoria >= 1 switches
// it off: nothing is subtracted and the statistics are not touched.
class RestaMedia {
 public:
  RestaMedia(float *media, float *var, int num_cep, float memoria)
      : media_(media), var_(var), n_(num_cep), m_(memoria) {}

  bool activa() const { return m_ < 1.0f; }

  // out_l = x_l - mean_l; then v_l <- (1-m)·(x_l - mean_l)² + m·v_l and
  // mean_l <- (1-m)·x_l + m·mean_l. The second statistic is the running variance around the
  // running mean: measured against itself, (x - v)², it has no fixed point for a cepstrum below
  // -1/4 and grew to inf within seconds, and a cms.ini holding inf was refused on the next start,
  // so the session's means were lost. `entrada` and `salida` may be the same array.
  void aplicar(const float *entrada, float *salida) {
    if (!activa()) {
      for (int l = 0; l < n_; ++l) salida[l] = entrada[l];
      return;
    }
    const float m = m_, um = 1.0f - m_;
    for (int l = 0; l < n_; ++l) {
      const float x = entrada[l];
      const float d = x - media_[l];
      salida[l] = d;
      var_[l] = um * d * d + m * var_[l];
      media_[l] = um * x + m * media_[l];
    }
  }

 private:
  float *media_;
  float *var_;
  int n_;
  float m_;
};

}  // namespace sendrel

#endif
