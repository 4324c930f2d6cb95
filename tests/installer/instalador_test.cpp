// The installer's sequence (with a recording view) and the process runner (with real
// stand-in programs in a temporary folder).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ejecutor.h"
#include "instalador.h"

namespace fs = std::filesystem;
using brontal::ResultadoPrograma;
using Tipo = brontal::ResultadoPrograma::Tipo;

namespace {

// When this test program is started under the name "eco.exe" it is the stand-in of a setup
// program: it writes its arguments, its working directory and its open descriptors to
// eco.txt and ends, before any test runs.
__attribute__((constructor)) void EcoSiHaceFalta() {
  // program_invocation_name is argv[0] exactly as the caller gave it. Started as "./eco.exe" or by
  // a full path, the program would not match and would go on to run the tests.
  if (std::strcmp(program_invocation_name, "eco.exe") != 0) return;
  // The descriptors first, before this function opens any of its own.
  std::vector<int> fds;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      int fd = std::atoi(e->d_name);
      // Listing the folder needs a descriptor of its own, which shows up in the list and must be
      // left out.
      if (fd != dirfd(d)) fds.push_back(fd);
    }
    closedir(d);
  }
  // readdir promises no order, and the test compares the list as text.
  std::sort(fds.begin(), fds.end());
  std::string args;
  {
    std::ifstream cmd("/proc/self/cmdline", std::ios::binary);
    args.assign(std::istreambuf_iterator<char>(cmd), std::istreambuf_iterator<char>());
  }
  // The kernel ends each argument with a zero byte, so a lone "eco.exe" comes out as "eco.exe|".
  for (char &c : args)
    if (c == '\0') c = '|';
  std::ofstream out("eco.txt");
  out << "args=" << args << "\n";
  out << "cwd=" << fs::current_path().string() << "\n";
  out << "fds=";
  for (int fd : fds) out << fd << ",";
  out << "\n";
  // _exit neither runs destructors nor flushes streams, so without this close the text could be
  // lost.
  out.close();
  _exit(0);
}

// ---------------------------------------------------------------------------------------------
// The sequence
// ---------------------------------------------------------------------------------------------

// A view that writes down everything asked of it.
class VistaGrabadora : public brontal::VistaBrontal {
 public:
  // Parts are joined with bars and empty ones are kept, so a window with only its first line
  // filled ends in "||".
  void MostrarValores(const std::string &a, const std::string &b, const std::string &c) override {
    log.push_back("valores|" + a + "|" + b + "|" + c);
  }
  // No clock runs here. The tests call Temporizador themselves, so the 2000 ms waits cost no time.
  void IniciarTemporizador(int id, int ms) override {
    log.push_back("inicia " + std::to_string(id) + " " + std::to_string(ms));
  }
  void PararTemporizador(int id) override { log.push_back("para " + std::to_string(id)); }
  // Nothing is started; the test supplies the outcome later through ProgramaTerminado, and until
  // then the controller counts as busy.
  void EjecutarPrograma(int id, const std::string &programa) override {
    log.push_back("ejecuta " + std::to_string(id) + " " + programa);
  }
  void CajaError(const std::string &titulo, const std::string &texto) override {
    log.push_back("error|" + titulo + "|" + texto);
  }
  void CajaAviso(const std::string &titulo, const std::string &texto) override {
    log.push_back("aviso|" + titulo + "|" + texto);
  }
  void Cerrar(bool correcto) override { log.push_back(correcto ? "cierra OK" : "cierra Cancel"); }

  // One list for all kinds of calls, so their order relative to each other is checked too.
  std::vector<std::string> log;
};

const ResultadoPrograma kBien{Tipo::terminado, 0};
const ResultadoPrograma kCodigo3{Tipo::terminado, 3};
// This result and the next carry code 0 and must still count as failures: the type has to be
// looked at before the code.
const ResultadoPrograma kNoArranca{Tipo::no_arranca, 0};
const ResultadoPrograma kIlegible{Tipo::codigo_ilegible, 0};

// The view receives a real line break in the text, so the expected string holds one as well.
const std::string kErrorTTS =
    "error|Error en la instalación|No se ha podido instalar el sintetizador de voz L&H "
    "TTS3000.\nLa aplicación no podrá sintetizar voz.";
const std::string kErrorSAPI =
    "error|Error en la instalación|No se ha podido instalar Microsoft Speech API SAPI 4.0.\nLa "
    "aplicación no podrá sintetizar voz.";
const std::string kAviso =
    "aviso|Error en la instalación del sintetizador de voz|El sintetizador de voz no se instaló "
    "correctamente.\nLa aplicación no podrá sintetizar voz";
const std::string kTTSBien = "Lernout and Hauspie TTS3000 se ha instalado correctamente";
const std::string kTTSMal = "Lernout and Hauspie TTS3000 no se ha instalado correctamente";
const std::string kSAPIBien = "Microsoft Speech API 4.0 se ha instalado correctamente";
const std::string kSAPIMal = "Microsoft Speech API 4.0 no se ha instalado correctamente";
const std::string kFinalBien = "La instalación del sintetizador de voz terminó correctamente";
const std::string kFinalMal = "El sintetizador de voz no pudo instalarse";

struct CasoSecuencia {
  const char *nombre;
  ResultadoPrograma tts, sapi;
  std::vector<std::string> esperado;
};

// Builds the log expected from a whole run. An empty error text means that step shows no box. With
// both programs succeeding the log has 12 entries; with both failing it has 15, from two error
// boxes and the final warning.
std::vector<std::string> Secuencia(const std::string &errorTTS, const std::string &lineaTTS,
                                   const std::string &errorSAPI, const std::string &lineaSAPI,
                                   const std::string &final, bool correcto) {
  // The timer is stopped before its program is launched, so it cannot tick again while the program
  // runs.
  std::vector<std::string> s = {"valores|Instalando Lernout and Hauspie TTS3000||", "inicia 1 2000",
                                "para 1", "ejecuta 1 lhttsspe.exe"};
  // The error box comes before the window's line changes to the failure text.
  if (!errorTTS.empty()) s.push_back(errorTTS);
  s.push_back("valores|" + lineaTTS + "|Instalando Microsoft Speech API 4.0|");
  s.insert(s.end(), {"inicia 2 2000", "para 2", "ejecuta 2 spchapi.exe"});
  if (!errorSAPI.empty()) s.push_back(errorSAPI);
  // The final text appears together with the second result, but the warning and the closing wait
  // for the third timer.
  s.push_back("valores|" + lineaTTS + "|" + lineaSAPI + "|" + final);
  s.insert(s.end(), {"inicia 3 2000", "para 3"});
  if (!correcto) s.push_back(kAviso);
  s.push_back(correcto ? "cierra OK" : "cierra Cancel");
  return s;
}

// Plays the part of the window by hand: each tick starts a step and each ProgramaTerminado ends
// it. Ocupado must be true only between the two.
TEST(SecuenciaBrontal, CadaResultadoDeLosDosProgramas) {
  const CasoSecuencia casos[] = {
      {"both succeed: no box, closes with OK", kBien, kBien,
       Secuencia("", kTTSBien, "", kSAPIBien, kFinalBien, true)},
      {"both missing", kNoArranca, kNoArranca,
       Secuencia(kErrorTTS, kTTSMal, kErrorSAPI, kSAPIMal, kFinalMal, false)},
      {"voice fails, speech interface succeeds", kCodigo3, kBien,
       Secuencia(kErrorTTS, kTTSMal, "", kSAPIBien, kFinalMal, false)},
      {"voice succeeds, speech interface fails", kBien, kCodigo3,
       Secuencia("", kTTSBien, kErrorSAPI, kSAPIMal, kFinalMal, false)},
      {"an exit code that cannot be read is a failure", kIlegible, kBien,
       Secuencia(kErrorTTS, kTTSMal, "", kSAPIBien, kFinalMal, false)},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    VistaGrabadora vista;
    brontal::ControladorBrontal c(vista);
    c.Inicializar();
    EXPECT_FALSE(c.Ocupado());
    EXPECT_TRUE(c.Temporizador(1));
    EXPECT_TRUE(c.Ocupado());
    c.ProgramaTerminado(1, caso.tts);
    EXPECT_FALSE(c.Ocupado());
    EXPECT_TRUE(c.Temporizador(2));
    EXPECT_TRUE(c.Ocupado());
    c.ProgramaTerminado(2, caso.sapi);
    EXPECT_TRUE(c.Temporizador(3));
    EXPECT_EQ(c.estado(), brontal::ControladorBrontal::Estado::cerrado);
    EXPECT_EQ(vista.log, caso.esperado);
  }
}

// Events that do not fit the current step must be refused without leaving a trace in the view, the
// busy state or the texts.
TEST(SecuenciaBrontal, TemporizadoresYResultadosSueltosNoCambianNada) {
  VistaGrabadora vista;
  brontal::ControladorBrontal c(vista);
  c.Inicializar();
  const auto inicial = vista.log;
  EXPECT_FALSE(c.Temporizador(2));  // not yet
  EXPECT_FALSE(c.Temporizador(3));
  EXPECT_FALSE(c.Temporizador(7));  // not ours: default handling
  c.ProgramaTerminado(1, kBien);    // nothing is running
  EXPECT_EQ(vista.log, inicial);

  EXPECT_TRUE(c.Temporizador(1));
  EXPECT_FALSE(c.Temporizador(1));  // a second tick while the program runs starts nothing
  // Step 1 is running, so a success reported for step 2 must neither finish it nor change its
  // line.
  c.ProgramaTerminado(2, kBien);    // the other step's result
  EXPECT_TRUE(c.Ocupado());
  EXPECT_EQ(c.lineaTTS(), "Instalando Lernout and Hauspie TTS3000");
}

// ---------------------------------------------------------------------------------------------
// The process runner
// ---------------------------------------------------------------------------------------------

class Ejecutor : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/brontal_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    // The working directory belongs to the whole process, so it is saved here and put back in
    // TearDown for the tests that follow.
    anterior_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Step out first: removing the folder while still inside it would leave the process with a
    // working directory that no longer exists.
    fs::current_path(anterior_);
    fs::remove_all(dir_);
  }
  // With `ejecutable` false the file exists but has no execute bit, which tells a refused start
  // apart from a missing file.
  void Guion(const fs::path &ruta, const std::string &cuerpo, bool ejecutable = true) {
    std::ofstream(ruta) << "#!/bin/sh\n" << cuerpo << "\n";
    fs::permissions(ruta, ejecutable ? fs::perms::owner_all : fs::perms::owner_read);
  }

  fs::path dir_, anterior_;
};

// Goes through the ways a launch can end. A program is accepted only by its bare name in the
// working directory, and only a normal end gives an exit code.
TEST_F(Ejecutor, ComoTerminaUnPrograma) {
  struct Caso {
    const char *nombre;
    std::string programa;
    Tipo tipo;
    int codigo;
  };
  Guion(dir_ / "bien.exe", "exit 0");
  Guion(dir_ / "tres.exe", "exit 3");
  // $$ is the script's own process number, so it kills itself and leaves no exit code to read.
  Guion(dir_ / "mata.exe", "kill -9 $$");
  Guion(dir_ / "sin_permiso.exe", "exit 0", false);
  fs::create_directory(dir_ / "carpeta.exe");
  // Only on PATH, not in the working directory: must not be found.
  fs::create_directory(dir_ / "bin");
  Guion(dir_ / "bin" / "en_path.exe", "exit 0");
  const std::string path_anterior = getenv("PATH") ? getenv("PATH") : "";
  // The folder goes at the front of PATH, so a runner that searched PATH would find en_path.exe
  // and fail the test. The same file serves the case of a name with a path: it exists and can be
  // run, so only the form of the name can be the reason for refusing it.
  setenv("PATH", ((dir_ / "bin").string() + ":" + path_anterior).c_str(), 1);

  const Caso casos[] = {
      {"exit 0", "bien.exe", Tipo::terminado, 0},
      {"exit 3", "tres.exe", Tipo::terminado, 3},
      {"killed by a signal", "mata.exe", Tipo::codigo_ilegible, 0},
      {"missing", "no_existe.exe", Tipo::no_arranca, 0},
      {"not executable", "sin_permiso.exe", Tipo::no_arranca, 0},
      {"a folder", "carpeta.exe", Tipo::no_arranca, 0},
      {"only on PATH", "en_path.exe", Tipo::no_arranca, 0},
      {"a name with a path", "bin/en_path.exe", Tipo::no_arranca, 0},
      {"empty name", "", Tipo::no_arranca, 0},
  };
  brontal::EjecutorProcesos ejecutor;
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    ResultadoPrograma r = ejecutor.Ejecutar(caso.programa);
    EXPECT_EQ(r.tipo, caso.tipo);
    // For the other types the 0 in the table only fills the field and is not compared.
    if (caso.tipo == Tipo::terminado) {
      EXPECT_EQ(r.codigo, caso.codigo);
    }
    EXPECT_EQ(r.Correcto(), caso.tipo == Tipo::terminado && caso.codigo == 0);
  }
  setenv("PATH", path_anterior.c_str(), 1);
}

TEST_F(Ejecutor, ArrancaConSuNombreSoloEnLaCarpetaDeTrabajoYSinDescriptoresDeMas) {
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), dir_ / "eco.exe");
  // A descriptor of ours that is not marked close-on-exec.
  int fd = open((dir_ / "abierto.txt").c_str(), O_WRONLY | O_CREAT, 0600);
  // 0, 1 and 2 must already be taken, or the list expected below could not show that this
  // descriptor was kept from the child.
  ASSERT_GE(fd, 3);
  brontal::EjecutorProcesos ejecutor;
  ResultadoPrograma r = ejecutor.Ejecutar("eco.exe");
  close(fd);
  EXPECT_TRUE(r.Correcto());
  std::ifstream in(dir_ / "eco.txt");
  std::stringstream eco;
  eco << in.rdbuf();
  // The child reports its folder with links resolved, hence canonical on the expected side. A
  // single argument and descriptors 0, 1 and 2 are all it may receive; the file opened above would
  // show as a further number.
  EXPECT_EQ(eco.str(), "args=eco.exe|\ncwd=" + fs::canonical(dir_).string() + "\nfds=0,1,2,\n");
}

}  // namespace
