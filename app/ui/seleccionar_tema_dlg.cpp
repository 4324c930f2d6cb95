/*
 * Lets the user pick or type a theme and a question count, and closes with OK only when both are
 * accepted. The button reaches AlAceptar, which calls Aceptar to read and check the controls.
 * Tema() and NumPreguntas() give the new values only after that succeeds.
 */
#include "seleccionar_tema_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valnum.h>

#include "dialogo_basico.h"
#include "seleccion_tema.h"
#include "texto_wx.h"

namespace quorvel {

CSeleccionarTemaDlg::CSeleccionarTemaDlg(wxWindow *padre, std::string j)
    : wxDialog(padre, 135, "Seleccionar tema"), juego(std::move(j)) {
  temas = OpcionesTema(juego);
  wxArrayString opciones;
  for (const auto &t : temas) opciones.Add(De1252(t));
  // Editable: a typed name is taken as the theme. Items keep the list's order.
  combo = new wxComboBox(this, 1028, De1252(kElijaTema), wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(120, -1)), opciones, wxCB_DROPDOWN);
  combo->SetSelection(0);
  numero = new wxTextCtrl(this, 1014, "5", wxDefaultPosition, ConvertDialogToPixels(wxSize(24, -1)));
  if (juego == "Dorvik") numero->Disable();  // the count is not used by that game

  auto *rejilla = new wxFlexGridSizer(2, 8, 8);
  rejilla->Add(new wxStaticText(this, wxID_ANY, "Tema:"), 0, wxALIGN_CENTER_VERTICAL);
  rejilla->Add(combo, 1, wxEXPAND);
  rejilla->Add(new wxStaticText(this, wxID_ANY, De1252("N\xBA preguntas (1-10):")), 0,
               wxALIGN_CENTER_VERTICAL);
  rejilla->Add(numero);
  MaquetarConAceptar(this, rejilla, "Aceptar");
  // This handler does not skip the event, so wxDialog's own OK handling never runs and a refused
  // entry leaves the dialog open.
  Bind(wxEVT_BUTTON, &CSeleccionarTemaDlg::AlAceptar, this, wxID_OK);
}

bool CSeleccionarTemaDlg::Aceptar(std::vector<std::string> *mensajes) {
  auto decir = [&](const std::string &texto, const std::string &titulo) {
    if (mensajes)
      mensajes->push_back(texto);
    else
      MostrarMensaje(this, texto, titulo, wxOK | wxICON_ERROR);
  };
  // The number check comes first, as the field's own validation would.
  int n = 5;
  if (juego != "Dorvik") {
    long valor = 0;
    const wxString t = numero->GetValue().Strip(wxString::both);
    // ToLong accepts only a text that is a number throughout: " 7 " passes once stripped, "7a"
    // does not. The wide limits just keep the cast to int exact; 11 passes here and goes on to
    // ComprobarSeleccion.
    if (t.empty() || !t.ToLong(&valor) || valor < -1000000 || valor > 1000000) {
      decir("Escribe un n\xFAmero entero.", "\xA1Zuvela!");
      return false;
    }
    n = static_cast<int>(valor);
  }
  const std::string t = A1252(combo->GetValue());
  if (auto mensaje = ComprobarSeleccion(t, n, juego)) {
    decir(*mensaje, "Error");
    return false;
  }
  // Stored only after both checks, so a refused attempt leaves the earlier values untouched. For
  // Dorvik the count stays 5.
  tema = t;
  numPreguntas = n;
  return true;
}

void CSeleccionarTemaDlg::AlAceptar(wxCommandEvent &) {
  if (Aceptar()) EndModal(wxID_OK);
}

}  // namespace quorvel
