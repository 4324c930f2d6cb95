// The small window a game shows while it prepares the recogniser: a bar and the current task.
#ifndef QUORVEL_PROGRESO_DLG_H
#define QUORVEL_PROGRESO_DLG_H

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <string>

#include "servicio_juego.h"

namespace quorvel {

class CProgresoDlg : public wxDialog, public CProgreso {
 public:
  explicit CProgresoDlg(wxWindow *padre);
  // Sets the bar (0..100) and the task text and shows both at once.
  void Actualizar(int posicion, const std::string &tarea) override;

  int Posicion() const { return barra->GetValue(); }
  std::string Tarea() const;

 private:
  wxGauge *barra;         // 1039
  wxStaticText *tarea;    // 1038
  wxStaticText *subtarea; // 1040
};

// The progress window of a game's start-up: created modeless over the game's dialog at screen
// position (500, 400), shown at once, and destroyed when this object goes out of scope, on
// every path.
class VentanaProgreso {
 public:
  explicit VentanaProgreso(wxWindow *padre);
  ~VentanaProgreso();
  VentanaProgreso(const VentanaProgreso &) = delete;
  VentanaProgreso &operator=(const VentanaProgreso &) = delete;
  CProgresoDlg *operator->() { return dialogo; }
  CProgresoDlg *Dialogo() { return dialogo; }

 private:
  CProgresoDlg *dialogo;
};

}  // namespace quorvel

#endif
