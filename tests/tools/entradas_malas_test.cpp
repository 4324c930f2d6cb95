// Issue 19: bad input never passes silently, and one bad run never poisons the next.
//
// One table of the command-line tools' bad inputs (options, values, flags files, grammars,
// vocabularies, models, paths, devices, digital silence, output devices): each row is a command,
// the exit status it must end with and a piece of the message it must print. Then the poisoned
// running mean: a run whose input is not speech leaves cms.ini as it was, and a cms.ini that
// speech cannot have produced is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/modelo_diminuto.h"
#include "orden_prueba.h"

namespace fs = std::filesystem;

namespace {

using prueba_orden::Salida;
using modelo_diminuto::modelo;
using modelo_diminuto::observaciones;
using modelo_diminuto::silencio;
using modelo_diminuto::sonido;
using modelo_diminuto::une;

const std::string kBin = ZUVELA_BIN;
const std::string kReco = kBin + "/sendrel-reco";
const std::string kParam = kBin + "/sendrel-param";
const std::string kG2p = kBin + "/sendrel-g2p";
const std::string kEntrenar = kBin + "/sendrel-entrenar";
const std::string kFuentes = ZUVELA_FUENTES;

// Both output streams together, and bounds on processor time and memory (one ulimit each: the
// shell takes one limit per call): a reader that never ends, or grows without limit, fails its
// row (killed by a signal) instead of hanging the suite or eating the machine.
Salida ejecuta(const std::string &orden) {
  return prueba_orden::EjecutarOrden("ulimit -t 60; ulimit -v 4000000; " + orden + " 2>&1");
}

class EntradasMalas : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/entradas_malas_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directory(dir_ / "gui");
    fs::create_directory(dir_ / "carpeta");
    setenv("RECO", dir_.c_str(), 1);
    std::mt19937 g(19);
    a_ = sonido(0.6, 120, 700, 1200, g);
    o_ = sonido(0.6, 120, 400, 2300, g);
    sil_ = silencio(0.6, g);
    modelos_ = "CDHMM 1\nDIMENSION 37\nMODELOS 4\n" + modelo("S", observaciones(sil_)) +
               modelo("#", observaciones(sil_)) + modelo("a", observaciones(a_)) +
               modelo("o", observaciones(o_));
    escribe("m.cdhmm", modelos_);
    escribe("u.uni", "S S\n# #\na a\no o\n");
    escribe("v.voc", "aa a\noo o\n");
    base_ = "-u " + ruta("u.uni") + "\n-M " + ruta("m.cdhmm") + "\n-c F\n-f 16\n-m 1\n";
    flags_ = escribe("f.flg", base_ + "-v " + ruta("v.voc") + "\n-g aisladas\n");
    wav_ = wav("a.wav", une({sil_, a_, sil_}));
  }
  // CONSERVAR=1 in the environment keeps the folder, to look at what a row read and wrote.
  void TearDown() override {
    if (!getenv("CONSERVAR")) fs::remove_all(dir_);
  }

  std::string ruta(const std::string &n) const { return (dir_ / n).string(); }
  std::string escribe(const std::string &n, const std::string &t) {
    std::ofstream(ruta(n), std::ios::binary) << t;
    return ruta(n);
  }
  std::string raw(const std::string &n, const std::vector<short> &s) {
    return escribe(n, std::string(reinterpret_cast<const char *>(s.data()), s.size() * 2));
  }
  std::string wav(const std::string &n, const std::vector<short> &s) {
    std::string h = "RIFF";
    auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char *>(&v), 2); };
    u32(uint32_t(36 + s.size() * 2));
    h += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(16000), u32(32000), u16(2), u16(16);
    h += "data";
    u32(uint32_t(s.size() * 2));
    h.append(reinterpret_cast<const char *>(s.data()), s.size() * 2);
    return escribe(n, h);
  }
  // A flags file of the tiny model with these further lines.
  std::string flags(const std::string &n, const std::string &extra) {
    return escribe(n, base_ + "-v " + ruta("v.voc") + "\n" + extra);
  }
  // A flags file whose one grammar is this JSGF text.
  std::string con_gramatica(const std::string &n, const std::string &jsgf) {
    escribe(n + ".jsgf", jsgf);
    return flags(n + ".flg", "-g " + ruta(n + ".jsgf") + "\n");
  }
  std::string cms() const { return (dir_ / "gui" / "cms.ini").string(); }
  // sendrel-reco on the bundled sample's flags (the shipped models, the application's front-end,
  // the running mean on), its grammar and vocabulary copied here (the grammar's dump is written
  // beside it, never into the sources).
  std::string muestra(const std::string &resto) {
    if (!fs::exists(dir_ / "saludo.flg")) {
      const fs::path m = fs::path(kFuentes) / "datos" / "muestras";
      fs::copy_file(m / "saludo.jsgf", dir_ / "saludo.jsgf");
      fs::copy_file(m / "saludo.voc", dir_ / "saludo.voc");
      std::string f = lee((m / "saludo.flg").string());
      for (const char *n : {"datos/cosas/", "datos/muestras/"}) {
        const std::string destino = std::string(n) == "datos/cosas/" ? kFuentes + "/datos/cosas/"
                                                                      : dir_.string() + "/";
        for (size_t p = 0; (p = f.find(n, p)) != std::string::npos; p += destino.size())
          f.replace(p, strlen(n), destino);
      }
      escribe("saludo.flg", f);
    }
    return kReco + " -F " + ruta("saludo.flg") + " " + resto;
  }
  // The bundled sample's samples.
  std::vector<short> hola() const {
    const std::string w = lee(kFuentes + "/datos/muestras/hola.wav");
    const size_t datos = w.find("data") + 8;
    std::vector<short> m((w.size() - datos) / 2);
    std::memcpy(m.data(), w.data() + datos, m.size() * 2);
    return m;
  }
  static std::string lee(const std::string &r) {
    std::ifstream f(r, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  fs::path dir_;
  std::string base_, flags_, wav_, modelos_;
  std::vector<short> a_, o_, sil_;
};

struct Caso {
  std::string que;    // what is wrong
  std::string orden;  // the command line
  int estado;         // its exit status
  std::string mensaje;  // a piece of what it must print
};

void comprueba(const std::vector<Caso> &casos) {
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    Salida s = ejecuta(c.orden);
    EXPECT_EQ(s.estado, c.estado) << c.orden << "\n" << s.texto;
    EXPECT_NE(s.texto.find(c.mensaje), std::string::npos) << c.orden << "\n" << s.texto;
  }
}

TEST_F(EntradasMalas, OpcionesYValores) {
  const std::string r = kReco + " -F " + flags_ + " ";
  const std::string w = " " + wav_;
  comprueba({
      {"unknown option", r + "-Z 5" + w, 255, "Esa opcion no existe -Z5"},
      {"unknown long option", r + "--foo" + w, 255, "opcion desconocida: --foo"},
      {"letters for a number", r + "-b abc" + w, 255, "Valor no valido para la opcion -b: 'abc'"},
      {"nan for a number", r + "-b nan" + w, 255, "Valor no valido para la opcion -b: 'nan'"},
      {"nan for a real", r + "-S nan" + w, 255, "Valor no valido para la opcion -S: 'nan'"},
      {"inf for a real", r + "-L inf" + w, 255, "Valor no valido para la opcion -L"},
      {"number with a tail", r + "-B 50x" + w, 255, "Valor no valido para la opcion -B: '50x'"},
      {"negative beam", r + "-b -5" + w, 255, "Valor no valido para la opcion -b"},
      {"a ring of 10^9 frames (abort)", r + "-t 1000000000" + w, 255,
       "Valor no valido para la opcion -t"},
      {"a ring of 5*10^7 frames (7 GB)", r + "-t 50000000" + w, 255,
       "Valor no valido para la opcion -t"},
      {"-t adding up beyond the ring", r + "-t 6000 -t 6000" + w, 255,
       "Valor no valido para la opcion -t"},
      {"parameterisation out of range", r + "-A 7" + w, 255, "Valor no valido para la opcion -A"},
      {"sampling rate of zero", r + "-f 0" + w, 255, "Valor no valido para la opcion -f"},
      {"transcription neither F nor S", r + "-c Q" + w, 255, "Transcripcion no prevista: -c Q"},
      {"a value after a switch", r + "-xon" + w, 255, "La opcion -x no lleva valor"},
      {"a value longer than a path buffer", r + "-v" + std::string(1100, 'v') + w, 255,
       "Valor demasiado largo para la opcion -v"},
      {"an option with no value at the end", r + w + " -b", 255, "Valor no valido para la opcion -b"},
      // The same values in a flags file.
      {"flags file: ring of 10^9 frames",
       kReco + " -F " + flags("t.flg", "-g aisladas\n-t 1000000000\n") + w, 255,
       "Valor no valido para la opcion -t"},
      {"flags file: garbage number", kReco + " -F " + flags("b.flg", "-g aisladas\n-b 12x\n") + w,
       255, "Valor no valido para la opcion -b: '12x'"},
      {"flags file: unknown option", kReco + " -F " + flags("z.flg", "-g aisladas\n-Z 1\n") + w,
       255, "Esa opcion no existe -Z1"},
      {"flags file: value after a switch",
       kReco + " -F " + flags("x.flg", "-g aisladas\n-x off\n") + w, 255,
       "La opcion -x no lleva valor"},
      {"flags file: option line cut at 4096 characters",
       kReco + " -F " + flags("l.flg", "-g aisladas\n-v " + std::string(5000, 'v') + "\n") + w,
       255, "pasa de 4096 caracteres"},
      {"flags file missing", kReco + " -F " + ruta("no.flg") + w, 255,
       "no hay fichero de configuracion"},
      {"flags file is /dev/zero", kReco + " -F /dev/zero" + w, 255, "no es un fichero regular"},
      {"flags file is a folder", kReco + " -F " + ruta("carpeta") + w, 255, "es una carpeta"},
  });
}

TEST_F(EntradasMalas, GramaticasVocabulariosYModelos) {
  const std::string w = " " + wav_;
  const std::string cab = "#JSGF V1.0;\ngrammar g;\n";
  auto g = [&](const std::string &n, const std::string &cuerpo) {
    return kReco + " -F " + con_gramatica(n, cab + cuerpo) + w;
  };
  // A transition probability of 2.5 in place of the first model's self-loop.
  const size_t p = modelos_.find("TRANS 1\n") + 8;
  const std::string trans =
      modelos_.substr(0, p) + "2.5" + modelos_.substr(modelos_.find('\n', p));
  std::string version = modelos_;
  version.replace(0, 7, "CDHMM 2");
  const std::string sin_modelos = "-u " + ruta("u.uni") + "\n-c F\n-f 16\n-v " + ruta("v.voc") +
                                  "\n-g aisladas\n";
  comprueba({
      {"group left open", g("g1", "public <f> = ( aa | oo ;\n"), 255, "falta ')'"},
      {"option left open", g("g2", "public <f> = [ aa oo;\n"), 255, "falta ']'"},
      {"closer without opener", g("g3", "public <f> = aa ) oo;\n"), 255, "cierre sin apertura"},
      {"rule left open (no ';')", g("g4", "public <f> = aa | oo\n"), 255, "acaba sin ';'"},
      {"comment left open", g("g5", "public <f> = aa | oo;\n// fin del fichero\n"), 255,
       "acaba sin ';'"},
      {"quote left open", g("g6", "public <f> = \"aa | oo;\n"), 255, "comillas sin cerrar"},
      {"empty quote", g("g7", "public <f> = \"\" aa;\n"), 255, "comillas vacias"},
      {"tag left open", g("g8", "public <f> = aa {x | oo;\n"), 255, "falta '}'"},
      {"reference left open", g("g9", "public <f> = <otra;\n"), 255, "falta '>'"},
      {"empty body", g("g10", "public <f> = ;\n"), 255, "no tiene cuerpo"},
      {"no public rule", g("g11", "<f> = aa | oo;\n"), 255, "No hay ninguna regla publica"},
      {"weight that is not a number", g("g12", "public <f> = /x/ aa | oo;\n"), 255,
       "peso no valido"},
      {"negative weight", g("g13", "public <f> = /-1/ aa | oo;\n"), 255, "peso no valido"},
      {"weight with nothing after it", g("g14", "public <f> = aa | /0.5/;\n"), 255,
       "peso sin elemento"},
      {"repetition of nothing", g("g15", "public <f> = * aa;\n"), 255, "repeticion sin elemento"},
      {"undefined rule", g("g16", "public <f> = <nada>;\n"), 255, "no esta definida"},
      {"no grammar declaration", kReco + " -F " + con_gramatica("g17", "#JSGF V1.0;\npublic <f> = aa;\n") + w,
       255, "falta nombre de gramatica"},
      {"grammar is /dev/zero", kReco + " -F " + flags("gz.flg", "-g /dev/zero\n") + w, 255,
       "no es un fichero regular"},
      {"grammar is a folder", kReco + " -F " + flags("gc.flg", "-g " + ruta("carpeta") + "\n") + w,
       255, "es una carpeta"},
      {"grammar missing", kReco + " -F " + flags("gn.flg", "-g " + ruta("no.jsgf") + "\n") + w,
       255, "no existe"},
      {"vocabulary missing",
       kReco + " -F " + escribe("vn.flg", base_ + "-v " + ruta("no.voc") + "\n-g aisladas\n") + w,
       255, "El fichero de vocabulario " + ruta("no.voc") + " no se puede leer: no existe"},
      {"vocabulary is a folder",
       kReco + " -F " + escribe("vc.flg", base_ + "-v " + ruta("carpeta") + "\n-g aisladas\n") + w,
       255, "no se puede leer: es una carpeta"},
      {"vocabulary is /dev/zero",
       kReco + " -F " + escribe("vz.flg", base_ + "-v /dev/zero\n-g aisladas\n") + w, 255,
       "no se puede leer: no es un fichero regular"},
      {"transition probability of 2.5",
       kReco + " -F " + escribe("mt.flg", sin_modelos + "-M " + escribe("t.cdhmm", trans) + "\n") + w,
       255, "Error al leer el fichero de modelos de Markov"},
      {"model file version 2",
       kReco + " -F " + escribe("mv.flg", sin_modelos + "-M " + escribe("v2.cdhmm", version) + "\n") + w,
       255, "Error al leer el fichero de modelos de Markov"},
      {"model file is /dev/zero",
       kReco + " -F " + escribe("mz.flg", sin_modelos + "-M /dev/zero\n") + w, 255,
       "no es un fichero regular"},
  });
  // The grammars the rows refused are still good grammars once mended.
  Salida s = ejecuta(kReco + " -F " + con_gramatica("buena", cab + "public <f> = ( aa | oo ) ;\n") + w);
  EXPECT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find("<FRASE RECONOCIDA>: aa \n"), std::string::npos) << s.texto;
  // A quoted token is one word.
  s = ejecuta(kReco + " -F " + con_gramatica("comillas", cab + "public <f> = \"aa\" | oo ;\n") + w);
  EXPECT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find("<FRASE RECONOCIDA>: aa \n"), std::string::npos) << s.texto;
}

TEST_F(EntradasMalas, RutasDispositivosYSilencio) {
  const std::string r = kReco + " -F " + flags_ + " ";
  // A path of more than 1023 bytes is read whole, never cut to another file's name.
  fs::path largo = dir_;
  for (int i = 0; i < 5; ++i) largo /= std::string(240, char('a' + i));
  fs::create_directories(largo);
  const std::string ruta_larga = (largo / "o.raw").string();
  ASSERT_GT(ruta_larga.size(), 1023u);
  raw(fs::relative(largo / "o.raw", dir_).string(), une({sil_, o_, sil_}));
  // The name cut at 1023 bytes names this other file, which must not be read.
  fs::create_directories(fs::path(ruta_larga.substr(0, 1023)).parent_path());
  std::ofstream(ruta_larga.substr(0, 1023), std::ios::binary) << std::string(32000, '\0');
  comprueba({
      {"raw path over 1023 bytes", r + ruta_larga, 0, "<FRASE RECONOCIDA>: oo \n"},
      {"missing file", r + ruta("no.raw"), 1, "no se puede leer " + ruta("no.raw")},
      {"/dev/zero as a speech file", r + "/dev/zero", 1, "no se puede leer /dev/zero: no es un fichero regular"},
      {"a folder as a speech file", r + ruta("carpeta"), 1, "es una carpeta"},
      {"empty file", r + escribe("vacio.raw", ""), 1, "esta vacio"},
      {"WAV without samples", r + wav("nada.wav", {}), 1, "no tiene muestras"},
  });
}

// Digital silence (zero samples) at the start or inside a recording is signal, not the end of
// the input: with the application's front-end and models the bundled sample is recognised whole
// (before, 50 ms of zeros first gave no result and zeros inside cut the utterance).
TEST_F(EntradasMalas, SilencioDigital) {
  const std::vector<short> m = hola(), ceros(800, 0);  // 50 ms
  const std::vector<short> mitad1(m.begin(), m.begin() + long(m.size() / 2)),
      mitad2(m.begin() + long(m.size() / 2), m.end());
  const std::string frase = "hola c\xf3mo est\xe1s \n";
  comprueba({
      {"the sample itself", muestra(wav("hola.wav", m)), 0, frase},
      {"50 ms of zeros first", muestra(wav("z1.wav", une({ceros, m}))), 0, frase},
      {"a second of zeros first, raw", muestra(raw("z2.raw", une({std::vector<short>(16000, 0), m}))),
       0, frase},
      {"50 ms of zeros in the middle", muestra(wav("z3.wav", une({mitad1, ceros, mitad2}))), 0, frase},
      {"zeros at the end", muestra(wav("z4.wav", une({m, ceros, ceros}))), 0, frase},
  });
  // Zeros inside end nothing: the whole recording is read (before, the input ended at the
  // zeros and the report said 2.7 s of the 5.4 s).
  for (const auto &[que, muestras] :
       {std::pair{"zeros between two utterances", une({m, ceros, m})},
        std::pair{"zeros in the middle", une({mitad1, ceros, mitad2})}}) {
    SCOPED_TRACE(que);
    Salida s = ejecuta(muestra(wav("entera.wav", muestras)));
    EXPECT_EQ(s.estado, 0) << s.texto;
    const size_t p = s.texto.find("<DURACION>: ");
    ASSERT_NE(p, std::string::npos) << s.texto;
    EXPECT_GE(std::atol(s.texto.c_str() + p + 12), long(muestras.size() / 16)) << s.texto;
  }
}

TEST_F(EntradasMalas, OtrasHerramientas) {
  const std::string manifiesto =
      escribe("m.tsv", "/dev/zero\tentrenamiento\tx\tmesa\n" + ruta("carpeta") +
                           "\tentrenamiento\tx\tgato\n");
  comprueba({
      {"sendrel-param to a full device", "{ " + kParam + " -F " + flags_ + " " + wav_ + " >/dev/full; }", 1,
       "error al escribir la salida"},
      {"sendrel-param of an empty file", kParam + " " + escribe("v.raw", ""), 1, "esta vacio"},
      {"sendrel-param of a file too short for one observation",
       kParam + " " + escribe("corto.raw", std::string(600, '\1')), 1, "es demasiado corto"},
      {"sendrel-param of /dev/zero", kParam + " /dev/zero", 1, "no es un fichero regular"},
      {"sendrel-param of a folder", kParam + " " + ruta("carpeta"), 1, "es una carpeta"},
      {"sendrel-g2p of digits", kG2p + " 99999", 1, "\"99999\" no es una palabra"},
      {"sendrel-g2p of a symbol", kG2p + " %", 1, "\"%\" no es una palabra"},
      {"sendrel-g2p of a word with digits", kG2p + " casa99", 1, "no se puede transcribir"},
      {"sendrel-entrenar with /dev/zero and a folder in its manifest",
       kEntrenar + " entrenar " + manifiesto + " " + ruta("salida"), 255,
       "no se puede leer /dev/zero: no es un fichero regular"},
  });
  // A good word still converts.
  Salida s = ejecuta(kG2p + " casa");
  EXPECT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find("paltofon: k a s a"), std::string::npos) << s.texto;
}

// The running mean. A run over input that is not speech (-C 1 reads parameter vectors: text
// gives values like 2e22) leaves cms.ini as it was and says so; the next recognition is right.
TEST_F(EntradasMalas, UnaEjecucionMalaNuncaEstropeaLaSiguiente) {
  // With a fresh mean the filler phone "s" comes first, with an adapted one it does not.
  const std::string frase = "hola c\xf3mo est\xe1s \n";
  Salida s = ejecuta(muestra(kFuentes + "/datos/muestras/hola.wav"));
  ASSERT_EQ(s.estado, 0) << s.texto;
  ASSERT_NE(s.texto.find(frase), std::string::npos) << s.texto;
  const std::string bueno = lee(cms());
  ASSERT_FALSE(bueno.empty());

  // yes 'hola que tal' | head -c 13000 > t.raw; sendrel-reco -F saludo.flg -C1 t.raw
  std::string texto;
  while (texto.size() < 13000) texto += "hola que tal\n";
  texto.resize(13000);
  s = ejecuta(muestra("-C1 " + escribe("t.raw", texto)));
  EXPECT_EQ(s.estado, 1) << s.texto;
  EXPECT_NE(s.texto.find("la entrada no es voz"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("la media del cepstrum no cambia"), std::string::npos) << s.texto;
  EXPECT_EQ(lee(cms()), bueno);

  s = ejecuta(muestra(kFuentes + "/datos/muestras/hola.wav"));
  EXPECT_EQ(s.estado, 0) << s.texto;
  EXPECT_NE(s.texto.find(frase), std::string::npos) << s.texto;

  // A hand-made cms.ini of 123456.0, or the 2.2e22 the bad run once left, is refused: the
  // default start, a message, the right answer, and good means saved over it.
  for (const char *valor : {"123456.0", "21992315470347658854400.000000"}) {
    SCOPED_TRACE(valor);
    std::string malo;
    for (int i = 0; i < 48; ++i) malo += std::string(valor) + "\n";
    std::ofstream(cms()) << malo;
    s = ejecuta(muestra(kFuentes + "/datos/muestras/hola.wav"));
    EXPECT_EQ(s.estado, 0) << s.texto;
    EXPECT_NE(s.texto.find("medias que la voz no produce"), std::string::npos) << s.texto;
    EXPECT_NE(s.texto.find(frase), std::string::npos) << s.texto;
    std::istringstream guardado(lee(cms()));
    float v;
    ASSERT_TRUE(guardado >> v);
    EXPECT_LT(std::fabs(v), 100.0f);
  }
}

}  // namespace
