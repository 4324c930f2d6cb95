#include "hilo_reconocimiento.h"

#include <chrono>
#include <exception>

namespace quorvel {

CHiloReconocimiento::CHiloReconocimiento(CReconocedor &r, CDialogoTurno &d, FuncionHablar h,
                                         std::function<void()> c)
    : reconocedor(r), dialogo(d), hablar(std::move(h)), callar(std::move(c)) {}

CHiloReconocimiento::~CHiloReconocimiento() { DetenerHilo(); }

bool CHiloReconocimiento::TurnoVigente(int turno) const {
  return turno != 0 && vigente.load() == turno;
}

bool CHiloReconocimiento::Ocupado() const {
  std::lock_guard<std::mutex> l(mutex);
  return enMarcha;
}

int CHiloReconocimiento::Iniciar(PeticionTurno peticion) {
  DetenerHilo();
  if (!reconocedor.Inicializado()) return 0;
  const int turno = ++ultimoTurno;
  detener.store(false);
  vigente.store(turno);
  {
    std::lock_guard<std::mutex> l(mutex);
    enMarcha = true;
  }
  hilo = std::thread(&CHiloReconocimiento::Trabajo, this, turno, std::move(peticion));
  return turno;
}

void CHiloReconocimiento::DetenerHilo() {
  vigente.store(0);
  if (!hilo.joinable()) return;
  detener.store(true);
  // The worker may be between its last check of `detener` and the start of the run, which
  // raises `reconociendo` again: keep cancelling until it has really ended.
  std::unique_lock<std::mutex> l(mutex);
  while (enMarcha) {
    l.unlock();
    if (callar) callar();
    reconocedor.Cortar();
    l.lock();
    terminado.wait_for(l, std::chrono::milliseconds(10), [this] { return !enMarcha; });
  }
  l.unlock();
  hilo.join();
}

void CHiloReconocimiento::Trabajo(int turno, PeticionTurno p) {
  struct Fin {
    CHiloReconocimiento *h;
    ~Fin() {
      std::lock_guard<std::mutex> l(h->mutex);
      h->enMarcha = false;
      h->terminado.notify_all();
    }
  } fin{this};

  try {
    if (p.modoPlant != "texto") {
      dialogo.CambiarLuz(turno, Luz::Roja);
      if (!detener.load() && hablar) hablar(p.texto);
      // The extra second of Pemoxa and Dorvik, in short steps so that a stop is not delayed.
      for (int t = 0; t < p.esperaTrasHablarMs && !detener.load(); t += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (const std::exception &) {
    if (!detener.load()) dialogo.ErrorTurno(turno, kMensajeErrorHilo, "Error");
    return;
  } catch (...) {
    if (!detener.load()) dialogo.ErrorTurno(turno, kMensajeErrorHilo, "Error");
    return;
  }
  if (detener.load() || p.soloHablar) return;
  dialogo.CambiarLuz(turno, Luz::Verde);

  ResultadoReco r = reconocedor.Reconocer(p.gramatica);
  if (detener.load()) return;  // a stopped turn delivers nothing
  FinTurno f;
  f.turno = turno;
  f.valido = r.valido;
  f.frase = std::move(r.frase);
  dialogo.TurnoTerminado(std::move(f));
}

}  // namespace quorvel
