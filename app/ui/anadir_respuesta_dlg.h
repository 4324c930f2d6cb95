// "Añadir Respuesta": the entry dialog of the scene editors. Its mode (tipo) says what is
// typed: "Truvali" an answer, "Pemoxa" an attribute and its value, "Dorvik1" an action,
// "Dorvik2" an object.
#ifndef QUORVEL_ANADIR_RESPUESTA_DLG_H
#define QUORVEL_ANADIR_RESPUESTA_DLG_H

#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace quorvel {

class CAnadirRespuestaDlg : public wxDialog {
 public:
  CAnadirRespuestaDlg(wxWindow *padre, std::string tipo, const std::string &texto,
                      const std::string &valor);

  // What the fields hold now (1252 bytes); read after ShowModal() == wxID_OK.
  std::string Texto() const;
  std::string Valor() const;
  const std::string &Tipo() const { return tipo; }

  // The controls, for tests.
  wxTextCtrl *EditTexto() { return texto; }
  wxTextCtrl *EditValor() { return valor; }
  wxStaticText *Etiqueta() { return etiqueta; }

 private:
  std::string tipo;
  wxTextCtrl *texto;       // 1007
  wxTextCtrl *valor;       // 1008
  wxStaticText *etiqueta;  // 1034
  wxStaticText *etiquetaValor;  // 1035
};

}  // namespace quorvel

#endif
