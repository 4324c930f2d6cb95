/*
 * Places the shared scene form beside two lists, actions and objects, whose selected rows together
 * name the cell to edit. Buttons call the editor object with row indexes, and the lists are
 * rebuilt from it afterwards, so the list boxes hold no data of their own. Name, prompt and mode
 * stay in the form until LeerControles copies them, which happens before saving and before asking
 * whether the window may close.
 */
#include "editor_escenas_dorvik_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editor_comun_dlg.h"
#include "formulario_escena.h"
#include "texto_wx.h"

namespace quorvel {

CEditorEscenasDorvikDlg::CEditorEscenasDorvikDlg(wxWindow *padre, const std::string &tema,
                                                 const std::string &nombreEscena, bool esNueva,
                                                 CInteraccionEditor *u)
    : wxDialog(padre, 148, "Editor de Escenas"), formulario(this) {
  if (!u) propia = std::make_unique<CInteraccionWx>(this);
  // ui points either to the caller's object or to propia, so the handlers below need not know
  // which one they use.
  ui = u ? u : propia.get();
  editor.Iniciar(tema, nombreEscena, esNueva);

  acciones = new wxListBox(this, 1000, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 90)));
  objetos = new wxListBox(this, 1001, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 90)));

  // Builds a titled list with its three buttons; the ids are passed in because the two columns do
  // not number theirs alike: 1042, 1043, 1044 for actions but 1041, 1016, 1017 for objects.
  auto columna = [this](const char *titulo, wxListBox *l, int anadir, int editar, int borrar) {
    auto *c = new wxBoxSizer(wxVERTICAL);
    c->Add(new wxStaticText(this, wxID_ANY, titulo), 0, wxBOTTOM, 4);
    c->Add(l, 1, wxEXPAND);
    auto *b = new wxBoxSizer(wxHORIZONTAL);
    b->Add(new wxButton(this, anadir, De1252("A\xF1" "adir")), 0, wxRIGHT, 4);
    b->Add(new wxButton(this, editar, "Editar"), 0, wxRIGHT, 4);
    b->Add(new wxButton(this, borrar, "Borrar"));
    c->Add(b, 0, wxTOP, 4);
    return c;
  };
  auto *listas = new wxBoxSizer(wxHORIZONTAL);
  listas->Add(columna("Lista de Acciones:", acciones, 1042, 1043, 1044), 1, wxEXPAND | wxRIGHT, 8);
  listas->Add(columna("Lista de Objetos:", objetos, 1041, 1016, 1017), 1, wxEXPAND);
  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(listas, 1, wxEXPAND);
  derecha->Add(new wxButton(this, 1004, De1252("Editar Acci\xF3n - Objeto")), 0,
               wxALIGN_CENTER | wxTOP, 8);
  // Maquetar keeps these callbacks for as long as the dialog lives, so they capture this and no
  // local of the constructor.
  formulario.Maquetar(this, derecha, [this] {
    LeerControles();
    return editor.Guardar();
  }, [this] {
    LeerControles();
    return editor.PuedeCerrar(*ui);
  });

  // Everything shown below is read from the editor, so it must be initialised first.
  editor.Inicializar();
  formulario.Mostrar(editor.Nombre(), editor.Planteamiento(), editor.Modo(), editor.EsNueva());
  RellenarListas();
  MostrarImagen();

  // Binds a button to an action that returns whether the lists must be refilled. The handler
  // copies accion because it runs long after this constructor's locals are gone; a reference would
  // dangle.
  auto alPulsar = [this](int id, auto accion) {
    Bind(wxEVT_BUTTON, [this, accion](wxCommandEvent &) {
      if (accion()) RellenarListas();
    }, id);
  };
  alPulsar(1042, [this] { return editor.AnadirAccion(*ui); });
  alPulsar(1041, [this] { return editor.AnadirObjeto(*ui); });
  alPulsar(1043, [this] { return editor.EditarAccion(*ui, acciones->GetSelection()); });
  alPulsar(1016, [this] { return editor.EditarObjeto(*ui, objetos->GetSelection()); });
  // Deleting refills the lists whatever the answer.
  alPulsar(1044, [this] { editor.BorrarAccion(*ui, acciones->GetSelection()); return true; });
  // The constant true is what forces the refill, since alPulsar skips it on false.
  alPulsar(1017, [this] { editor.BorrarObjeto(*ui, objetos->GetSelection()); return true; });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    // Both indexes are passed, either of which is -1 when its list has no selection. The lists
    // show just the names, so a changed cell needs no refill.
    editor.EditarCelda(*ui, acciones->GetSelection(), objetos->GetSelection());
  }, 1004);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (editor.ElegirImagen(*ui)) MostrarImagen();
  }, 1002);
}

void CEditorEscenasDorvikDlg::LeerControles() {
  // Mode may be -1 here when no radio button is chosen; it is passed on unchecked.
  editor.PonerNombre(formulario.Nombre());
  editor.PonerPlanteamiento(formulario.Planteamiento());
  editor.PonerModo(formulario.Modo());
}

// Both lists are rebuilt even if one changed, so the selections of both are lost and a cell has to
// be picked again by clicking an action and an object.
void CEditorEscenasDorvikDlg::RellenarListas() {
  acciones->Clear();
  objetos->Clear();
  for (const auto &a : editor.Acciones()) acciones->Append(De1252(a));
  for (const auto &o : editor.Objetos()) objetos->Append(De1252(o));
}

void CEditorEscenasDorvikDlg::MostrarImagen() {
  formulario.MostrarImagen(cargador, editor.RutaImagenMostrada());
}

}  // namespace quorvel
