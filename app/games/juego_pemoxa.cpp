/*
 * Keeps the tally of attributes told for the scene on show and drives the cycle of listening,
 * judging and replying. MostrarPregunta resets the tally and starts listening; FinDeTurno judges
 * what was heard, marks the attribute and then either listens again or calls PasarSiguiente.
 * PasarSiguiente does not change the question itself: it sets siguiendo, and Tick makes the move
 * once the wait is over. While siguiendo is set, answers, hints and further requests to move on
 * are ignored.
 */
#include "juego_pemoxa.h"

#include <utility>

#include "analizador_respuestas.h"
#include "reconocedor.h"
#include "texto1252.h"

namespace quorvel {

namespace {
constexpr int kTicksBorrarMensaje = 20;
// Must stay below kTicksBorrarMensaje: both waits count on ticksMensaje, and Tick sets it back to
// 0 at 20 before testing this one, so a value of 20 or more would never be reached and the round
// would stop advancing.
constexpr int kTicksSiguiente = 15;
constexpr int kPuntosAtributo = 10;

// With "está nadando" this gives "nadando"; a text of one word, or none, comes back whole.
std::string UltimaPalabra(std::string_view texto) {
  const std::string limpio = SinRelleno(texto);  // also joins the words by single blanks
  const std::size_t p = limpio.rfind(' ');
  return p == std::string::npos ? limpio : limpio.substr(p + 1);
}
}  // namespace

int AtributoDicho(const CEscena &escena, std::string_view frase) {
  const std::string dicha = UltimaPalabra(frase);
  // Without this, a sentence with no words left could equal an attribute whose value is empty.
  if (dicha.empty()) return -1;
  for (int i = 0; i < escena.NumAcciones(); ++i) {
    const std::string valor = escena.Valor(i);
    if (TipoAtributo(escena.Accion(i)) == kAccion) {
      if (!valor.empty() &&
          (dicha == UltimaPalabra(Gerundio(valor)) || dicha == UltimaPalabra(TerceraPersona(valor))))
        return i;
    } else if (dicha == UltimaPalabra(valor)) {
      return i;
    }
  }
  return -1;
}

CJuegoPemoxa::CJuegoPemoxa(std::string t, int n, CMotorJuego &m, CVistaPemoxa &v, FuenteAzar a)
    : CRondaPreguntas("Pemoxa", std::move(t), n, m, v, std::move(a), 1000) {
  PonerPuntuacion(0);
}

// Sets the number and its label together but draws nothing; the caller refreshes.
void CJuegoPemoxa::PonerPuntuacion(int puntos) {
  puntuacion = puntos;
  pantalla.textoPuntuacion = Mayusculas1252(TextoPuntuacion(puntuacion));
}

bool CJuegoPemoxa::Contado(int i) const {
  return i >= 0 && i < static_cast<int>(contados.size()) && contados[i];
}

// contados is empty before the first question and again after MostrarCierre, so true also means
// there is at least one attribute, which the percentage in FinDeTurno needs as its divisor.
bool CJuegoPemoxa::HayPregunta() const {
  return eleccion && !pantalla.cierre && !contados.empty();
}

// The question is never shown: an empty planteamiento is allowed, attributes are not.
bool CJuegoPemoxa::EscenaCompleta(const CEscena &escena) const { return escena.NumAcciones() > 0; }

void CJuegoPemoxa::MostrarPregunta(const CEscena &escena) {
  escenaActual = escena;
  // The last answer about the previous object does not stay under this one.
  textoRespuesta.clear();
  // A hint asked for on the previous object must not turn up as a prompt for this one.
  pistaPendiente = false;
  colorRespuesta = kVerde;
  numContados = 0;
  // One mark per attribute, in the scene's order, so an index from AtributoDicho fits both the
  // scene and the tally.
  contados.assign(static_cast<std::size_t>(escena.NumAcciones()), 0);
  Refrescar();

  motor.ActivarGramatica(gramaticaActual, true);
  textoPregunta = kPuedesComenzar;
  modoPlant = escena.ModoPlant();
  pantalla.preguntaVisible = planteamientoVisible(modoPlant);
  pantalla.imagen = escena.Imagen();
  pantalla.luz = Luz::Roja;
  pantalla.progreso = 0;
  Refrescar();
  vista.Temporizador(true);
  Escuchar();
}

void CJuegoPemoxa::MostrarCierre() {
  motor.DetenerHilo();
  vista.Temporizador(false);
  CEscena cierre;
  cierre.Cargar("Temas\\Pemoxa\\final.scn", "Images\\");
  // A closing scene without attribute lines is incomplete: the round ends on an empty screen.
  const bool completo = cierre.NumAcciones() > 0;
  escenaActual.PonerId(kIdCierre);
  contados.clear();
  numContados = 0;
  siguiendo = 0;
  pistaPendiente = false;
  pantalla.cierre = true;
  pantalla.preguntaVisible = true;
  pantalla.imagen = completo ? cierre.Imagen() : std::string();
  // The closing text above, the score below it, both said once the boxes are closed.
  textoPregunta = completo ? cierre.Planteamiento() : std::string();
  textoRespuesta = TextoPuntuacion(puntuacion);
  colorRespuesta = kVerde;
  // Joined with a blank only when there is a closing text, so the score alone has no leading
  // blank.
  textoCierre = textoPregunta.empty() ? textoRespuesta : textoPregunta + " " + textoRespuesta;
  Refrescar();
}

void CJuegoPemoxa::Tick() {
  if (pantalla.cierre) return;
  ticksMensaje += 1;
  if (ticksMensaje >= kTicksBorrarMensaje) {
    ticksMensaje = 0;
    textoRespuesta.clear();
  }
  if (siguiendo && ticksMensaje >= kTicksSiguiente) {
    // Cleared here because MostrarPregunta does not do it; left set, the next question would
    // ignore its answers.
    siguiendo = 0;
    motor.DesactivarGramatica(gramaticaActual);
    Avanzar();
  }
  Refrescar();
}

void CJuegoPemoxa::CambioDeLuz(int turno, Luz luz) {
  if (!motor.TurnoVigente(turno) || pantalla.cierre) return;
  pantalla.luz = luz;
  vista.Refrescar(pantalla);
}

void CJuegoPemoxa::FinDeTurno(const FinTurno &fin) {
  // A turn that ends after the move-on was requested must neither score nor start listening again.
  if (!motor.TurnoVigente(fin.turno) || !HayPregunta() || siguiendo) return;
  pantalla.luz = Luz::Roja;
  if (!fin.valido) {
    Refrescar();
    if (!escuchaFallida) Mensaje(kMensajeFalloEscucha, "Error");
    escuchaFallida = true;
    return;
  }
  ticksMensaje = 0;
  if (fin.frase == kNoFinGramatica) {
    textoRespuesta = kNoHeEntendido;
    colorRespuesta = kRojo;
  } else {
    switch (const Juicio juicio = motor.Juzgar(fin.frase)) {
      case Juicio::SinRespuesta:
        // Filler only (a breath, a click, room noise) shows nothing.
        if (SinRelleno(fin.frase).empty()) break;
        [[fallthrough]];
      case Juicio::Rechazada:
        textoRespuesta = Minusculas1252(TextoNoValida(juicio, motor.Palabras(fin.frase)));
        colorRespuesta = kRojo;
        break;
      case Juicio::Aceptada: {
        const int i = AtributoDicho(escenaActual, fin.frase);
        // Accepted, but matching no attribute: nothing scores, the previous reply stays, and
        // listening goes on.
        if (i < 0) break;
        if (contados[i]) {
          textoRespuesta = kYaMeLoHabias;
          colorRespuesta = kRojo;
          break;
        }
        contados[i] = 1;
        numContados += 1;
        PonerPuntuacion(puntuacion + kPuntosAtributo);
        // Whole-number division: with three attributes the bar goes 33, 66, 100, and the last one
        // told always lands on 100.
        pantalla.progreso = numContados * 100 / static_cast<int>(contados.size());
        textoRespuesta = Minusculas1252(motor.Palabras(fin.frase));
        textoPregunta = kAlgoMas;
        colorRespuesta = kVerde;
        break;
      }
    }
  }
  // A hint asked for during this answer comes now, as the next prompt.
  if (std::exchange(pistaPendiente, false))
    if (std::string pista = Pista(); !pista.empty()) textoPregunta = pista;
  Refrescar();
  MostrarAvisoPendiente();
  if (numContados >= static_cast<int>(contados.size()))
    PasarSiguiente();
  else
    Escuchar();
}

void CJuegoPemoxa::ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo) {
  if (!motor.TurnoVigente(turno)) return;
  Mensaje(texto, titulo);
  if (HayPregunta() && !siguiendo) vista.Temporizador(true);
}

std::string CJuegoPemoxa::Pista() {
  std::vector<int> libres;
  for (int i = 0; i < static_cast<int>(contados.size()); ++i)
    if (!contados[i]) libres.push_back(i);
  // Also keeps the remainder below from dividing by zero.
  if (libres.empty()) return {};
  const int i = libres[azar() % libres.size()];
  // Names the attribute, not its value, so the answer is not given away.
  return "Pista: \xBF" + escenaActual.Accion(i) + "?";
}

void CJuegoPemoxa::PedirPista() {
  if (!HayPregunta() || siguiendo) return;
  // While the player speaks (green light) the answer is heard to its end; the hint follows,
  // drawn then among what is still untold.
  if (pantalla.luz == Luz::Verde && !escuchaFallida) {
    pistaPendiente = numContados < static_cast<int>(contados.size());
    return;
  }
  const std::string pista = Pista();
  if (pista.empty()) return;
  textoPregunta = pista;
  // The running turn carries the old prompt, so it is stopped before Escuchar starts one with the
  // hint.
  motor.DetenerHilo();
  Escuchar();
  Refrescar();
}

void CJuegoPemoxa::PasarSiguiente() {
  if (!HayPregunta() || siguiendo) return;
  textoPregunta = kCargandoSiguiente;
  Refrescar();
  motor.DetenerHilo();
  // Counting from 0 gives the full 15 ticks, however old the last reply is, and moves on before
  // the clearing at 20.
  ticksMensaje = 0;
  siguiendo = 1;
  vista.Temporizador(true);  // the move-on comes from the timer, even after a stopped one
}

}  // namespace quorvel
