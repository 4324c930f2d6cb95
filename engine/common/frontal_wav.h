// Speech files for the front-end's command-line tool: 16-bit PCM RIFF/WAVE files, or raw
// headerless samples. Reads from a byte buffer, so any input, however malformed, is checked
// against its real size.
#ifndef SENDREL_FRONTAL_WAV_H
#define SENDREL_FRONTAL_WAV_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sendrel {

struct FormatoWav {
  int canales = 0;
  int frecuencia = 0;      // Hz
  int bits = 0;
  std::size_t inicio = 0;  // offset of the first sample in the buffer
  std::size_t bytes = 0;   // bytes of sample data (clipped to what the buffer holds)
};

// True when the buffer starts like a RIFF/WAVE file.
bool es_wav(const unsigned char *datos, std::size_t n);

// Parses the header of a RIFF/WAVE buffer. Accepts integer PCM (plain or extensible) of any
// channel count and rate and reports them; false with a message in `error` for anything it
// cannot read as integer PCM (no fmt or data chunk, other encodings, truncated chunks).
bool lee_cabecera_wav(const unsigned char *datos, std::size_t n, FormatoWav *f,
                       std::string *error);

// The 44-byte header of a 16-bit mono PCM file at `frecuencia` Hz holding `bytes_datos` bytes of
// samples (what every WAV file the engine writes starts with).
constexpr std::size_t kBytesCabeceraWav = 44;
void escribe_cabecera_wav(unsigned char *h, int frecuencia, std::uint32_t bytes_datos);

// 16-bit samples of a byte run: little-endian, or big-endian with `big_endian`; a trailing odd
// byte is dropped.
std::vector<short> muestras_16(const unsigned char *datos, std::size_t n, bool big_endian);

}  // namespace sendrel

#endif
