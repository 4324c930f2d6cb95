// The program: one main window; the program ends when it closes.
#ifndef QUORVEL_QUORVEL_APP_H
#define QUORVEL_QUORVEL_APP_H

#include <wx/app.h>

#include "texto_wx.h"

namespace quorvel {

class CQuorvelApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

 private:
  CAvisosWx avisos;
};

}  // namespace quorvel

#endif
