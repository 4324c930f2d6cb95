// The real installer program under a display, with small shell scripts standing in for the two
// setup programs. Boxes are answered automatically and everything the window shows is logged
// on standard output (BRONTAL_RESPUESTA_AUTOMATICA=1).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// One run of the installer as a test sees it. A value left as constructed, with empty output and
// -1, is also what Ejecutar returns when the shell command could not be launched.
struct Ejecucion {
  std::string salida;
  int estado = -1;  // exit status of the program, -1 if it did not end normally
};

class Brontal : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char plantilla[] = "/tmp/brontal_gui_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A stand-in setup program: notes its name in orden.txt and ends with `codigo`.
  void StandIn(const std::string &nombre, int codigo) {
    fs::path ruta = dir_ / nombre;
    std::ofstream(ruta) << "#!/bin/sh\necho " << nombre << " >> orden.txt\nexit " << codigo
                        << "\n";
    fs::permissions(ruta, fs::perms::owner_all);
  }

  Ejecucion Ejecutar() {
    // `timeout` guards against a window that never closes by itself.
    std::string orden = "cd '" + dir_.string() +
                        "' && BRONTAL_RESPUESTA_AUTOMATICA=1 timeout 60 '" ZUVELA_BIN "/brontal'";
    Ejecucion e;
    FILE *p = popen(orden.c_str(), "r");
    if (!p) return e;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) e.salida.append(buf, n);
    // The pipe has been read to its end by now, so the installer cannot be stuck writing into a
    // full pipe while pclose waits for it.
    int st = pclose(p);
    // `timeout` passes on the installer's own exit status, but gives 124 when the 60 seconds run
    // out, so a window that hangs shows up as 124 and not as 0 or 1.
    if (st != -1 && WIFEXITED(st)) e.estado = WEXITSTATUS(st);
    return e;
  }

  std::string Orden() {
    std::ifstream in(dir_ / "orden.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

// Fields are separated by tabs. VALORES carries the window's three lines of text, so the two tabs
// at its end stand for second and third lines that are still empty.
const std::string kInicio =
    "VALORES\tInstalando Lernout and Hauspie TTS3000\t\t\n"
    "EJECUTA\tlhttsspe.exe\n";
// A line break inside a box text is logged as a backslash and an n, which keeps each event on one
// line of output.
const std::string kErrorTTS =
    "CAJA_ERROR\tError en la instalación\tNo se ha podido instalar el sintetizador de voz L&H "
    "TTS3000.\\nLa aplicación no podrá sintetizar voz.\n";
const std::string kErrorSAPI =
    "CAJA_ERROR\tError en la instalación\tNo se ha podido instalar Microsoft Speech API SAPI "
    "4.0.\\nLa aplicación no podrá sintetizar voz.\n";
const std::string kAviso =
    "CAJA_AVISO\tError en la instalación del sintetizador de voz\tEl sintetizador de voz no se "
    "instaló correctamente.\\nLa aplicación no podrá sintetizar voz\n";

TEST_F(Brontal, FaltanLosDosProgramasDeInstalacion) {
  Ejecucion e = Ejecutar();
  EXPECT_EQ(e.salida,
            kInicio + kErrorTTS +
                "VALORES\tLernout and Hauspie TTS3000 no se ha instalado correctamente\t"
                "Instalando Microsoft Speech API 4.0\t\n"
                "EJECUTA\tspchapi.exe\n" +
                kErrorSAPI +
                "VALORES\tLernout and Hauspie TTS3000 no se ha instalado correctamente\t"
                "Microsoft Speech API 4.0 no se ha instalado correctamente\t"
                "El sintetizador de voz no pudo instalarse\n" +
                kAviso + "CIERRE\tCANCEL\n");
  EXPECT_EQ(e.estado, 1);
}

// An exit code of 3 is treated like a missing program. One failure out of two is enough for the
// final warning, CANCEL and exit status 1.
TEST_F(Brontal, FallaLaVozYLaInterfazDeHablaSeInstala) {
  StandIn("lhttsspe.exe", 3);
  StandIn("spchapi.exe", 0);
  Ejecucion e = Ejecutar();
  EXPECT_EQ(e.salida,
            kInicio + kErrorTTS +
                "VALORES\tLernout and Hauspie TTS3000 no se ha instalado correctamente\t"
                "Instalando Microsoft Speech API 4.0\t\n"
                "EJECUTA\tspchapi.exe\n"
                "VALORES\tLernout and Hauspie TTS3000 no se ha instalado correctamente\t"
                "Microsoft Speech API 4.0 se ha instalado correctamente\t"
                "El sintetizador de voz no pudo instalarse\n" +
                kAviso + "CIERRE\tCANCEL\n");
  EXPECT_EQ(e.estado, 1);
  // EJECUTA lines also appear for programs that are missing, so only this file proves that both
  // were really started.
  EXPECT_EQ(Orden(), "lhttsspe.exe\nspchapi.exe\n");
}

TEST_F(Brontal, LosDosSeInstalanYLaVentanaSeCierraSola) {
  StandIn("lhttsspe.exe", 0);
  StandIn("spchapi.exe", 0);
  Ejecucion e = Ejecutar();
  // The whole output is compared, so this also proves that no box was shown.
  EXPECT_EQ(e.salida,
            kInicio +
                "VALORES\tLernout and Hauspie TTS3000 se ha instalado correctamente\t"
                "Instalando Microsoft Speech API 4.0\t\n"
                "EJECUTA\tspchapi.exe\n"
                "VALORES\tLernout and Hauspie TTS3000 se ha instalado correctamente\t"
                "Microsoft Speech API 4.0 se ha instalado correctamente\t"
                "La instalación del sintetizador de voz terminó correctamente\n"
                "CIERRE\tOK\n");
  EXPECT_EQ(e.estado, 0);
  EXPECT_EQ(Orden(), "lhttsspe.exe\nspchapi.exe\n");
}

}  // namespace
