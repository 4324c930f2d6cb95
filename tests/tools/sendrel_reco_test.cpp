// sendrel-reco end to end: a tiny model made from the engine's own front-end (two "words" that
// are two different sounds, and silence), speech files in every accepted form, and the exit
// status for what cannot be read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/modelo_diminuto.h"
#include "orden_prueba.h"
#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

using prueba_orden::Salida;

const std::string kReco = std::string(ZUVELA_BIN) + "/sendrel-reco";

// Joins standard error to standard output, so messages and recognised phrases are searched in one
// text. In a pipeline the redirection and the exit status both belong to the last command, so the
// recogniser must come last.
Salida ejecuta(const std::string &orden) { return prueba_orden::EjecutarOrden(orden + " 2>&1"); }

// The tiny model of the audio tests: two vowel-like sounds and silence, modelled from the
// engine's own front-end.
using modelo_diminuto::modelo;
using modelo_diminuto::observaciones;
using modelo_diminuto::silencio;
using modelo_diminuto::sonido;
using modelo_diminuto::une;

// Builds a complete model on disk for each test, with units, vocabulary, models and flags. The
// sounds that train the models are the same ones the tests join into utterances, so a right answer
// depends on the plumbing and not on how well the model generalises.
class SendrelReco : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/sendrel_reco_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directory(dir_ / "gui");
    setenv("RECO", dir_.c_str(), 1);
    // The fixed seed gives every test the same sounds, and so the same models.
    std::mt19937 g(11);
    a_ = sonido(0.6, 120, 700, 1200, g);
    o_ = sonido(0.6, 120, 400, 2300, g);
    sil_ = silencio(0.6, g);
    // The count after MODELOS has to match the blocks that follow: S, #, a and o. Both S and # are
    // modelled from the silence samples.
    std::string modelos = "CDHMM 1\nDIMENSION 37\nMODELOS 4\n" + modelo("S", observaciones(sil_)) +
                          modelo("#", observaciones(sil_)) + modelo("a", observaciones(a_)) +
                          modelo("o", observaciones(o_));
    escribe("m.cdhmm", modelos);
    escribe("u.uni", "S S\n# #\na a\no o\n");
    // The words have doubled letters and the units single ones, so "aa" in the output can only be
    // the word and not its unit.
    escribe("v.voc", "aa a\noo o\n");
    // -m 1 switches the running mean off, so a file's result does not depend on the files
    // recognised before it.
    flags_ = escribe("f.flg", "-u " + ruta("u.uni") + "\n-M " + ruta("m.cdhmm") + "\n-v " +
                                  ruta("v.voc") + "\n-g aisladas\n-c F\n-m 1\n-f 16\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string ruta(const std::string &n) { return (dir_ / n).string(); }
  // Replaces any file of that name and returns its path, which lets calls be nested inside a
  // command line.
  std::string escribe(const std::string &n, const std::string &t) {
    std::ofstream(ruta(n), std::ios::binary) << t;
    return ruta(n);
  }
  std::string raw(const std::string &n, const std::vector<short> &s) {
    return escribe(n, std::string(reinterpret_cast<const char *>(s.data()), s.size() * 2));
  }
  std::string wav(const std::string &n, const std::vector<short> &s, int frec = 16000,
                  int canales = 1) {
    std::string h = "RIFF";
    // Copies the integer's bytes as they lie in memory, which gives the low-byte-first order of
    // WAV on a little-endian host.
    auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char *>(&v), 2); };
    u32(uint32_t(36 + s.size() * 2));
    h += "WAVEfmt ";
    // The comma operator works from left to right, so the fields are appended in the order
    // written. For 16 kHz mono the last one, bytes per second, is 32000.
    u32(16), u16(1), u16(uint16_t(canales)), u32(uint32_t(frec)), u32(uint32_t(frec * 2 * canales));
    u16(uint16_t(2 * canales)), u16(16);
    h += "data";
    u32(uint32_t(s.size() * 2));
    h.append(reinterpret_cast<const char *>(s.data()), s.size() * 2);
    return escribe(n, h);
  }

  fs::path dir_;
  std::string flags_;
  std::vector<short> a_, o_, sil_;
};

TEST_F(SendrelReco, ReconoceLaPalabraDeCadaFicheroEnTodasSusFormas) {
  std::string f1 = wav("a.wav", une({sil_, a_, sil_}));
  std::string f2 = raw("o.raw", une({sil_, o_, sil_}));
  Salida s = ejecuta(kReco + " -F " + flags_ + " " + f1 + " " + f2);
  ASSERT_EQ(s.estado, 0) << s.texto;
  // Each recognised word is followed by a space, hence the blank before the line end.
  size_t p1 = s.texto.find("<FRASE RECONOCIDA>: aa \n");
  size_t p2 = s.texto.find("<FRASE RECONOCIDA>: oo \n");
  ASSERT_NE(p1, std::string::npos) << s.texto;
  ASSERT_NE(p2, std::string::npos) << s.texto;
  // Results must come out in the order the files were given.
  EXPECT_LT(p1, p2);

  // Standard input goes through the engine's sample pipe.
  Salida e = ejecuta("cat " + raw("o2.raw", une({sil_, o_, sil_})) + " | " + kReco + " -F " + flags_ + " -");
  // This is the recogniser's status, not that of cat, because the shell reports the last command
  // of a pipeline.
  EXPECT_EQ(e.estado, 0) << e.texto;
  EXPECT_NE(e.texto.find("<FRASE RECONOCIDA>: oo \n"), std::string::npos) << e.texto;
}

TEST_F(SendrelReco, LasOpcionesDeLaLineaDeOrdenesMandanSobreElFicheroDeFlags) {
  // A grammar given here replaces "aisladas": only "oo aa" is possible now. (The word-boundary
  // frames between the two sounds fit this tiny model badly: the beams are widened too.)
  std::string g = escribe("g.jsgf", "#JSGF V1.0;\ngrammar orden;\npublic <f> = oo aa;\n");
  // -b has its value attached and -B has it as a separate argument, so both ways of writing an
  // option are exercised.
  Salida s = ejecuta(kReco + " -F " + flags_ + " -g " + g + " -b5000 -B 5000 " + wav("oa.wav", une({sil_, o_, a_, sil_})));
  ASSERT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find("<GRAMATICA>: orden\n"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("<FRASE RECONOCIDA>: oo aa \n"), std::string::npos) << s.texto;
}

TEST_F(SendrelReco, EntradasMalasYCodigoDeSalida) {
  // The table's initialisers write the input files. The broken WAV needs an explicit length of 16
  // because it contains zero bytes, and it stops right after the format tag. The odd file has 3201
  // bytes: 1600 samples and one byte over.
  struct Caso {
    std::string fichero;
    int estado;
    std::string mensaje;
  } casos[] = {
      {ruta("no_existe.wav"), 1, "no se puede leer"},
      {escribe("vacio.raw", ""), 1, "vacio"},
      {wav("ocho.wav", une({sil_, a_}), 8000), 1, "8000 Hz"},
      {wav("estereo.wav", une({sil_, a_}), 16000, 2), 1, "2 canales"},
      {escribe("roto.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)), 1, "WAV no valido"},
      {escribe("impar.raw", std::string(3201, '\0')), 0, ""},  // silence of odd length: read, no crash
  };
  for (const Caso &c : casos) {
    Salida s = ejecuta(kReco + " -F " + flags_ + " " + c.fichero);
    EXPECT_EQ(s.estado, c.estado) << c.fichero << "\n" << s.texto;
    EXPECT_NE(s.texto.find(c.mensaje), std::string::npos) << c.fichero << "\n" << s.texto;
  }
  // One unreadable file among good ones: the others are still recognised.
  Salida s = ejecuta(kReco + " -F " + flags_ + " " + ruta("falta.raw") + " " + raw("a.raw", une({sil_, a_, sil_})));
  // One failed file is enough to make the status of the whole run 1, even though the other was
  // recognised.
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.texto.find("<FRASE RECONOCIDA>: aa \n"), std::string::npos) << s.texto;
}

// The parameter file a run writes (static vectors before liftering and mean subtraction) is
// itself an input: recognising it with -C 1 gives what recognising the samples gave.
TEST_F(SendrelReco, ElFicheroDeParametrosDeUnaEjecucionReconoceLoMismoQueSusMuestras) {
  // Drives the engine inside the test process instead of through the tool: it sets everything up,
  // recognises one input, frees it all and returns the phrase with its frame count. `extra` is
  // added to the common flags, and a non-empty `prm` names the parameter file to write.
  auto frase_de = [&](const std::string &extra, const std::string &entrada, AdaptInfo **adapt,
                      const std::string &prm) {
    std::string f = escribe("p.flg", "-u " + ruta("u.uni") + "\n-M " + ruta("m.cdhmm") + "\n-v " +
                                         ruta("v.voc") + "\n-g aisladas\n-c F\n-m 1\n-1 1\n" + extra);
    RecoInfo ri{};
    // Hides the engine's standard output until GetCapturedStdout below. The checks in between are
    // EXPECTs, which do not return, so the capture is always closed.
    testing::internal::CaptureStdout();
    reco_ini_info_adapt(&ri, 1);
    EXPECT_EQ(reco_lee_fichflags(&ri, f.c_str()), 0);
    EXPECT_EQ(reco_lee_hmm(&ri), 0);
    // Success is not the same number everywhere: reading the flags and the models gives 0, while
    // this call and the next give 1.
    EXPECT_EQ(reco_ini_anal(&ri), 1);
    EXPECT_EQ(reco_lee_leng(&ri, nullptr, nullptr, 0), 1);
    std::string copia = prm;
    // The path is passed as a writable buffer, so it is copied first; `copia` lives until the
    // lambda returns.
    if (!prm.empty()) set_adapt(&ri, 1, copia.data(), nullptr);
    std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", entrada.c_str());
    reco_ini_audio(&ri);
    EXPECT_EQ(reco(&ri), 0);
    free_audio(&ri);
    // Phrase and frame count are copied out before free_resultados releases the results.
    std::string frase = ri.gramaticas[0].Resul.frase;
    int tramas = ri.gramaticas[0].Resul.num_tramas;
    if (adapt) *adapt = ri.adapt;
    free_resultados(&ri);
    liberar_reconocedor(&ri);
    testing::internal::GetCapturedStdout();
    return std::make_pair(frase, tramas);
  };
  std::string prm = ruta("params.prm");
  auto de_muestras = frase_de("", raw("o.raw", une({sil_, o_, sil_})), nullptr, prm);
  EXPECT_EQ(de_muestras.first, "oo ");
  // 13 floats take 52 bytes and the header takes 4, so 100 frames would make 5204 bytes, which
  // leaves 4.
  ASSERT_EQ(fs::file_size(prm) % 52, 4u);  // the 13 header, then 13 floats per frame
  auto de_parametros = frase_de("-C 1\n", prm, nullptr, "");
  EXPECT_EQ(de_parametros.first, de_muestras.first);
  EXPECT_NEAR(de_parametros.second, de_muestras.second, 2);
}

// An exit status keeps only its low eight bits, so a program that exits with -1 is seen as 255.
// That sets these failures apart from the 1 given for an unreadable speech file, so x.raw need not
// exist.
TEST_F(SendrelReco, LosFallosDeInicializacionSalenCon255) {
  EXPECT_EQ(ejecuta(kReco + " -F " + ruta("no.flg") + " x.raw").estado, 255);
  std::string malos = escribe("malos.flg", "-u " + ruta("u.uni") + "\n-M " + ruta("no.cdhmm") + "\n");
  EXPECT_EQ(ejecuta(kReco + " -F " + malos + " x.raw").estado, 255);
  // Units, models and vocabulary are all good here, which leaves the missing grammar as the cause.
  std::string sin_gramatica = escribe("g.flg", "-u " + ruta("u.uni") + "\n-M " + ruta("m.cdhmm") +
                                                   "\n-v " + ruta("v.voc") + "\n-g " + ruta("no.jsgf") + "\n-m 1\n");
  EXPECT_EQ(ejecuta(kReco + " -F " + sin_gramatica + " x.raw").estado, 255);
  EXPECT_EQ(ejecuta(kReco).estado, 255);
}

}  // namespace
