// The "Aprendizaje" window: a word or short phrase of the themes with its picture, said by the
// voice; the learner repeats it and sees the word again with every sound coloured by its mark
// (green good, orange doubtful, red wrong; the sounds themselves on the line below), with the
// message of what was said instead. Buttons play the word again, play back the learner's own
// attempt, listen again, and move on. Each attempt goes into the learner's history.
#ifndef QUORVEL_APRENDIZAJE_DLG_H
#define QUORVEL_APRENDIZAJE_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "aprendizaje.h"
#include "cargador_imagen.h"
#include "dialogo_turno_wx.h"
#include "juego_dlg_comun.h"

namespace quorvel {

// The colour a mark is shown in.
wxColour ColorMarca(Marca m);

// The practised text drawn large, each letter in the colour of the sound it spells; below it
// the sounds as a learner reads them ("/p/ /e/ /rr/ /o/"), coloured the same way.
class CPalabraMarcada : public wxPanel {
 public:
  explicit CPalabraMarcada(wxWindow *padre);
  void Poner(const std::string &texto, const JuicioPractica *juicio);

 private:
  void Pintar();
  std::string texto;
  JuicioPractica juicio;
  bool juzgada = false;
};

// What the practice and the enrolment windows share: the picture with the traffic light beside
// it, the word with its marks, the message line, a row of buttons and "Cerrar"; the worker's
// turns reach the window through `turno`, and ShowModal starts the window first (Arrancar).
class CVentanaPalabra : public wxDialog {
 public:
  virtual void Arrancar() = 0;
  int ShowModal() override;
  const std::string &TextoMensaje() const { return textoMensaje; }

 protected:
  CVentanaPalabra(wxWindow *padre, int id, const wxString &titulo);
  // Lays the window out: `arriba` (none: nothing) above the picture, then the word, the
  // message and the buttons, which start disabled. The light follows the turns `vigente` says
  // are current, and their failures are shown; alTerminar receives every turn's end.
  void Componer(wxWindow *arriba, std::initializer_list<wxButton *> botones,
                std::function<bool(int turno)> vigente, std::function<void(FinTurno)> alTerminar);
  void PonerMensaje(const std::string &texto1252);
  void LuzRoja() { luz.Mostrar(cargador, "Images\\semaforoROJO.jpg"); }

  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  LugarImagen imagen;
  LugarImagen luz;
  CPalabraMarcada *palabra;
  wxStaticText *mensaje;

 private:
  std::string textoMensaje;
};

class CAprendizajeDlg : public CVentanaPalabra {
 public:
  // elementos: what to practise (the content's own by default), in order unless barajar.
  explicit CAprendizajeDlg(wxWindow *padre, std::vector<ElementoPractica> elementos = LeerElementosPractica(),
                           bool barajar = true, std::unique_ptr<CRegistroPractica> registro = {});
  ~CAprendizajeDlg() override;

  // The start-up behind the progress window and the first word; ShowModal runs it.
  void Arrancar() override;

  // The buttons.
  void OirModelo();
  void OirIntento();
  void Repetir();
  void Siguiente();

  int Actual() const { return actual; }
  const JuicioPractica &UltimoJuicio() const { return ultimo; }
  bool Juzgado() const { return juzgado; }
  CPractica &Practica() { return practica; }

 private:
  void Mostrar(int n);
  void FinDeTurno(const FinTurno &fin);
  void PararSonido();

  CPractica practica;
  std::unique_ptr<CRegistroPractica> registro;
  wxButton *oirModelo, *oirIntento, *repetir, *siguiente;
  std::thread reproduccion;
  int actual = 0;
  int turnoActual = 0;
  bool arrancado = false, listo = false, juzgado = false;
  JuicioPractica ultimo;
};

}  // namespace quorvel

#endif
