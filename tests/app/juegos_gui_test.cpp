// The three games end to end under a real X display (xvfb): the windows, the recogniser with
// the shipped models, the verifier and the voice, with the virtual microphone (SENDREL_ENTRADA)
// playing Spanish synthesised for each turn. Before every listening turn the game calls the
// test, which puts the recording of that turn where the microphone reads it.
// With QUORVEL_CAPTURAS set, a picture of each game is saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "ayudas_juegos_gui.h"
#include "ayudas_servicio.h"
#include "dorvik_dlg.h"
#include "pemoxa_dlg.h"
#include "texto_wx.h"
#include "truvali_dlg.h"
#include "voz.h"

namespace quorvel {
namespace {

using pruebas::Capturar;
using pruebas::Esperar;
using pruebas::gancho;


bool EsperarCapturando(const std::function<bool()> &cond, double segundos, wxWindow *w,
                       const char *nombre, const std::function<bool()> &momento) {
  bool capturado = false;
  return Esperar(
      [&] {
        if (!capturado && momento()) {
          capturado = true;
          Capturar(w, nombre);
        }
        return cond();
      },
      segundos);
}

class Juegos : public pruebas::JuegosEnPantalla {};

// What the screen said when a turn was about to start.
struct Vista {
  std::string escena;
  int puntuacion;
  std::string respuesta;
  std::string color;
};

TEST_F(Juegos, RondaDeTruvali) {
  auto *d = new CTruvaliDlg(nullptr, "animales", 3);
  std::vector<Vista> vistas;
  CJuegoTruvali &j = d->Juego();
  j.PonerObservadorTurno([&] {
    vistas.push_back({j.EscenaActual().Id(), j.Puntuacion(), j.Pantalla().textoRespuesta,
                      j.Pantalla().colorRespuesta});
    // First question: a wrong answer, then silence, then the right one; then right answers.
    if (vistas.size() == 1)
      Microfono("mariposa");
    else if (vistas.size() == 2)
      Microfono("");
    else
      Microfono(j.EscenaActual().Accion(0));
  });
  d->Show();
  d->Arrancar();
  EXPECT_TRUE(d->ImagenCargada());
  // The pictures: what was heard of a wrong answer (when the phonemes spelt it), the first
  // right answer in green with the running score, and the closing scene.
  bool dicho = false, acierto = false;
  ASSERT_TRUE(Esperar(
      [&] {
        const std::string &r = j.Pantalla().textoRespuesta;
        if (!dicho && r.rfind("HAS DICHO", 0) == 0) {
          dicho = true;
          Capturar(d, "truvali_has_dicho.png");
        }
        if (!acierto && j.Puntuacion() == 10 && j.Pantalla().colorRespuesta == kVerde && !r.empty() &&
            !j.EnCierre()) {
          acierto = true;
          Capturar(d, "truvali.png");
        }
        return j.EnCierre();
      },
      120))
      << "turns: " << turnos;
  Capturar(d, "truvali_final.png");
  for (const auto &v : vistas)
    std::printf("turno: %s %d %s %s\n", v.escena.c_str(), v.puntuacion, v.respuesta.c_str(), v.color.c_str());

  ASSERT_GE(vistas.size(), 5u);
  // The wrong answer and the silence are judged on the same question and score nothing.
  EXPECT_EQ(vistas[1].escena, vistas[0].escena);
  EXPECT_EQ(vistas[1].puntuacion, 0);
  EXPECT_EQ(vistas[1].color, kRojo);
  EXPECT_EQ(vistas[2].escena, vistas[0].escena);
  EXPECT_EQ(vistas[2].puntuacion, 0);
  EXPECT_EQ(vistas[2].color, kRojo);  // "NO HE ENTENDIDO NADA", or what the room's noise spelt
  // Each right answer scores 10 and moves on; the closing scene's text and the score end it.
  EXPECT_EQ(j.Puntuacion(), 30);
  EXPECT_EQ(j.Pantalla().textoPregunta, "\xA1" "ENHORABUENA! HAS TERMINADO LA RONDA.");
  EXPECT_EQ(j.Pantalla().textoRespuesta, "PUNTUACI\xD3N: 30");
  EXPECT_EQ(j.Pantalla().textoPuntuacion, "PUNTUACI\xD3N: 30");
  ASSERT_FALSE(gancho->mensajes.empty());
  EXPECT_EQ(gancho->mensajes.back(), std::make_pair(std::string(kFinalizadaRonda), std::string("FIN")));
  EXPECT_TRUE(d->ImagenCargada());  // the closing picture
  d->Destroy();
  Esperar([] { return false; }, 0.2);
}

TEST_F(Juegos, PreguntaDePemoxaAtributoPorAtributo) {
  auto *d = new CPemoxaDlg(nullptr, "frutas", 1);
  CJuegoPemoxa &j = d->Juego();
  std::vector<int> progresos;
  j.PonerObservadorTurno([&] {
    progresos.push_back(j.Pantalla().progreso);
    // The first attribute not told yet, by its value.
    for (int i = 0; i < j.EscenaActual().NumAcciones(); ++i)
      if (!j.Contado(i)) {
        Microfono(j.EscenaActual().Valor(i));
        return;
      }
  });
  d->Show();
  d->Arrancar();
  const std::string fruta = j.EscenaActual().Id();
  ASSERT_EQ(j.EscenaActual().NumAcciones(), 3) << fruta;
  // The picture: one attribute told.
  ASSERT_TRUE(EsperarCapturando([&] { return j.EnCierre() || turnos > 12; }, 150, d, "pemoxa.png",
                                [&] { return progresos.size() == 2; }))
      << "turns: " << turnos;
  for (int p : progresos) std::printf("progreso %d\n", p);
  EXPECT_TRUE(j.EnCierre()) << fruta;
  // The bar went through a third and two thirds of the attributes.
  EXPECT_NE(std::find(progresos.begin(), progresos.end(), 33), progresos.end());
  EXPECT_NE(std::find(progresos.begin(), progresos.end(), 66), progresos.end());
  ASSERT_FALSE(gancho->mensajes.empty());
  EXPECT_EQ(gancho->mensajes.back().first, kFinalizadaRonda);
  d->Destroy();
  Esperar([] { return false; }, 0.2);
}

TEST_F(Juegos, TemaDeDorvikDeInicialAFinal) {
  auto *d = new CDorvikDlg(nullptr, "casa");
  CJuegoDorvik &j = d->Juego();
  const std::map<std::string, std::string> ordenes = {
      {"inicial", "abrir puerta"}, {"salon", "ir cocina"}, {"cocina", "abrir puerta"},
      {"jardin", "subir \xE1rbol"}};
  std::vector<std::string> recorrido;
  j.PonerObservadorTurno([&] {
    const std::string &id = j.EscenaActual().Id();
    if (recorrido.empty() || recorrido.back() != id) recorrido.push_back(id);
    auto o = ordenes.find(id);
    Microfono(o == ordenes.end() ? "" : o->second);
  });
  d->Show();
  d->Arrancar();
  // The picture: the second scene, reached by a spoken command.
  ASSERT_TRUE(EsperarCapturando([&] { return j.Terminado() || turnos > 14; }, 200, d, "dorvik.png",
                                [&] { return recorrido.size() == 2; }))
      << "turns: " << turnos;
  EXPECT_TRUE(j.Terminado());
  EXPECT_EQ(recorrido, (std::vector<std::string>{"inicial", "salon", "cocina", "jardin"}));
  EXPECT_EQ(j.EscenaActual().Id(), "final");
  // Every visited scene's grammar is still on.
  Gramatica *g = d->Servicio().Reconocedor().Gramaticas();
  ASSERT_NE(g, nullptr);
  // escenas.lsc: inicial, salon, television, cocina, jardin, final.
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(g[i].activa, 1) << i;
  EXPECT_EQ(g[2].activa, 0);
  EXPECT_TRUE(d->ImagenCargada());
  EXPECT_TRUE(gancho->mensajes.empty()) << gancho->mensajes[0].first;
  d->Destroy();
  Esperar([] { return false; }, 0.2);
}

}  // namespace
}  // namespace quorvel
