// "Acerca de ¡Zuvela!": the program icon, the version, the holder of the rights, "Aceptar".
#ifndef QUORVEL_ABOUT_DLG_H
#define QUORVEL_ABOUT_DLG_H

#include <wx/dialog.h>

namespace quorvel {

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow *padre);
};

}  // namespace quorvel

#endif
