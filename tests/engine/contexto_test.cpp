// Context creation, the adaptation record and the one-call initialisation and release.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

class Contexto : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/contexto_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    // cms.ini goes below where RECO points ($RECO/gui), never into the source tree.
    fs::create_directory(dir_ / "gui");
    setenv("RECO", dir_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string escribir(const std::string &nombre, const std::string &contenido) {
    std::string ruta = (dir_ / nombre).string();
    std::ofstream(ruta, std::ios::binary) << contenido;
    return ruta;
  }

  fs::path dir_;
};

// A record full of garbage, as a client that does not zero-fill it would hand it over.
RecoInfo sucio() {
  RecoInfo ri;
  std::memset(&ri, 0xA5, sizeof ri);
  return ri;
}

TEST_F(Contexto, LaCreacionRellenaLoQueElMotorLee) {
  RecoInfo ri = sucio();
  AdaptInfo *intacto = ri.adapt;
  ASSERT_EQ(reco_ini_info(&ri), 0);
  EXPECT_EQ(ri.gramaticas, nullptr);
  EXPECT_EQ(ri.confianza, nullptr);
  EXPECT_EQ(ri.num_gramaticas, 0);
  EXPECT_EQ(ri.modelos, nullptr);
  EXPECT_EQ(ri.unidades, nullptr);
  EXPECT_EQ(ri.reconociendo, 0);
  ASSERT_NE(ri.flags, nullptr);
  ASSERT_NE(ri.analisis, nullptr);
  EXPECT_EQ(ri.analisis->beam, 100);
  EXPECT_EQ(ri.flags->tramas_buffer, 1);
  EXPECT_EQ(ri.adapt, intacto);  // not touched
  free_flags(&ri);
  std::free(ri.analisis);
}

TEST_F(Contexto, RegistroDeAdaptacion) {
  RecoInfo ri{};
  Gramatica *confianza_cliente = reinterpret_cast<Gramatica *>(&ri);  // any marker value
  ri.confianza = confianza_cliente;
  ASSERT_EQ(reco_ini_info_adapt(&ri, 1), 0);
  EXPECT_EQ(ri.confianza, confianza_cliente);  // kept as the client left it
  ASSERT_NE(ri.adapt, nullptr);
  EXPECT_EQ(ri.adapt->activo, 1);
  EXPECT_EQ(ri.adapt->fichero_parametros, nullptr);
  EXPECT_EQ(ri.adapt->fichero_audio, nullptr);

  char parametros[] = "cosas\\tmp\\params.prm";
  char audio[] = "voz.raw";
  set_adapt(&ri, 0, parametros, audio);
  EXPECT_EQ(ri.adapt->activo, 0);
  EXPECT_EQ(ri.adapt->fichero_parametros, parametros);  // not copied
  EXPECT_EQ(ri.adapt->fichero_audio, audio);

  // The record goes with the options; afterwards set_adapt has nothing to write to.
  free_flags(&ri);
  EXPECT_EQ(ri.adapt, nullptr);
  set_adapt(&ri, 1, parametros, audio);
  std::free(ri.analisis);

  // Without the adaptation variant there is no record to set.
  RecoInfo simple{};
  ASSERT_EQ(reco_ini_info(&simple), 0);
  set_adapt(&simple, 1, parametros, audio);
  EXPECT_EQ(simple.adapt, nullptr);
  free_flags(&simple);
  std::free(simple.analisis);
}

struct CasoFallo {
  const char *nombre;
  const char *flags;  // null: no flags file at all
  int resultado;
  const char *mensaje;
};

TEST_F(Contexto, LaInicializacionSeDetieneEnElPrimerPasoQueFalla) {
  const CasoFallo casos[] = {
      {"no flags file", nullptr, -2, "ERROR: No ha fichero de configuracion: asterisk.flg\n"},
      {"bad option", "-b 100\n-Z\n", -2, "ERROR: No ha fichero de configuracion: asterisk.flg\n"},
      {"no models", "-b 100\n", -3, "error al leer los modelos ac\xfasticos\n"},
      {"models of another dimension", nullptr, -3,
       "    ERROR:   Los modelos tienen dimension 2 y la parametrizacion da 37\n"},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const bool dimension = std::strcmp(caso.nombre, "models of another dimension") == 0;
    const std::string fijos = std::string(ZUVELA_FIXTURES) + "/modelos/";
    std::string ruta =
        dimension ? escribir("prueba.flg", "-u " + fijos + "pequeno.uni\n-M " + fijos + "pequeno.cdhmm\n")
        : caso.flags ? escribir("prueba.flg", caso.flags)
                     : (dir_ / "no_existe.flg").string();
    RecoInfo ri = sucio();
    testing::internal::CaptureStdout();
    int r = inicializar_reconocedor(ruta.c_str(), &ri);
    std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, caso.resultado);

    char cabecera[64];
    std::snprintf(cabecera, sizeof cabecera, "<%6d> Inicializo el reconocedor\n",
                  static_cast<int>(getpid()));
    EXPECT_EQ(salida.rfind(cabecera, 0), 0u) << salida;
    ASSERT_GE(salida.size(), std::strlen(caso.mensaje));
    EXPECT_EQ(salida.substr(salida.size() - std::strlen(caso.mensaje)), caso.mensaje) << salida;
    if (!caso.flags && !dimension) {
      // The warning names the real file; the failure message that follows names the usual one.
      EXPECT_EQ(salida, cabecera + ("WARNING: no hay fichero de configuracion: " + ruta + "\n") +
                            caso.mensaje);
    }
    // What was loaded before the failure stays allocated and is released by the single steps.
    ASSERT_NE(ri.flags, nullptr);
    free_hmm(&ri);
    free_flags(&ri);
    std::free(ri.analisis);
  }
}

TEST_F(Contexto, LaLiberacionEscribeLiberamosPrimeroYLuegoLiberaTodo) {
  RecoInfo ri = sucio();
  ASSERT_EQ(reco_ini_info(&ri), 0);
  testing::internal::CaptureStdout();
  int anal = reco_ini_anal(&ri);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(anal, 1);
  testing::internal::CaptureStdout();
  int r = liberar_reconocedor(&ri);
  std::string salida = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(salida.rfind("LIBERAMOS\n", 0), 0u) << salida;
  EXPECT_EQ(ri.flags, nullptr);
  EXPECT_EQ(ri.analisis, nullptr);
  EXPECT_EQ(ri.num_gramaticas, 0);
  // The front-end was released through free_speech, which keeps the running mean in cms.ini.
  EXPECT_TRUE(fs::exists(dir_ / "gui" / "cms.ini"));
}

// Full initialisations over the tiny models of the language tests, then the one-call release.
struct CasoCompleto {
  const char *nombre;
  std::string opciones;  // flags lines after the units, models and vocabulary
  int resultado;
  const char *ultimo_mensaje;  // last line printed on failure
};

TEST_F(Contexto, InicializacionConModelosYGramaticas) {
  // Models of the observation size the front-end gives (37), so that its set-up succeeds.
  const std::string fixtures = std::string(ZUVELA_FIXTURES) + "/modelos/";
  const std::string fsg =
      escribir("conf.fsg",
               "#FSG\nGRAMMAR conf\n#BEGIN\n"
               "1 Unidad: <ini> {<NADA>} 0 1.0\nSucesores: uno 0 0.5 dos 0 0.5\n"
               "2 Unidad: uno {u} 0 1.0\nSucesores: <fin> 0 1.0\n"
               "3 Unidad: dos {d} 0 1.0\nSucesores: <fin> 0 1.0\n"
               "4 Unidad: <fin> {<NADA>} 0 1.0\nSucesores:\n");
  const std::string voc = escribir("vocabulario.voc", "uno u n o\ndos D o s\n");
  const CasoCompleto casos[] = {
      {"isolated words, no confidence", "-g aisladas\n", 1, nullptr},
      {"two grammars", "-g aisladas\n-g " + fsg + "\n", 1, nullptr},
      {"with a confidence grammar", "-g aisladas\n-G " + fsg + "\n", 1, nullptr},
      {"grammar file missing", "-g " + (dir_ / "nada.jsgf").string() + "\n", -4,
       "error al leer la gramatica\n"},
      {"confidence grammar missing", "-g aisladas\n-G " + (dir_ / "nada.fsg").string() + "\n",
       -5, "error al leer la gramatica de confianza\n"},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    std::string ruta = escribir("completo.flg", "# prueba\n-u " + fixtures + "fonemas37.uni\n-M " +
                                                     fixtures + "fonemas37.cdhmm\n-v " + voc + "\n" +
                                                     caso.opciones);
    RecoInfo ri = sucio();
    testing::internal::CaptureStdout();
    int r = inicializar_reconocedor(ruta.c_str(), &ri);
    std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, caso.resultado) << salida;
    if (caso.ultimo_mensaje) {
      const std::string fin = caso.ultimo_mensaje;
      ASSERT_GE(salida.size(), fin.size());
      EXPECT_EQ(salida.substr(salida.size() - fin.size()), fin) << salida;
    } else {
      EXPECT_GE(ri.num_gramaticas, 1);
      EXPECT_EQ(ri.num_gramaticas, ri.flags->num_gramaticas_fich);
      EXPECT_EQ(ri.confianza != nullptr, ri.flags->confianza_activa == 1);
      EXPECT_NE(ri.modelos, nullptr);
    }
    // Whatever was loaded is released by the one-call release (the sanitizer build checks
    // that nothing is released twice or left behind).
    testing::internal::CaptureStdout();
    liberar_reconocedor(&ri);
    salida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(salida.rfind("LIBERAMOS\n", 0), 0u);
    EXPECT_EQ(ri.flags, nullptr);
    EXPECT_EQ(ri.analisis, nullptr);
    EXPECT_EQ(ri.num_gramaticas, 0);
    EXPECT_EQ(ri.confianza, nullptr);
  }
}

}  // namespace
