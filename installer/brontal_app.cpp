// Brontal: installs the speech synthesizer the application speaks with by running the two setup
// programs that lie beside it, one after the other.
#include <wx/wx.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "brontal_dlg.h"
#include "ejecutor.h"

class BrontalApp : public wxApp {
 public:
  bool OnInit() override {
    const char *automatica = std::getenv("BRONTAL_RESPUESTA_AUTOMATICA");
    const bool respuestaAutomatica = automatica && std::strcmp(automatica, "1") == 0;
    // BRONTAL_CAPTURA=file.png saves a picture of the window (for the documentation).
    const char *captura = std::getenv("BRONTAL_CAPTURA");
    if (captura && *captura) wxImage::AddHandler(new wxPNGHandler);
    CBrontalDlg dlg(std::make_unique<brontal::EjecutorProcesos>(), respuestaAutomatica,
                    captura ? wxString::FromUTF8(captura) : wxString());
    SetTopWindow(&dlg);
    const int r = dlg.ShowModal();
    SetTopWindow(nullptr);
    // Exit status 0 when both programs installed, 1 otherwise.
    codigo_ = r == wxID_OK ? 0 : 1;
    return true;
  }
  // The dialog is the whole program: nothing runs after it.
  int OnRun() override { return codigo_; }

 private:
  int codigo_ = 1;
};

wxIMPLEMENT_APP(BrontalApp);
