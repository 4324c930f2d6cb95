// The three games and the practice plug into the main window here.
#include "aprendizaje_dlg.h"
#include "dorvik_dlg.h"
#include "inscripcion_dlg.h"
#include "pemoxa_dlg.h"
#include "quorvel_dlg.h"
#include "truvali_dlg.h"

namespace quorvel {
namespace {

// Runs while statics are initialised; Lanzadores() builds its table on first use, so the order in
// which source files initialise does not matter. Each dialog lives on the launcher's stack, so a
// launcher returns only after its modal window has closed and been destroyed.
const bool registrados = [] {
  Lanzadores().truvali = [](wxWindow *padre, const std::string &tema, int n) {
    CTruvaliDlg d(padre, tema, n);
    d.ShowModal();
  };
  Lanzadores().pemoxa = [](wxWindow *padre, const std::string &tema, int n) {
    CPemoxaDlg d(padre, tema, n);
    d.ShowModal();
  };
  Lanzadores().dorvik = [](wxWindow *padre, const std::string &tema) {
    CDorvikDlg d(padre, tema);
    d.ShowModal();
  };
  Lanzadores().aprendizaje = [](wxWindow *padre) {
    CAprendizajeDlg d(padre);
    d.ShowModal();
  };
  Lanzadores().inscripcion = [](wxWindow *padre) {
    CInscripcionDlg d(padre);
    d.ShowModal();
  };
  return true;
}();

}  // namespace
}  // namespace quorvel
