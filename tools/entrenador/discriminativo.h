// Frame discrimination after the likelihood training: every training frame is shared among all
// the states the recogniser could put there by their posterior (the competition), and the
// Gaussians are moved towards the frames aligned to them and away from the frames they win
// wrongly (extended Baum-Welch, smoothed towards the likelihood estimate).
#ifndef ENTRENADOR_DISCRIMINATIVO_H
#define ENTRENADOR_DISCRIMINATIVO_H

#include <vector>

#include "modelos_hmm.h"

namespace entrenador {

struct OpcionesDiscriminativas {
  int iteraciones = 3;    // passes, each an alignment and a competition
  double escala = 1.0;    // acoustic scale of the frame posteriors
  double e = 2.0;         // the update's smoothing constant D is e times the competition's count
  double tau = 100.0;     // frames of the likelihood estimate added to the aligned statistics
};

// The states that compete for a frame: one per model the recogniser uses (the units that share
// a model share its state), with the log of its share of the aligned frames as prior.
struct Competencia {
  std::vector<int> estados;
  std::vector<float> log_prior;
};

// `modelo_de_estado[s]`: the state whose parameters state s uses in recognition (itself, or
// the state of the model it shares); -1 for states the recogniser never visits.
Competencia competencia(const std::vector<int> &modelo_de_estado,
                        const std::vector<double> &ocupacion);

// Shares frames [0, tramas) of `obs` among the competing states by posterior (acoustic
// likelihood times prior, scaled by `escala`) and adds them to `den`. `trabajo` is scratch
// space the caller keeps between calls (no allocation per frame).
void acumular_competencia(const ConjuntoModelos &m, const Competencia &c, double escala,
                          const float *obs, int tramas, Acumuladores &den,
                          std::vector<float> &trabajo);

// New means and variances of the competing states from the aligned (`num`) and competing
// (`den`) statistics. Weights and self-loops keep their values. Returns how many Gaussians
// moved.
int reestimar_discriminativo(ConjuntoModelos &m, const Competencia &c, const Acumuladores &num,
                             const Acumuladores &den, const OpcionesDiscriminativas &op);

}  // namespace entrenador

#endif
