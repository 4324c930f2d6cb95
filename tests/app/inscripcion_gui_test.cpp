// The enrolment window under a real X display (xvfb) with the virtual microphone
// (SENDREL_ENTRADA): opened from the "Usuario" menu, the content's words said by the voice,
// kept or repeated, and the learner's adaptation asked for once. A program of its own: the
// voice's wave generator carries its state from one text into the next, so in a process that
// has spoken before, the first word asked here would sound a little different from run to run
// and its judgement with it; here it is the process's first synthesis and always the same.
// With QUORVEL_CAPTURAS set, a picture of the window is saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "adaptacion_usuario.h"
#include "ayudas_juegos_gui.h"
#include "ayudas_servicio.h"
#include "inscripcion_dlg.h"
#include "quorvel_dlg.h"
#include "voz.h"

namespace quorvel {
namespace {

using pruebas::Capturar;
using pruebas::Esperar;
using pruebas::gancho;

class UsuariosVentanas : public pruebas::UsuariosEnPantalla {};

// The enrolment of the "Usuario" menu: refused for Sin usuario, opened for a learner; the
// content's words said one at a time, a word said right kept and the next one shown, a wrong
// one not kept until it is repeated right, and closing the window with words kept asks for the
// learner's adaptation once.
TEST_F(UsuariosVentanas, GrabarPalabrasDeAdaptacion) {
  auto *principal = new CQuorvelDlg(false);
  ASSERT_EQ(principal->Usuarios().Crear("ana"), "");
  const auto registrado = Lanzadores().inscripcion;
  wxWindow *padre = nullptr;
  Lanzadores().inscripcion = [&](wxWindow *p) { padre = p; };
  principal->Ejecutar(kIdGrabarPalabras);
  EXPECT_EQ(padre, nullptr);
  ASSERT_EQ(gancho->mensajes.size(), 1u);
  EXPECT_EQ(gancho->mensajes[0].first, kMensajeInscripcionSinUsuario);
  EXPECT_FALSE(principal->GetMenuBar()->IsEnabled(kIdGrabarPalabras));
  ASSERT_EQ(principal->PonerUsuario("ana"), "");
  EXPECT_TRUE(principal->GetMenuBar()->IsEnabled(kIdGrabarPalabras));
  principal->Ejecutar(kIdGrabarPalabras);
  EXPECT_EQ(padre, principal);
  Lanzadores().inscripcion = registrado;
  principal->Destroy();
  gancho->mensajes.clear();

  const std::string carpeta = CarpetaUsuarioActual();
  ASSERT_EQ(carpeta, "usuarios\\ana");
  std::vector<std::string> pedidas;
  auto *d = new CInscripcionDlg(nullptr, PalabrasInscripcion(LeerElementosPractica()), carpeta,
                                [&](const std::string &c) {
                                  pedidas.push_back(c);
                                  AdaptadorFondo().Pedir(c);
                                });
  d->PonerPausa(4000);  // a kept word stays while it is looked at
  CInscripcion &i = d->Inscripcion();
  ASSERT_EQ(i.Total(), kPalabrasInscripcion);
  const std::string primera = i.Palabra().texto;
  Microfono(primera);
  d->Show();
  d->Arrancar();
  EXPECT_EQ(d->TextoAvance(), "Palabra 1 de 15 \xB7 0 guardadas");
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  EXPECT_TRUE(i.Guardada()) << d->TextoMensaje();
  // Kept: the next word comes by itself.
  Microfono("mariposa");
  ASSERT_TRUE(Esperar([&] { return i.Actual() == 1; }, 10));
  const std::string segunda = i.Palabra().texto;
  EXPECT_EQ(d->TextoAvance(), "Palabra 2 de 15 \xB7 1 guardada");
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  EXPECT_FALSE(i.Guardada()) << d->TextoMensaje();
  EXPECT_NE(d->TextoMensaje().find("Pulsa Repetir"), std::string::npos) << d->TextoMensaje();
  EXPECT_EQ(i.Guardadas(), 1);
  Microfono(segunda);
  d->Repetir();
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  EXPECT_TRUE(i.Guardada()) << d->TextoMensaje();
  EXPECT_EQ(d->TextoAvance(), "Palabra 2 de 15 \xB7 2 guardadas");
  EXPECT_EQ(d->TextoMensaje(), "\xA1Muy bien! Palabra guardada.");
  Capturar(d, "inscripcion.png");
  EXPECT_EQ(pruebas::LeerBytes("usuarios/ana/muestras/muestras.txt"),
            "000001.prm\t" + primera + "\n000002.prm\t" + segunda + "\n");

  // The third word is left unsaid; closing the window adapts to the two kept, once.
  Microfono("");
  d->Siguiente();
  EXPECT_EQ(i.Actual(), 2);
  EXPECT_TRUE(pedidas.empty());
  d->Destroy();
  Esperar([] { return false; }, 0.3);
  EXPECT_EQ(pedidas, std::vector<std::string>{carpeta});
  AdaptadorFondo().Esperar();
  EXPECT_EQ(AdaptadorFondo().UltimoEstado(), EstadoAdaptacion::PocasMuestras);  // 2 of 10
  EXPECT_TRUE(gancho->mensajes.empty()) << gancho->mensajes[0].first;
}

}  // namespace
}  // namespace quorvel
