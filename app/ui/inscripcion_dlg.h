// The "Grabar palabras de adaptación" window of the "Usuario" menu: the chosen learner's short
// enrolment. One word at a time with its picture, said by the voice; the learner repeats it and
// sees it marked as in Aprendizaje. A word heard right is kept for the adaptation and the next
// one comes; one that was not may be said again ("Repetir") or left ("Siguiente"). The end of
// the words, or closing the window with a word kept, starts the learner's adaptation in the
// background.
#ifndef QUORVEL_INSCRIPCION_DLG_H
#define QUORVEL_INSCRIPCION_DLG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "aprendizaje_dlg.h"
#include "inscripcion.h"

namespace quorvel {

class CInscripcionDlg : public CVentanaPalabra {
 public:
  // palabras: the words to say (those chosen from the content by default); carpetaUsuario: the
  // learner's folder (the current learner by default).
  explicit CInscripcionDlg(wxWindow *padre,
                           std::vector<ElementoPractica> palabras = PalabrasInscripcion(LeerElementosPractica()),
                           std::string carpetaUsuario = CarpetaUsuarioActual(),
                           CInscripcion::FuncionAdaptar adaptar = {});
  ~CInscripcionDlg() override;

  // The start-up behind the progress window and the first word; ShowModal runs it.
  void Arrancar() override;

  // The buttons.
  void OirModelo();
  void Repetir();
  void Siguiente();

  // How long a kept word stays on the screen before the next one comes.
  void PonerPausa(int milisegundos) { pausa = milisegundos; }

  CInscripcion &Inscripcion() { return inscripcion; }
  bool Juzgado() const { return juzgado; }
  const JuicioPractica &UltimoJuicio() const { return ultimo; }
  const std::string &TextoAvance() const { return textoAvance; }

 private:
  void Mostrar();
  void FinDeTurno(const FinTurno &fin);
  void Fin();
  void PonerAvance();

  CInscripcion inscripcion;
  wxStaticText *avance;
  wxButton *oirModelo, *repetir, *siguiente;
  wxTimer temporizador;
  int pausa = 1500;
  bool arrancado = false, listo = false, juzgado = false;
  JuicioPractica ultimo;
  std::string textoAvance;
};

}  // namespace quorvel

#endif
