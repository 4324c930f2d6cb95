// Shared by the end-to-end window tests of the games: message boxes answered by a hook, the
// window loop run until something holds, pictures of a window (QUORVEL_CAPTURAS), and a working
// folder with the shipped content, models and voice whose virtual microphone plays what each
// turn should hear. Included by one source file per test program.
#ifndef QUORVEL_PRUEBAS_AYUDAS_JUEGOS_GUI_H
#define QUORVEL_PRUEBAS_AYUDAS_JUEGOS_GUI_H

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "ayudas_servicio.h"
#include "entorno_wx.h"
#include "texto_wx.h"
#include "voz.h"
#include "captura_pantalla.h"  // last: Xlib's macros

namespace quorvel::pruebas {
namespace {

// Message boxes are answered at once and remembered (text, caption).
class GanchoMensajes : public wxModalDialogHook {
 public:
  int Enter(wxDialog *d) override {
    if (auto *m = dynamic_cast<wxMessageDialog *>(d)) {
      mensajes.emplace_back(A1252(m->GetMessage()), A1252(m->GetTitle()));
      return wxID_OK;
    }
    return wxID_NONE;
  }
  void Exit(wxDialog *) override {}
  std::vector<std::pair<std::string, std::string>> mensajes;
};
GanchoMensajes *gancho = nullptr;

// Message boxes are answered by the hook for the whole program.
class EntornoJuegosWx : public pruebas::EntornoWx {
 public:
  void SetUp() override {
    pruebas::EntornoWx::SetUp();
    gancho = new GanchoMensajes;
    gancho->Register();
  }
  void TearDown() override {
    gancho->Unregister();
    delete gancho;
    pruebas::EntornoWx::TearDown();
  }
};
[[maybe_unused]] const auto *const entorno = ::testing::AddGlobalTestEnvironment(new EntornoJuegosWx);

// Runs the window loop until cond holds or the time is up; the first time `momento` holds, the
// window is captured (outside any event handler).
inline bool Esperar(const std::function<bool()> &cond, double segundos) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  return true;
}

inline void Capturar(wxWindow *w, const char *nombre) {
  const std::string carpeta = CarpetaCapturas();
  if (carpeta.empty()) return;
  w->Raise();
  w->Refresh();
  w->Update();
  Esperar([] { return false; }, 1.0);  // let it paint
  EXPECT_TRUE(GuardarPantalla(w->GetScreenRect(), carpeta + "/" + nombre));
}

class JuegosEnPantalla : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    namespace fs = std::filesystem;
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Images", "Images");
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive);
    CopiarCosas();
    setenv("RECO", raiz.c_str(), 1);
    setenv("SENDREL_SALIDA", "nulo", 1);
    setenv("SENDREL_ENTRADA", (raiz / "microfono.wav").c_str(), 1);
    ASSERT_EQ(CargarVoz(kNombreVoz), 1);
    gancho->mensajes.clear();
  }
  void TearDown() override {
    unsetenv("SENDREL_ENTRADA");
    EnCarpetaTemporal::TearDown();
  }

  // What the microphone hears in the next turn: the words spoken by the voice over a quiet
  // room, or the room alone for an empty text.
  void Microfono(const std::string &texto) {
    std::vector<short> s;
    if (texto.empty()) {
      s = Silencio(1.2);
    } else {
      const std::vector<short> voz = SintetizarVoz(texto);
      ASSERT_FALSE(voz.empty());
      s = Silencio(0.4 + double(voz.size()) / 16000 + 0.5);
      for (std::size_t i = 0; i < voz.size(); ++i)
        s[6400 + i] = static_cast<short>(s[6400 + i] / 2 + voz[i] / 2);
    }
    // A file of its own for every turn, named before the worker starts (no worker runs now,
    // so nothing reads the environment while it changes).
    ++turnos;
    const auto fichero = raiz / ("microfono" + std::to_string(turnos) + ".wav");
    EscribirWav(fichero, s);
    setenv("SENDREL_ENTRADA", fichero.c_str(), 1);
  }

  int turnos = 0;
};

// The same, with no learner chosen: RECO is this test's folder.
class UsuariosEnPantalla : public JuegosEnPantalla {
 protected:
  void SetUp() override {
    JuegosEnPantalla::SetUp();
    PonerUsuarioActual("", "");
  }
};

}  // namespace
}  // namespace quorvel::pruebas

#endif
