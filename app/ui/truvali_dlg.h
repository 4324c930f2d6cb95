// The "¡Truvali!" window: the window of a round of questions over CJuegoTruvali, with the
// hidden ACIERTO and FALLO buttons and OK / Cancelar.
#ifndef QUORVEL_TRUVALI_DLG_H
#define QUORVEL_TRUVALI_DLG_H

#include <wx/button.h>

#include <string>

#include "dialogo_preguntas.h"
#include "juego_truvali.h"

namespace quorvel {

class CTruvaliDlg : public CDialogoPreguntas<CJuegoTruvali, CVistaTruvali, PantallaTruvali> {
 public:
  CTruvaliDlg(wxWindow *padre, const std::string &tema, int numPreguntas);

  // CVistaTruvali
  void Refrescar(const PantallaTruvali &p) override;

 private:
  wxButton *acierto;  // 1008
  wxButton *fallo;    // 1009
};

}  // namespace quorvel

#endif
