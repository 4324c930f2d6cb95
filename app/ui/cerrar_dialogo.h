// Closing a dialog with a result, whether it runs modally or is driven by a test.
#ifndef QUORVEL_CERRAR_DIALOGO_H
#define QUORVEL_CERRAR_DIALOGO_H

#include <wx/dialog.h>

namespace quorvel {

// EndModal while the dialog runs modally; otherwise (a window driven by a test) the result is
// kept and the window hidden.
inline void CerrarDialogo(wxDialog *d, int codigo) {
  if (d->IsModal()) {
    d->EndModal(codigo);
  } else {
    d->SetReturnCode(codigo);
    d->Hide();
  }
}

}  // namespace quorvel

#endif
