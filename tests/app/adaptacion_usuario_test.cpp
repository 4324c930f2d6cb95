// A learner's voice through the real recogniser, verifier and trainer: the answers the verifier
// accepts are kept, sendrel-entrenar adapts the models to them (or refuses, when the held-back
// answers do not gain), and the learner's next game is heard with the adapted set and keeps its
// own running mean; a trainer that fails leaves the learner's models as they were.
#include "adaptacion_usuario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ayudas_servicio.h"
#include "usuarios.h"
#include "voz.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pruebas::LeerBytes;

class AdaptacionUsuario : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    pruebas::CopiarCosas();
    pruebas::EscribirTemaAnimales();
    setenv("RECO", raiz.c_str(), 1);
    setenv("SENDREL_SALIDA", "nulo", 1);
    ASSERT_EQ(CargarVoz(kNombreVoz), 1);
    ASSERT_EQ(usuarios.Crear("ana"), "");
    PonerUsuarioActual("ana", usuarios.Carpeta("ana"));
  }
  void TearDown() override {
    AdaptadorFondo().Esperar();  // it works in this test's folder
    PonerUsuarioActual("", "");
    unsetenv("SENDREL_ENTRADA");
    EnCarpetaTemporal::TearDown();
  }

  // The word spoken by the voice over a quiet room, as the microphone's next utterance.
  void Microfono(const std::string &palabra, double pausa) {
    const std::vector<short> voz = SintetizarVoz(palabra);
    ASSERT_FALSE(voz.empty());
    const std::size_t inicio = static_cast<std::size_t>(pausa * 16000);
    std::vector<short> s = pruebas::Silencio(pausa + double(voz.size()) / 16000 + 0.6);
    for (std::size_t i = 0; i < voz.size(); ++i) s[inicio + i] = static_cast<short>(s[inicio + i] / 2 + voz[i] / 2);
    const fs::path f = raiz / ("mic" + std::to_string(++turnos) + ".wav");
    pruebas::EscribirWav(f, s);
    setenv("SENDREL_ENTRADA", f.c_str(), 1);
  }

  // A game of `n` answers (perro and gato in turn); the number the verifier accepted.
  int Jugar(int n, std::string *modelos = nullptr) {
    pruebas::DialogoDePrueba dialogo;
    CServicioJuego s(TipoJuego::Truvali, "animales", dialogo, nullptr, nullptr);
    EXPECT_TRUE(s.Arrancar(nullptr));
    if (modelos) *modelos = s.Modelos();
    int aceptadas = 0;
    for (int k = 0; k < n; ++k) {
      s.ActivarGramatica(k % 2, true);
      Microfono(k % 2 ? "gato" : "perro", 0.3 + 0.05 * (k % 4));
      PeticionTurno p;
      p.gramatica = k % 2;
      p.modoPlant = "texto";
      EXPECT_GT(s.IniciarTurno(p), 0);
      const auto fin = dialogo.EsperarFin(20s);
      EXPECT_TRUE(fin.has_value());
      if (fin && fin->valido && s.Juzgar(fin->frase) == Juicio::Aceptada) ++aceptadas;
    }
    s.Liberar();
    s.CerrarRonda(n, 10 * aceptadas);
    return aceptadas;
  }

  CUsuarios usuarios;
  int turnos = 0;
};

TEST_F(AdaptacionUsuario, RespuestasAceptadasAdaptanLosModelosDelAlumno) {
  const int aceptadas = Jugar(12);
  ASSERT_GE(aceptadas, kMinMuestrasAdaptacion);
  AdaptadorFondo().Esperar();  // the round asked for one in the background
  const std::string carpeta = usuarios.Carpeta("ana");
  // The learner's running mean is theirs; the shared one was never written.
  EXPECT_TRUE(fs::exists("usuarios/ana/gui/cms.ini"));
  EXPECT_FALSE(fs::exists("gui/cms.ini"));
  EXPECT_EQ(LeerHistorial(carpeta).size(), 1u);

  const EstadoAdaptacion e = AdaptadorFondo().UltimoEstado();
  const std::string informe = LeerBytes("usuarios/ana/adaptacion.txt");
  std::printf("%s", informe.c_str());
  ASSERT_TRUE(e == EstadoAdaptacion::Adaptada || e == EstadoAdaptacion::SinMejora) << informe;
  EXPECT_NE(informe.find("log-verosimilitud por trama"), std::string::npos);
  // Twelve answers: ten to adapt from, every fifth held back.
  EXPECT_NE(informe.find("comprobacion: 2 enunciados"), std::string::npos) << informe;
  EXPECT_FALSE(fs::exists("usuarios/ana/modelos.nuevo"));
  EXPECT_EQ(TieneModelosAdaptados(carpeta), e == EstadoAdaptacion::Adaptada);

  std::string modelos;
  EXPECT_GE(Jugar(2, &modelos), 1);  // the next game still hears the learner
  if (e == EstadoAdaptacion::Adaptada) {
    EXPECT_EQ(modelos, "usuarios\\ana\\modelos");
    EXPECT_NE(LeerBytes("cosas/tmp/Temas/Truvali/animales/flags.flg").find("-M .\\usuarios\\ana\\modelos\\modelo_Tesu.cdhmm"),
              std::string::npos);
    EXPECT_NE(LeerBytes("cosas/frasesUV.flg").find("-h .\\usuarios\\ana\\modelos\\modelo_Tesu.cdhmm"), std::string::npos);
  } else {
    EXPECT_EQ(modelos, "cosas");
  }
  // That game's answers were adapted to in turn; then nothing new is left to learn from.
  AdaptadorFondo().Esperar();
  std::string nada;
  EXPECT_EQ(AdaptarUsuario(carpeta, ProgramaEntrenador(), nada), EstadoAdaptacion::SinCambios);
}

// What a round leaves in the history, without an engine: a game without a score (Dorvik) counts
// its answers; "Sin usuario" keeps nothing.
TEST_F(AdaptacionUsuario, RondaAlHistorialYSinUsuarioNada) {
  pruebas::DialogoDePrueba dialogo;
  {
    CServicioJuego s(TipoJuego::Dorvik, "casa", dialogo, nullptr, nullptr);
    EXPECT_EQ(s.Juzgar("B abrir puerta a "), Juicio::Aceptada);  // no verifier: taken unchecked
    EXPECT_EQ(s.Juzgar(kNoFinGramatica), Juicio::SinRespuesta);   // not an answer at all
    EXPECT_EQ(s.Juzgar("B a "), Juicio::SinRespuesta);  // filler phonemes only
    s.CerrarRonda(-1, -1);
    s.CerrarRonda(5, 50);  // once per game
  }
  const auto h = LeerHistorial(usuarios.Carpeta("ana"));
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].juego, "Dorvik");
  EXPECT_EQ(h[0].preguntas, 2);
  EXPECT_EQ(h[0].puntos, 10);
  EXPECT_EQ(h[0].respuestas[0].frase, "abrir puerta");
  // An answer taken without the verifier teaches the adaptation nothing.
  EXPECT_FALSE(fs::exists("usuarios/ana/muestras"));

  PonerUsuarioActual("", "");
  {
    CServicioJuego s(TipoJuego::Truvali, "animales", dialogo, nullptr, nullptr);
    s.Juzgar("perro ");
    s.CerrarRonda(1, 10);
  }
  EXPECT_EQ(LeerHistorial(usuarios.Carpeta("ana")).size(), 1u);
  EXPECT_EQ(fs::path(std::getenv("RECO")), raiz);
}

TEST_F(AdaptacionUsuario, PocasRespuestasOEntrenadorQueFallaNoTocanLosModelos) {
  const std::string carpeta = usuarios.Carpeta("ana");
  std::string informe;
  EXPECT_EQ(AdaptarUsuario(carpeta, ZUVELA_BIN "/sendrel-entrenar", informe), EstadoAdaptacion::PocasMuestras);
  EXPECT_NE(informe.find("hacen falta"), std::string::npos);
  // Models the learner already has, and enough samples that are not parameter files at all.
  pruebas::EscribirBytes("usuarios/ana/modelos/modelo_Tesu.cdhmm", "modelos de antes");
  pruebas::EscribirBytes("usuarios/ana/modelos/subfonemas.uni", "unidades de antes");
  pruebas::EscribirBytes("cosas/tmp/params.prm", "esto no son parametros");
  for (int i = 0; i < kMinMuestrasAdaptacion; ++i)
    ASSERT_EQ(GuardarMuestra(carpeta, "perro", "cosas\\tmp\\params.prm"), "");
  EXPECT_EQ(AdaptarUsuario(carpeta, ZUVELA_BIN "/sendrel-entrenar", informe), EstadoAdaptacion::Error);
  EXPECT_NE(informe.find("sendrel-entrenar"), std::string::npos) << informe;
  EXPECT_EQ(AdaptarUsuario(carpeta, "/no/existe/sendrel-entrenar", informe), EstadoAdaptacion::Error);
  EXPECT_EQ(LeerBytes("usuarios/ana/modelos/modelo_Tesu.cdhmm"), "modelos de antes");
  EXPECT_EQ(LeerBytes("usuarios/ana/modelos/subfonemas.uni"), "unidades de antes");
  EXPECT_FALSE(fs::exists("usuarios/ana/modelos.nuevo"));
}

}  // namespace
}  // namespace quorvel
