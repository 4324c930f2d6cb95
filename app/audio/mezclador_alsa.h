// The microphone tool's mixer over ALSA's simple mixer.
//
// Mixer devices are the sound cards; device 0 is the first card ("hw:<index>"). The recording
// destination's source selector is the card's first capture enumeration ("Capture Source",
// "Input Source"...), whose items are the lines; a card without one (a USB microphone, say)
// offers its capture elements themselves as the items. An item's volume is the capture volume
// of the element of that name, or, for a selector item without such an element, the card's
// "Capture" gain, which records whatever source is selected. Its mute is the element's capture
// switch (ALSA lines have no further on/off control). The boost is the element whose name holds
// "Boost" and "mic"/"Mic": its switch, or its volume taken as off at the minimum and on at the
// maximum.
#ifndef QUORVEL_MEZCLADOR_ALSA_H
#define QUORVEL_MEZCLADOR_ALSA_H

#include <string>
#include <vector>

#include "ajuste_microfono.h"

struct _snd_mixer;
struct _snd_mixer_elem;

namespace quorvel {

class CMezcladorAlsa final : public CMezclador {
 public:
  CMezcladorAlsa() = default;
  CMezcladorAlsa(const CMezcladorAlsa &) = delete;
  CMezcladorAlsa &operator=(const CMezcladorAlsa &) = delete;
  ~CMezcladorAlsa() override { Cerrar(); }

  int NumDispositivos() override;
  bool Abrir() override;
  void Cerrar() override;
  bool ElementosSelector(std::vector<std::string> &items) override;
  bool LeerVolumen(const std::string &item, unsigned &volumen) override;
  bool EscribirVolumen(const std::string &item, unsigned volumen) override;
  void PrepararLinea(const std::string &item) override;
  bool LeerAmplificacion(int &valor) override;
  bool EscribirAmplificacion(int valor) override;

 private:
  _snd_mixer_elem *Elemento(const std::string &nombre) const;
  _snd_mixer_elem *ElementoVolumen(const std::string &item) const;
  _snd_mixer_elem *ElementoAmplificacion() const;

  _snd_mixer *mezclador = nullptr;
  bool conSelector = false;
};

}  // namespace quorvel

#endif
