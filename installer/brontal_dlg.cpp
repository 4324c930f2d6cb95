#include "brontal_dlg.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/statbmp.h>

#include <cstdio>
#include <utility>

namespace {

wxString U(const std::string &s) { return wxString::FromUTF8(s.c_str()); }
wxString U(const char *s) { return wxString::FromUTF8(s); }

// The worker reports the end of a setup program with this event (id: the step).
wxDEFINE_EVENT(EVT_PROGRAMA_TERMINADO, wxThreadEvent);

// The picture on the left of the window: a loudspeaker sending out sound waves.
wxBitmap DibujarImagen(const wxSize &tam) {
  wxBitmap bmp(tam.x, tam.y);
  wxMemoryDC dc(bmp);
  dc.GradientFillLinear(wxRect(tam), wxColour(24, 62, 128), wxColour(120, 170, 230), wxSOUTH);
  const int cx = tam.x / 4, cy = tam.y / 2, u = std::max(2, tam.x / 20);
  dc.SetPen(wxPen(*wxWHITE, 1));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(cx - 2 * u, cy - 2 * u, 2 * u, 4 * u);
  wxPoint cono[] = {{cx, cy - 2 * u}, {cx + 3 * u, cy - 5 * u}, {cx + 3 * u, cy + 5 * u},
                    {cx, cy + 2 * u}};
  dc.DrawPolygon(4, cono);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(*wxWHITE, std::max(1, u / 2)));
  for (int i = 1; i <= 3; ++i) {
    const int r = (3 + 2 * i) * u;
    dc.DrawEllipticArc(cx + 3 * u - r, cy - r, 2 * r, 2 * r, -40, 40);
  }
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

wxIcon DibujarIcono() {
  wxIcon icono;
  icono.CopyFromBitmap(DibujarImagen(wxSize(32, 32)));
  return icono;
}

// One line of the log written with automatic answers: fields separated by tabs, line breaks
// inside a text written as \n.
wxString Campo(const std::string &texto) {
  wxString s = U(texto);
  s.Replace("\\", "\\\\");
  s.Replace("\n", "\\n");
  s.Replace("\t", "\\t");
  return s;
}

}  // namespace

CBrontalDlg::CBrontalDlg(std::unique_ptr<brontal::Ejecutor> ejecutor, bool respuestaAutomatica,
                         const wxString &captura)
    : wxDialog(nullptr, wxID_ANY, U(brontal::textos::kTitulo), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      ejecutor_(std::move(ejecutor)),
      respuestaAutomatica_(respuestaAutomatica),
      controlador_(*this),
      captura_(captura) {
  // The layout of the original dialog, 335 x 174 dialog units.
  auto du = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dus = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };
  SetClientSize(dus(335, 174));

  new wxStaticBitmap(this, 131, DibujarImagen(dus(80, 160)), du(7, 7), dus(80, 160));
  new wxStaticText(this, wxID_STATIC, U(brontal::textos::kCabecera), du(100, 14), dus(228, 72));
  lineaTTS_ = new wxStaticText(this, 1000, U(brontal::textos::kInstalandoTTS), du(100, 104),
                               dus(228, 10), wxST_NO_AUTORESIZE);
  lineaSAPI_ = new wxStaticText(this, 1001, wxEmptyString, du(100, 122), dus(228, 10),
                                wxST_NO_AUTORESIZE);
  lineaFinal_ = new wxStaticText(this, 1002, wxEmptyString, du(100, 140), dus(228, 10),
                                 wxST_NO_AUTORESIZE);

  icono_ = DibujarIcono();
  SetIcon(icono_);  // big and small window icon alike

  for (int i = 0; i < 3; ++i) temporizadores_[i].SetOwner(this, i + 1);
  Bind(wxEVT_TIMER, &CBrontalDlg::OnTimer, this);
  Bind(EVT_PROGRAMA_TERMINADO, &CBrontalDlg::OnProgramaTerminado, this);
  Bind(wxEVT_CLOSE_WINDOW, &CBrontalDlg::OnClose, this);
  Bind(wxEVT_BUTTON, &CBrontalDlg::OnCancelar, this, wxID_CANCEL);
  Centre();

  controlador_.Inicializar();
}

CBrontalDlg::~CBrontalDlg() {
  for (auto &t : temporizadores_) t.Stop();
  // The dialog cannot close while a program runs, so the worker has ended by now; joining
  // only collects it.
  if (trabajador_.joinable()) trabajador_.join();
}

void CBrontalDlg::Registrar(const wxString &linea) {
  if (!respuestaAutomatica_) return;
  std::fputs(linea.utf8_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void CBrontalDlg::MostrarValores(const std::string &lineaTTS, const std::string &lineaSAPI,
                                 const std::string &lineaFinal) {
  lineaTTS_->SetLabel(U(lineaTTS));
  lineaSAPI_->SetLabel(U(lineaSAPI));
  lineaFinal_->SetLabel(U(lineaFinal));
  Update();
  Refresh(true);
  Registrar("VALORES\t" + Campo(lineaTTS_->GetLabel().utf8_string()) + "\t" +
            Campo(lineaSAPI_->GetLabel().utf8_string()) + "\t" +
            Campo(lineaFinal_->GetLabel().utf8_string()));
}

void CBrontalDlg::IniciarTemporizador(int id, int ms) {
  temporizadores_[id - 1].StartOnce(ms);
}

void CBrontalDlg::PararTemporizador(int id) { temporizadores_[id - 1].Stop(); }

void CBrontalDlg::EjecutarPrograma(int id, const std::string &programa) {
  Registrar("EJECUTA\t" + Campo(programa));
  if (trabajador_.joinable()) trabajador_.join();
  // The wait happens on a worker, so the window keeps repainting; the result comes back as an
  // event handled on the window thread.
  trabajador_ = std::thread([this, id, programa] {
    brontal::ResultadoPrograma r = ejecutor_->Ejecutar(programa);
    auto *evento = new wxThreadEvent(EVT_PROGRAMA_TERMINADO);
    evento->SetInt(id);
    evento->SetPayload(r);
    wxQueueEvent(this, evento);
  });
}

void CBrontalDlg::OnProgramaTerminado(wxThreadEvent &evento) {
  if (trabajador_.joinable()) trabajador_.join();
  controlador_.ProgramaTerminado(evento.GetInt(), evento.GetPayload<brontal::ResultadoPrograma>());
}

void CBrontalDlg::OnTimer(wxTimerEvent &evento) {
  if (!controlador_.Temporizador(evento.GetId())) evento.Skip();
}

void CBrontalDlg::Capturar() {
  // What the screen shows where the window's client area is.
  const wxPoint origen = ClientToScreen(wxPoint(0, 0));
  const wxSize tam = GetClientSize();
  wxBitmap bmp(tam.x, tam.y);
  wxMemoryDC memoria(bmp);
  wxScreenDC pantalla;
  memoria.Blit(0, 0, tam.x, tam.y, &pantalla, origen.x, origen.y);
  memoria.SelectObject(wxNullBitmap);
  if (!bmp.SaveFile(captura_, wxBITMAP_TYPE_PNG))
    std::fprintf(stderr, "No se pudo guardar la captura en %s\n",
                 static_cast<const char *>(captura_.utf8_str()));
}

void CBrontalDlg::CajaError(const std::string &titulo, const std::string &texto) {
  Registrar("CAJA_ERROR\t" + Campo(titulo) + "\t" + Campo(texto));
  if (!respuestaAutomatica_) wxMessageBox(U(texto), U(titulo), wxOK | wxICON_ERROR, this);
}

void CBrontalDlg::CajaAviso(const std::string &titulo, const std::string &texto) {
  Registrar("CAJA_AVISO\t" + Campo(titulo) + "\t" + Campo(texto));
  if (!respuestaAutomatica_) wxMessageBox(U(texto), U(titulo), wxOK | wxICON_WARNING, this);
}

void CBrontalDlg::Cerrar(bool correcto) {
  if (!captura_.empty()) Capturar();
  Registrar(correcto ? "CIERRE\tOK" : "CIERRE\tCANCEL");
  EndModal(correcto ? wxID_OK : wxID_CANCEL);
}

void CBrontalDlg::OnClose(wxCloseEvent &evento) {
  // While a setup program runs the window stays: the worker still reports to it.
  if (controlador_.Ocupado() && evento.CanVeto()) {
    evento.Veto();
    return;
  }
  for (auto &t : temporizadores_) t.Stop();
  Registrar("CIERRE\tCANCEL");
  EndModal(wxID_CANCEL);
}

void CBrontalDlg::OnCancelar(wxCommandEvent &) {
  // Escape: the same as closing the window.
  Close();
}
