#include "ajuste_microfono_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "dialogo_basico.h"
#include "mezclador_alsa.h"
#include "texto_wx.h"

namespace quorvel {

CAjusteMicrofonoDlg::CAjusteMicrofonoDlg(wxWindow *padre, CMezclador *m)
    : wxDialog(padre, 153, De1252("Ajuste de micr\xF3" "fono")) {
  if (!m) {
    propio = std::make_unique<CMezcladorAlsa>();
    m = propio.get();
  }
  ajuste = std::make_unique<CAjusteMicrofono>(*m);
  SetBackgroundColour(*wxWHITE);

  auto *texto = new wxStaticText(
      this, wxID_ANY,
      De1252("Diga en voz alta la siguiente frase para comprobar que el micr\xF3" "fono funciona y "
             "ajustar el volumen:\n\n\"Si la barra se mueve cuando hablo pero no llega hasta "
             "arriba es que el micr\xF3" "fono est\xE1 funcionando correctamente\""));
  texto->Wrap(ConvertDialogToPixels(wxSize(160, -1)).GetWidth());
  auto *grupo = new wxStaticBoxSizer(wxHORIZONTAL, this, "Control de volumen");
  wxWindow *caja = grupo->GetStaticBox();
  barraNivel = new wxGauge(caja, 1079, 100, wxDefaultPosition,
                           ConvertDialogToPixels(wxSize(14, 100)), wxGA_VERTICAL);
  // A volume control: its bottom is silent and it fills from there (the position the rules
  // use, 0 at the top, is 100 minus the slider's value).
  deslizador = new wxSlider(caja, 1077, 0, 0, 100, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(20, 100)), wxSL_VERTICAL | wxSL_INVERSE);
  auto columna = [caja](wxWindow *control, const char *etiqueta) {
    auto *c = new wxBoxSizer(wxVERTICAL);
    c->Add(control, 1, wxALIGN_CENTER);
    c->Add(new wxStaticText(caja, wxID_ANY, De1252(etiqueta)), 0, wxALIGN_CENTER | wxTOP, 4);
    return c;
  };
  grupo->Add(columna(barraNivel, "Nivel de Entrada"), 1, wxEXPAND | wxALL, 8);
  grupo->Add(columna(deslizador, "Volumen de Micr\xF3" "fono"), 1, wxEXPAND | wxALL, 8);
  amplificacion = new wxCheckBox(this, 1078, De1252("Activar amplificaci\xF3n micr\xF3" "fono"));
  aviso = new wxStaticText(this, wxID_ANY, "");
  aviso->SetForegroundColour(wxColour(160, 0, 0));
  auto *volver = new wxButton(this, wxID_OK, "Volver");
  auto *todo = new wxBoxSizer(wxVERTICAL);
  todo->Add(texto, 0, wxALL, 12);
  todo->Add(grupo, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
  todo->Add(amplificacion, 0, wxALL, 12);
  todo->Add(aviso, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
  todo->Add(volver, 0, wxALIGN_CENTER | wxBOTTOM, 12);
  SetSizerAndFit(todo);
  SetMinSize(ConvertDialogToPixels(wxSize(176, 273)));
  Fit();

  // The capture device, through the engine, and the mixer steps. The meter follows whatever the
  // capture gives (the virtual microphone too), with or without a mixer; what cannot work is
  // said in the window from the start.
  capturaAbierta = Inicializa_Audio_In_WIN32(&audio, 160, 16) == 0;
  ajuste->Inicializar();
  amplificacion->SetValue(ajuste->Amplificacion() != 0);
  amplificacion->Enable(ajuste->AmplificacionHabilitada());
  deslizador->Enable(ajuste->VolumenHabilitado());
  if (ajuste->VolumenHabilitado()) deslizador->SetValue(100 - ajuste->Volumen());
  Decir(TextoEntrada(capturaAbierta, std::getenv("SENDREL_ENTRADA")));
  CentreOnParent();
  if (capturaAbierta) {
    // The thread only posts; the bar and the text are set on the window's thread.
    medidor.Iniciar([this](short *b, int n) { return adq_senyal_WIN32(b, &audio, n) == 1; },
                    [this](int v) { CallAfter([this, v] { barraNivel->SetValue(v); }); },
                    [this] { CallAfter([this] { Decir(kEntradaTerminada); }); });
  }

  deslizador->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent &) {
    ajuste->SoltarSlider(100 - deslizador->GetValue());
  });
  amplificacion->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent &) {
    ajuste->ClicAmplificacion(amplificacion->GetValue() ? 1 : 0);
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
    Terminar();
    CerrarDialogo(this, wxID_OK);
  }, wxID_OK);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &e) {
    Terminar();
    e.Skip();
  });
}

// Covers a window destroyed without either event. It runs in the destructor's body, while the
// members the meter's thread uses still exist.
CAjusteMicrofonoDlg::~CAjusteMicrofonoDlg() { Terminar(); }

void CAjusteMicrofonoDlg::Decir(const std::string &entrada) {
  // What is said of the input, then what is said of the mixer.
  std::string texto = entrada;
  if (!ajuste->Aviso().empty()) texto += (texto.empty() ? "" : "\n\n") + ajuste->Aviso();
  if (aviso->GetLabel() == De1252(texto)) return;
  aviso->SetLabel(De1252(texto));
  aviso->Wrap(ConvertDialogToPixels(wxSize(152, -1)).GetWidth());
  Layout();
  Fit();
}

void CAjusteMicrofonoDlg::Terminar() {
  // The meter stops first because its thread reads from audio; closing the device earlier would
  // pull it away during a read. The flag then keeps a second call from closing it again.
  medidor.Parar();  // the thread has ended when this returns
  if (capturaAbierta) Audio_Close_In_WIN32(&audio);
  capturaAbierta = false;
}

}  // namespace quorvel
