/*
 * Builds the microphone window, connects its controls to the mixer logic and feeds the level bar
 * from the capture device. The constructor lays out the controls, opens the device, initialises
 * the logic, and only then starts the meter, whose thread reads the device. Terminar undoes this
 * in the opposite order and is reached from the button, the close event and the destructor.
 */
#include "ajuste_microfono_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogo_basico.h"
#include "mezclador_alsa.h"
#include "texto_wx.h"

namespace quorvel {

CAjusteMicrofonoDlg::CAjusteMicrofonoDlg(wxWindow *padre, CMezclador *m)
    : wxDialog(padre, 153, De1252("Ajuste de micr\xF3" "fono")) {
  // A mixer passed in stays the caller's; one made here belongs to propio. That member is declared
  // before ajuste, so it is destroyed after the logic built on it.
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
  // The controls inside the group are created as children of the static box, not of the dialog.
  wxWindow *caja = grupo->GetStaticBox();
  barraNivel = new wxGauge(caja, 1079, 100, wxDefaultPosition,
                           ConvertDialogToPixels(wxSize(14, 100)), wxGA_VERTICAL);
  deslizador = new wxSlider(caja, 1077, 0, 0, 100, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(20, 100)), wxSL_VERTICAL);
  auto columna = [caja](wxWindow *control, const char *etiqueta) {
    auto *c = new wxBoxSizer(wxVERTICAL);
    c->Add(control, 1, wxALIGN_CENTER);
    c->Add(new wxStaticText(caja, wxID_ANY, De1252(etiqueta)), 0, wxALIGN_CENTER | wxTOP, 4);
    return c;
  };
  grupo->Add(columna(barraNivel, "Nivel de Entrada"), 1, wxEXPAND | wxALL, 8);
  grupo->Add(columna(deslizador, "Volumen de Micr\xF3" "fono"), 1, wxEXPAND | wxALL, 8);
  amplificacion = new wxCheckBox(this, 1078, De1252("Activar amplificaci\xF3n micr\xF3" "fono"));
  auto *volver = new wxButton(this, wxID_OK, "Volver");
  auto *todo = new wxBoxSizer(wxVERTICAL);
  todo->Add(texto, 0, wxALL, 12);
  todo->Add(grupo, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
  todo->Add(amplificacion, 0, wxALL, 12);
  todo->Add(volver, 0, wxALIGN_CENTER | wxBOTTOM, 12);
  SetSizerAndFit(todo);
  SetMinSize(ConvertDialogToPixels(wxSize(176, 273)));
  Fit();
  CentreOnParent();

  // The capture device, through the engine; the mixer steps; the meter when a microphone
  // volume was found.
  capturaAbierta = Inicializa_Audio_In_WIN32(&audio, 160, 16) == 0;
  // Comes before the reads below, which copy the logic's state into the controls.
  ajuste->Inicializar();
  amplificacion->SetValue(ajuste->Amplificacion() != 0);
  amplificacion->Enable(ajuste->AmplificacionHabilitada());
  if (ajuste->Activo()) deslizador->SetValue(ajuste->Volumen());
  // Needs both: an open device to read from and an active mixer. Otherwise the bar stays at 0.
  if (ajuste->Activo() && capturaAbierta) {
    // The thread only posts each value; the bar is set on the window's thread.
    medidor.Iniciar([this](short *b, int n) { return adq_senyal_WIN32(b, &audio, n) == 1; },
                    [this](int v) { CallAfter([this, v] { barraNivel->SetValue(v); }); });
  }

  // This event comes when a movement of the slider has ended, so the volume is not set at every
  // step of a drag.
  deslizador->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent &) {
    ajuste->SoltarSlider(deslizador->GetValue());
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
    // Skip lets the dialog's normal close handling go on after the device has been released.
    e.Skip();
  });
}

// Covers a window destroyed without either event. It runs in the destructor's body, while the
// members the meter's thread uses still exist.
CAjusteMicrofonoDlg::~CAjusteMicrofonoDlg() { Terminar(); }

void CAjusteMicrofonoDlg::Terminar() {
  // The meter stops first because its thread reads from audio; closing the device earlier would
  // pull it away during a read. The flag then keeps a second call from closing it again.
  medidor.Parar();  // the thread has ended when this returns
  if (capturaAbierta) Audio_Close_In_WIN32(&audio);
  capturaAbierta = false;
}

}  // namespace quorvel
