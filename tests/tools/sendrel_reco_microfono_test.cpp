// sendrel-reco --microfono: one utterance recognised live from the capture device, here the
// virtual one that plays a file in real time; Ctrl-C ends a live utterance that the flags would
// let run on; with no device the run fails with the read message and exit status 1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../engine/modelo_diminuto.h"

extern char **environ;

namespace fs = std::filesystem;
using namespace modelo_diminuto;

namespace {

const std::string kReco = std::string(ZUVELA_BIN) + "/sendrel-reco";

class Microfono : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/sendrel_microfono_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directory(dir_ / "gui");
    setenv("RECO", dir_.c_str(), 1);
    escribe("m.cdhmm", sonidos_.modelos());
    escribe("u.uni", Sonidos::unidades());
    escribe("v.voc", Sonidos::vocabulario());
    flags_ = escribe("f.flg", Sonidos::flags_base(ruta("u.uni"), ruta("m.cdhmm"), ruta("v.voc")));
  }
  void TearDown() override {
    unsetenv("SENDREL_ENTRADA");
    fs::remove_all(dir_);
  }
  std::string ruta(const std::string &n) { return (dir_ / n).string(); }
  std::string escribe(const std::string &n, const std::string &t) {
    std::ofstream(ruta(n), std::ios::binary) << t;
    return ruta(n);
  }
  std::string raw(const std::string &n, const std::vector<short> &s) {
    return escribe(n, std::string(reinterpret_cast<const char *>(s.data()), s.size() * 2));
  }

  static std::string leer(const std::string &fichero) {
    std::ifstream f(fichero);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // Runs sendrel-reco with `args`; with `cortar_tras` > 0 it gets SIGINT that many ms after it
  // starts listening.
  // Returns the exit status (-1 if it did not exit normally); `salida` gets stdout and stderr.
  int ejecuta(std::vector<std::string> args, std::string *salida, int cortar_tras = 0) {
    args.insert(args.begin(), kReco);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string fichero_salida = ruta("salida.txt");
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, fichero_salida.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    pid_t pid;
    int e = posix_spawn(&pid, kReco.c_str(), &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (e != 0) return -1;
    if (cortar_tras > 0) {
      // Once it listens (the handler is in place before it says so), let it listen a while.
      for (int i = 0; i < 1000 && leer(fichero_salida).find("escuchando") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(cortar_tras));
      kill(pid, SIGINT);
    }
    int estado = 0;
    waitpid(pid, &estado, 0);
    *salida = leer(fichero_salida);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

  fs::path dir_;
  std::string flags_;
  Sonidos sonidos_;
};

TEST_F(Microfono, ReconoceUnaFraseDelDispositivoDeCaptura) {
  struct Caso {
    std::vector<short> voz;
    std::string frase;
  } casos[] = {
      {une({sonidos_.sil, sonidos_.a, sonidos_.sil}), "<FRASE RECONOCIDA>: aa \n"},
      {une({sonidos_.sil, sonidos_.o, sonidos_.sil}), "<FRASE RECONOCIDA>: oo \n"},
  };
  // The device plays the file, then a second of digital silence, then ends its input. Zeros do
  // not end an utterance (issue 19) and this tiny model has no word for them: the maximum
  // duration (-q) ends the utterance at the end of the file's samples.
  for (const Caso &c : casos) {
    setenv("SENDREL_ENTRADA", raw("voz.raw", c.voz).c_str(), 1);
    std::string salida;
    EXPECT_EQ(ejecuta({"-F", flags_, "-q", "1.79", "--microfono"}, &salida), 0) << salida;
    EXPECT_NE(salida.find(c.frase), std::string::npos) << salida;
  }
}

TEST_F(Microfono, CtrlCTerminaLaFrase) {
  // Without a detector only the end of the input would end it: 20 s of it.
  std::vector<short> larga;
  for (int k = 0; k < 16; ++k) larga = une({larga, sonidos_.sil, sonidos_.a});
  setenv("SENDREL_ENTRADA", raw("larga.raw", larga).c_str(), 1);
  std::string salida;
  auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(ejecuta({"-F", flags_, "--microfono"}, &salida, 1000), 0) << salida;
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(15));
  EXPECT_NE(salida.find("<FRASE RECONOCIDA>: "), std::string::npos) << salida;
}

TEST_F(Microfono, SinDispositivoLaEjecucionFalla) {
  setenv("SENDREL_ENTRADA", ruta("no_hay.raw").c_str(), 1);
  std::string salida;
  EXPECT_EQ(ejecuta({"-F", flags_, "--microfono"}, &salida), 1) << salida;
  EXPECT_NE(salida.find("Error al abrir el dispositivo de audio A/D"), std::string::npos) << salida;
  EXPECT_NE(salida.find("Error leyendo muestras\n"), std::string::npos) << salida;
}

}  // namespace
