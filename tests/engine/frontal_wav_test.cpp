// Speech-file headers read by sendrel-param: well-formed PCM files and every kind of broken
// header, each of which must be refused with a reason and never read past the buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontal_wav.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Shifting instead of copying memory fixes the order as low byte first on any host: 16000 (0x3E80)
// becomes 80 3E 00 00.
void poner32(Bytes &b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void poner16(Bytes &b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// The declared length is written as given and need not match the body, which lets a case lie about
// its size. The id must have at least four characters; its terminating zero is not copied. No pad
// byte is added here.
void trozo(Bytes &b, const char *id, const Bytes &cuerpo, std::uint32_t largo_declarado) {
  b.insert(b.end(), id, id + 4);
  poner32(b, largo_declarado);
  b.insert(b.end(), cuerpo.begin(), cuerpo.end());
}
// Builds the body of a fmt chunk: 16 bytes, or 40 when extensible. In the extensible form the tag
// field holds 0xFFFE and the real coding moves to the start of the sub-format.
Bytes fmt(std::uint16_t codificacion, std::uint16_t canales, std::uint32_t frec, std::uint16_t bits,
          bool extensible = false) {
  Bytes f;
  poner16(f, extensible ? 0xFFFE : codificacion);
  poner16(f, canales);
  poner32(f, frec);
  poner32(f, frec * canales * bits / 8);
  poner16(f, static_cast<std::uint16_t>(canales * bits / 8));
  poner16(f, bits);
  if (extensible) {
    // Counts the bytes that follow this field: 2 + 4 + 2 + 14.
    poner16(f, 22);
    poner16(f, bits);
    poner32(f, 4);
    poner16(f, codificacion);  // first two bytes of the sub-format GUID
    for (int i = 0; i < 14; ++i) f.push_back(0);
  }
  return f;
}
Bytes riff(const std::vector<Bytes> &trozos) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own eight-byte header but includes the four bytes of WAVE, so a
  // file without chunks declares 4 and occupies 12.
  std::size_t total = 4;
  for (const Bytes &t : trozos) total += t.size();
  poner32(b, static_cast<std::uint32_t>(total));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  for (const Bytes &t : trozos) b.insert(b.end(), t.begin(), t.end());
  return b;
}
Bytes chunk(const char *id, const Bytes &cuerpo) {
  Bytes b;
  trozo(b, id, cuerpo, static_cast<std::uint32_t>(cuerpo.size()));
  // The pad byte is not counted in the declared size: the three-byte LIST declares 3 but takes 12
  // bytes with its header. A reader that ignored the pad would look for the next chunk one byte
  // early.
  if (cuerpo.size() & 1) b.push_back(0);
  return b;
}
Bytes chunk_largo(const char *id, const Bytes &cuerpo, std::uint32_t largo) {
  Bytes b;
  trozo(b, id, cuerpo, largo);
  return b;
}

// As little-endian 16-bit samples: 1, 32767, -32768 and -2.
const Bytes kMuestras = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80, 0xfe, 0xff};

TEST(CabeceraWav, FicherosBuenos) {
  struct Caso {
    const char *nombre;
    Bytes fichero;
    int canales, frec, bits;
    std::size_t bytes;
  };
  const Caso casos[] = {
      {"PCM", riff({chunk("fmt ", fmt(1, 1, 16000, 16)), chunk("data", kMuestras)}), 1, 16000, 16,
       8},
      {"extensible", riff({chunk("fmt ", fmt(1, 1, 8000, 16, true)), chunk("data", kMuestras)}), 1,
       8000, 16, 8},
      {"odd chunk before data",
       riff({chunk("fmt ", fmt(1, 2, 16000, 16)), chunk("LIST", Bytes{1, 2, 3}),
             chunk("data", kMuestras)}),
       2, 16000, 16, 8},
      // A recording whose data size was never filled in: the data is what the file holds.
      {"unfilled size",
       riff({chunk("fmt ", fmt(1, 1, 16000, 16)), chunk_largo("data", kMuestras, 0xFFFFFFFFu)}), 1,
       16000, 16, 8},
  };
  for (const Caso &c : casos) {
    sendrel::FormatoWav f;
    std::string error;
    ASSERT_TRUE(sendrel::es_wav(c.fichero.data(), c.fichero.size())) << c.nombre;
    ASSERT_TRUE(sendrel::lee_cabecera_wav(c.fichero.data(), c.fichero.size(), &f, &error))
        << c.nombre << ": " << error;
    EXPECT_EQ(f.canales, c.canales) << c.nombre;
    EXPECT_EQ(f.frecuencia, c.frec) << c.nombre;
    EXPECT_EQ(f.bits, c.bits) << c.nombre;
    EXPECT_EQ(f.bytes, c.bytes) << c.nombre;
    // The start is an offset from the beginning of the file. For plain PCM it is 12 + 24 + 8 = 44;
    // the extensible fmt moves it to 68.
    EXPECT_EQ(Bytes(c.fichero.begin() + f.inicio, c.fichero.begin() + f.inicio + f.bytes),
              kMuestras)
        << c.nombre;
  }
}

TEST(CabeceraWav, LosFicherosRotosSeRechazan) {
  Bytes cortado = riff({chunk("fmt ", fmt(1, 1, 16000, 16))});
  // The whole file has 36 bytes; cutting it to 30 leaves 10 of the 16 bytes that the fmt chunk
  // still declares.
  cortado.resize(30);
  const struct {
    const char *nombre;
    Bytes fichero;
    const char *error;
  } casos[] = {
      {"float samples", riff({chunk("fmt ", fmt(3, 1, 16000, 32)), chunk("data", kMuestras)}),
       "codificacion no PCM (3)"},
      {"extensible float", riff({chunk("fmt ", fmt(3, 1, 16000, 32, true)), chunk("data", kMuestras)}),
       "codificacion no PCM (3)"},
      {"no data", riff({chunk("fmt ", fmt(1, 1, 16000, 16))}), "falta el bloque data"},
      {"no fmt", riff({chunk("data", kMuestras)}), "bloque data antes del bloque fmt"},
      {"nothing", riff({}), "falta el bloque fmt"},
      {"fmt too short", riff({chunk("fmt ", Bytes(10, 0)), chunk("data", kMuestras)}),
       "bloque fmt incompleto"},
      {"fmt cut off", cortado, "bloque fmt incompleto"},
      {"huge chunk before data",
       riff({chunk("fmt ", fmt(1, 1, 16000, 16)), chunk_largo("junk", Bytes{1, 2}, 0xFFFFFFF0u)}),
       "falta el bloque data"},
  };
  // In the huge chunk case the body starts at 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, back
  // inside the file.
  for (const auto &c : casos) {
    sendrel::FormatoWav f;
    std::string error;
    EXPECT_FALSE(sendrel::lee_cabecera_wav(c.fichero.data(), c.fichero.size(), &f, &error))
        << c.nombre;
    // The exact text matters: for extensible float it must name the sub-format's 3, not the 0xFFFE
    // tag.
    EXPECT_EQ(error, c.error) << c.nombre;
  }
  const Bytes no_riff = {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  EXPECT_FALSE(sendrel::es_wav(no_riff.data(), no_riff.size()));
  EXPECT_FALSE(sendrel::es_wav(no_riff.data(), 4));
}

TEST(CabeceraWav, MuestrasDeDieciseisBits) {
  const Bytes b = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80, 0x42};  // trailing odd byte dropped
  EXPECT_EQ(sendrel::muestras_16(b.data(), b.size(), false), (std::vector<short>{1, 32767, -32768}));
  // With true the first byte of each pair is the high one: ff 7f reads as 0xFF7F, which is -129.
  EXPECT_EQ(sendrel::muestras_16(b.data(), b.size(), true), (std::vector<short>{256, -129, 128}));
}

}  // namespace
