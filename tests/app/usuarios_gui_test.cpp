// A learner under a real X display (xvfb) with the virtual microphone (SENDREL_ENTRADA): created
// in the learners' window, chosen (the main window's title says so), two Truvali rounds played
// with the shipped models and the verifier, then the history on disk and the progress window
// drawn from it. With QUORVEL_CAPTURAS set, pictures of the windows are saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>

#include "adaptacion_usuario.h"
#include "ayudas_servicio.h"
#include "entorno_wx.h"
#include "quorvel_dlg.h"
#include "texto_wx.h"
#include "truvali_dlg.h"
#include "usuarios_dlg.h"
#include "voz.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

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
class EntornoWx : public pruebas::EntornoWx {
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
const auto *const entorno = ::testing::AddGlobalTestEnvironment(new EntornoWx);

// Runs the window loop until cond holds or the time is up; the first time `momento` holds, the
// window is captured (outside any event handler).
bool Esperar(const std::function<bool()> &cond, double segundos) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
  return true;
}

void Capturar(wxWindow *w, const char *nombre);

void Capturar(wxWindow *w, const char *nombre) {
  const char *carpeta = std::getenv("QUORVEL_CAPTURAS");
  if (!carpeta) return;
  w->Raise();
  w->Refresh();
  w->Update();
  Esperar([] { return false; }, 1.0);  // let it paint
  const wxRect r = w->GetScreenRect();
  wxBitmap b(r.GetWidth(), r.GetHeight());
  wxMemoryDC m(b);
  wxScreenDC pantalla;
  m.Blit(0, 0, r.GetWidth(), r.GetHeight(), &pantalla, r.GetX(), r.GetY());
  m.SelectObject(wxNullBitmap);
  EXPECT_TRUE(b.SaveFile(std::string(carpeta) + "/" + nombre, wxBITMAP_TYPE_PNG));
}

class UsuariosVentanas : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    namespace fs = std::filesystem;
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Images", "Images");
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive);
    pruebas::CopiarCosas();
    setenv("RECO", raiz.c_str(), 1);
    PonerUsuarioActual("", "");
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
      s = pruebas::Silencio(1.2);
    } else {
      const std::vector<short> voz = SintetizarVoz(texto);
      ASSERT_FALSE(voz.empty());
      s = pruebas::Silencio(0.4 + double(voz.size()) / 16000 + 0.5);
      for (std::size_t i = 0; i < voz.size(); ++i)
        s[6400 + i] = static_cast<short>(s[6400 + i] / 2 + voz[i] / 2);
    }
    // A file of its own for every turn, named before the worker starts (no worker runs now,
    // so nothing reads the environment while it changes).
    ++turnos;
    const auto fichero = raiz / ("microfono" + std::to_string(turnos) + ".wav");
    pruebas::EscribirWav(fichero, s);
    setenv("SENDREL_ENTRADA", fichero.c_str(), 1);
  }

  int turnos = 0;
};


TEST_F(UsuariosVentanas, AlumnoNuevoJuegaYVeSuProgreso) {
  auto *principal = new CQuorvelDlg(false);
  {
    // The learners' window, driven through its buttons' actions (it is shown at the end: on a
    // display without a window manager the first window put on the screen stays in front).
    CUsuariosDlg u(nullptr, principal->Usuarios(), "");
    EXPECT_NE(u.Nuevo("../otro"), "");  // refused, with its message
    ASSERT_EQ(u.Nuevo("ana"), "");
    ASSERT_EQ(u.Lista()->GetCount(), 2u);  // Sin usuario and ana
    EXPECT_EQ(A1252(u.Lista()->GetStringSelection()), "ana");
  }
  ASSERT_EQ(principal->PonerUsuario("ana"), "");
  EXPECT_EQ(A1252(principal->GetTitle()), "\xA1Zuvela! - ana");
  EXPECT_EQ(CUsuarios().Elegido(), "ana");
  EXPECT_EQ(fs::path(std::getenv("RECO")), fs::absolute("usuarios/ana"));

  // Two rounds: two questions with a wrong answer first, then three right away.
  for (int ronda = 0; ronda < 2; ++ronda) {
    auto *d = new CTruvaliDlg(nullptr, "animales", ronda == 0 ? 2 : 3);
    CJuegoTruvali &j = d->Juego();
    int n = 0;
    j.PonerObservadorTurno([&] { Microfono(ronda == 0 && n++ == 0 ? "mariposa" : j.EscenaActual().Accion(0)); });
    d->Show();
    d->Arrancar();
    EXPECT_EQ(d->Servicio().Modelos(), "cosas");  // nothing adapted yet
    ASSERT_TRUE(Esperar([&] { return j.EnCierre(); }, 120)) << "turns: " << turnos;
    if (ronda == 1) Capturar(d, "truvali_ana.png");
    d->Hide();
    d->Destroy();  // the round goes into the history as the game closes
    Esperar([] { return false; }, 0.3);
  }

  const auto h = LeerHistorial("usuarios\\ana");
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].juego, "Truvali");
  EXPECT_EQ(h[0].tema, "animales");
  EXPECT_EQ(h[0].preguntas, 2);
  EXPECT_EQ(h[0].puntos, 20);
  EXPECT_EQ(h[1].puntos, 30);
  ASSERT_GE(h[0].respuestas.size(), 3u);
  EXPECT_NE(h[0].respuestas[0].juicio, kJuicioAceptada);  // "mariposa": rejected, or nothing heard
  for (const auto &r : h)
    for (const auto &a : r.respuestas) std::printf("%s %s\n", a.juicio.c_str(), a.frase.c_str());
  // Every accepted answer was kept for the adaptation (5 of them: too few to adapt yet); the
  // learner's running mean is theirs.
  EXPECT_EQ(std::count(std::istreambuf_iterator<char>(std::ifstream("usuarios/ana/muestras/muestras.txt").rdbuf()), {}, '\n'), 5);
  EXPECT_TRUE(fs::exists("usuarios/ana/gui/cms.ini"));
  AdaptadorFondo().Esperar();
  EXPECT_EQ(AdaptadorFondo().UltimoEstado(), EstadoAdaptacion::PocasMuestras);

  auto *p = new CProgresoUsuarioDlg(nullptr, "ana", "usuarios\\ana");
  p->Show();
  p->Raise();
  Esperar([&] { return false; }, 2.0);  // mapped and painted before the picture
  ASSERT_EQ(p->Resumen().juegos.size(), 1u);
  EXPECT_EQ(p->Resumen().juegos[0].second.size(), 2u);
  // The plot as the panel draws it (the screen of a display without a window manager need not
  // show a dialog opened last).
  if (const char *c = std::getenv("QUORVEL_CAPTURAS"))
  {
    EXPECT_TRUE(p->Grafico()->Imagen().SaveFile(std::string(c) + "/progreso.png", wxBITMAP_TYPE_PNG));
  }
  p->Destroy();
  principal->Destroy();
  Esperar([] { return false; }, 0.2);
}

// The learners' window as it opens on the chosen learner. (Its picture needs a run of its own,
// --gtest_filter=*VentanaDeUsuarios: on a display without a window manager the first window
// put on the screen stays in front of the later ones.)
TEST_F(UsuariosVentanas, VentanaDeUsuarios) {
  CUsuarios usuarios;
  ASSERT_EQ(usuarios.Crear("ana"), "");
  ASSERT_EQ(usuarios.Crear("Mar\xED" "a"), "");
  auto *u = new CUsuariosDlg(nullptr, usuarios, "ana");
  u->Show();
  EXPECT_EQ(A1252(u->Lista()->GetStringSelection()), "ana");
  EXPECT_EQ(A1252(u->Lista()->GetString(0)), kSinUsuario);
  EXPECT_NE(u->CambiarNombre("con espacio"), "");
  ASSERT_EQ(u->CambiarNombre("Ana_B"), "");
  EXPECT_EQ(A1252(u->Lista()->GetStringSelection()), "Ana_B");
  Capturar(u, "usuarios.png");
  u->Destroy();
  Esperar([] { return false; }, 0.2);
}

}  // namespace
}  // namespace quorvel
