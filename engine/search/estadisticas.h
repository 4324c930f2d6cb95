// Counters of the last recognition run of the calling thread, for benchmarks and tuning.
#ifndef SENDREL_ESTADISTICAS_H
#define SENDREL_ESTADISTICAS_H

namespace sendrel {

struct EstadisticasReco {
  long tramas_decodificadas = 0;
  long estados_activos = 0;  // word states, summed over the decoded frames and the grammars
  long gaussianas = 0;       // Gaussians evaluated (likelihoods not found in the shared cache)
};

const EstadisticasReco &estadisticas_ultima_reco();

}  // namespace sendrel

#endif
