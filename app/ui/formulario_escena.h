// What the two scene editors' windows share: the scene's name, its picture with "Elegir Imagen"
// (1002), the prompt with its three modes, and the window's frame with "Guardar" and
// "Cancelar". Each editor puts its own lists beside it.
#ifndef QUORVEL_FORMULARIO_ESCENA_H
#define QUORVEL_FORMULARIO_ESCENA_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/generic/statbmpg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "cargador_imagen.h"

namespace quorvel {

class CFormularioEscena {
 public:
  // The controls, made on `d`, and their column (Sizer).
  explicit CFormularioEscena(wxDialog *d);

  wxSizer *Sizer() const { return columna; }

  // Shows a scene's values; an existing scene keeps its name (the field is disabled). Mode -1
  // (or anything but 0..2) chooses none.
  void Mostrar(const std::string &nombre, const std::string &planteamiento, int modo, bool esNueva);
  // The values as typed (1252); mode -1 when none is chosen.
  std::string Nombre() const;
  std::string Planteamiento() const;
  int Modo() const;
  // The scene's picture (content path; "" or a picture that does not load shows nothing).
  void MostrarImagen(const CCargadorImagen &cargador, const std::string &ruta);

  // Lays `d` out with this column on the left, `derecha` beside it and "Guardar" (1031),
  // "Cancelar" (wxID_CANCEL) below; "Guardar" closes with wxID_OK when `guardar` succeeds;
  // "Cancelar" and the close button close when `puedeCerrar` agrees.
  void Maquetar(wxDialog *d, wxSizer *derecha, std::function<bool()> guardar,
                std::function<bool()> puedeCerrar);

 private:
  wxBoxSizer *columna;
  wxTextCtrl *nombre;             // 1014
  wxGenericStaticBitmap *imagen;  // 1003
  wxTextCtrl *planteamiento;      // 1007
  wxRadioButton *modos[3];        // 1015 "Audio", 1019 "Texto+Audio", 1020 "Texto"
  wxRadioButton *sinModo;         // hidden: the group's "nothing chosen"
};

}  // namespace quorvel

#endif
