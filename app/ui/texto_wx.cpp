#include "texto_wx.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include <wx/toplevel.h>

#include "texto1252.h"

namespace quorvel {

namespace {
// Characters per line of a message box.
constexpr std::size_t kAnchoMensaje = 72;
}  // namespace

wxString De1252(std::string_view texto) {
  const std::string utf8 = Utf8De1252(texto);
  return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string A1252(const wxString &texto) {
  const wxScopedCharBuffer utf8 = texto.utf8_str();
  return A1252DeUtf8(std::string_view(utf8.data(), utf8.length()));
}

void MostrarMensaje(wxWindow *padre, std::string_view texto, std::string_view titulo, long estilo) {
  // Long texts (a long name in a message) are wrapped, so the box stays on the screen.
  wxMessageDialog d(padre, De1252(EnvolverTexto(texto, kAnchoMensaje)), De1252(titulo), estilo);
  // The program's own words, whatever the system's language.
  if (estilo & wxYES_NO) d.SetYesNoLabels(De1252("S\xED"), "No");
  else if (estilo & wxOK) d.SetOKLabel("Aceptar");
  d.ShowModal();
}

void CAvisosWx::Mostrar(const std::string &texto, const std::string &titulo) {
  wxWindow *padre = wxGetActiveWindow();
  // With no active window the box hangs on the program's top window, if there is one.
  if (!padre && wxTheApp) padre = wxTheApp->GetTopWindow();
  MostrarMensaje(padre, texto, titulo, wxOK | (titulo == "Error" ? wxICON_ERROR : wxICON_INFORMATION));
}

}  // namespace quorvel
