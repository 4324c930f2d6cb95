// The "¡Pemoxa!" window: a thin view over CJuegoPemoxa. The hint has its own button; Escape
// and the window's close box ask for a hint too, and the game is left with "Salir".
#ifndef QUORVEL_PEMOXA_DLG_H
#define QUORVEL_PEMOXA_DLG_H

#include <wx/button.h>
#include <wx/stattext.h>

#include <string>

#include "dialogo_preguntas.h"
#include "juego_pemoxa.h"

namespace quorvel {

// Command ids of the hint and next buttons.
enum : int { kIdPista = 1070, kIdSiguiente = 1071 };

class CPemoxaDlg : public CDialogoPreguntas<CJuegoPemoxa, CVistaPemoxa, PantallaPemoxa> {
 public:
  CPemoxaDlg(wxWindow *padre, const std::string &tema, int numPreguntas);

  // CVistaPemoxa
  void Refrescar(const PantallaPemoxa &p) override;

 private:
  wxStaticText *etiquetaPista;  // 1057
  wxButton *pista;
  wxButton *siguiente;
};

}  // namespace quorvel

#endif
