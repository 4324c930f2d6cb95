// The wx application the window tests run in: started once for the whole test program (under
// xvfb-run), with every image handler, and cleaned up at the end.
#ifndef ZUVELA_TESTS_ENTORNO_WX_H
#define ZUVELA_TESTS_ENTORNO_WX_H

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace quorvel::pruebas {

class EntornoWx : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nombre[] = "prueba_gui";
    static char *argv[] = {nombre, nullptr};
    wxApp::SetInstance(new wxApp());
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "sin pantalla";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    wxInitAllImageHandlers();
  }
  void TearDown() override { wxEntryCleanup(); }
};

}  // namespace quorvel::pruebas

#endif
