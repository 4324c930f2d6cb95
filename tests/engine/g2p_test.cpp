// Spanish grapheme-to-phoneme conversion: each stage by its rules, the three exports, and input
// that is outside the alphabet. Expected values were worked out by hand from the rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "g2p.h"
#include "sendrel.h"

using namespace sendrel::g2p;

namespace {

struct Caso {
  const char *entrada;
  const char *esperado;
};

// Runs an export and takes ownership of its result; nullopt for null.
std::optional<std::string> tomar(char *r) {
  if (!r) return std::nullopt;
  std::string s(r);
  std::free(r);
  return s;
}

std::optional<std::string> pal(const std::string &t) { return tomar(paltofon(t.c_str())); }

std::string sil(const std::string &t) {
  TextoEtapa s;
  EXPECT_TRUE(silabificar(t, s)) << t;
  return s.texto;
}

std::optional<std::string> acc(const std::string &t) {
  TextoEtapa s, a;
  if (!silabificar(t, s) || !acentuar(s, a)) return std::nullopt;
  return a.texto;
}

std::string quitar_guiones(std::string s) {
  std::string r;
  for (char c : s)
    if (c != '-') r.push_back(c);
  return r;
}

// ------------------------------------------------------------------------------------------
// Worked examples: input -> paltofon -> fontosub(fontofon(...))

TEST(Pronunciacion, EjemplosResueltos) {
  const struct {
    const char *palabra, *fonemas, *subfonemas;
  } casos[] = {
      {"casa", "k a s a",
       "/#<k/ /k/ /k>a/ /k<a/ /a/ /a>s/ /a<s/ /s/ /s>a/ /s<a/ /a/ /a>#/ "},
      {"cami'on", "k a m j o n", nullptr},
      {"ping~uino", "p i n G w i n o", nullptr},
      {"guerra", "G e rr a", nullptr},
      {"gente", "x e n t e", nullptr},
      {"llave", "L a B e", nullptr},
      {"chocolate", "tS o k o l a t e", nullptr},
      {"un vaso", "u m B a s o", nullptr},
      {"el rio", "e l rr j o", nullptr},
  };
  for (const auto &c : casos) {
    const auto p = pal(c.palabra);
    ASSERT_TRUE(p) << c.palabra;
    EXPECT_EQ(*p, c.fonemas) << c.palabra;
    if (c.subfonemas) {
      const auto f = tomar(fontofon(p->c_str()));
      ASSERT_TRUE(f);
      const auto u = tomar(fontosub(f->c_str()));
      ASSERT_TRUE(u);
      EXPECT_EQ(*u, c.subfonemas);
    }
  }
}

TEST(Pronunciacion, CasosLimiteDocumentados) {
  const Caso casos[] = {
      {"y", "i"},
      {"hay", "a j"},
      {"hoy", "o j"},
      {"rapidamente", "rr a p i D a m e n t e"},
      {"con gente, y mas.", "k o n x e n t e i m a s "},
  };
  for (const Caso &c : casos) {
    const auto p = pal(c.entrada);
    ASSERT_TRUE(p) << c.entrada;
    EXPECT_EQ(*p, c.esperado) << c.entrada;
  }
  // two stress marks in the stressed text, none in the phonemes
  EXPECT_EQ(acc("rapidamente"), "ra-p'i-da-m'en-te");
  // function words stay unstressed; written with an accent they keep it
  EXPECT_EQ(acc("que"), "que");
  EXPECT_EQ(acc("de"), "de");
  EXPECT_EQ(acc("qu'e"), "qu'e");
  EXPECT_EQ(acc("d'e"), "d'e");
}

TEST(Pronunciacion, SilabaSinVocalFallaAlAcentuar) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(pal("gu"), std::nullopt);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error al acentuar gu\n"), std::string::npos) << err;
  // the u of gu is silent only with nothing after it or before e/i
  EXPECT_EQ(acc("agujas"), "a-g'u-jas");
  EXPECT_EQ(pal("agujas"), "a G u x a s");
}

// ------------------------------------------------------------------------------------------
// Stage 1: syllables

TEST(Silabas, SecuenciasDeVocales) {
  const char *casos[] = {
      // strong vowels always split
      "po-e-ta", "le-er", "a-ho-ra", "co-he-te", "pa-'is", "r'i-o", "a-'e-re-o", "o-ei",
      // a weak vowel joins its strong neighbour, the following one between two
      "ai-re", "cau-sa", "pia-no", "fue-go", "mu'i", "c'ai", "ahu-ma-do", "a-ia", "o-ia",
      "a-ua", "a-hue-car",
      // weak vowels touching no strong vowel; two weak vowels together are one syllable
      "u-ia", "i-ua", "ai-u", "u-iai", "ciu-dad", "cui-da-do", "ii", "uu", "iai", "ieu", "uai",
      "uau", "i-u-i"};
  for (const char *c : casos) EXPECT_EQ(sil(quitar_guiones(c)), c);
}

TEST(Silabas, Consonantes) {
  const char *casos[] = {
      // one consonant starts the next syllable, h joined to its vowel included
      "ca-sa", "e-xa-men", "a-lha-ja", "de-sha-cer", "i-nhi-bir", "co-che", "ca-lle", "pe-rro",
      "ni-~no", "que-so",
      // two: split unless an onset cluster
      "gen-te", "al-ga", "ad-la", "av-ro", "rit-mo", "a-bla", "a-tlas", "ma-dre", "o-cre",
      "a-grio", "a-fri-ca", "a-pli-car", "a-cla-rar",
      // three or more: the last one, or the last two when they form a cluster
      "ins-tan-te", "trans-por-te", "pers-pec-ti-va", "obs-truir", "cons-truir",
      "ins-tru-men-to", "cons-tan-te",
      // consonants before the first or after the last vowel
      "psi-que", "gno-mo", "club", "re-loj",
      // y is a consonant
      "re-yes", "ma-yo", "rey", "muy"};
  for (const char *c : casos) EXPECT_EQ(sil(quitar_guiones(c)), c);
}

TEST(Silabas, GuionesDeLaEntradaYGrupos) {
  EXPECT_EQ(sil("ca-sa"), "ca-sa");
  EXPECT_EQ(sil("arco-iris"), "ar-co-i-ris");
  // blanks, punctuation and other runs are copied unchanged
  EXPECT_EQ(sil("el perro, 12 +xyz."), "el pe-rro, 12 +xyz.");
  EXPECT_EQ(sil("'!hola'?"), "'!ho-la'?");
}

// ------------------------------------------------------------------------------------------
// Stage 2: stress

TEST(Acento, ReglasGenerales) {
  const Caso casos[] = {
      {"casa", "c'a-sa"},           // ends in a vowel: next to last
      {"piano", "pi'a-no"},         // first vowel weak: before the second
      {"aire", "'ai-re"},           // first vowel strong: before it
      {"hola", "h'o-la"},           // after a silent h
      {"ahora", "a-h'o-ra"},        //
      {"examen", "e-x'a-men"},      // ends in n
      {"lunes", "l'u-nes"},         // ends in s
      {"reloj", "re-l'oj"},         // other consonant: last syllable
      {"ciudad", "ciu-d'ad"},       //
      {"pan", "p'an"},              // one syllable
      {"cami'on", "ca-mi'on"},      // already marked: syllabified, no mark added
      {"cuidado", "cui-d'a-do"},    //
      {"ii", "i'i"},                // two weak vowels: on the second
      {"guerra", "gu'e-rra"},       // gu before e: the u is skipped
      {"guiso", "gu'i-so"},         //
      {"quiso", "qu'i-so"},         // qu is one consonant
      {"ping~uino", "pin-g~u'i-no"},// ~u is a vowel, not skipped
      {"rapidamente", "ra-p'i-da-m'en-te"},
      {"mente", "m'en-te"},         // no syllable before the suffix
      {"r'apidamente", "r'a-pi-da-m'en-te"}, // marked stem kept
      {"hay", "h'ay"},
  };
  for (const Caso &c : casos) EXPECT_EQ(acc(c.entrada), c.esperado) << c.entrada;
}

TEST(Acento, PalabrasAtonasDeLaLista) {
  // every entry of the unstressed list, followed by a blank and a word
  const char *atonas[] = {
      "el", "la", "los", "las", "del", "al", "mi", "tu", "su", "mis", "tus", "sus", "nuestro",
      "vuestro", "nuestros", "vuestros", "nuestra", "vuestra", "nuestras", "vuestras", "me",
      "te", "se", "nos", "os", "lo", "le", "les", "que", "quien", "quienes", "cuyo", "cuya",
      "cuyos", "cuyas", "cuanto", "cuanta", "cuantos", "cuantas", "medio", "como", "cuando",
      "donde", "adonde", "cuan", "tan", "a", "ante", "bajo", "cabe", "con", "conforme a",
      "contra", "de", "desde", "durante", "en", "entre", "frente a", "hacia", "hasta",
      "junto a", "mediante", "para", "por", "respecto a", "sin", "so", "sobre", "tras",
      "aun cuando", "aunque", "como que", "como si", "conforme", "conque", "luego", "mas",
      "mientras", "ni", "pero", "porque", "pues", "puesto que", "si", "sino", "y", "e", "o",
      "u", "aun", "incluso", "excepto", "menos", "salvo"};
  for (const char *a : atonas) {
    const std::string texto = std::string(a) + " casa";
    const auto r = acc(texto);
    ASSERT_TRUE(r) << texto;
    EXPECT_EQ(*r, sil(a) + " c'a-sa") << texto;
  }
  // a longer word that starts like an entry is stressed
  EXPECT_EQ(acc("ele"), "'e-le");
  EXPECT_EQ(acc("sinos"), "s'i-nos");
  // an entry with a hyphen of its own counts only when a blank follows it
  EXPECT_EQ(acc("nuestro perro"), "nues-tro p'e-rro");
  EXPECT_EQ(acc("nuestro."), "nu'es-tro.");
}

// ------------------------------------------------------------------------------------------
// Stage 3 and 4: transcription by context

TEST(Transcripcion, Vocales) {
  const Caso casos[] = {
      {"aire", "a j r e"},   {"causa", "k a w s a"}, {"piano", "p j a n o"},
      {"fuego", "f w e G o"}, {"ciudad", "T j u D a D"}, {"cuidado", "k w i D a D o"},
      {"iai", "j a j"},      {"ii", "j i"},          {"uu", "w u"},
      {"pa'is", "p a i s"},  {"r'io", "rr i o"},     {"ba'ul", "B a u l"},
      {"prohibe", "p r o j B e"},  // oh-i: the h does not separate the vowels
      {"proh'ibe", "p r o i B e"}, // an accented i is a nucleus of its own
  };
  for (const Caso &c : casos) EXPECT_EQ(pal(c.entrada), c.esperado) << c.entrada;
}

TEST(Transcripcion, HYGuQuYDieresis) {
  const Caso casos[] = {
      {"hola", "o l a"},           {"ahora", "a o r a"},         {"hielo", "L e l o"},
      {"hierba", "L e r B a"},     {"huevo", "G w e B o"},       {"hueso", "G w e s o"},
      {"huerto", "G w e r t o"},   {"hiato", "j a t o"},         {"huaso", "w a s o"},
      {"huida", "w i D a"},        {"deshielo", "D e s L e l o"},
      {"que", "k e"},              {"quiso", "k i s o"},         {"guerra", "G e rr a"},
      {"guiso", "G i s o"},        {"gato", "G a t o"},          {"agua", "a G w a"},
      {"ping~ue", "p i n G w e"},  {"ag~uero", "a G w e r o"},
      {"y", "i"},                  {"mayo", "m a L o"},          {"reyes", "rr e L e s"},
      {"yo", "L o"},               {"rey", "rr e j"},            {"muy", "m u j"},
      {"hay", "a j"},              {"soy", "s o j"},
  };
  for (const Caso &c : casos) EXPECT_EQ(pal(c.entrada), c.esperado) << c.entrada;
}

TEST(Transcripcion, Consonantes) {
  const Caso casos[] = {
      // b, v, w
      {"beso", "B e s o"}, {"vaso", "B a s o"}, {"kiwi", "k i B i"},
      // c: T before e/i, G in coda before b v d m n, k elsewhere
      {"cena", "T e n a"}, {"cine", "T i n e"}, {"acne", "a G n e"},
      {"anecdota", "a n e G D o t a"}, {"dracma", "D r a G m a"}, {"acto", "a k t o"},
      {"accion", "a k T j o n"}, {"clase", "k l a s e"}, {"crema", "k r e m a"},
      {"co~nac", "k o J a k"},
      // ch, d, f, j, k, l, ll, m, ~n, p, s, z
      {"coche", "k o tS e"}, {"dedo", "D e D o"}, {"foca", "f o k a"}, {"jota", "x o t a"},
      {"reloj", "rr e l o x"}, {"kilo", "k i l o"}, {"llave", "L a B e"},
      {"ni~no", "n i J o"}, {"pipa", "p i p a"}, {"zapato", "T a p a t o"},
      // g: x before e/i, G elsewhere (after n too)
      {"gente", "x e n t e"}, {"gitano", "x i t a n o"}, {"tengo", "t e n G o"},
      {"gris", "G r i s"},
      // n: m before b v p m f, also across a blank; n before c g t w and before punctuation
      {"inmenso", "i m m e n s o"}, {"enviar", "e m B j a r"}, {"ancho", "a n tS o"},
      {"en fin", "e m f i n"}, {"en paz", "e m p a T"}, {"un wat", "u n B a D"},
      {"un, vaso", "u n B a s o"}, {"canto", "k a n t o"},
      // r: rr at the start of a word and after n, l, s
      {"rosa", "rr o s a"}, {"honra", "o n rr a"}, {"alrededor", "a l rr e D e D o r"},
      {"israel", "i s rr a e l"}, {"pero", "p e r o"}, {"perro", "p e rr o"},
      {"tren", "t r e n"},
      // t: D in coda and word-final, t before a vowel or in tl/tr
      {"ritmo", "rr i D m o"}, {"atlas", "a t l a s"}, {"letra", "l e t r a"},
      {"robot", "rr o B o D"}, {"atmosfera", "a D m o s f e r a"},
      {"tsunami", "t s u n a m i"}, // ts starts the syllable: no coda
      // x: s word-initially, before a consonant and word-finally; G s before a vowel
      {"xilofono", "s i l o f o n o"}, {"texto", "t e s t o"}, {"relax", "rr e l a s"},
      {"examen", "e G s a m e n"}, {"taxi", "t a G s i"},
  };
  for (const Caso &c : casos) EXPECT_EQ(pal(c.entrada), c.esperado) << c.entrada;
}

TEST(Transcripcion, TextoIntermedio) {
  // the G of x closes the syllable before; hyphens stay, stress marks go
  TextoEtapa s, a, t;
  ASSERT_TRUE(silabificar("examen taxi ritmo accion", s));
  ASSERT_TRUE(acentuar(s, a));
  ASSERT_TRUE(transcribir(a, t));
  EXPECT_EQ(t.texto, "eG-sa-men taG-si rriD-mo ak-Tjon");
}

TEST(Transcripcion, GruposNoPalabra) {
  const Caso casos[] = {
      {"", ""},
      {"casa.", "k a s a "},
      {"  casa", " k a s a"},
      {"casa 123 perro", "k a s a 123 p e rr o"},
      {"+xyz casa", "+xyz k a s a"},
      {"(casa)", " k a s a "},
      {"...", " "},
  };
  for (const Caso &c : casos) EXPECT_EQ(pal(c.entrada), c.esperado) << c.entrada;
}

// ------------------------------------------------------------------------------------------
// fontofon and fontosub

TEST(Unidades, Fontofon) {
  const Caso casos[] = {
      {"b d g z N", "B D G s n"},
      {"jj", "L"},
      {"a jj o", "a L o"},
      {"j j", "j j"},
      {"jjj", "Lj"},
      {"k a s a", "k a s a"},
      {"", ""},
  };
  for (const Caso &c : casos) EXPECT_EQ(tomar(fontofon(c.entrada)), c.esperado) << c.entrada;
}

TEST(Unidades, Fontosub) {
  EXPECT_EQ(tomar(fontosub("a")), "/#<a/ /a/ /a>#/ ");
  EXPECT_EQ(tomar(fontosub("'a tS")), "/#<a/ /a/ /a>tS/ /a<tS/ /tS/ /tS>#/ ");
  // blank runs and a trailing blank separate phonemes just the same
  EXPECT_EQ(tomar(fontosub(" rr  o ")), "/#<rr/ /rr/ /rr>o/ /rr<o/ /o/ /o>#/ ");
  testing::internal::CaptureStderr();
  EXPECT_EQ(tomar(fontosub("")), std::nullopt);
  EXPECT_EQ(tomar(fontosub("   ")), std::nullopt);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fontosub(nullptr), nullptr);
  EXPECT_EQ(fontofon(nullptr), nullptr);
}

// ------------------------------------------------------------------------------------------
// Input outside the alphabet

TEST(EntradaMala, FallaLimpiamenteConSuMensaje) {
  const struct {
    const char *entrada, *mensaje;
  } casos[] = {
      {"Casa", "Error al silabificar Casa\n"},         // capitals
      {"ni\xf1o", "Error al silabificar ni\xf1o\n"},   // raw Windows-1252 letter
      {"ni\xc3\xb1o", "Error al silabificar ni\xc3\xb1o\n"}, // raw UTF-8
      {"casa3", "Error al silabificar casa3\n"},       // digit inside a word
      {"ah", "Error al silabificar ah\n"},             // h with no vowel after it
      {"iraq", "Error al silabificar iraq\n"},         // q without u
      {"ca--sa", "Error al silabificar ca--sa\n"},     // empty syllable
      {"-", "Error al silabificar -\n"},
      {"pst", "Error al acentuar pst\n"},              // no vowel at all
  };
  for (const auto &c : casos) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(pal(c.entrada), std::nullopt) << c.entrada;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.substr(0, std::string(c.mensaje).size()), c.mensaje) << c.entrada;
  }
  EXPECT_EQ(paltofon(nullptr), nullptr);
}

TEST(EntradaMala, TextoMuyLargo) {
  std::string texto, esperado;
  for (int i = 0; i < 20000; ++i) {
    texto += "el perro corre, ";
    esperado += "e l p e rr o k o rr e ";
  }
  EXPECT_EQ(pal(texto), esperado);
  // one enormous word: linear work, a sensible result
  const std::string larga(200000, 'a');
  const auto r = pal(larga);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 2 * larga.size() - 1);
}

TEST(Hilos, CadaHiloSusPropiosResultados) {
  // the working texts are per thread: concurrent calls give the same results as serial ones
  const std::vector<std::string> palabras = {"casa", "ping~uino", "rapidamente", "huevo",
                                             "con gente, y mas.", "examen", "ciudad", "gu"};
  std::vector<std::optional<std::string>> esperado;
  testing::internal::CaptureStderr();
  for (const auto &w : palabras) esperado.push_back(pal(w));
  std::vector<std::thread> hilos;
  std::vector<int> errores(4, 0);
  for (int h = 0; h < 4; ++h) {
    hilos.emplace_back([&, h] {
      for (int vuelta = 0; vuelta < 500; ++vuelta) {
        const std::size_t k = static_cast<std::size_t>(vuelta + h) % palabras.size();
        const auto p = pal(palabras[k]);
        std::optional<std::string> u;
        if (p) u = tomar(fontosub(p->c_str()));
        if (p != esperado[k] || (p && !u)) ++errores[static_cast<std::size_t>(h)];
      }
    });
  }
  for (auto &t : hilos) t.join();
  testing::internal::GetCapturedStderr();
  for (int e : errores) EXPECT_EQ(e, 0);
}

// ------------------------------------------------------------------------------------------
// Preparing typed text for the converter

TEST(Alfabeto, ConversionDeLoQueSeTeclea) {
  const Caso casos[] = {
      {"ni\xc3\xb1o", "ni~no"},                 // UTF-8
      {"ni\xf1o", "ni~no"},                     // Windows-1252
      {"Cami\xc3\xb3n", "cami'on"},             // capital, UTF-8 accent
      {"\xc3\x81RBOL", "'arbol"},               // capital accented letter
      {"ping\xc3\xbc" "ino", "ping~uino"},
      {"PING\xdcINO", "ping~uino"},
      {"fin_de_semana", "findesemana"},         // '_' dropped
      {"\xe2\x82\xac", "\x80"},                 // euro sign: its Windows-1252 byte
      {"\xe4\xb8\x80", "?"},                    // no Windows-1252 byte
      {"\xc3", "\xc3"},                         // not UTF-8: taken as Windows-1252
  };
  for (const Caso &c : casos) {
    std::string s;
    preparar_para_conversor(c.entrada, s);
    EXPECT_EQ(s, c.esperado) << c.entrada;
  }
}

} // namespace
