// Plugs the content editor and the microphone tool into the main window: its "Editor" picture
// and its menu command "Ajustar Micrófono".
#include "ajuste_microfono_dlg.h"
#include "editor_escenarios_dlg.h"
#include "quorvel_dlg.h"

namespace quorvel {
namespace {

const bool registrado = [] {
  Lanzadores().editor = [](wxWindow *padre) { EjecutarEditorContenidos(padre); };
  Lanzadores().microfono = [](wxWindow *padre) {
    CAjusteMicrofonoDlg d(padre);
    d.ShowModal();
  };
  return true;
}();

}  // namespace
}  // namespace quorvel
