/*
 * Creates the controls common to the scene windows, moves values between them and the editor's
 * 1252 strings, and builds the frame around them. The work has two stages: the constructor makes
 * the controls and their column, then Maquetar joins that column to the caller's own controls and
 * installs the save and close handlers. Mostrar and the getters can be used in between, as they
 * need the controls alone.
 */
#include "formulario_escena.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogo_basico.h"
#include "texto_wx.h"

namespace quorvel {

CFormularioEscena::CFormularioEscena(wxDialog *d) {
  nombre = new wxTextCtrl(d, 1014, wxEmptyString);
  // The 190 x 190 size must match the one requested in MostrarImagen, so that the bitmap fills the
  // box exactly.
  imagen = new wxGenericStaticBitmap(d, 1003, wxNullBitmap, wxDefaultPosition, wxSize(190, 190),
                                     wxBORDER_SIMPLE);
  auto *elegir = new wxButton(d, 1002, "Elegir Imagen");
  auto *grupo = new wxStaticBoxSizer(wxVERTICAL, d, "Planteamiento de la escena:");
  // The prompt and the radio buttons are children of the static box, the parent wx expects for
  // controls inside a wxStaticBoxSizer.
  wxWindow *caja = grupo->GetStaticBox();
  planteamiento = new wxTextCtrl(caja, 1007, wxEmptyString, wxDefaultPosition,
                                 d->ConvertDialogToPixels(wxSize(150, 40)), wxTE_MULTILINE);
  // wxRB_GROUP opens the group; the radio buttons created after it, including the hidden one, join
  // it, so the creation order matters.
  modos[0] = new wxRadioButton(caja, 1015, "Audio", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  modos[1] = new wxRadioButton(caja, 1019, "Texto+Audio");
  modos[2] = new wxRadioButton(caja, 1020, "Texto");
  // A radio group always holds a chosen button; this hidden one stands for "none chosen".
  sinModo = new wxRadioButton(caja, wxID_ANY, wxEmptyString);
  sinModo->Hide();
  sinModo->SetValue(true);

  auto *fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(new wxStaticText(d, wxID_ANY, "Nombre:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  fila->Add(nombre, 1);
  columna = new wxBoxSizer(wxVERTICAL);
  columna->Add(fila, 0, wxEXPAND | wxBOTTOM, 8);
  columna->Add(imagen, 0, wxALIGN_CENTER);
  columna->Add(elegir, 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 6);
  grupo->Add(planteamiento, 1, wxEXPAND | wxALL, 4);
  auto *radios = new wxBoxSizer(wxHORIZONTAL);
  for (auto *r : modos) radios->Add(r, 0, wxRIGHT, 8);
  grupo->Add(radios, 0, wxALL, 4);
  columna->Add(grupo, 1, wxEXPAND);
}

// A mode of 1 checks "Texto+Audio"; 3 or -1 falls outside the array and checks the hidden button,
// which clears the three visible ones.
void CFormularioEscena::Mostrar(const std::string &n, const std::string &p, int modo,
                                bool esNueva) {
  nombre->ChangeValue(De1252(n));
  planteamiento->ChangeValue(De1252(p));
  (modo >= 0 && modo < 3 ? modos[modo] : sinModo)->SetValue(true);
  nombre->Enable(esNueva);
}

std::string CFormularioEscena::Nombre() const { return A1252(nombre->GetValue()); }

std::string CFormularioEscena::Planteamiento() const { return A1252(planteamiento->GetValue()); }

// sinModo is not in modos, so when it holds the choice the loop finds nothing and the result is
// -1, the value Mostrar accepts for the same state.
int CFormularioEscena::Modo() const {
  for (int i = 0; i < 3; ++i)
    if (modos[i]->GetValue()) return i;
  return -1;
}

void CFormularioEscena::MostrarImagen(const CCargadorImagen &cargador, const std::string &ruta) {
  wxBitmap b = ruta.empty() ? wxNullBitmap : cargador.CargarImagen(ruta, 190, 190);
  // Setting the null bitmap removes the previous picture instead of leaving it there when the new
  // one fails to load.
  imagen->SetBitmap(b.IsOk() ? b : wxNullBitmap);
}

// Call it once, after creating the caller's controls: SetSizerAndFit hands the whole sizer tree,
// columna included, to the dialog, which deletes it.
void CFormularioEscena::Maquetar(wxDialog *d, wxSizer *derecha, std::function<bool()> guardar,
                                 std::function<bool()> puedeCerrar) {
  auto *cuerpo = new wxBoxSizer(wxHORIZONTAL);
  cuerpo->Add(columna, 0, wxEXPAND | wxRIGHT, 12);
  cuerpo->Add(derecha, 1, wxEXPAND);
  auto *pie = new wxBoxSizer(wxHORIZONTAL);
  pie->Add(new wxButton(d, 1031, "Guardar"), 0, wxRIGHT, 8);
  pie->Add(new wxButton(d, wxID_CANCEL, "Cancelar"));
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(cuerpo, 1, wxEXPAND | wxALL, 12);
  caja->Add(pie, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  d->SetSizerAndFit(caja);
  d->CentreOnParent();
  // Id 1031 has no built-in meaning to wxDialog, so nothing but this handler closes the window on
  // saving, and a false from guardar keeps it open.
  d->Bind(wxEVT_BUTTON, [d, guardar = std::move(guardar)](wxCommandEvent &) {
    if (guardar()) CerrarDialogo(d, wxID_OK);
  }, 1031);
  AlCerrarPreguntar(d, std::move(puedeCerrar));
}

}  // namespace quorvel
