// Spanish grapheme-to-phoneme converter: four stages over the converter's ASCII spelling
// ("'a" for á, "~n" for ñ, "~u" for ü), each producing the text the next one reads:
//   TxtOrt --silabificar--> SilOrt --acentuar--> AccSil --transcribir--> TrnFon
//          --lista_fonemas--> TrnFnm (blank-separated phoneme symbols).
// Every stage keeps the group structure of the text (words, separators, other runs) next to the
// text itself, so the later stages never have to guess where a word starts.
//
// Nothing here keeps state between calls; the exported wrappers (g2p.cpp) reuse thread_local
// buffers so a call allocates nothing but its result once warmed up.
#ifndef SENDREL_G2P_H
#define SENDREL_G2P_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sendrel::g2p {

enum class Clase : std::uint8_t { Ninguna, VocalFuerte, VocalDebil, Consonante, Guion };

// One letter token of the converter's alphabet (longest match first: "ch", "ll", "rr", "qu",
// "~n", "~u", "h" joined to the vowel after it, "'" joined to the vowel after it).
struct Letra {
  std::uint8_t longitud = 0; // bytes taken; 0 when no letter starts here
  Clase clase = Clase::Ninguna;
  // vowels: 'a' 'e' 'i' 'o' 'u', 'U' for ~u; consonants: the letter itself, with
  // 'C' ch, 'L' ll, 'N' ~n, 'q' qu, 'R' rr
  char id = 0;
  bool acentuada = false;    // written with "'"
  bool con_h = false;        // written with a leading silent h
};

// The letter that starts at p (fin is one past the end of the text).
Letra lee_letra(const char *p, const char *fin);

bool es_blanco(char c);
// Length of the punctuation mark at p (1, or 2 for the inverted marks "'!" and "'?"), or 0.
int longitud_puntuacion(const char *p, const char *fin);

enum class TipoGrupo : std::uint8_t { Palabra, Separador, Otro };

struct Grupo {
  std::uint32_t inicio = 0;
  std::uint32_t fin = 0;
  TipoGrupo tipo = TipoGrupo::Otro;
  bool solo_blancos = false; // separators only: no punctuation inside
};

// The text of one stage with its groups, in order and covering the whole text.
struct TextoEtapa {
  std::string texto;
  std::vector<Grupo> grupos;
  void limpiar() {
    texto.clear();
    grupos.clear();
  }
  std::string_view de(const Grupo &g) const {
    return std::string_view(texto).substr(g.inicio, g.fin - g.inicio);
  }
};

// A letter token inside a word, with its position; hyphens are tokens of class Guion.
struct Ficha {
  std::uint32_t inicio = 0;
  Letra letra;
};

// Splits a word made of letters and hyphens into tokens; false when some byte is neither.
bool tokenizar(std::string_view palabra, std::vector<Ficha> &fichas);

// Onset clusters: b c k f g p t + l, and b c k d f g p t + r (consonant ids).
bool es_grupo_inicial(char c1, char c2);

// The stages. Each returns false after printing its message on the error stream.
bool silabificar(std::string_view txt_ort, TextoEtapa &sil_ort);
bool acentuar(const TextoEtapa &sil_ort, TextoEtapa &acc_sil);
bool transcribir(const TextoEtapa &acc_sil, TextoEtapa &trn_fon);
bool lista_fonemas(const TextoEtapa &trn_fon, std::string &trn_fnm);

// The four stages in a row (what paltofon returns); false after printing the stage's message
// and the summary line.
bool texto_a_fonemas(std::string_view txt_ort, std::string &trn_fnm);

// True when a phoneme list holds at least one symbol and nothing but symbols of the inventory.
// The converter copies what it cannot read (digits, symbols, '+' groups) unchanged, and such a
// list is no pronunciation; `ajeno` (may be null) then gets the first token that is not a
// symbol (empty when the list has none at all).
bool solo_fonemas(std::string_view lista, std::string *ajeno = nullptr);

// fontofon: N->n, b->B, d->D, g->G, z->s and "jj"->L, every other byte copied.
void fonemas_reducidos(std::string_view fonemas, std::string &salida);

// fontosub: every phoneme P between neighbours L and R (word edges are "#") becomes
// "/L<P/ /P/ /P>R/ "; apostrophes are dropped. False when the list holds no phoneme.
bool fonemas_a_subfonemas(std::string_view fonemas, std::string &salida);

// The vocabulary binding's spelling: drops '_', writes "'a".."'u" for Á/á..Ú/ú, "~n" for Ñ/ñ,
// "~u" for Ü/ü (Windows-1252 bytes) and copies every other byte. No lowercasing.
void ortografia_conversor(std::string_view cp1252, std::string &salida);

// Text typed by a person: valid UTF-8 with non-ASCII characters is decoded to Windows-1252
// ('?' for characters it cannot hold); anything else is taken as Windows-1252 already.
void a_windows1252(std::string_view texto, std::string &salida);

// Full preparation of a typed word or text for the converter: Windows-1252, converter spelling,
// ASCII lowercase.
void preparar_para_conversor(std::string_view texto, std::string &salida);

} // namespace sendrel::g2p

#endif
