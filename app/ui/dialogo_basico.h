// Small pieces the program's dialogs share: closing with a result, whether the dialog runs
// modally or is driven by a test, and the layout of a small form above its OK/Cancel row.
#ifndef QUORVEL_DIALOGO_BASICO_H
#define QUORVEL_DIALOGO_BASICO_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <functional>

namespace quorvel {

// EndModal while the dialog runs modally; otherwise (a window driven by a test) the result is
// kept and the window hidden.
inline void CerrarDialogo(wxDialog *d, int codigo) {
  if (d->IsModal()) {
    d->EndModal(codigo);
  } else {
    d->SetReturnCode(codigo);
    d->Hide();
  }
}

// Cancelar (wxID_CANCEL) and the window's close button both go through `puedeCerrar`: when it
// answers false (the user wants to keep the changes) the dialog stays open.
inline void AlCerrarPreguntar(wxDialog *d, std::function<bool()> puedeCerrar) {
  d->Bind(wxEVT_BUTTON, [d, puedeCerrar](wxCommandEvent &) {
    if (puedeCerrar()) CerrarDialogo(d, wxID_CANCEL);
  }, wxID_CANCEL);
  d->Bind(wxEVT_CLOSE_WINDOW, [d, puedeCerrar](wxCloseEvent &e) {
    if (!e.CanVeto() || puedeCerrar()) CerrarDialogo(d, wxID_CANCEL);
    else e.Veto();
  });
}

// Lays `d` out with `cuerpo` above a row of `aceptar` (wxID_OK, the default button) and
// "Cancelar" (wxID_CANCEL), and centres it on its parent.
inline void MaquetarConAceptar(wxDialog *d, wxSizer *cuerpo, const char *aceptar = "OK") {
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  auto *ok = new wxButton(d, wxID_OK, aceptar);
  ok->SetDefault();
  botones->Add(ok, 0, wxRIGHT, 8);
  botones->Add(new wxButton(d, wxID_CANCEL, "Cancelar"));
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(cuerpo, 1, wxALL | wxEXPAND, 12);
  caja->Add(botones, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
  d->SetSizerAndFit(caja);
  d->CentreOnParent();
}

}  // namespace quorvel

#endif
