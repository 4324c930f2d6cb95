/*
 * Reads the header of a RIFF/WAVE buffer, builds the header of a mono 16-bit file and turns bytes
 * into samples. lee_cabecera_wav walks the chunks after the 12-byte preamble, takes the format
 * from fmt and succeeds at data, so fmt has to come first. Multi-byte fields are assembled one
 * byte at a time, which makes the code independent of the host's byte order and of alignment.
 */
#include "frontal_wav.h"

#include <cstdint>
#include <cstring>

namespace sendrel {

namespace {

std::uint32_t le32(const unsigned char *p) {
  // The top byte is widened to unsigned first: shifted as an int, a value of 0x80 or more would
  // reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char *p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

bool es_wav(const unsigned char *datos, std::size_t n) {
  return n >= 12 && std::memcmp(datos, "RIFF", 4) == 0 && std::memcmp(datos + 8, "WAVE", 4) == 0;
}

bool lee_cabecera_wav(const unsigned char *datos, std::size_t n, FormatoWav *f,
                       std::string *error) {
  if (!es_wav(datos, n)) {
    *error = "no es un fichero RIFF/WAVE";
    return false;
  }
  bool hay_formato = false;
  std::size_t pos = 12;
  // pos never passes n (es_wav ensures 12 bytes, the check closing the loop does the rest), so
  // this unsigned subtraction cannot wrap.
  while (n - pos >= 8) {
    const unsigned char *trozo = datos + pos;
    const std::uint32_t largo = le32(trozo + 4);
    const std::size_t cuerpo = pos + 8;
    const std::size_t disponible = n - cuerpo;
    if (std::memcmp(trozo, "fmt ", 4) == 0) {
      if (largo < 16 || largo > disponible) {
        *error = "bloque fmt incompleto";
        return false;
      }
      const unsigned char *p = datos + cuerpo;
      std::uint16_t codificacion = le16(p);
      f->canales = le16(p + 2);
      f->frecuencia = static_cast<int>(le32(p + 4) & 0x7fffffff);
      f->bits = le16(p + 14);
      // An extensible fmt keeps its real encoding in the first two bytes of the subformat at
      // offset 24, hence the 26 bytes required.
      if (codificacion == kExtensible && largo >= 26) codificacion = le16(p + 24);
      if (codificacion != kPcm) {
        *error = "codificacion no PCM (" + std::to_string(codificacion) + ")";
        return false;
      }
      hay_formato = true;
    } else if (std::memcmp(trozo, "data", 4) == 0) {
      if (!hay_formato) {
        *error = "bloque data antes del bloque fmt";
        return false;
      }
      f->inicio = cuerpo;
      // Files written while recording may carry a size that was never filled in.
      f->bytes = largo < disponible ? largo : disponible;
      return true;
    }
    if (largo > disponible) break;
    // A 5-byte chunk whose body starts at 44 puts the next one at 50, not 49.
    pos = cuerpo + largo + (largo & 1);  // chunks are padded to an even size
    if (pos > n) break;
  }
  *error = hay_formato ? "falta el bloque data" : "falta el bloque fmt";
  return false;
}

void escribe_cabecera_wav(unsigned char *h, int frecuencia, std::uint32_t bytes_datos) {
  auto u32 = [h](int pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h[pos + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto u16 = [h](int pos, std::uint16_t v) {
    h[pos] = static_cast<unsigned char>(v & 0xff);
    h[pos + 1] = static_cast<unsigned char>(v >> 8);
  };
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 32000 bytes of samples give
  // 32036.
  u32(4, 36 + bytes_datos);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  u32(16, 16);
  u16(20, kPcm);
  u16(22, 1);
  u32(24, std::uint32_t(frecuencia));
  u32(28, std::uint32_t(frecuencia) * 2);
  u16(32, 2);
  u16(34, 16);
  std::memcpy(h + 36, "data", 4);
  u32(40, bytes_datos);
}

std::vector<short> muestras_16(const unsigned char *datos, std::size_t n, bool big_endian) {
  std::vector<short> m(n / 2);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const unsigned char a = datos[2 * i], b = datos[2 * i + 1];
    // Bytes 34 12 (hex) give 0x1234 in little-endian order and 0x3412 in big-endian.
    const std::uint16_t v = big_endian ? static_cast<std::uint16_t>((a << 8) | b)
                                       : static_cast<std::uint16_t>((b << 8) | a);
    m[i] = static_cast<short>(v);
  }
  return m;
}

}  // namespace sendrel
