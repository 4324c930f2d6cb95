#include "editor_escenas_dorvik_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editor_comun_dlg.h"
#include "editor_escenas_dlg.h"
#include "texto_wx.h"

namespace quorvel {

CEditorEscenasDorvikDlg::CEditorEscenasDorvikDlg(wxWindow *padre, const std::string &tema,
                                                 const std::string &nombreEscena, bool esNueva,
                                                 CInteraccionEditor *u)
    : wxDialog(padre, 148, "Editor de Escenas") {
  if (!u) propia = std::make_unique<CInteraccionWx>(this);
  ui = u ? u : propia.get();
  editor.Iniciar(tema, nombreEscena, esNueva);

  nombre = new wxTextCtrl(this, 1014, wxEmptyString);
  imagen = new wxGenericStaticBitmap(this, 1003, wxNullBitmap, wxDefaultPosition, wxSize(190, 190),
                                     wxBORDER_SIMPLE);
  auto *elegir = new wxButton(this, 1002, "Elegir Imagen");
  auto *grupo = new wxStaticBoxSizer(wxVERTICAL, this, "Planteamiento de la escena:");
  planteamiento = new wxTextCtrl(grupo->GetStaticBox(), 1007, wxEmptyString, wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(150, 40)), wxTE_MULTILINE);
  modos[0] = new wxRadioButton(grupo->GetStaticBox(), 1015, "Audio", wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
  modos[1] = new wxRadioButton(grupo->GetStaticBox(), 1019, "Texto+Audio");
  modos[2] = new wxRadioButton(grupo->GetStaticBox(), 1020, "Texto");
  sinModo = new wxRadioButton(grupo->GetStaticBox(), wxID_ANY, wxEmptyString);
  sinModo->Hide();
  acciones = new wxListBox(this, 1000, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 90)));
  objetos = new wxListBox(this, 1001, wxDefaultPosition, ConvertDialogToPixels(wxSize(100, 90)));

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
  auto *fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(new wxStaticText(this, wxID_ANY, "Nombre:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  fila->Add(nombre, 1);
  auto *izquierda = new wxBoxSizer(wxVERTICAL);
  izquierda->Add(fila, 0, wxEXPAND | wxBOTTOM, 8);
  izquierda->Add(imagen, 0, wxALIGN_CENTER);
  izquierda->Add(elegir, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 6);
  grupo->Add(planteamiento, 1, wxEXPAND | wxALL, 4);
  auto *radios = new wxBoxSizer(wxHORIZONTAL);
  for (auto *r : modos) radios->Add(r, 0, wxRIGHT, 8);
  grupo->Add(radios, 0, wxALL, 4);
  izquierda->Add(grupo, 1, wxEXPAND);
  auto *listas = new wxBoxSizer(wxHORIZONTAL);
  listas->Add(columna("Lista de Acciones:", acciones, 1042, 1043, 1044), 1, wxEXPAND | wxRIGHT, 8);
  listas->Add(columna("Lista de Objetos:", objetos, 1041, 1016, 1017), 1, wxEXPAND);
  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(listas, 1, wxEXPAND);
  derecha->Add(new wxButton(this, 1004, De1252("Editar Acci\xF3n - Objeto")), 0,
               wxALIGN_CENTER | wxTOP, 8);
  auto *cuerpo = new wxBoxSizer(wxHORIZONTAL);
  cuerpo->Add(izquierda, 0, wxEXPAND | wxRIGHT, 12);
  cuerpo->Add(derecha, 1, wxEXPAND);
  auto *pie = new wxBoxSizer(wxHORIZONTAL);
  pie->Add(new wxButton(this, 1031, "Guardar"), 0, wxRIGHT, 8);
  pie->Add(new wxButton(this, 1032, "Cancelar"));
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(cuerpo, 1, wxEXPAND | wxALL, 12);
  caja->Add(pie, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(caja);
  CentreOnParent();

  editor.Inicializar();
  sinModo->SetValue(true);
  if (!editor.EsNueva()) {
    nombre->ChangeValue(De1252(editor.Nombre()));
    nombre->Disable();
    planteamiento->ChangeValue(De1252(editor.Planteamiento()));
    if (editor.Modo() >= 0 && editor.Modo() < 3) modos[editor.Modo()]->SetValue(true);
    RellenarListas();
    MostrarImagen();
  }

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
  alPulsar(1017, [this] { editor.BorrarObjeto(*ui, objetos->GetSelection()); return true; });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    editor.EditarCelda(*ui, acciones->GetSelection(), objetos->GetSelection());
  }, 1004);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (editor.ElegirImagen(*ui)) MostrarImagen();
  }, 1002);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    LeerControles();
    if (editor.Guardar()) CerrarDialogo(this, wxID_OK);
  }, 1031);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CerrarDialogo(this, wxID_CANCEL); }, 1032);
}

void CEditorEscenasDorvikDlg::LeerControles() {
  editor.PonerNombre(A1252(nombre->GetValue()));
  editor.PonerPlanteamiento(A1252(planteamiento->GetValue()));
  int modo = -1;
  for (int i = 0; i < 3; ++i)
    if (modos[i]->GetValue()) modo = i;
  editor.PonerModo(modo);
}

void CEditorEscenasDorvikDlg::RellenarListas() {
  acciones->Clear();
  objetos->Clear();
  for (const auto &a : editor.Acciones()) acciones->Append(De1252(a));
  for (const auto &o : editor.Objetos()) objetos->Append(De1252(o));
}

void CEditorEscenasDorvikDlg::MostrarImagen() {
  const std::string ruta = editor.RutaImagenMostrada();
  wxBitmap b = ruta.empty() ? wxNullBitmap : cargador.CargarImagen(ruta, 190, 190);
  imagen->SetBitmap(b.IsOk() ? b : wxNullBitmap);
}

}  // namespace quorvel
