/*
 * Joins the shared scene form on the left with a single list and its buttons on the right, and
 * connects both to the editor object. Form values reach the editor through LeerControles just
 * before saving or closing, while list and picture changes go to it at once and are then redrawn
 * from it. The controls are laid out before the editor is initialised and shown.
 */
#include "editor_escenas_dlg.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "editor_comun_dlg.h"
#include "rutas.h"
#include "texto_wx.h"

namespace quorvel {

// formulario is built in the initialiser list, so its fields are created before the list and come
// first in the tab order.
CEditorEscenasDlg::CEditorEscenasDlg(wxWindow *padre, const std::string &juego,
                                     const std::string &tema, const std::string &nombreEscena,
                                     bool esNueva, CInteraccionEditor *u)
    : wxDialog(padre, 129, "Editor de escenas"), formulario(this) {
  if (!u) propia = std::make_unique<CInteraccionWx>(this);
  ui = u ? u : propia.get();
  editor.Iniciar(juego, tema, nombreEscena, esNueva);

  tituloLista = new wxStaticText(this, 1036, wxEmptyString);
  lista = new wxListBox(this, 1000, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, 120)));
  auto *anadir = new wxButton(this, 1010, De1252("A\xF1" "adir"));
  auto *editar = new wxButton(this, 1011, "Editar");
  auto *borrar = new wxButton(this, 1013, "Borrar");
  posibilidades = new wxButton(this, 1033, "Mostrar posibilidades");

  auto *botonesLista = new wxBoxSizer(wxHORIZONTAL);
  for (auto *b : {anadir, editar, borrar}) botonesLista->Add(b, 0, wxRIGHT, 4);
  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(tituloLista, 0, wxBOTTOM, 4);
  derecha->Add(lista, 1, wxEXPAND);
  derecha->Add(botonesLista, 0, wxTOP, 6);
  derecha->Add(posibilidades, 0, wxTOP, 6);
  // Both callbacks read the form first; otherwise the editor would save, or judge whether it may
  // close, with the values from before the user's typing.
  formulario.Maquetar(this, derecha, [this] {
    LeerControles();
    return editor.Guardar();
  }, [this] {
    LeerControles();
    return editor.PuedeCerrar(*ui);
  });

  // Initialisation: nothing selected for a new scene; an existing one shows its values and
  // keeps its id.
  editor.Inicializar();
  // Maquetar has already sized the window with this button visible, hence the Layout below once
  // its visibility is settled.
  posibilidades->Show(editor.PosibilidadesVisible());
  MostrarValores();
  MostrarImagen();
  Layout();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    // Refilling clears the selection, so it is done here only when something was added.
    if (editor.Anadir(*ui)) RellenarLista();
  }, 1010);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    editor.Editar(*ui, lista->GetSelection());
    RellenarLista();
  }, 1011);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    editor.Borrar(*ui, lista->GetSelection());
    RellenarLista();  // refilled from the scene whatever the answer
  }, 1013);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    // Button 1002 belongs to the form; its click propagates up to the dialog as a command event
    // and is caught here.
    if (editor.ElegirImagen(*ui)) MostrarImagen();
  }, 1002);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    editor.MostrarPosibilidades(lista->GetSelection());
  }, 1033);
}

// The picture is not included; it is redrawn separately through MostrarImagen.
void CEditorEscenasDlg::MostrarValores() {
  formulario.Mostrar(editor.Nombre(), editor.Planteamiento(), editor.Modo(), editor.EsNueva());
  tituloLista->SetLabel(De1252(editor.TituloLista()));
  RellenarLista();
}

void CEditorEscenasDlg::LeerControles() {
  editor.PonerNombre(formulario.Nombre());
  editor.PonerPlanteamiento(formulario.Planteamiento());
  editor.PonerModo(formulario.Modo());
}

// Rows are appended in the editor's order because the buttons pass the row index back to it as the
// item's position. Clear also drops the selection, so the next Editar or Borrar needs a new click.
void CEditorEscenasDlg::RellenarLista() {
  lista->Clear();
  for (const auto &l : editor.LineasLista()) lista->Append(De1252(l));
}

void CEditorEscenasDlg::MostrarImagen() {
  formulario.MostrarImagen(cargador, editor.RutaImagenMostrada());
}

}  // namespace quorvel
