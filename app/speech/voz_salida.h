// Playback of the voice's samples through the engine's playback device.
#ifndef QUORVEL_VOZ_SALIDA_H
#define QUORVEL_VOZ_SALIDA_H

#include <atomic>
#include <vector>

namespace quorvel {

// Plays the samples and returns once they have been played (or soon after `cancelar` is set).
// False when the playback device cannot be opened.
bool ReproducirVoz(const std::vector<short> &muestras, int frecuencia,
                   const std::atomic<bool> &cancelar);

}  // namespace quorvel

#endif
