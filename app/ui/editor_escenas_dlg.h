// "Editor de escenas": one scene of a Truvali or Pemoxa theme, a thin window over
// CEditorEscenas.
#ifndef QUORVEL_EDITOR_ESCENAS_DLG_H
#define QUORVEL_EDITOR_ESCENAS_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "cargador_imagen.h"
#include "editor_comun.h"
#include "editor_escenas.h"

namespace quorvel {

// Closes a dialog with a result: EndModal while it runs modally, otherwise (a window driven by
// a test) the result is kept and the window hidden.
void CerrarDialogo(wxDialog *d, int codigo);

class CEditorEscenasDlg : public wxDialog {
 public:
  // ui answers the editor's questions; none: real dialogs over this window.
  CEditorEscenasDlg(wxWindow *padre, const std::string &juego, const std::string &tema,
                    const std::string &nombreEscena, bool esNueva,
                    CInteraccionEditor *ui = nullptr);

  CEditorEscenas &Logica() { return editor; }

 private:
  void MostrarValores();
  void LeerControles();
  void RellenarLista();
  void MostrarImagen();

  CCargadorImagen cargador;
  CEditorEscenas editor;
  std::unique_ptr<CInteraccionEditor> propia;
  CInteraccionEditor *ui;
  wxListBox *lista;                  // 1000
  wxRadioButton *modos[3];           // 1015 "Audio", 1019 "Texto+Audio", 1020 "Texto"
  wxRadioButton *sinModo;            // hidden: the group's "nothing chosen"
  wxGenericStaticBitmap *imagen;     // 1003
  wxTextCtrl *nombre;                // 1014
  wxTextCtrl *planteamiento;         // 1007
  wxStaticText *tituloLista;         // 1036
  wxButton *posibilidades;           // 1033
};

}  // namespace quorvel

#endif
