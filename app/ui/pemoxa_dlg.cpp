/*
 * Adds hint and next buttons to the shared question dialog and hands their clicks to juego, which
 * holds the rules. Asking for a hint has three ways in, the button, Escape and the close box, and
 * all end in PedirPista. Refrescar draws the screen it is given and decides whether the playing
 * controls are visible.
 */
#include "pemoxa_dlg.h"

namespace quorvel {

CPemoxaDlg::CPemoxaDlg(wxWindow *padre, const std::string &tema, int numPreguntas)
    : CDialogoPreguntas(padre, 146, "\xA1Pemoxa!", TipoJuego::Pemoxa, tema, numPreguntas) {
  pista = new wxButton(this, kIdPista, De1252("\xBFPISTA?"));
  pista->SetBitmap(cargador.CargarImagen("Images\\icono_int.png", 41, 41));
  siguiente = new wxButton(this, kIdSiguiente, "Siguiente");
  siguiente->SetBitmap(cargador.CargarImagen("Images\\flecha_next.png", 60, 45));
  etiquetaPista = new wxStaticText(this, 1057, De1252("<- \xBFNecesitas una pista?"));
  etiquetaPista->SetFont(FuenteJuego(18));

  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  botones->Add(pista, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->Add(etiquetaPista, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->AddStretchSpacer();
  botones->Add(siguiente, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->Add(new wxButton(this, wxID_OK, "Salir"), 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  Maquetar(botones, wxSize(480, 358));

  pista->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.PedirPista(); });
  siguiente->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.PasarSiguiente(); });
  // Escape and the close box ask for a hint, as the hint button does; "Salir" closes.
  SetEscapeId(wxID_NONE);
  // The hook sees a key before the focused control does. Keys other than Escape must be skipped,
  // or Tab and Enter would stop working in the window.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
    if (e.GetKeyCode() == WXK_ESCAPE)
      juego.PedirPista();
    else
      e.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &e) {
    // A close that cannot be vetoed, as with Close(true), is left to the default handling;
    // answering it with a hint would not stop it.
    if (!e.CanVeto()) {
      e.Skip();
      return;
    }
    e.Veto();
    juego.PedirPista();
  });
}

void CPemoxaDlg::Refrescar(const PantallaPemoxa &p) {
  RefrescarComun(p);
  // Set on every refresh in both directions, so the controls return if a later screen has cierre
  // false.
  const bool controles = !p.cierre;
  luz.Control()->Show(controles);
  progreso->Show(controles);
  pista->Show(controles);
  siguiente->Show(controles);
  etiquetaPista->Show(controles);
}

}  // namespace quorvel
