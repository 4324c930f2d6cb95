#include "pemoxa_dlg.h"

#include <wx/sizer.h>

#include "progreso_dlg.h"

namespace quorvel {

CPemoxaDlg::CPemoxaDlg(wxWindow *padre, const std::string &tema, int numPreguntas)
    : wxDialog(padre, 146, De1252("\xA1Pemoxa!"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      turno(this),
      servicio(TipoJuego::Pemoxa, tema, turno, VozDelPrograma(), [] { Callar(); }),
      motor(servicio),
      juego(tema, numPreguntas, motor, *this),
      temporizador(this, 1),
      imagen(this, 1026, 425, 375),
      luz(this, 1058, 60, 60) {
  pregunta = LineaJuego(this, 1025);
  respuesta = LineaJuego(this, 1027);
  progreso = new wxGauge(this, 1019, 100, wxDefaultPosition, wxSize(24, 300), wxGA_VERTICAL);
  pista = new wxButton(this, kIdPista, De1252("\xBFPISTA?"));
  pista->SetBitmap(cargador.CargarImagen("Images\\icono_int.png", 41, 41));
  siguiente = new wxButton(this, kIdSiguiente, "Siguiente");
  siguiente->SetBitmap(cargador.CargarImagen("Images\\flecha_next.png", 60, 45));
  etiquetaPista = new wxStaticText(this, 1057, De1252("<- \xBFNecesitas una pista?"));
  etiquetaPista->SetFont(FuenteJuego(18));

  auto *derecha = new wxBoxSizer(wxVERTICAL);
  derecha->Add(luz.Control(), 0, wxALIGN_CENTRE | wxALL, 6);
  derecha->Add(progreso, 1, wxALIGN_CENTRE | wxALL, 6);
  auto *medio = new wxBoxSizer(wxHORIZONTAL);
  medio->Add(imagen.Control(), 0, wxALL, 6);
  medio->Add(derecha, 0, wxEXPAND);
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  botones->Add(pista, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->Add(etiquetaPista, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->AddStretchSpacer();
  botones->Add(siguiente, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  botones->Add(new wxButton(this, wxID_OK, "Salir"), 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(pregunta, 0, wxEXPAND | wxALL, 6);
  caja->Add(respuesta, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  caja->Add(medio, 1, wxALIGN_CENTRE);
  caja->Add(botones, 0, wxEXPAND | wxALL, 4);
  SetSizer(caja);
  SetMinClientSize(ConvertDialogToPixels(wxSize(480, 358)));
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
  pista->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.PedirPista(); });
  siguiente->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.PasarSiguiente(); });
  // Escape and the close box ask for a hint, as the hint button does; "Salir" closes.
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &e) {
    if (e.GetKeyCode() == WXK_ESCAPE)
      juego.PedirPista();
    else
      e.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &e) {
    if (!e.CanVeto()) {
      e.Skip();
      return;
    }
    e.Veto();
    juego.PedirPista();
  });
}

CPemoxaDlg::~CPemoxaDlg() {
  temporizador.Stop();
  servicio.Liberar();
}

void CPemoxaDlg::Arrancar() {
  if (arrancado) return;
  arrancado = true;
  {
    VentanaProgreso progresoVentana(this);
    servicio.Arrancar(progresoVentana.Dialogo());
  }
  juego.Empezar(servicio.Escenas());
}

int CPemoxaDlg::ShowModal() {
  Arrancar();
  return wxDialog::ShowModal();
}

void CPemoxaDlg::Refrescar(const PantallaPemoxa &p) {
  PonerTexto(pregunta, p.textoPregunta);
  PonerTexto(respuesta, p.textoRespuesta);
  respuesta->SetForegroundColour(ColorRespuesta(p.colorRespuesta));
  pregunta->Show(p.preguntaVisible);
  imagen.Mostrar(cargador, p.imagen);
  luz.Mostrar(cargador, p.luz == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg");
  if (progreso->GetValue() != p.progreso) progreso->SetValue(std::min(100, std::max(0, p.progreso)));
  const bool controles = !p.cierre;
  luz.Control()->Show(controles);
  progreso->Show(controles);
  pista->Show(controles);
  siguiente->Show(controles);
  etiquetaPista->Show(controles);
  respuesta->Refresh();
}

void CPemoxaDlg::Mensaje(const std::string &texto, const std::string &titulo) {
  MostrarMensaje(this, texto, titulo);
}

void CPemoxaDlg::Temporizador(bool activo) { PonerTemporizador(temporizador, activo); }

}  // namespace quorvel
