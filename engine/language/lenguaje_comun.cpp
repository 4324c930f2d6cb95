/*
 * Backs the language code with text copies, whole-file reads, whitespace tokens and number
 * conversion. LectorFichas holds a view and one byte position: siguiente advances it, mira
 * restores it, and queda_algo relies on mira. Tokens are views into the reader's text, so that
 * text must outlive them. The number parsers write their result only on success.
 */
#include "lenguaje_comun.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ruta_nativa.h"

namespace sendrel {

// The view need not end in a zero byte, so its length drives the copy and the terminator is added
// by hand.
char *copia_c(std::string_view s) {
  char *c = nuevo_c<char>(s.size() + 1);
  std::memcpy(c, s.data(), s.size());
  c[s.size()] = '\0';
  return c;
}

bool lee_texto_fichero(const char *ruta, std::string &texto, std::string *motivo, bool *falta) {
  MotivoLectura m;
  int error = 0;
  const bool bien = lee_fichero_acotado(ruta, kMaxFicheroTexto, texto, &m, &error);
  if (motivo) *motivo = bien ? std::string() : texto_motivo(m, error);
  if (falta) *falta = m == MotivoLectura::no_existe;
  return bien;
}

bool LectorFichas::siguiente(std::string_view &ficha) {
  while (p_ < t_.size() && es_espacio(static_cast<unsigned char>(t_[p_]))) ++p_;
  if (p_ >= t_.size()) return false;
  std::size_t inicio = p_;
  while (p_ < t_.size() && !es_espacio(static_cast<unsigned char>(t_[p_]))) ++p_;
  ficha = t_.substr(inicio, p_ - inicio);
  return true;
}

bool LectorFichas::mira(std::string_view &ficha) {
  std::size_t guardada = p_;
  bool hay = siguiente(ficha);
  p_ = guardada;
  return hay;
}

bool LectorFichas::queda_algo() {
  std::string_view f;
  return mira(f);
}

bool es_entero(std::string_view s, int &valor) {
  // At most 12 characters keep v well inside long long, so the int range can wait until after the
  // loop.
  if (s.empty() || s.size() > 12) return false;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') i = 1;
  if (i == s.size()) return false;
  long long v = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    v = v * 10 + (s[k] - '0');
  }
  if (s[0] == '-') v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  valor = static_cast<int>(v);
  return true;
}

bool es_real(std::string_view s, double &valor) {
  // from_chars reads the C format whatever locale the program has chosen (a Spanish locale
  // would otherwise expect a decimal comma).
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double v = 0;
  auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars may stop early ("12x") and accepts "inf" and "nan", hence the end and finiteness
  // tests.
  if (ec != std::errc() || fin != s.data() + s.size() || !std::isfinite(v)) return false;
  valor = v;
  return true;
}

float log_prob(double p) {
  // Written as a negation so that NaN takes this branch too.
  if (!(p > 0.0)) return -1e10f;
  return static_cast<float>(std::log10(p));
}

}  // namespace sendrel
