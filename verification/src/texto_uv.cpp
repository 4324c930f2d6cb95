// Tokens and numbers of the verifier's text files. Numbers are parsed without the C locale
// (the application may run under a locale whose decimal separator is a comma).
#include <charconv>
#include <cmath>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

bool es_blanco(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool Tokens::siguiente(std::string_view &token) {
  while (pos_ < texto_.size() && es_blanco(texto_[pos_])) ++pos_;
  if (pos_ >= texto_.size()) return false;
  size_t inicio = pos_;
  while (pos_ < texto_.size() && !es_blanco(texto_[pos_])) ++pos_;
  token = texto_.substr(inicio, pos_ - inicio);
  return true;
}

bool a_real(std::string_view token, double &valor) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty() || token[0] == '+') return false;
  const char *fin = token.data() + token.size();
  auto [p, ec] = std::from_chars(token.data(), fin, valor);
  return ec == std::errc() && p == fin && std::isfinite(valor);
}

bool a_entero(std::string_view token, int &valor) {
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  if (token.empty() || token[0] == '+') return false;
  const char *fin = token.data() + token.size();
  auto [p, ec] = std::from_chars(token.data(), fin, valor);
  return ec == std::errc() && p == fin;
}

void copia_texto(char *destino, size_t tam, std::string_view origen) {
  if (tam == 0) return;
  size_t n = origen.size() < tam - 1 ? origen.size() : tam - 1;
  std::memcpy(destino, origen.data(), n);
  destino[n] = '\0';
}

}  // namespace vesquil
