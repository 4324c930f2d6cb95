/*
 * Converts text between Windows-1252 and UTF-8, and folds case, compares, classifies and wraps
 * text that is already in 1252. One table of the code points of 0x80..0x9F serves both directions
 * of the conversion; the bytes from 0xA0 up equal their code points and need none. A strict UTF-8
 * decoder decides whether text is UTF-8 at all, and the conversion to 1252 relies on that answer
 * before it decodes. The remaining functions count one byte as one character, so UTF-8 text has to
 * be converted before it reaches them.
 */
#include "texto1252.h"

namespace quorvel {

namespace {

// Code points of 0x80..0x9F in Windows-1252 (0 where the table has no character).
constexpr char16_t kAltos1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of the UTF-8 sequence at texto[i] and its length; 0 as length when the bytes
// there are not UTF-8 (cut short, overlong, a surrogate, past U+10FFFF).
std::size_t LeerUtf8(std::string_view texto, std::size_t i, char32_t &u) {
  const auto c = static_cast<unsigned char>(texto[i]);
  std::size_t n;
  if (c < 0x80) {
    u = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    u = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    u = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    u = c & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads n - 1 bytes past i without further checks.
  if (i + n > texto.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(texto[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    u = (u << 6) | (d & 0x3F);
  }
  // Two-byte forms need no test here, as lead bytes C0 and C1 were refused above. E0 80 80 decodes
  // to 0, below 0x800, and is refused as overlong.
  if ((n == 3 && u < 0x800) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)) ||
      (u >= 0xD800 && u <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

std::string Utf8De1252(std::string_view texto) {
  std::string r;
  r.reserve(texto.size() + 8);
  for (char ch : texto) {
    const auto c = static_cast<unsigned char>(ch);
    char32_t cp = c;
    // A byte the table leaves empty, such as 0x81, becomes '?', so it does not survive a round
    // trip.
    if (c >= 0x80 && c < 0xA0) cp = kAltos1252[c - 0x80] ? kAltos1252[c - 0x80] : U'?';
    if (cp < 0x80) {
      r += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // 0xF1 (ñ) gives C3 B1.
      r += static_cast<char>(0xC0 | (cp >> 6));
      r += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are enough, since the table's entries are 16-bit: 0x80 (€) is U+20AC and gives
      // E2 82 AC.
      r += static_cast<char>(0xE0 | (cp >> 12));
      r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      r += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return r;
}

bool EsUtf8(std::string_view texto) {
  char32_t u;
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t n = LeerUtf8(texto, i, u);
    // Also keeps the loop from standing still on a length of 0. Empty text counts as UTF-8.
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string A1252DeUtf8(std::string_view texto, char sustituto) {
  // The choice is made for the whole text: a single invalid byte leaves all of it unchanged, valid
  // sequences included.
  if (!EsUtf8(texto)) return std::string(texto);
  std::string r;
  r.reserve(texto.size());
  char32_t u;
  for (std::size_t i = 0; i < texto.size();) {
    i += LeerUtf8(texto, i, u);
    // U+0080..U+009F are left out because those byte values mean other characters in 1252; they
    // find no table entry and become sustituto.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      r += static_cast<char>(u);
      continue;
    }
    char c = sustituto;
    for (int k = 0; k < 32; ++k)
      if (kAltos1252[k] != 0 && kAltos1252[k] == u) c = static_cast<char>(0x80 + k);
    r += c;
  }
  return r;
}

char Minuscula1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
  // 0xD7 is the multiplication sign; adding 0x20 would turn it into the division sign, 0xF7.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
  switch (u) {
    case 0x8A: return '\x9A';  // Š
    case 0x8C: return '\x9C';  // Œ
    case 0x8E: return '\x9E';  // Ž
    case 0x9F: return '\xFF';  // Ÿ
    default: return c;
  }
}

char Mayuscula1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // ß (0xDF) has no one-byte capital and stays.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A: return '\x8A';
    case 0x9C: return '\x8C';
    case 0x9E: return '\x8E';
    case 0xFF: return '\x9F';
    default: return c;
  }
}

std::string Minusculas1252(std::string_view texto) {
  std::string r(texto);
  for (char &c : r) c = Minuscula1252(c);
  return r;
}

std::string Mayusculas1252(std::string_view texto) {
  std::string r(texto);
  for (char &c : r) c = Mayuscula1252(c);
  return r;
}

// Sizes can be compared first because folding never changes the length.
bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Minuscula1252(a[i]) != Minuscula1252(b[i])) return false;
  return true;
}

namespace {
char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }
}  // namespace

// Bytes above 127 must match exactly, so Ñ and ñ differ here.
bool IgualesSinMayusculasAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (MinusculaAscii(a[i]) != MinusculaAscii(b[i])) return false;
  return true;
}

bool EsLetraEspanola(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  switch (c) {
    case l1252::a_aguda: case l1252::e_aguda: case l1252::i_aguda: case l1252::o_aguda:
    case l1252::u_aguda: case l1252::u_dieresis: case l1252::enie:
    case l1252::A_aguda: case l1252::E_aguda: case l1252::I_aguda: case l1252::O_aguda:
    case l1252::U_aguda: case l1252::U_dieresis: case l1252::ENIE:
      return true;
    default:
      return false;
  }
}

bool TerminaEn(std::string_view texto, std::string_view fin) {
  // The size test must stay first: otherwise the subtraction would wrap and substr would throw.
  // Letter case counts.
  return texto.size() >= fin.size() && texto.substr(texto.size() - fin.size()) == fin;
}

std::string EnvolverTexto(std::string_view texto, std::size_t ancho) {
  std::string r;
  r.reserve(texto.size() + (ancho ? texto.size() / ancho : 0) + 1);
  std::size_t inicio = 0;  // where the current line starts in r
  for (char c : texto) {
    if (c == '\n') {
      r += c;
      inicio = r.size();
      continue;
    }
    // Checked before c is added, so a line holds at most ancho bytes; 0 turns wrapping off. With
    // ancho 5, "hola mundo" is full when 'm' arrives, the blank at 4 becomes the break, and inicio
    // moves to 5.
    if (ancho > 0 && r.size() - inicio >= ancho) {
      const std::size_t blanco = r.rfind(' ');
      if (c == ' ') {
        r += '\n';  // the blank itself becomes the break
        inicio = r.size();
        continue;
      }
      // rfind searches all of r, so the blank may belong to an earlier line; one at inicio itself
      // would only leave an empty line.
      if (blanco != std::string::npos && blanco > inicio) {
        r[blanco] = '\n';
        inicio = blanco + 1;
      } else {
        r += '\n';  // a word longer than a line is cut
        inicio = r.size();
      }
    }
    r += c;
  }
  return r;
}

}  // namespace quorvel
