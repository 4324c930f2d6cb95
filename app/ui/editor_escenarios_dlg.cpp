/*
 * Shows one theme's name and scene list and forwards each button to the editor object, which holds
 * the data and decides. Data goes round in a loop: LeerControles copies the typed name into the
 * editor, an action changes the editor, and MostrarValores rebuilds the controls from it.
 * Questions and scene windows go through ui, either the caller's or one this dialog owns.
 * EjecutarEditorContenidos runs the choice dialog first and feeds its result to this one.
 */
#include "editor_escenarios_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editor_comun_dlg.h"
#include "dialogo_basico.h"
#include "elegir_juego_dlg.h"
#include "texto_wx.h"

namespace quorvel {

CEditorEscenariosDlg::CEditorEscenariosDlg(wxWindow *padre, const std::string &j,
                                           const std::string &escenario, bool esNuevo,
                                           CInteraccionEditor *u)
    : wxDialog(padre, 132, "Editor de temas") {
  // propia owns the default implementation and stays null when the caller supplies one; a supplied
  // u is not owned and must outlive the dialog.
  if (!u) propia = std::make_unique<CInteraccionWx>(this);
  ui = u ? u : propia.get();
  editor.Iniciar(j, escenario, esNuevo);

  wxArrayString juegos;
  for (const char *n : {"Truvali", "Pemoxa", "Dorvik"}) juegos.Add(n);
  juego = new wxChoice(this, 1029, wxDefaultPosition, wxDefaultSize, juegos);
  juego->SetStringSelection(De1252(j));
  nombre = new wxTextCtrl(this, 1014, wxEmptyString, wxDefaultPosition,
                          ConvertDialogToPixels(wxSize(120, -1)));
  nombre->SetHint(De1252(kEscribaUnNombre));
  lista = new wxListBox(this, 1030, wxDefaultPosition, ConvertDialogToPixels(wxSize(120, 120)));

  auto *rejilla = new wxFlexGridSizer(2, 8, 8);
  rejilla->Add(new wxStaticText(this, wxID_ANY, "Tipo:"), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(juego, 1, wxEXPAND);
  rejilla->Add(new wxStaticText(this, wxID_ANY, "Nombre:"), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(nombre, 1, wxEXPAND);
  auto *botonesLista = new wxBoxSizer(wxVERTICAL);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, "\xF1"
  // would also swallow the "ad" of "adir" and read as \xF1AD.
  const std::pair<int, const char *> botones[] = {{1008, "A\xF1" "adir escena nueva"},
                                                  {1012, "Editar seleccionada"},
                                                  {1013, "Quitar seleccionada"}};
  for (auto [id, texto] : botones)
    botonesLista->Add(new wxButton(this, id, De1252(texto)), 0, wxEXPAND | wxBOTTOM, 4);
  auto *centro = new wxBoxSizer(wxHORIZONTAL);
  auto *columna = new wxBoxSizer(wxVERTICAL);
  columna->Add(new wxStaticText(this, wxID_ANY, "Lista de Escenas"), 0, wxBOTTOM, 4);
  columna->Add(lista, 1, wxEXPAND);
  centro->Add(columna, 1, wxEXPAND | wxRIGHT, 8);
  centro->Add(botonesLista, 0);
  auto *pie = new wxBoxSizer(wxHORIZONTAL);
  pie->Add(new wxButton(this, 1009, "Eliminar tema"), 0, wxRIGHT, 24);
  pie->Add(new wxButton(this, wxID_OK, "Guardar"), 0, wxRIGHT, 8);
  pie->Add(new wxButton(this, wxID_CANCEL, "Cancelar"));
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(rejilla, 0, wxALL | wxEXPAND, 12);
  caja->Add(centro, 1, wxLEFT | wxRIGHT | wxEXPAND, 12);
  caja->Add(pie, 0, wxALIGN_RIGHT | wxALL, 12);
  SetSizerAndFit(caja);
  CentreOnParent();

  // The editor has to be initialised before its values are shown, and the controls must already
  // exist for MostrarValores to fill them.
  editor.Inicializar();
  MostrarValores();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    // The typed name is stored first because MostrarValores rewrites the field from the editor;
    // without this, adding a scene would discard an unsaved name.
    LeerControles();
    editor.AnadirEscenaNueva(*ui);
    MostrarValores();
  }, 1008);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    // With no row selected GetSelection gives wxNOT_FOUND (-1), which is handed on as it is; the
    // editor has to cope with it.
    editor.EditarSeleccionada(*ui, lista->GetSelection());
  }, 1012);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (editor.QuitarSeleccionada(*ui, lista->GetSelection())) MostrarValores();
  }, 1013);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (editor.EliminarEscenario(*ui)) CerrarDialogo(this, wxID_OK);
  }, 1009);
  // Handling wxID_OK here without Skip keeps wxDialog's own OK handler from running, so a refused
  // save leaves the window open, redrawn from the editor's state.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    LeerControles();
    if (editor.Guardar()) CerrarDialogo(this, wxID_OK);
    else MostrarValores();
  }, wxID_OK);
  AlCerrarPreguntar(this, [this] { return editor.Cerrar(*ui); });
}

void CEditorEscenariosDlg::LeerControles() {
  // A fixed name is never written back, so the disabled field cannot alter it.
  if (editor.NombreEditable()) editor.PonerNombre(A1252(nombre->GetValue()));
}

void CEditorEscenariosDlg::MostrarValores() {
  juego->Disable();  // the game is chosen before; it never changes here
  // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
  // typing.
  nombre->ChangeValue(De1252(editor.Nombre()));
  nombre->Enable(editor.NombreEditable());
  lista->Clear();
  for (const auto &id : editor.ListaEscenas()) lista->Append(De1252(id));
}

void EjecutarEditorContenidos(wxWindow *padre) {
  CElegirJuegoDlg eleccion(padre);
  if (eleccion.ShowModal() != wxID_OK) return;
  // The new-theme entry is recognised by its text, so the combo's entry and kNuevoEscenario must
  // stay identical. The choice dialog is closed by now but still alive, which keeps the strings it
  // returns by reference valid.
  CEditorEscenariosDlg editor(padre, eleccion.Juego(), eleccion.Escenario(),
                              eleccion.Escenario() == kNuevoEscenario);
  editor.ShowModal();
}

}  // namespace quorvel
