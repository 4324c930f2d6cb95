// The games' side of a listening turn in the window layer: the worker's calls are queued to
// the dialog's own thread (CallAfter), where the handlers run. Keep one as a member of the game
// dialog (its pending calls go with the dialog) and stop the worker before the dialog goes.
#ifndef QUORVEL_DIALOGO_TURNO_WX_H
#define QUORVEL_DIALOGO_TURNO_WX_H

#include <wx/event.h>

#include <functional>
#include <string>

#include "cargador_imagen.h"
#include "hilo_reconocimiento.h"

namespace quorvel {

class CDialogoTurnoWx : public CDialogoTurno {
 public:
  explicit CDialogoTurnoWx(wxEvtHandler *destino) : destino(destino) {}

  // Run on the dialog's thread. The game checks TurnoVigente(turno) of its service first:
  // events of a turn that was stopped are stale.
  std::function<void(int turno, Luz luz)> alCambiarLuz;
  std::function<void(FinTurno fin)> alTerminar;
  std::function<void(int turno, std::string texto, std::string titulo)> alFallar;

  void CambiarLuz(int turno, Luz luz) override {
    destino->CallAfter([this, turno, luz] {
      if (alCambiarLuz) alCambiarLuz(turno, luz);
    });
  }
  void TurnoTerminado(FinTurno fin) override {
    destino->CallAfter([this, fin = std::move(fin)]() mutable {
      if (alTerminar) alTerminar(std::move(fin));
    });
  }
  void ErrorTurno(int turno, std::string texto, std::string titulo) override {
    destino->CallAfter([this, turno, texto = std::move(texto), titulo = std::move(titulo)] {
      if (alFallar) alFallar(turno, texto, titulo);
    });
  }

 private:
  wxEvtHandler *destino;
};

// The traffic-light picture of a game: red while the prompt is spoken, green while listening.
inline wxBitmap ImagenLuz(const CCargadorImagen &cargador, Luz luz, int ancho, int alto) {
  return cargador.CargarImagen(luz == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg",
                               ancho, alto);
}

}  // namespace quorvel

#endif
