// Text as people type it (Windows-1252 or UTF-8, accents, capitals) turned into the
// converter's spelling, the same way grammar words are converted before transcription.
#include "g2p.h"

namespace sendrel::g2p {

void ortografia_conversor(std::string_view cp1252, std::string &salida) {
  salida.clear();
  salida.reserve(cp1252.size() + 8);
  for (unsigned char c : cp1252) {
    switch (c) {
    case '_': break;
    case 0xC1: case 0xE1: salida.append("'a"); break; // Á á
    case 0xC9: case 0xE9: salida.append("'e"); break; // É é
    case 0xCD: case 0xED: salida.append("'i"); break; // Í í
    case 0xD3: case 0xF3: salida.append("'o"); break; // Ó ó
    case 0xDA: case 0xFA: salida.append("'u"); break; // Ú ú
    case 0xD1: case 0xF1: salida.append("~n"); break; // Ñ ñ
    case 0xDC: case 0xFC: salida.append("~u"); break; // Ü ü
    default: salida.push_back(static_cast<char>(c));
    }
  }
}

namespace {

// Windows-1252 byte for a Unicode code point, or 0 when it has none.
unsigned char byte_windows1252(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
  // 0x80..0x9F of Windows-1252
  static constexpr char32_t kAltos[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  for (int i = 0; i < 32; ++i)
    if (kAltos[i] != 0 && kAltos[i] == u) return static_cast<unsigned char>(0x80 + i);
  return 0;
}

// Decodes valid UTF-8 into code points; false when the bytes are not UTF-8.
bool decodificar_utf8(std::string_view s, std::u32string &cp) {
  cp.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    char32_t u;
    if (c < 0x80) {
      n = 0;
      u = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      u = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      u = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      u = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(n) >= s.size()) return false; // cut short
    for (int k = 1; k <= n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      u = (u << 6) | (d & 0x3F);
    }
    // overlong forms, surrogates and values past U+10FFFF are not UTF-8
    if ((n == 2 && u < 0x800) || (n == 3 && (u < 0x10000 || u > 0x10FFFF)) ||
        (u >= 0xD800 && u <= 0xDFFF))
      return false;
    cp.push_back(u);
    i += static_cast<std::size_t>(n) + 1;
  }
  return true;
}

} // namespace

void a_windows1252(std::string_view texto, std::string &salida) {
  salida.clear();
  bool ascii = true;
  for (unsigned char c : texto)
    if (c >= 0x80) ascii = false;
  std::u32string cp;
  if (ascii || !decodificar_utf8(texto, cp)) {
    salida.assign(texto);
    return;
  }
  for (char32_t u : cp) {
    const unsigned char b = byte_windows1252(u);
    salida.push_back(b ? static_cast<char>(b) : '?');
  }
}

void preparar_para_conversor(std::string_view texto, std::string &salida) {
  std::string cp1252;
  a_windows1252(texto, cp1252);
  ortografia_conversor(cp1252, salida);
  for (char &c : salida)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

} // namespace sendrel::g2p
