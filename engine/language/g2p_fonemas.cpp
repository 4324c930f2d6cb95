// Stage 3: the stressed syllables (AccSil) transcribed letter by letter into phoneme symbols
// (TrnFon); hyphens stay, stress marks go. The next word is visible across blanks, so that
// n assimilates to a following labial (un vaso -> um Ba-so).
// Stage 4: the phoneme text cut into symbols and written one blank apart (TrnFnm).
#include <cstdio>

#include "g2p.h"

namespace sendrel::g2p {

namespace {

thread_local std::vector<Ficha> fichas;
thread_local std::vector<std::uint32_t> silaba_de;  // syllable index of every token
thread_local std::vector<std::uint8_t> vocales_sil; // sounding vowels per syllable
thread_local std::vector<std::uint8_t> fuerte_sil;  // syllable holds a strong vowel
thread_local std::vector<bool> muda;                // u of gu before e/i

bool es_vocal(const Letra &l) {
  return l.clase == Clase::VocalFuerte || l.clase == Clase::VocalDebil;
}
bool es_labial(char id) { return id == 'b' || id == 'v' || id == 'p' || id == 'm' || id == 'f'; }
bool es_e_o_i(const Letra &l) { return es_vocal(l) && (l.id == 'e' || l.id == 'i'); }
// e or i written without h: the letters that soften c and g
bool e_o_i_sin_h(const Letra &l) { return es_e_o_i(l) && !l.con_h; }

// Index of the letter token after / before k (hyphens skipped), or -1.
long siguiente(std::size_t k) {
  for (std::size_t j = k + 1; j < fichas.size(); ++j)
    if (fichas[j].letra.clase != Clase::Guion) return static_cast<long>(j);
  return -1;
}
long anterior(std::size_t k) {
  for (std::size_t j = k; j-- > 0;)
    if (fichas[j].letra.clase != Clase::Guion) return static_cast<long>(j);
  return -1;
}

// Transcription of one word, in its steps: (1) syllables, silent u's and the vowels that sound in
// each syllable; then letter by letter (2) hyphens and vowels, (3) consonants.

// 1. Syllable of every token, silent u's, and per syllable the sounding vowels and whether one
// is strong.
void marca_silabas() {
  const std::size_t n = fichas.size();
  silaba_de.assign(n, 0);
  muda.assign(n, false);
  std::uint32_t s = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (fichas[k].letra.clase == Clase::Guion) ++s;
    silaba_de[k] = s;
  }
  vocales_sil.assign(s + 1, 0);
  fuerte_sil.assign(s + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    const Letra &l = fichas[k].letra;
    if (l.id == 'u' && l.clase == Clase::VocalDebil && !l.con_h && k > 0 &&
        fichas[k - 1].letra.clase == Clase::Consonante && fichas[k - 1].letra.id == 'g' &&
        k + 1 < n && es_e_o_i(fichas[k + 1].letra)) {
      muda[k] = true;
      continue;
    }
    if (es_vocal(l)) {
      if (vocales_sil[silaba_de[k]] < 255) ++vocales_sil[silaba_de[k]];
      if (l.clase == Clase::VocalFuerte) fuerte_sil[silaba_de[k]] = 1;
    }
  }
}

constexpr std::size_t kNinguna = static_cast<std::size_t>(-1);

// 2. A weak vowel (i, u) at k: a glide beside another vowel of its syllable, else the vowel.
// `primera_debil_sil` is the first weak vowel of the current syllable (kNinguna before it).
void vocal_debil(std::size_t k, std::size_t &primera_debil_sil, std::string &out) {
  const std::size_t n = fichas.size();
  const Letra &l = fichas[k].letra;
  if (muda[k]) return;
  if (l.id == 'U') { // ~u
    out.push_back('w');
    if (primera_debil_sil == kNinguna) primera_debil_sil = k;
    return;
  }
  // h before a vowel of its syllable: hie -> L e, hue -> G w e
  const bool vocal_detras = k + 1 < n && es_vocal(fichas[k + 1].letra);
  if (l.con_h && vocal_detras && fichas[k + 1].letra.id == 'e') {
    out.append(l.id == 'i' ? "L" : "Gw");
    return;
  }
  char glide = l.id == 'i' ? 'j' : 'w';
  bool es_glide = false;
  if (vocales_sil[silaba_de[k]] >= 2) {
    if (fuerte_sil[silaba_de[k]])
      es_glide = true;
    else
      es_glide = primera_debil_sil == kNinguna; // first of the pair
  }
  if (primera_debil_sil == kNinguna) primera_debil_sil = k;
  out.push_back(es_glide ? glide : l.id);
}

// 3. The consonant at k, from the letters around it. False for a letter with no rule.
bool consonante(std::size_t k, char id_siguiente_palabra, std::string &out) {
  const Letra &l = fichas[k].letra;
  const bool sola = fichas.size() == 1; // a word of one letter (y alone is the vowel i)
  const long sig = siguiente(k);
  const Letra *ls = sig >= 0 ? &fichas[sig].letra : nullptr;
  const bool guion_entre = sig >= 0 && static_cast<std::size_t>(sig) != k + 1;
  const bool final = sig < 0;
  switch (l.id) {
  case 'b': case 'v': case 'w':
    out.push_back('B');
    break;
  case 'c':
    if (ls && e_o_i_sin_h(*ls))
      out.push_back('T');
    else if (ls && guion_entre && ls->clase == Clase::Consonante &&
             (ls->id == 'b' || ls->id == 'v' || ls->id == 'd' || ls->id == 'm' ||
              ls->id == 'n'))
      out.push_back('G');
    else
      out.push_back('k');
    break;
  case 'C':
    out.append("tS");
    break;
  case 'd':
    out.push_back('D');
    break;
  case 'f':
    out.push_back('f');
    break;
  case 'g':
    out.push_back(ls && e_o_i_sin_h(*ls) ? 'x' : 'G');
    break;
  case 'j':
    out.push_back('x');
    break;
  case 'k': case 'q':
    out.push_back('k');
    break;
  case 'l':
    out.push_back('l');
    break;
  case 'L':
    out.push_back('L');
    break;
  case 'm':
    out.push_back('m');
    break;
  case 'n': {
    const char id_sig = ls ? (ls->clase == Clase::Consonante ? ls->id : 0)
                           : id_siguiente_palabra;
    out.push_back(es_labial(id_sig) ? 'm' : 'n');
    break;
  }
  case 'N':
    out.push_back('J');
    break;
  case 'p':
    out.push_back('p');
    break;
  case 'r': {
    const long ant = anterior(k);
    const char id_ant = ant >= 0 ? fichas[ant].letra.id : 0;
    const bool tras_nls = ant >= 0 && fichas[ant].letra.clase == Clase::Consonante &&
                          (id_ant == 'n' || id_ant == 'l' || id_ant == 's');
    out.append(ant < 0 || tras_nls ? "rr" : "r");
    break;
  }
  case 'R':
    out.append("rr");
    break;
  case 's':
    out.push_back('s');
    break;
  case 't': {
    // in coda: the consonant after it belongs to the next syllable
    const bool coda = final || (guion_entre && ls->clase == Clase::Consonante &&
                                !es_grupo_inicial('t', ls->id));
    out.push_back(coda ? 'D' : 't');
    break;
  }
  case 'x':
    if (anterior(k) < 0 || final || ls->clase == Clase::Consonante) {
      out.push_back('s');
    } else if (!out.empty() && out.back() == '-') {
      out.back() = 'G'; // ta-xi -> taG-si: the G closes the syllable before
      out.append("-s");
    } else {
      out.append("Gs");
    }
    break;
  case 'y':
    if (sola)
      out.push_back('i');
    else if (ls && es_vocal(*ls))
      out.push_back('L');
    else
      out.push_back('j');
    break;
  case 'z':
    out.push_back('T');
    break;
  default:
    return false;
  }
  return true;
}

// Transcribes one word; `id_siguiente_palabra` is the first letter id of the next word when
// only blanks separate them, else 0.
bool transcribir_palabra(std::string_view palabra, char id_siguiente_palabra,
                         std::string &out) {
  if (!tokenizar(palabra, fichas)) return false;
  marca_silabas();
  std::size_t primera_debil_sil = kNinguna;
  std::uint32_t sil_actual = static_cast<std::uint32_t>(-1);
  for (std::size_t k = 0; k < fichas.size(); ++k) {
    const Letra &l = fichas[k].letra;
    if (silaba_de[k] != sil_actual) {
      sil_actual = silaba_de[k];
      primera_debil_sil = kNinguna;
    }
    switch (l.clase) {
    case Clase::Guion:
      out.push_back('-');
      break;
    case Clase::VocalFuerte:
      out.push_back(l.id); // a e o, and an accented i or u
      break;
    case Clase::VocalDebil:
      vocal_debil(k, primera_debil_sil, out);
      break;
    case Clase::Consonante:
      if (!consonante(k, id_siguiente_palabra, out)) return false;
      break;
    case Clase::Ninguna:
      return false;
    }
  }
  return true;
}

// Phoneme symbols of the inventory, two-character ones first (longest match).
constexpr std::string_view kSimbolos2[] = {"'a", "'e", "'i", "'o", "'u", "tS", "rr", "jj"};
constexpr std::string_view kSimbolos1 = "aeioujwbBdDgGptkTfszxmnJNlLr";

} // namespace

bool transcribir(const TextoEtapa &acc_sil, TextoEtapa &trn_fon) {
  trn_fon.limpiar();
  std::string &out = trn_fon.texto;
  out.reserve(acc_sil.texto.size() * 2 + 1);
  const auto &gr = acc_sil.grupos;
  if (!gr.empty() && gr.front().inicio != 0) {
    std::fputs("Error al localizar el primer grupo de SilAcc\n", stderr);
    return false;
  }
  for (std::size_t gi = 0; gi < gr.size(); ++gi) {
    const Grupo &g = gr[gi];
    if (gi > 0 && g.inicio != gr[gi - 1].fin) {
      std::fputs("Error al localizar el siguiente grupo de SilAcc\n", stderr);
      return false;
    }
    Grupo c = g;
    c.inicio = static_cast<std::uint32_t>(out.size());
    if (g.tipo == TipoGrupo::Palabra) {
      char id_siguiente = 0;
      if (gi + 2 < gr.size() && gr[gi + 1].tipo == TipoGrupo::Separador &&
          gr[gi + 1].solo_blancos && gr[gi + 2].tipo == TipoGrupo::Palabra) {
        const std::string_view sig = acc_sil.de(gr[gi + 2]);
        const Letra l = lee_letra(sig.data(), sig.data() + sig.size());
        if (l.clase == Clase::Consonante) id_siguiente = l.id;
      }
      if (!transcribir_palabra(acc_sil.de(g), id_siguiente, out)) {
        std::fputs("Error al transcribir\n", stderr);
        return false;
      }
    } else {
      out.append(acc_sil.de(g));
    }
    c.fin = static_cast<std::uint32_t>(out.size());
    trn_fon.grupos.push_back(c);
  }
  return true;
}

bool lista_fonemas(const TextoEtapa &trn_fon, std::string &trn_fnm) {
  trn_fnm.clear();
  trn_fnm.reserve(trn_fon.texto.size() * 2 + 1);
  for (const Grupo &g : trn_fon.grupos) {
    const std::string_view t = trn_fon.de(g);
    switch (g.tipo) {
    case TipoGrupo::Separador:
      trn_fnm.push_back(' ');
      break;
    case TipoGrupo::Otro:
      trn_fnm.append(t);
      break;
    case TipoGrupo::Palabra: {
      bool primero = true;
      std::size_t i = 0;
      while (i < t.size()) {
        if (t[i] == '-') {
          ++i;
          continue;
        }
        std::size_t largo = 0;
        if (i + 1 < t.size())
          for (std::string_view s2 : kSimbolos2)
            if (t.compare(i, 2, s2) == 0) largo = 2;
        if (largo == 0 && kSimbolos1.find(t[i]) != std::string_view::npos) largo = 1;
        if (largo == 0) {
          std::fputs("Error al localizar el siguiente grupo de SilOrt\n", stderr);
          return false;
        }
        if (!primero) trn_fnm.push_back(' ');
        trn_fnm.append(t.substr(i, largo));
        primero = false;
        i += largo;
      }
      break;
    }
    }
  }
  return true;
}

bool solo_fonemas(std::string_view lista, std::string *ajeno) {
  auto es_blanco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  if (ajeno) ajeno->clear();
  bool alguno = false;
  std::size_t i = 0;
  while (i < lista.size()) {
    while (i < lista.size() && es_blanco(lista[i])) ++i;
    std::size_t j = i;
    while (j < lista.size() && !es_blanco(lista[j])) ++j;
    if (j == i) break;
    const std::string_view f = lista.substr(i, j - i);
    bool valido = f.size() == 1 && kSimbolos1.find(f[0]) != std::string_view::npos;
    for (std::string_view s2 : kSimbolos2) valido = valido || f == s2;
    if (!valido) {
      if (ajeno) *ajeno = std::string(f);
      return false;
    }
    alguno = true;
    i = j;
  }
  return alguno;
}

} // namespace sendrel::g2p
