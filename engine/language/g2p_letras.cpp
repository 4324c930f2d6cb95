// Letters, classes and character groups of the converter's alphabet.
#include "g2p.h"

namespace sendrel::g2p {

namespace {

bool vocal_simple(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}
bool vocal_debil(char c) { return c == 'i' || c == 'u'; }

} // namespace

// The double quote counts as a blank, so a quoted word still has only blanks around it and
// solo_blancos stays true in silabificar.
bool es_blanco(char c) { return c == ' ' || c == '\t' || c == '"' || c == '\n'; }

// Returns 0 where no punctuation starts. A bare apostrophe also gives 0, because it is the stress
// mark and must stay inside its word; only '! and '? are taken as two-byte marks.
int longitud_puntuacion(const char *p, const char *fin) {
  if (p >= fin) return 0;
  switch (*p) {
  case ',': case ';': case '.': case ':': case '(': case ')': case '!': case '?':
  case '#': case '*': case '/': case '@':
    return 1;
  case '\'':
    return (p + 1 < fin && (p[1] == '!' || p[1] == '?')) ? 2 : 0;
  default:
    return 0;
  }
}

// Reads the longest letter at p, looking at most two bytes ahead and never past fin. A result with
// longitud 0 means no letter starts here. For example, "h'ue" first gives an accented u of length
// 3 with con_h set.
Letra lee_letra(const char *p, const char *fin) {
  Letra l;
  if (p >= fin) return l;
  const char c = *p;
  const char s = p + 1 < fin ? p[1] : '\0';
  const char t = p + 2 < fin ? p[2] : '\0';
  auto vocal = [&l](char v, int longitud, bool acentuada, bool con_h) {
    l.longitud = static_cast<std::uint8_t>(longitud);
    l.id = v;
    l.acentuada = acentuada;
    l.con_h = con_h;
    // An accented i or u carries the stress, so it is a syllable nucleus like a, e, o.
    l.clase = (vocal_debil(v) && !acentuada) ? Clase::VocalDebil : Clase::VocalFuerte;
    return l;
  };
  auto consonante = [&l](char id, int longitud) {
    l.longitud = static_cast<std::uint8_t>(longitud);
    l.id = id;
    l.clase = Clase::Consonante;
    return l;
  };
  if (vocal_simple(c)) return vocal(c, 1, false, false);
  switch (c) {
  case '\'':
    if (vocal_simple(s)) return vocal(s, 2, true, false);
    return l;
  case '~':
    if (s == 'n') return consonante('N', 2);
    if (s == 'u') {
      vocal('U', 2, false, false);
      // vocal() has just classed 'U' as strong, since vocal_debil knows only i and u. It must be
      // weak to share a syllable with the vowel beside it.
      l.clase = Clase::VocalDebil;
      return l;
    }
    return l;
  case 'h':
    if (vocal_simple(s)) return vocal(s, 2, false, true);
    if (s == '\'' && vocal_simple(t)) return vocal(t, 3, true, true);
    return l; // h exists only joined to the vowel after it
  case 'c':
    return s == 'h' ? consonante('C', 2) : consonante('c', 1);
  case 'l':
    return s == 'l' ? consonante('L', 2) : consonante('l', 1);
  case 'r':
    return s == 'r' ? consonante('R', 2) : consonante('r', 1);
  case 'q':
    // The u is swallowed here, so "que" is q plus e with a single vowel. The u of "gu" stays a
    // token of its own and is silenced later.
    return s == 'u' ? consonante('q', 2) : l;
  case 'b': case 'd': case 'f': case 'g': case 'j': case 'k': case 'm': case 'n': case 'p':
  case 's': case 't': case 'v': case 'w': case 'x': case 'y': case 'z':
    return consonante(c, 1);
  default:
    return l;
  }
}

// Offsets are bytes from the start of palabra. After a false return fichas holds only the tokens
// before the bad byte; an empty word gives true and no tokens.
bool tokenizar(std::string_view palabra, std::vector<Ficha> &fichas) {
  fichas.clear();
  const char *inicio = palabra.data();
  const char *fin = inicio + palabra.size();
  const char *p = inicio;
  while (p < fin) {
    Ficha f;
    f.inicio = static_cast<std::uint32_t>(p - inicio);
    if (*p == '-') {
      f.letra.longitud = 1;
      f.letra.clase = Clase::Guion;
      f.letra.id = '-';
    } else {
      f.letra = lee_letra(p, fin);
      // A zero length would also leave p where it is and the loop would not end.
      if (f.letra.longitud == 0) return false;
    }
    fichas.push_back(f);
    p += f.letra.longitud;
  }
  return true;
}

// Takes token ids, not raw characters, so 'L' (ll) and 'R' (rr) form no cluster. "tl" counts as an
// onset, "dl" does not: a-tle-ta.
bool es_grupo_inicial(char c1, char c2) {
  if (c2 == 'l')
    return c1 == 'b' || c1 == 'c' || c1 == 'k' || c1 == 'f' || c1 == 'g' || c1 == 'p' ||
           c1 == 't';
  if (c2 == 'r')
    return c1 == 'b' || c1 == 'c' || c1 == 'k' || c1 == 'd' || c1 == 'f' || c1 == 'g' ||
           c1 == 'p' || c1 == 't';
  return false;
}

} // namespace sendrel::g2p
