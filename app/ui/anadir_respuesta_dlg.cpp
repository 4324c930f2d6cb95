/*
 * Builds an entry form whose first label and optional value row follow from tipo through
 * FormatoDeEntrada. Texts arrive as 1252 bytes, are converted for the controls and converted back
 * when read.
 */
#include "anadir_respuesta_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "dialogo_basico.h"
#include "editor_comun.h"
#include "texto_wx.h"

namespace quorvel {

CAnadirRespuestaDlg::CAnadirRespuestaDlg(wxWindow *padre, std::string t, const std::string &txt,
                                         const std::string &val)
    : wxDialog(padre, 144, De1252("A\xF1" "adir Respuesta")), tipo(std::move(t)) {
  // Reads the member tipo, since the parameter t has already been moved from.
  const FormatoEntrada formato = FormatoDeEntrada(tipo);
  etiqueta = new wxStaticText(this, 1034, De1252(formato.etiqueta));
  texto = new wxTextCtrl(this, 1007, De1252(txt), wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(140, -1)));
  etiquetaValor = new wxStaticText(this, 1035, "Valor:");
  valor = new wxTextCtrl(this, 1008, De1252(val), wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(140, -1)));
  // Both value controls exist in every mode, so Valor() can be called even when they are hidden;
  // it then gives back the initial val. They are hidden before the layout, which leaves no room
  // for them.
  etiquetaValor->Show(formato.conValor);
  valor->Show(formato.conValor);

  auto *rejilla = new wxFlexGridSizer(2, 8, 8);
  rejilla->Add(etiqueta, 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(texto, 1, wxEXPAND);
  rejilla->Add(etiquetaValor, 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(valor, 1, wxEXPAND);
  MaquetarConAceptar(this, rejilla);
  texto->SetFocus();
}

std::string CAnadirRespuestaDlg::Texto() const { return A1252(texto->GetValue()); }
std::string CAnadirRespuestaDlg::Valor() const { return A1252(valor->GetValue()); }

}  // namespace quorvel
