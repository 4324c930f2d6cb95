#include "texto1252.h"

namespace quorvel {

char Minuscula1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 0x20);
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

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Minuscula1252(a[i]) != Minuscula1252(b[i])) return false;
  return true;
}

namespace {
char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }
}  // namespace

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
    if (ancho > 0 && r.size() - inicio >= ancho) {
      const std::size_t blanco = r.rfind(' ');
      if (c == ' ') {
        r += '\n';  // the blank itself becomes the break
        inicio = r.size();
        continue;
      }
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
