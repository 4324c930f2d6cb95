// The window side of the program's text: everything inside is Windows-1252 bytes, wx wants
// Unicode; and the message boxes through which the content and speech code talks to the user.
#ifndef QUORVEL_TEXTO_WX_H
#define QUORVEL_TEXTO_WX_H

#include <wx/string.h>
#include <wx/window.h>

#include <string>
#include <string_view>

#include "avisos.h"

namespace quorvel {

wxString De1252(std::string_view texto);
// Characters outside Windows-1252 become '?'.
std::string A1252(const wxString &texto);

// A message box owned by padre (none: no owner). estilo: wxICON_* | wxOK ...
void MostrarMensaje(wxWindow *padre, std::string_view texto, std::string_view titulo,
                    long estilo = wxOK);

// The sink that shows Avisar's messages in boxes over the active window.
class CAvisosWx : public CAvisos {
 public:
  void Mostrar(const std::string &texto, const std::string &titulo) override;
};

}  // namespace quorvel

#endif
