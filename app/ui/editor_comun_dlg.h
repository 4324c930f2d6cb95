// The editors' questions to the user answered with real dialogs: the entry dialog, a Yes/No
// box, the picture file dialog, the action-object cell editor and the scene editors.
#ifndef QUORVEL_EDITOR_COMUN_DLG_H
#define QUORVEL_EDITOR_COMUN_DLG_H

#include <wx/window.h>

#include "editor_comun.h"

namespace quorvel {

class CInteraccionWx : public CInteraccionEditor {
 public:
  explicit CInteraccionWx(wxWindow *padre) : padre(padre) {}
  bool PedirEntrada(const std::string &tipo, std::string &texto, std::string &valor) override;
  bool Confirmar(const std::string &pregunta) override;
  bool ElegirImagen(std::string &ruta) override;
  bool EditarCelda(const std::string &carpetaTema, const std::string &idEscena,
                   DatosCelda &celda) override;
  void AbrirEditorEscena(const std::string &juego, const std::string &tema,
                         const std::string &idEscena, bool esNueva) override;

 private:
  wxWindow *padre;
};

// The filter of the picture file dialog.
extern const char *const kFiltroImagenes;

}  // namespace quorvel

#endif
