// "Ajuste de micrófono": a live input-level bar fed from the capture device, a slider for the
// microphone's recording volume and a check box for its boost. A thin window over
// CAjusteMicrofono and CMedidorNivel.
#ifndef QUORVEL_AJUSTE_MICROFONO_DLG_H
#define QUORVEL_AJUSTE_MICROFONO_DLG_H

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "ajuste_microfono.h"
#include "sendrel.h"

namespace quorvel {

class CAjusteMicrofonoDlg : public wxDialog {
 public:
  // mezclador: the mixer to use; none: ALSA's.
  explicit CAjusteMicrofonoDlg(wxWindow *padre, CMezclador *mezclador = nullptr);
  ~CAjusteMicrofonoDlg() override;

  // Stops the level meter, then closes the capture device. Harmless twice.
  void Terminar();

  bool MedidorActivo() const { return medidor.Activo(); }
  bool CapturaAbierta() const { return capturaAbierta; }
  CAjusteMicrofono &Logica() { return *ajuste; }
  wxGauge *Barra() { return barraNivel; }
  wxSlider *Deslizador() { return deslizador; }
  wxCheckBox *Casilla() { return amplificacion; }
  // What the window says about the input and the mixer ("" when all is well).
  wxStaticText *Aviso() { return aviso; }

 private:
  // Shows under the controls what is said of the input (1252) and of the mixer.
  void Decir(const std::string &entrada);

  std::unique_ptr<CMezclador> propio;
  std::unique_ptr<CAjusteMicrofono> ajuste;
  DispositivoEntrada audio{};
  bool capturaAbierta = false;
  CMedidorNivel medidor;
  wxGauge *barraNivel;       // 1079, 0..100
  wxSlider *deslizador;      // 1077, 0 at the bottom (silent) .. 100 at the top (loudest)
  wxStaticText *aviso;
  wxCheckBox *amplificacion; // 1078
};

}  // namespace quorvel

#endif
