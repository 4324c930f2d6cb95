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

class CAprendizajeDlg : public wxDialog {
 public:
  // elementos: what to practise (the content's own by default), in order unless barajar.
  explicit CAprendizajeDlg(wxWindow *padre, std::vector<ElementoPractica> elementos = LeerElementosPractica(),
                           bool barajar = true, std::unique_ptr<CRegistroPractica> registro = {});
  ~CAprendizajeDlg() override;

  // The start-up behind the progress window and the first word; ShowModal runs it.
  void Arrancar();
  int ShowModal() override;

  // The buttons.
  void OirModelo();
  void OirIntento();
  void Repetir();
  void Siguiente();

  int Actual() const { return actual; }
  const JuicioPractica &UltimoJuicio() const { return ultimo; }
  bool Juzgado() const { return juzgado; }
  const std::string &TextoMensaje() const { return textoMensaje; }
  CPractica &Practica() { return practica; }

 private:
  void Mostrar(int n);
  void FinDeTurno(const FinTurno &fin);
  void PararSonido();
  void PonerMensaje(const std::string &texto1252);

  CCargadorImagen cargador;
  CDialogoTurnoWx turno;
  CPractica practica;
  std::unique_ptr<CRegistroPractica> registro;
  LugarImagen imagen;
  LugarImagen luz;
  CPalabraMarcada *palabra;
  wxStaticText *mensaje;
  wxButton *oirModelo, *oirIntento, *repetir, *siguiente;
  std::thread reproduccion;
  int actual = 0;
  int turnoActual = 0;
  bool arrancado = false, listo = false, juzgado = false;
  JuicioPractica ultimo;
  std::string textoMensaje;
};

}  // namespace quorvel

#endif
