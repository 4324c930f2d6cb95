/*
 * Two linked combos choose a game and one of its themes. Changing the game refills the themes from
 * eleccion, and the results are copied into juego and escenario on acceptance, so the getters mean
 * something after OK alone.
 */
#include "elegir_juego_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogo_basico.h"
#include "texto_wx.h"

namespace quorvel {

CElegirJuegoDlg::CElegirJuegoDlg(wxWindow *padre) : wxDialog(padre, 139, "Editor de temas") {
  wxArrayString juegos;
  for (const auto &j : CElegirJuego::Juegos()) juegos.Add(De1252(j));
  comboJuego = new wxChoice(this, 1028, wxDefaultPosition, wxDefaultSize, juegos);
  comboEscenario = new wxChoice(this, 1029, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(120, -1)));
  auto *rejilla = new wxFlexGridSizer(2, 8, 8);
  rejilla->Add(new wxStaticText(this, wxID_ANY, "Juego:"), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(comboJuego, 1, wxEXPAND);
  rejilla->Add(new wxStaticText(this, wxID_ANY, "Tema:"), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(comboEscenario, 1, wxEXPAND);
  MaquetarConAceptar(this, rejilla);

  // The first game is chosen by code, and SetSelection sends no wxEVT_CHOICE, so ElegirJuego has
  // to refill the themes itself.
  ElegirJuego(0);
  comboJuego->Bind(wxEVT_CHOICE, [this](wxCommandEvent &) { RellenarEscenarios(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    if (Aceptar()) CerrarDialogo(this, wxID_OK);
  }, wxID_OK);
}

void CElegirJuegoDlg::ElegirJuego(int indice) {
  comboJuego->SetSelection(indice);
  RellenarEscenarios();
}

void CElegirJuegoDlg::RellenarEscenarios() {
  comboEscenario->Clear();
  for (const auto &e : eleccion.CambiarJuego(A1252(comboJuego->GetStringSelection())))
    comboEscenario->Append(De1252(e));
  // Selects the last entry: with 3 themes, index 2. An empty list gives 0 - 1 = -1, wxNOT_FOUND,
  // which selects nothing.
  comboEscenario->SetSelection(static_cast<int>(comboEscenario->GetCount()) - 1);
}

bool CElegirJuegoDlg::Aceptar() {
  const std::string j = A1252(comboJuego->GetStringSelection());
  // A refused game returns before the stored results are touched, and the window stays open.
  if (!eleccion.Aceptar(j)) return false;
  juego = j;
  escenario = A1252(comboEscenario->GetStringSelection());
  return true;
}

}  // namespace quorvel
