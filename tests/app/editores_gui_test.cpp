// The content editors and the microphone tool as real windows under a display (xvfb): buttons
// clicked through their events, the modal questions answered by a script or through wx's
// modal-dialog hook, and the files on disk checked byte for byte.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "entorno_wx.h"
#include "ajuste_microfono_dlg.h"
#include "anadir_respuesta_dlg.h"
#include "ayudas_contenido.h"
#include "editor_accion_objeto_dlg.h"
#include "editor_escenarios_dlg.h"
#include "editor_escenas_dlg.h"
#include "editor_escenas_dorvik_dlg.h"
#include "editor_guion.h"
#include "elegir_juego_dlg.h"
#include "mezclador_alsa.h"
#include "texto_wx.h"
#include "captura_pantalla.h"  // last: Xlib's macros

namespace quorvel {

// The entry dialog answered through the modal hook: fills its fields and presses OK.
class ExpectEntrada : public wxExpectModalBase<CAnadirRespuestaDlg> {
 public:
  // The parameters hide the members of the same name, so the initialisers move from the by-value
  // arguments into the fields.
  ExpectEntrada(std::string texto, std::string valor) : texto(std::move(texto)), valor(std::move(valor)) {}

 protected:
  // The hook calls this when the dialog is about to go modal. The dialog isn't shown, and the id
  // returned here becomes the result of its ShowModal, so the fields must be filled before
  // returning.
  int OnInvoked(CAnadirRespuestaDlg *d) const override {
    d->EditTexto()->SetValue(De1252(texto));
    d->EditValor()->SetValue(De1252(valor));
    return wxID_OK;
  }

 private:
  std::string texto, valor;
};

namespace {

namespace fs = std::filesystem;
using pruebas::CGuion;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;
using Entrada = CGuion::Entrada;

// Registered during static initialisation, before the tests run, because no code here calls it by
// hand. The variable exists to make that call happen; googletest owns the object and deletes it.
const auto *const entorno = ::testing::AddGlobalTestEnvironment(new pruebas::EntornoWx);

// No main loop runs during a test, so painting, timers and events posted from elsewhere are
// handled when this pumps them. Each turn also sleeps 10 ms: the default of 10 turns takes at
// least about 100 ms.
void Pintar(int vueltas = 10) {
  for (int i = 0; i < vueltas; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(10);
  }
}

// A click on the button id of the window, as the user's would arrive.
void Pulsar(wxWindow *w, int id) {
  // ProcessEvent is synchronous: the handler, with any question or nested editor it opens, has
  // finished when this returns, so callers can check the result on the next line. Scripted answers
  // must therefore be queued before the click.
  wxCommandEvent e(wxEVT_BUTTON, id);
  e.SetEventObject(w->FindWindow(id));
  w->GetEventHandler()->ProcessEvent(e);
}

// A missing id or a control of another class gives null and records a failure, but doesn't stop
// the test.
template <class T>
T *Control(wxWindow *w, int id) {
  T *c = dynamic_cast<T *>(w->FindWindow(id));
  EXPECT_NE(c, nullptr) << id;
  return c;
}

// SetValue sends a text event, so a dialog that listens for edits reacts as it would to typing.
void Escribir(wxWindow *w, int id, const std::string &texto) {
  Control<wxTextCtrl>(w, id)->SetValue(De1252(texto));
}

// Returns the rows in display order, as Windows-1252 bytes that compare directly with the
// literals. After a failed lookup the list is empty.
std::vector<std::string> Lineas(wxWindow *w, int id) {
  std::vector<std::string> r;
  auto *l = Control<wxListBox>(w, id);
  for (unsigned i = 0; l && i < l->GetCount(); ++i) r.push_back(A1252(l->GetString(i)));
  return r;
}

// Selecting from code sends no list event, so a dialog learns of the row when a button handler
// reads the selection.
void Seleccionar(wxWindow *w, int id, int i) { Control<wxListBox>(w, id)->SetSelection(i); }

class Editores : public pruebas::EnCarpetaTemporal {
 protected:
  // The base goes first because the paths below are relative to the folder it leaves current.
  // Pemoxa's list starts empty and the other two hold one name, so adding a scenario is tried on
  // both an empty and a filled list.
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n");
    EscribirBytes("Temas/Pemoxa/temas.ltm", "");
    EscribirBytes("Temas/Dorvik/temas.ltm", "'casa'\r\n");
    fs::create_directories("Images");
  }

  // The scene editors the scenario editor opens, run as windows and driven by `pasos`.
  void EditoresDeEscena(std::function<void(wxDialog *, const CGuion::AperturaEditor &)> pasos) {
    // The function is kept in ui and runs later, so it holds its own copy of pasos. Each scene
    // editor lives on the stack and is gone before the call returns, so the scenario editor
    // carries on as after a modal dialog. Both share the same script.
    ui.editorEscena = [this, pasos](const CGuion::AperturaEditor &a) {
      if (a.juego == "Dorvik") {
        CEditorEscenasDorvikDlg d(nullptr, a.tema, a.id, a.esNueva, &ui);
        d.Show();
        Pintar(3);
        pasos(&d, a);
      } else {
        CEditorEscenasDlg d(nullptr, a.juego, a.tema, a.id, a.esNueva, &ui);
        d.Show();
        Pintar(3);
        pasos(&d, a);
      }
    };
  }
  // The dialogs keep using this object through its address, so it has to outlive them. Answers are
  // taken from the front of its queues.
  CGuion ui;
};

TEST_F(Editores, TruvaliYPemoxaDeTemaAEscenasEnUnaPasada) {
  struct Caso {
    std::string juego, tema, escena, planteamiento;
    std::vector<Entrada> entradas;
    std::string archivo;
  };
  const std::vector<Caso> casos = {
      {"Truvali", "granja", "vaca", "\xBFQu\xE9 es esto?", {{"vaca", ""}, {"toro", ""}, {"buey", ""}},
       "id = 'vaca'\r\nimagen_rel = 'perro.png'\r\nmodo_plant = 'audio'\r\nplanteamiento = '\xBFQu\xE9 es esto?'\r\n"
       "acci\xF3n = 'buey'\r\nacci\xF3n = 'toro'\r\n"},
      {"Pemoxa", "frutas", "pera", "Describe la pera",
       {{"color", "amarilla"}, {"sabor", "dulce"}, {"forma", "alargada"}},
       "id = 'pera'\r\nimagen_rel = 'perro.png'\r\nmodo_plant = 'audio'\r\nplanteamiento = 'Describe la pera'\r\n"
       "acci\xF3n = 'forma'\r\nvalor = 'alargada'\r\nacci\xF3n = 'sabor'\r\nvalor = 'dulce'\r\n"},
  };
  fs::copy_file(fs::path(ZUVELA_FUENTES) / "datos/Images/perro.png", raiz / "perro.png");
  for (const auto &c : casos) {
    SCOPED_TRACE(c.juego);
    ui = CGuion();
    EditoresDeEscena([&](wxDialog *d, const CGuion::AperturaEditor &a) {
      if (!a.esNueva) {
        EXPECT_FALSE(Control<wxTextCtrl>(d, 1014)->IsEnabled());
        Pulsar(d, wxID_CANCEL);  // nothing changed: closes without asking
        EXPECT_EQ(d->GetReturnCode(), wxID_CANCEL);
        return;
      }
      // A mode is chosen from the start.
      EXPECT_TRUE(Control<wxRadioButton>(d, 1019)->GetValue());
      Escribir(d, 1014, c.escena);
      // Guardar with what is still missing: said, and the window stays.
      Pulsar(d, 1031);
      EXPECT_NE(d->GetReturnCode(), wxID_OK);
      EXPECT_EQ(avisos.mensajes.back(),
                (std::pair<std::string, std::string>{
                    "Para guardar la escena falta la imagen, el planteamiento y " +
                        std::string(c.juego == "Pemoxa" ? "al menos un atributo" : "al menos una respuesta") + ".",
                    "Error"}));
      // The whole scene in one pass: prompt, mode, picture, three entries, the first deleted.
      Escribir(d, 1007, c.planteamiento);
      Control<wxRadioButton>(d, 1015)->SetValue(true);
      ui.imagenes = {(raiz / "perro.png").string()};
      Pulsar(d, 1002);
      for (const auto &e : c.entradas) ui.entradas.push_back(e);
      for (std::size_t i = 0; i < c.entradas.size(); ++i) Pulsar(d, 1010);
      Seleccionar(d, 1000, 0);
      ui.confirmaciones = {true};
      Pulsar(d, 1013);
      if (c.juego == "Pemoxa")
        EXPECT_EQ(Lineas(d, 1000), (std::vector<std::string>{"forma: alargada", "sabor: dulce"}));
      else
        EXPECT_EQ(Lineas(d, 1000), (std::vector<std::string>{"buey", "toro"}));
      Pulsar(d, 1031);
      EXPECT_EQ(d->GetReturnCode(), wxID_OK);
    });

    CEditorEscenariosDlg esc(nullptr, c.juego, kNuevoEscenario, true, &ui);
    esc.Show();
    Pintar(3);
    EXPECT_FALSE(Control<wxChoice>(&esc, 1029)->IsEnabled());
    // The name field is empty, with a hint; no button for scenes of other themes.
    EXPECT_EQ(A1252(Control<wxTextCtrl>(&esc, 1014)->GetValue()), "");
    EXPECT_EQ(A1252(Control<wxTextCtrl>(&esc, 1014)->GetHint()), "Escribe un nombre");
    EXPECT_EQ(esc.FindWindow(1011), nullptr);
    Escribir(&esc, 1014, c.tema);
    Pulsar(&esc, 1008);  // the new scene, in the theme's draft
    EXPECT_EQ(Lineas(&esc, 1030), (std::vector<std::string>{c.escena}));
    EXPECT_FALSE(fs::exists("Temas/" + c.juego + "/" + c.tema));
    Seleccionar(&esc, 1030, 0);
    Pulsar(&esc, 1012);
    ASSERT_EQ(ui.editoresAbiertos.size(), 2u);
    Pulsar(&esc, wxID_OK);
    EXPECT_EQ(esc.GetReturnCode(), wxID_OK);
    EXPECT_EQ(LeerBytes("Temas/" + c.juego + "/" + c.tema + "/" + c.escena + ".scn"), c.archivo);
    EXPECT_EQ(LeerBytes("Temas/" + c.juego + "/" + c.tema + "/escenas.lsc"), "'" + c.escena + "'\r\n");
  }
  EXPECT_EQ(LeerBytes("Temas/Truvali/temas.ltm"), "'animales'\r\n'granja'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Pemoxa/temas.ltm"), "'frutas'\r\n");
}

TEST_F(Editores, DorvikTemaEscenasTablaYBorrados) {
  fs::copy_file(fs::path(ZUVELA_FUENTES) / "datos/Images/casa.png", raiz / "casa.png");
  EditoresDeEscena([&](wxDialog *d, const CGuion::AperturaEditor &a) {
    ASSERT_TRUE(a.esNueva);
    Escribir(d, 1014, "patio");
    // Two actions and two objects; the cell (abrir, puerta) becomes a change to "final".
    ui.entradas = {Entrada{"abrir", ""}, Entrada{"coger", ""}, Entrada{"puerta", ""},
                   Entrada{"llave", ""}};
    Pulsar(d, 1042);
    Pulsar(d, 1042);
    Pulsar(d, 1041);
    Pulsar(d, 1041);
    EXPECT_EQ(Lineas(d, 1000), (std::vector<std::string>{"abrir", "coger"}));
    EXPECT_EQ(Lineas(d, 1001), (std::vector<std::string>{"puerta", "llave"}));
    Seleccionar(d, 1000, 0);
    Seleccionar(d, 1001, 0);
    ui.celdas = {DatosCelda{"cambio", "final"}};
    Pulsar(d, 1004);
    // The object llave goes again.
    Seleccionar(d, 1001, 1);
    ui.confirmaciones = {true};
    Pulsar(d, 1017);
    EXPECT_EQ(Lineas(d, 1001), (std::vector<std::string>{"puerta"}));
    Escribir(d, 1007, "Entra en el castillo");
    Control<wxRadioButton>(d, 1020)->SetValue(true);
    ui.imagenes = {(raiz / "casa.png").string()};
    Pulsar(d, 1002);
    // The close button with changes: "keep them" leaves the window open.
    ui.confirmaciones = {false};
    d->Close();
    EXPECT_NE(d->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(ui.preguntas.back(), kCerrarSinGuardar);
    Pulsar(d, 1031);
    EXPECT_EQ(d->GetReturnCode(), wxID_OK);
  });
  {
    CEditorEscenariosDlg esc(nullptr, "Dorvik", kNuevoEscenario, true, &ui);
    esc.Show();
    Pintar(3);
    Escribir(&esc, 1014, "castillo");
    // Saved with no scene: refused, and nothing is on disk.
    Pulsar(&esc, wxID_OK);
    EXPECT_NE(esc.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(fs::exists("Temas/Dorvik/castillo"));
    Pulsar(&esc, 1008);
    EXPECT_EQ(Lineas(&esc, 1030), (std::vector<std::string>{"final", "inicial", "patio"}));
    Pulsar(&esc, wxID_OK);
    EXPECT_EQ(esc.GetReturnCode(), wxID_OK);
  }
  EXPECT_EQ(LeerBytes("Temas/Dorvik/temas.ltm"), "'casa'\r\n'castillo'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/castillo/escenas.lsc"), "'inicial'\r\n'final'\r\n'patio'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/castillo/patio.scn"),
            "id = 'patio'\r\nimagen_rel = 'casa.png'\r\nmodo_plant = 'texto'\r\n"
            "planteamiento = 'Entra en el castillo'\r\n"
            "acci\xF3n = 'abrir'\r\nacci\xF3n = 'coger'\r\nobjeto = 'puerta'\r\n");
  EXPECT_EQ(LeerBytes("Temas/Dorvik/castillo/patio.pao"),
            "acci\xF3n = 'abrir'\r\nobjeto = 'puerta'\r\ntipo = 'cambio'\r\nmensaje = 'final'\r\n"
            "acci\xF3n = 'coger'\r\nobjeto = 'puerta'\r\ntipo = 'Mensaje'\r\nmensaje = 'No pasa nada'\r\n");

  CEditorEscenariosDlg esc(nullptr, "Dorvik", "castillo", false, &ui);
  esc.Show();
  Pintar(3);
  // "inicial" stays; removing "patio" takes its table with it.
  Seleccionar(&esc, 1030, 1);
  Pulsar(&esc, 1013);
  EXPECT_EQ(Lineas(&esc, 1030), (std::vector<std::string>{"final", "inicial", "patio"}));
  Seleccionar(&esc, 1030, 2);
  ui.confirmaciones = {true};
  Pulsar(&esc, 1013);
  EXPECT_EQ(Lineas(&esc, 1030), (std::vector<std::string>{"final", "inicial"}));
  EXPECT_FALSE(fs::exists("Temas/Dorvik/castillo/patio.scn"));
  EXPECT_FALSE(fs::exists("Temas/Dorvik/castillo/patio.pao"));

  // Deleting the theme: folder and list entry go, and the dialog closes.
  ui.confirmaciones = {true};
  Pulsar(&esc, 1009);
  EXPECT_EQ(esc.GetReturnCode(), wxID_OK);
  EXPECT_FALSE(fs::exists("Temas/Dorvik/castillo"));
  EXPECT_EQ(LeerBytes("Temas/Dorvik/temas.ltm"), "'casa'\r\n");
  EXPECT_EQ(avisos.mensajes.back(), (std::pair<std::string, std::string>{"Borrado con \xE9xito", kTituloAplicacion}));
}

TEST_F(Editores, DialogosRealesDeEntradaYConfirmacion) {
  EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'perro'\r\n");
  EscribirBytes("Temas/Truvali/animales/perro.scn",
                "id = 'perro'\r\nimagen_rel = 'perro.png'\r\nmodo_plant = 'ambos'\r\nplanteamiento = 'Hola'\r\n"
                "acci\xF3n = 'perro'\r\n");
  // No scripted user: the editor asks through its own dialogs, answered by the modal hook.
  CEditorEscenasDlg d(nullptr, "Truvali", "animales", "perro", false);
  d.Show();
  Pintar(3);
  EXPECT_TRUE(Control<wxRadioButton>(&d, 1019)->GetValue());
  wxTEST_DIALOG(Pulsar(&d, 1010), ExpectEntrada("can", ""));
  wxTEST_DIALOG(Pulsar(&d, 1010), ExpectEntrada("l'perro", ""),
                wxExpectModal<wxMessageDialog>(wxID_OK).Optional(), ExpectEntrada("chucho", ""));
  EXPECT_EQ(Lineas(&d, 1000), (std::vector<std::string>{"perro", "can", "chucho"}));
  Seleccionar(&d, 1000, 0);
  wxTEST_DIALOG(Pulsar(&d, 1013), wxExpectModal<wxMessageDialog>(wxID_NO));
  EXPECT_EQ(Lineas(&d, 1000).size(), 3u);
  Seleccionar(&d, 1000, 0);
  wxTEST_DIALOG(Pulsar(&d, 1013), wxExpectModal<wxMessageDialog>(wxID_YES));
  EXPECT_EQ(Lineas(&d, 1000), (std::vector<std::string>{"chucho", "can"}));
  // Cancelar with changes asks; "No" keeps the window and the changes.
  wxTEST_DIALOG(Pulsar(&d, wxID_CANCEL), wxExpectModal<wxMessageDialog>(wxID_NO));
  EXPECT_TRUE(d.IsShown());
  Pulsar(&d, 1031);
  EXPECT_EQ(LeerBytes("Temas/Truvali/animales/perro.scn"),
            "id = 'perro'\r\nimagen_rel = 'perro.png'\r\nmodo_plant = 'ambos'\r\nplanteamiento = 'Hola'\r\n"
            "acci\xF3n = 'chucho'\r\nacci\xF3n = 'can'\r\n");

  // The entry dialog's layout by mode.
  const std::tuple<const char *, const char *, bool> modos[] = {
      {"Truvali", "Respuesta:", false}, {"Pemoxa", "Atributo:", true},
      {"Dorvik1", "Acci\xF3n:", false}, {"Dorvik2", "Objeto:", false}};
  for (auto [tipo, etiqueta, conValor] : modos) {
    CAnadirRespuestaDlg e(nullptr, tipo, "a", "b");
    EXPECT_EQ(A1252(e.Etiqueta()->GetLabel()), etiqueta);
    EXPECT_EQ(e.EditValor()->IsShown(), conValor) << tipo;
  }
}

TEST_F(Editores, EditorDeCeldaYEleccionDeJuego) {
  EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'salon'\r\n'final'\r\n'inicial'\r\n");
  CEditorAccionObjetoDlg c(nullptr, "cambio", "salon", "Temas\\Dorvik\\casa", "inicial");
  c.Show();
  Pintar(3);
  EXPECT_TRUE(c.Opcion(3)->GetValue());
  EXPECT_TRUE(c.Escenas()->IsEnabled());
  EXPECT_FALSE(c.MensajePropio()->IsEnabled());
  EXPECT_EQ(A1252(c.Escenas()->GetStringSelection()), "salon");
  EXPECT_EQ(c.Escenas()->GetSelection(), 2);  // final, inicial, salon
  c.Opcion(2)->SetValue(true);
  wxCommandEvent e(wxEVT_RADIOBUTTON, 1006);
  c.Opcion(2)->GetEventHandler()->ProcessEvent(e);
  EXPECT_FALSE(c.Escenas()->IsEnabled());
  EXPECT_TRUE(c.MensajePropio()->IsEnabled());
  c.MensajePropio()->SetValue("La puerta cruje");
  Pulsar(&c, wxID_OK);
  EXPECT_EQ(c.GetReturnCode(), wxID_OK);
  EXPECT_EQ(c.Tipo(), "Mensaje");
  EXPECT_EQ(c.Mensaje(), "La puerta cruje");

  CElegirJuegoDlg j(nullptr);
  j.Show();
  Pintar(3);
  EXPECT_EQ(A1252(j.ComboJuego()->GetStringSelection()), "-- Elige juego a editar --");
  EXPECT_EQ(A1252(j.ComboEscenario()->GetStringSelection()), "Nuevo tema");
  EXPECT_FALSE(j.Aceptar());
  j.ElegirJuego(3);
  ASSERT_EQ(j.ComboEscenario()->GetCount(), 2u);
  EXPECT_EQ(A1252(j.ComboEscenario()->GetString(0)), "casa");
  EXPECT_EQ(A1252(j.ComboEscenario()->GetStringSelection()), "Nuevo tema");
  j.ComboEscenario()->SetSelection(0);
  EXPECT_TRUE(j.Aceptar());
  EXPECT_EQ(j.Juego(), "Dorvik");
  EXPECT_EQ(j.Escenario(), "casa");
}

// A mixer in memory with one microphone at volume 32768.
class MezcladorUnMicro : public CMezclador {
 public:
  // Public so that the test can read back what the slider wrote.
  unsigned volumen = 32768;
  int NumDispositivos() override { return 1; }
  bool Abrir() override { return true; }
  void Cerrar() override {}
  bool ElementosSelector(std::vector<std::string> &items) override {
    items = {"Mic"};
    return true;
  }
  bool LeerVolumen(const std::string &, unsigned &v) override {
    v = volumen;
    return true;
  }
  bool EscribirVolumen(const std::string &, unsigned v) override {
    volumen = v;
    return true;
  }
  void PrepararLinea(const std::string &) override {}
  bool LeerAmplificacion(int &v) override {
    v = 0;
    return true;
  }
  bool EscribirAmplificacion(int) override { return true; }
};

// What the microphone tool says under its controls, in 1252 and without the line breaks of
// its wrapping.
std::string Dicho(CAjusteMicrofonoDlg &d) {
  std::string t = A1252(d.Aviso()->GetLabel());
  std::replace(t.begin(), t.end(), '\n', ' ');
  return t;
}

TEST_F(Editores, AjusteDeMicrofono) {
  // No capture device and the machine's own mixer: the tool opens and closes cleanly, and says
  // at once that the microphone could not be opened.
  ::setenv("SENDREL_ENTRADA", (raiz / "no-existe.wav").c_str(), 1);
  {
    CAjusteMicrofonoDlg d(nullptr);
    d.Show();
    Pintar(5);
    EXPECT_FALSE(d.CapturaAbierta());
    EXPECT_FALSE(d.MedidorActivo());
    EXPECT_EQ(d.Barra()->GetValue(), 0);
    EXPECT_NE(Dicho(d).find("No se ha podido abrir el micr\xF3" "fono virtual"), std::string::npos);
    Pulsar(&d, wxID_OK);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
  }

  // A tone at half scale through the engine's virtual microphone: the meter posts 97 to the
  // bar; the slider (silent at the bottom) shows the stored volume and writes back what its
  // position gives.
  const std::string wav = (raiz / "tono.wav").string();
  {
    std::FILE *f = std::fopen(wav.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const int n = 16000 * 3;
    auto u32 = [&](unsigned v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](unsigned short v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + n * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
    std::fwrite("data", 1, 4, f);
    u32(n * 2);
    for (int i = 0; i < n; ++i) {
      short s = static_cast<short>(16384.0 * std::sin(i * 0.3));
      std::fwrite(&s, 2, 1, f);
    }
    std::fclose(f);
  }
  ::setenv("SENDREL_ENTRADA", wav.c_str(), 1);
  MezcladorUnMicro m;
  m.volumen = 52400;  // 80 % of the way up
  {
    CAjusteMicrofonoDlg d(nullptr, &m);
    d.Show();
    EXPECT_TRUE(d.CapturaAbierta());
    EXPECT_TRUE(d.MedidorActivo());
    EXPECT_TRUE(d.Deslizador()->IsEnabled());
    EXPECT_EQ(d.Deslizador()->GetValue(), 80);
    EXPECT_TRUE(d.Deslizador()->HasFlag(wxSL_INVERSE));  // the minimum at the bottom
    for (int i = 0; i < 100 && d.Barra()->GetValue() == 0; ++i) Pintar(1);
    EXPECT_EQ(d.Barra()->GetValue(), 97);
    if (const std::string carpeta = pruebas::CarpetaCapturas(); !carpeta.empty()) {
      Pintar(3);
      EXPECT_TRUE(pruebas::GuardarPantalla(d.GetScreenRect(),
                                           carpeta + "/ajuste_microfono_volumen.png"));
    }
    wxScrollEvent suelta(wxEVT_SCROLL_CHANGED, 1077, 80);
    d.Deslizador()->GetEventHandler()->ProcessEvent(suelta);
    EXPECT_EQ(m.volumen, 65500u - 655u * 20);
    d.Deslizador()->SetValue(10);  // near the bottom: quiet
    d.Deslizador()->GetEventHandler()->ProcessEvent(suelta);
    EXPECT_EQ(m.volumen, 65500u - 655u * 90);
    Pulsar(&d, wxID_OK);  // stops the meter, then closes the device
    EXPECT_FALSE(d.MedidorActivo());
    EXPECT_FALSE(d.CapturaAbierta());
    Pintar(3);  // values the meter posted before it stopped arrive harmlessly
  }
  Pintar(3);
  ::unsetenv("SENDREL_ENTRADA");
}

// Speech through the virtual microphone on a machine without a mixer (this one's ALSA, no sound
// card): the bar follows the words all the same, and the window says from the start that there
// is no mixer and which file the virtual microphone plays, then that the input ended.
TEST_F(Editores, AjusteDeMicrofonoSinMezcladorConVoz) {
  CMezcladorAlsa alsa;
  if (alsa.NumDispositivos() > 0) GTEST_SKIP() << "this machine has a sound card";
  const std::string hola = std::string(ZUVELA_FUENTES) + "/datos/muestras/hola.wav";
  ::setenv("SENDREL_ENTRADA", hola.c_str(), 1);
  {
    CAjusteMicrofonoDlg d(nullptr);
    d.Show();
    Pintar(2);
    EXPECT_TRUE(d.CapturaAbierta());
    EXPECT_TRUE(d.MedidorActivo());
    EXPECT_FALSE(d.Deslizador()->IsEnabled());
    EXPECT_FALSE(d.Casilla()->IsEnabled());
    const std::string dicho = Dicho(d);
    EXPECT_NE(dicho.find(kSinMezclador), std::string::npos) << dicho;
    EXPECT_NE(dicho.find("fichero " + hola), std::string::npos) << dicho;
    // The bar rises on the words, and is captured there.
    int maximo = 0, subidas = 0;
    bool capturada = false;
    for (int i = 0; i < 500 && d.MedidorActivo(); ++i) {
      Pintar(1);
      const int v = d.Barra()->GetValue();
      maximo = std::max(maximo, v);
      if (v >= 40) ++subidas;
      if (!capturada && v >= 80) {
        capturada = true;
        if (const std::string carpeta = pruebas::CarpetaCapturas(); !carpeta.empty()) {
          d.Barra()->Update();
          Pintar(3);  // let the bar be drawn at its new value
          EXPECT_TRUE(pruebas::GuardarPantalla(d.GetScreenRect(),
                                               carpeta + "/ajuste_microfono.png"));
        }
      }
    }
    EXPECT_GE(maximo, 80);
    EXPECT_GT(subidas, 3);
    Pintar(5);
    EXPECT_FALSE(d.MedidorActivo());  // the file and its second of silence are over
    EXPECT_EQ(d.Barra()->GetValue(), 0);
    EXPECT_NE(Dicho(d).find(kEntradaTerminada), std::string::npos) << Dicho(d);
    EXPECT_NE(Dicho(d).find(kSinMezclador), std::string::npos) << Dicho(d);
    Pulsar(&d, wxID_OK);
  }
  Pintar(3);
  ::unsetenv("SENDREL_ENTRADA");
}

}  // namespace
}  // namespace quorvel
