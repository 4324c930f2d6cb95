// The short enrolment ("Grabar palabras de adaptación"): the chosen learner hears 10-20 words
// of the themes one at a time and repeats each; every attempt the verifier accepts with no
// sound marked wrong is kept in the learner's muestras\ as a game keeps an accepted answer
// (GuardarMuestra), and once the enrolment ends (or is left with a word kept) the learner's
// models are adapted in the background like after a round. The words are heard through the
// practice's own path (CPractica: the grammar forced to the asked word, the verifier on it).
// Nothing here needs a display; the window (inscripcion_dlg) shows what it says.
#ifndef QUORVEL_INSCRIPCION_H
#define QUORVEL_INSCRIPCION_H

#include <functional>
#include <string>
#include <vector>

#include "aprendizaje.h"

namespace quorvel {

inline constexpr int kPalabrasInscripcion = 15;

// The words of an enrolment, n of `elementos` (fewer when there are not so many): single words
// first (phrases only when the words run out), chosen one after another for the sounds they
// add: most sounds not yet chosen, then most pairs of neighbouring sounds not yet chosen, then
// alphabetical order. The same content gives the same words in the same order, whatever order
// it was read in.
std::vector<ElementoPractica> PalabrasInscripcion(const std::vector<ElementoPractica> &elementos,
                                                  int n = kPalabrasInscripcion);

// "Palabra 3 de 15".
std::string TextoAvanceInscripcion(int actual, int total);

// Said when there is no learner to record for (caption "Grabar palabras").
inline constexpr const char *kMensajeInscripcionSinUsuario = "Elija antes un usuario en el men\xFA Usuario.";

class CInscripcion {
 public:
  // What starts the learner's adaptation (the background worker's Pedir by default).
  using FuncionAdaptar = std::function<void(const std::string &carpetaUsuario)>;

  // carpetaUsuario: the learner's folder ("" = Sin usuario, refused by Arrancar).
  CInscripcion(std::string carpetaUsuario, std::vector<ElementoPractica> palabras, CDialogoTurno &dialogo,
               FuncionHablar hablar, std::function<void()> callar, FuncionAdaptar adaptar = {});
  ~CInscripcion();

  // Refuses Sin usuario and an empty list, then starts the practice's recogniser and verifier.
  // False after telling the user why (Avisar).
  bool Arrancar(CProgreso *progreso);

  int Actual() const { return actual; }
  int Total() const { return int(practica.Elementos().size()); }
  const ElementoPractica &Palabra() const { return practica.Elementos()[std::size_t(actual)]; }
  int Guardadas() const { return guardadas; }
  bool Terminada() const { return terminada; }
  const std::string &CarpetaUsuario() const { return carpeta; }

  // Says the current word (decirAntes) and listens to the learner repeating it.
  int Escuchar(bool decirAntes = true);
  void Decir() { practica.Decir(actual); }
  void Detener() { practica.Detener(); }
  bool TurnoVigente(int turno) const { return practica.TurnoVigente(turno); }

  // Judges the sentence a turn on the current word returned; an attempt verified and with no
  // sound wrong is kept (Guardada() true). `error`: why a kept attempt could not be written
  // (it then does not count).
  JuicioPractica Juzgar(const std::string &frase, std::string &error);
  bool Guardada() const { return guardada; }

  // Moves to the next word; past the last one the enrolment ends (Terminar). False then.
  bool Siguiente();
  // Ends the enrolment: with a word kept, the learner's adaptation is asked for. Once.
  void Terminar();

  CPractica &Practica() { return practica; }

 private:
  std::string carpeta;
  CPractica practica;
  FuncionAdaptar adaptar;
  int actual = 0;
  int guardadas = 0;
  bool guardada = false, terminada = false;
};

}  // namespace quorvel

#endif
