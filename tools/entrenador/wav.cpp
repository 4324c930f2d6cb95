#include "wav.h"

#include <cstring>

#include "ruta_nativa.h"

namespace entrenador {
namespace {

uint32_t u32(const std::string &b, size_t p) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[p])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}
uint16_t u16(const std::string &b, size_t p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[p]) |
                               static_cast<unsigned char>(b[p + 1]) << 8);
}

}  // namespace

bool decodificar_wav(const std::string &b, Audio &audio, std::string &error) {
  audio = Audio{};
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "no es un fichero RIFF/WAVE";
    return false;
  }
  int canales = 0, bits = 0, formato = 0;
  bool hay_fmt = false;
  size_t p = 12;
  while (p + 8 <= b.size()) {
    const std::string id = b.substr(p, 4);
    const uint64_t tam = u32(b, p + 4);
    const size_t datos = p + 8;
    if (id == "fmt ") {
      if (tam < 16 || datos + 16 > b.size()) {
        error = "cabecera fmt truncada";
        return false;
      }
      formato = u16(b, datos);
      canales = u16(b, datos + 2);
      audio.frecuencia = static_cast<int>(u32(b, datos + 4));
      bits = u16(b, datos + 14);
      if (formato == 0xFFFE && tam >= 26 && datos + 26 <= b.size()) formato = u16(b, datos + 24);
      hay_fmt = true;
    } else if (id == "data") {
      if (!hay_fmt) {
        error = "datos antes de la cabecera fmt";
        return false;
      }
      if (formato != 1 || bits != 16 || canales < 1 || audio.frecuencia <= 0) {
        error = "solo se admite PCM de 16 bits";
        return false;
      }
      // sox writes 0xFFFFFFFF (or a wrong size) when it cannot seek back: take what is there.
      const uint64_t disponible = b.size() - datos;
      const uint64_t usar = tam > disponible ? disponible : tam;
      const size_t tramas = static_cast<size_t>(usar / (2u * canales));
      audio.muestras.resize(tramas);
      for (size_t i = 0; i < tramas; ++i) {
        int32_t suma = 0;
        for (int c = 0; c < canales; ++c) {
          suma += static_cast<int16_t>(u16(b, datos + 2 * (i * canales + c)));
        }
        audio.muestras[i] = static_cast<int16_t>(suma / canales);
      }
      return true;
    }
    p = datos + tam + (tam & 1);
  }
  error = "no hay bloque de datos";
  return false;
}

bool leer_wav(const std::string &ruta, Audio &audio, std::string &error) {
  // A regular file (or a pipe) of a sane size: a manifest line naming /dev/zero or a folder is
  // refused, never read for ever. 256 MB is over two hours of 16 kHz speech.
  std::string bytes;
  sendrel::MotivoLectura motivo;
  int sistema = 0;
  if (!sendrel::leer_fichero_acotado(ruta.c_str(), 256LL << 20, bytes, &motivo, &sistema)) {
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
