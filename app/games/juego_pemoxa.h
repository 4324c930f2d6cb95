// The rules of Pemoxa: the picture of an object, and the player describes it one attribute at a
// time (colour, taste, use, what it does...). Every accepted sentence is matched to the
// attribute it tells; the question is done when every attribute has been told or the player
// asks for the next one. A hint names an attribute not yet told; asked for while the player
// speaks, it waits for the end of that answer. No time limit; every attribute told scores 10
// points, and the running score is always on screen. The round ends on the closing scene
// Temas\Pemoxa\final.scn: its text, shown and said, and the score.
// Same threading as Truvali: everything on the dialog's thread, the screen in Pantalla.
#ifndef QUORVEL_JUEGO_PEMOXA_H
#define QUORVEL_JUEGO_PEMOXA_H

#include <string>
#include <string_view>
#include <vector>

#include "escena.h"
#include "juego_comun.h"
#include "ronda_preguntas.h"

namespace quorvel {

inline constexpr const char *kPuedesComenzar = "Puedes comenzar a describir esto";
inline constexpr const char *kAlgoMas = "\xBFPuedes contarme algo m\xE1s?";
inline constexpr const char *kYaMeLoHabias = "Eso ya me lo hab\xED" "as contado";
inline constexpr const char *kCargandoSiguiente = "Cargando siguiente...";

// The attribute of the scene that a recognised sentence tells, or -1. The filler phonemes at the
// end of the sentence are left out; then its last word is compared with the last word of each
// attribute's value, in order, and the first that equals it wins. An "accion" attribute (value
// an infinitive, "nadar") is told by its gerund ("está nadando") or its third person ("nada"),
// the forms its grammar accepts.
int AtributoDicho(const CEscena &escena, std::string_view frase);

struct PantallaPemoxa {
  std::string textoPregunta;  // upper-cased as shown
  std::string textoRespuesta;
  std::string colorRespuesta = kVerde;
  bool preguntaVisible = false;
  std::string imagen;
  Luz luz = Luz::Roja;
  int progreso = 0;  // share of the attributes told, 0..100
  // The closing scene hides the progress bar, the hint and next buttons, the hint's label and
  // the traffic light.
  bool cierre = false;
  std::string textoPuntuacion;  // "Puntuación: 20", as shown
};

class CVistaPemoxa : public CVistaBase {
 public:
  virtual void Refrescar(const PantallaPemoxa &pantalla) = 0;
};

class CJuegoPemoxa : public CRondaPreguntas<PantallaPemoxa, CVistaPemoxa> {
 public:
  CJuegoPemoxa(std::string tema, int numPreguntas, CMotorJuego &motor, CVistaPemoxa &vista,
               FuenteAzar azar = {});

  void Tick();
  void CambioDeLuz(int turno, Luz luz);
  void FinDeTurno(const FinTurno &fin);
  void ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo);
  // "¿PISTA?" (also Escape and the close box); does nothing on the closing scene.
  void PedirPista();
  // "Siguiente".
  void PasarSiguiente();

  int NumContados() const { return numContados; }
  bool Contado(int i) const;
  bool Siguiendo() const { return siguiendo != 0; }
  int Puntuacion() const { return puntuacion; }
  // A hint asked for while the player was answering, shown when that answer ends.
  bool PistaPendiente() const { return pistaPendiente; }

 private:
  bool EscenaCompleta(const CEscena &escena) const override;
  void MostrarPregunta(const CEscena &escena) override;
  void MostrarCierre() override;
  bool HayPregunta() const;

  void PonerPuntuacion(int puntos);
  // "Pista: ¿<attribute>?" for an attribute drawn among those not yet told ("" when none is left).
  std::string Pista();

  int siguiendo = 0;
  std::vector<int> contados;
  int numContados = 0;
  int puntuacion = 0;
  bool pistaPendiente = false;
};

}  // namespace quorvel

#endif
