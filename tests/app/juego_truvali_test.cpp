// Truvali's rules without a display: question choice, listening time, judging, scoring and the
// end of the round, played against a recogniser stand-in and a recording view.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ayudas_juegos.h"
#include "juego_truvali.h"

namespace quorvel {
namespace {

using pruebas::EscribirEscena;
using pruebas::MotorDePrueba;
using VistaTruvali = pruebas::VistaDePrueba<CVistaTruvali, PantallaTruvali>;

const std::string kCarpeta = "Temas/Truvali/animales";

class Truvali : public pruebas::EnCarpetaTemporal {
 protected:
  Truvali() { vista.motor = &motor; }

  // A theme of n complete scenes e0..e(n-1) and the closing scene.
  std::vector<std::string> Tema(int n) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i) {
      ids.push_back("e" + std::to_string(i));
      // All the scenes share the answer "perro", so a test can answer correctly without knowing
      // which scene was drawn.
      EscribirEscena(kCarpeta, ids.back(), {{"acci\xF3n", "perro"}});
    }
    EscribirEscena("Temas/Truvali", "final", {{"acci\xF3n", "fin"}}, "fin.png", "texto", "Fin");
    return ids;
  }

  // Does not start the game, unlike its namesake for Pemoxa, so that each test can choose its ids
  // and write or damage scene files first.
  std::unique_ptr<CJuegoTruvali> Juego(int numPreguntas, FuenteAzar azar = pruebas::AzarFijo({0})) {
    auto j = std::make_unique<CJuegoTruvali>("animales", numPreguntas, motor, vista, std::move(azar));
    j->PonerPlanteamientoVisible([](const std::string &m) { return m != "audio"; });
    return j;
  }

  // The worker of the current turn turns the light green and hears `frase`.
  void Responder(CJuegoTruvali &j, const std::string &frase) {
    // Kept in a variable because a rejected answer opens a new turn inside FinDeTurno. The result
    // has to carry the number of the turn that was answered.
    const int t = motor.Vigente();
    ASSERT_GT(t, 0) << "no turn is listening";
    j.CambioDeLuz(t, Luz::Verde);
    j.FinDeTurno({t, true, frase});
  }
  void Ticks(CJuegoTruvali &j, int n) {
    // Stops early when the game switches the timer off, as it does on the closing scene, so asking
    // for too many ticks is harmless.
    for (int i = 0; i < n && vista.temporizador; ++i) j.Tick();
  }

  MotorDePrueba motor;
  VistaTruvali vista;
};

TEST_F(Truvali, TresEscenasYCincoPreguntas) {
  auto j = Juego(5);
  j->Empezar(Tema(3));
  std::vector<int> preguntadas;
  for (int q = 0; q < 3; ++q) {
    ASSERT_FALSE(j->EnCierre());
    preguntadas.push_back(j->GramaticaActual());
    EXPECT_EQ(motor.activas, std::set<int>{j->GramaticaActual()});
    Responder(*j, "B esto es un perro a ");
    EXPECT_EQ(vista.pantalla.textoRespuesta, "ESTO ES UN PERRO");
    EXPECT_EQ(vista.pantalla.colorRespuesta, kVerde);
    Ticks(*j, 15);  // shown 1.5 s, then +10 and the next move-on
  }
  std::sort(preguntadas.begin(), preguntadas.end());
  EXPECT_EQ(preguntadas, (std::vector<int>{0, 1, 2}));
  // The fourth move-on finds every scene asked.
  ASSERT_TRUE(j->EnCierre());
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string(kNoHayMasPreguntas), std::string("FIN")));
  EXPECT_EQ(j->Puntuacion(), 30);
  // The closing scene's text and the score, shown and said after the box.
  EXPECT_EQ(vista.pantalla.textoPregunta, "FIN");
  EXPECT_EQ(vista.pantalla.textoRespuesta, "PUNTUACI\xD3N: 30");
  EXPECT_EQ(vista.pantalla.textoPuntuacion, "PUNTUACI\xD3N: 30");
  EXPECT_EQ(motor.dichos, std::vector<std::string>{"Fin Puntuaci\xF3n: 30"});
  EXPECT_NE(vista.pantalla.imagen.find("fin.png"), std::string::npos);
  EXPECT_FALSE(vista.pantalla.luzVisible);
  EXPECT_FALSE(vista.pantalla.progresoVisible);
  EXPECT_TRUE(motor.activas.empty());
  EXPECT_FALSE(vista.temporizador);
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
  EXPECT_EQ(motor.turnos.size(), 3u);
}

TEST_F(Truvali, UnaEscenaYUnaPregunta) {
  auto j = Juego(1);
  j->Empezar(Tema(1));
  ASSERT_EQ(motor.turnos.size(), 1u);
  EXPECT_EQ(motor.turnos[0].texto, "\xBFQu\xE9 es esto?");
  EXPECT_EQ(motor.turnos[0].gramatica, 0);
  EXPECT_EQ(vista.pantalla.textoPuntuacion, "PUNTUACI\xD3N: 0");  // on screen from the start
  Responder(*j, "perro ");
  EXPECT_TRUE(j->Acertada());
  EXPECT_EQ(motor.Vigente(), 0);  // the worker is stopped at once
  Ticks(*j, 14);
  EXPECT_EQ(j->Puntuacion(), 0);  // still showing the answer
  Ticks(*j, 1);
  EXPECT_EQ(j->Puntuacion(), 10);
  ASSERT_TRUE(j->EnCierre());
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string(kFinalizadaRonda), std::string("FIN")));
  EXPECT_EQ(vista.pantalla.textoPregunta, "FIN");
  EXPECT_EQ(vista.pantalla.textoRespuesta, "PUNTUACI\xD3N: 10");
  EXPECT_EQ(motor.dichos, std::vector<std::string>{"Fin Puntuaci\xF3n: 10"});
  EXPECT_EQ(motor.turnos.size(), 1u);
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
}

TEST_F(Truvali, ElTiempoDeEscuchaSeSumaEntreRespuestasRechazadas) {
  auto j = Juego(2);
  j->Empezar(Tema(2));
  const int primera = j->GramaticaActual();
  // While the question is spoken (red light) nothing is counted.
  for (int i = 0; i < 30; ++i) j->Tick();
  EXPECT_EQ(j->TicksEscucha(), 0);

  motor.juicios = {Juicio::Rechazada, Juicio::Rechazada};
  j->CambioDeLuz(motor.Vigente(), Luz::Verde);
  for (int i = 0; i < 40; ++i) j->Tick();
  j->FinDeTurno({motor.Vigente(), true, "gato "});
  EXPECT_EQ(vista.pantalla.textoRespuesta, "HAS DICHO: GATO");
  EXPECT_EQ(vista.pantalla.colorRespuesta, kRojo);
  EXPECT_EQ(j->TicksEscucha(), 40);  // not reset
  EXPECT_EQ(motor.turnos.size(), 2u);  // the same question is listened to again
  EXPECT_EQ(motor.turnos[1].gramatica, primera);
  // ...without saying it again: the second try is listening from its start.
  EXPECT_EQ(motor.turnos[1].modoPlant, "texto");
  for (int i = 0; i < 10; ++i) j->Tick();  // judging, before the light turns green: not counted
  EXPECT_EQ(j->TicksEscucha(), 40);

  Responder(*j, "gato ");
  EXPECT_EQ(vista.pantalla.progreso, 40);
  j->CambioDeLuz(motor.Vigente(), Luz::Verde);
  for (int i = 0; i < 59; ++i) j->Tick();
  EXPECT_EQ(vista.pantalla.progreso, 99);
  EXPECT_EQ(j->GramaticaActual(), primera);
  j->Tick();  // 10 s of listening in all: lost, and the right answer is shown and said
  EXPECT_TRUE(j->MostrandoSolucion());
  EXPECT_EQ(motor.Vigente(), 0);
  EXPECT_EQ(vista.pantalla.textoRespuesta, "LA RESPUESTA ERA: PERRO");
  EXPECT_EQ(vista.pantalla.colorRespuesta, kRojo);
  EXPECT_EQ(motor.dichos, std::vector<std::string>{"La respuesta era: perro"});
  const std::size_t turnos = motor.turnos.size();
  for (int i = 0; i < 29; ++i) j->Tick();
  EXPECT_EQ(j->GramaticaActual(), primera);  // 3 s on screen, nothing heard meanwhile
  EXPECT_EQ(motor.turnos.size(), turnos);
  j->Tick();
  EXPECT_FALSE(j->MostrandoSolucion());
  EXPECT_NE(j->GramaticaActual(), primera);
  EXPECT_EQ(j->TicksEscucha(), 0);
  EXPECT_EQ(j->Puntuacion(), 0);
  EXPECT_EQ(j->PreguntasHechas(), 2);
  EXPECT_EQ(motor.activas, std::set<int>{j->GramaticaActual()});
}

struct CasoJuicio {
  const char *frase;
  Juicio veredicto;  // of the verifier, for a sentence that has a real word
  const char *respuesta;
  const char *color;
  bool acierta;
};

// Truvali already derives from the googletest base, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class TruvaliJuicio : public Truvali, public ::testing::WithParamInterface<CasoJuicio> {};

TEST_P(TruvaliJuicio, RespuestaYColor) {
  const CasoJuicio &c = GetParam();
  // Three questions, so that a right answer moves on to another scene instead of closing the
  // round.
  auto j = Juego(3);
  j->Empezar(Tema(3));
  motor.juicios = {c.veredicto};
  Responder(*j, c.frase);
  EXPECT_EQ(vista.pantalla.textoRespuesta, c.respuesta);
  EXPECT_EQ(vista.pantalla.colorRespuesta, c.color);
  EXPECT_EQ(j->Acertada(), c.acierta);
  // A wrong or empty answer listens again at once; an accepted one stops listening.
  EXPECT_EQ(motor.turnos.size(), c.acierta ? 1u : 2u);
  EXPECT_EQ(motor.Vigente() != 0, !c.acierta);
  // Long enough for an accepted answer to score. After a rejected one the new turn is still on
  // red, so the same ticks neither give points nor use up time.
  Ticks(*j, 15);
  EXPECT_EQ(j->Puntuacion(), c.acierta ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TruvaliJuicio,
    ::testing::Values(
        CasoJuicio{"<NO_FIN_GRAMATICA>", Juicio::Aceptada, "NO HE ENTENDIDO NADA", kRojo, false},
        CasoJuicio{"a B e ", Juicio::Aceptada, "NO HE ENTENDIDO NADA", kRojo, false},
        CasoJuicio{"", Juicio::Aceptada, "NO HE ENTENDIDO NADA", kRojo, false},
        // What was heard, when words were heard and rejected...
        CasoJuicio{"un perro ", Juicio::Rechazada, "HAS DICHO: UN PERRO", kRojo, false},
        CasoJuicio{"s un \xE1rbol t ", Juicio::Rechazada, "HAS DICHO: UN \xC1RBOL", kRojo, false},
        // ...never the filler phonemes spelt out: the free loop spells room noise too ("m i o a").
        CasoJuicio{"m a r i p o s a ", Juicio::Aceptada, "NO HE ENTENDIDO NADA", kRojo, false},
        CasoJuicio{"m i o a ", Juicio::Aceptada, "NO HE ENTENDIDO NADA", kRojo, false},
        // Words the verifier could not check: not understood.
        CasoJuicio{"un perro ", Juicio::SinRespuesta, "NO HE ENTENDIDO NADA", kRojo, false},
        CasoJuicio{"s un \xE1rbol t ", Juicio::Aceptada, "UN \xC1RBOL", kVerde, true}));

TEST_F(Truvali, NuncaLaMismaEscenaDosVeces) {
  for (unsigned semilla : {1u, 7u, 42u, 1234u, 99999u}) {
    MotorDePrueba m;
    VistaTruvali v;
    std::mt19937 g(semilla);
    CJuegoTruvali j("animales", 10, m, v, [&g] { return static_cast<unsigned>(g()); });
    j.Empezar(Tema(6));
    std::vector<int> vistas;
    while (!j.EnCierre()) {
      vistas.push_back(j.GramaticaActual());
      ASSERT_LE(vistas.size(), 6u);
      j.Fallo();
      for (int t = 0; t < 30 && j.MostrandoSolucion(); ++t) j.Tick();  // the answer, 3 s
    }
    std::sort(vistas.begin(), vistas.end());
    EXPECT_EQ(vistas, (std::vector<int>{0, 1, 2, 3, 4, 5})) << "semilla " << semilla;
    EXPECT_EQ(v.mensajes.front().first, kNoHayMasPreguntas);
  }
}

TEST_F(Truvali, TemaSinEscenasLoDiceUnaVezYNoPregunta) {
  Tema(0);
  auto j = Juego(5);
  j->Empezar({});
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string(kNoHayPreguntas), std::string("Error")));
  EXPECT_TRUE(motor.turnos.empty());
  EXPECT_TRUE(motor.activas.empty());
  EXPECT_FALSE(vista.temporizador);
  // No question is open, so none of these calls may score, move on or repeat the message.
  j->Fallo();
  j->Acierto();
  j->Tick();
  EXPECT_EQ(vista.mensajes.size(), 1u);
}

TEST_F(Truvali, EscenaIncompletaAcortaElJuego) {
  std::vector<std::string> ids = Tema(3);
  // e1 has no answer, e2's file is missing.
  EscribirEscena(kCarpeta, "e1", {});
  std::filesystem::remove(kCarpeta + "/e2.scn");
  // The draws lead to e1, then e2, then e0, so both unusable scenes are met before the good one.
  // The order of the messages below relies on it.
  auto j = Juego(3, pruebas::AzarFijo({1, 2, 0}));
  j->Empezar(ids);
  EXPECT_EQ(j->GramaticaActual(), 0);
  // Each unusable scene lowers the number of questions by one: 3 - 2 = 1. One right answer is then
  // enough to close the round.
  EXPECT_EQ(j->NumPreguntas(), 1);
  ASSERT_EQ(vista.mensajes.size(), 2u);
  EXPECT_EQ(vista.mensajes[0].first, "Falta alg\xFAn par\xE1metro de la escena e1. No se podr\xE1 cargar");
  EXPECT_EQ(vista.mensajes[0].second, kTituloEscenaIncompleta);
  EXPECT_EQ(vista.mensajes[1].first, "Falta alg\xFAn par\xE1metro de la escena e2. No se podr\xE1 cargar");
  // The missing file is reported twice, by the reader here and by the game in the view. The
  // incomplete e1 can be read, so it adds nothing to this list.
  ASSERT_EQ(avisos.mensajes.size(), 1u);  // the reader's own message for the missing file
  EXPECT_NE(avisos.mensajes[0].first.find("No existe o no pudo abrirse"), std::string::npos);
  EXPECT_TRUE(vista.temporizador);
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
  Responder(*j, "perro ");
  Ticks(*j, 15);
  EXPECT_TRUE(j->EnCierre());
  EXPECT_EQ(j->Puntuacion(), 10);
}

TEST_F(Truvali, SoloEscenasIncompletasTerminanSinBucle) {
  std::vector<std::string> ids = Tema(4);
  for (const auto &id : ids) EscribirEscena(kCarpeta, id, {}, "", "ambos", "");
  auto j = Juego(10);
  j->Empezar(ids);
  EXPECT_TRUE(j->EnCierre());
  // One message for each of the four scenes and a fifth for the end. The search has to stop when
  // the scenes are used up, although ten questions were asked for.
  ASSERT_EQ(vista.mensajes.size(), 5u);
  EXPECT_EQ(vista.mensajes[4].first, kNoHayMasPreguntas);
  EXPECT_TRUE(motor.turnos.empty());
}

TEST_F(Truvali, SinEscenaDeCierreLaPuntuacionVaEnUnMensaje) {
  std::vector<std::string> ids = Tema(1);
  // The missing case goes first, as the second pass writes the file again, with an image but no
  // attributes. Both must end in the same way.
  for (const bool falta : {true, false}) {
    SCOPED_TRACE(falta ? "missing" : "incomplete");
    if (falta)
      std::filesystem::remove("Temas/Truvali/final.scn");
    else
      EscribirEscena("Temas/Truvali", "final", {}, "fin.png", "texto", "Fin");
    // New recorders for each pass, so that the counts below start from zero.
    MotorDePrueba m;
    VistaTruvali v;
    CJuegoTruvali j("animales", 1, m, v, pruebas::AzarFijo({0}));
    j.Empezar(ids);
    j.CambioDeLuz(m.Vigente(), Luz::Verde);
    j.FinDeTurno({m.Vigente(), true, "perro "});
    for (int i = 0; i < 15; ++i) j.Tick();
    EXPECT_TRUE(j.EnCierre());
    ASSERT_EQ(v.mensajes.size(), 2u);
    // The score comes before the end-of-round message, because there is no closing scene on which
    // to show it.
    EXPECT_EQ(v.mensajes[0], std::make_pair(std::string("Puntuaci\xF3n: 10"), std::string("FIN")));
    EXPECT_EQ(v.mensajes[1].first, kFinalizadaRonda);
    EXPECT_TRUE(v.pantalla.imagen.empty());
    EXPECT_EQ(m.turnos.size(), 1u);
    EXPECT_EQ(v.mensajesConTemporizador, 0);
    // The ticks go on long after the end, past both the 15 of a move-on and the 100 of a question,
    // and must not repeat any message.
    for (int i = 0; i < 200; ++i) j.Tick();
    EXPECT_EQ(v.mensajes.size(), 2u);
  }
}

TEST_F(Truvali, ModoDelPlanteamientoYMensajeQueSeBorra) {
  std::vector<std::string> ids = {"a", "t"};
  EscribirEscena(kCarpeta, "a", {{"acci\xF3n", "perro"}}, "", "audio");
  EscribirEscena(kCarpeta, "t", {{"acci\xF3n", "gato"}}, "", "texto");
  Tema(0);
  auto j = Juego(2, pruebas::AzarFijo({0, 1}));
  j->Empezar(ids);
  EXPECT_FALSE(vista.pantalla.preguntaVisible);
  EXPECT_EQ(motor.turnos.back().modoPlant, "audio");
  motor.juicios = {Juicio::Rechazada};
  Responder(*j, "gato ");
  j->CambioDeLuz(motor.Vigente(), Luz::Verde);
  for (int i = 0; i < 19; ++i) j->Tick();
  EXPECT_EQ(vista.pantalla.textoRespuesta, "HAS DICHO: GATO");
  j->Tick();  // 2 s after its last reset the feedback line is cleared
  EXPECT_EQ(vista.pantalla.textoRespuesta, "");
  j->Fallo();
  EXPECT_EQ(vista.pantalla.textoRespuesta, "LA RESPUESTA ERA: PERRO");
  Ticks(*j, 31);
  EXPECT_EQ(vista.pantalla.textoRespuesta, "");  // not under the next question
  EXPECT_TRUE(vista.pantalla.preguntaVisible);
  EXPECT_EQ(motor.turnos.back().modoPlant, "texto");
  EXPECT_EQ(vista.pantalla.textoPregunta, "\xBFQU\xC9 ES ESTO?");
}

TEST_F(Truvali, VerificacionFallidaUnSoloMensajeYSigueEscuchando) {
  auto j = Juego(1);
  j->Empezar(Tema(1));
  for (int vez = 0; vez < 2; ++vez) {
    motor.juicios = {Juicio::SinRespuesta};
    if (vez == 0) motor.aviso = "No se ha podido comprobar la respuesta";
    Responder(*j, "perro ");
    EXPECT_EQ(vista.pantalla.textoRespuesta, "NO HE ENTENDIDO NADA");
    EXPECT_EQ(j->Puntuacion(), 0);
    EXPECT_GT(motor.Vigente(), 0);  // listening again once the box is closed
    EXPECT_TRUE(vista.temporizador);
  }
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].first, "No se ha podido comprobar la respuesta");
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
  EXPECT_EQ(vista.mensajesEscuchando, 0);
}

TEST_F(Truvali, TurnoViejoOFallidoNoCuenta) {
  auto j = Juego(2);
  j->Empezar(Tema(2));
  const int viejo = motor.Vigente();
  motor.juicios = {Juicio::Rechazada};
  Responder(*j, "gato ");
  // A result of the stopped turn arriving late changes nothing.
  j->FinDeTurno({viejo, true, "perro "});
  EXPECT_FALSE(j->Acertada());
  EXPECT_EQ(motor.juzgadas.size(), 1u);

  // A failed run is told once and listening does not start again by itself.
  const std::size_t turnos = motor.turnos.size();
  // The false marks a run that failed, not a wrong answer. The game stops its timer and opens no
  // new turn, whereas a rejected answer would listen again.
  j->FinDeTurno({motor.Vigente(), false, ""});
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0].first, kMensajeFalloEscucha);
  EXPECT_FALSE(vista.temporizador);
  EXPECT_EQ(motor.turnos.size(), turnos);
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
}

TEST_F(Truvali, ErrorAlHablarSeAvisaConElTemporizadorParado) {
  auto j = Juego(2);
  j->Empezar(Tema(2));
  // Checked beforehand because the last expectation would prove nothing if the timer had not been
  // running when the error arrived.
  ASSERT_TRUE(vista.temporizador);
  j->ErrorDeTurno(motor.Vigente() + 1, kMensajeErrorHilo, "Error");  // not this turn's
  EXPECT_TRUE(vista.mensajes.empty());
  j->ErrorDeTurno(motor.Vigente(), kMensajeErrorHilo, "Error");
  ASSERT_EQ(vista.mensajes.size(), 1u);
  EXPECT_EQ(vista.mensajes[0], std::make_pair(std::string(kMensajeErrorHilo), std::string("Error")));
  EXPECT_EQ(vista.mensajesConTemporizador, 0);
}

}  // namespace
}  // namespace quorvel
