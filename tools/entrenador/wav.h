// Reading 16-bit PCM WAV files, the only audio the trainer takes.
#ifndef ENTRENADOR_WAV_H
#define ENTRENADOR_WAV_H

#include <cstdint>
#include <string>
#include <vector>

namespace entrenador {

struct Audio {
  int frecuencia = 0;            // samples per second
  std::vector<int16_t> muestras; // mono
};

// Reads a RIFF/WAVE file of 16-bit integer PCM. Several channels are mixed down to mono.
// False with a message in `error` for anything else (compressed, 8/24/32-bit, truncated
// header, a data chunk longer than the file): never reads past the bytes it has.
bool leer_wav(const std::string &ruta, Audio &audio, std::string &error);

// The same from bytes already in memory (what the reader and its tests share).
bool decodificar_wav(const std::string &bytes, Audio &audio, std::string &error);

}  // namespace entrenador

#endif
