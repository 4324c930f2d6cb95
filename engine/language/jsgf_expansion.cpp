// Parser of rule expansions.
#include "jsgf_expansion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sendrel::jsgf {

namespace {

// Letters of words: A-Z, a-z, 0-9 and the Latin-1 letters Á É Í Ñ Ó Ú Ü á é í ñ ó ú ü.
bool letra_palabra(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case 0xC1: case 0xC9: case 0xCD: case 0xD1: case 0xD3: case 0xDA: case 0xDC:
    case 0xE1: case 0xE9: case 0xED: case 0xF1: case 0xF3: case 0xFA: case 0xFC:
      return true;
    default:
      return false;
  }
}

// Once a word has started, '!', '-' and '?' continue it.
bool sigue_palabra(unsigned char c) { return letra_palabra(c) || c == '!' || c == '-' || c == '?'; }

// strchr() also finds the terminating '\0' of the list, hence the second test. The blank counts as
// an operator here.
bool operador(char c) { return std::strchr(" |()[]<>*+{}/", c) != nullptr && c != '\0'; }

// Recursive descent over one rule body. All nesting levels share the cursor p_, and each
// expansion() call reads up to and including its own closer. The text is only viewed, so it must
// outlive the object.
class Analizador {
 public:
  Analizador(std::string_view s, int max) : s_(s), max_(max) {}

  bool con_error() const { return error_; }

  // Reports the text of a construct that is not valid; the whole body is then refused.
  void no_valido(std::string_view texto, const char *por_que) {
    // Only the first error is printed. The flag stays set, and expansion() looks at it on each
    // turn to stop reading.
    if (!error_)
      std::printf("Fichero de entrada no valido (%s):\n\n%.*s\n\n", por_que,
                  static_cast<int>(texto.size()), texto.data());
    error_ = true;
  }

  bool expansion(char cierre, Expansion &e, int profundidad) {
    // False means only that the nesting is too deep; a syntax error returns true with error_ set.
    // The rule body itself is depth 0, so max_ nested groups are still accepted.
    if (profundidad > max_) return false;
    // There is at least one alternative from the start, so back() is valid, and "()" or "a |"
    // yields an alternative without items.
    e.alternativas.emplace_back();
    bool peso_pendiente = false;
    double peso = 1.0;
    std::size_t inicio_peso = 0;
    auto termina_alternativa = [&]() {
      if (peso_pendiente) no_valido(s_.substr(inicio_peso, p_ - inicio_peso), "peso sin elemento");
      peso_pendiente = false;
    };
    for (;;) {
      if (error_) return true;
      while (p_ < s_.size() && s_[p_] == ' ') ++p_;
      if (p_ >= s_.size()) {
        termina_alternativa();
        if (cierre) no_valido(s_, cierre == ')' ? "falta ')'" : "falta ']'");
        return true;
      }
      const char c = s_[p_];
      // Fetched again on each turn, because adding an alternative may move the earlier ones.
      Alternativa &alt = e.alternativas.back();
      // Tested before the stray closers below: in "(a]" the ']' is not the closer awaited, so it
      // is refused there.
      if (c == cierre) {
        ++p_;
        termina_alternativa();
        return true;
      }
      if (c == '|') {
        ++p_;
        termina_alternativa();
        e.alternativas.emplace_back();
        continue;
      }
      if (c == ')' || c == ']' || c == '>' || c == '}') {
        no_valido(s_.substr(p_), "cierre sin apertura");
        ++p_;
        continue;
      }
      if (c == '{') {
        // The tag: everything up to the end of the alternative (items after it are dropped).
        std::size_t q = fin_alternativa(p_, cierre);
        std::string_view t = s_.substr(p_, q - p_);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        if (!llaves_cerradas(t)) no_valido(t, "falta '}'");
        if (!alt.con_tag) {
          alt.con_tag = true;
          alt.tag = std::string(t);
        }
        p_ = q;
        continue;
      }
      if (c == '/') {
        std::size_t q = s_.find('/', p_ + 1);
        double v = 0;
        std::string_view num = q == std::string_view::npos ? s_.substr(p_) : s_.substr(p_ + 1, q - p_ - 1);
        while (!num.empty() && num.front() == ' ') num.remove_prefix(1);
        while (!num.empty() && num.back() == ' ') num.remove_suffix(1);
        // from_chars() takes '.' as the decimal point in any locale and skips no blanks, hence the
        // trimming above. The end pointer refuses "0.5x", and isfinite() refuses "inf" and "nan",
        // which it would parse. Zero is accepted.
        auto [fin, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
        if (q == std::string_view::npos || num.empty() || ec != std::errc() ||
            fin != num.data() + num.size() || !std::isfinite(v) || v < 0) {
          no_valido(q == std::string_view::npos ? s_.substr(p_) : s_.substr(p_, q - p_ + 1),
                    "peso no valido");
          p_ = q == std::string_view::npos ? s_.size() : q + 1;
          continue;
        }
        if (peso_pendiente) no_valido(s_.substr(inicio_peso, p_ - inicio_peso), "dos pesos seguidos");
        peso_pendiente = true;
        peso = v;
        inicio_peso = p_;
        p_ = q + 1;
        continue;
      }
      if (c == '*' || c == '+') {
        // An item takes one repetition sign, so "a+*" is refused, as is a sign right after '|',
        // where the new alternative has no items yet.
        if (!alt.items.empty() && alt.items.back().repeticion == 0)
          alt.items.back().repeticion = c;
        else
          no_valido(s_.substr(p_), "repeticion sin elemento");
        ++p_;
        continue;
      }
      Item it;
      if (c == '<') {
        std::size_t q = s_.find('>', p_);
        if (q == std::string_view::npos || q == p_ + 1) {
          no_valido(s_.substr(p_), q == std::string_view::npos ? "falta '>'" : "referencia vacia");
          p_ = s_.size();
          continue;
        }
        it.tipo = Item::Tipo::referencia;
        // The name is kept as written, prefix included, since the scope's map of imported rules
        // has "pkg.rule" among its keys.
        it.texto = std::string(s_.substr(p_ + 1, q - p_ - 1));
        p_ = q + 1;
      } else if (c == '"') {
        // A quoted token: one word, its text with blanks collapsed.
        std::size_t q = s_.find('"', p_ + 1);
        if (q == std::string_view::npos) {
          no_valido(s_.substr(p_), "comillas sin cerrar");
          p_ = s_.size();
          continue;
        }
        it.tipo = Item::Tipo::palabra;
        for (char ch : s_.substr(p_ + 1, q - p_ - 1)) {
          // Drops leading blanks and repeated ones; at most one is left at the end for the line
          // after the loop. "  buenos   dias " becomes "buenos dias".
          if (ch == ' ' && (it.texto.empty() || it.texto.back() == ' ')) continue;
          it.texto.push_back(ch);
        }
        if (!it.texto.empty() && it.texto.back() == ' ') it.texto.pop_back();
        if (it.texto.empty()) no_valido(s_.substr(p_, q - p_ + 1), "comillas vacias");
        p_ = q + 1;
      } else if (c == '(' || c == '[') {
        ++p_;
        it.tipo = c == '(' ? Item::Tipo::grupo : Item::Tipo::opcional;
        it.hijo = std::make_unique<Expansion>();
        // The nested call consumes the closer. It fills the child's own alternatives, so `alt`
        // remains valid for the push_back below.
        if (!expansion(c == '(' ? ')' : ']', *it.hijo, profundidad + 1)) return false;
      } else {
        it.tipo = Item::Tipo::palabra;
        it.texto = palabra();
        if (peso_pendiente) {
          // A weight before plain words makes them one word, joined by single blanks.
          for (;;) {
            std::size_t q = p_;
            while (q < s_.size() && s_[q] == ' ') ++q;
            // p_ has not moved past the blanks yet, so the main loop carries on from the end of
            // the last joined word. "/2/ buenos dias | adios" gives the single word "buenos dias"
            // with weight 2.
            if (q >= s_.size() || operador(s_[q])) break;
            p_ = q;
            it.texto += ' ';
            it.texto += palabra();
          }
        }
      }
      if (peso_pendiente) {
        it.con_peso = true;
        it.peso = peso;
        peso_pendiente = false;
      }
      alt.items.push_back(std::move(it));
    }
  }

 private:
  // A word: a run of word letters (then '!', '-', '?' too), or any other single character.
  std::string palabra() {
    std::size_t i = p_;
    if (letra_palabra(static_cast<unsigned char>(s_[i]))) {
      while (i < s_.size() && sigue_palabra(static_cast<unsigned char>(s_[i]))) ++i;
    } else {
      // Taking at least one character guarantees that the caller's loop advances. A '-' that
      // starts a word stands alone: "-a" is read as "-" and "a".
      ++i;
    }
    std::string w(s_.substr(p_, i - p_));
    p_ = i;
    return w;
  }

  // Every '{' of a tag text has its '}'.
  static bool llaves_cerradas(std::string_view t) {
    // "{a {b}" ends with one brace open and is refused; a '}' too many is ignored.
    int llaves = 0;
    for (char c : t) {
      if (c == '{') ++llaves;
      else if (c == '}' && llaves > 0) --llaves;
    }
    return llaves == 0;
  }

  // End of the alternative that starts a tag at `p`: the next '|' or group closer outside any
  // braces, brackets or parentheses.
  std::size_t fin_alternativa(std::size_t p, char cierre) const {
    // In "{x|y} (b | c) | d" the first '|' is inside braces and the second inside a group, so the
    // alternative ends at the third. That character is left for expansion() to read.
    int llaves = 0, grupos = 0;
    for (std::size_t q = p; q < s_.size(); ++q) {
      char c = s_[q];
      if (c == '{') ++llaves;
      else if (c == '}') { if (llaves > 0) --llaves; }
      else if (llaves == 0) {
        if (c == '(' || c == '[') ++grupos;
        else if ((c == ')' || c == ']') && grupos > 0) --grupos;
        else if (grupos == 0 && (c == '|' || (cierre && c == cierre))) return q;
      }
    }
    // An unclosed '{' hides every later '|' and closer, so the tag runs to the end of the text and
    // llaves_cerradas() then refuses it.
    return s_.size();
  }

  std::string_view s_;
  std::size_t p_ = 0;
  int max_;
  bool error_ = false;
};

}  // namespace

// On failure `salida` may hold a partly filled tree, so it is of use only when the result is true.
bool analiza_expansion(std::string_view texto, Expansion &salida, int max_anidamiento) {
  Analizador a(texto, max_anidamiento);
  salida.alternativas.clear();
  // The '\0' stands for no closer: the body ends with the text, and a ')' or ']' met at this level
  // is refused.
  if (!a.expansion('\0', salida, 0)) {
    std::printf("ERROR: la regla anida mas de %d grupos\n", max_anidamiento);
    return false;
  }
  return !a.con_error();
}

}  // namespace sendrel::jsgf
