/*
 * Builds the whole dialog in its constructor, an icon beside two lines of text above one button,
 * and binds no handlers, since wxDialog itself closes on wxID_OK.
 */
#include "about_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "cargador_imagen.h"
#include "texto_wx.h"

namespace quorvel {

CAboutDlg::CAboutDlg(wxWindow *padre)
    : wxDialog(padre, 100, De1252("Acerca de \xA1Zuvela!")) {
  auto *fila = new wxBoxSizer(wxHORIZONTAL);
  const wxBitmap icono = CCargadorImagen().CargarImagen("Images\\icono_int.png", 48, 48);
  // Without a usable icon the texts take the whole row.
  if (icono.IsOk()) fila->Add(new wxStaticBitmap(this, wxID_ANY, icono), 0, wxALL, 10);
  auto *textos = new wxBoxSizer(wxVERTICAL);
  textos->Add(new wxStaticText(this, wxID_ANY, De1252("\xA1Zuvela! Versi\xF3n 1.0")), 0, wxBOTTOM, 6);
  textos->Add(new wxStaticText(this, wxID_ANY, De1252("Copyright \xA9 2026 los autores de \xA1Zuvela!")));
  fila->Add(textos, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(fila, 1, wxEXPAND);
  auto *aceptar = new wxButton(this, wxID_OK, "Aceptar");
  aceptar->SetDefault();
  caja->Add(aceptar, 0, wxALIGN_RIGHT | wxALL, 10);
  // Fits the window to its contents; centring comes after because it depends on the final size.
  SetSizerAndFit(caja);
  CentreOnParent();
}

}  // namespace quorvel
