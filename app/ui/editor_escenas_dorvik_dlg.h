// "Editor de Escenas" of Dorvik: one scene with its actions, objects and action-object table,
// a thin window over CEditorEscenasDorvik.
#ifndef QUORVEL_EDITOR_ESCENAS_DORVIK_DLG_H
#define QUORVEL_EDITOR_ESCENAS_DORVIK_DLG_H

#include <wx/dialog.h>
#include <wx/listbox.h>

#include <memory>
#include <string>

#include "cargador_imagen.h"
#include "editor_comun.h"
#include "editor_escenas_dorvik.h"
#include "formulario_escena.h"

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
  CFormularioEscena formulario;
  wxListBox *objetos;             // 1001
  wxListBox *acciones;            // 1000
};

}  // namespace quorvel

#endif
