/*
 * Builds the Truvali window's row of buttons and shows its screen state: clicks on the two hidden
 * buttons go to juego, and Refrescar applies a PantallaTruvali to the widgets.
 */
#include "truvali_dlg.h"

namespace quorvel {

CTruvaliDlg::CTruvaliDlg(wxWindow *padre, const std::string &tema, int numPreguntas)
    : CDialogoPreguntas(padre, 134, "\xA1Truvali!", TipoJuego::Truvali, tema, numPreguntas) {
  acierto = new wxButton(this, 1008, "ACIERTO");
  fallo = new wxButton(this, 1009, "FALLO");
  // A wx sizer gives hidden windows no room, so OK and Cancelar stand alone after the spacer.
  acierto->Hide();
  fallo->Hide();
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  botones->Add(acierto, 0, wxALL, 4);
  botones->Add(fallo, 0, wxALL, 4);
  botones->AddStretchSpacer();
  botones->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
  botones->Add(new wxButton(this, wxID_CANCEL, "Cancelar"), 0, wxALL, 4);
  Maquetar(botones, wxSize(481, 369));

  acierto->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Acierto(); });
  fallo->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Fallo(); });
}

void CTruvaliDlg::Refrescar(const PantallaTruvali &p) {
  RefrescarComun(p);
  luz.Control()->Show(p.luzVisible);
  progreso->Show(p.progresoVisible);
}

}  // namespace quorvel
