// A learner under a real X display (xvfb) with the virtual microphone (SENDREL_ENTRADA): created
// in the learners' window, chosen (the main window's title says so), two Truvali rounds played
// with the shipped models and the verifier, then the history on disk and the progress window
// drawn from it. With QUORVEL_CAPTURAS set, pictures of the windows are saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>

#include "aprendizaje_dlg.h"
#include "adaptacion_usuario.h"
#include "ayudas_servicio.h"
#include "ayudas_juegos_gui.h"
#include "quorvel_dlg.h"
#include "texto_wx.h"
#include "truvali_dlg.h"
#include "usuarios_dlg.h"
#include "voz.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using pruebas::Capturar;
using pruebas::Esperar;
using pruebas::gancho;

class UsuariosVentanas : public pruebas::UsuariosEnPantalla {};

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

  // Aprendizaje, with the program's own record of attempts: "perro" said right, then "pero"
  // for it. Both attempts go into ana's history with their sounds.
  {
    auto *a = new CAprendizajeDlg(nullptr, {{"perro", "Images\\perro.png", "Truvali\\animales\\perro"}},
                                  false);
    Microfono("perro");
    a->Show();
    a->Arrancar();
    ASSERT_TRUE(Esperar([&] { return a->Juzgado(); }, 30)) << a->TextoMensaje();
    Microfono("pero");
    a->Repetir();
    ASSERT_TRUE(Esperar([&] { return a->Juzgado(); }, 30)) << a->TextoMensaje();
    a->Destroy();
    Esperar([] { return false; }, 0.3);
  }
  const auto h2 = LeerHistorial("usuarios\\ana");
  ASSERT_EQ(h2.size(), 4u);
  for (int k : {2, 3}) {
    EXPECT_EQ(h2[k].juego, "Aprendizaje");
    ASSERT_EQ(h2[k].respuestas.size(), 1u);
    EXPECT_EQ(h2[k].respuestas[0].frase, "perro");
    EXPECT_EQ(h2[k].respuestas[0].sonidos.size(), 4u);  // p e rr o
  }
  EXPECT_EQ(h2[3].respuestas[0].sonidos[2].fonema, "rr");
  EXPECT_EQ(h2[3].respuestas[0].sonidos[2].marca, kMarcaMal);

  auto *p = new CProgresoUsuarioDlg(nullptr, "ana", "usuarios\\ana");
  p->Show();
  p->Raise();
  Esperar([&] { return false; }, 2.0);  // mapped and painted before the picture
  ASSERT_EQ(p->Resumen().juegos.size(), 2u);  // Truvali, then Aprendizaje
  EXPECT_EQ(p->Resumen().juegos[0].second.size(), 2u);
  ASSERT_FALSE(p->Resumen().sonidosMal.empty());
  EXPECT_EQ(p->Resumen().sonidosMal[0].first, "rr");
  // The plot as the panel draws it (the screen of a display without a window manager need not
  // show a dialog opened last).
  if (const std::string c = pruebas::CarpetaCapturas(); !c.empty()) {
    EXPECT_TRUE(p->Grafico()->Imagen().SaveFile(c + "/progreso.png", wxBITMAP_TYPE_PNG));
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
