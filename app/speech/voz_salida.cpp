#include "voz_salida.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "sendrel.h"

namespace quorvel {

bool ReproducirVoz(const std::vector<short> &muestras, int frecuencia,
                   const std::atomic<bool> &cancelar) {
  constexpr int kMuestrasBuffer = 160;
  // Buffers written ahead of the device: fewer than the ring holds, so that the writer never
  // meets a full ring (which the device reports as an overrun).
  constexpr int kAdelanto = 6;
  DispositivoSalida d{};
  if (Inicializa_Audio_Out_WIN32(&d, kMuestrasBuffer, frecuencia / 1000) != 0) return false;
  const auto inicio = std::chrono::steady_clock::now();
  const auto periodo = std::chrono::microseconds(1000000LL * kMuestrasBuffer / frecuencia);
  bool bien = true;
  std::size_t k = 0;
  for (std::size_t p = 0; p < muestras.size() && !cancelar.load(); p += kMuestrasBuffer, ++k) {
    if (k >= kAdelanto) std::this_thread::sleep_until(inicio + periodo * (k - kAdelanto));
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
