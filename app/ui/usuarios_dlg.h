// The "Usuario" menu's windows: the learners (choose, create, rename, delete) and one
// learner's progress (scores over time per game, words most often rejected, sounds most often
// marked wrong in practice), drawn with the toolkit's graphics context.
#ifndef QUORVEL_USUARIOS_DLG_H
#define QUORVEL_USUARIOS_DLG_H

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include <string>

#include "usuarios.h"

namespace quorvel {

class CUsuariosDlg : public wxDialog {
 public:
  CUsuariosDlg(wxWindow *padre, CUsuarios &usuarios, const std::string &actual);
  // The learner chosen ("" = Sin usuario) when the dialog closes with wxID_OK.
  const std::string &Elegido() const { return elegido; }

  // What the buttons do, nombre given instead of asked (tests). "" or the message shown.
  std::string Nuevo(const std::string &nombre);
  std::string CambiarNombre(const std::string &nuevo);
  std::string Borrar();
  void Seleccionar(const std::string &nombre);
  wxListBox *Lista() const { return lista; }

 private:
  void Rellenar(const std::string &seleccion);
  std::string Seleccionado() const;
  std::string Mostrar(const std::string &mensaje);

  CUsuarios &usuarios;
  std::string elegido;
  wxListBox *lista = nullptr;
};

// The plot and the two bar charts, painted from a summary.
class CGraficoProgreso : public wxPanel {
 public:
  CGraficoProgreso(wxWindow *padre, ResumenProgreso resumen);

  // The same drawing into a bitmap of the panel's size (pictures of the window).
  wxBitmap Imagen() const;

 private:
  void Pintar();
  void Dibujar(wxDC &dc, const wxSize &tam) const;
  ResumenProgreso resumen;
};

class CProgresoUsuarioDlg : public wxDialog {
 public:
  // carpeta: the learner's folder; a damaged history is reported (and set aside) on opening.
  CProgresoUsuarioDlg(wxWindow *padre, const std::string &nombre, const std::string &carpeta);
  const ResumenProgreso &Resumen() const { return resumen; }
  CGraficoProgreso *Grafico() const { return grafico; }

 private:
  ResumenProgreso resumen;
  CGraficoProgreso *grafico = nullptr;
};

}  // namespace quorvel

#endif
