// Stage 2: every word of the syllabified text (SilOrt) gets one stress mark, an apostrophe
// before the stressed vowel (AccSil), except the unstressed function words of the list below.
#include <array>
#include <cstdio>

#include "g2p.h"

namespace sendrel::g2p {

namespace {

// Unstressed words, searched in this order (hyphens are syllable marks, blanks join the
// words of an entry). Some appear twice or are shadowed by an earlier entry; the order is
// kept as it is so that the first match stays the same.
constexpr std::array<std::string_view, 97> kAtonas = {
    "el", "la", "los", "las", "del", "al", "mi", "tu", "su", "mis", "tus", "sus", "nues-tro",
    "vues-tro", "nues-tros", "vues-tros", "nues-tra", "vues-tra", "nues-tras", "vues-tras",
    "me", "te", "se", "nos", "os", "lo", "le", "les", "que", "quien", "quie-nes", "cu-yo",
    "cu-ya", "cu-yos", "cu-yas", "cuan-to", "cuan-ta", "cuan-tos", "cuan-tas", "me-dio",
    "co-mo", "cuan-do", "don-de", "a-don-de", "cuan", "tan", "a", "an-te", "ba-jo", "ca-be",
    "con", "con-for-me a", "con-tra", "de", "des-de", "du-ran-te", "en", "en-tre",
    "fren-te a", "ha-cia", "has-ta", "jun-to a", "me-dian-te", "pa-ra", "por",
    "res-pec-to a", "sin", "so", "so-bre", "tras", "aun cuan-do", "aun-que", "co-mo que",
    "co-mo si", "con-for-me", "con-que", "lue-go", "mas", "mien-tras", "ni", "pe-ro",
    "por-que", "pues", "pues-to que", "que", "si-no", "si", "y", "e", "o", "u", "aun",
    "has-ta", "in-clu-so", "ex-cep-to", "me-nos", "sal-vo"};

bool es_letra_texto(char c) { return (c >= 'a' && c <= 'z') || c == '\'' || c == '~'; }

// Length of the unstressed entry that the text starting at `pos` begins with, or 0.
std::size_t atona_en(std::string_view texto, std::size_t pos) {
  const std::string_view resto = texto.substr(pos);
  for (std::string_view e : kAtonas) {
    if (resto.size() < e.size() || resto.compare(0, e.size(), e) != 0) continue;
    const char sig = e.size() < resto.size() ? resto[e.size()] : '\0';
    if (es_letra_texto(sig) || sig == '-') continue;
    // An entry with a hyphen of its own only counts when a blank follows it (the first '-'
    // after this point then lies inside the entry).
    if (e.find('-') != std::string_view::npos && !es_blanco(sig)) continue;
    return e.size();
  }
  return 0;
}

thread_local std::vector<Ficha> fichas;

void error_acentuar(std::string_view palabra) {
  std::fprintf(stderr, "Error al acentuar %.*s\n", static_cast<int>(palabra.size()),
               palabra.data());
}

// Appends `silaba` with its stress mark; `fin_de_palabra` says whether the syllable closes the
// word (a "gu" with nothing after it then keeps its u silent, so it has no vowel).
bool marcar_silaba(std::string_view silaba, bool fin_de_palabra, std::string &salida) {
  if (!tokenizar(silaba, fichas)) return false;
  const std::size_t n = fichas.size();
  std::size_t k = 0;
  while (k < n && fichas[k].letra.clase == Clase::Consonante) {
    if (fichas[k].letra.id == 'g' && k + 1 < n && fichas[k + 1].letra.id == 'u' &&
        !fichas[k + 1].letra.acentuada && !fichas[k + 1].letra.con_h) {
      bool saltar = false;
      if (k + 2 < n) {
        const char v = fichas[k + 2].letra.id;
        saltar = (fichas[k + 2].letra.clase == Clase::VocalFuerte ||
                  fichas[k + 2].letra.clase == Clase::VocalDebil) &&
                 (v == 'e' || v == 'i');
      } else {
        saltar = fin_de_palabra;
      }
      if (saltar) {
        k += 2;
        continue;
      }
    }
    ++k;
  }
  std::size_t nv = 0;
  while (k + nv < n && (fichas[k + nv].letra.clase == Clase::VocalFuerte ||
                        fichas[k + nv].letra.clase == Clase::VocalDebil))
    ++nv;
  if (nv == 0) return false;
  std::size_t marcada = k;
  if (nv >= 2 && fichas[k].letra.clase == Clase::VocalDebil) marcada = k + 1;
  std::size_t pos = fichas[marcada].inicio;
  if (fichas[marcada].letra.con_h) ++pos; // the mark goes after a silent h
  salida.append(silaba.substr(0, pos));
  salida.push_back('\'');
  salida.append(silaba.substr(pos));
  return true;
}

// Stress by the general rules: a word already marked is copied; otherwise the next-to-last
// syllable when the word ends in a vowel, n or s, else the last one.
bool acentuar_palabra(std::string_view palabra, bool es_final, std::string &salida) {
  if (palabra.find('\'') != std::string_view::npos) {
    salida.append(palabra);
    return true;
  }
  std::size_t num_silabas = 1;
  for (char c : palabra)
    if (c == '-') ++num_silabas;
  std::size_t objetivo = num_silabas - 1;
  if (num_silabas >= 2) {
    const char ultima = palabra.back();
    for (char c : std::string_view("aeiouns"))
      if (ultima == c) objetivo = num_silabas - 2;
  }
  std::size_t silaba = 0;
  std::size_t a = 0;
  while (true) {
    std::size_t b = palabra.find('-', a);
    if (b == std::string_view::npos) b = palabra.size();
    if (silaba == objetivo) {
      const bool cierra = es_final && b == palabra.size();
      if (!marcar_silaba(palabra.substr(a, b - a), cierra, salida)) return false;
    } else {
      salida.append(palabra.substr(a, b - a));
    }
    if (b == palabra.size()) break;
    salida.push_back('-');
    a = b + 1;
    ++silaba;
  }
  return true;
}

} // namespace

bool acentuar(const TextoEtapa &sil_ort, TextoEtapa &acc_sil) {
  acc_sil.limpiar();
  std::string &out = acc_sil.texto;
  out.reserve(sil_ort.texto.size() * 2 + 1);
  const std::string_view texto = sil_ort.texto;
  constexpr std::string_view kMente = "-men-te";

  std::size_t gi = 0;
  while (gi < sil_ort.grupos.size()) {
    const Grupo &g = sil_ort.grupos[gi];
    const std::string_view t = sil_ort.de(g);
    if (g.tipo == TipoGrupo::Palabra) {
      if (std::size_t la = atona_en(texto, g.inicio); la > 0) {
        // An unstressed entry (maybe of several words) is copied as it stands, with the
        // groups it covers.
        const std::size_t fin_atona = g.inicio + la;
        while (gi < sil_ort.grupos.size() && sil_ort.grupos[gi].inicio < fin_atona) {
          Grupo c = sil_ort.grupos[gi];
          const std::size_t desplaz = out.size() - c.inicio;
          out.append(sil_ort.de(c));
          c.inicio = static_cast<std::uint32_t>(c.inicio + desplaz);
          c.fin = static_cast<std::uint32_t>(c.fin + desplaz);
          acc_sil.grupos.push_back(c);
          ++gi;
        }
        continue;
      }
      Grupo c = g;
      c.inicio = static_cast<std::uint32_t>(out.size());
      bool ok;
      if (t.size() > kMente.size() && t.substr(t.size() - kMente.size()) == kMente) {
        // adverb in -mente: the stem keeps its own stress and the suffix gets one more
        ok = acentuar_palabra(t.substr(0, t.size() - kMente.size()), false, out);
        out.append("-m'en-te");
      } else {
        ok = acentuar_palabra(t, true, out);
      }
      if (!ok) {
        error_acentuar(t);
        return false;
      }
      c.fin = static_cast<std::uint32_t>(out.size());
      acc_sil.grupos.push_back(c);
    } else {
      Grupo c = g;
      c.inicio = static_cast<std::uint32_t>(out.size());
      out.append(t);
      c.fin = static_cast<std::uint32_t>(out.size());
      acc_sil.grupos.push_back(c);
    }
    ++gi;
  }
  return true;
}

} // namespace sendrel::g2p
