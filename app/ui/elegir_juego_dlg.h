// The first step of the content editor: which game to edit and which of its scenarios, or
// "Nuevo Escenario" for a new one.
#ifndef QUORVEL_ELEGIR_JUEGO_DLG_H
#define QUORVEL_ELEGIR_JUEGO_DLG_H

#include <wx/choice.h>
#include <wx/dialog.h>

#include <string>

#include "editor_escenarios.h"

namespace quorvel {

class CElegirJuegoDlg : public wxDialog {
 public:
  explicit CElegirJuegoDlg(wxWindow *padre);

  // After ShowModal() == wxID_OK.
  const std::string &Juego() const { return juego; }
  const std::string &Escenario() const { return escenario; }

  // Selects a game as the user would (refills the scenario combo); OK as a click would.
  void ElegirJuego(int indice);
  bool Aceptar();
  wxChoice *ComboJuego() { return comboJuego; }
  wxChoice *ComboEscenario() { return comboEscenario; }

 private:
  void RellenarEscenarios();

  CElegirJuego eleccion;
  wxChoice *comboJuego;      // 1028
  wxChoice *comboEscenario;  // 1029
  std::string juego;
  std::string escenario;
};

}  // namespace quorvel

#endif
