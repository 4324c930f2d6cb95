/*
 * Shows progress during a start-up that keeps the window thread busy. Actualizar therefore paints
 * its changes itself instead of waiting for the event loop, and VentanaProgreso ties the window's
 * life to a scope.
 */
#include "progreso_dlg.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "texto_wx.h"

namespace quorvel {

CProgresoDlg::CProgresoDlg(wxWindow *padre)
    : wxDialog(padre, 147, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED) {
  auto *caja = new wxBoxSizer(wxVERTICAL);
  tarea = new wxStaticText(this, 1038, "Tarea");
  barra = new wxGauge(this, 1039, 100, wxDefaultPosition, ConvertDialogToPixels(wxSize(180, 10)));
  subtarea = new wxStaticText(this, 1040, "SubTarea");
  caja->Add(tarea, 0, wxALL | wxEXPAND, 8);
  caja->Add(barra, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
  caja->Add(subtarea, 0, wxALL | wxEXPAND, 8);
  SetSizerAndFit(caja);
  // Initialisation: empty bar, "Iniciando...", a blank subtask.
  barra->SetValue(0);
  tarea->SetLabel("Iniciando...");
  subtarea->SetLabel(" ");
}

void CProgresoDlg::Actualizar(int posicion, const std::string &texto) {
  // Values outside the gauge's range are clamped: -5 shows as 0 and 130 as 100.
  barra->SetValue(posicion < 0 ? 0 : (posicion > 100 ? 100 : posicion));
  tarea->SetLabel(De1252(texto));
  // The start-up runs on the window thread: paint the two controls now, not at the next idle.
  tarea->Refresh();
  barra->Refresh();
  Update();
  // Lets pending interface events through with all windows disabled meanwhile, so the user cannot
  // start anything halfway through the preparation.
  if (wxTheApp) wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
}

std::string CProgresoDlg::Tarea() const { return A1252(tarea->GetLabel()); }

VentanaProgreso::VentanaProgreso(wxWindow *padre) : dialogo(new CProgresoDlg(padre)) {
  dialogo->Move(500, 400);
  dialogo->Show();
  dialogo->Update();
}

// Destroy rather than delete: wxWidgets puts off deleting a top-level window until its pending
// events are done.
VentanaProgreso::~VentanaProgreso() { dialogo->Destroy(); }

}  // namespace quorvel
