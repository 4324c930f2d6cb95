// What the rules of the three games share. The rules run on the dialog's thread and never touch
// a window: they keep what the screen must show in a plain record, tell their view when to
// refresh it, show a message or start and stop the 100 ms timer, and reach the recogniser
// through CMotorJuego (the recognition service in the program, a stand-in in the tests).
#ifndef QUORVEL_JUEGO_COMUN_H
#define QUORVEL_JUEGO_COMUN_H

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "escena.h"
#include "generador_gramaticas.h"  // SinRelleno
#include "hilo_reconocimiento.h"
#include "verificador_uv.h"

namespace quorvel {

class CServicioJuego;

// The recogniser as the games use it.
class CMotorJuego {
 public:
  virtual ~CMotorJuego() = default;
  // Grammar n on (with exclusiva every other one off); false for a number outside the table.
  virtual bool ActivarGramatica(int n, bool exclusiva) = 0;
  virtual void DesactivarGramatica(int n) = 0;
  // Starts a listening turn (stopping one still running); its id, or 0 when nothing can listen.
  virtual int IniciarTurno(PeticionTurno peticion) = 0;
  virtual void DetenerHilo() = 0;
  // True while `turno` is the last turn started and was not stopped.
  virtual bool TurnoVigente(int turno) const = 0;
  // The judgement of a recognised sentence (verification included).
  virtual Juicio Juzgar(const std::string &frase) = 0;
  // The words of a recognised sentence without the fillers around them, as the player said
  // them (the service knows the theme's answers ending in a word spelled like a filler).
  virtual std::string Palabras(const std::string &frase) { return SinRelleno(frase); }
  // Says texto aloud on the worker, without listening afterwards (a stop cuts it short).
  virtual void Decir(const std::string &texto) = 0;
  // A message the player must read once, taken by whoever shows it ("" when there is none):
  // the verifier could not check an answer.
  virtual std::string AvisoPendiente() = 0;
};

// The recognition service of the program behind CMotorJuego.
class CMotorServicio : public CMotorJuego {
 public:
  explicit CMotorServicio(CServicioJuego &servicio) : servicio(servicio) {}
  bool ActivarGramatica(int n, bool exclusiva) override;
  void DesactivarGramatica(int n) override;
  int IniciarTurno(PeticionTurno peticion) override;
  void DetenerHilo() override;
  bool TurnoVigente(int turno) const override;
  Juicio Juzgar(const std::string &frase) override;
  std::string Palabras(const std::string &frase) override;
  void Decir(const std::string &texto) override;
  std::string AvisoPendiente() override;

 private:
  CServicioJuego &servicio;
};

// Random draws for the question choice and the hints: a generator seeded with the time in
// seconds, or a fixed sequence in the tests.
using FuenteAzar = std::function<unsigned()>;
FuenteAzar AzarDelReloj();

// What every game view does besides showing its screen record.
class CVistaBase {
 public:
  virtual ~CVistaBase() = default;
  // A modal message box (1252 text and caption). The rules stop their timer before every box.
  virtual void Mensaje(const std::string &texto, const std::string &titulo) = 0;
  // Starts or stops the 100 ms timer.
  virtual void Temporizador(bool activo) = 0;
};

// Texts shown to the player (1252).
inline constexpr const char *kNoHeEntendido = "No he entendido nada";
inline constexpr const char *kNoMeSirve = "No me sirve lo que has dicho";
inline constexpr const char *kRespuestaIncorrecta = "Respuesta incorrecta";
inline constexpr const char *kNoHayPreguntas = "No existe ninguna pregunta para cargar";
inline constexpr const char *kNoHayMasPreguntas = "No hay m\xE1s preguntas sobre este tema";
inline constexpr const char *kFinalizadaRonda = "Finalizada ronda de preguntas";
inline constexpr const char *kTituloEscenaIncompleta = "Error: Escena incompleta";
inline constexpr const char *kHasDicho = "Has dicho: ";
inline constexpr const char *kLaRespuestaEra = "La respuesta era: ";
inline constexpr const char *kPuntuacion = "Puntuaci\xF3n: ";
inline constexpr const char *kIdCierre = "final";
inline constexpr const char *kVerde = "verde";
inline constexpr const char *kRojo = "rojo";

// "Falta algún parámetro de la escena <id>. No se podrá cargar" (Truvali, Pemoxa).
std::string MensajeEscenaIncompleta(std::string_view id);

// The red line for an answer that did not count: "Has dicho: <words>" when the recogniser heard
// words and the verifier rejected them; otherwise "No he entendido nada", which also covers a
// sentence the verifier could not check and a sentence of filler phonemes only (spelt out, the
// free phoneme loop gives strings such as "mioa" for room noise: nothing the player said).
// `palabras`: the sentence's words without its fillers (CMotorJuego::Palabras).
std::string TextoNoValida(Juicio juicio, const std::string &palabras);

// "Puntuación: <puntos>".
std::string TextoPuntuacion(int puntos);

// The question choice of Truvali and Pemoxa: draws scenes of the theme at random, never one
// already asked in this game.
class CEleccionPreguntas {
 public:
  CEleccionPreguntas(std::vector<std::string> escenas, FuenteAzar azar);

  // What the next move-on gives.
  enum class Resultado { SinEscenas, Agotadas, Escena };
  // SinEscenas when the theme has no scene; Agotadas when every scene was asked; otherwise
  // Escena with its index in `indice`, marked as asked.
  Resultado Siguiente(int &indice);

  const std::vector<std::string> &Escenas() const { return escenas; }
  bool Usada(int k) const { return k >= 0 && k < static_cast<int>(usadas.size()) && usadas[k]; }

 private:
  std::vector<std::string> escenas;
  std::vector<int> usadas;
  FuenteAzar azar;
};

}  // namespace quorvel

#endif
