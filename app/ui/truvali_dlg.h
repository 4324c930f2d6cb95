// The "¡Truvali!" window: a thin view over CJuegoTruvali. It prepares the recogniser behind
// the progress window, forwards the 100 ms timer and the worker's events (queued to its own
// thread) to the rules, and shows what they say.
#ifndef QUORVEL_TRUVALI_DLG_H
#define QUORVEL_TRUVALI_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <memory>
#include <string>

#include "cargador_imagen.h"
#include "dialogo_turno_wx.h"
#include "juego_dlg_comun.h"
#include "juego_truvali.h"
#include "servicio_juego.h"

namespace quorvel {

class CTruvaliDlg : public wxDialog, public CVistaTruvali {
 public:
  CTruvaliDlg(wxWindow *padre, const std::string &tema, int numPreguntas);
  ~CTruvaliDlg() override;

  // The start-up (recogniser files, engine, verifier) and the first question; ShowModal runs
  // it, a modeless user calls it after Show. Runs once.
  void Arrancar();
  int ShowModal() override;

  CJuegoTruvali &Juego() { return juego; }
  CServicioJuego &Servicio() { return servicio; }
  bool ImagenCargada() const { return imagen.TieneImagen(); }

  // CVistaTruvali
  void Refrescar(const PantallaTruvali &p) override;
  void Mensaje(const std::string &texto, const std::string &titulo) override;
  void Temporizador(bool activo) override;

 private:
  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  CServicioJuego servicio;
  CMotorServicio motor;
  CJuegoTruvali juego;
  wxTimer temporizador;
  bool arrancado = false;

  wxStaticText *pregunta;   // 1025
  wxStaticText *respuesta;  // 1027
  LugarImagen imagen;       // 1026
  LugarImagen luz;          // 1058
  wxGauge *progreso;        // 1019
  wxButton *acierto;        // 1008
  wxButton *fallo;          // 1009
};

}  // namespace quorvel

#endif
