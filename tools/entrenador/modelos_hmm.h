// The models being trained: one hidden Markov model per unit, left to right, each state a
// mixture of diagonal Gaussians over the 37-value observation. Likelihoods are natural logs
// here; the written file holds plain probabilities, weights, means and variances.
#ifndef ENTRENADOR_MODELOS_HMM_H
#define ENTRENADOR_MODELOS_HMM_H

#include <array>
#include <string>
#include <vector>

namespace entrenador {

constexpr int kDim = 37;
constexpr int kMaxGauss = 256;  // Gaussians per state the trainer handles
using Vector = std::array<float, kDim>;

struct Gaussiana {
  float peso = 1.0f;
  Vector media{};
  Vector var{};
  // Derived by preparar(): inverse variances and ln(w) - ½Σln var - D·½ln 2π.
  Vector inv{};
  float cte = 0.0f;
};

struct Estado {
  std::vector<Gaussiana> gauss;
  float p_bucle = 0.5f;  // probability of staying; 1 - p_bucle leaves the state
};

struct Unidad {
  std::string nombre;
  std::vector<int> estados;  // indices into ConjuntoModelos::estados
};

// Floors kept by the trainer, above those of both readers (0.0001 for weights and variances
// in the recogniser, 0.00001 for variances in the verifier), so what is written is what is used.
constexpr float kPesoMinimo = 0.001f;
constexpr float kVarMinimaAbsoluta = 0.0002f;

class ConjuntoModelos {
 public:
  std::vector<Unidad> unidades;
  std::vector<Estado> estados;
  Vector var_minima{};  // per-dimension floor (a fraction of the global variance)

  int anadir_unidad(const std::string &nombre, int num_estados);
  int buscar(const std::string &nombre) const;  // -1 when absent
  // Computes the derived constants of every Gaussian; call after any change.
  void preparar();
  // ln p(x | state), log-sum-exp over its Gaussians.
  float log_verosimilitud(int estado, const float *x) const;
  // Per-Gaussian log terms of one state (for posteriors); returns their log-sum-exp.
  float log_componentes(int estado, const float *x, float *salida) const;

 private:
  std::vector<std::pair<std::string, int>> indice_;  // sorted (name, unit) for buscar
  bool indice_valido_ = false;
};

// Statistics gathered from aligned frames, per state and Gaussian.
class Acumuladores {
 public:
  explicit Acumuladores(const ConjuntoModelos &m);
  // Adds frame x to state s, sharing it among the state's Gaussians by their posteriors.
  void anadir_trama(const ConjuntoModelos &m, int s, const float *x);
  // One visit of state s on a node that may loop, lasting `tramas` frames (for the self-loop
  // probability; one-frame nodes such as the word-edge "#" say nothing about it).
  void anadir_visita(int s, int tramas);
  void sumar(const Acumuladores &otro);
  double tramas_estado(int s) const;

  struct PorGauss {
    double n = 0;
    std::array<double, kDim> s1{}, s2{};
  };
  std::vector<std::vector<PorGauss>> g;  // [state][gaussian]
  std::vector<double> visitas, tramas_bucle, ocupacion;
};

// New parameters for every state with data (at least `min_tramas` frames; a Gaussian with
// too few frames for itself is dropped and its weight shared out). States without enough
// data keep their parameters.
void reestimar(ConjuntoModelos &m, const Acumuladores &a, double min_tramas);

// Global mean and variance of a set of frames: the flat start and the variance floor.
void estadisticas_globales(const std::vector<const std::vector<float> *> &rasgos,
                           Vector &media, Vector &var);

// Splits the heaviest Gaussian of each state until it has `objetivo` Gaussians, as long as the
// state saw at least `tramas_por_gauss` frames per Gaussian. Means move ±0.2σ.
void dividir_mezclas(ConjuntoModelos &m, const Acumuladores &a, int objetivo,
                     double tramas_por_gauss);

// Model file (CDHMM text) and units file. `modelo_de_unidad` maps each unit to the unit whose
// name the recogniser should share its model with (itself when untied). Every unit is
// written under its own name. False with a message on a write failure.
bool escribir_modelos(const ConjuntoModelos &m, const std::string &ruta, std::string &error);
bool escribir_unidades(const ConjuntoModelos &m, const std::vector<int> &modelo_de_unidad,
                       const std::string &ruta, std::string &error);

}  // namespace entrenador

#endif
