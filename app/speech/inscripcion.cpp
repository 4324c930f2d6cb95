/*
 * Picks words greedily for their new sounds, then steps a learner through them one at a time.
 * Arrancar must succeed first; Escuchar then opens a turn on the current word, and Juzgar takes
 * its sentence and stores the sample if it qualifies. Siguiente advances whether or not anything
 * was kept. The index, the kept count and the ended flag tie these calls together, and Terminar
 * turns a nonzero count into one adaptation request.
 */
#include "inscripcion.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "adaptacion_usuario.h"
#include "avisos.h"
#include "usuarios.h"

namespace quorvel {

namespace {

struct Candidata {
  // Points into the caller's list, so it stays valid while candidates are moved or erased.
  const ElementoPractica *elemento;
  bool palabraSola;
  std::set<std::string> sonidos;
  std::set<std::pair<std::string, std::string>> pares;
};

}  // namespace

std::vector<ElementoPractica> PalabrasInscripcion(const std::vector<ElementoPractica> &elementos, int n) {
  std::vector<Candidata> candidatas;
  for (const auto &e : elementos) {
    const std::vector<std::string> palabras = PalabrasPractica(e.texto);
    Candidata c{&e, palabras.size() == 1, {}, {}};
    for (const auto &p : palabras) {
      const std::vector<std::string> f = FonemasPalabra(p);
      for (std::size_t k = 0; k < f.size(); ++k) {
        c.sonidos.insert(f[k]);
        // Pairs stay within one word: sounds a, b, c give (a,b) and (b,c), and nothing links to
        // the next word.
        if (k > 0) c.pares.emplace(f[k - 1], f[k]);
      }
    }
    if (!c.sonidos.empty()) candidatas.push_back(std::move(c));
  }
  std::set<std::string> sonidos;
  std::set<std::pair<std::string, std::string>> pares;
  std::vector<ElementoPractica> r;
  while (int(r.size()) < n && !candidatas.empty()) {
    auto mejor = candidatas.end();
    std::tuple<bool, int, int> valorMejor{};
    for (auto c = candidatas.begin(); c != candidatas.end(); ++c) {
      int nuevos = 0, paresNuevos = 0;
      for (const auto &s : c->sonidos) nuevos += !sonidos.count(s);
      for (const auto &p : c->pares) paresNuevos += !pares.count(p);
      // Compared left to right: a single word adding one sound (true,1,0) beats a phrase adding
      // five (false,5,4).
      const std::tuple<bool, int, int> valor{c->palabraSola, nuevos, paresNuevos};
      // The end test must come first: a phrase adding nothing equals the initial (false,0,0), and
      // the tie-break would dereference end().
      if (mejor == candidatas.end() || valor > valorMejor ||
          (valor == valorMejor && c->elemento->texto < mejor->elemento->texto)) {
        mejor = c;
        valorMejor = valor;
      }
    }
    sonidos.insert(mejor->sonidos.begin(), mejor->sonidos.end());
    pares.insert(mejor->pares.begin(), mejor->pares.end());
    r.push_back(*mejor->elemento);
    candidatas.erase(mejor);
  }
  return r;
}

std::string TextoAvanceInscripcion(int actual, int total) {
  return "Palabra " + std::to_string(actual + 1) + " de " + std::to_string(total);
}

CInscripcion::CInscripcion(std::string c, std::vector<ElementoPractica> palabras, CDialogoTurno &dialogo,
                           FuncionHablar hablar, std::function<void()> callar, FuncionAdaptar a)
    : carpeta(std::move(c)),
      practica(std::move(palabras), dialogo, std::move(hablar), std::move(callar)),
      adaptar(a ? std::move(a) : [](const std::string &u) { AdaptadorFondo().Pedir(u); }) {}

CInscripcion::~CInscripcion() { practica.Liberar(); }

bool CInscripcion::Arrancar(CProgreso *progreso) {
  if (carpeta.empty()) {
    Avisar(kMensajeInscripcionSinUsuario, "Grabar palabras");
    return false;
  }
  return practica.Arrancar(progreso);
}

int CInscripcion::Escuchar(bool decirAntes) {
  if (terminada) return 0;
  guardada = false;
  return practica.Escuchar(actual, decirAntes);
}

JuicioPractica CInscripcion::Juzgar(const std::string &frase, std::string &error) {
  error.clear();
  guardada = false;
  JuicioPractica j = practica.Juzgar(actual, frase);
  // After the end a sentence is still judged, but no longer stored.
  if (terminada || !j.verificado || !j.Aceptado()) return j;
  // The words the learner was asked for, with the parameter file of this attempt, as a game
  // keeps an accepted answer.
  error = GuardarMuestra(carpeta, Palabra().texto, CPractica::kFicheroParametros);
  if (error.empty()) {
    guardada = true;
    ++guardadas;
  }
  return j;
}

bool CInscripcion::Siguiente() {
  if (terminada) return false;
  practica.Detener();
  guardada = false;
  // The index stays on the last word (14 of 15), so Palabra() remains valid after the end.
  if (actual + 1 >= Total()) {
    Terminar();
    return false;
  }
  ++actual;
  return true;
}

void CInscripcion::Terminar() {
  if (terminada) return;
  // Set before anything else, so a later call cannot request a second adaptation.
  terminada = true;
  practica.Detener();
  if (guardadas > 0) adaptar(carpeta);
}

}  // namespace quorvel
