#include "quorvel_app.h"

#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

#include "avisos.h"
#include "carpeta_trabajo.h"
#include "quorvel_dlg.h"

namespace quorvel {

bool CQuorvelApp::OnInit() {
  PonerAvisos(&avisos);
  // Installed, the program works in the user's own folder (from a build tree, where it was
  // started); every path it uses is relative to it.
  if (!EntrarEnCarpetaTrabajo(QUORVEL_DATOS_RELATIVOS, QUORVEL_VERSION)) return false;
  // The engine keeps its running cepstral mean in $RECO/gui/cms.ini; without RECO the working
  // directory holds it, so that every game starts from what the last one heard.
  if (!std::getenv("RECO")) {
    std::error_code ec;
    setenv("RECO", std::filesystem::current_path(ec).c_str(), 1);
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(std::getenv("RECO")) / "gui", ec);
  wxInitAllImageHandlers();
  auto *ventana = new CQuorvelDlg();
  SetTopWindow(ventana);
  ventana->Show();
  return true;
}

int CQuorvelApp::OnExit() {
  PonerAvisos(nullptr);
  return wxApp::OnExit();
}

}  // namespace quorvel

wxIMPLEMENT_APP(quorvel::CQuorvelApp);
