// The files written before a game (engine flags, verifier flags, vocabulary), the vocabulary
// spelling, the engine and verifier wrappers' failure paths, and the accept decision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ayudas_contenido.h"
#include "ayudas_servicio.h"
#include "generador_gramaticas.h"
#include "reconocedor.h"
#include "servicio_juego.h"
#include "seseo.h"
#include "verificador_uv.h"
#include "vocabulario.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

const std::string kCabeceraFlags =
    "# flags\r\n-c S\r\n-l 4\r\n-t 30\r\n-b 125\r\n-B 125\r\n-U 5\r\n-s 20\r\n-f 16\r\n\r\n"
    "-M .\\cosas\\modelo_Tesu.cdhmm\r\n\r\n-u .\\cosas\\subfonemas.uni\r\n\r\n";
const std::string kPieFlags =
    "-I\r\n# reconoce de microfono (NT)\r\n-1 0\r\n#reconoce de fichero (NT)\r\n#-1 1\r\n-r\r\n"
    "#duracion maxima del reconocedor (0 desactivado)\r\n-q 5\r\n-A 0\r\n"
    "# usar VAD simple (1) VAD frecuencia (2)\r\n-V 2\r\n#-E\r\n";
const std::string kRelleno =
    "B B\r\nD D\r\nG G\r\nJ J\r\nL L\r\nT T\r\na a\r\ne e\r\nf f\r\ni i\r\nj j\r\nk k\r\nl l\r\n"
    "m m\r\nn n\r\no o\r\np p\r\nr r\r\nrr rr\r\ns s\r\nt t\r\ntS tS\r\nu u\r\nw w\r\nx x ";

using Ficheros = EnCarpetaTemporal;

TEST_F(Ficheros, FlagsDelTemaDeEjemploEnElOrdenDeLaLista) {
  EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'perro'\r\n'gato'\r\n");
  std::filesystem::create_directories("cosas/tmp");
  CGeneradorFicheros g("Temas\\Truvali\\animales");
  g.EscribirFlags();
  g.EscribirFlagsUV();
  // Generated files go to the cache folder, under the theme's own path.
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Truvali/animales/flags.flg"),
            kCabeceraFlags + "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\perro.jsgf\r\n\r\n"
                             "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\gato.jsgf\r\n\r\n"
                             "-v .\\cosas\\tmp\\Temas\\Truvali\\animales\\vocabulario.voc\r\n\r\n" + kPieFlags);
  EXPECT_FALSE(std::filesystem::exists("Temas/Truvali/animales/flags.flg"));
  EXPECT_EQ(LeerBytes("cosas/frasesUV.flg"),
            "-s .\\cosas\\modelo_Tesu.cdhmm\r\n-h .\\cosas\\modelo_Tesu.cdhmm\r\n"
            "-u .\\cosas\\subfonemas.uni\r\n-v .\\cosas\\tmp\\Temas\\Truvali\\animales\\vocabulario.voc\r\n"
            "-r .\\cosas\\tmp\\frase.gui\r\n-p .\\cosas\\tmp\\lista_params.gui\r\n");
  EXPECT_EQ(g.NumGramaticasEscritas(), 2);
  EXPECT_EQ(g.Escenas(), (std::vector<std::string>{"perro", "gato"}));
  // With a factor for narrow-band answers, the same lines and -Y after them.
  g.EscribirFlags(4);
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Truvali/animales/flags.flg"),
            kCabeceraFlags + "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\perro.jsgf\r\n\r\n"
                             "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\gato.jsgf\r\n\r\n"
                             "-v .\\cosas\\tmp\\Temas\\Truvali\\animales\\vocabulario.voc\r\n\r\n" +
                             kPieFlags + "-Y 4\r\n");
  // And with the recogniser's low-pass cut, -X on the line after -Y.
  g.EscribirFlags(4, 5500);
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Truvali/animales/flags.flg"),
            kCabeceraFlags + "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\perro.jsgf\r\n\r\n"
                             "-g .\\cosas\\tmp\\Temas\\Truvali\\animales\\gato.jsgf\r\n\r\n"
                             "-v .\\cosas\\tmp\\Temas\\Truvali\\animales\\vocabulario.voc\r\n\r\n" +
                             kPieFlags + "-Y 4\r\n-X 5500\r\n");
  g.EscribirFlagsUV(4);
  EXPECT_EQ(LeerBytes("cosas/frasesUV.flg"),
            "-s .\\cosas\\modelo_Tesu.cdhmm\r\n-h .\\cosas\\modelo_Tesu.cdhmm\r\n"
            "-u .\\cosas\\subfonemas.uni\r\n-v .\\cosas\\tmp\\Temas\\Truvali\\animales\\vocabulario.voc\r\n"
            "-r .\\cosas\\tmp\\frase.gui\r\n-p .\\cosas\\tmp\\lista_params.gui\r\n-Y 4\r\n");
}

// Models trained on the telephone band say so beside them (analisis.flg, written by the
// trainer): the engine's flags take its band and filter options, and nothing else it holds.
TEST_F(Ficheros, LasOpcionesDeAnalisisDeLosModelosPasanALosFlags) {
  EscribirBytes("Temas/Truvali/animales/escenas.lsc", "'perro'\r\n");
  EscribirBytes("usuarios/ana/modelos/analisis.flg", "-W300-3400\r\n-o 16\n-g .\\otra.jsgf\r\n");
  CGeneradorFicheros g("Temas\\Truvali\\animales");
  g.PonerModelos("usuarios\\ana\\modelos");
  g.EscribirFlags();
  const std::string flags = LeerBytes("cosas/tmp/Temas/Truvali/animales/flags.flg");
  EXPECT_NE(flags.find("-u .\\usuarios\\ana\\modelos\\subfonemas.uni\r\n\r\n-W300-3400\r\n-o 16\r\n-g "),
            std::string::npos)
      << flags;
  EXPECT_EQ(flags.find("otra.jsgf"), std::string::npos);
}

TEST_F(Ficheros, TemaSinListaYIdsPeligrosos) {
  // No escenas.lsc: no -g line at all.
  std::filesystem::create_directories("Temas/Pemoxa/vacio");
  CGeneradorFicheros vacio("Temas\\Pemoxa\\vacio");
  vacio.EscribirFlags();
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Pemoxa/vacio/flags.flg"),
            kCabeceraFlags + "-v .\\cosas\\tmp\\Temas\\Pemoxa\\vacio\\vocabulario.voc\r\n\r\n" + kPieFlags);
  EXPECT_EQ(vacio.NumGramaticasEscritas(), 0);

  // An id that could reach outside the theme (or break the flags line) is left out and
  // reported; the others keep their order, so grammar n is still Escenas()[n].
  EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'cocina'\r\n'../../x'\r\n'sal on'\r\n'patio'\r\n");
  CGeneradorFicheros g("Temas\\Dorvik\\casa");
  g.EscribirFlags();
  EXPECT_EQ(g.Escenas(), (std::vector<std::string>{"cocina", "patio"}));
  EXPECT_EQ(avisos.mensajes.size(), 2u);
  const std::string flags = LeerBytes("cosas/tmp/Temas/Dorvik/casa/flags.flg");
  EXPECT_EQ(flags.find(".."), std::string::npos);
  EXPECT_LT(flags.find("cocina.jsgf"), flags.find("patio.jsgf"));
}

TEST_F(Ficheros, CarpetaQueNoSePuedeEscribirLanzaErrorArchivo) {
  // A file where the cache folder should be: nothing generated can be written.
  EscribirBytes("cosas", "no es una carpeta");
  CGeneradorFicheros g("Temas\\Truvali\\noexiste");
  EXPECT_THROW(g.EscribirFlags(), ErrorArchivo);
  EXPECT_THROW(g.EscribirFlagsUV(), ErrorArchivo);  // no cosas folder
}

TEST(Vocabulario, NormalizarPalabraConLaGrafiaDelConversor) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"\xC1rbol", "'arbol"},            // Árbol
      {"ni\xF1o", "ni~no"},              // niño
      {"PING\xDCINO", "ping~uino"},      // PINGÜINO
      {"r\xEDo", "r'io"},                // río
      {"\xC9L CAF\xC9", "'el caf'e"},    // ÉL CAFÉ
      {"a\xF1\xF1o", "a~n~no"},          // every occurrence
      {"", ""},
      {"sof\xE1", "sof'a"},
  };
  for (const auto &[entrada, esperada] : casos) {
    std::string p = entrada;
    NormalizarPalabra(p);
    EXPECT_EQ(p, esperada) << entrada;
  }
}

TEST(Vocabulario, LineasDeUnaPalabra) {
  // The line starts with the word as gathered; the accent changes the units (a vowel, not a
  // glide), which is why it is kept.
  EXPECT_EQ(LineaVocabulario("casa", 1, 0),
            "casa /#<k/ /k/ /k>a/ /k<a/ /a/ /a>s/ /a<s/ /s/ /s>a/ /s<a/ /a/ /a>#/ ");
  EXPECT_EQ(LineaVocabulario("r\xEDo", 1, 0),
            "r\xEDo /#<rr/ /rr/ /rr>i/ /rr<i/ /i/ /i>o/ /i<o/ /o/ /o>#/ ");
  EXPECT_EQ(LineaVocabulario("\xC1rbol", 1, 0).rfind("\xC1rbol /#<a/ /a/ /a>r/", 0), 0u);
  EXPECT_EQ(LineaVocabulario("casa", 0, 0),
            "/#<k/ /k/ /k>a/ /k<a/ /a/ /a>s/ /a<s/ /s/ /s>a/ /s<a/ /a/ /a>#/ ");
  EXPECT_EQ(LineaVocabulario("casa", 1, 1).rfind("<idem> /#<k/", 0), 0u);
  EXPECT_EQ(LineaVocabulario("", 1, 0), "");
  // Nothing the converter can pronounce: no line at all, with or without the word, so a word
  // that could never bind is not in the vocabulary.
  EXPECT_EQ(LineaVocabulario("\xBF?", 1, 0), "");
  EXPECT_EQ(LineaVocabulario("\xBF?", 0, 0), "");
  EXPECT_EQ(TextoVocabulario({"\xBF? casa", "!!"}), LineaVocabulario("casa", 1, 0) + "\r\n" + kRelleno);
  EXPECT_EQ(PalabrasImpronunciables(" \xBF? casa !! r\xEDo"), (std::vector<std::string>{"\xBF?", "!!"}));
}

TEST(Vocabulario, TextoCompleto) {
  EXPECT_EQ(FonemasRelleno(), kRelleno);
  EXPECT_EQ(TextoVocabulario({}), kRelleno);
  // An entry of two words gives two lines (each is a grammar word); empty entries are
  // skipped; a word gathered twice has two lines.
  const std::string t = TextoVocabulario({"cortar pan", "", "pan", " "});
  const std::string pan = LineaVocabulario("pan", 1, 0);
  EXPECT_EQ(t, LineaVocabulario("cortar", 1, 0) + "\r\n" + pan + "\r\n" + pan + "\r\n" + kRelleno);
}

// A word with /T/ gets a second entry said with /s/: its units are those of the word spelled
// with "s", as a learner with seseo says it; words without /T/ and the fillers (one is "T") get
// none, and a sentence takes the /s/ names only for its words with /T/.
TEST(Vocabulario, ElSeseoTieneSuEntradaYSuFrase) {
  const std::vector<std::pair<std::string, std::string>> conSeseo = {
      {"cebra", "sebra"}, {"zapato", "sapato"}, {"cereza", "seresa"}, {"cielo", "sielo"}};
  std::vector<std::string> entradas;
  std::string esperadas;
  for (const auto &[palabra, dicha] : conSeseo) {
    entradas.push_back(palabra);
    esperadas += NombreSeseo(palabra) + " " + LineaVocabulario(dicha, 0, 0) + "\r\n";
  }
  entradas.insert(entradas.end(), {"perro", "T", "una cebra", "", "cielo"});  // repeated: one line
  EXPECT_EQ(LineasSeseo(entradas), esperadas);
  EXPECT_EQ(LineasSeseo({"un perro", "la casa", "T s"}), "");

  const std::vector<std::pair<std::string, std::string>> frases = {
      {"una cebra ", "una cebraqxs"},
      {"T e una cebra o ", "T e una cebraqxs o"},
      {"los zapatos de la cocina ", "los zapatosqxs de la cocinaqxs"},
      {"un perro ", ""},
      {"T ", ""},
      {"", ""},
  };
  for (const auto &[frase, esperada] : frases) EXPECT_EQ(FraseSeseo(frase), esperada) << frase;
}

TEST(Vocabulario, FrasesQueNoSonRespuesta) {
  const std::vector<std::pair<std::string, bool>> casos = {
      {"<NO_FIN_GRAMATICA>", false}, {"", false},        {"   ", false},
      {"a e rr tS ", false},         {"perro ", true},   {"a un perro s ", true},
      {"B perro", true},             {"x", false},       {"X ", true},
  };
  for (const auto &[frase, esperada] : casos) EXPECT_EQ(TienePalabraConFonemas(frase), esperada) << frase;
}

// The filler loop comes before and after a grammar's phrase, never inside it: a word of the
// phrase spelled like a filler ("a", "u") is a word, and only the fillers around it go. Knowing
// the theme's answers that end in such a word, the phrase keeps it after the words before it in
// one of them; the same spelling after any other phrase, or an answer of that word alone, is a
// filler.
TEST(Vocabulario, LosRellenosSoloRodeanLaFrase) {
  const auto finales = RespuestasConFinalDeRelleno({"letra u", "perro", "la vocal a", "u", "letra u"});
  ASSERT_EQ(finales.size(), 3u);
  EXPECT_EQ(finales[0], (std::vector<std::string>{"letra", "u"}));
  struct Caso {
    const char *frase, *texto;
    int rellenos;
    bool conRespuestas;  // with the theme's answers above, or as SinRelleno knows nothing of them
  };
  const std::vector<Caso> casos = {
      {"B esto es un perro a ", "esto es un perro", 2, false},
      {"B a ir a la cocina e ", "ir a la cocina", 3, false},
      {"dar de comer a la vaca ", "dar de comer a la vaca", 0, false},
      {"i n esto n t a ", "esto", 5, false},
      {"a e rr tS ", "", 4, false},
      {"", "", 0, false},
      {"la letra u ", "la letra", 1, false},
      {"la letra u ", "la letra u", 0, true},
      {"B la letra u n o ", "la letra u", 3, true},
      {"un trofeo u n r ", "un trofeo", 3, true},
      {"la vocal a e ", "la vocal a", 1, true},
      {"la vocal e a ", "la vocal", 2, true},
      {"la u o ", "la", 2, true},  // "u" alone cannot be told from the filler
      {"u a ", "", 2, true},
  };
  for (const Caso &c : casos) {
    const FraseEntreRellenos f(c.frase, c.conRespuestas ? finales : decltype(finales){});
    EXPECT_EQ(f.Texto(), c.texto) << c.frase;
    EXPECT_EQ(f.Rellenos(), c.rellenos) << c.frase;
    if (!c.conRespuestas) {
      EXPECT_EQ(SinRelleno(c.frase), c.texto) << c.frase;
      EXPECT_EQ(CuentaRelleno(c.frase), c.rellenos) << c.frase;
    }
  }
}

// The answer amid a string of fillers is another phrase heard as the scene's words: no answer,
// before the verifier is asked (here there is none, so any answer would stand). So is one with
// three fillers on one side, while three spread over both sides stand.
TEST_F(Ficheros, UnaFraseEntreDemasiadosRellenosNoEsRespuesta) {
  struct Caso {
    const char *frase;
    int rellenos;
    Juicio juicio;
  };
  const std::vector<Caso> casos = {
      {"perro ", 0, Juicio::Aceptada},
      {"e s un perro o ", 3, Juicio::Aceptada},      // a lead-in the grammar lacks, a breath
      {"o un perro e s ", 3, Juicio::Aceptada},
      {"w a B un perro ", 3, Juicio::SinRespuesta},  // three on one side
      {"un perro e s T ", 3, Juicio::SinRespuesta},
      {"p a e e J pelo ", 5, Juicio::SinRespuesta},
      {"i n i n B n o p s esto n t a ", 12, Juicio::SinRespuesta},
      {"B a ", 2, Juicio::SinRespuesta},             // no word at all
  };
  pruebas::DialogoDePrueba dialogo;
  CServicioJuego s(TipoJuego::Truvali, "animales", dialogo, nullptr, nullptr);
  for (const Caso &c : casos) {
    EXPECT_EQ(CuentaRelleno(c.frase), c.rellenos) << c.frase;
    EXPECT_EQ(s.Juzgar(c.frase), c.juicio) << c.frase;
  }
}

// A verification result built by hand: words (vocabulary index, phone scores), and when given
// each word's score against the free loop of phones.
struct ResultadoFabricado {
  explicit ResultadoFabricado(const std::vector<std::pair<int, std::vector<float>>> &palabras,
                              const std::vector<int> &fonemasPorPalabra,
                              std::vector<float> bucles = {})
      : bucle(std::move(bucles)) {
    for (int m : fonemasPorPalabra) {
      PalabraUV p{};
      p.num_fonemas = m;
      voc.push_back(p);
    }
    for (const auto &[indice, s] : palabras) {
      indices.push_back(indice);
      puntuaciones.push_back(s);
    }
    for (auto &s : puntuaciones) punteros.push_back(s.empty() ? nullptr : s.data());
    filaIndices = indices.data();
    filaPunteros = punteros.data();
    numPalabras = static_cast<int>(indices.size());
    r.palabras = &filaIndices;
    r.num_palabras = &numPalabras;
    r.num_frases = 1;
    r.puntuaciones_fonema = &filaPunteros;
    if (!bucle.empty()) {
      filaBucles = bucle.data();
      r.bucles = &filaBucles;
    }
    v.palabras = voc.data();
    v.num_palabras = static_cast<int>(voc.size());
  }
  std::vector<PalabraUV> voc;
  std::vector<int> indices;
  std::vector<std::vector<float>> puntuaciones;
  std::vector<float *> punteros;
  int *filaIndices = nullptr;
  float **filaPunteros = nullptr;
  std::vector<float> bucle;
  float *filaBucles = nullptr;
  int numPalabras = 0;
  ResultadoUV r{};
  VocabularioUV v{};
};

TEST(Decision, UltimaPalabraConFonemas) {
  // Vocabulary: 0 "perro" (3 phones), 1 filler "a" (no phones), 2 "es" (1 phone), 3 "un" (2).
  // Scores are written relative to the threshold (see below).
  const std::vector<int> fonemas = {3, 0, 1, 2};
  struct Caso {
    const char *nombre;
    std::vector<std::pair<int, std::vector<float>>> palabras;
    Juicio esperado;
  };
  const std::vector<Caso> casos = {
      {"buena", {{0, {1, 1, 1}}}, Juicio::Aceptada},
      {"mala", {{0, {-1, -1, -1}}}, Juicio::Rechazada},
      // (0.5*-3 + 1 + 0.5*-0.4) / 2 = -0.35: the middle phone does not save it.
      {"media ponderada negativa", {{0, {-3, 1, -0.4f}}}, Juicio::Rechazada},
      // (0.5*-1 + 1 + 0.5*-0.9) / 2 = 0.025
      {"media ponderada positiva", {{0, {-1, 1, -0.9f}}}, Juicio::Aceptada},
      {"malas antes de la ultima buena", {{0, {-5, -5, -5}}, {3, {-2, -2}}, {0, {2, 2, 2}}},
       Juicio::Aceptada},
      {"solo la ultima mala", {{0, {2, 2, 2}}, {0, {-2, -2, -2}}}, Juicio::Rechazada},
      // A trailing filler word (no phones) does not hide the answer before it.
      {"relleno tras respuesta mala", {{0, {-1, -1, -1}}, {1, {}}}, Juicio::Rechazada},
      {"relleno tras respuesta buena", {{0, {1, 1, 1}}, {1, {}}, {1, {}}}, Juicio::Aceptada},
      {"solo relleno", {{1, {}}, {1, {}}}, Juicio::SinRespuesta},
      {"sin palabras", {}, Juicio::SinRespuesta},
      {"un fonema en el umbral es malo", {{2, {0}}}, Juicio::Rechazada},
      {"un fonema positivo", {{2, {0.1f}}}, Juicio::Aceptada},
      {"dos fonemas con media cero", {{3, {-1, 1}}}, Juicio::Aceptada},
      {"indice fuera del vocabulario", {{0, {1, 1, 1}}, {9, {-1}}}, Juicio::Aceptada},
  };
  // The scores above are relative to the acceptance threshold: a word's score is a weighted
  // mean of its phone scores (weights summing to one), so shifting every phone shifts it.
  for (const auto &c : casos) {
    auto palabras = c.palabras;
    for (auto &[indice, s] : palabras)
      for (float &x : s) x += static_cast<float>(kUmbralAceptacion);
    ResultadoFabricado f(palabras, fonemas);
    EXPECT_EQ(JuzgarResultado(f.r, f.v), c.esperado) << c.nombre;
  }
  // Voices the models never heard score right answers below zero: -3 passes, -5 not.
  ResultadoFabricado pasa({{0, {-3, -3, -3}}}, fonemas), no_pasa({{0, {-5, -5, -5}}}, fonemas);
  EXPECT_EQ(JuzgarResultado(pasa.r, pasa.v), Juicio::Aceptada);
  EXPECT_EQ(JuzgarResultado(no_pasa.r, no_pasa.v), Juicio::Rechazada);
  // The free loop of phones: the deciding word's score against it must reach kUmbralBucle as
  // well, whatever its phones say; the words before it do not count.
  const float u = static_cast<float>(kUmbralBucle);
  struct CasoBucle {
    const char *nombre;
    std::vector<std::pair<int, std::vector<float>>> palabras;
    std::vector<float> bucles;
    Juicio esperado;
  };
  const std::vector<CasoBucle> bucles = {
      {"fonemas buenos, el bucle explica mejor", {{0, {2, 2, 2}}}, {u - 0.5f}, Juicio::Rechazada},
      {"en el umbral del bucle", {{0, {2, 2, 2}}}, {u}, Juicio::Aceptada},
      {"bucle bueno, fonemas malos", {{0, {-5, -5, -5}}}, {0.5f}, Juicio::Rechazada},
      {"solo cuenta la ultima con fonemas", {{0, {2, 2, 2}}, {0, {2, 2, 2}}, {1, {}}},
       {u - 3, u + 1, u - 3}, Juicio::Aceptada},
      {"la ultima con fonemas pierde ante el bucle", {{0, {2, 2, 2}}, {0, {2, 2, 2}}, {1, {}}},
       {u + 1, u - 1, u + 1}, Juicio::Rechazada},
  };
  for (const auto &c : bucles) {
    ResultadoFabricado f(c.palabras, fonemas, c.bucles);
    EXPECT_EQ(JuzgarResultado(f.r, f.v), c.esperado) << c.nombre;
  }
  // A theme with the word "u" ("la letra u") gives that entry one phone, and the filler "u"
  // after another answer is looked up as it: given the phrase's last word, nothing after it
  // decides (or a wrong answer passes on the filler that fitted its last frames best), and that
  // word does, spelled like a filler or not. Without it, the last word with phones.
  const std::vector<int> conU = {3, 0, 1, 2, 1};  // 4: "u", one phone
  struct CasoFrase {
    const char *nombre;
    std::vector<std::pair<int, std::vector<float>>> palabras;
    std::vector<float> bucles;
    int ultima;
    Juicio esperado;
  };
  const std::vector<CasoFrase> frases = {
      {"un relleno tras la frase no decide", {{0, {2, 2, 2}}, {4, {2}}}, {u - 1, u + 1}, 0,
       Juicio::Rechazada},
      {"decide la frase aunque la sigan rellenos", {{0, {2, 2, 2}}, {4, {2}}, {1, {}}},
       {u + 1, u - 1, 0}, 0, Juicio::Aceptada},
      {"decide su ultima palabra aunque se escriba como un relleno",
       {{0, {2, 2, 2}}, {4, {2}}, {1, {}}}, {u + 1, u - 1, 0}, 1, Juicio::Rechazada},
      {"sin la posicion, la ultima con fonemas", {{0, {2, 2, 2}}, {4, {2}}}, {u - 1, u + 1}, -1,
       Juicio::Aceptada},
      {"una posicion tras la frase es su final", {{0, {2, 2, 2}}}, {u + 1}, 5, Juicio::Aceptada},
  };
  for (const auto &c : frases) {
    ResultadoFabricado f(c.palabras, conU, c.bucles);
    EXPECT_EQ(JuzgarResultado(f.r, f.v, c.ultima), c.esperado) << c.nombre;
  }
  const float s[] = {-3, 1, -0.4f};
  EXPECT_NEAR(PuntuacionPalabra(s, 3), -0.35, 1e-6);
}

using Envolturas = EnCarpetaTemporal;

TEST_F(Envolturas, ReconocedorQueNoArrancaNoQuedaCargadoNiEscucha) {
  std::filesystem::create_directories("cosas");
  const std::string modelos = std::string(ZUVELA_FUENTES) + "/datos/cosas/";
  EscribirBytes("sin_modelo.flg", "-M .\\cosas\\no.cdhmm\r\n-u .\\cosas\\no.uni\r\n");
  EscribirBytes("sin_gramatica.flg", "-c S\r\n-M " + modelos + "modelo_Tesu.cdhmm\r\n-u " + modelos +
                                         "subfonemas.uni\r\n-g .\\no.jsgf\r\n-v .\\no.voc\r\n");
  const std::vector<std::pair<std::string, int>> casos = {
      {"no_existe.flg", kRecoErrorFlags},
      {"sin_modelo.flg", kRecoErrorModelos},
      {"sin_gramatica.flg", kRecoErrorLenguaje},
  };
  for (const auto &[flags, codigo] : casos) {
    CReconocedor r;
    EXPECT_EQ(r.Inicializar(flags, 0), codigo) << flags;
    EXPECT_FALSE(r.Inicializado());
    EXPECT_EQ(r.NumGramaticas(), 0);
    EXPECT_FALSE(r.Reconocer(0).valido);
    EXPECT_FALSE(r.ActivarGramatica(0, true));
    r.Liberar();
    r.Liberar();
  }
}

TEST_F(Envolturas, VerificadorSinInicializarNoJuzga) {
  CVerificadorUV v;
  EXPECT_NE(v.Inicializar("no_existe.flg"), 0);
  EXPECT_EQ(v.Inicializado(), 0);
  EXPECT_EQ(v.Verificar(), -1);
  EXPECT_EQ(v.Decision(), Juicio::SinRespuesta);
  EXPECT_EQ(v.Aceptada(), 0);
  v.Liberar();
}

TEST_F(Envolturas, FraseParaVerificar) {
  std::filesystem::create_directories("cosas/tmp");
  EscribirFraseVerificacion("a un perro ");
  EXPECT_EQ(LeerBytes("cosas/tmp/frase.gui"), "1\na un perro ");
}

}  // namespace
}  // namespace quorvel
