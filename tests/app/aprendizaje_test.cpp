// The practice core: marks and messages from a verifier result, the letters of each sound, the
// practice items read from the content, the history line, and a real turn on the shipped
// models forced to the asked word (a different word said is still scored against it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <memory>

#include "aprendizaje.h"
#include "ayudas_servicio.h"
#include "vocabulario.h"
#include "voz.h"

namespace quorvel {
namespace {

using pruebas::DialogoDePrueba;

// A verifier result of one sentence over a small vocabulary and units table, built by hand.
class ResultadoFijo {
 public:
  // palabras: (text, phones, scores, competitors) in sentence order; phones must be units.
  struct Palabra {
    std::string texto;
    std::vector<std::string> fonemas;
    std::vector<float> puntos;
    std::vector<std::string> competidores;
  };
  explicit ResultadoFijo(std::vector<Palabra> p) : ps(std::move(p)) {
    nombres = {"a", "e", "i", "o", "u", "p", "rr", "r", "l", "s", "T", "G", "k", "t"};
    unidades.num_unidades = int(nombres.size());
    tabla.reset(new char[nombres.size()][VESQUIL_LONG_UNIDAD]);
    for (std::size_t i = 0; i < nombres.size(); ++i) std::strcpy(tabla[i], nombres[i].c_str());
    unidades.nombres = tabla.get();
    voc.resize(ps.size());
    indices.resize(ps.size());
    for (std::size_t w = 0; w < ps.size(); ++w) {
      std::strcpy(voc[w].texto, ps[w].texto.c_str());
      for (const auto &f : ps[w].fonemas)
        indices[w].push_back(int(std::find(nombres.begin(), nombres.end(), f) - nombres.begin()));
      voc[w].num_fonemas = int(ps[w].fonemas.size());
      voc[w].indices_fonemas = indices[w].data();
      palabras.push_back(int(w));
      textos.push_back(voc[w].texto);
      puntos.push_back(ps[w].puntos.data());
      comps.emplace_back(new NombreFonemaUV[std::max<std::size_t>(1, ps[w].fonemas.size())]());
      for (std::size_t f = 0; f < ps[w].competidores.size(); ++f)
        std::strcpy(comps[w][f], ps[w].competidores[f].c_str());
    }
    for (auto &c : comps) pcomps.push_back(c.get());
    vocabulario.palabras = voc.data();
    vocabulario.num_palabras = int(voc.size());
    numPalabras = int(ps.size());
    filaPalabras = palabras.data();
    filaTextos = textos.data();
    filaPuntos = puntos.data();
    filaComps = pcomps.data();
    r.palabras = &filaPalabras;
    r.textos = &filaTextos;
    r.num_palabras = &numPalabras;
    r.num_frases = 1;
    r.puntuaciones_fonema = &filaPuntos;
    r.competidores = &filaComps;
  }
  JuicioPractica Juzgar(const std::vector<std::string> &objetivo) const {
    return JuzgarPractica(r, vocabulario, unidades, objetivo);
  }

 private:
  std::vector<Palabra> ps;
  std::vector<std::string> nombres;
  std::unique_ptr<char[][VESQUIL_LONG_UNIDAD]> tabla;
  std::vector<PalabraUV> voc;
  std::vector<std::vector<int>> indices;
  std::vector<int> palabras;
  std::vector<char *> textos;
  std::vector<float *> puntos;
  std::vector<std::unique_ptr<NombreFonemaUV[]>> comps;
  std::vector<NombreFonemaUV *> pcomps;
  int numPalabras = 0;
  int *filaPalabras = nullptr;
  char **filaTextos = nullptr;
  float **filaPuntos = nullptr;
  NombreFonemaUV **filaComps = nullptr;
  UnidadesUV unidades{};
  VocabularioUV vocabulario{};
  ResultadoUV r{};
};

std::string Marcas(const JuicioPractica &j) {
  std::string m;
  for (const auto &p : j.palabras)
    for (const auto &s : p.sonidos) m += s.marca == Marca::Bien ? 'b' : s.marca == Marca::Dudosa ? 'd' : 'm';
  return m;
}

TEST(MarcasPractica, DeLasPuntuacionesYCompetidores) {
  // "perro" after a filler "a" (a filler has no phones in the verifier's vocabulary).
  struct Caso {
    const char *nombre;
    std::vector<float> puntos;
    std::vector<std::string> competidores;
    const char *marcas;
    const char *mensaje;
  };
  const std::vector<Caso> casos = {
      {"todo bien", {2, 3, 1, 4}, {"p", "e", "rr", "o"}, "bbbb", "\xA1Muy bien!"},
      {"vibrante dicha simple", {2, 3, -9, 4}, {"p", "e", "r", "o"}, "bbmb", "Dijiste /r/ en lugar de /rr/."},
      {"dos mal", {-8, 3, -9, 4}, {"t", "e", "l", "o"}, "mbmb",
       "Dijiste /t/ en lugar de /p/. Dijiste /l/ en lugar de /rr/."},
      {"dudosa", {2, 3, -2, 4}, {"p", "e", "r", "o"}, "bbdb", "Casi: cuida /rr/."},
      // A vowel beaten by a consonant is the room, not another vowel said: doubtful only.
      {"vocal contra consonante", {2, -9, 1, 4}, {"p", "s", "rr", "o"}, "bdbb", "Casi: cuida /e/."},
      // Half the median comes off: a voice that scores low everywhere is not wrong everywhere.
      {"todo bajo", {-5, -5.5f, -5, -5}, {"t", "i", "r", "a"}, "dddd", "Casi: cuida /p/, /e/, /rr/, /o/."},
  };
  for (const Caso &c : casos) {
    ResultadoFijo r({{"a", {}, {}, {}}, {"perro", {"p", "e", "rr", "o"}, c.puntos, c.competidores}});
    const JuicioPractica j = r.Juzgar({"perro"});
    ASSERT_TRUE(j.valido) << c.nombre;
    EXPECT_EQ(Marcas(j), c.marcas) << c.nombre;
    EXPECT_EQ(MensajePractica(j), c.mensaje) << c.nombre;
    EXPECT_EQ(j.Aceptado(), std::strchr(c.marcas, 'm') == nullptr) << c.nombre;
  }
}

TEST(MarcasPractica, SeseoAdmitidoYPalabrasQueFaltan) {
  // "taza" said with /s/ for the "z" (and a filler "a" of the same spelling before it).
  ResultadoFijo r({{"a", {}, {}, {}}, {"taza", {"t", "a", "T", "a"}, {3, 3, -9, 3}, {"t", "a", "s", "a"}}});
  const JuicioPractica j = r.Juzgar({"taza"});
  ASSERT_TRUE(j.valido);
  EXPECT_EQ(Marcas(j), "bbbb");
  EXPECT_EQ(j.palabras[0].sonidos[2].competidor, "s");
  // The practised word is not in the sentence: nothing to say about its sounds.
  const JuicioPractica otra = r.Juzgar({"gato"});
  EXPECT_FALSE(otra.valido);
  EXPECT_FALSE(otra.Aceptado());
  EXPECT_EQ(MensajePractica(otra), "No se ha o\xED" "do nada. Repite la palabra.");
  // A phrase: both words found in order, each with its own sounds.
  ResultadoFijo f({{"la", {"l", "a"}, {3, 3}, {"l", "a"}}, {"taza", {"t", "a", "T", "a"}, {3, -9, 3, 3}, {"t", "e", "T", "a"}}});
  const JuicioPractica jf = f.Juzgar({"la", "taza"});
  ASSERT_EQ(jf.palabras.size(), 2u);
  EXPECT_EQ(Marcas(jf), "bbbmbb");
  EXPECT_EQ(MensajePractica(jf), "Dijiste /e/ en lugar de /a/.");
}

TEST(MarcasPractica, SonidoOidoComoOtro) {
  // The recogniser preferred "pero": /rr/ heard as /r/. Wrong unless its own score says it was
  // right (then doubtful), and the seseo is never wrong.
  struct Caso {
    float puntos;
    const char *oido;
    Marca marca;
  };
  for (const Caso &c : {Caso{-3, "r", Marca::Mal}, Caso{5, "r", Marca::Dudosa}, Caso{-9, "", Marca::Mal},
                        Caso{4, "", Marca::Bien}}) {
    ResultadoFijo r({{"perro", {"p", "e", "rr", "o"}, {2, 3, c.puntos, 4}, {"p", "e", "rr", "o"}}});
    JuicioPractica j = r.Juzgar({"perro"});
    j.palabras[0].sonidos[2].oido = c.oido;
    Marcar(j);
    EXPECT_EQ(j.palabras[0].sonidos[2].marca, c.marca) << c.puntos << c.oido;
    if (c.marca == Marca::Mal && *c.oido) {
      EXPECT_EQ(MensajePractica(j), "Dijiste /r/ en lugar de /rr/.");
    }
  }
  ResultadoFijo r({{"taza", {"t", "a", "T", "a"}, {3, 3, -9, 3}, {"t", "a", "T", "a"}}});
  JuicioPractica j = r.Juzgar({"taza"});
  j.palabras[0].sonidos[2].oido = "s";
  Marcar(j);
  EXPECT_EQ(j.palabras[0].sonidos[2].marca, Marca::Bien);
}

// "perro" as the verifier scored it (/rr/ at -9 against /s/), with each sound's goodness
// against its best variant and that variant's phone.
JuicioPractica PerroConBondades(const std::vector<float> &gop, const std::vector<std::string> &sustitutos) {
  ResultadoFijo r({{"perro", {"p", "e", "rr", "o"}, {3, 3, -9, 3}, {"p", "e", "s", "o"}}});
  JuicioPractica j = r.Juzgar({"perro"});
  if (!j.valido) return j;
  for (std::size_t k = 0; k < 4; ++k) {
    j.palabras[0].sonidos[k].gop = gop[k];
    j.palabras[0].sonidos[k].sustituto = sustitutos[k];
  }
  return j;
}

TEST(MarcasPractica, DeLaBondadFrenteALasVariantes) {
  // "perro" with each sound's goodness against its best one-sound variant: a variant that
  // beats the asked sound clearly makes it wrong and is the sound named; one that beats it a
  // little makes it doubtful; a vowel is never more than doubtful; a sound without variants falls back on the verifier's own score (here -9 against "s").
  struct Caso {
    const char *nombre;
    std::vector<float> gop;
    std::vector<std::string> sustitutos;
    const char *marcas;
    const char *mensaje;
  };
  // The thresholds alone: a reference goodness at the floor, so no attempt here is relieved.
  UmbralesMarca umbrales;
  umbrales.gopReferencia = kGopMedianaMinima;
  const float sin = NAN;
  const std::vector<Caso> casos = {
      {"todo bien", {2, 1, 3, 0.5f}, {"t", "i", "r", "u"}, "bbbb", "\xA1Muy bien!"},
      {"vibrante simple", {2, 1, -9, 0.5f}, {"t", "i", "r", "u"}, "bbmb", "Dijiste /r/ en lugar de /rr/."},
      {"justo en el umbral", {kUmbralGopMal, 1, kUmbralGopDudoso - 0.01f, 2}, {"t", "i", "r", "u"}, "dbdb",
       "Casi: cuida /p/, /rr/."},
      {"por debajo del umbral", {kUmbralGopMal - 0.01f, 1, 0, 2}, {"t", "i", "r", "u"}, "mbbb",
       "Dijiste /t/ en lugar de /p/."},
      {"vocal por otra", {2, -12, 3, 2}, {"t", "i", "r", "u"}, "bdbb", "Casi: cuida /e/."},
      {"sin variantes", {2, 1, sin, 2}, {"t", "i", "", "u"}, "bbmb", "Dijiste /s/ en lugar de /rr/."},
  };
  for (const Caso &c : casos) {
    JuicioPractica j = PerroConBondades(c.gop, c.sustitutos);
    ASSERT_TRUE(j.valido) << c.nombre;
    // The recogniser's witness gives way to the goodness wherever there is one.
    for (std::size_t k = 0; k < 4; ++k) j.palabras[0].sonidos[k].oido = k == 2 ? "" : "l";
    Marcar(j, umbrales);
    EXPECT_EQ(Marcas(j), c.marcas) << c.nombre;
    EXPECT_EQ(MensajePractica(j), c.mensaje) << c.nombre;
  }
}

TEST(MarcasPractica, SegunLoBienQueLosModelosConocenLaVoz) {
  // With the program's reference: an attempt whose median goodness is below it has every
  // sound's goodness raised by the shortfall (the median counted as at least the floor), so a
  // voice the models fit poorly is judged against itself, a clear substitution stays wrong and a
  // word said wholly otherwise is not excused.
  struct Caso {
    const char *nombre;
    std::vector<float> gop;
    const char *marcas;
  };
  const float sin = NAN;
  const std::vector<Caso> casos = {
      {"voz conocida, un sonido peor", {8, 7, -5, 9}, "bbmb"},
      {"voz poco conocida, el mismo sonido", {2, 1, -5, 2.5f}, "bbbb"},
      {"voz poco conocida, sustitucion clara", {2, 1, -12, 2.5f}, "bbmb"},
      {"dicha del todo de otro modo", {-12, -12, -12, -12}, "mdmd"},
      {"una variante sin alinear no cuenta en la mediana", {2, INFINITY, -5, INFINITY}, "bbbb"},
      {"sin ninguna variante: la puntuacion del verificador", {sin, sin, sin, sin}, "bbmb"},
  };
  for (const Caso &c : casos) {
    JuicioPractica j = PerroConBondades(c.gop, {"t", "t", "t", "t"});
    ASSERT_TRUE(j.valido) << c.nombre;
    Marcar(j);
    EXPECT_EQ(Marcas(j), c.marcas) << c.nombre;
  }
}

TEST(MarcasPractica, NombresDeSonidos) {
  const std::vector<std::pair<const char *, const char *>> casos = {
      {"rr", "/rr/"}, {"r", "/r/"}, {"B", "/b/"}, {"D", "/d/"}, {"G", "/g/"}, {"J", "/\xF1/"},
      {"L", "/y/"},   {"T", "/z/"}, {"tS", "/ch/"}, {"x", "/j/"}, {"w", "/u/"}, {"k", "/k/"}};
  for (const auto &[f, n] : casos) EXPECT_EQ(NombreSonido(f), n) << f;
}

TEST(LetrasPractica, CadaSonidoConSusLetras) {
  struct Caso {
    const char *palabra;
    int sonidos;
    std::vector<std::pair<int, int>> tramos;  // (first letter, sound), one per tramo
  };
  const std::vector<Caso> casos = {
      {"perro", 4, {{0, 0}, {1, 1}, {2, 2}, {4, 3}}},
      {"queso", 4, {{0, 0}, {2, 1}, {3, 2}, {4, 3}}},
      {"guitarra", 6, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 5}}},
      {"hielo", 4, {{0, 0}, {2, 1}, {3, 2}, {4, 3}}},
      {"huevo", 5, {{0, 0}, {0, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"hola", 3, {{0, -1}, {1, 0}, {2, 1}, {3, 2}}},
      {"taxi", 5, {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}}},
      {"coche", 4, {{0, 0}, {1, 1}, {2, 2}, {4, 3}}},
  };
  for (const Caso &c : casos) {
    const auto r = LetrasDeSonidos(c.palabra, c.sonidos);
    ASSERT_EQ(r.size(), c.tramos.size()) << c.palabra;
    for (std::size_t k = 0; k < r.size(); ++k) {
      EXPECT_EQ(int(r[k].inicio), c.tramos[k].first) << c.palabra << " " << k;
      EXPECT_EQ(r[k].sonido, c.tramos[k].second) << c.palabra << " " << k;
    }
    EXPECT_EQ(r.back().fin, std::strlen(c.palabra)) << c.palabra;
  }
  // Spelling and sounds that do not agree give nothing (the window shows the sounds alone).
  EXPECT_TRUE(LetrasDeSonidos("perro", 5).empty());
}

class Practica : public pruebas::EnCarpetaTemporal {};

TEST_F(Practica, ElementosDelContenido) {
  pruebas::EscribirTemaAnimales();
  pruebas::EscribirBytes("Temas/Truvali/animales/gato.scn",
                         "id = 'gato'\r\nimagen_rel = 'gato.png'\r\nacci\xF3n = 'Gato'\r\n"
                         "acci\xF3n = 'perro'\r\nacci\xF3n = 'gato; <x>'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/temas.ltm", "'frutas'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/frutas/escenas.lsc", "'fresa'\r\n");
  pruebas::EscribirBytes("Temas/Pemoxa/frutas/fresa.scn",
                         "id = 'fresa'\r\nimagen_rel = 'fresa.png'\r\nacci\xF3n = 'tama\xF1o'\r\n"
                         "valor = 'peque\xF1" "a'\r\n");
  pruebas::EscribirBytes("Temas/Dorvik/temas.ltm", "'casa'\r\n");
  pruebas::EscribirBytes("Temas/Dorvik/casa/escenas.lsc", "'cocina'\r\n'../fuera'\r\n");
  pruebas::EscribirBytes("Temas/Dorvik/casa/cocina.scn",
                         "id = 'cocina'\r\nimagen_rel = 'cocina.png'\r\nacci\xF3n = 'abrir'\r\n"
                         "objeto = 'la puerta'\r\n");
  const auto e = LeerElementosPractica();
  std::vector<std::string> textos;
  for (const auto &x : e) textos.push_back(x.texto);
  // Lower-cased, each once (perro keeps the picture of its own scene), grammar characters
  // refused, Pemoxa's values and Dorvik's objects, never an unsafe scene.
  EXPECT_EQ(textos, (std::vector<std::string>{"perro", "gato", "peque\xF1" "a", "la puerta"}));
  EXPECT_EQ(e[0].imagen, "Images\\perro.png");
  EXPECT_EQ(e[1].imagen, "Images\\gato.png");
  EXPECT_EQ(e[3].origen, "Dorvik\\casa\\cocina");
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST_F(Practica, HistorialDeIntentos) {
  ResultadoFijo r({{"perro", {"p", "e", "rr", "o"}, {2, 3, -9, 4}, {"p", "e", "r", "o"}}});
  IntentoPractica i;
  i.fecha = "2027-01-02 04:30:00";
  i.elemento = {"perro", "Images\\perro.png", "Truvali\\animales\\perro"};
  i.juicio = r.Juzgar({"perro"});
  const std::string linea =
      "2027-01-02 04:30:00\tperro\tTruvali\\animales\\perro\trechazado\t"
      "p:b:2.00 e:b:3.00 rr:m:-9.00:r o:b:4.00";
  EXPECT_EQ(LineaHistorial(i), linea);
  CRegistroPracticaArchivo registro("historial\\aprendizaje.txt");
  std::string error;
  ASSERT_TRUE(std::filesystem::create_directories("historial"));
  ASSERT_TRUE(registro.Registrar(i, error)) << error;
  ASSERT_TRUE(registro.Registrar(i, error)) << error;
  EXPECT_EQ(pruebas::LeerBytes("historial/aprendizaje.txt"), linea + "\r\n" + linea + "\r\n");
  // A history that cannot be written says so and keeps what it had.
  std::filesystem::permissions("historial", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(registro.Registrar(i, error));
    EXPECT_NE(error.find("historial"), std::string::npos);
    EXPECT_EQ(pruebas::LeerBytes("historial/aprendizaje.txt"), linea + "\r\n" + linea + "\r\n");
  }
}

TEST_F(Practica, SusModelosSoloSiEstanEnteros) {
  EXPECT_EQ(ModelosPractica(), "cosas");  // none: the game's
  pruebas::EscribirBytes("cosas/practica/modelo_Tesu.cdhmm", "modelos");
  EXPECT_EQ(ModelosPractica(), "cosas");  // half a folder: the game's
  pruebas::EscribirBytes("cosas/practica/subfonemas.uni", "unidades");
  EXPECT_EQ(ModelosPractica(), kModelosPractica);
}

TEST(GramaticaPractica, VariantesDeUnSonido) {
  const auto v = VariantesPractica("perro");
  // p e rr o: every sound with each of its confusions, the word's own pronunciation never.
  std::size_t esperadas = 0;
  for (const char *f : {"p", "e", "rr", "o"}) esperadas += Confusiones(f).size();
  ASSERT_EQ(v.size(), esperadas);
  bool pero = false;
  for (const auto &x : v) {
    EXPECT_EQ(x.nombre.rfind("perroqx", 0), 0u) << x.nombre;
    EXPECT_EQ(x.nombre.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << x.nombre;
    if (x.sonido == 2 && x.dicho == "r") {
      pero = true;
      EXPECT_EQ(x.unidades, LineaVocabulario("pero", 0, 0).substr(0, x.unidades.size()));
    }
  }
  EXPECT_TRUE(pero);
  const std::string g = GramaticaPractica("p0", "perro", v, 0.05f);
  EXPECT_NE(g.find("<objetivo> = (/1/ perro | /0.05/ perroqxaa | "), std::string::npos) << g;
  EXPECT_NE(g.find(") {perro};\r\n"), std::string::npos) << g;
}

TEST(GramaticaPractica, SoloElObjetivoEntreRellenos) {
  const std::string g = GramaticaPractica("p3", "la puerta");
  EXPECT_NE(g.find("public <p3> = <fonemas>* <objetivo> <fonemas>*;\r\n"), std::string::npos);
  EXPECT_NE(g.find("<objetivo> = la puerta {la puerta};\r\n"), std::string::npos);
  // No optional brackets and no other answer: the recogniser can only return the target.
  EXPECT_EQ(g.find('['), std::string::npos);
  EXPECT_EQ(g.find("<objetivo> ="), g.rfind("<objetivo> ="));
}

// Real turns on the shipped models: the learner asked for "perro" says "gato"; the
// recogniser is forced to "perro", the verifier scores its sounds, and the attempt's audio is
// kept for playing back.
class PracticaReal : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    pruebas::CopiarCosas();
    setenv("RECO", raiz.c_str(), 1);
    ASSERT_EQ(CargarVoz(kNombreVoz), 1);
  }
  std::filesystem::path Grabar(const char *texto) {
    const std::vector<short> voz = SintetizarVoz(texto);
    std::vector<short> s = pruebas::Silencio(0.5 + double(voz.size()) / 16000 + 0.6);
    for (std::size_t i = 0; i < voz.size(); ++i) s[8000 + i] = static_cast<short>(s[8000 + i] / 2 + voz[i] / 2);
    const auto ruta = raiz / (std::string(texto) + ".raw");
    pruebas::EscribirBytes(ruta, std::string(reinterpret_cast<const char *>(s.data()), s.size() * 2));
    muestras = s.size();
    return ruta;
  }
  DialogoDePrueba dialogo;
  std::size_t muestras = 0;
};

TEST_F(PracticaReal, ForzadaAlObjetivo) {
  CPractica p({{"perro", "", "a"}, {"gato", "", "b"}, {"el perro", "", "c"}}, dialogo, nullptr, nullptr);
  ASSERT_TRUE(p.Arrancar(nullptr)) << (avisos.mensajes.empty() ? "" : avisos.mensajes[0].first);
  // The practice's own models, as the shipped ones come with them, for the recogniser and the
  // verifier alike.
  ASSERT_TRUE(std::filesystem::is_directory("cosas/practica"));
  EXPECT_NE(pruebas::LeerBytes("cosas/frasesUV.flg").find("cosas\\practica\\modelo_Tesu.cdhmm"), std::string::npos);
  // The practice's marks were measured without the game's narrow-band tilt weight.
  EXPECT_EQ(pruebas::LeerBytes("cosas/frasesUV.flg").find("-Y"), std::string::npos);
  EXPECT_EQ(pruebas::LeerBytes("cosas/tmp/Aprendizaje/flags.flg").find("-Y"), std::string::npos);
  EXPECT_EQ(pruebas::LeerBytes("cosas/tmp/Aprendizaje/flags.flg").find("-X"), std::string::npos);
  EXPECT_NE(pruebas::LeerBytes("cosas/tmp/Aprendizaje/flags.flg").find("cosas\\practica\\modelo_Tesu.cdhmm"),
            std::string::npos);
  // The vocabulary holds the variants once however many items use the word.
  const std::string voc = pruebas::LeerBytes("cosas/tmp/Aprendizaje/vocabulario.voc");
  EXPECT_EQ(voc.find("perroqxca "), voc.rfind("perroqxca "));
  EXPECT_NE(voc.find("perroqxca "), std::string::npos);
  ASSERT_EQ(p.Reconocedor().NumGramaticas(), 3);
  struct Caso {
    const char *dicho;
    int elemento;
  };
  for (const Caso c : {Caso{"perro", 0}, Caso{"gato", 0}, Caso{"gato", 1}}) {
    const auto ruta = Grabar(c.dicho);
    p.Reconocedor().ActivarGramatica(c.elemento, true);
    ASSERT_TRUE(p.Reconocedor().LeerDeFichero(ruta.string()));
    const ResultadoReco r = p.Reconocedor().Reconocer(c.elemento);
    ASSERT_TRUE(r.valido);
    const std::string objetivo = p.Elementos()[std::size_t(c.elemento)].texto;
    // Whatever was said, the sentence holds the asked word and nothing else but fillers.
    EXPECT_NE(r.frase.find(objetivo), std::string::npos) << c.dicho << ": " << r.frase;
    const JuicioPractica j = p.Juzgar(c.elemento, r.frase);
    ASSERT_TRUE(j.valido) << c.dicho;
    ASSERT_EQ(j.palabras.size(), 1u);
    EXPECT_EQ(j.palabras[0].sonidos.size(), 4u);
    // The audio the recogniser read is what the learner hears back.
    EXPECT_NEAR(double(p.AudioIntento().size()), double(muestras), 400.0) << c.dicho;
    const bool correcto = std::string(c.dicho) == objetivo;
    // Every sound of "perro" and "gato" has variants in the vocabulary: each is scored.
    for (const auto &x : j.palabras[0].sonidos) {
      EXPECT_FALSE(std::isnan(x.gop)) << c.dicho << " " << x.fonema;
      EXPECT_FALSE(x.sustituto.empty()) << c.dicho << " " << x.fonema;
    }
    std::string puntos;
    for (const auto &x : j.palabras[0].sonidos) puntos += " " + x.fonema + "=" + std::to_string(x.puntuacion);
    // The right word passes; a wholly different word is never "¡Muy bien!" (how often a single
    // substituted sound is marked wrong is what the benchmark measures).
    if (correcto)
      EXPECT_TRUE(j.Aceptado()) << c.dicho << ": " << MensajePractica(j) << puntos;
    else
      EXPECT_NE(MensajePractica(j), "\xA1Muy bien!") << c.dicho << " por " << objetivo << puntos;
  }
}

}  // namespace
}  // namespace quorvel
