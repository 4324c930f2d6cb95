#include "wav.h"

#include "frontal_wav.h"
#include "ruta_nativa.h"

namespace entrenador {

// The header is read by the engine's own WAV reader (engine/common/frontal_wav); the trainer
// takes only its 16-bit files and mixes several channels down to one.
bool decodificar_wav(const std::string &b, Audio &audio, std::string &error) {
  audio = Audio{};
  const auto *datos = reinterpret_cast<const unsigned char *>(b.data());
  sendrel::FormatoWav f;
  if (!sendrel::lee_cabecera_wav(datos, b.size(), &f, &error)) return false;
  if (f.bits != 16 || f.canales < 1 || f.frecuencia <= 0) {
    error = "solo se admite PCM de 16 bits";
    return false;
  }
  audio.frecuencia = f.frecuencia;
  const size_t canales = static_cast<size_t>(f.canales);
  const size_t tramas = f.bytes / (2 * canales);
  const std::vector<short> m = sendrel::muestras_16(datos + f.inicio, tramas * 2 * canales, false);
  audio.muestras.resize(tramas);
  for (size_t i = 0; i < tramas; ++i) {
    int32_t suma = 0;
    for (size_t c = 0; c < canales; ++c) suma += m[i * canales + c];
    audio.muestras[i] = static_cast<int16_t>(suma / static_cast<int32_t>(canales));
  }
  return true;
}

bool leer_wav(const std::string &ruta, Audio &audio, std::string &error) {
  // A regular file (or a pipe) of a sane size: a manifest line naming /dev/zero or a folder is
  // refused, never read for ever. 256 MB is over two hours of 16 kHz speech.
  std::string bytes;
  sendrel::MotivoLectura motivo;
  int sistema = 0;
  if (!sendrel::lee_fichero_acotado(ruta.c_str(), 256LL << 20, bytes, &motivo, &sistema)) {
    error = "no se puede leer " + ruta + ": " + sendrel::texto_motivo(motivo, sistema);
    return false;
  }
  if (!decodificar_wav(bytes, audio, error)) {
    error = ruta + ": " + error;
    return false;
  }
  return true;
}

}  // namespace entrenador
