// The "¡Pemoxa!" window: a thin view over CJuegoPemoxa. The hint has its own button; Escape
// and the window's close box ask for a hint too, and the game is left with "Salir".
#ifndef QUORVEL_PEMOXA_DLG_H
#define QUORVEL_PEMOXA_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <string>

#include "cargador_imagen.h"
#include "dialogo_turno_wx.h"
#include "juego_dlg_comun.h"
#include "juego_pemoxa.h"
#include "servicio_juego.h"

namespace quorvel {

// Command ids of the hint and next buttons.
enum : int { kIdPista = 1070, kIdSiguiente = 1071 };

class CPemoxaDlg : public wxDialog, public CVistaPemoxa {
 public:
  CPemoxaDlg(wxWindow *padre, const std::string &tema, int numPreguntas);
  ~CPemoxaDlg() override;

  void Arrancar();
  int ShowModal() override;

  CJuegoPemoxa &Juego() { return juego; }
  CServicioJuego &Servicio() { return servicio; }
  bool ImagenCargada() const { return imagen.TieneImagen(); }

  void Refrescar(const PantallaPemoxa &p) override;
  void Mensaje(const std::string &texto, const std::string &titulo) override;
  void Temporizador(bool activo) override;

 private:
  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  CServicioJuego servicio;
  CMotorServicio motor;
  CJuegoPemoxa juego;
  wxTimer temporizador;
  bool arrancado = false;

  wxStaticText *pregunta;   // 1025
  wxStaticText *respuesta;  // 1027
  wxStaticText *etiquetaPista;  // 1057
  LugarImagen imagen;       // 1026
  LugarImagen luz;          // 1058
  wxGauge *progreso;        // 1019
  wxButton *pista;
  wxButton *siguiente;
};

}  // namespace quorvel

#endif
