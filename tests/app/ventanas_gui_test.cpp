// The shared windows under a real X display (xvfb): the main window with its five pictures
// and menu, the theme choice and its checks, the progress window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <cstdlib>

#include "entorno_wx.h"
#include "ayudas_contenido.h"
#include "progreso_dlg.h"
#include "quorvel_dlg.h"
#include "seleccion_tema.h"
#include "seleccionar_tema_dlg.h"
#include "texto_wx.h"
#include "captura_pantalla.h"  // last: Xlib's macros

namespace quorvel {
namespace {

// Initialised before main runs, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object and deletes it, so nothing here may free it; the
// variable exists just to give the call a place at namespace scope.
const auto *const entorno = ::testing::AddGlobalTestEnvironment(new pruebas::EntornoWx);

// Lets the windows draw themselves; with QUORVEL_CAPTURAS set, saves the screen there.
void Pintar(const char *captura = nullptr) {
  // Each call pumps events for at least 20 x 20 ms = 400 ms. Passing true makes a nested Yield
  // return quietly instead of asserting. Besides painting, this lets wx carry out deferred work
  // such as deleting destroyed windows.
  for (int i = 0; i < 20; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
  const std::string carpeta = pruebas::CarpetaCapturas();
  // Without a file name the call is just an event pump, which is how the tests use it after
  // closing a window.
  if (!carpeta.empty() && captura) {
    EXPECT_TRUE(pruebas::GuardarPantalla(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                                         carpeta + "/" + captura));
  }
}

class Ventanas : public pruebas::EnCarpetaTemporal {
 protected:
  // The base set-up goes first because the copies use relative destinations and land in the
  // working directory it leaves. Tests may then delete or rewrite these copies without touching
  // the source data.
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    std::filesystem::copy(std::filesystem::path(ZUVELA_FUENTES) / "datos" / "Images", "Images");
    // Themes live in nested folders, so this copy has to be recursive; the plain copy above takes
    // just the files directly inside Images.
    std::filesystem::copy(std::filesystem::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas",
                          std::filesystem::copy_options::recursive);
  }
};

TEST_F(Ventanas, PrincipalConSusCincoImagenesYElMenu) {
  auto *v = new CQuorvelDlg(false);
  v->Show();
  Pintar("principal.png");
  EXPECT_EQ(A1252(v->GetTitle()), "\xA1Zuvela!");
  const std::vector<std::tuple<int, int, int>> imagenes = {
      {kIdAprendizaje, 350, 216}, {kIdEditor, 350, 216}, {kIdTruvali, 200, 229},
      {kIdPemoxa, 200, 229},      {kIdDorvik, 200, 229}};
  for (const auto &[id, ancho, alto] : imagenes) {
    wxGenericStaticBitmap *c = v->Imagen(id);
    // ASSERT rather than EXPECT, since the lines after it dereference the pointer and read the
    // bitmap's size.
    ASSERT_NE(c, nullptr) << id;
    ASSERT_TRUE(c->GetBitmap().IsOk()) << id;
    EXPECT_EQ(c->GetBitmap().GetWidth(), ancho) << id;
    EXPECT_EQ(c->GetBitmap().GetHeight(), alto) << id;
  }
  wxMenuBar *menu = v->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuCount(), 3u);
  // The literal is split because a hex escape swallows every hex digit after it: unsplit, the "f"
  // of "fono" would become part of \xF3.
  EXPECT_EQ(A1252(menu->GetLabel(kIdAjustarMicrofono)), "Ajustar Micr\xF3" "fono");
  ASSERT_NE(menu->FindItem(kIdAcercaDe), nullptr);
  // One name for the program: the window's.
  EXPECT_EQ(A1252(menu->FindItem(kIdAcercaDe)->GetItemLabelText()), "Acerca de \xA1Zuvela!...");
  // The window is at least the size the dialog units give.
  const wxSize minimo = v->ConvertDialogToPixels(wxSize(578, 385));
  // Ten per cent of slack in integer arithmetic: if the dialog units give 1000 pixels, a client
  // width of 900 passes.
  EXPECT_GE(v->GetClientSize().GetWidth(), minimo.GetWidth() * 9 / 10);
  // Destroy may postpone the deletion of a top-level window until events are processed, so the
  // pump that follows lets it finish before the next test.
  v->Destroy();
  Pintar();
}

TEST_F(Ventanas, SinImagenesLosControlesQuedanVacios) {
  // Must come before the window is built. The control still exists without its file; only its
  // bitmap is invalid.
  std::filesystem::remove_all("Images");
  auto *v = new CQuorvelDlg(false);
  EXPECT_FALSE(v->Imagen(kIdTruvali)->GetBitmap().IsOk());
  v->Destroy();
  Pintar();
}

TEST_F(Ventanas, SeleccionDeTemaYSusComprobaciones) {
  pruebas::EscribirBytes("Temas/Pemoxa/temas.ltm", "'zoo'\r\n'\xE1rboles'\r\n'casa'\r\n");
  // zoo has a question; \xE1rboles only a scene without its picture.
  pruebas::EscribirBytes("Temas/Pemoxa/zoo/escenas.lsc", "'leon'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/zoo/leon.scn",
                         "id = 'leon'\r\nimagen_rel = 'leon.png'\r\nmodo_plant = 'ambos'\r\n"
                         "planteamiento = 'Describe'\r\nacci\xF3n = 'color'\r\nvalor = 'marr\xF3n'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/\xE1rboles/escenas.lsc", "'pino'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/\xE1rboles/pino.scn",
                         "id = 'pino'\r\nmodo_plant = 'ambos'\r\nplanteamiento = 'Describe'\r\n"
                         "acci\xF3n = 'color'\r\nvalor = 'verde'\r\n");
  // Built after the files are written, because the list is read when the dialog is constructed.
  CSeleccionarTemaDlg d(nullptr, "Pemoxa");
  d.Show();
  Pintar("seleccionar_tema.png");
  // The prompt item first, selected, then the themes in list order (no sorting).
  wxComboBox *c = d.Combo();
  ASSERT_EQ(c->GetCount(), 4u);
  EXPECT_EQ(A1252(c->GetString(0)), kElijaTema);
  EXPECT_EQ(A1252(c->GetString(1)), "zoo");
  EXPECT_EQ(A1252(c->GetString(2)), "\xE1rboles");
  EXPECT_EQ(A1252(c->GetValue()), kElijaTema);
  EXPECT_EQ(A1252(d.Numero()->GetValue()), "5");

  const std::string kTema = "Elige un tema en el men\xFA desplegable";
  const std::string kNumero = "Escribe un n\xFAmero de preguntas de 1 a 10";
  const std::string kEntero = "Escribe un n\xFAmero entero.";
  struct Caso {
    const char *tema;
    const char *numero;
    std::string mensaje;  // "" = accepted
  };
  // The rows fix the order of the checks: the prompt with "" gives the integer message, the prompt
  // with "0" gives the theme message, and "zoo" with "0" gives the range message. So parsing comes
  // first, then the theme, then the range.
  const std::vector<Caso> casos = {
      {kElijaTema, "0", kTema},  // the theme message comes first when both are wrong
      {"zoo", "0", kNumero},     {"zoo", "11", kNumero},  {"zoo", "", kEntero},
      {kElijaTema, "", kEntero}, {"zoo", "dos", kEntero}, {"", "5", kTema},
      {"zoo", "10", ""},
      // No game window on a theme without a question: not there, or no complete scene.
      {"tecleado", "1", "El tema 'tecleado' no tiene ninguna pregunta. Elige otro, o compl\xE9talo en el Editor."},
      {"\xE1rboles", "1", "El tema '\xE1rboles' no tiene ninguna pregunta. Elige otro, o compl\xE9talo en el Editor."},
      {"casa", "1", "El tema 'casa' no tiene ninguna pregunta. Elige otro, o compl\xE9talo en el Editor."},
  };
  for (const auto &caso : casos) {
    c->SetValue(De1252(caso.tema));
    d.Numero()->SetValue(caso.numero);
    // Fresh for each case, and compared whole, so a second message or one left from an earlier
    // case would fail.
    std::vector<std::string> mensajes;
    const bool aceptado = d.Aceptar(&mensajes);
    EXPECT_EQ(aceptado, caso.mensaje.empty()) << caso.tema << " / " << caso.numero;
    EXPECT_EQ(mensajes, caso.mensaje.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{caso.mensaje})
        << caso.tema << " / " << caso.numero;
    if (aceptado) {
      EXPECT_EQ(d.Tema(), caso.tema);
    }
  }
  // The accepted "zoo" / "10" row set this. The rejected rows after it ask for 1, so a refused
  // attempt must leave the stored number alone.
  EXPECT_EQ(d.NumPreguntas(), 10);
}

TEST_F(Ventanas, DorvikSinNumeroDePreguntas) {
  CSeleccionarTemaDlg d(nullptr, "Dorvik");
  EXPECT_FALSE(d.Numero()->IsEnabled());
  EXPECT_EQ(A1252(d.Combo()->GetString(1)), "casa");
  d.Combo()->SetValue("casa");
  // SetValue works on a disabled control, so this plants a number that the other dialog rejects.
  // Here it is ignored: the choice is accepted and the count stays at 5.
  d.Numero()->SetValue("0");
  std::vector<std::string> mensajes;
  EXPECT_TRUE(d.Aceptar(&mensajes));
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(d.NumPreguntas(), 5);
}

TEST_F(Ventanas, TemaSinListaSoloOfreceElegir) {
  CSeleccionarTemaDlg d(nullptr, "Truvali");
  std::filesystem::remove("Temas/Truvali/temas.ltm");
  // A second dialog is needed, as the first was filled while the list still existed. A missing
  // list is no error: the combo keeps just its prompt.
  CSeleccionarTemaDlg vacio(nullptr, "Truvali");
  EXPECT_EQ(vacio.Combo()->GetCount(), 1u);
  EXPECT_EQ(A1252(vacio.Combo()->GetValue()), kElijaTema);
}

TEST_F(Ventanas, ProgresoDelArranque) {
  // Measured against a baseline, so top-level windows that already existed do not upset the final
  // count.
  const std::size_t antes = wxTopLevelWindows.GetCount();
  {
    VentanaProgreso p(nullptr);
    EXPECT_EQ(p->Posicion(), 0);
    EXPECT_EQ(p->Tarea(), "Iniciando...");
    p->Actualizar(40, "Inicializando UV");
    EXPECT_EQ(p->Posicion(), 40);
    EXPECT_EQ(p->Tarea(), "Inicializando UV");
    p->Actualizar(20, "Creando Gram\xE1ticas");
    EXPECT_EQ(p->Tarea(), "Creando Gram\xE1ticas");
    Pintar("progreso.png");
  }
  // Leaving the block destroys the progress object; the pump lets any pending window deletion
  // complete before the count is read.
  Pintar();
  EXPECT_EQ(wxTopLevelWindows.GetCount(), antes);  // closed when the start-up is over
}

}  // namespace
}  // namespace quorvel
