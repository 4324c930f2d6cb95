// "Editor Acción-Objeto": what happens when the player applies an action to an object of a
// Dorvik scene, a thin window over CEditorAccionObjeto.
#ifndef QUORVEL_EDITOR_ACCION_OBJETO_DLG_H
#define QUORVEL_EDITOR_ACCION_OBJETO_DLG_H

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>

#include "editor_escenas_dorvik.h"

namespace quorvel {

class CEditorAccionObjetoDlg : public wxDialog {
 public:
  CEditorAccionObjetoDlg(wxWindow *padre, const std::string &tipo, const std::string &mensaje,
                         const std::string &carpetaTema, const std::string &idEscena);

  // After ShowModal() == wxID_OK.
  const std::string &Tipo() const { return editor.Tipo(); }
  const std::string &Mensaje() const { return editor.Mensaje(); }
  // OK as a click would: true when the dialog closes with OK.
  bool Aceptar();

  CEditorAccionObjeto &Logica() { return editor; }
  wxRadioButton *Opcion(int i) { return opciones[i]; }
  wxChoice *Escenas() { return escenas; }
  wxTextCtrl *MensajePropio() { return mensajePropio; }

 private:
  void Habilitar();

  CEditorAccionObjeto editor;
  wxRadioButton *opciones[4];  // 1004, 1005, 1006, 1015
  wxChoice *escenas;           // 1046, the theme's scene ids sorted
  wxTextCtrl *mensajePropio;   // 1045
};

}  // namespace quorvel

#endif
