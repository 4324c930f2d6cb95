/*
 * Lets the user choose one of four outcomes for an action-object pair and leaves the result in
 * editor as a type and a message. The constructor loads editor first and fills the controls from
 * it. Radio clicks then update editor, which decides through Habilitar() which of the two extra
 * fields can be used. Aceptar() makes the final transfer from controls to editor, and the caller
 * reads Tipo() and Mensaje() after OK.
 */
#include "editor_accion_objeto_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "dialogo_basico.h"
#include "texto_wx.h"

namespace quorvel {

CEditorAccionObjetoDlg::CEditorAccionObjetoDlg(wxWindow *padre, const std::string &tipo,
                                               const std::string &mensaje,
                                               const std::string &carpetaTema,
                                               const std::string &idEscena)
    : wxDialog(padre, 150, De1252("Editor Acci\xF3n-Objeto")) {
  // Must come before the controls are created, since their initial text, scene ids and selection
  // are read from editor.
  editor.Iniciar(tipo, mensaje, carpetaTema, idEscena);
  editor.Inicializar();

  auto *grupo = new wxStaticBoxSizer(wxVERTICAL, this, "Opciones");
  wxWindow *caja = grupo->GetStaticBox();
  // wxRB_GROUP opens the group and the next three buttons join it, so choosing one clears the
  // others.
  opciones[0] = new wxRadioButton(caja, 1004, "Mensaje: \"No pasa nada\"", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
  opciones[1] = new wxRadioButton(caja, 1005, "Mensaje: \"No puedes hacer eso\"");
  opciones[2] = new wxRadioButton(caja, 1006, "Mensaje: Personalizar mensaje:");
  mensajePropio = new wxTextCtrl(caja, 1045, De1252(editor.MensajePropio()), wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(150, -1)));
  opciones[3] = new wxRadioButton(caja, 1015, "Cambio de escena: Seleccionar");
  wxArrayString ids;
  // The ids keep editor's order, because positions in this list are exchanged with editor as plain
  // indexes.
  for (const auto &e : editor.Escenas()) ids.Add(De1252(e));
  escenas = new wxChoice(caja, 1046, wxDefaultPosition, wxDefaultSize, ids);
  if (editor.EscenaSeleccionada() >= 0) escenas->SetSelection(editor.EscenaSeleccionada());
  grupo->Add(opciones[0], 0, wxALL, 4);
  grupo->Add(opciones[1], 0, wxALL, 4);
  grupo->Add(opciones[2], 0, wxALL, 4);
  grupo->Add(mensajePropio, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
  grupo->Add(opciones[3], 0, wxALL, 4);
  grupo->Add(escenas, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 20);
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  botones->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 8);
  botones->Add(new wxButton(this, wxID_CANCEL, "Cancelar"));
  auto *todo = new wxBoxSizer(wxVERTICAL);
  todo->Add(grupo, 1, wxEXPAND | wxALL, 12);
  todo->Add(botones, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(todo);
  CentreOnParent();

  if (editor.Opcion() >= 0 && editor.Opcion() < 4) opciones[editor.Opcion()]->SetValue(true);
  // SetValue() sends no event, so the fields are enabled here by hand for the starting option.
  Habilitar();
  for (int i = 0; i < 4; ++i)
    opciones[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent &) {
      editor.ElegirOpcion(i);
      Habilitar();
    });
  // The event isn't skipped, so wxDialog's own OK handling doesn't run and the dialog stays open
  // when Aceptar() returns false.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (Aceptar()) CerrarDialogo(this, wxID_OK);
  }, wxID_OK);
}

void CEditorAccionObjetoDlg::Habilitar() {
  escenas->Enable(editor.ComboHabilitado());
  mensajePropio->Enable(editor.EditHabilitado());
}

// Reads the buttons again because a choice made from code with SetValue() never reached the click
// handler. With no scene chosen, GetSelection() passes wxNOT_FOUND (-1) to editor.
bool CEditorAccionObjetoDlg::Aceptar() {
  for (int i = 0; i < 4; ++i)
    if (opciones[i]->GetValue()) editor.ElegirOpcion(i);
  return editor.Aceptar(A1252(mensajePropio->GetValue()), escenas->GetSelection());
}

}  // namespace quorvel
