#include "voz_salida.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "sendrel.h"

namespace quorvel {

bool ReproducirVoz(const std::vector<short> &muestras, int frecuencia,
                   const std::atomic<bool> &cancelar) {
  constexpr int kMuestrasBuffer = 160;
  DispositivoSalida d{};
  if (Inicializa_Audio_Out_WIN32(&d, kMuestrasBuffer, frecuencia / 1000) != 0) return false;
  // Each buffer is filled only once the device has finished with it, so the writer keeps pace
  // with the device instead of meeting a full ring (which the device reports as an overrun),
  // and a stop is noticed within one buffer.
  auto ocupado = [&d](int b) {
    const CabeceraAudio *h = d.cabeceras[b];
    if (!h) return false;
    const unsigned f = __atomic_load_n(&h->indicadores, __ATOMIC_ACQUIRE);
    return (f & SENDREL_AUDIO_EN_COLA) && !(f & SENDREL_AUDIO_HECHO);
  };
  bool bien = true;
  for (std::size_t p = 0; p < muestras.size() && !cancelar.load(); p += kMuestrasBuffer) {
    while (d.posicion == 0 && ocupado(d.buffer_actual) && !cancelar.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (cancelar.load()) break;
    const int n = static_cast<int>(std::min<std::size_t>(kMuestrasBuffer, muestras.size() - p));
    if (esc_senyal_WIN32(muestras.data() + p, &d, n) != 1) {
      bien = false;
      break;
    }
  }
  Audio_Close_Out_WIN32(&d);
  return bien;
}

}  // namespace quorvel
