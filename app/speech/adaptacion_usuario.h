// Adapting the models to a learner's voice after a round, in the background.
//
// The accepted answers kept in <learner>\muestras\ (the recogniser's parameter file of the turn
// and its words) are handed to `sendrel-entrenar adaptar`: the shared models in cosas\ are
// adapted to them, one in five held back to check that the adapted models explain them better.
// Only then do they replace <learner>\modelos\ (the folders are swapped in one rename, under
// CerrojoModelos(), so a game starting meanwhile reads either the old set or the new one);
// an adaptation that fails or does not help leaves the learner's models as they were.
//
// The trainer runs as a child process with a fixed argument vector: it is built on the
// engine's static library, and linking it into the program beside the shared engine would put
// two copies of the engine (and of its global state) into one process.
#ifndef QUORVEL_ADAPTACION_USUARIO_H
#define QUORVEL_ADAPTACION_USUARIO_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace quorvel {

inline constexpr int kMinMuestrasAdaptacion = 10;   // accepted answers before a first try
inline constexpr int kMaxMuestrasAdaptacion = 200;  // the newest ones are used

// <learner>\modelos, and whether it holds a whole model set.
std::string CarpetaModelosUsuario(const std::string &carpetaUsuario);
bool TieneModelosAdaptados(const std::string &carpetaUsuario);

// Held while a game loads its models and while an adaptation swaps them in.
std::mutex &CerrojoModelos();

// The trainer beside the running program (QUORVEL_ENTRENADOR overrides it).
std::string ProgramaEntrenador();

enum class EstadoAdaptacion { Adaptada, SinMejora, PocasMuestras, SinCambios, Error };

// One adaptation, run to the end on the calling thread (one at a time in the process). `informe` receives what the trainer
// printed or why nothing was done; it is also kept in <learner>\adaptacion.txt. `modelosBase`:
// the folder adapted from (the shared "cosas").
EstadoAdaptacion AdaptarUsuario(const std::string &carpetaUsuario, const std::string &programa,
                                std::string &informe, const std::string &modelosBase = "cosas");

// One worker thread that runs the adaptations asked for, one after another, so that a round
// never waits for one. Its destructor stops a trainer still running (the learner's models are
// then left as they were) and joins.
class CAdaptadorFondo {
 public:
  CAdaptadorFondo() = default;
  ~CAdaptadorFondo();
  void Pedir(const std::string &carpetaUsuario);
  // Waits until nothing is pending or running (tests, the end of the program).
  void Esperar();
  EstadoAdaptacion UltimoEstado();

 private:
  void Trabajar();
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::string> pendientes;
  bool ocupado = false, fin = false;
  EstadoAdaptacion ultimo = EstadoAdaptacion::SinCambios;
  std::thread hilo;
};
CAdaptadorFondo &AdaptadorFondo();

}  // namespace quorvel

#endif
