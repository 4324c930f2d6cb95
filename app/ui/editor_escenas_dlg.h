// "Editor de escenas": one scene of a Truvali or Pemoxa theme, a thin window over
// CEditorEscenas.
#ifndef QUORVEL_EDITOR_ESCENAS_DLG_H
#define QUORVEL_EDITOR_ESCENAS_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "cargador_imagen.h"
#include "editor_comun.h"
#include "editor_escenas.h"
#include "formulario_escena.h"

namespace quorvel {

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
  CFormularioEscena formulario;
  wxListBox *lista;                  // 1000
  wxStaticText *tituloLista;         // 1036
  wxButton *posibilidades;           // 1033
};

}  // namespace quorvel

#endif
