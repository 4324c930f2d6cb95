// Playback of the processed signal while recognising (-E): the S newest DC-filtered samples of
// every frame, truncated to 16 bits, go to the playback device, which is closed when the
// utterance has been traced back.
#ifndef SENDREL_REPRODUCCION_H
#define SENDREL_REPRODUCCION_H

#include <vector>

#include "audio_tarjeta.h"
#include "sendrel.h"

namespace sendrel {

class Reproduccion {
 public:
  // `activa` false: nothing is played (a second pass over an utterance already heard).
  Reproduccion(RecoInfo *ri, int S, bool activa = true) : ri_(ri) {
    if (activa && ri->flags->escuchar && abrir_salida(ri, S) == 0) {
      abierta_ = true;
      buffer_.resize(size_t(S));
    }
  }
  ~Reproduccion() { cerrar(); }
  void escribe(const float *muestras, int n) {
    if (!abierta_) return;
    for (int i = 0; i < n && i < int(buffer_.size()); ++i) {
      float v = muestras[i];
      v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
      buffer_[size_t(i)] = short(v);  // truncation
    }
    escribe_salida(ri_, buffer_.data(), n < int(buffer_.size()) ? n : int(buffer_.size()));
  }
  void cerrar() {
    if (abierta_) cerrar_salida(ri_);
    abierta_ = false;
  }

 private:
  RecoInfo *ri_;
  bool abierta_ = false;
  std::vector<short> buffer_;
};

}  // namespace sendrel

#endif
