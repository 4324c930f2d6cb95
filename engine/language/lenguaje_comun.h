// Small helpers shared by the grammar and vocabulary code: C allocations for the exported
// records (released with free by the free_ operations), whole-file reading through the path
// helper, and whitespace tokens.
#ifndef SENDREL_LENGUAJE_COMUN_H
#define SENDREL_LENGUAJE_COMUN_H

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace sendrel {

// calloc of n records (at least one byte), throwing std::bad_alloc when memory runs out. The
// exported functions catch it and fail their load.
template <class T>
T *nuevo_c(std::size_t n) {
  void *p = std::calloc(n ? n : 1, sizeof(T));
  if (!p) throw std::bad_alloc();
  return static_cast<T *>(p);
}

// malloc'd copy of a text.
char *copia_c(std::string_view s);

// The whole file, read through lee_fichero_acotado (a regular file or a pipe of at most
// kMaxFicheroTexto bytes). False when it cannot be read; `motivo` (may be null) then gets the
// reason as a text ("no existe", "es una carpeta", ...) and `falta` whether the file is missing.
bool lee_texto_fichero(const char *ruta, std::string &texto, std::string *motivo = nullptr,
                       bool *falta = nullptr);

// Bytes of whitespace as scanf sees it (blank, tab, line feed, vertical tab, form feed, CR).
inline bool es_espacio(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whitespace-delimited tokens of a text, read one at a time.
class LectorFichas {
 public:
  explicit LectorFichas(std::string_view texto, std::size_t pos = 0) : t_(texto), p_(pos) {}
  // The next token, or false at the end of the text.
  bool siguiente(std::string_view &ficha);
  // The next token without taking it.
  bool mira(std::string_view &ficha);
  std::size_t posicion() const { return p_; }
  bool queda_algo();  // another token follows

 private:
  std::string_view t_;
  std::size_t p_;
};

// Whole-token numbers: an integer (optional sign, digits, within int range) and a finite real
// as strtod reads it in the C locale.
bool es_entero(std::string_view s, int &valor);
bool es_real(std::string_view s, double &valor);

// log10 of a probability; 0 (or less) gives -1e10, an arc that can never be taken.
float log_prob(double p);

}  // namespace sendrel

#endif
