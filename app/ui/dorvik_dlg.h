// The "¡Dorvik!" window: a thin view over CJuegoDorvik, with the goal button, the action and
// object labels that "Acciones" and "Objetos" show or hide, and the traffic light.
#ifndef QUORVEL_DORVIK_DLG_H
#define QUORVEL_DORVIK_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <array>
#include <string>

#include "cargador_imagen.h"
#include "dialogo_turno_wx.h"
#include "juego_dlg_comun.h"
#include "juego_dorvik.h"
#include "servicio_juego.h"

namespace quorvel {

class CDorvikDlg : public wxDialog, public CVistaDorvik {
 public:
  CDorvikDlg(wxWindow *padre, const std::string &tema);
  ~CDorvikDlg() override;

  void Arrancar();
  int ShowModal() override;

  CJuegoDorvik &Juego() { return juego; }
  CServicioJuego &Servicio() { return servicio; }
  bool ImagenCargada() const { return imagen.TieneImagen(); }

  void Refrescar(const PantallaDorvik &p) override;
  void Mensaje(const std::string &texto, const std::string &titulo) override;
  void Temporizador(bool) override {}  // Dorvik has no timer
  void Cerrar() override;

 private:
  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  CServicioJuego servicio;
  CMotorServicio motor;
  CJuegoDorvik juego;
  bool arrancado = false;

  wxStaticText *mensaje;  // 1025
  std::array<wxStaticText *, kEtiquetasAcciones> acciones{};  // 1047..1054
  std::array<wxStaticText *, kEtiquetasObjetos> objetos{};    // 1058, 1061..1066
  wxButton *objetivo;      // 1056
  wxButton *botonAcciones;  // 1055
  wxButton *botonObjetos;   // 1057
  LugarImagen imagen;      // 1026
  LugarImagen luz;         // 1059
};

}  // namespace quorvel

#endif
