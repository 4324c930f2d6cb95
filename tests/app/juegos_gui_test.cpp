// The three games end to end under a real X display (xvfb): the windows, the recogniser with
// the shipped models, the verifier and the voice, with the virtual microphone (SENDREL_ENTRADA)
// playing Spanish synthesised for each turn. Before every listening turn the game calls the
// test, which puts the recording of that turn where the microphone reads it.
// With QUORVEL_CAPTURAS set, a picture of each game is saved there.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "entorno_wx.h"
#include "aprendizaje_dlg.h"
#include "ayudas_servicio.h"
#include "dorvik_dlg.h"
#include "pemoxa_dlg.h"
#include "quorvel_dlg.h"
#include "texto_wx.h"
#include "truvali_dlg.h"
#include "voz.h"

namespace quorvel {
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

void Capturar(wxWindow *w, const char *nombre) {
  const char *carpeta = std::getenv("QUORVEL_CAPTURAS");
  if (!carpeta) return;
  w->Raise();
  w->Refresh();
  w->Update();
  Esperar([] { return false; }, 1.0);  // let it paint
  // From the window itself: a blit of the whole screen could return what an earlier paint left
  // there (the Aprendizaje window came out unchanged after its second attempt).
  const wxSize r = w->GetSize();
  wxBitmap b(r.GetWidth(), r.GetHeight());
  wxMemoryDC m(b);
  wxWindowDC ventana(w);
  m.Blit(0, 0, r.GetWidth(), r.GetHeight(), &ventana, 0, 0);
  m.SelectObject(wxNullBitmap);
  EXPECT_TRUE(b.SaveFile(std::string(carpeta) + "/" + nombre, wxBITMAP_TYPE_PNG));
}

class Juegos : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    namespace fs = std::filesystem;
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Images", "Images");
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive);
    pruebas::CopiarCosas();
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
