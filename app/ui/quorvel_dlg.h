// The main window "¡Zuvela!": five clickable pictures (learning, editor, the three games), the
// menu with the microphone tool and the about box. It loads the speaking voice once for the
// whole program.
//
// The games, the editor and the microphone tool plug in through Lanzadores(): each module
// registers its entry from its own source file of the program, e.g.
//   static const bool registrado = [] {
//     Lanzadores().truvali = [](wxWindow *padre, const std::string &tema, int n) {
//       CTruvaliDlg d(padre, tema, n);
//       d.ShowModal();
//     };
//     return true;
//   }();
// An entry left empty answers "Aún no disponible".
#ifndef QUORVEL_QUORVEL_DLG_H
#define QUORVEL_QUORVEL_DLG_H

#include <wx/frame.h>
#include <wx/generic/statbmpg.h>

#include <functional>
#include <string>

#include "cargador_imagen.h"
#include "usuarios.h"

namespace quorvel {

struct LanzadoresQuorvel {
  std::function<void(wxWindow *, const std::string &tema, int numPreguntas)> truvali;
  std::function<void(wxWindow *, const std::string &tema, int numPreguntas)> pemoxa;
  std::function<void(wxWindow *, const std::string &tema)> dorvik;
  std::function<void(wxWindow *)> editor;      // the game choice, then the scenario editor
  std::function<void(wxWindow *)> microfono;   // "Ajustar Micrófono"
  std::function<void(wxWindow *)> aprendizaje; // practice of words with marks on every sound
  std::function<void(wxWindow *)> inscripcion; // the current learner's words for the adaptation
};
LanzadoresQuorvel &Lanzadores();

// Control and command ids of the window.
enum : int {
  kIdAprendizaje = 1023,
  kIdEditor = 1024,
  kIdTruvali = 1003,
  kIdPemoxa = 1021,
  kIdDorvik = 1022,
  // The microphone command keeps its number below 0x8000, the limit wx puts on menu ids.
  kIdAjustarMicrofono = 32071,
  kIdAcercaDe = 16,
  // "Usuario" menu.
  kIdElegirUsuario = 32080,
  kIdProgresoUsuario = 32081,
  kIdGrabarPalabras = 32082,
};

class CQuorvelDlg : public wxFrame {
 public:
  // cargarVoz false skips the voice (tests that need no synthesizer).
  explicit CQuorvelDlg(bool cargarVoz = true);

  // What a click on a picture or the menu does.
  void Ejecutar(int id);
  wxGenericStaticBitmap *Imagen(int id);

  // Makes `nombre` ("" = Sin usuario) the learner playing: remembered for the next start, shown
  // in the title (recordar false: only used, as at start). "" or the message shown.
  std::string PonerUsuario(const std::string &nombre, bool recordar = true);
  CUsuarios &Usuarios() { return usuarios; }

 private:
  void Lanzar(int id);
  void Imposible();

  void TituloUsuario();

  CUsuarios usuarios;
  CCargadorImagen cargador;
  wxGenericStaticBitmap *aprendizaje = nullptr, *editor = nullptr, *truvali = nullptr,
                        *pemoxa = nullptr, *dorvik = nullptr;
};

}  // namespace quorvel

#endif
