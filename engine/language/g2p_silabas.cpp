// Stage 1: the orthographic text (TxtOrt) cut into groups, every word split into syllables
// with '-' (SilOrt).
//
// Vowel sequences: every strong vowel is a nucleus of its own; a weak vowel joins a strong
// neighbour (the following one when it stands between two); weak vowels that touch no strong
// vowel are syllables of their own, except that a sequence of exactly two weak vowels is one
// syllable. Consonants between vowels: one goes to the next syllable; two are split unless they
// form an onset cluster; of three or more the next syllable takes the last one, or the last two
// when they form an onset cluster.
#include <cstdio>

#include "g2p.h"

namespace sendrel::g2p {

namespace {

thread_local std::vector<Ficha> fichas_pieza;
thread_local std::vector<bool> cortes;
thread_local std::vector<int> nucleo;

bool es_vocal(const Letra &l) {
  return l.clase == Clase::VocalFuerte || l.clase == Clase::VocalDebil;
}

// Marks in `cortes` (one flag per token: a syllable starts before it) the boundaries inside
// the vowel run fichas[a..b).
void cortar_vocales(const std::vector<Ficha> &fichas, std::size_t a, std::size_t b) {
  const std::size_t m = b - a;
  if (m < 2) return;
  nucleo.assign(m, -1);
  bool hay_fuerte = false;
  for (std::size_t k = 0; k < m; ++k) {
    if (fichas[a + k].letra.clase == Clase::VocalFuerte) {
      nucleo[k] = static_cast<int>(k);
      hay_fuerte = true;
    }
  }
  if (!hay_fuerte) {
    if (m == 2) return; // two weak vowels: one syllable (ciu-dad, cui-da-do)
    for (std::size_t k = 1; k < m; ++k) cortes[a + k] = true;
    return;
  }
  for (std::size_t k = 0; k < m; ++k) {
    if (nucleo[k] >= 0) continue;
    const bool izq = k > 0 && fichas[a + k - 1].letra.clase == Clase::VocalFuerte;
    const bool der = k + 1 < m && fichas[a + k + 1].letra.clase == Clase::VocalFuerte;
    if (der)
      nucleo[k] = static_cast<int>(k + 1); // between two strong vowels it joins the following
    else if (izq)
      nucleo[k] = static_cast<int>(k - 1);
    else
      nucleo[k] = static_cast<int>(k); // touches no strong vowel
  }
  for (std::size_t k = 1; k < m; ++k)
    if (nucleo[k] != nucleo[k - 1]) cortes[a + k] = true;
}

// Syllabifies one hyphen-free piece of a word and appends it to `salida`.
void silabificar_pieza(std::string_view pieza, std::string &salida) {
  tokenizar(pieza, fichas_pieza); // the caller has checked the letters
  const auto &f = fichas_pieza;
  const std::size_t n = f.size();
  cortes.assign(n, false);

  std::size_t fin_vocales_previas = 0; // one past the previous vowel run, 0 before the first
  bool hubo_vocal = false;
  std::size_t i = 0;
  while (i < n) {
    if (!es_vocal(f[i].letra)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && es_vocal(f[j].letra)) ++j;
    if (hubo_vocal) {
      // consonants f[fin_vocales_previas .. i) lie between two vowel runs
      const std::size_t c0 = fin_vocales_previas;
      const std::size_t nc = i - c0;
      std::size_t corte;
      if (nc == 1)
        corte = c0;
      else if (nc == 2)
        corte = es_grupo_inicial(f[c0].letra.id, f[c0 + 1].letra.id) ? c0 : c0 + 1;
      else
        corte = es_grupo_inicial(f[i - 2].letra.id, f[i - 1].letra.id) ? i - 2 : i - 1;
      cortes[corte] = true;
    }
    cortar_vocales(f, i, j);
    hubo_vocal = true;
    fin_vocales_previas = j;
    i = j;
  }

  for (std::size_t k = 0; k < n; ++k) {
    if (cortes[k]) salida.push_back('-');
    salida.append(pieza.substr(f[k].inicio, f[k].letra.longitud));
  }
}

bool contiene_letra(std::string_view s) {
  for (unsigned char c : s)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80) return true;
  return false;
}

void error_silabificar(std::string_view palabra) {
  std::fprintf(stderr, "Error al silabificar %.*s\n", static_cast<int>(palabra.size()),
               palabra.data());
}

} // namespace

bool silabificar(std::string_view txt_ort, TextoEtapa &sil_ort) {
  sil_ort.limpiar();
  std::string &out = sil_ort.texto;
  out.reserve(txt_ort.size() * 2 + 1);
  const char *inicio = txt_ort.data();
  const char *fin = inicio + txt_ort.size();
  const char *p = inicio;
  thread_local std::vector<Ficha> fichas;

  while (p < fin) {
    Grupo g;
    g.inicio = static_cast<std::uint32_t>(out.size());
    const char *q = p;
    if (es_blanco(*p) || longitud_puntuacion(p, fin) > 0) {
      // blanks and punctuation: one separator group, copied
      g.tipo = TipoGrupo::Separador;
      g.solo_blancos = true;
      while (q < fin) {
        if (es_blanco(*q)) {
          ++q;
        } else if (int lp = longitud_puntuacion(q, fin); lp > 0) {
          q += lp;
          g.solo_blancos = false;
        } else {
          break;
        }
      }
      out.append(p, q);
    } else {
      while (q < fin && !es_blanco(*q) && longitud_puntuacion(q, fin) == 0) ++q;
      const std::string_view run(p, static_cast<std::size_t>(q - p));
      if (run[0] != '+' && tokenizar(run, fichas)) {
        // a word: syllabify every piece between the hyphens it already has
        g.tipo = TipoGrupo::Palabra;
        std::size_t a = 0;
        while (true) {
          std::size_t b = run.find('-', a);
          if (b == std::string_view::npos) b = run.size();
          if (b == a) { // leading, trailing or doubled hyphen: no syllable there
            error_silabificar(run);
            return false;
          }
          silabificar_pieza(run.substr(a, b - a), out);
          if (b == run.size()) break;
          out.push_back('-');
          a = b + 1;
        }
      } else if (run[0] == '+' || !contiene_letra(run)) {
        // '+' groups and runs without letters (digits, symbols) are copied unchanged
        g.tipo = TipoGrupo::Otro;
        out.append(run);
      } else {
        // letters mixed with bytes outside the alphabet (raw accented letters, digits,
        // upper case): the word cannot be syllabified
        error_silabificar(run);
        return false;
      }
    }
    g.fin = static_cast<std::uint32_t>(out.size());
    sil_ort.grupos.push_back(g);
    p = q;
  }
  return true;
}

} // namespace sendrel::g2p
