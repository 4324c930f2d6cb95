/*
 * Connects the game rules to the recognition service and gives them shared texts, a random source
 * and the choice of questions. CMotorServicio passes each call on to the service it refers to.
 * CEleccionPreguntas draws from the source it is given, or from AzarDelReloj when that is empty,
 * and remembers which scenes were asked for as long as the object lives.
 */
#include "juego_comun.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "generador_gramaticas.h"
#include "servicio_juego.h"

namespace quorvel {

bool CMotorServicio::ActivarGramatica(int n, bool exclusiva) {
  return servicio.ActivarGramatica(n, exclusiva);
}
void CMotorServicio::DesactivarGramatica(int n) { servicio.DesactivarGramatica(n); }
int CMotorServicio::IniciarTurno(PeticionTurno peticion) {
  return servicio.IniciarTurno(std::move(peticion));
}
void CMotorServicio::DetenerHilo() { servicio.DetenerHilo(); }
bool CMotorServicio::TurnoVigente(int turno) const { return servicio.TurnoVigente(turno); }
Juicio CMotorServicio::Juzgar(const std::string &frase) { return servicio.Juzgar(frase); }
std::string CMotorServicio::Palabras(const std::string &frase) { return servicio.Frase(frase).Texto(); }
void CMotorServicio::Decir(const std::string &texto) { servicio.Decir(texto); }
std::string CMotorServicio::AvisoPendiente() { return servicio.AvisoPendiente(); }

FuenteAzar AzarDelReloj() {
  // Seeded once per game with the time in seconds: reseeding at every draw would repeat the
  // same draw within one second.
  auto generador = std::make_shared<std::mt19937>(static_cast<unsigned>(std::time(nullptr)));
  // The generator is held by shared pointer because a std::function can be copied: all copies
  // advance one sequence instead of each repeating it.
  return [generador] { return static_cast<unsigned>((*generador)()); };
}

std::string MensajeEscenaIncompleta(std::string_view id) {
  return "Falta alg\xFAn par\xE1metro de la escena " + std::string(id) + ". No se podr\xE1 cargar";
}

std::string TextoNoValida(Juicio juicio, const std::string &palabras) {
  // Only a rejected answer quotes the player: Rechazada with "rojo" gives "Has dicho: rojo". Any
  // other judgement, or no words, gives kNoHeEntendido.
  const std::string oido = juicio == Juicio::Rechazada ? palabras : std::string();
  return oido.empty() ? std::string(kNoHeEntendido) : kHasDicho + oido;
}

std::string TextoPuntuacion(int puntos) { return kPuntuacion + std::to_string(puntos); }

// usadas takes its size from the member escenas, not from e, which has been moved from by then.
// This relies on escenas being declared before usadas.
CEleccionPreguntas::CEleccionPreguntas(std::vector<std::string> e, FuenteAzar a)
    : escenas(std::move(e)), usadas(escenas.size(), 0), azar(std::move(a)) {
  if (!azar) azar = AzarDelReloj();
}

// indice is written only when the result is Escena.
CEleccionPreguntas::Resultado CEleccionPreguntas::Siguiente(int &indice) {
  const int n = static_cast<int>(escenas.size());
  if (n == 0) return Resultado::SinEscenas;
  int k = static_cast<int>(azar() % static_cast<unsigned>(n));
  if (usadas[k]) {
    // A few more draws; after more than half the list, the first scene not yet asked.
    const int h = n / 2;
    int redibujos = 0;
    // With 5 scenes h is 2, so there are at most 3 redraws, and reaching the third hands the
    // choice to the search below. Once every scene is used no draw can succeed, so that search is
    // also what detects Agotadas.
    while (redibujos < h + 1) {
      k = static_cast<int>(azar() % static_cast<unsigned>(n));
      ++redibujos;
      if (!usadas[k]) break;
    }
    if (redibujos > h) {
      const auto libre = std::find(usadas.begin(), usadas.end(), 0);
      if (libre == usadas.end()) return Resultado::Agotadas;
      k = static_cast<int>(libre - usadas.begin());
    }
  }
  usadas[k] = 1;
  indice = k;
  return Resultado::Escena;
}

}  // namespace quorvel
