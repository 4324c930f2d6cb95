#include "truvali_dlg.h"

#include <wx/sizer.h>

#include "progreso_dlg.h"

namespace quorvel {

CTruvaliDlg::CTruvaliDlg(wxWindow *padre, const std::string &tema, int numPreguntas)
    : wxDialog(padre, 134, De1252("\xA1Truvali!"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      turno(this),
      servicio(TipoJuego::Truvali, tema, turno, VozDelPrograma(), [] { Callar(); }),
      motor(servicio),
      juego(tema, numPreguntas, motor, *this),
      temporizador(this, 1),
      imagen(this, 1026, 425, 375),
      luz(this, 1058, 60, 60) {
  pregunta = LineaJuego(this, 1025);
  respuesta = LineaJuego(this, 1027);
  progreso = new wxGauge(this, 1019, 100, wxDefaultPosition, wxSize(24, 300), wxGA_VERTICAL);
  acierto = new wxButton(this, 1008, "ACIERTO");
  fallo = new wxButton(this, 1009, "FALLO");
  acierto->Hide();
  fallo->Hide();

  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(luz.Control(), 0, wxALIGN_CENTRE | wxALL, 6);
  derecha->Add(progreso, 1, wxALIGN_CENTRE | wxALL, 6);
  auto *medio = new wxBoxSizer(wxHORIZONTAL);
  medio->Add(imagen.Control(), 0, wxALL, 6);
  medio->Add(derecha, 0, wxEXPAND);
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  botones->Add(acierto, 0, wxALL, 4);
  botones->Add(fallo, 0, wxALL, 4);
  botones->AddStretchSpacer();
  botones->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
  botones->Add(new wxButton(this, wxID_CANCEL, "Cancelar"), 0, wxALL, 4);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(pregunta, 0, wxEXPAND | wxALL, 6);
  caja->Add(respuesta, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  caja->Add(medio, 1, wxALIGN_CENTRE);
  caja->Add(botones, 0, wxEXPAND | wxALL, 4);
  SetSizer(caja);
  SetMinClientSize(ConvertDialogToPixels(wxSize(481, 369)));
  Fit();
  pregunta->SetMinSize(wxSize(GetClientSize().GetWidth() - 12, -1));
  respuesta->SetMinSize(wxSize(GetClientSize().GetWidth() - 12, -1));
  Layout();
  CentreOnParent();

  turno.alCambiarLuz = [this](int t, Luz l) { juego.CambioDeLuz(t, l); };
  turno.alTerminar = [this](FinTurno f) { juego.FinDeTurno(f); };
  turno.alFallar = [this](int t, std::string texto, std::string titulo) {
    juego.ErrorDeTurno(t, texto, titulo);
  };
  Bind(wxEVT_TIMER, [this](wxTimerEvent &) { juego.Tick(); }, 1);
  acierto->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Acierto(); });
  fallo->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Fallo(); });
}

CTruvaliDlg::~CTruvaliDlg() {
  temporizador.Stop();
  // The worker goes before the window its events are queued to.
  servicio.Liberar();
}

void CTruvaliDlg::Arrancar() {
  if (arrancado) return;
  arrancado = true;
  bool listo = false;
  {
    VentanaProgreso progresoVentana(this);
    listo = servicio.Arrancar(progresoVentana.Dialogo());
  }
  // Without a recogniser the questions are still shown; nothing is heard (the service said so).
  (void)listo;
  juego.Empezar(servicio.Escenas());
}

int CTruvaliDlg::ShowModal() {
  Arrancar();
  return wxDialog::ShowModal();
}

void CTruvaliDlg::Refrescar(const PantallaTruvali &p) {
  PonerTexto(pregunta, p.textoPregunta);
  PonerTexto(respuesta, p.textoRespuesta);
  respuesta->SetForegroundColour(ColorRespuesta(p.colorRespuesta));
  pregunta->Show(p.preguntaVisible);
  imagen.Mostrar(cargador, p.imagen);
  luz.Mostrar(cargador, p.luz == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg");
  luz.Control()->Show(p.luzVisible);
  if (progreso->GetValue() != p.progreso) progreso->SetValue(std::min(100, std::max(0, p.progreso)));
  progreso->Show(p.progresoVisible);
  respuesta->Refresh();
}

void CTruvaliDlg::Mensaje(const std::string &texto, const std::string &titulo) {
  MostrarMensaje(this, texto, titulo);
}

void CTruvaliDlg::Temporizador(bool activo) { PonerTemporizador(temporizador, activo); }

}  // namespace quorvel
