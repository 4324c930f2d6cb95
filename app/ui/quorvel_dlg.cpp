/*
 * Builds the fixed-size main window and turns clicks on its pictures and menu entries into modal
 * windows. Both kinds of click pass an id to Ejecutar, which opens a dialog itself, calls an entry
 * of the shared Lanzadores() table, or hands a game to Lanzar to ask for the theme first. The
 * current learner is held outside the window: PonerUsuario sets it, and the title, the menu and
 * the launch checks read it back through UsuarioActual(). Launchers have to be registered before
 * the click that needs them, not before the window is built.
 */
#include "quorvel_dlg.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "about_dlg.h"
#include "inscripcion.h"
#include "seleccionar_tema_dlg.h"
#include "texto_wx.h"
#include "usuarios_dlg.h"
#include "voz.h"

namespace quorvel {

LanzadoresQuorvel &Lanzadores() {
  // Built on the first call, so a static initialiser in another source file can register its
  // launcher before anything in this file has run.
  static LanzadoresQuorvel l;
  return l;
}

namespace {

// The id is both the control's id and the command given to Ejecutar. The size in pixels is used to
// load the picture and to fix its control, so the layout does not depend on the file.
struct Dibujo {
  int id;
  const char *etiqueta;
  const char *fichero;
  int ancho, alto;
};

constexpr Dibujo kAprendizaje{kIdAprendizaje, "Aprendizaje", "Images\\aprender.png", 350, 216};
constexpr Dibujo kEditor{kIdEditor, "Editor", "Images\\editor.png", 350, 216};
constexpr Dibujo kTruvali{kIdTruvali, "\xA1Truvali!", "Images\\Image1.png", 200, 229};
constexpr Dibujo kPemoxa{kIdPemoxa, "\xA1Pemoxa!", "Images\\Image2.png", 200, 229};
// The literal is split because a hex escape takes every hex digit after it: "\xA1Dorvik!" would
// read A1D as one character. T and P are not hex digits, so the names above need no split.
constexpr Dibujo kDorvik{kIdDorvik, "\xA1" "Dorvik!", "Images\\Image3.png", 200, 229};

}  // namespace

CQuorvelDlg::CQuorvelDlg(bool cargarVoz)
    : wxFrame(nullptr, 102, De1252("\xA1Zuvela!"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)) {
  // Menu 154: "Usuario" and "Ayuda" carry no command of their own; "Audio" opens the
  // microphone tool. The about entry sits under "Ayuda", since a window manager need not
  // offer a system menu to put it in.
  auto *barra = new wxMenuBar;
  auto *usuario = new wxMenu;
  usuario->Append(kIdElegirUsuario, "Elegir usuario...");
  usuario->Append(kIdProgresoUsuario, "Progreso...");
  usuario->Append(kIdGrabarPalabras, De1252("Grabar palabras de adaptaci\xF3n..."));
  barra->Append(usuario, "Usuario");
  auto *audio = new wxMenu;
  audio->Append(kIdAjustarMicrofono, De1252("Ajustar Micr\xF3" "fono"));
  barra->Append(audio, "Audio");
  auto *ayuda = new wxMenu;
  ayuda->Append(kIdAcercaDe, De1252("&Acerca de \xA1Zuvela!..."));
  barra->Append(ayuda, "Ayuda");
  // Attached before PonerUsuario runs below: TituloUsuario finds the bar through GetMenuBar() and,
  // without one, would leave the recording entry enabled when there is no learner.
  SetMenuBar(barra);
  Bind(wxEVT_MENU, [this](wxCommandEvent &e) { Ejecutar(e.GetId()); }, kIdAjustarMicrofono);
  Bind(wxEVT_MENU, [this](wxCommandEvent &e) { Ejecutar(e.GetId()); }, kIdAcercaDe);
  Bind(wxEVT_MENU, [this](wxCommandEvent &e) { Ejecutar(e.GetId()); }, kIdElegirUsuario);
  Bind(wxEVT_MENU, [this](wxCommandEvent &e) { Ejecutar(e.GetId()); }, kIdProgresoUsuario);
  Bind(wxEVT_MENU, [this](wxCommandEvent &e) { Ejecutar(e.GetId()); }, kIdGrabarPalabras);
  // The learner of the last session plays on ("Sin usuario" when none was chosen).
  PonerUsuario(usuarios.Elegido(), false);

  auto *panel = new wxPanel(this);
  // Makes one picture with its caption below and returns the column, for the caller to place, and
  // the control, for Imagen(). The click handler keeps its own copy of the id, since it runs long
  // after this call. Only the picture reacts to a click, not the caption.
  auto hacer = [&](wxWindow *padre, const Dibujo &im) {
    auto *columna = new wxBoxSizer(wxVERTICAL);
    auto *control = new wxGenericStaticBitmap(padre, im.id, cargador.CargarImagen(im.fichero, im.ancho, im.alto),
                                              wxDefaultPosition, wxSize(im.ancho, im.alto), wxBORDER_SIMPLE);
    control->SetCursor(wxCursor(wxCURSOR_HAND));
    control->Bind(wxEVT_LEFT_UP, [this, id = im.id](wxMouseEvent &) { Ejecutar(id); });
    columna->Add(control, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    columna->Add(new wxStaticText(padre, wxID_ANY, De1252(im.etiqueta)), 0, wxALIGN_CENTER_HORIZONTAL);
    return std::make_pair(columna, control);
  };

  auto *arriba = new wxBoxSizer(wxHORIZONTAL);
  auto *entrenamiento = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Entrenamiento");
  // The picture's parent is the static box itself, not the panel, as wx recommends for controls
  // laid out by a wxStaticBoxSizer.
  auto [c1, i1] = hacer(entrenamiento->GetStaticBox(), kAprendizaje);
  entrenamiento->Add(c1, 1, wxALL, 4);
  auto *configuracion = new wxStaticBoxSizer(wxHORIZONTAL, panel, De1252("Configuraci\xF3n"));
  auto [c2, i2] = hacer(configuracion->GetStaticBox(), kEditor);
  configuracion->Add(c2, 1, wxALL, 4);
  arriba->Add(entrenamiento, 1, wxALL | wxEXPAND, 6);
  arriba->Add(configuracion, 1, wxALL | wxEXPAND, 6);

  auto *juegos = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Elige juego");
  auto [c3, i3] = hacer(juegos->GetStaticBox(), kTruvali);
  auto [c4, i4] = hacer(juegos->GetStaticBox(), kPemoxa);
  auto [c5, i5] = hacer(juegos->GetStaticBox(), kDorvik);
  // Four equal spacers around three columns share the spare width: with 80 pixels left over, each
  // gap gets 20.
  juegos->AddStretchSpacer();
  juegos->Add(c3, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
  juegos->AddStretchSpacer();
  juegos->Add(c4, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
  juegos->AddStretchSpacer();
  juegos->Add(c5, 0, wxALL | wxALIGN_CENTER_VERTICAL, 8);
  juegos->AddStretchSpacer();
  aprendizaje = i1;
  editor = i2;
  truvali = i3;
  pemoxa = i4;
  dorvik = i5;

  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(arriba, 0, wxEXPAND);
  caja->Add(juegos, 1, wxALL | wxEXPAND, 6);
  panel->SetSizer(caja);

  // 578 x 385 dialog units, or what the pictures need when the font makes units small.
  wxSize tam = panel->ConvertDialogToPixels(wxSize(578, 385));
  const wxSize minimo = caja->GetMinSize();
  // IncTo takes the larger value in each direction: 860 x 620 against a minimum of 760 x 640 gives
  // 860 x 640. The user cannot resize the frame, so anything cut off here would stay out of reach.
  tam.IncTo(minimo);
  SetClientSize(tam);
  const wxBitmap icono = cargador.CargarImagen("Images\\icono_int.png", 32, 32);
  if (icono.IsOk()) {
    wxIcon i;
    i.CopyFromBitmap(icono);
    SetIcon(i);
  }
  Centre();

  // A result of 0 means the voice did not load. The message waits for the event loop through
  // CallAfter, because a modal box opened here would hold up the constructor before the window is
  // shown.
  if (cargarVoz && CargarVoz(kNombreVoz) == 0)
    CallAfter([this] {
      MostrarMensaje(this,
                     "No se ha podido cargar el sintetizador de voz.\nLa aplicaci\xF3n no ser\xE1 "
                     "capaz de pronunciar las palabras o frases que no tengan grabaci\xF3n asociada.",
                     "Error", wxOK | wxICON_ERROR);
    });
}

// Gives null for an id that has no picture, such as a menu command. The window owns the controls,
// so callers must not delete them.
wxGenericStaticBitmap *CQuorvelDlg::Imagen(int id) {
  switch (id) {
    case kIdAprendizaje: return aprendizaje;
    case kIdEditor: return editor;
    case kIdTruvali: return truvali;
    case kIdPemoxa: return pemoxa;
    case kIdDorvik: return dorvik;
  }
  return nullptr;
}

// A name that is not in the list counts as no learner. Choosing no learner is still recorded
// through Elegir when the list has learners; only an empty list skips it.
std::string CQuorvelDlg::PonerUsuario(const std::string &nombre, bool recordar) {
  const std::string n = usuarios.Existe(nombre) ? nombre : std::string();
  // Nothing is written for a program that has never had a learner.
  const std::string m = recordar && (!n.empty() || !usuarios.Lista().empty())
                            ? usuarios.Elegir(n)
                            : std::string();
  // The switch happens even when Elegir returned a message, so the learner is used in this session
  // although the choice may not be remembered. It has to come before TituloUsuario, which reads
  // UsuarioActual().
  PonerUsuarioActual(n, usuarios.Carpeta(n));
  TituloUsuario();
  if (!m.empty()) MostrarMensaje(this, m, "Error", wxOK | wxICON_ERROR);
  return m;
}

void CQuorvelDlg::TituloUsuario() {
  // "Sin usuario" keeps the program's own title.
  const std::string titulo = "\xA1Zuvela!";
  SetTitle(De1252(UsuarioActual().empty() ? titulo : titulo + " - " + UsuarioActual()));
  // Words are recorded for a learner only.
  if (wxMenuBar *barra = GetMenuBar()) barra->Enable(kIdGrabarPalabras, !UsuarioActual().empty());
}

void CQuorvelDlg::Imposible() {
  MostrarMensaje(this, "A\xFAn no disponible", "Informaci\xF3n", wxOK | wxICON_INFORMATION);
}

// An id without a case does nothing. Launchers are tested before the call because calling an empty
// std::function throws.
void CQuorvelDlg::Ejecutar(int id) {
  // Each launched window is modal: this one stays disabled until it closes.
  switch (id) {
    case kIdAprendizaje:
      if (Lanzadores().aprendizaje) Lanzadores().aprendizaje(this); else Imposible();
      return;
    case kIdAcercaDe: {
      CAboutDlg d(this);
      d.ShowModal();
      return;
    }
    case kIdElegirUsuario: {
      CUsuariosDlg d(this, usuarios, UsuarioActual());
      // After OK the chosen name is used as it is, empty included; after a cancel it is used only
      // if it still exists, else no learner is set. PonerUsuario runs in both cases, so the title
      // and menu follow.
      const bool ok = d.ShowModal() == wxID_OK;
      // A rename or delete of the current learner is followed even when the choice is cancelled.
      PonerUsuario(ok ? d.Elegido() : usuarios.Existe(d.Elegido()) ? d.Elegido() : std::string());
      return;
    }
    case kIdProgresoUsuario: {
      if (UsuarioActual().empty()) {
        MostrarMensaje(this, "Elija antes un usuario en el menú Usuario.", "Progreso", wxOK | wxICON_INFORMATION);
        return;
      }
      CProgresoUsuarioDlg d(this, UsuarioActual(), CarpetaUsuarioActual());
      d.ShowModal();
      return;
    }
    case kIdGrabarPalabras:
      // The menu entry is disabled without a learner, but Ejecutar is public and can be called
      // directly, so the condition is tested again here.
      if (UsuarioActual().empty())
        MostrarMensaje(this, kMensajeInscripcionSinUsuario, "Grabar palabras", wxOK | wxICON_INFORMATION);
      else if (Lanzadores().inscripcion)
        Lanzadores().inscripcion(this);
      else
        Imposible();
      return;
    case kIdAjustarMicrofono:
      if (Lanzadores().microfono) Lanzadores().microfono(this); else Imposible();
      return;
    case kIdEditor:
      if (Lanzadores().editor) Lanzadores().editor(this); else Imposible();
      return;
    case kIdTruvali:
    case kIdPemoxa:
    case kIdDorvik: Lanzar(id); return;
  }
}

// Expects one of the three game ids: whatever is not Truvali or Pemoxa is handled as Dorvik.
void CQuorvelDlg::Lanzar(int id) {
  const char *juego = id == kIdTruvali ? "Truvali" : id == kIdPemoxa ? "Pemoxa" : "Dorvik";
  const LanzadoresQuorvel &l = Lanzadores();
  const bool existe = id == kIdTruvali ? bool(l.truvali) : id == kIdPemoxa ? bool(l.pemoxa) : bool(l.dorvik);
  // Tested before the theme dialog, so nobody fills it in for a game that cannot start.
  if (!existe) {
    Imposible();
    return;
  }
  std::string tema;
  int n = 5;
  {
    // The inner block destroys the theme dialog before the game's window opens, so its answers are
    // copied out first. Any result but OK abandons the launch.
    CSeleccionarTemaDlg d(this, juego);
    if (d.ShowModal() != wxID_OK) return;
    tema = d.Tema();
    n = d.NumPreguntas();
  }
  if (id == kIdTruvali) l.truvali(this, tema, n);
  else if (id == kIdPemoxa) l.pemoxa(this, tema, n);
  else l.dorvik(this, tema);
}

}  // namespace quorvel
