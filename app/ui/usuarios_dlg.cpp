/*
 * Shows the learner list with its actions, and draws a learner's progress. In the learner dialog
 * the store behind usuarios does the work and answers with a message, where "" means success; only
 * then is the list reloaded and elegido adjusted. Row 0 of the list stands for no learner, and the
 * selection methods rely on that. The progress dialog reads and summarises the history once, then
 * hands a copy to the panel, which draws screen and bitmap through the same Dibujar.
 */
#include "usuarios_dlg.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

#include <wx/msgdlg.h>

#include "adaptacion_usuario.h"
#include "aprendizaje.h"
#include "texto_wx.h"

namespace quorvel {

// ---- Learners ---------------------------------------------------------------------------

CUsuariosDlg::CUsuariosDlg(wxWindow *padre, CUsuarios &u, const std::string &actual)
    : wxDialog(padre, wxID_ANY, "Usuarios"), usuarios(u), elegido(actual) {
  lista = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(260, 220));
  auto *botones = new wxBoxSizer(wxVERTICAL);
  auto boton = [&](const char *texto, auto accion) {
    auto *b = new wxButton(this, wxID_ANY, De1252(texto));
    b->Bind(wxEVT_BUTTON, accion);
    botones->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
  };
  boton("Nuevo...", [this](wxCommandEvent &) {
    const wxString n = wxGetTextFromUser("Nombre del nuevo usuario:", "Nuevo usuario", "", this);
    // Cancelling the prompt and leaving it blank both give an empty string, so neither reaches
    // Nuevo.
    if (!n.empty()) Nuevo(A1252(n));
  });
  boton("Cambiar nombre...", [this](wxCommandEvent &) {
    if (Seleccionado().empty()) return;
    const wxString n = wxGetTextFromUser("Nuevo nombre:", "Cambiar nombre", De1252(Seleccionado()), this);
    if (!n.empty()) CambiarNombre(A1252(n));
  });
  boton("Borrar", [this](wxCommandEvent &) {
    const std::string n = Seleccionado();
    if (n.empty()) return;
    // The question is asked here and not in Borrar(), so code calling Borrar() directly deletes at
    // once. The literal is split after \xBF because the B of "Borrar" is a hex digit and would be
    // read as part of the escape.
    if (wxMessageBox(De1252("\xBF" "Borrar el usuario '" + n + "' con todo su historial y sus modelos?"),
                     "Borrar usuario", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES)
      Borrar();
  });
  botones->AddStretchSpacer();
  auto *elegir = new wxButton(this, wxID_OK, "Elegir");
  botones->Add(elegir, 0, wxEXPAND | wxBOTTOM, 4);
  botones->Add(new wxButton(this, wxID_CANCEL, "Cancelar"), 0, wxEXPAND);
  elegir->Bind(wxEVT_BUTTON, [this](wxCommandEvent &e) {
    elegido = Seleccionado();
    // Skip lets the dialog's own wxID_OK handling run and close the window; without it the choice
    // would be stored but the dialog would stay open.
    e.Skip();
  });
  lista->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &) {
    elegido = Seleccionado();
    // A double click has no standard closing behaviour to fall back on, so the modal loop is ended
    // here with the same result as the Elegir button.
    EndModal(wxID_OK);
  });

  auto *fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(lista, 1, wxEXPAND | wxALL, 8);
  fila->Add(botones, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(fila);
  Rellenar(actual);
  CentreOnParent();
}

std::string CUsuariosDlg::Mostrar(const std::string &m) {
  // The message is shown and also passed through, so callers can test the result for "" and return
  // it unchanged.
  if (!m.empty()) MostrarMensaje(this, m, "Error", wxOK | wxICON_ERROR);
  return m;
}

void CUsuariosDlg::Rellenar(const std::string &seleccion) {
  std::vector<std::string> avisos;
  const auto nombres = usuarios.Lista(&avisos);
  lista->Clear();
  // The entry for no learner must go in first: Seleccionar falls back to row 0 and Seleccionado
  // reads row 0 as "".
  lista->Append(De1252(kSinUsuario));
  for (const auto &n : nombres) lista->Append(De1252(n));
  Seleccionar(seleccion);
  for (const auto &a : avisos) MostrarMensaje(this, a, "Aviso", wxOK | wxICON_WARNING);
}

void CUsuariosDlg::Seleccionar(const std::string &nombre) {
  // The search is case-sensitive, so names differing only in case stay distinct. A name that is
  // not listed ends up on row 0.
  const int i = nombre.empty() ? 0 : lista->FindString(De1252(nombre), true);
  lista->SetSelection(i == wxNOT_FOUND ? 0 : i);
}

std::string CUsuariosDlg::Seleccionado() const {
  const int i = lista->GetSelection();
  // Covers both row 0 and wxNOT_FOUND (-1), so callers need a single test for "no learner
  // selected".
  return i <= 0 ? std::string() : A1252(lista->GetString(i));
}

std::string CUsuariosDlg::Nuevo(const std::string &nombre) {
  const std::string m = Mostrar(usuarios.Crear(nombre));
  // On failure the list and its selection stay as they were. On success the new learner is only
  // selected; elegido changes when the user confirms.
  if (m.empty()) Rellenar(nombre);
  return m;
}

// An adaptation still running works in a learner's folder: it ends before the folder moves.
void EsperarAdaptacion() {
  // The wait blocks the interface, so the busy cursor stays up until this object goes out of
  // scope.
  wxBusyCursor ocupado;
  AdaptadorFondo().Esperar();
}

std::string CUsuariosDlg::CambiarNombre(const std::string &nuevo) {
  const std::string viejo = Seleccionado();
  if (viejo.empty()) return "";
  EsperarAdaptacion();
  const std::string m = Mostrar(usuarios.Renombrar(viejo, nuevo));
  if (m.empty()) {
    // Keeps Elegido() from returning a name that has just been replaced, even if the user makes no
    // further choice.
    if (elegido == viejo) elegido = nuevo;
    Rellenar(nuevo);
  }
  return m;
}

std::string CUsuariosDlg::Borrar() {
  const std::string n = Seleccionado();
  if (n.empty()) return "";
  EsperarAdaptacion();
  const std::string m = Mostrar(usuarios.Borrar(n));
  if (m.empty()) {
    // The deleted learner may be the one chosen earlier; clearing it turns the choice into no
    // learner.
    if (elegido == n) elegido.clear();
    Rellenar("");
  }
  return m;
}

// ---- Progress ---------------------------------------------------------------------------

namespace {

const wxColour kColores[] = {wxColour(30, 110, 200), wxColour(220, 80, 30), wxColour(40, 160, 60),
                             wxColour(150, 60, 170), wxColour(120, 120, 120)};

// A horizontal bar chart of (label, count) in rectangle r.
void Barras(wxGraphicsContext &g, const wxRect &r, const char *titulo,
            const std::vector<std::pair<std::string, int>> &datos, const wxColour &color,
            const wxFont &fuente, const wxFont &negrita) {
  g.SetFont(negrita, *wxBLACK);
  g.DrawText(De1252(titulo), r.x, r.y);
  g.SetFont(fuente, *wxBLACK);
  if (datos.empty()) {
    g.DrawText(De1252("(nada todav\xED" "a)"), r.x, r.y + 24);
    return;
  }
  // Dereferencing the result needs at least one element, which the early return above ensures.
  const int maximo = std::max_element(datos.begin(), datos.end(), [](auto &a, auto &b) { return a.second < b.second; })->second;
  // Rows are at most 22 pixels high and shrink to fit under the 26-pixel title. With a height of
  // 220, 8 rows would get 24.25 and are held to 22, while 10 rows get 19.4.
  const double alto = std::min(22.0, (r.height - 26.0) / datos.size());
  // Leaves 90 pixels for the label on the left and 30 after the longest bar for its count.
  const double xBarra = r.x + 90, ancho = r.width - 120;
  for (std::size_t i = 0; i < datos.size(); ++i) {
    const double y = r.y + 26 + i * alto;
    g.DrawText(De1252(datos[i].first), r.x, y);
    g.SetBrush(wxBrush(color));
    g.SetPen(*wxTRANSPARENT_PEN);
    g.DrawRectangle(xBarra, y + 2, ancho * datos[i].second / maximo, alto - 6);
    g.DrawText(wxString::Format("%d", datos[i].second), xBarra + ancho * datos[i].second / maximo + 4, y);
  }
}

}  // namespace

CGraficoProgreso::CGraficoProgreso(wxWindow *padre, ResumenProgreso r)
    : wxPanel(padre, wxID_ANY, wxDefaultPosition, wxSize(720, 520)), resumen(std::move(r)) {
  // wxAutoBufferedPaintDC requires this style, which also stops the system erasing the background
  // before painting.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent &) { Pintar(); });
}

void CGraficoProgreso::Pintar() {
  wxAutoBufferedPaintDC dc(this);
  Dibujar(dc, GetClientSize());
}

wxBitmap CGraficoProgreso::Imagen() const {
  wxBitmap b(GetClientSize());
  wxMemoryDC dc(b);
  Dibujar(dc, GetClientSize());
  // The bitmap is released from the DC before it is returned, so the caller can select it
  // elsewhere.
  dc.SelectObject(wxNullBitmap);
  return b;
}

void CGraficoProgreso::Dibujar(wxDC &dc, const wxSize &t) const {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  // The DC may be a paint or a memory one, hence the factory for unknown types. If no context can
  // be made, only the white background remains.
  std::unique_ptr<wxGraphicsContext> g(wxGraphicsContext::CreateFromUnknownDC(dc));
  if (!g) return;
  const wxFont fuente(wxFontInfo(11)), negrita(wxFontInfo(11).Bold());

  // Score of each round over time, one line per game.
  const wxRect plot(60, 36, t.x - 90, t.y / 2 - 40);
  g->SetFont(negrita, *wxBLACK);
  g->DrawText(De1252("Puntuaci\xF3n de cada ronda"), 10, 6);
  int maximo = 10;
  for (const auto &j : resumen.juegos)
    for (const auto &p : j.second) maximo = std::max(maximo, p.puntos);
  // Rounds up to a multiple of 20, so quarters are whole numbers: a best score of 47 gives 66 / 20
  // * 20 = 60 and ticks 0, 15, 30, 45, 60. The floor of 10 above gives at least 20, so y() never
  // divides by zero.
  maximo = (maximo + 19) / 20 * 20;  // round ticks of a quarter
  g->SetFont(fuente, *wxBLACK);
  g->SetPen(wxPen(wxColour(220, 220, 220)));
  for (int k = 0; k <= 4; ++k) {
    const double y = plot.GetBottom() - plot.height * k / 4.0;
    g->StrokeLine(plot.x, y, plot.GetRight(), y);
    double w, h;
    const wxString v = wxString::Format("%d", maximo * k / 4);
    g->GetTextExtent(v, &w, &h);
    g->DrawText(v, plot.x - w - 6, y - h / 2);
  }
  g->SetPen(wxPen(*wxBLACK, 1));
  g->StrokeLine(plot.x, plot.y, plot.x, plot.GetBottom());
  g->StrokeLine(plot.x, plot.GetBottom(), plot.GetRight(), plot.GetBottom());
  const int n = std::max(1, resumen.rondas - 1);
  // Games share one axis over the total of rounds, so their lines show how rounds interleave. In a
  // plot 630 wide starting at 60, orden 2 of 5 rounds falls at 60 + 630 * 2 / 4 = 375. A lone
  // round is centred.
  auto x = [&](int orden) { return resumen.rondas <= 1 ? plot.x + plot.width / 2.0 : plot.x + plot.width * double(orden) / n; };
  auto y = [&](int puntos) { return plot.GetBottom() - plot.height * double(puntos) / maximo; };
  if (resumen.rondas == 0) g->DrawText("Este usuario no ha jugado ninguna ronda.", plot.x + 20, plot.y + plot.height / 2);
  double leyenda = plot.x;
  for (std::size_t i = 0; i < resumen.juegos.size(); ++i) {
    // The fifth game and later ones share the last colour, which keeps the index inside the table.
    const wxColour c = kColores[std::min<std::size_t>(i, 4)];
    const auto &puntos = resumen.juegos[i].second;
    g->SetPen(wxPen(c, 2));
    wxGraphicsPath camino = g->CreatePath();
    for (std::size_t k = 0; k < puntos.size(); ++k) {
      if (k == 0) camino.MoveToPoint(x(puntos[k].orden), y(puntos[k].puntos));
      else camino.AddLineToPoint(x(puntos[k].orden), y(puntos[k].puntos));
    }
    g->StrokePath(camino);
    g->SetBrush(wxBrush(c));
    // A game with a single round has a path without segments, so its dot is what makes it visible.
    for (const auto &p : puntos) g->DrawEllipse(x(p.orden) - 4, y(p.puntos) - 4, 8, 8);
    // Legend under the plot.
    g->DrawRectangle(leyenda, plot.GetBottom() + 26, 12, 12);
    g->SetFont(fuente, *wxBLACK);
    const wxString nombre = De1252(resumen.juegos[i].first);
    double w, h;
    g->GetTextExtent(nombre, &w, &h);
    g->DrawText(nombre, leyenda + 16, plot.GetBottom() + 23);
    // The name starts 16 pixels after its square, which leaves 24 before the next entry.
    leyenda += w + 40;
  }
  // First and last date under the axis.
  if (!resumen.juegos.empty()) {
    std::string primera, ultima;
    // Both start just outside the range 0 to rondas - 1, so the first point examined replaces
    // them. Points are grouped by game, so the earliest and latest rounds have to be searched for
    // across the groups.
    int pri = resumen.rondas, ult = -1;
    for (const auto &j : resumen.juegos)
      for (const auto &p : j.second) {
        if (p.orden < pri) { pri = p.orden; primera = p.fecha; }
        if (p.orden > ult) { ult = p.orden; ultima = p.fecha; }
      }
    g->SetFont(fuente, wxColour(90, 90, 90));
    g->DrawText(De1252(primera.substr(0, 16)), plot.x, plot.GetBottom() + 3);
    // With one round both dates are the same, and only the left one is drawn.
    if (ult != pri) {
      double w, h;
      g->GetTextExtent(De1252(ultima.substr(0, 16)), &w, &h);
      g->DrawText(De1252(ultima.substr(0, 16)), plot.GetRight() - w, plot.GetBottom() + 3);
    }
  }

  const int arriba = t.y / 2 + 30;
  const wxRect izq(10, arriba, t.x / 2 - 20, t.y - arriba - 10), der(t.x / 2 + 10, arriba, t.x / 2 - 20, t.y - arriba - 10);
  Barras(*g, izq, "Palabras m\xE1s veces rechazadas", resumen.palabrasRechazadas, wxColour(220, 80, 30), fuente, negrita);
  // The history keeps the engine's phone symbols; the learner reads "/ñ/", not "J".
  auto sonidos = resumen.sonidosMal;
  // Only the labels of the local copy change; the summary keeps the original symbols for later
  // repaints.
  for (auto &[fonema, veces] : sonidos) fonema = NombreSonido(fonema);
  Barras(*g, der, "Sonidos m\xE1s veces mal (Aprendizaje)", sonidos, wxColour(150, 60, 170), fuente, negrita);
}

CProgresoUsuarioDlg::CProgresoUsuarioDlg(wxWindow *padre, const std::string &nombre, const std::string &carpeta)
    : wxDialog(padre, wxID_ANY, De1252("Progreso de " + nombre)) {
  std::string aviso;
  // Must come before the panel is created, since the panel keeps its own copy of the summary and
  // would not see a later change.
  resumen = Resumir(LeerHistorial(carpeta, &aviso));
  auto *caja = new wxBoxSizer(wxVERTICAL);
  grafico = new CGraficoProgreso(this, resumen);
  caja->Add(grafico, 1, wxEXPAND | wxALL, 6);
  caja->Add(new wxButton(this, wxID_OK, "Cerrar"), 0, wxALIGN_RIGHT | wxALL, 6);
  SetSizerAndFit(caja);
  CentreOnParent();
  // Deferred to the event loop so that the message box does not run inside the constructor. The
  // text is captured by value because the local is gone by then.
  if (!aviso.empty()) CallAfter([this, aviso] { MostrarMensaje(this, aviso, "Aviso", wxOK | wxICON_WARNING); });
}

}  // namespace quorvel
