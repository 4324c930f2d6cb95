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
// Windows-1252 0x80..0x9F (0: no character there).
constexpr wchar_t kAltos[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

wxString De1252(std::string_view texto) {
  wxString r;
  r.reserve(texto.size());
  for (char ch : texto) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c < 0xA0)
      r += wxUniChar(kAltos[c - 0x80] ? kAltos[c - 0x80] : L'?');
    else
      r += wxUniChar(static_cast<unsigned>(c));
  }
  return r;
}

std::string A1252(const wxString &texto) {
  std::string r;
  r.reserve(texto.length());
  for (wxUniChar u : texto) {
    const unsigned v = u.GetValue();
    if (v < 0x80 || (v >= 0xA0 && v < 0x100)) {
      r += static_cast<char>(v);
      continue;
    }
    char c = '?';
    for (int i = 0; i < 32; ++i)
      if (kAltos[i] && static_cast<unsigned>(kAltos[i]) == v) c = static_cast<char>(0x80 + i);
    r += c;
  }
  return r;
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
  if (!padre && wxTheApp) padre = wxTheApp->GetTopWindow();
  MostrarMensaje(padre, texto, titulo, wxOK | (titulo == "Error" ? wxICON_ERROR : wxICON_INFORMATION));
}

}  // namespace quorvel
