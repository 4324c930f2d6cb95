// "Editor de Escenas" of Dorvik: one scene with its actions, objects and action-object table,
// a thin window over CEditorEscenasDorvik.
#ifndef QUORVEL_EDITOR_ESCENAS_DORVIK_DLG_H
#define QUORVEL_EDITOR_ESCENAS_DORVIK_DLG_H

#include <wx/dialog.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "cargador_imagen.h"
#include "editor_comun.h"
#include "editor_escenas_dorvik.h"

namespace quorvel {

class CEditorEscenasDorvikDlg : public wxDialog {
 public:
  // ui answers the editor's questions; none: real dialogs over this window.
  CEditorEscenasDorvikDlg(wxWindow *padre, const std::string &tema, const std::string &nombreEscena,
                          bool esNueva, CInteraccionEditor *ui = nullptr);

  CEditorEscenasDorvik &Logica() { return editor; }

 private:
  void LeerControles();
  void RellenarListas();
  void MostrarImagen();

  CCargadorImagen cargador;
  CEditorEscenasDorvik editor;
  std::unique_ptr<CInteraccionEditor> propia;
  CInteraccionEditor *ui;
  wxGenericStaticBitmap *imagen;  // 1003
  wxListBox *objetos;             // 1001
  wxListBox *acciones;            // 1000
  wxRadioButton *modos[3];        // 1015 "Audio", 1019 "Texto+Audio", 1020 "Texto"
  wxRadioButton *sinModo;         // hidden: the group's "nothing chosen"
  wxTextCtrl *planteamiento;      // 1007
  wxTextCtrl *nombre;             // 1014
};

}  // namespace quorvel

#endif
