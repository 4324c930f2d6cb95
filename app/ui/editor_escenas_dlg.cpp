#include "editor_escenas_dlg.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "editor_comun_dlg.h"
#include "rutas.h"
#include "texto_wx.h"

namespace quorvel {

void CerrarDialogo(wxDialog *d, int codigo) {
  if (d->IsModal()) {
    d->EndModal(codigo);
  } else {
    d->SetReturnCode(codigo);
    d->Hide();
  }
}

CEditorEscenasDlg::CEditorEscenasDlg(wxWindow *padre, const std::string &juego,
                                     const std::string &tema, const std::string &nombreEscena,
                                     bool esNueva, CInteraccionEditor *u)
    : wxDialog(padre, 129, "Editor de escenas") {
  if (!u) propia = std::make_unique<CInteraccionWx>(this);
  ui = u ? u : propia.get();
  editor.Iniciar(juego, tema, nombreEscena, esNueva);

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
  // A radio group always holds a chosen button; this hidden one stands for "none chosen".
  sinModo = new wxRadioButton(grupo->GetStaticBox(), wxID_ANY, wxEmptyString);
  sinModo->Hide();
  tituloLista = new wxStaticText(this, 1036, wxEmptyString);
  lista = new wxListBox(this, 1000, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, 120)));
  auto *anadir = new wxButton(this, 1010, De1252("A\xF1" "adir"));
  auto *editar = new wxButton(this, 1011, "Editar");
  auto *borrar = new wxButton(this, 1013, "Borrar");
  posibilidades = new wxButton(this, 1033, "Mostrar posibilidades");
  auto *guardar = new wxButton(this, 1031, "Guardar");
  auto *cancelar = new wxButton(this, 1032, "Cancelar");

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
  auto *botonesLista = new wxBoxSizer(wxHORIZONTAL);
  for (auto *b : {anadir, editar, borrar}) botonesLista->Add(b, 0, wxRIGHT, 4);
  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(tituloLista, 0, wxBOTTOM, 4);
  derecha->Add(lista, 1, wxEXPAND);
  derecha->Add(botonesLista, 0, wxTOP, 6);
  derecha->Add(posibilidades, 0, wxTOP, 6);
  auto *cuerpo = new wxBoxSizer(wxHORIZONTAL);
  cuerpo->Add(izquierda, 0, wxEXPAND | wxRIGHT, 12);
  cuerpo->Add(derecha, 1, wxEXPAND);
  auto *pie = new wxBoxSizer(wxHORIZONTAL);
  pie->Add(guardar, 0, wxRIGHT, 8);
  pie->Add(cancelar);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(cuerpo, 1, wxEXPAND | wxALL, 12);
  caja->Add(pie, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(caja);
  CentreOnParent();

  // Initialisation: nothing selected for a new scene; an existing one shows its values and
  // keeps its id.
  editor.Inicializar();
  sinModo->SetValue(true);
  if (!editor.EsNueva()) nombre->Disable();
  posibilidades->Show(editor.PosibilidadesVisible());
  MostrarValores();
  MostrarImagen();
  Layout();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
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
    if (editor.ElegirImagen(*ui)) MostrarImagen();
  }, 1002);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    editor.MostrarPosibilidades(lista->GetSelection());
  }, 1033);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    LeerControles();
    if (editor.Guardar()) CerrarDialogo(this, wxID_OK);
  }, 1031);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { CerrarDialogo(this, wxID_CANCEL); }, 1032);
}

void CEditorEscenasDlg::MostrarValores() {
  nombre->ChangeValue(De1252(editor.Nombre()));
  planteamiento->ChangeValue(De1252(editor.Planteamiento()));
  if (editor.Modo() >= 0 && editor.Modo() < 3) modos[editor.Modo()]->SetValue(true);
  tituloLista->SetLabel(De1252(editor.TituloLista()));
  RellenarLista();
}

void CEditorEscenasDlg::LeerControles() {
  editor.PonerNombre(A1252(nombre->GetValue()));
  editor.PonerPlanteamiento(A1252(planteamiento->GetValue()));
  int modo = -1;
  for (int i = 0; i < 3; ++i)
    if (modos[i]->GetValue()) modo = i;
  editor.PonerModo(modo);
}

void CEditorEscenasDlg::RellenarLista() {
  lista->Clear();
  for (const auto &l : editor.LineasLista()) lista->Append(De1252(l));
}

void CEditorEscenasDlg::MostrarImagen() {
  const std::string ruta = editor.RutaImagenMostrada();
  wxBitmap b = ruta.empty() ? wxNullBitmap : cargador.CargarImagen(ruta, 190, 190);
  imagen->SetBitmap(b.IsOk() ? b : wxNullBitmap);
}

}  // namespace quorvel
