// What the three games share to listen to the player: the start-up sequence behind the
// progress window (files for the engine and the verifier, both contexts), the listening turns
// on a worker, the judgement of a recognised sentence, and the release when the game closes.
// Nothing here needs a display: the dialog gives a CProgreso, a CDialogoTurno and shows the
// messages sent through Avisar.
#ifndef QUORVEL_SERVICIO_JUEGO_H
#define QUORVEL_SERVICIO_JUEGO_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generador_gramaticas.h"
#include "hilo_reconocimiento.h"
#include "reconocedor.h"
#include "usuarios.h"
#include "verificador_uv.h"

namespace quorvel {

enum class TipoJuego { Truvali, Pemoxa, Dorvik };

// "Truvali", "Pemoxa" or "Dorvik".
const char *NombreJuego(TipoJuego juego);

// The progress window as the start-up sees it.
class CProgreso {
 public:
  virtual ~CProgreso() = default;
  virtual void Actualizar(int posicion, const std::string &tarea) = 0;
};

// The eight determiners Truvali adds to its vocabulary.
const std::vector<std::string> &DeterminantesTruvali();

// True when the sentence holds a word that is not a filler phoneme (so it may be an answer).
bool TienePalabraConFonemas(const std::string &frase);

// A sentence with more filler phonemes than this is no answer, whatever words it holds: the
// answer then covers a small part of what was said. A right answer comes out with a few fillers
// at most (breath, room noise, a lead-in the grammar does not hold); another phrase said in the
// turn comes out as the scene's words amid a string of fillers, and these were most of the wrong
// answers the game scored (held-out human speakers, scripts/corpus/CORPUS.md). Nor is one with
// more than kMaxRellenoLado of them on one side of the phrase: a lead-in and a breath ("e s un
// perro o") spread over both sides, three on one side are such a string (of the sentences with
// three fillers on one side that the verifier passed on unheard voices, 21 were wrong answers
// and one a right one).
inline constexpr int kMaxRellenoRespuesta = 3;
inline constexpr int kMaxRellenoLado = 2;

// Through a narrow band (a telephone, a cheap headset) the recogniser and the verifier count the
// spectral tilt's variances four times larger (-Y 4 in both flags files): through such a band
// the tilt of a voice the models never heard misleads both, at full band it tells wrong answers
// apart. The verifier tells the band by the answer itself, the recogniser by the utterance
// before it (held-out human speakers, scripts/corpus/CORPUS.md).
inline constexpr double kInclinacionBandaEstrecha = 4;

// The recogniser cuts the band above 5.5 kHz off what it hears (-X 5500 in the game's flags),
// unless the last utterance came through a narrow band: every recorded voice the models learnt
// from is 11 kHz audio, empty there, so a 16 kHz learner whose voice fills that band was heard
// there as only the synthetic voices are; cut off, speech and room noise alike, right answers
// are scored more often (held-out human speakers, scripts/corpus/CORPUS.md).
inline constexpr double kPasoBajoHz = 5500;

// Shown when the recogniser could not be started (caption "Error").
std::string MensajeSinReconocedor(int codigo);
// Shown at start-up when the verifier could not be loaded (caption "Aviso"): the game goes on
// and takes what the recogniser hears unchecked.
std::string MensajeSinVerificador(int codigo);
// Shown once per game when the verifier could not check an answer (caption "Error").
std::string MensajeVerificacionFallida(int codigo);

class CServicioJuego {
 public:
  // hablar/callar: the voice (Hablar, Callar) or stand-ins. The dialog must outlive the service.
  // carpetaUsuario: the learner playing ("" = Sin usuario: shared models, no history).
  CServicioJuego(TipoJuego juego, std::string tema, CDialogoTurno &dialogo, FuncionHablar hablar,
                 std::function<void()> callar, std::string carpetaUsuario = CarpetaUsuarioActual());
  ~CServicioJuego();

  // The start-up sequence. True when the recogniser is ready to listen; false after telling
  // the user why (a refused theme name, a file that could not be written, a recogniser that
  // could not be started). The caller shows the progress window before and closes it after,
  // whatever the answer.
  bool Arrancar(CProgreso *progreso);

  const std::string &Carpeta() const { return carpeta; }
  // The scene ids: grammar n belongs to Escenas()[n].
  const std::vector<std::string> &Escenas() const { return escenas; }
  bool Listo() const { return reconocedor.Inicializado(); }
  int CodigoReconocedor() const { return codigoReconocedor; }
  int CodigoVerificador() const { return codigoVerificador; }

  // Switches grammar n on (with exclusiva, every other one off). Only while no turn runs.
  bool ActivarGramatica(int n, bool exclusiva) { return reconocedor.ActivarGramatica(n, exclusiva); }
  void DesactivarGramatica(int n);

  // Starts a listening turn (0 when the recogniser is not ready: no worker is started).
  int IniciarTurno(PeticionTurno peticion) { return hilo.Iniciar(std::move(peticion)); }
  void DetenerHilo() { hilo.DetenerHilo(); }
  bool TurnoVigente(int turno) const { return hilo.TurnoVigente(turno); }

  // Judges a recognised sentence on the dialog thread: no answer for "<NO_FIN_GRAMATICA>" or
  // a sentence of filler phonemes only (never verified); otherwise the sentence is written to
  // cosas\tmp\frase.gui and verified. Without a verifier the answer is accepted unverified so
  // that the game stays playable (the start-up has said so); a verification that fails on this
  // sentence is no answer, and the first such failure leaves MensajeVerificacionFallida for
  // AvisoPendiente.
  Juicio Juzgar(const std::string &frase);
  // The sentence's phrase among its fillers, knowing the theme's answers whose last word is
  // spelled like a filler ("la letra u": that "u" is the answer's, the one after "un trofeo"
  // a filler).
  FraseEntreRellenos Frase(const std::string &frase) const { return FraseEntreRellenos(frase, finalesRelleno); }
  // The message left for the player, once; "" when there is none.
  std::string AvisoPendiente() { return std::exchange(avisoPendiente, {}); }

  // Says texto on the worker without listening (stopping a turn still running).
  void Decir(const std::string &texto);

  // Stops the worker and releases the engine (saving cms.ini) and the verifier.
  void Liberar();

  // The round is over: with a learner and at least one question asked, the round (every
  // answer judged, the score) goes into their history and their models are adapted in the
  // background from the answers the verifier accepted. Once per game; what fails is told.
  // preguntas or puntos below 0: the answers judged, 10 points per accepted one.
  void CerrarRonda(int preguntas, int puntos);
  const RondaHistorial &Ronda() const { return ronda; }
  // The model folder the recogniser and the verifier were given ("cosas" or the learner's).
  const std::string &Modelos() const { return modelos; }

  CReconocedor &Reconocedor() { return reconocedor; }
  CVerificadorUV &Verificador() { return verificador; }

 private:
  Juicio JuzgarFrase(const std::string &frase, const FraseEntreRellenos &f);

  TipoJuego juego;
  std::string tema;
  std::string carpetaUsuario;
  std::string modelos = "cosas";
  RondaHistorial ronda;
  bool rondaCerrada = false;
  std::string carpeta;
  std::vector<std::string> escenas;
  std::vector<std::string> palabras;
  std::vector<std::vector<std::string>> finalesRelleno;  // RespuestasConFinalDeRelleno of the theme
  int codigoReconocedor = 0;
  int codigoVerificador = -1;
  bool verificacionAvisada = false;
  std::string avisoPendiente;
  CReconocedor reconocedor;
  CVerificadorUV verificador;
  CHiloReconocimiento hilo;
};

}  // namespace quorvel

#endif
