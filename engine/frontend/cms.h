// Running cepstral mean subtraction and its file cms.ini.
//
// The running mean (and a second statistic that is saved but never applied) survives between
// utterances, and through cms.ini between sessions: free_speech saves it so the next session
// starts from it. The file is text: 2N-2 values of the mean, then 2N-2 of the second statistic,
// one "%f\n" each; only the first N-1 of each block are used and updated, the others are carried
// through unchanged.
#ifndef SENDREL_CMS_H
#define SENDREL_CMS_H

#include <cmath>
#include <string>

namespace sendrel {

// What speech can produce. Every parameterisation bounds its cepstra for any 16-bit signal: the
// filter outputs are logarithms (or roots) of sums of magnitudes no larger than the frame can
// hold, and the DCT adds a fixed number of them (Frontal::cota_cepstro computes the bound of the
// configuration in use, lifter included; FRONTAL.md, "Bounds of the cepstra"). A running mean
// beyond that bound, or a second statistic beyond the square of twice it, was not made from
// speech: such values are neither loaded from cms.ini nor saved to it, and an input vector beyond
// it (input type 1 reads vectors from outside) is not speech.

// True when every value is finite and within the bound (the means in [-cota, cota], the second
// statistic in [0, (2·cota)²]).
bool medias_de_voz(const float *media, int n, float cota);
bool segunda_de_voz(const float *var, int n, float cota);

// $RECO/gui/cms.ini, or "cms.ini" in the current directory (with a warning) when RECO is unset.
std::string ruta_cms();

// Reads the 2·`bloque` values of `media` and `var` from `ruta`. Prints the missing-file message
// and leaves the arrays at zero when it cannot be opened; a file that does not hold 2·`bloque`
// numbers, or whose means speech cannot produce (medias_de_voz), is reported and ignored the same
// way (the default start), except that a block of good means followed by a second statistic that
// is not (as earlier versions wrote it) keeps its means and starts the second statistic at zero.
// True when the means were read.
bool lee_cms(const std::string &ruta, float *media, float *var, int bloque, float cota);

// Writes the two blocks with "%f\n" to a temporary file beside `ruta` and renames it over the old
// one (then syncs the folder), so a failure half-way never leaves a truncated cms.ini. Values
// speech cannot produce are never written: the old file stays. False (with a message) on failure.
bool escribe_cms(const std::string &ruta, const float *media, const float *var, int bloque,
                  float cota);

// The running mean over the first `num_cep` values of each static vector. memoria >= 1 switches
// it off: nothing is subtracted and the statistics are not touched.
class RestaMedia {
 public:
  RestaMedia(float *media, float *var, int num_cep, float memoria)
      : media_(media), var_(var), n_(num_cep), m_(memoria) {}

  bool activa() const { return m_ < 1.0f; }

  // The largest magnitude a value of speech can have (see above); no bound until it is set.
  void fijar_cota(float cota) { cota_ = cota; }

  // Where the statistics point (the owner may move them).
  void apuntar(float *media, float *var) {
    media_ = media;
    var_ = var;
  }

  // out_l = x_l - mean_l; then v_l <- (1-m)·(x_l - mean_l)² + m·v_l and
  // mean_l <- (1-m)·x_l + m·mean_l. The second statistic is the running variance around the
  // running mean: measured against itself, (x - v)², it has no fixed point for a cepstrum below
  // -1/4 and grew to inf within seconds, and a cms.ini holding inf was refused on the next start,
  // so the session's means were lost. `entrada` and `salida` may be the same array.
  // A vector that speech cannot produce (a value beyond the bound, or not a number) is
  // subtracted but leaves the statistics alone: false then.
  bool aplicar(const float *entrada, float *salida) {
    bool de_voz = true;
    for (int l = 0; l < n_; ++l) de_voz &= std::fabs(entrada[l]) <= cota_;
    if (!activa() || !de_voz) {
      for (int l = 0; l < n_; ++l) salida[l] = activa() ? entrada[l] - media_[l] : entrada[l];
      return de_voz;
    }
    const float m = m_, um = 1.0f - m_;
    for (int l = 0; l < n_; ++l) {
      const float x = entrada[l];
      const float d = x - media_[l];
      salida[l] = d;
      var_[l] = um * d * d + m * var_[l];
      media_[l] = um * x + m * media_[l];
    }
    return true;
  }

 private:
  float *media_;
  float *var_;
  int n_;
  float m_;
  float cota_ = INFINITY;
};

}  // namespace sendrel

#endif
