// Spanish words said by eSpeak NG as 16 kHz WAV files, for the tests that train and evaluate
// models on a few seconds of speech.
#ifndef ZUVELA_TESTS_SINTESIS_PRUEBA_H
#define ZUVELA_TESTS_SINTESIS_PRUEBA_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orden_prueba.h"

namespace prueba_sintesis {

namespace fs = std::filesystem;

inline std::vector<int16_t> leer_pcm16(const std::string &ruta, int &frecuencia) {
  std::ifstream f(ruta, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(f)), {});
  frecuencia = 0;
  std::vector<int16_t> x;
  size_t p = 12;
  while (p + 8 <= b.size()) {
    uint32_t tam;
    std::memcpy(&tam, &b[p + 4], 4);
    if (b.compare(p, 4, "fmt ") == 0) std::memcpy(&frecuencia, &b[p + 12], 4);
    if (b.compare(p, 4, "data") == 0) {
      const size_t n = std::min<size_t>(tam, b.size() - p - 8) / 2;
      x.resize(n);
      std::memcpy(x.data(), &b[p + 8], n * 2);
      break;
    }
    p += 8 + tam + (tam & 1);
  }
  return x;
}

inline void escribir_wav16k(const std::string &ruta, const std::vector<int16_t> &x) {
  std::ofstream f(ruta, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + 2 * x.size());
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(16000);
  u32(32000);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(2 * x.size());
  f.write(reinterpret_cast<const char *>(x.data()), 2 * x.size());
}

// eSpeak NG speaks at 22 050 Hz: resample to 16 kHz, add 0.3 s of room noise at both ends and
// a little noise throughout (a microphone never gives digital silence).
inline bool sintetizar(const std::string &voz, int velocidad, const std::string &texto,
                const std::string &ruta, uint32_t semilla) {
  const std::string crudo = ruta + ".22k.wav";
  if (prueba_orden::EjecutarOrden("espeak-ng -v " + voz + " -s " + std::to_string(velocidad) + " -w '" + crudo +
               "' '" + texto + "' 2>&1").estado != 0)
    return false;
  int fr = 0;
  const std::vector<int16_t> x = leer_pcm16(crudo, fr);
  fs::remove(crudo);
  if (fr <= 0 || x.empty()) return false;
  const size_t n = static_cast<size_t>(x.size() * 16000.0 / fr);
  std::vector<int16_t> y(4800, 0);
  for (size_t i = 0; i < n; ++i) {
    const double pos = i * static_cast<double>(fr) / 16000.0;
    const size_t k = static_cast<size_t>(pos);
    const double a = pos - k, b = k + 1 < x.size() ? x[k + 1] : 0;
    y.push_back(static_cast<int16_t>((1 - a) * x[k] + a * b));
  }
  y.resize(y.size() + 4800, 0);
  for (auto &v : y) {
    semilla = semilla * 1664525u + 1013904223u;
    v = static_cast<int16_t>(std::clamp<int>(v + static_cast<int>(semilla >> 28) - 8, -32768, 32767));
  }
  escribir_wav16k(ruta, y);
  return true;
}

}  // namespace prueba_sintesis

#endif
