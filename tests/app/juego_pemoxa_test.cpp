// Pemoxa's rules without a display: which attribute a sentence tells, the share told, the
// hints, moving on, and the end of the round.
#include <gtest/gtest.h>

#include "ayudas_juegos.h"
#include "juego_pemoxa.h"

namespace quorvel {
namespace {

using pruebas::EscribirEscena;
using pruebas::MotorDePrueba;
using VistaPemoxa = pruebas::VistaDePrueba<CVistaPemoxa, PantallaPemoxa>;

const std::string kCarpeta = "Temas/Pemoxa/frutas";

// Flattens each pair into two consecutive entries, the name under one key and its value under the
// other: {"color", "roja"} becomes ("acci\xF3n", "color") then ("valor", "roja"). A value directly
// follows its name, so the order must be kept.
std::vector<std::pair<std::string, std::string>> Atributos(
    std::initializer_list<std::pair<const char *, const char *>> l) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto &[a, v] : l) {
    r.emplace_back("acci\xF3n", a);
    r.emplace_back("valor", v);
  }
  return r;
}

struct CasoAtributo {
  const char *frase;
  int esperado;
};

class AtributoDichoTabla : public ::testing::TestWithParam<CasoAtributo> {};

// The expected number is the position in which the attribute was added, from 0 for color to 6 for
// utilidad, and -1 means that no attribute was told.
TEST_P(AtributoDichoTabla, Caso) {
  CEscena e;
  e.AgregarAccion("color", "rojo");
  e.AgregarAccion("forma", "redonda");
  // Verbs are stored as infinitives but told in another form: "nadando" and "nada" both give 2.
  // The other accion, "comer", has its own position, 5.
  e.AgregarAccion("accion", "nadar");
  e.AgregarAccion("sabor", "muy dulce");
  e.AgregarAccion("textura", "dulce");  // same last word as sabor: sabor wins
  e.AgregarAccion("accion", "comer");
  // An empty value must never match. Without this entry the cases "" and "a e ", which have no
  // real word to compare, could not show that they give -1 instead of 6.
  e.AgregarAccion("utilidad", "");
  EXPECT_EQ(AtributoDicho(e, GetParam().frase), GetParam().esperado) << GetParam().frase;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AtributoDichoTabla,
    ::testing::Values(CasoAtributo{"es de color rojo ", 0}, CasoAtributo{"rojo", 0},
                      CasoAtributo{"B es redonda a e ", 1},  // filler at the end is left out
                      CasoAtributo{"est\xE1 nadando ", 2}, CasoAtributo{"nada ", 2},
                      CasoAtributo{"nadar ", -1},  // never the infinitive
                      CasoAtributo{"come ", 5}, CasoAtributo{"comiendo ", 5},
                      CasoAtributo{"sabe dulce ", 3}, CasoAtributo{"azul ", -1},
                      CasoAtributo{"", -1}, CasoAtributo{"a e ", -1},
                      CasoAtributo{"Rojo ", -1}));  // exact comparison

class Pemoxa : public pruebas::EnCarpetaTemporal {
 protected:
  Pemoxa() { vista.motor = &motor; }

  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    EscribirEscena(kCarpeta, "manzana",
                   Atributos({{"color", "roja"}, {"sabor", "dulce"}, {"accion", "flotar"}}), "",
                   "ambos", "Describe lo que ves");
    EscribirEscena(kCarpeta, "pera", Atributos({{"color", "verde"}}));
    // The closing scene lives one folder above the theme, so it is never among the ids that the
    // tests pass to the game.
    EscribirEscena("Temas/Pemoxa", "final", Atributos({{"fin", "fin"}}), "fin.png");
  }
  // Builds and starts a game that plays against the fixture's own motor and vista. A second game
  // in the same test therefore adds to the same records. With the default draw of 0 the first id
  // is asked first.
  std::unique_ptr<CJuegoPemoxa> Juego(int numPreguntas, std::vector<std::string> ids = {"manzana", "pera"},
                                      FuenteAzar azar = pruebas::AzarFijo({0})) {
    auto j = std::make_unique<CJuegoPemoxa>("frutas", numPreguntas, motor, vista, std::move(azar));
    // Has to be set before Empezar, which already puts the first question on the view.
    j->PonerPlanteamientoVisible([](const std::string &m) { return m != "audio"; });
    j->Empezar(std::move(ids));
    return j;
  }
  // Plays one whole turn: green light, then the sentence heard. The turn number is taken once at
  // the start, because the end of the turn can open a new one. A failed ASSERT leaves only this
  // helper, not the calling test.
  void Decir(CJuegoPemoxa &j, const std::string &frase) {
    const int t = motor.Vigente();
    ASSERT_GT(t, 0) << "no turn is listening";
    j.CambioDeLuz(t, Luz::Verde);
    j.FinDeTurno({t, true, frase});
  }
  // Acts as the view's timer, so it gives up as soon as the game has switched the timer off. Tests
  // that need ticks regardless call Tick themselves.
  void Ticks(CJuegoPemoxa &j, int n) {
    for (int i = 0; i < n && vista.temporizador; ++i) j.Tick();
  }

  MotorDePrueba motor;
  VistaPemoxa vista;
};

TEST_F(Pemoxa, TresAtributosDosDichosYElTerceroPasaDePregunta) {
  auto j = Juego(2);
  ASSERT_EQ(j->EscenaActual().Id(), "manzana");
  // The scene's own statement is never shown nor spoken.
  EXPECT_EQ(vista.pantalla.textoPregunta, "PUEDES COMENZAR A DESCRIBIR ESTO");
  ASSERT_EQ(motor.turnos.size(), 1u);
  EXPECT_EQ(motor.turnos[0].texto, kPuedesComenzar);
  EXPECT_EQ(motor.turnos[0].esperaTrasHablarMs, 1000);

  Decir(*j, "es de color roja ");
  EXPECT_EQ(vista.pantalla.progreso, 33);
  Decir(*j, "B est\xE1 flotando a ");
  EXPECT_EQ(vista.pantalla.progreso, 66);
  EXPECT_EQ(vista.pantalla.textoRespuesta, "EST\xC1 FLOTANDO");
  EXPECT_EQ(vista.pantalla.colorRespuesta, kVerde);
  EXPECT_EQ(vista.pantalla.textoPregunta, "\xBFPUEDES CONTARME ALGO M\xC1S?");
  EXPECT_EQ(motor.turnos.back().texto, kAlgoMas);
  EXPECT_EQ(motor.turnos.size(), 3u);
  EXPECT_EQ(vista.pantalla.textoPuntuacion, "PUNTUACI\xD3N: 20");  // 10 per attribute told

  Decir(*j, "tiene sabor dulce ");
  EXPECT_EQ(vista.pantalla.progreso, 100);
  EXPECT_TRUE(j->Siguiendo());
  EXPECT_EQ(vista.pantalla.textoPregunta, "CARGANDO SIGUIENTE...");
  EXPECT_EQ(motor.Vigente(), 0);
  EXPECT_EQ(motor.turnos.size(), 3u);
  Ticks(*j, 14);
  EXPECT_EQ(j->EscenaActual().Id(), "manzana");
  EXPECT_EQ(vista.pantalla.textoRespuesta, "TIENE SABOR DULCE");
  Ticks(*j, 1);
  EXPECT_EQ(j->EscenaActual().Id(), "pera");
  EXPECT_EQ(motor.activas, std::set<int>{1});
  EXPECT_EQ(vista.pantalla.progreso, 0);
  // The apple's last answer does not stay under the pear; the score does.
  EXPECT_EQ(vista.pantalla.textoRespuesta, "");
  EXPECT_EQ(vista.pantalla.textoPuntuacion, "PUNTUACI\xD3N: 30");
  EXPECT_TRUE(vista.mensajes.empty());
}

TEST_F(Pemoxa, LoYaContadoYLoQueNoEsAtributo) {
  auto j = Juego(1);
  Decir(*j, "roja ");
  const std::size_t turnos = motor.turnos.size();
  Decir(*j, "es roja ");
  EXPECT_EQ(vista.pantalla.textoRespuesta, "ESO YA ME LO HAB\xCD" "AS CONTADO");
  EXPECT_EQ(vista.pantalla.colorRespuesta, kRojo);
  EXPECT_EQ(j->NumContados(), 1);
  EXPECT_EQ(motor.turnos.size(), turnos + 1);  // and it listens again

  struct Caso {
    const char *frase;
    Juicio veredicto;
    const char *respuesta;  // what the feedback line shows afterwards
  };
  const Caso casos[] = {
      {"<NO_FIN_GRAMATICA>", Juicio::Aceptada, "NO HE ENTENDIDO NADA"},
      {"es azul ", Juicio::Rechazada, "HAS DICHO: ES AZUL"},
      {"es roja ", Juicio::Aceptada, "ESO YA ME LO HAB\xCD" "AS CONTADO"},
      {"es azul ", Juicio::Aceptada, "ESO YA ME LO HAB\xCD" "AS CONTADO"},  // no attribute: unchanged
      {"a e B ", Juicio::Aceptada, "ESO YA ME LO HAB\xCD" "AS CONTADO"},  // a short filler: unchanged
      {"m a r i p o s a ", Juicio::Aceptada, "ESO YA ME LO HAB\xCD" "AS CONTADO"},  // filler only
      {"es azul ", Juicio::SinRespuesta, "NO HE ENTENDIDO NADA"},  // could not be verified
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.frase);
    motor.juicios = {c.veredicto};
    const std::size_t antes = motor.turnos.size();
    Decir(*j, c.frase);
    EXPECT_EQ(vista.pantalla.textoRespuesta, c.respuesta);
    EXPECT_EQ(j->NumContados(), 1);
    EXPECT_EQ(motor.turnos.size(), antes + 1);
  }
  EXPECT_EQ(vista.pantalla.progreso, 33);
}

TEST_F(Pemoxa, LaPistaNuncaNombraLoYaDicho) {
  auto j = Juego(1);
  Decir(*j, "roja ");      // color
  Decir(*j, "flota ");     // accion
  // Whatever the draw, the only attribute left is sabor.
  for (unsigned r : {0u, 1u, 2u, 5u, 1000u}) {
    MotorDePrueba m;
    VistaPemoxa v;
    // Each value of r gets a fresh game with the same two attributes told. With one candidate
    // left, even a draw of 1000 has to end on sabor, so the draw must be brought into range.
    CJuegoPemoxa p("frutas", 1, m, v, pruebas::AzarFijo({0, r}));
    p.Empezar({"manzana"});
    for (const char *f : {"roja ", "flota "}) {
      p.CambioDeLuz(m.Vigente(), Luz::Verde);
      p.FinDeTurno({m.Vigente(), true, f});
    }
    const int antes = m.detenciones;
    p.PedirPista();
    EXPECT_EQ(v.pantalla.textoPregunta, "PISTA: \xBFSABOR?") << r;
    // A hint asked for in the middle of a turn first stops that turn, then opens a new one that
    // speaks the hint.
    EXPECT_GT(m.detenciones, antes);
    EXPECT_EQ(m.turnos.back().texto, "Pista: \xBFsabor?");
  }
  // With every attribute told, the hint does nothing.
  Decir(*j, "dulce ");
  // The third attribute has stopped the listening and the scene is about to change, so a hint here
  // must neither open a turn nor replace the text on show.
  const std::size_t turnos = motor.turnos.size();
  const std::string pregunta = vista.pantalla.textoPregunta;
  j->PedirPista();
  EXPECT_EQ(motor.turnos.size(), turnos);
  EXPECT_EQ(vista.pantalla.textoPregunta, pregunta);
}

// "¿PISTA?" pressed while the player speaks: the answer is heard to its end, then the hint.
TEST_F(Pemoxa, LaPistaEsperaAlFinDeLaRespuesta) {
  auto j = Juego(1, {"manzana"}, pruebas::AzarFijo({0, 0}));
  const int t = motor.Vigente();
  j->CambioDeLuz(t, Luz::Verde);  // listening
  const int detenciones = motor.detenciones;
  j->PedirPista();
  EXPECT_TRUE(j->PistaPendiente());
  EXPECT_EQ(motor.Vigente(), t);  // the answer is not thrown away
  EXPECT_EQ(motor.detenciones, detenciones);
  EXPECT_EQ(vista.pantalla.textoPregunta, "PUEDES COMENZAR A DESCRIBIR ESTO");
  j->FinDeTurno({t, true, "roja "});
  EXPECT_EQ(j->NumContados(), 1);  // the answer counted
  EXPECT_FALSE(j->PistaPendiente());
  // The hint names an attribute still untold, and is the next prompt.
  EXPECT_EQ(vista.pantalla.textoPregunta, "PISTA: \xBFSABOR?");
  EXPECT_EQ(motor.turnos.back().texto, "Pista: \xBFsabor?");
  // While the prompt is spoken (red light) the hint comes at once, as before.
  j->PedirPista();
  EXPECT_FALSE(j->PistaPendiente());
}

TEST_F(Pemoxa, LaPistaEligeAlAzarEntreLosNoDichos) {
  // Over many draws every untold attribute is named, the told one never.
  MotorDePrueba m;
  VistaPemoxa v;
  // A counter gives every draw a new value, so ten hints do not keep landing on the same
  // attribute. The lambda holds it by reference, so it is declared before the game.
  unsigned n = 0;
  CJuegoPemoxa p("frutas", 1, m, v, [&n] { return n++; });
  p.Empezar({"manzana"});
  p.CambioDeLuz(m.Vigente(), Luz::Verde);
  p.FinDeTurno({m.Vigente(), true, "dulce "});
  std::set<std::string> nombradas;
  for (int i = 0; i < 10; ++i) {
    p.PedirPista();
    nombradas.insert(v.pantalla.textoPregunta);
  }
  // Comparing the whole set checks both halves at once: the two untold attributes came up and
  // sabor did not.
  EXPECT_EQ(nombradas, (std::set<std::string>{"PISTA: \xBF" "COLOR?", "PISTA: \xBF" "ACCION?"}));
}

TEST_F(Pemoxa, SiguienteSinNadaDichoYFinDeRonda) {
  auto j = Juego(2);
  j->PasarSiguiente();
  EXPECT_EQ(motor.Vigente(), 0);
  Ticks(*j, 15);
  EXPECT_EQ(j->EscenaActual().Id(), "pera");
  EXPECT_TRUE(vista.mensajes.empty());
  EXPECT_EQ(vista.pantalla.textoRespuesta, "");

  Decir(*j, "verde ");  // the only attribute: on to the end
  Ticks(*j, 15);
  ASSERT_TRUE(j->EnCierre());
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string(kFinalizadaRonda), std::string("FIN")));
  // The closing scene's text and the score, shown and said after the box.
  EXPECT_EQ(vista.pantalla.textoPregunta, "\xBFQU\xC9 ES ESTO?");
  EXPECT_EQ(vista.pantalla.textoRespuesta, "PUNTUACI\xD3N: 10");
  EXPECT_EQ(vista.pantalla.colorRespuesta, kVerde);
  EXPECT_EQ(motor.dichos, std::vector<std::string>{"\xBFQu\xE9 es esto? Puntuaci\xF3n: 10"});
  EXPECT_NE(vista.pantalla.imagen.find("fin.png"), std::string::npos);
  EXPECT_TRUE(motor.activas.empty());
  EXPECT_EQ(vista.mensajesConTemporizador, 0);

  // The hint (button, Escape, close box) and "Siguiente" do nothing on the closing scene.
  const std::size_t turnos = motor.turnos.size();
  j->PedirPista();
  j->PasarSiguiente();
  for (int i = 0; i < 50; ++i) j->Tick();
  EXPECT_EQ(motor.turnos.size(), turnos);
  EXPECT_EQ(vista.mensajes.size(), 1u);
  EXPECT_TRUE(j->EnCierre());
}

TEST_F(Pemoxa, EscenasIncompletasYTemaVacio) {
  EscribirEscena(kCarpeta, "vacia", {}, "", "ambos", "");
  {
    // The draw of 0 tries vacia first. It is reported and skipped, and it is taken off the number
    // of questions, which falls from 2 to 1.
    auto j = Juego(2, {"vacia", "pera"});
    EXPECT_EQ(j->EscenaActual().Id(), "pera");
    ASSERT_EQ(vista.mensajes.size(), 1u);
    EXPECT_EQ(vista.mensajes[0].first,
              "Falta alg\xFAn par\xE1metro de la escena vacia. No se podr\xE1 cargar");
    EXPECT_EQ(j->NumPreguntas(), 1);
  }
  // The next game writes to the same view, so the message of the first one has to go before
  // counting again.
  vista.mensajes.clear();
  auto k = Juego(3, {});
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].first, kNoHayPreguntas);
  k->PedirPista();
  k->PasarSiguiente();
  k->Tick();
  EXPECT_EQ(vista.mensajes.size(), 1u);
}

TEST_F(Pemoxa, SinEscenaDeCierreTerminaIgual) {
  // The fixture's SetUp has already written this file, so it is removed before the game starts.
  std::filesystem::remove("Temas/Pemoxa/final.scn");
  auto j = Juego(1, {"pera"});
  Decir(*j, "verde ");
  Ticks(*j, 15);
  EXPECT_TRUE(j->EnCierre());
  EXPECT_TRUE(vista.pantalla.imagen.empty());
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].first, kFinalizadaRonda);
  // Only the turn for pera was opened: without a closing scene the round still ends, with an empty
  // image and the usual message, and nothing more is spoken.
  EXPECT_EQ(motor.turnos.size(), 1u);
}

}  // namespace
}  // namespace quorvel
