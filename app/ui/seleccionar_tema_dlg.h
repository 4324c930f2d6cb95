// "Seleccionar tema": the theme of the chosen game and, for Truvali and Pemoxa, the number of
// questions (1..10).
#ifndef QUORVEL_SELECCIONAR_TEMA_DLG_H
#define QUORVEL_SELECCIONAR_TEMA_DLG_H

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace quorvel {

class CSeleccionarTemaDlg : public wxDialog {
 public:
  // juego: "Truvali", "Pemoxa" or "Dorvik".
  CSeleccionarTemaDlg(wxWindow *padre, std::string juego);

  // After ShowModal() == wxID_OK.
  const std::string &Tema() const { return tema; }
  int NumPreguntas() const { return numPreguntas; }

  // The controls, for tests.
  wxComboBox *Combo() { return combo; }
  wxTextCtrl *Numero() { return numero; }
  // Runs the OK checks as a click would: true when the dialog would close with OK. Every
  // message shown goes to `mensajes` when given (tests), else to a box.
  bool Aceptar(std::vector<std::string> *mensajes = nullptr);

 private:
  void AlAceptar(wxCommandEvent &);

  std::string juego;
  std::string tema;
  int numPreguntas = 5;
  std::vector<std::string> temas;
  wxComboBox *combo;   // 1028
  wxTextCtrl *numero;  // 1014
};

}  // namespace quorvel

#endif
