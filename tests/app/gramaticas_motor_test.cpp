// Every grammar the writers produce for a small content tree loads in the recogniser together
// with a vocabulary written as the application writes it (each gathered word with its units,
// the eight determiners for Truvali, the filler block), and accepts the phrasings it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ayudas_contenido.h"
#include "generador_gramaticas.h"
#include "sendrel.h"
#include "temas.h"
#include "texto1252.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using Palabras = std::vector<std::string>;

// A word as the converter takes it: lower case, accents and Ã±/Ã¼ spelled out.
std::string Normalizada(const std::string &palabra) {
  std::string r;
  // Lower case comes first so that the switch needs just the small accented letters: "Ñandú" ends
  // as "~nandu".
  for (char c : Minusculas1252(palabra)) {
    switch (c) {
      case l1252::a_aguda: r += 'a'; break;
      case l1252::e_aguda: r += 'e'; break;
      case l1252::i_aguda: r += 'i'; break;
      case l1252::o_aguda: r += 'o'; break;
      case l1252::u_aguda: r += 'u'; break;
      case l1252::enie: r += "~n"; break;
      case l1252::u_dieresis: r += "~u"; break;
      default: r += c;
    }
  }
  return r;
}

// One vocabulary line: the word, a blank and its sub-phoneme units (the bare word when the
// converter gives nothing). The converter's strings are the engine's: copied at once.
std::string LineaVocabulario(const std::string &palabra) {
  if (palabra.empty()) return {};
  const std::string normalizada = Normalizada(palabra);
  const char *p = paltofon(normalizada.c_str());
  if (!p || !*p) return palabra;
  const std::string fonemas = p;
  const char *f = fontofon(fonemas.c_str());
  if (!f || !*f) return palabra;
  const std::string mapeados = f;
  const char *u = fontosub(mapeados.c_str());
  if (!u || !*u) return palabra;
  // The label is the word as gathered, accents and capitals included, because it must match the
  // label in the grammar; the normalised form serves just to get the units.
  return palabra + " " + std::string(u);
}

std::string Vocabulario(const Palabras &palabras) {
  std::string t;
  // Repeated words are written again each time: the generators can gather "es" more than once, and
  // the engine is expected to load such a vocabulary.
  for (const auto &w : palabras) t += LineaVocabulario(w) + "\r\n";
  const Palabras &relleno = PalabrasRelleno();
  // Filler words are their own unit. The last line ends in a blank instead of CR LF, so the file
  // closes without a line break.
  for (std::size_t i = 0; i < relleno.size(); ++i)
    t += relleno[i] + " " + relleno[i] + (i + 1 < relleno.size() ? "\r\n" : " ");
  return t;
}

// Whether the network leads from "<ini>" through exactly these words to "<fin>".
bool Acepta(const Gramatica &g, const Palabras &palabras) {
  // Follows the set of nodes reachable after each word, starting at node 0, instead of one path:
  // the same word can label several successors, and a single choice could miss the one that leads
  // to the end.
  std::vector<int> actuales{0};
  for (const auto &w : palabras) {
    std::vector<int> siguientes;
    for (int n : actuales)
      for (int a = 0; a < g.nodos[n].num_sucesores; ++a) {
        const int t = g.nodos[n].sucesores[a].indice;
        // A node reached by two routes is kept once; otherwise the repeatable filler parts could
        // multiply the entries with each word.
        if (w == g.nodos[t].etiqueta &&
            std::find(siguientes.begin(), siguientes.end(), t) == siguientes.end())
          siguientes.push_back(t);
      }
    actuales = std::move(siguientes);
    if (actuales.empty()) return false;
  }
  // Having matched the words is not enough: one of the nodes reached must lead straight to
  // "<fin>", so an unfinished phrase such as "es" in the scene quien is refused.
  for (int n : actuales)
    for (int a = 0; a < g.nodos[n].num_sucesores; ++a)
      if (std::string(g.nodos[g.nodos[n].sucesores[a].indice].etiqueta) == "<fin>") return true;
  return false;
}

Palabras Trozos(const std::string &frase) {
  Palabras r;
  std::string p;
  for (char c : frase + " ") {
    if (c != ' ') {
      p += c;
    } else if (!p.empty()) {
      r.push_back(p);
      p.clear();
    }
  }
  return r;
}

// One row of a test. The id is at once the file name, the grammar name and the trace label on
// failure. Rows are filled by position, so Truvali and Pemoxa rows need an empty list in the place
// of objetos.
struct Escena {
  std::string id;
  std::string pregunta;
  Palabras entradas;  // answers; Pemoxa: attribute, value, attribute, value...; Dorvik: actions
  Palabras objetos;   // Dorvik only
  Palabras aceptadas;
  Palabras rechazadas;
};

class GramaticasEnElMotor : public EnCarpetaTemporal {
 protected:
  // Writes the theme's scenes, their grammars, the vocabulary and a flags file naming them all
  // (as the game start-up does), loads everything and checks each grammar's phrasings.
  void Comprobar(const std::string &juego, const std::vector<Escena> &escenas) {
    const std::string carpeta = "Temas\\" + juego + "\\tema";
    fs::create_directories("Temas/" + juego + "/tema");
    CGeneradorFicheros generador(carpeta);
    Palabras palabras;
    std::string flags = "# flags\r\n-c S\r\n-M " + std::string(ZUVELA_FIXTURES) +
                        "/lenguaje/mini.cdhmm\r\n-u " + std::string(ZUVELA_FIXTURES) +
                        "/lenguaje/mini.uni\r\n";
    // The order of the scenes matters: it fixes the order of the -g lines, and the checks below
    // pair ri.gramaticas[i] with escenas[i].
    for (const auto &e : escenas) {
      if (juego == "Truvali") {
        ASSERT_TRUE(GuardarEscenaTruvali(carpeta, e.id, "", 0, e.pregunta,
                                         static_cast<int>(e.entradas.size()), e.entradas, false));
        ASSERT_TRUE(generador.GramaticaTruvali(e.id, palabras));
      } else if (juego == "Pemoxa") {
        Palabras atributos, valores;
        // Entries are taken two by two as attribute and value; a last one without a partner would
        // be left out, and with no entries the loop does not run.
        for (std::size_t i = 0; i + 1 < e.entradas.size(); i += 2) {
          atributos.push_back(e.entradas[i]);
          valores.push_back(e.entradas[i + 1]);
        }
        ASSERT_TRUE(GuardarEscenaPemoxa(carpeta, e.id, "", 0, e.pregunta,
                                        static_cast<int>(atributos.size()), atributos, valores,
                                        false));
        ASSERT_TRUE(generador.GramaticaPemoxa(e.id, palabras));
      } else {
        ASSERT_TRUE(GuardarEscenaDorvik(carpeta, e.id, "", 0, e.pregunta,
                                        static_cast<int>(e.entradas.size()), e.entradas,
                                        static_cast<int>(e.objetos.size()), e.objetos, false));
        ASSERT_TRUE(generador.GramaticaDorvik(e.id, palabras));
      }
      flags += "-g .\\" + carpeta + "\\" + e.id + ".jsgf\r\n\r\n";
    }
    // The Truvali rules use determiners that the generator does not gather, so they are added by
    // hand.
    if (juego == "Truvali")
      for (const char *d : {"un", "unos", "una", "unas", "el", "la", "los", "las"})
        palabras.push_back(d);
    EscribirBytes("Temas/" + juego + "/tema/vocabulario.voc", Vocabulario(palabras));
    flags += "-v .\\" + carpeta + "\\vocabulario.voc\r\n\r\n-I\r\n";
    EscribirBytes("flags.flg", flags);

    RecoInfo ri{};
    ASSERT_EQ(reco_ini_info(&ri), 0);
    // The engine's output is held back and printed with a failed check, so a load error can be
    // read next to it.
    testing::internal::CaptureStdout();
    const int flagsLeidos = reco_lee_fichflags(&ri, "flags.flg");
    // Each step runs if the one before succeeded. The results differ: 0 means success for the
    // flags and the models but 1 for the language, so -1 and 0 stand for the skipped steps.
    const int modelos = flagsLeidos == 0 ? reco_lee_hmm(&ri) : -1;
    const int lenguaje = modelos == 0 ? reco_lee_leng(&ri, nullptr, nullptr, 0) : 0;
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flagsLeidos, 0) << salida;
    EXPECT_EQ(modelos, 0) << salida;
    EXPECT_EQ(lenguaje, 1) << salida;
    if (lenguaje == 1) {
      ASSERT_EQ(ri.num_gramaticas, static_cast<int>(escenas.size()));
      for (std::size_t i = 0; i < escenas.size(); ++i) {
        const Gramatica &g = ri.gramaticas[i];
        const Escena &e = escenas[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(std::string(g.nombre), e.id);
        for (const auto &f : e.aceptadas) {
          EXPECT_TRUE(Acepta(g, Trozos(f))) << "'" << f << "'";
          // The root rules allow filler on both sides of the phrase, so the same phrasing must
          // pass with filler words around it.
          EXPECT_TRUE(Acepta(g, Trozos("a rr " + f + " tS"))) << "'" << f << "' con relleno";
        }
        for (const auto &f : e.rechazadas) EXPECT_FALSE(Acepta(g, Trozos(f))) << "'" << f << "'";
      }
    }
    free_leng(&ri, -1);
    free_hmm(&ri);
    free_flags(&ri);
    std::free(ri.analisis);
  }
};

TEST_F(GramaticasEnElMotor, Truvali) {
  // The rejected phrases mark the limits: "una perro" mixes genders, "esto perro" lacks the verb
  // of the lead-in, "corre correr" joins two alternatives, and a choice question allows no "es".
  // "\xED" "a" is split because a is a hexadecimal digit.
  Comprobar("Truvali",
            {{"perro", "\xBFQu\xE9 es esto?", {"perro", "mascota"}, {},
              {"perro", "un perro", "los perros", "esto es una mascota", "mascotas"},
              {"una perro", "esto perro"}},
             {"hace", "\xBFQu\xE9 hace el perro?", {"correr", "saltar"}, {},
              {"correr", "salta", "el perro hace correr"}, {"corre correr"}},
             {"color", "\xBF" "De qu\xE9 color es el cami\xF3n?", {"rojo", "azul"}, {},
              // the lead-in comes from the question with á, é, ó unaccented
              {"rojo", "el camion es azul", "el camion es De color rojo"},
              {"verde", "el cami\xF3n es azul"}},
             {"quien", "\xBFQui\xE9n es?", {"Pedro", "Mar\xED" "a"}, {},
              {"Pedro", "es Mar\xED" "a"}, {"es"}},
             {"sino", "\xBF" "Es un \xF1" "and\xFA?", {"s\xED", "no"}, {}, {"s\xED"}, {"no"}},
             {"eleccion", "\xBF" "Es un gato o un perro?", {"gato", "perro"}, {},
              {"gato", "los perros"}, {"es gato"}},
             {"vacia", "Mira", {}, {}, {"prueba", "las pruebas"}, {}}});
}

TEST_F(GramaticasEnElMotor, Pemoxa) {
  // "es dulce" fails because the flavour lead-in is "su sabor es", and "nadando" because the
  // gerund rule carries "está" inside it. The scene nada has no typed attribute, so its root rule
  // has empty brackets; it must still load.
  Comprobar("Pemoxa",
            {{"manzana", "Describe", {"color", "roja", "sabor", "dulce"}, {},
              {"roja", "es de color roja", "su sabor es dulce"}, {"es dulce"}},
             {"pez", "Describe",
              {"hecho de", "escamas", "Vive", "en el agua", "accion", "nadar", "utilidad",
               "comer", "color", "gris"},
              {},
              {"Vive en el agua", "est\xE1 nadando", "nada", "sirve para comer",
               "est\xE1 hecho de escamas", "es gris"},
              {"nadando"}},
             {"mesa", "Describe", {"compuesto de", "madera"}, {},
              {"madera", "est\xE1 compuesto de madera"}, {"compuesto de madera"}},
             {"nada", "Describe", {"vive", "en el agua"}, {}, {}, {"en el agua"}}});
}

TEST_F(GramaticasEnElMotor, Dorvik) {
  // The action must come before the object and both are needed. The scene sala has no objects, so
  // its action mirar gives way to "prueba" and is refused.
  Comprobar("Dorvik", {{"inicial", "", {"abrir", "cerrar"}, {"puerta", "caj\xF3n"},
                        {"abrir puerta", "cerrar caj\xF3n"}, {"abrir", "puerta abrir"}},
                       {"sala", "", {"mirar"}, {}, {"prueba prueba"}, {"mirar"}}});
}

}  // namespace
}  // namespace quorvel
