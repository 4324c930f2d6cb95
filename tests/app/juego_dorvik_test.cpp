// Dorvik's rules without a display: splitting a command into the scene's action and object,
// the answers of the action-object table, scene changes with their grammars, and the end.
#include <gtest/gtest.h>

#include "ayudas_juegos.h"
#include "juego_dorvik.h"
#include "tabla_accion_objeto.h"
#include "texto1252.h"

namespace quorvel {
namespace {

using pruebas::EscribirBytes;
using pruebas::EscribirEscena;
using pruebas::MotorDePrueba;

// Closing is only counted, so a test can tell a game that ended on its final scene (cierres stays
// 0) from one that had to close itself (cierres is 1).
class VistaDorvik : public pruebas::VistaDePrueba<CVistaDorvik, PantallaDorvik> {
 public:
  void Cerrar() override { ++cierres; }
  int cierres = 0;
};

// Relative to the test's temporary folder. The last part must be the theme name that Juego()
// passes to the game, or the scenes written here would not be found.
const std::string kCarpeta = "Temas/Dorvik/casa";

// Builds the key and value pairs of a scene file, actions first. The order given is the order of
// the labels: {"abrir", "mirar"} puts ABRIR at acciones[0]. The key is written with the single
// Windows-1252 byte F3 for its accented letter.
std::vector<std::pair<std::string, std::string>> AccionesYObjetos(std::vector<std::string> acciones,
                                                                  std::vector<std::string> objetos) {
  std::vector<std::pair<std::string, std::string>> r;
  for (auto &a : acciones) r.emplace_back("acci\xF3n", a);
  for (auto &o : objetos) r.emplace_back("objeto", o);
  return r;
}

// One group of a scene's table. The meaning of mensaje depends on tipo: with "cambio" it is the id
// of the scene to go to, with "Mensaje" it is the text answered.
struct Grupo {
  std::string accion, objeto, tipo, mensaje;
};

// Writes the groups as four CRLF lines each, in the order given. The order matters: when two
// groups have the same action and object, the later one answers.
void EscribirTabla(const std::string &id, const std::vector<Grupo> &grupos) {
  std::string t;
  for (const auto &g : grupos)
    t += "acci\xF3n = '" + g.accion + "'\r\nobjeto = '" + g.objeto + "'\r\ntipo = '" + g.tipo +
         "'\r\nmensaje = '" + g.mensaje + "'\r\n";
  EscribirBytes(kCarpeta + "/" + id + ".pao", t);
}

struct CasoOrden {
  const char *frase;
  const char *accion;
  const char *objeto;
};

// The temporary folder fixture already brings the gtest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class SepararOrdenTabla : public pruebas::EnCarpetaTemporal,
                          public ::testing::WithParamInterface<CasoOrden> {};

// The scene holds names that begin other names, "dar" in "dar de comer" and "puerta" in "puerta
// roja", so a split that stopped at the shortest match would fail.
TEST_P(SepararOrdenTabla, Caso) {
  CEscena e;
  for (const char *a : {"abrir", "dar", "dar de comer"}) e.AgregarAccion(a);
  for (const char *o : {"puerta", "puerta roja", "gato"}) e.AgregarObjeto(o);
  const auto [accion, objeto] = SepararOrden(e, GetParam().frase);
  EXPECT_EQ(accion, GetParam().accion);
  EXPECT_EQ(objeto, GetParam().objeto);
}

// Known names win at their longest, without regard to case, and fillers around the command are
// dropped. Words unknown to the scene are still returned: "abrir ventana " gives "ventana" as
// object. After an unknown action just one word is taken, so "romper puerta roja " gives "puerta"
// and not "puerta roja". A single word goes to the object and leaves the action empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepararOrdenTabla,
    ::testing::Values(CasoOrden{"abrir puerta ", "abrir", "puerta"},
                      CasoOrden{"B a abrir puerta roja e ", "abrir", "puerta roja"},
                      CasoOrden{"dar de comer gato ", "dar de comer", "gato"},
                      CasoOrden{"dar gato ", "dar", "gato"},
                      CasoOrden{"ABRIR Puerta ", "abrir", "puerta"},
                      CasoOrden{"abrir ventana ", "abrir", "ventana"},
                      CasoOrden{"romper puerta roja ", "romper", "puerta"},
                      CasoOrden{"abrir", "", "abrir"}));

// "a" is a filler of the grammars' loop and the commonest word of a Spanish command: inside
// the command it is the command's.
TEST(SepararOrdenRelleno, UnaPalabraComoUnRellenoDentroDeLaOrdenEsDeLaOrden) {
  CEscena e;
  e.AgregarAccion("ir");
  e.AgregarObjeto("a la cocina");
  e.AgregarAccion("subir a");
  e.AgregarObjeto("la silla");
  // The "a" before "ir" is dropped as filler, while the one after it opens the object "a la
  // cocina".
  EXPECT_EQ(SepararOrden(e, "B a ir a la cocina e "), std::make_pair(std::string("ir"), std::string("a la cocina")));
  // Here the inner "a" ends the action "subir a", and only the trailing "o" is filler.
  EXPECT_EQ(SepararOrden(e, "subir a la silla o "), std::make_pair(std::string("subir a"), std::string("la silla")));
}

TEST(SepararOrdenMensaje, UnaPalabraLoDiceElTroceador) {
  pruebas::AvisosCapturados avisos;
  CAvisos *previos = PonerAvisos(&avisos);
  CEscena e;
  e.AgregarAccion("abrir");
  e.AgregarObjeto("puerta");
  // Once the fillers are gone only "puerta" is left, too little for an action and an object.
  SepararOrden(e, "t puerta a ");
  // Put back before the assertions: a failed ASSERT returns at once and would leave the program
  // pointing at this test's local avisos.
  PonerAvisos(previos);
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(avisos.mensajes[0].first, "Error al procesar. Por favor int\xE9ntalo de nuevo.");
}

class Dorvik : public pruebas::EnCarpetaTemporal {
 protected:
  // inicial --abrir puerta--> pasillo --coger llave--> final
  void SetUp() override {
    // Must come first, since the scene files below are written to relative paths inside the
    // temporary folder.
    EnCarpetaTemporal::SetUp();
    EscribirEscena(kCarpeta, "inicial", AccionesYObjetos({"abrir", "mirar"}, {"puerta", "ventana"}),
                   "casa.png", "ambos", "Sal de la casa");
    // "mirar ventana" is there twice on purpose, to check which group answers.
    EscribirTabla("inicial", {{"abrir", "puerta", "cambio", "pasillo"},
                              {"abrir", "ventana", "Mensaje", "Hace fr\xEDo"},
                              {"mirar", "puerta", "Mensaje", "Es de madera"},
                              {"mirar", "ventana", "Mensaje", "Llueve"},
                              {"mirar", "ventana", "Mensaje", "Sigue lloviendo"}});
    EscribirEscena(kCarpeta, "pasillo", AccionesYObjetos({"coger"}, {"llave"}), "pasillo.png",
                   "texto", "Busca la salida");
    EscribirTabla("pasillo", {{"coger", "llave", "cambio", "final"}});
    // The final scene may lack actions and objects; an "inicial" without actions closes the game
    // instead.
    EscribirEscena(kCarpeta, "final", {}, "fin.png", "ambos", "Has salido");
  }
  // The position of an id in escenas is its grammar number, so "pasillo" is 1 by default. The list
  // does not choose the first scene: the game opens "inicial" even when the list leaves it out.
  std::unique_ptr<CJuegoDorvik> Juego(std::vector<std::string> escenas = {"inicial", "pasillo", "final"}) {
    auto j = std::make_unique<CJuegoDorvik>("casa", motor, vista);
    // Has to be set before Empezar, which already opens the first scene and fills the screen.
    j->PonerPlanteamientoVisible([](const std::string &m) { return m != "audio"; });
    j->Empezar(std::move(escenas));
    return j;
  }
  // Plays one whole turn: green light, then the end with the sentence heard, both under the number
  // of the turn in force. A number of 0 means that nobody is listening; the ASSERT then leaves
  // this helper only, and the calling test goes on, marked as failed.
  void Decir(CJuegoDorvik &j, const std::string &frase) {
    const int t = motor.Vigente();
    ASSERT_GT(t, 0) << "no turn is listening";
    j.CambioDeLuz(t, Luz::Verde);
    j.FinDeTurno({t, true, frase});
  }

  MotorDePrueba motor;
  VistaDorvik vista;
};

TEST_F(Dorvik, DeInicialAFinalPorOrdenesHabladas) {
  auto j = Juego();
  EXPECT_EQ(j->IndiceEscena(), 0);
  EXPECT_EQ(vista.pantalla.textoMensaje, "SAL DE LA CASA");
  EXPECT_EQ(vista.pantalla.acciones[0], "ABRIR");
  EXPECT_EQ(vista.pantalla.objetos[1], "VENTANA");
  ASSERT_EQ(motor.turnos.size(), 1u);
  EXPECT_EQ(motor.turnos[0].gramatica, 0);
  EXPECT_EQ(motor.turnos[0].texto, "Sal de la casa");  // the goal is spoken when the scene opens
  EXPECT_EQ(motor.turnos[0].esperaTrasHablarMs, 1000);

  Decir(*j, "abrir ventana ");
  EXPECT_EQ(vista.pantalla.textoMensaje, "HACE FR\xCDO");
  EXPECT_EQ(motor.turnos.back().texto, "Hace fr\xEDo");  // later turns speak the last answer

  Decir(*j, "a abrir puerta e ");
  EXPECT_EQ(j->EscenaActual().Id(), "pasillo");
  EXPECT_EQ(j->IndiceEscena(), 1);
  EXPECT_EQ(motor.activas, (std::set<int>{0, 1}));  // the visited scene's grammar stays on
  EXPECT_EQ(motor.turnos.back().gramatica, 1);
  EXPECT_EQ(motor.turnos.back().modoPlant, "texto");
  // "pasillo" has a single action, so the second label must lose the MIRAR of the scene before.
  EXPECT_EQ(vista.pantalla.acciones[1], "");

  Decir(*j, "coger llave ");
  EXPECT_TRUE(j->Terminado());
  EXPECT_TRUE(vista.pantalla.cierre);
  EXPECT_EQ(vista.pantalla.textoMensaje, "HAS SALIDO");
  for (const auto &l : vista.pantalla.acciones) EXPECT_EQ(l, "");
  for (const auto &l : vista.pantalla.objetos) EXPECT_EQ(l, "");
  EXPECT_NE(vista.pantalla.imagen.find("fin.png"), std::string::npos);
  EXPECT_EQ(motor.Vigente(), 0);  // no recognition runs after the end
  const std::size_t turnos = motor.turnos.size();
  // Vigente() is 0 by now, so this is an end of turn that belongs to no turn; it must not start
  // another.
  j->FinDeTurno({motor.Vigente(), true, "coger llave "});
  EXPECT_EQ(motor.turnos.size(), turnos);
  EXPECT_TRUE(vista.mensajes.empty());
  // Reaching the end leaves the closing scene on screen and does not close the window.
  EXPECT_EQ(vista.cierres, 0);
}

TEST_F(Dorvik, GanaElGrupoPosteriorYLoQueNoEstaEnLaTabla) {
  auto j = Juego();
  Decir(*j, "mirar ventana ");
  EXPECT_EQ(vista.pantalla.textoMensaje, "SIGUE LLOVIENDO");
  Decir(*j, "mirar nada ");  // a pair outside the table: an empty answer, listening again
  EXPECT_EQ(vista.pantalla.textoMensaje, "");
  EXPECT_EQ(motor.turnos.back().texto, "");
  EXPECT_EQ(j->EscenaActual().Id(), "inicial");
}

TEST_F(Dorvik, JuiciosSinOrden) {
  auto j = Juego();
  // Three ways to get no command: the recogniser's own mark, a sentence of fillers alone, and a
  // valid command that the verifier rejects. The last would lead to "pasillo" if the verdict were
  // ignored.
  const struct {
    const char *frase;
    Juicio veredicto;
    const char *mensaje;
  } casos[] = {{"<NO_FIN_GRAMATICA>", Juicio::Aceptada, "No he entendido nada"},
               {"B a ", Juicio::Aceptada, "No he entendido nada"},
               {"abrir puerta ", Juicio::Rechazada, "No me sirve lo que has dicho"}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.frase);
    // The verdict must be in place before Decir, which ends the turn it applies to.
    motor.juicios = {c.veredicto};
    const std::size_t antes = motor.turnos.size();
    Decir(*j, c.frase);
    // The screen shows the message in Windows-1252 capitals; the next turn speaks it as written.
    EXPECT_EQ(vista.pantalla.textoMensaje, Mayusculas1252(c.mensaje));
    ASSERT_EQ(motor.turnos.size(), antes + 1);
    EXPECT_EQ(motor.turnos.back().texto, c.mensaje);
    EXPECT_EQ(j->EscenaActual().Id(), "inicial");
  }
}

TEST_F(Dorvik, EtiquetasDeNueveAccionesYOchoObjetos) {
  std::vector<std::string> a, o;
  for (int i = 1; i <= 9; ++i) a.push_back("a" + std::to_string(i));
  for (int i = 1; i <= 8; ++i) o.push_back("o" + std::to_string(i));
  // Replaces the fixture's scene, so it must come before Juego(), which opens "inicial" at once.
  EscribirEscena(kCarpeta, "inicial", AccionesYObjetos(a, o), "", "audio", "Meta");
  auto j = Juego();
  const std::array<std::string, 8> acciones = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
  // The two lists overflow differently: with eight actions shown, "a9" is left out without a sign,
  // while the seventh object label becomes "..." and stands for both "o7" and "o8".
  const std::array<std::string, 7> objetos = {"O1", "O2", "O3", "O4", "O5", "O6", "..."};
  EXPECT_EQ(vista.pantalla.acciones, acciones);
  EXPECT_EQ(vista.pantalla.objetos, objetos);
  EXPECT_FALSE(vista.pantalla.mensajeVisible);  // "audio": spoken, not shown
  j->Acciones();
  EXPECT_FALSE(vista.pantalla.accionesVisibles);
  EXPECT_TRUE(vista.pantalla.objetosVisibles);
  // Each button switches only its own list. Both start visible: Acciones hid the actions, this
  // hides the objects, and the second Acciones brings the actions back.
  j->Objetos();
  j->Acciones();
  EXPECT_TRUE(vista.pantalla.accionesVisibles);
  EXPECT_FALSE(vista.pantalla.objetosVisibles);
}

TEST_F(Dorvik, ElObjetivoEsSiempreElDeInicial) {
  auto j = Juego();
  Decir(*j, "abrir puerta ");
  ASSERT_EQ(j->EscenaActual().Id(), "pasillo");
  // Nothing is heard behind the box; listening starts again, the scene's text said, after it.
  vista.motor = &motor;
  ASSERT_GT(motor.Vigente(), 0);
  const std::size_t turnos = motor.turnos.size();
  j->Objetivo();
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string("Sal de la casa"), std::string(kTituloObjetivo)));
  EXPECT_EQ(vista.mensajesEscuchando, 0);
  ASSERT_EQ(motor.turnos.size(), turnos + 1);
  EXPECT_GT(motor.Vigente(), 0);
  EXPECT_EQ(motor.turnos.back().texto, "Busca la salida");
}

TEST_F(Dorvik, EscenaIncompletaOInexistenteCierraElJuego) {
  // The change leads to a scene whose file is missing.
  EscribirTabla("inicial", {{"abrir", "puerta", "cambio", "sotano"}});
  {
    // The block ends this game before its view is reset for the second half.
    auto j = Juego({"inicial", "sotano"});
    Decir(*j, "abrir puerta ");
    ASSERT_EQ(avisos.mensajes.size(), 1u);  // the reader's own box
    ASSERT_EQ(vista.mensajes.size(), 1u);
    // The scene that could not be read has no id to give, hence the gap before the full stop; the
    // second half gets "inicial" there.
    EXPECT_EQ(vista.mensajes[0].first, "Falta alg\xFAn par\xE1metro de la escena . No se cargar\xE1 el juego");
    EXPECT_EQ(vista.mensajes[0].second, kTituloEscenaIncompleta);
    EXPECT_EQ(vista.cierres, 1);
    EXPECT_EQ(motor.Vigente(), 0);
  }
  // A first scene without any action.
  vista = VistaDorvik();
  // An object alone is not enough: without an action no command can be completed.
  EscribirEscena(kCarpeta, "inicial", AccionesYObjetos({}, {"puerta"}), "", "ambos", "Meta");
  auto k = Juego();
  EXPECT_EQ(vista.cierres, 1);
  EXPECT_EQ(vista.mensajes.at(0).first,
            "Falta alg\xFAn par\xE1metro de la escena inicial. No se cargar\xE1 el juego");
  EXPECT_TRUE(k->Cerrado());
}

TEST_F(Dorvik, SinGramaticaDeLaEscenaNoSeEscucha) {
  // "inicial" is not in the list: no grammar number is valid for it.
  auto j = Juego({"pasillo", "final"});
  EXPECT_EQ(j->IndiceEscena(), -1);
  EXPECT_TRUE(motor.turnos.empty());
  EXPECT_TRUE(motor.activas.empty());
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].first, MensajeEscenaSinGramatica("inicial"));
  // Unlike an incomplete scene, a missing grammar gives a message but leaves the game open.
  EXPECT_EQ(vista.cierres, 0);
}

TEST_F(Dorvik, CambioAUnNombreQueSaleDelTemaSeRechaza) {
  // From Temas/Dorvik/casa the two steps up reach Temas, so this id would name a scene of another
  // game, Temas/Pemoxa/x.
  EscribirTabla("inicial", {{"abrir", "puerta", "cambio", "..\\..\\Pemoxa\\x"}});
  auto j = Juego();
  Decir(*j, "abrir puerta ");
  ASSERT_GE(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].second, "Error");
  EXPECT_TRUE(avisos.mensajes.empty());  // nothing outside the theme was opened
  EXPECT_EQ(vista.cierres, 1);
}

TEST_F(Dorvik, LaUltimaEntradaDeLaListaDaLaGramatica) {
  // "inicial" stands at 0 and at 2, and the later position gives both the scene index and the
  // grammar of the first turn.
  auto j = Juego({"inicial", "pasillo", "inicial"});
  EXPECT_EQ(j->IndiceEscena(), 2);
  EXPECT_EQ(motor.turnos.at(0).gramatica, 2);
}

}  // namespace
}  // namespace quorvel
