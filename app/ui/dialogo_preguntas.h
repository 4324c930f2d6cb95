// The window Truvali and Pemoxa share, a thin view over their rules: the question and answer
// lines, the picture with the traffic light and the progress bar beside it, a row of buttons
// below. It prepares the recogniser behind the progress window, forwards the 100 ms timer and
// the worker's events (queued to its own thread) to the rules, and shows what they say. Each
// game adds its buttons and what its screen hides.
#ifndef QUORVEL_DIALOGO_PREGUNTAS_H
#define QUORVEL_DIALOGO_PREGUNTAS_H

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <string>

#include "cargador_imagen.h"
#include "dialogo_turno_wx.h"
#include "juego_dlg_comun.h"
#include "progreso_dlg.h"
#include "servicio_juego.h"

namespace quorvel {

// JuegoT: the game's rules (CJuegoTruvali, CJuegoPemoxa); VistaT: their view interface, with
// Refrescar(const PantallaT &).
template <class JuegoT, class VistaT, class PantallaT>
class CDialogoPreguntas : public wxDialog, public VistaT {
 public:
  ~CDialogoPreguntas() override {
    temporizador.Stop();
    // The worker goes before the window its events are queued to.
    servicio.Liberar();
    servicio.CerrarRonda(juego.PreguntasHechas(), juego.Puntuacion());
  }

  // The start-up (recogniser files, engine, verifier) and the first question; ShowModal runs
  // it, a modeless user calls it after Show. Runs once. Without a recogniser the questions are
  // still shown and nothing is heard (the service has said so).
  void Arrancar() {
    if (arrancado) return;
    arrancado = true;
    {
      VentanaProgreso progresoVentana(this);
      servicio.Arrancar(progresoVentana.Dialogo());
    }
    juego.Empezar(servicio.Escenas());
  }
  int ShowModal() override {
    Arrancar();
    return wxDialog::ShowModal();
  }

  JuegoT &Juego() { return juego; }
  CServicioJuego &Servicio() { return servicio; }
  bool ImagenCargada() const { return imagen.TieneImagen(); }

  void Mensaje(const std::string &texto, const std::string &titulo) override {
    MostrarMensaje(this, texto, titulo);
  }
  void Temporizador(bool activo) override { PonerTemporizador(temporizador, activo); }

 protected:
  // titulo: 1252 text of the title bar.
  CDialogoPreguntas(wxWindow *padre, int id, const char *titulo, TipoJuego tipo,
                    const std::string &tema, int numPreguntas)
      : wxDialog(padre, id, De1252(titulo), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE),
        turno(this),
        servicio(tipo, tema, turno, VozDelPrograma(), [] { Callar(); }),
        motor(servicio),
        juego(tema, numPreguntas, motor, *this),
        temporizador(this, 1),
        pregunta(this, 1025),
        respuesta(this, 1027),
        imagen(this, 1026, 425, 375),
        luz(this, 1058, 60, 60) {
    puntuacion = new wxStaticText(this, wxID_ANY, "");
    puntuacion->SetFont(FuenteJuego(22, wxFONTWEIGHT_BOLD));
    progreso = new wxGauge(this, 1019, 100, wxDefaultPosition, wxSize(24, 300), wxGA_VERTICAL);
    turno.alCambiarLuz = [this](int t, Luz l) { juego.CambioDeLuz(t, l); };
    turno.alTerminar = [this](FinTurno f) { juego.FinDeTurno(f); };
    turno.alFallar = [this](int t, std::string texto, std::string titulo) {
      juego.ErrorDeTurno(t, texto, titulo);
    };
    this->Bind(wxEVT_TIMER, [this](wxTimerEvent &) { juego.Tick(); }, 1);
  }

  // Lays the window out with `botones` as its bottom row, at least `minimo` dialog units.
  void Maquetar(wxSizer *botones, wxSize minimo) {
    auto *derecha = new wxBoxSizer(wxVERTICAL);
    derecha->Add(luz.Control(), 0, wxALIGN_CENTRE | wxALL, 6);
    derecha->Add(progreso, 1, wxALIGN_CENTRE | wxALL, 6);
    auto *medio = new wxBoxSizer(wxHORIZONTAL);
    medio->Add(imagen.Control(), 0, wxALL, 6);
    medio->Add(derecha, 0, wxEXPAND);
    auto *caja = new wxBoxSizer(wxVERTICAL);
    // A question shown only as speech keeps its row, so the answer never moves into it.
    caja->Add(pregunta.Control(), 0, wxEXPAND | wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 6);
    caja->Add(respuesta.Control(), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    caja->Add(medio, 1, wxALIGN_CENTRE);
    caja->Add(puntuacion, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 12);
    caja->Add(botones, 0, wxEXPAND | wxALL, 4);
    SetSizer(caja);
    SetMinClientSize(ConvertDialogToPixels(minimo));
    Fit();
    pregunta.PonerAncho(GetClientSize().GetWidth() - 12);
    respuesta.PonerAncho(GetClientSize().GetWidth() - 12);
    Layout();
    CentreOnParent();
  }

  // What both screens show the same way: the texts, the running score, the answer's colour,
  // the question's visibility, the picture, the light and the bar's value.
  void RefrescarComun(const PantallaT &p) {
    // A line that wraps or unwraps changes its height: the window makes room for it.
    const bool altos = pregunta.Poner(p.textoPregunta) | respuesta.Poner(p.textoRespuesta);
    if (altos) {
      const wxSize minimo = GetSizer()->GetMinSize(), cliente = GetClientSize();
      if (minimo.GetWidth() > cliente.GetWidth() || minimo.GetHeight() > cliente.GetHeight()) Fit();
      Layout();
    }
    if (puntuacion->GetLabel() != De1252(p.textoPuntuacion)) {
      PonerTexto(puntuacion, p.textoPuntuacion);
      Layout();  // the score's width changes with its digits
    }
    respuesta.Control()->SetForegroundColour(ColorRespuesta(p.colorRespuesta));
    pregunta.Control()->Show(p.preguntaVisible);
    imagen.Mostrar(cargador, p.imagen);
    luz.Mostrar(cargador,
                p.luz == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg");
    if (progreso->GetValue() != p.progreso)
      progreso->SetValue(std::min(100, std::max(0, p.progreso)));
    respuesta.Control()->Refresh();
  }

  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  CServicioJuego servicio;
  CMotorServicio motor;
  JuegoT juego;
  wxTimer temporizador;
  bool arrancado = false;

  LineaJuego pregunta;      // 1025
  LineaJuego respuesta;     // 1027
  wxStaticText *puntuacion;
  LugarImagen imagen;      // 1026
  LugarImagen luz;         // 1058
  wxGauge *progreso;       // 1019
};

}  // namespace quorvel

#endif
