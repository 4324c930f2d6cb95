// One listening turn of a game on its own thread: speak the prompt (light red), listen (light
// green), recognise, and hand the sentence to the game. The worker never touches a window: the
// game's dialog implements CDialogoTurno by queueing each call as an event to its own thread
// (wxQueueEvent / CallAfter), and judges the result there.
//
// Turns carry an id. DetenerHilo makes every earlier id stale, so a result of a stopped turn is
// never taken even when its event was already queued: the dialog asks TurnoVigente(id) when it
// handles the event (on its own thread, where DetenerHilo also runs, so the answer is exact).
#ifndef QUORVEL_HILO_RECONOCIMIENTO_H
#define QUORVEL_HILO_RECONOCIMIENTO_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "reconocedor.h"

namespace quorvel {

enum class Luz { Roja, Verde };

// What the worker reports at the end of a turn.
struct FinTurno {
  int turno = 0;
  bool valido = false;  // false: the run failed (no capture device, engine error)
  std::string frase;    // the recognised sentence when valido
};

// The dialog side of a turn. Every call comes from the worker thread and must return at once
// without waiting for the dialog thread.
class CDialogoTurno {
 public:
  virtual ~CDialogoTurno() = default;
  virtual void CambiarLuz(int turno, Luz luz) = 0;
  // The last call of a turn that was not stopped and had no error.
  virtual void TurnoTerminado(FinTurno fin) = 0;
  // Speaking failed: the turn ends without recognising and without TurnoTerminado. The dialog
  // shows texto in a box captioned titulo.
  virtual void ErrorTurno(int turno, std::string texto, std::string titulo) = 0;
};

// How a turn speaks its prompt (the voice, or a stand-in in tests). Returns when the text has
// been spoken or `Callar` was called; may throw.
using FuncionHablar = std::function<int(const std::string &)>;

struct PeticionTurno {
  int gramatica = 0;        // grammar whose sentence is taken
  std::string texto;        // prompt spoken before listening (the question shown at that moment)
  std::string modoPlant;    // "audio", "ambos" or "texto"
  int esperaTrasHablarMs = 0;  // Pemoxa and Dorvik wait 1000 ms after speaking
  bool soloHablar = false;     // say texto and end: no listening, no TurnoTerminado
};

inline constexpr const char *kMensajeErrorHilo =
    "se ha producido un error, es posible que el programa no funcione adecuadamente";
// Shown once by a game whose listening failed (it does not start listening again by itself).
inline constexpr const char *kMensajeFalloEscucha =
    "No se ha podido escuchar la respuesta: el micr\xF3" "fono no est\xE1 disponible o el "
    "reconocedor ha fallado.";

class CHiloReconocimiento {
 public:
  // The recogniser and the dialog must outlive this object (or its DetenerHilo).
  CHiloReconocimiento(CReconocedor &reconocedor, CDialogoTurno &dialogo, FuncionHablar hablar,
                      std::function<void()> callar);
  ~CHiloReconocimiento();
  CHiloReconocimiento(const CHiloReconocimiento &) = delete;
  CHiloReconocimiento &operator=(const CHiloReconocimiento &) = delete;

  // Starts a turn (stopping one still running) and returns its id (> 0), or 0 without starting
  // anything when the recogniser is not initialised.
  int Iniciar(PeticionTurno peticion);

  // Stops the running turn at once: cancels the speech, cuts the recognition short, waits for
  // the worker to end and makes its id stale. Harmless when no turn runs. Dialog thread only.
  void DetenerHilo();

  // True while `turno` is the last turn started and has not been stopped.
  bool TurnoVigente(int turno) const;
  bool Ocupado() const;

 private:
  void Trabajo(int turno, PeticionTurno peticion);

  CReconocedor &reconocedor;
  CDialogoTurno &dialogo;
  FuncionHablar hablar;
  std::function<void()> callar;

  std::thread hilo;
  int ultimoTurno = 0;
  std::atomic<int> vigente{0};      // id that may still deliver; 0 after a stop
  std::atomic<bool> detener{false};
  mutable std::mutex mutex;
  std::condition_variable terminado;
  bool enMarcha = false;
};

}  // namespace quorvel

#endif
