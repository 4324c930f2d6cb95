// The three games end to end under a real X display (xvfb): the windows, the recogniser with
// the shipped models, the verifier and the voice, with the virtual microphone (SENDREL_ENTRADA)
// playing Spanish synthesised for each turn. Before every listening turn the game calls the
// test, which puts the recording of that turn where the microphone reads it.
// With QUORVEL_CAPTURAS set, a picture of each game is saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "aprendizaje_dlg.h"
#include "ayudas_juegos_gui.h"
#include "ayudas_servicio.h"
#include "dorvik_dlg.h"
#include "pemoxa_dlg.h"
#include "quorvel_dlg.h"
#include "texto_wx.h"
#include "truvali_dlg.h"
#include "voz.h"
#include "captura_pantalla.h"  // last: Xlib's macros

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

// Aprendizaje: "perro" said right, then "pero" for it; the marks, the message, the history and
// the learner's own attempt played back.
TEST_F(Juegos, AprendizajePalabraBienYMal) {
  Microfono("perro");
  auto *d = new CAprendizajeDlg(nullptr,
                                {{"perro", "Images\\perro.png", "Truvali\\animales\\perro"},
                                 {"gato", "Images\\gato.png", "Truvali\\animales\\gato"}},
                                false, std::make_unique<CRegistroPracticaArchivo>("historial.txt"));
  d->Show();
  d->Arrancar();
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  {
    const JuicioPractica &j = d->UltimoJuicio();
    ASSERT_TRUE(j.valido);
    ASSERT_EQ(j.palabras.size(), 1u);
    EXPECT_EQ(j.palabras[0].sonidos.size(), 4u);
    EXPECT_TRUE(j.Aceptado()) << d->TextoMensaje();
    EXPECT_EQ(d->TextoMensaje().find("Dijiste"), std::string::npos) << d->TextoMensaje();
  }
  Capturar(d, "aprendizaje_bien.png");

  Microfono("pero");
  d->Repetir();
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  {
    const JuicioPractica &j = d->UltimoJuicio();
    ASSERT_TRUE(j.valido);
    ASSERT_EQ(j.palabras[0].sonidos.size(), 4u);
    EXPECT_EQ(j.palabras[0].sonidos[2].fonema, "rr");
    EXPECT_EQ(j.palabras[0].sonidos[2].marca, Marca::Mal);
    EXPECT_FALSE(j.Aceptado());
    EXPECT_NE(d->TextoMensaje().find("Dijiste /r/ en lugar de /rr/."), std::string::npos) << d->TextoMensaje();
  }
  Capturar(d, "aprendizaje_mal.png");

  // The learner hears their own attempt: what the microphone gave, on the playback device.
  const std::size_t muestras = d->Practica().AudioIntento().size();
  EXPECT_GT(muestras, 16000u);
  const auto eco = raiz / "eco.raw";
  setenv("SENDREL_SALIDA", eco.c_str(), 1);
  d->OirIntento();
  std::error_code ec;
  EXPECT_TRUE(Esperar([&] { return std::filesystem::file_size(eco, ec) >= muestras * 2 * 9 / 10; }, 15));
  Esperar([] { return false; }, 0.5);
  setenv("SENDREL_SALIDA", "nulo", 1);


  // Both attempts are in the history, the second with its wrong sound and what was said.
  const std::string h = pruebas::LeerBytes("historial.txt");
  EXPECT_NE(h.find("\tperro\tTruvali\\animales\\perro\taceptado\t"), std::string::npos) << h;
  EXPECT_NE(h.find("\trechazado\t"), std::string::npos) << h;
  EXPECT_NE(h.find(" rr:m:"), std::string::npos) << h;

  Microfono("gato");
  d->Siguiente();
  EXPECT_EQ(d->Actual(), 1);
  ASSERT_TRUE(Esperar([&] { return d->Juzgado(); }, 30)) << d->TextoMensaje();
  EXPECT_TRUE(gancho->mensajes.empty()) << gancho->mensajes[0].first;
  d->Destroy();
  Esperar([] { return false; }, 0.2);
}

// The main window's Aprendizaje picture opens the practice the program registers; without one
// it still says it is not available.
TEST_F(Juegos, PrincipalAbreAprendizaje) {
  auto *v = new CQuorvelDlg(false);
  const auto registrado = Lanzadores().aprendizaje;
  wxWindow *padre = nullptr;
  Lanzadores().aprendizaje = [&](wxWindow *p) { padre = p; };
  v->Ejecutar(kIdAprendizaje);
  EXPECT_EQ(padre, v);
  EXPECT_TRUE(gancho->mensajes.empty());
  Lanzadores().aprendizaje = nullptr;
  v->Ejecutar(kIdAprendizaje);
  ASSERT_EQ(gancho->mensajes.size(), 1u);
  EXPECT_EQ(gancho->mensajes[0].first, "A\xFAn no disponible");
  Lanzadores().aprendizaje = registrado;
  v->Destroy();
  Esperar([] { return false; }, 0.2);
}

// What the screen said when a turn was about to start.
struct Vista {
  std::string escena;
  int puntuacion;
  std::string respuesta;
  std::string color;
};

TEST_F(Juegos, RondaDeTruvali) {
  // Three of the bundled animals, so that a round of three asks each, the dog among them.
  pruebas::EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'tortuga'\r\n'perro'\r\n'gato'\r\n");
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
  // The pictures: what was heard of a wrong answer (when the recogniser heard words: it only
  // knows the question's answers, so "mariposa" comes out as filler phonemes), the dog whole
  // with its right answer in green and the running score, and the closing scene.
  bool dicho = false, perro = false;
  ASSERT_TRUE(Esperar(
      [&] {
        const std::string &r = j.Pantalla().textoRespuesta;
        if (!dicho && r.rfind("HAS DICHO", 0) == 0) {
          dicho = true;
          Capturar(d, "truvali_has_dicho.png");
        }
        // (The +10 of an answer comes as the game moves on, so when the dog is the first
        // question drawn its picture shows a score of 0: the order is random.)
        if (!perro && j.EscenaActual().Id() == "perro" &&
            j.Pantalla().colorRespuesta == kVerde && !r.empty() && !j.EnCierre()) {
          perro = true;
          Capturar(d, "truvali.png");
        }
        return j.EnCierre();
      },
      120))
      << "turns: " << turnos;
  EXPECT_TRUE(perro);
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

// The question and answer lines each get their font's height before any text is shown, so the
// answer never lies over the question; an answer too wide for the window is made smaller, or
// wrapped when even that is too wide, and stays whole above the picture, the buttons in view.
TEST_F(Juegos, LineasDePreguntaYRespuestaSinTaparse) {
  auto *d = new CTruvaliDlg(nullptr, "animales", 3);
  d->Show();
  Esperar([] { return false; }, 0.3);
  auto *pregunta = dynamic_cast<wxStaticText *>(d->FindWindow(1025));
  auto *respuesta = dynamic_cast<wxStaticText *>(d->FindWindow(1027));
  wxWindow *imagen = d->FindWindow(1026);
  wxWindow *ok = d->FindWindow(wxID_OK);
  ASSERT_TRUE(pregunta && respuesta && imagen && ok);
  PantallaTruvali p;
  p.preguntaVisible = true;
  p.textoPregunta = "\xBFQU\xC9 ANIMAL ES ESTE?";
  p.imagen = "Images\\gato.png";
  const std::string largo =
      "HAS DICHO: un caballo blanco muy grande que corre por el campo con una tortuga encima";
  const std::string muyLargo = largo + " y una vaca que mira desde la puerta de la casa " +
                               "mientras el perro duerme al sol junto al gato y el pato nada";
  struct Caso {
    std::string texto;
    bool menor;     // a smaller font
    bool envuelto;  // over several rows
    bool preguntaVisible;
  };
  int puntos = 0;
  // A question asked only by voice is hidden and keeps its row: the answer stays below it when
  // the next question is shown again.
  for (const Caso &c : {Caso{"", false, false, true}, Caso{"GATOS", false, false, false},
                        Caso{"GATOS", false, false, true}, Caso{largo, true, false, true},
                        Caso{muyLargo, true, true, true}}) {
    p.textoRespuesta = c.texto;
    p.preguntaVisible = c.preguntaVisible;
    puntos += 10;
    p.textoPuntuacion = TextoPuntuacion(puntos);  // a new score: the window is laid out again
    d->Refrescar(p);
    Esperar([] { return false; }, 0.3);
    const wxRect q = pregunta->GetRect(), r = respuesta->GetRect(), i = imagen->GetRect();
    EXPECT_GE(q.GetHeight(), 30) << c.texto;
    EXPECT_GE(r.GetHeight(), 30) << c.texto;
    EXPECT_LE(q.GetBottom(), r.GetTop()) << c.texto;
    EXPECT_LE(r.GetBottom(), i.GetTop()) << c.texto;
    EXPECT_LE(ok->GetRect().GetBottom(), d->GetClientSize().GetHeight()) << c.texto;
    // The whole text, inside its line.
    wxClientDC dc(respuesta);
    dc.SetFont(respuesta->GetFont());
    const wxSize t = dc.GetMultiLineTextExtent(respuesta->GetLabel());
    EXPECT_LE(t.GetWidth(), r.GetWidth()) << c.texto;
    EXPECT_LE(t.GetHeight(), r.GetHeight()) << c.texto;
    EXPECT_LE(r.GetRight(), d->GetClientSize().GetWidth()) << c.texto;
    EXPECT_EQ(respuesta->GetFont().GetPixelSize().GetHeight() < 30, c.menor) << c.texto;
    wxString unaLinea = respuesta->GetLabel();
    EXPECT_EQ(unaLinea.Replace("\n", " ") > 0, c.envuelto) << c.texto;
    EXPECT_EQ(A1252(unaLinea), c.texto);
    EXPECT_EQ(pregunta->IsShown(), c.preguntaVisible);
    if (c.texto == "GATOS" && c.preguntaVisible) Capturar(d, "truvali_lineas.png");
    if (c.envuelto) Capturar(d, "truvali_respuesta_larga.png");
  }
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
