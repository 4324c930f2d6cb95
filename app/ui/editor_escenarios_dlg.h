// "Editor de Escenarios": one scenario (theme) of a game, a thin window over
// CEditorEscenarios. Started from the main window's "Editor" picture after CElegirJuegoDlg.
#ifndef QUORVEL_EDITOR_ESCENARIOS_DLG_H
#define QUORVEL_EDITOR_ESCENARIOS_DLG_H

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "editor_comun.h"
#include "editor_escenarios.h"

namespace quorvel {

class CEditorEscenariosDlg : public wxDialog {
 public:
  // esNuevo when the choice was "Nuevo Escenario". ui answers the editor's questions and runs
  // the scene editors; none: real dialogs over this window.
  CEditorEscenariosDlg(wxWindow *padre, const std::string &juego, const std::string &escenario,
                       bool esNuevo, CInteraccionEditor *ui = nullptr);

  CEditorEscenarios &Logica() { return editor; }

 private:
  void LeerControles();
  void MostrarValores();

  CEditorEscenarios editor;
  std::unique_ptr<CInteraccionEditor> propia;
  CInteraccionEditor *ui;
  wxListBox *lista;    // 1030
  wxChoice *juego;     // 1029, never enabled
  wxTextCtrl *nombre;  // 1014
};

// What the "Editor" picture of the main window runs.
void EjecutarEditorContenidos(wxWindow *padre);

}  // namespace quorvel

#endif
