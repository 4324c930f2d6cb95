// The game grammars: exact text for the three games and the words they gather.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "generador_gramaticas.h"
#include "temas.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::EnCarpetaTemporal;
using pruebas::LeerBytes;
using Palabras = std::vector<std::string>;

// The phoneme rule with its closing CR LF, spliced into the expected texts below. Since it comes
// from the code under test, those comparisons cannot notice a change in it; the ReglaFonemas case
// pins its text literally.
const std::string kF = ReglaFonemas();

// The text stops after the word public and a space, so the caller must go straight on with the
// main rule, named after the same id.
std::string Cab(const std::string &id) {
  return "#JSGF V1.0 ISO8859-1 en;\r\n\r\ngrammar fsg." + id + ";\r\n\r\npublic ";
}

// Rule lines joined with CR LF, each ended by one.
std::string Lineas(std::initializer_list<std::string> lineas) {
  std::string t;
  for (const auto &l : lineas) t += l + "\r\n";
  return t;
}

// The helpers run the whole path: save a scene in the theme folder, have the generator read it
// back by its id, and return the bytes of the grammar. Scenes live under Temas and grammars under
// cosas/tmp, with the same subfolders below.
class Gramaticas : public EnCarpetaTemporal {
 protected:
  // The override hides the base's SetUp, so it must call it, and do so first: the folders made
  // next are relative to the current one.
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    fs::create_directories("Temas/Truvali/t");
    fs::create_directories("Temas/Pemoxa/t");
    fs::create_directories("Temas/Dorvik/t");
  }
  // Pass palabras to look at the gathered words; with null they go to a local list and are
  // dropped. The checks are EXPECT because ASSERT cannot be used in a function that returns a
  // value. Calling it again with the same id replaces the earlier scene and grammar.
  std::string Truvali(const std::string &id, const std::string &pregunta,
                      const Palabras &respuestas, Palabras *palabras = nullptr) {
    EXPECT_TRUE(GuardarEscenaTruvali("Temas\\Truvali\\t", id, "", 0, pregunta,
                                     static_cast<int>(respuestas.size()), respuestas, false));
    Palabras propias;
    EXPECT_TRUE(truvali.GramaticaTruvali(id, palabras ? *palabras : propias));
    return LeerBytes("cosas/tmp/Temas/Truvali/t/" + id + ".jsgf");
  }
  // The lists run in parallel: atributos[i] goes with valores[i], and the count saved is that of
  // atributos, so both should have the same length.
  std::string Pemoxa(const std::string &id, const Palabras &atributos, const Palabras &valores,
                     Palabras *palabras = nullptr) {
    EXPECT_TRUE(GuardarEscenaPemoxa("Temas\\Pemoxa\\t", id, "", 0, "Describe", 
                                    static_cast<int>(atributos.size()), atributos, valores,
                                    false));
    Palabras propias;
    EXPECT_TRUE(pemoxa.GramaticaPemoxa(id, palabras ? *palabras : propias));
    return LeerBytes("cosas/tmp/Temas/Pemoxa/t/" + id + ".jsgf");
  }
  // These members are built with the fixture, before SetUp has made the folders, so constructing a
  // generator must not depend on its folder being there.
  CGeneradorFicheros truvali{"Temas\\Truvali\\t"};
  CGeneradorFicheros pemoxa{"Temas\\Pemoxa\\t"};
  CGeneradorFicheros dorvik{"Temas\\Dorvik\\t"};
};

// Each phoneme is an alternative with the same tiny weight and a tag equal to itself. The order is
// by byte value, capitals first, so t comes before tS and r before rr.
TEST(ReglaFonemas, VeinticincoPalabrasEtiquetadas) {
  EXPECT_EQ(kF,
            "<fonemas> = /0.0000001/ B {B} | /0.0000001/ D {D} | /0.0000001/ G {G} | /0.0000001/ J {J} | "
            "/0.0000001/ L {L} | /0.0000001/ T {T} | /0.0000001/ a {a} | /0.0000001/ e {e} | /0.0000001/ f {f} | "
            "/0.0000001/ i {i} | /0.0000001/ j {j} | /0.0000001/ k {k} | /0.0000001/ l {l} | /0.0000001/ m {m} | "
            "/0.0000001/ n {n} | /0.0000001/ o {o} | /0.0000001/ p {p} | /0.0000001/ r {r} | /0.0000001/ rr {rr} | "
            "/0.0000001/ s {s} | /0.0000001/ t {t} | /0.0000001/ tS {tS} | /0.0000001/ u {u} | /0.0000001/ w {w} | "
            "/0.0000001/ x {x};\r\n");
  EXPECT_EQ(PalabrasRelleno().size(), 25u);
}

TEST_F(Gramaticas, LosTresEjemplosByteAByte) {
  Palabras palabras{"ya"};  // the list is appended to, never replaced
  Truvali("perro", "\xBFQu\xE9 es esto?", {"perro", "mascota"}, &palabras);
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Truvali/t/perro.jsgf"),
            LeerBytes(fs::path(ZUVELA_FIXTURES) / "contenido/gramaticas/perro.jsgf"));
  // The question is turned round into the lead-in esto es. The answers follow by list, not in the
  // order given: singulars before plurals, and the feminine mascota before the masculine perro.
  EXPECT_EQ(palabras,
            (Palabras{"ya", "esto", "es", "mascota", "perro", "mascotas", "perros"}));

  palabras.clear();
  Pemoxa("manzana", {"color", "sabor"}, {"roja", "dulce"}, &palabras);
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Pemoxa/t/manzana.jsgf"),
            LeerBytes(fs::path(ZUVELA_FIXTURES) / "contenido/gramaticas/manzana.jsgf"));
  // Words are gathered per block and repeats are dropped just within one: es comes once from the
  // colour phrases and again from the taste phrases, whereas sabor, used in two taste phrases,
  // comes once.
  EXPECT_EQ(palabras, (Palabras{"es", "de", "color", "roja", "sabe", "su", "sabor", "es",
                                "tiene", "dulce"}));

  palabras.clear();
  ASSERT_TRUE(GuardarEscenaDorvik("Temas\\Dorvik\\t", "inicial", "", 0, "", 2,
                                  {"abrir", "cerrar"}, 1, {"puerta"}, false));
  ASSERT_TRUE(dorvik.GramaticaDorvik("inicial", palabras));
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Dorvik/t/inicial.jsgf"),
            LeerBytes(fs::path(ZUVELA_FIXTURES) / "contenido/gramaticas/inicial.jsgf"));
  // Actions first, then objects, in the order they were saved.
  EXPECT_EQ(palabras, (Palabras{"abrir", "cerrar", "puerta"}));
}

TEST_F(Gramaticas, TruvaliSinRespuestasOSinEscenaUsaPrueba) {
  // "prueba" is a feminine noun: only the feminine lists, all four determiners.
  const std::string esperado =
      Cab("vacia") + "<vacia> = <fonemas>*[<Esingular>|<Eplural>] <fonemas>*;\r\n" + kF +
      Lineas({"<Esingular> = <singular>;", "<Eplural> = <plural>;", "<singular> = <singularF>;",
              "<plural> = <pluralF>;", "<singularF> = [<determinanteSF>]<respuestaSF>;",
              "<pluralF> = [<determinantePF>]<respuestaPF>;",
              "<determinanteSF> = una {una} | la {la};",
              "<determinantePF> = unas {unas} | las {las};",
              "<determinanteSM> = un {un} | el {el};",
              "<determinantePM> = unos {unos} | los {los};", "<respuestaSF> = prueba {prueba};",
              "<respuestaPF> = pruebas {pruebas};"});
  Palabras palabras;
  EXPECT_EQ(Truvali("vacia", "Nada", {}, &palabras), esperado);
  // The determiners are in the grammar but are not gathered, so these two nouns are the whole
  // list.
  EXPECT_EQ(palabras, (Palabras{"prueba", "pruebas"}));

  // An empty question counts as no answers, whatever the answers.
  std::string sinPregunta = Truvali("vacia", "", {"perro", "gato"});
  EXPECT_EQ(sinPregunta, esperado);

  // No scene file at all: an empty scene, the reader's message, the same grammar.
  fs::remove("Temas/Truvali/t/vacia.scn");
  Palabras otra;
  ASSERT_TRUE(truvali.GramaticaTruvali("vacia", otra));
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Truvali/t/vacia.jsgf"), esperado);
  EXPECT_EQ(avisos.mensajes.size(), 2u);  // the scene and its re-reading by the analysis
}

TEST_F(Gramaticas, LoQueLaSintaxisNoAdmiteSeBlanquea) {
  // Content written by hand: "//" would start a comment, ";" end the rule, "{" open a tag.
  Palabras palabras;
  const std::string t = Truvali("barra", "\xBFQu\xE9 es esto?", {"gato // {perro}", "pez;"}, &palabras);
  const std::string reglas = t.substr(t.find("public"));
  EXPECT_EQ(reglas.find("//"), std::string::npos) << reglas;
  // Left as it was, the first answer would be copied into its own tag, which would then end in a
  // doubled brace.
  EXPECT_EQ(reglas.find("{perro}}"), std::string::npos) << reglas;
  // A clean last alternative ends with its tag, pez {pez}; so the word directly followed by a
  // semicolon can come just from the answer's own text.
  EXPECT_EQ(reglas.find("pez;"), std::string::npos) << reglas;
  // The blanked characters and the spaces around them shrink to a single space.
  EXPECT_NE(reglas.find("gato perro"), std::string::npos) << reglas;
  // The gathered words must be cleaned as well as the grammar, since they are handed to the caller
  // separately.
  for (const auto &p : palabras)
    EXPECT_EQ(p.find_first_of("/{};"), std::string::npos) << p;
  Palabras pemoxaPalabras;
  const std::string pm = Pemoxa("p", {"color"}, {"rojo // <x>"}, &pemoxaPalabras);
  EXPECT_EQ(pm.substr(pm.find("public")).find("//"), std::string::npos) << pm;
}

TEST_F(Gramaticas, TruvaliSiNoSoloLaPrimeraSinEtiqueta) {
  Palabras palabras;
  // A yes or no question keeps the first answer alone, so no is absent from the grammar. The
  // literal is split after the escape because a hex escape swallows every hex digit that follows,
  // and the E of Es is one; the De and Es questions below are split for the same reason.
  EXPECT_EQ(Truvali("sino", "\xBF" "Es un perro?", {"s\xED", "no"}, &palabras),
            Cab("sino") + "<sino> = <fonemas>*[<respuesta>]<fonemas>*;\r\n" + kF +
                "<respuesta> = s\xED;\r\n");
  EXPECT_EQ(palabras, (Palabras{"Es", "s\xED"}));  // the lead-in words are gathered all the same
}

TEST_F(Gramaticas, TruvaliSoloFemeninosYPreguntaConEleccion) {
  const std::string g = Truvali("gatas", "\xBF" "Es una gata o una vaca?", {"gata", "vaca"});
  // With no masculine answer both masculine answer rules are left out, yet the four determiner
  // rules are still written, as the list below checks.
  EXPECT_EQ(g.find("respuestaSM"), std::string::npos);
  EXPECT_EQ(g.find("respuestaPM"), std::string::npos);
  EXPECT_EQ(g.find("<enunciado>"), std::string::npos);  // a choice has no lead-in
  for (const char *regla : {"<determinanteSF> =", "<determinantePF> =", "<determinanteSM> =",
                            "<determinantePM> =", "<respuestaSF> = gata {gata} | vaca {vaca};",
                            "<respuestaPF> = gatas {gatas} | vacas {vacas};",
                            "<Esingular> = <singular>;"})
    EXPECT_NE(g.find(regla), std::string::npos) << regla;
}

TEST_F(Gramaticas, TruvaliVerbos) {
  Palabras palabras;
  // The question is reordered into el perro hace, which leads in the infinitives. The third person
  // is derived from each verb: correr gives corre and saltar gives salta, and here it has no
  // lead-in.
  EXPECT_EQ(Truvali("hace", "\xBFQu\xE9 hace el perro?", {"correr", "saltar"}, &palabras),
            Cab("hace") + "<hace> = <fonemas>* [<Einfinitivo>|<Etercera>] <fonemas>*;\r\n" + kF +
                Lineas({"<Einfinitivo> = [<enunciado>] <infinitivo>;",
                        "<Etercera> = <tercera>;", "<enunciado> = el perro hace ;",
                        "<infinitivo> = [<respuesta>];", "<tercera> = [<conjuga>];",
                        "<conjuga> = corre {corre} | salta {salta};",
                        "<respuesta> = correr {correr} | saltar {saltar};"}));
  // The order follows the rules as written: lead-in, third persons, then infinitives.
  EXPECT_EQ(palabras,
            (Palabras{"el", "perro", "hace", "corre", "salta", "correr", "saltar"}));

  // With a demonstrative the third person may follow it; a noun among the verbs has no third
  // person and is left out of that list rather than written as an empty alternative.
  const std::string g = Truvali("esto", "\xBFQu\xE9 haces con esto?", {"comer", "pelota"});
  for (const char *regla : {"<Etercera> = [<enunciadoT>] <tercera>;\r\n",
                            "<enunciado> = con esto haces con ;\r\n", "<enunciadoT> = esto;\r\n",
                            "<conjuga> = come {come};\r\n",
                            "<respuesta> = comer {comer} | pelota {pelota};\r\n"})
    EXPECT_NE(g.find(regla), std::string::npos) << regla;

  // Hola gives nothing to build a lead-in from, so both forms lose their optional part; the verb
  // answer is still enough to get the verb rules.
  const std::string sinEnunciado = Truvali("corre", "Hola", {"correr"});
  EXPECT_NE(sinEnunciado.find("<Einfinitivo> = <infinitivo>;\r\n<Etercera> = <tercera>;\r\n"),
            std::string::npos);
}

TEST_F(Gramaticas, TruvaliPropiosYAdjetivos) {
  // Proper names take no determiner and get no plural or gender lists: one answer rule in the
  // order given, behind the lead-in taken from the question.
  EXPECT_EQ(Truvali("quien", "\xBFQui\xE9n es?", {"Pedro", "Luis"}),
            Cab("quien") + "<quien> = <fonemas>*[<Erespuesta>]<fonemas>*;\r\n" + kF +
                Lineas({"<Erespuesta> = [<enunciado>]<respuesta>;", "<enunciado> = es ;",
                        "<respuesta> = Pedro {Pedro} | Luis {Luis};"}));

  Palabras palabras;
  // A colour question yields two lead-ins, la pelota es and the same with De color after it. De
  // keeps its capital because the words are copied from the question as typed.
  EXPECT_EQ(Truvali("color", "\xBF" "De qu\xE9 color es la pelota?", {"roja", "azul"}, &palabras),
            Cab("color") + "<color> = <fonemas>*[<Erespuesta>]<fonemas>*;\r\n" + kF +
                Lineas({"<Erespuesta> = [<enunciadoBreve>|<enunciadoCompleto>]<respuesta>;",
                        "<enunciadoBreve> = la pelota es ;",
                        "<enunciadoCompleto> = la pelota es De color;",
                        "<respuesta> = roja {roja} | azul {azul};"}));
  // Both lead-ins share la pelota es, but each word is gathered once.
  EXPECT_EQ(palabras, (Palabras{"la", "pelota", "es", "De", "color", "roja", "azul"}));

  palabras.clear();
  // Without a subject there is no lead-in rule at all, yet De and color are still gathered.
  const std::string corto = Truvali("corto", "\xBF" "De qu\xE9 color?", {"verde"}, &palabras);
  EXPECT_NE(corto.find("<Erespuesta> = <respuesta>;\r\n<respuesta> = verde {verde};\r\n"),
            std::string::npos);
  EXPECT_EQ(palabras, (Palabras{"De", "color", "verde"}));
}

TEST_F(Gramaticas, PemoxaOrdenDeTiposYCorchetesVacios) {
  const std::string g = Pemoxa("p", {"sabor", "color"}, {"dulce", "roja"});
  // The order inside the brackets and the order of the blocks are separate: sabor is listed first
  // here although the block of tipico is written before it.
  EXPECT_NE(g.find("<p> = <fonemas>* [<sabor>|<tipico>] <fonemas>*;\r\n"), std::string::npos);
  EXPECT_LT(g.find("<tipico> ="), g.find("<sabor> ="));  // blocks in their fixed order

  const std::string sinTipo = Cab("v") + "<v> = <fonemas>* [] <fonemas>*;\r\n" + kF;
  Palabras palabras;
  // Attribute names are matched with their case: vive gives no type here, while Vive in the next
  // case makes a verb rule. With no typed attribute the brackets stay empty and no words are
  // gathered.
  EXPECT_EQ(Pemoxa("v", {"vive", "nombre"}, {"en el agua", "x"}, &palabras), sinTipo);
  EXPECT_TRUE(palabras.empty());
  EXPECT_EQ(Pemoxa("v", {}, {}), sinTipo);  // no attributes: prueba = prueba, untyped
}

TEST_F(Gramaticas, PemoxaTodosLosTipos) {
  Palabras palabras;
  // Attributes and values pair by position, one pair for each type. Vive joins its value into a
  // single phrase, and nadar is turned into both nadando and nada.
  const std::string g =
      Pemoxa("pez", {"hecho de", "Vive", "accion", "utilidad", "sabor", "color"},
             {"escamas", "en el agua", "nadar", "comer", "salado", "gris"}, &palabras);
  EXPECT_EQ(g, Cab("pez") +
                   "<pez> = <fonemas>* [<composicion>|<verbo>|<accion>|<utilidad>|<sabor>|"
                   "<tipico>] <fonemas>*;\r\n" +
                   kF +
                   Lineas({"<tipico> = [<tipicoC>|<tipicoB>|<tipicoS>];",
                           "<tipicoC> = [<enunciadoC>]<atributo>;",
                           "<tipicoB> = [<enunciadoB>]<respuesta>;", "<tipicoS> = <respuesta>;",
                           "<enunciadoB> = es ;", "<enunciadoC> = es de ;",
                           "<atributo> = color gris;", "<respuesta> = gris;",
                           "<verbo> = Vive en el agua;",
                           "<accion> = [<gerundio>|<tercera>];",
                           "<gerundio> = est\xE1 nadando;", "<tercera> = nada;",
                           "<utilidad> = [<enunciadoU>]<verboutil>;",
                           "<enunciadoU> = <enunciadoU1>|<enunciadoU2>;",
                           "<enunciadoU1> = sirve para;", "<enunciadoU2> = su utilidad es;",
                           "<verboutil> = comer;", "<sabor> = [<enunciadoS>]<elsabor>;",
                           "<enunciadoS> = <enunciadoS1>|<enunciadoS2>|<enunciadoS3>;",
                           "<enunciadoS1> = sabe;", "<enunciadoS2> = su sabor es;",
                           "<enunciadoS3> = tiene sabor;", "<elsabor> = salado;",
                           // with typical attributes the composition lead-in has its own name
                           "<composicion> = [<enunciadoComp>]<lacomposicion>;",
                           "<enunciadoComp> = est\xE1 formado por | est\xE1 formado de | "
                           "est\xE1 compuesto por | est\xE1 compuesto de | est\xE1 hecho de;",
                           "<lacomposicion> = escamas;"}));
  // Words follow the order of the blocks, not of the attributes, so composition comes last
  // although it was given first. Repeats across blocks remain, such as es, su and de, but the five
  // composition phrases add their shared first word once.
  EXPECT_EQ(palabras,
            (Palabras{"es", "de", "color", "gris", "Vive", "en", "el", "agua", "est\xE1",
                      "nadando", "nada", "sirve", "para", "su", "utilidad", "es", "comer",
                      "sabe", "su", "sabor", "es", "tiene", "salado", "est\xE1", "formado",
                      "compuesto", "hecho", "de", "por", "escamas"}));

  // With no typical attribute the composition lead-in is called enunciadoC. The typical block
  // defines a rule of that name too, so when both are present they need different names to avoid
  // defining it twice.
  const std::string solo = Pemoxa("mesa", {"hecho de", "compuesto por"}, {"madera", "tablas"});
  EXPECT_NE(solo.find("<composicion> = [<enunciadoC>]<lacomposicion>;\r\n<enunciadoC> = "),
            std::string::npos);
  // Two attributes of the same type share one block, their values becoming alternatives.
  EXPECT_NE(solo.find("<lacomposicion> = madera | tablas;\r\n"), std::string::npos);
}

TEST_F(Gramaticas, DorvikSinObjetosUsaPrueba) {
  // Two actions are saved but no objects: a phrase needs both, so the actions are discarded too
  // and each list becomes prueba.
  ASSERT_TRUE(GuardarEscenaDorvik("Temas\\Dorvik\\t", "sala", "", 0, "", 2, {"abrir", "cerrar"},
                                  0, {}, false));
  Palabras palabras;
  ASSERT_TRUE(dorvik.GramaticaDorvik("sala", palabras));
  EXPECT_EQ(LeerBytes("cosas/tmp/Temas/Dorvik/t/sala.jsgf"),
            Cab("sala") + "<sala> = <fonemas>* [<frase>] <fonemas>*;\r\n" + kF +
                Lineas({"<frase> = <accion> <objeto> ;", "<accion> = prueba;",
                        "<objeto> = prueba;"}));
  // Actions and objects are gathered as separate lists, so the same word appears twice.
  EXPECT_EQ(palabras, (Palabras{"prueba", "prueba"}));
}

TEST_F(Gramaticas, IdNoSeguroNoEscribeNada) {
  Palabras palabras;
  // An id that climbs out of the folder, one with a space and an empty one; each must be refused
  // by the three generators.
  for (const char *id : {"../fuera", "a b", ""}) {
    EXPECT_FALSE(truvali.GramaticaTruvali(id, palabras)) << id;
    EXPECT_FALSE(pemoxa.GramaticaPemoxa(id, palabras)) << id;
    EXPECT_FALSE(dorvik.GramaticaDorvik(id, palabras)) << id;
  }
  EXPECT_TRUE(palabras.empty());
  EXPECT_FALSE(fs::exists("Temas/fuera.jsgf"));
  EXPECT_FALSE(fs::exists("cosas/tmp/Temas/fuera.jsgf"));
  // Three ids by three generators, one message for each refusal.
  EXPECT_EQ(avisos.mensajes.size(), 9u);
}

TEST_F(Gramaticas, CarpetaQueNoExisteNoSeCrea) {
  // Grammars go to the cache folder: a theme folder that is not there is never made by them.
  CGeneradorFicheros nada("Temas\\Truvali\\no_hay");
  Palabras palabras;
  // The result is left unchecked on purpose of the case: what counts is that neither building the
  // generator nor asking it for a grammar creates the theme folder.
  nada.GramaticaTruvali("x", palabras);
  EXPECT_FALSE(fs::exists("Temas/Truvali/no_hay"));
}

}  // namespace
}  // namespace quorvel
