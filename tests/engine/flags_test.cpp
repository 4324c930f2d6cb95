// Option defaults, the flags-file reader, the argument-list reader and the help text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "flags.h"
#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder and a RecoInfo that reco_ini_info has just filled with
// defaults. A test writes an options file with escribir, usually through leer, which runs
// reco_lee_fichflags and keeps the printed text in salida_, and then checks the two records that
// ri_ points to. Successive calls to leer act on the same records, so values stay from one read to
// the next unless the test runs TearDown and SetUp by hand.
class Flags : public ::testing::Test {
 protected:
  // The table tests also call this by hand after TearDown, so it has to rebuild everything a case
  // can change: the folder and both records.
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the template must be a writable
    // array and not a pointer to a literal.
    char plantilla[] = "/tmp/flags_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    // After a TearDown made by hand, ri_.analisis still holds the address that was freed; clearing
    // the structure drops it before the records are made again.
    ri_ = RecoInfo{};
    ASSERT_EQ(reco_ini_info(&ri_), 0);
  }
  // The two records are released in different ways: free_flags takes the options, while the
  // analysis record goes back through std::free. This also runs after a test that has already
  // called free_flags, when ri_.flags is null.
  void TearDown() override {
    free_flags(&ri_);
    std::free(ri_.analisis);
    fs::remove_all(dir_);
  }

  // A name with a subfolder needs that folder to exist already.
  std::string escribir(const std::string &nombre, const std::string &contenido) {
    std::string ruta = (dir_ / nombre).string();
    // Binary mode keeps CR LF as given. The stream is a temporary that is destroyed at the end of
    // this statement, so the file is flushed and closed before a test opens it.
    std::ofstream(ruta, std::ios::binary) << contenido;
    return ruta;
  }

  // Reads `contenido` as a flags file; returns the result and leaves the printed text in
  // salida_.
  int leer(const std::string &contenido) {
    // The name is the same on every call, so each read replaces the previous file.
    std::string ruta = escribir("prueba.flg", contenido);
    testing::internal::CaptureStdout();
    int r = reco_lee_fichflags(&ri_, ruta.c_str());
    // Ends the capture before returning, which lets the next call start a new one; googletest
    // allows only one stdout capture at a time.
    salida_ = testing::internal::GetCapturedStdout();
    return r;
  }

  fs::path dir_;
  RecoInfo ri_{};
  // Text printed during the last leer; the tests that capture stdout themselves leave it
  // untouched.
  std::string salida_;
};

TEST_F(Flags, ValoresPorDefectoDeAmbosRegistros) {
  const RecoFlags &f = *ri_.flags;
  const AnalisisInfo &a = *ri_.analisis;
  EXPECT_STREQ(f.fichero_vocabulario, "");
  EXPECT_STREQ(f.fichero_unidades, "");
  EXPECT_STREQ(f.fichero_modelos, "");
  // One blank, not an empty string, unlike the three paths above; fichero_entrada starts the same
  // way.
  EXPECT_STREQ(f.fichero_flags, " ");
  EXPECT_EQ(f.gramaticas_fich, nullptr);
  EXPECT_EQ(f.num_gramaticas_fich, 0);
  // This path and fichero_confianza start as null pointers, whereas the vocabulary, unit and model
  // paths start as empty strings that can be read at once.
  EXPECT_EQ(f.dir_parametros, nullptr);
  EXPECT_EQ(f.fichero_confianza, nullptr);
  EXPECT_FLOAT_EQ(f.long_trama, 25);
  EXPECT_EQ(f.silencio_final, 0);
  EXPECT_FLOAT_EQ(f.umbral_energia, 0);
  EXPECT_FLOAT_EQ(f.periodo_trama, 10);
  EXPECT_EQ(f.parciales, 0);
  EXPECT_EQ(f.presentar_resultados, 1);
  EXPECT_EQ(f.tramas_backtracking, 25);
  EXPECT_FLOAT_EQ(f.penal_insercion, 0);
  EXPECT_EQ(f.suma_gaussianas, 1);
  EXPECT_FLOAT_EQ(f.gamma_sigmoide, 0.5f);
  EXPECT_FLOAT_EQ(f.coste_max_estados, 0);
  EXPECT_FLOAT_EQ(f.desp_sigmoide, 10);
  // Follows from desp_sigmoide = 10: 1 / (1 + e^10) is about 0.0000454. The -d cases below show
  // that it changes along with the offset.
  EXPECT_FLOAT_EQ(f.sigmoide_cero, static_cast<float>(1 / (1 + std::exp(10.0))));
  EXPECT_EQ(f.escuchar, 0);
  EXPECT_EQ(f.ley_a, 0);
  EXPECT_EQ(f.tipo_entrada, 0);
  EXPECT_EQ(f.tipo_param, 0);
  EXPECT_EQ(f.tipo_vad, 0);
  EXPECT_EQ(f.liftering, 0);
  EXPECT_EQ(f.subfonemas, 0);
  // Starts at 1, and -t adds to it instead of replacing it, so a single -t 30 gives 31.
  EXPECT_EQ(f.tramas_buffer, 1);
  EXPECT_FLOAT_EQ(f.hang_over, 500);
  EXPECT_EQ(f.confianza_activa, 0);

  EXPECT_EQ(a.dispositivo, 0);
  EXPECT_FLOAT_EQ(a.frec_muestreo, 16);
  EXPECT_EQ(a.big_endian, 0);
  EXPECT_EQ(a.offset, 0);
  EXPECT_EQ(a.hay_gramatica, 0);
  EXPECT_FLOAT_EQ(a.memoria_cms, 0.99f);
  EXPECT_EQ(a.beam, 100);
  EXPECT_EQ(a.beam_palabra, 50);
  EXPECT_FLOAT_EQ(a.peso_acustico, 1);
  EXPECT_FLOAT_EQ(a.peso_lenguaje, 1);
  EXPECT_FLOAT_EQ(a.duracion_max, 0);
  EXPECT_EQ(a.ventana_delta, 2);
  EXPECT_EQ(a.ventana_acel, 1);
  EXPECT_EQ(a.num_param, 13);
  EXPECT_EQ(a.num_filtros, 24);
  EXPECT_FLOAT_EQ(a.preenfasis, 0.97f);
  EXPECT_EQ(a.tramas_silencio, 20);
  EXPECT_FLOAT_EQ(a.exponente_raiz, 0.1f);
  EXPECT_EQ(a.descriptor_entrada, -1);
  EXPECT_STREQ(a.fichero_entrada, " ");
}

// One row of the table: a whole options file, the value reco_lee_fichflags must return (0 when
// read to the end, 1 when reading stopped) and the checks to run on both records afterwards.
struct CasoFichero {
  const char *nombre;
  std::string contenido;
  int resultado;
  // std::function lets rows hold lambdas of different types, including the one that captures largo
  // by reference.
  std::function<void(const RecoFlags &, const AnalisisInfo &)> comprobar;
};

TEST_F(Flags, LineasDelFicheroDeFlags) {
  // 1023 characters is the longest value accepted; the row with 1024 shows the first length that
  // is refused.
  const std::string largo(1023, 'a');
  const std::vector<CasoFichero> casos = {
      {"blank between letter and value", "-b 2000\n", 0,
       [](auto &, auto &a) { EXPECT_EQ(a.beam, 2000); }},
      {"value run on", "-b2000\n", 0, [](auto &, auto &a) { EXPECT_EQ(a.beam, 2000); }},
      {"blank after the dash", "- b 2000\n", 0, [](auto &, auto &a) { EXPECT_EQ(a.beam, 2000); }},
      {"path loses its spaces, CR LF ends the line", "-M .\\mis modelos\\modelo Tesu.cdhmm\r\n",
       0, [](auto &f, auto &) { EXPECT_STREQ(f.fichero_modelos, ".\\mismodelos\\modeloTesu.cdhmm"); }},
      {"# and letter lines are comments", "#-M .\\cosas\\m.cdhmm\n# -b 5\nM-b 7\n\n\r\n-s 30\n",
       0,
       [](auto &f, auto &a) {
         // Only a line that starts with a dash is an option, so neither #-M nor M-b stores
         // anything. The -s 30 at the end shows that blank lines, with or without CR, do not stop
         // the reading.
         EXPECT_STREQ(f.fichero_modelos, "");
         EXPECT_EQ(a.beam, 100);
         EXPECT_EQ(a.tramas_silencio, 30);
       }},
      {"-t accumulates onto 1", "-t 30\n-t 30\n", 0,
       [](auto &f, auto &) { EXPECT_EQ(f.tramas_buffer, 61); }},
      {"-d 0 gives a sigmoid of one half at zero", "-d 0\n", 0,
       [](auto &f, auto &) {
         // With an offset of 0 the value is 1 / (1 + e^0) = 1/2, so -d has to recompute
         // sigmoide_cero as well as store the offset.
         EXPECT_FLOAT_EQ(f.desp_sigmoide, 0);
         EXPECT_FLOAT_EQ(f.sigmoide_cero, 0.5f);
       }},
      {"-d 2", "-d 2\n", 0,
       [](auto &f, auto &) { EXPECT_FLOAT_EQ(f.sigmoide_cero, static_cast<float>(1 / (1 + std::exp(2.0)))); }},
      {"grammar entries keep their order", "-g aisladas\n-g .\\cosas\\menu.jsgf\n", 0,
       [](auto &f, auto &a) {
         // The assertion leaves only this lambda, and does so before the list is indexed with too
         // few entries.
         ASSERT_EQ(f.num_gramaticas_fich, 2);
         EXPECT_STREQ(f.gramaticas_fich[0], "aisladas");
         // The path is stored with its backslashes as written.
         EXPECT_STREQ(f.gramaticas_fich[1], ".\\cosas\\menu.jsgf");
         EXPECT_EQ(a.hay_gramatica, 1);
       }},
      {"unknown option stops reading", "-b 300\n-Z 1\n-B 7\n", 1,
       [](auto &, auto &a) {
         // Options before the bad line keep their effect: -b 300 is stored, while -B 7 is never
         // reached and the default 50 remains.
         EXPECT_EQ(a.beam, 300);
         EXPECT_EQ(a.beam_palabra, 50);
       }},
      {"values up to 1023 characters are kept whole", "-v " + largo + "\n", 0,
       [&](auto &f, auto &) { EXPECT_EQ(std::string(f.fichero_vocabulario), largo); }},
      {"longer values are refused, never cut (a cut path names another file)",
       "-v " + std::string(1024, 'a') + "\n-b 9\n", 1,
       [](auto &f, auto &a) {
         // The refused value leaves the path empty instead of holding its first 1023 characters,
         // and -b 9 on the next line is not read.
         EXPECT_STREQ(f.fichero_vocabulario, "");
         EXPECT_EQ(a.beam, 100);
       }},
      {"a line over 1024 characters never lends its tail to an option",
       "#" + std::string(1100, 'x') + "-b 9\n-B 8\n", 0,
       [](auto &, auto &a) {
         // The long line has 1105 characters and counts as one comment to its end, so its -b 9 is
         // ignored; reading goes on with the next line, which stores 8.
         EXPECT_EQ(a.beam, 100);
         EXPECT_EQ(a.beam_palabra, 8);
       }},
      {"numbers with blanks, signs and exponents", "-b +2000\n-U -4.5e1\n-S 1e0\n", 0,
       [](auto &f, auto &a) {
         EXPECT_EQ(a.beam, 2000);
         EXPECT_FLOAT_EQ(f.umbral_energia, -45);
         EXPECT_FLOAT_EQ(a.peso_acustico, 1);
       }},
      {"-t up to 10000 frames in all", "-t 9000\n-t 999\n", 0,
       [](auto &f, auto &) { EXPECT_EQ(f.tramas_buffer, 10000); }},
      {"switches take no value", "-x\n-r\n-R\n-I\n-E\n-a\n-y\n", 0,
       [](auto &f, auto &a) {
         // Two of the seven switches clear fields that start at 1; the other five set fields that
         // start at 0.
         EXPECT_EQ(f.suma_gaussianas, 0);
         EXPECT_EQ(f.presentar_resultados, 0);
         EXPECT_EQ(f.parciales, 1);
         EXPECT_EQ(f.silencio_final, 1);
         EXPECT_EQ(f.escuchar, 1);
         EXPECT_EQ(f.ley_a, 1);
         EXPECT_EQ(a.big_endian, 1);
       }},
      {"-c S, then an unforeseen value is refused and leaves it", "-c S\n-c X\n", 1,
       [](auto &f, auto &) { EXPECT_EQ(f.subfonemas, 1); }},
      {"confidence grammar, parameter folder, flags name", "-G conf.jsgf\n-D params\n-F otro.flg\n",
       0,
       [](auto &f, auto &) {
         // -G does two things: it stores the path and turns the confidence grammar on.
         EXPECT_EQ(f.confianza_activa, 1);
         ASSERT_NE(f.fichero_confianza, nullptr);
         EXPECT_STREQ(f.fichero_confianza, "conf.jsgf");
         ASSERT_NE(f.dir_parametros, nullptr);
         EXPECT_STREQ(f.dir_parametros, "params");
         // The name given by -F wins over the path of the file being read, which is what the field
         // holds when there is no -F.
         EXPECT_STREQ(f.fichero_flags, "otro.flg");
       }},
      {"numeric options reach their fields",
       "-w 20\n-U -40\n-T 8\n-P 30\n-l -2.5\n-k 0.7\n-K 12\n-C 2\n-A 1\n-V 2\n-i 1\n-H 300\n"
       "-1 1\n-f 8\n-m 0.95\n-B 60\n-S 1.5\n-L 7\n-q 4\n-N 12\n-o 23\n-p 0.9\n-s 25\n-e 0.2\n",
       0,
       [](auto &f, auto &a) {
         // Every value in this file differs from its default, so an option that stored nothing
         // would fail here.
         EXPECT_FLOAT_EQ(f.long_trama, 20);
         EXPECT_FLOAT_EQ(f.umbral_energia, -40);
         EXPECT_FLOAT_EQ(f.periodo_trama, 8);
         EXPECT_EQ(f.tramas_backtracking, 30);
         EXPECT_FLOAT_EQ(f.penal_insercion, -2.5f);
         EXPECT_FLOAT_EQ(f.gamma_sigmoide, 0.7f);
         EXPECT_FLOAT_EQ(f.coste_max_estados, 12);
         EXPECT_EQ(f.tipo_entrada, 2);
         EXPECT_EQ(f.tipo_param, 1);
         EXPECT_EQ(f.tipo_vad, 2);
         EXPECT_EQ(f.liftering, 1);
         EXPECT_FLOAT_EQ(f.hang_over, 300);
         EXPECT_EQ(a.dispositivo, 1);
         EXPECT_FLOAT_EQ(a.frec_muestreo, 8);
         EXPECT_FLOAT_EQ(a.memoria_cms, 0.95f);
         EXPECT_EQ(a.beam_palabra, 60);
         EXPECT_FLOAT_EQ(a.peso_acustico, 1.5f);
         EXPECT_FLOAT_EQ(a.peso_lenguaje, 7);
         EXPECT_FLOAT_EQ(a.duracion_max, 4);
         EXPECT_EQ(a.num_param, 12);
         EXPECT_EQ(a.num_filtros, 23);
         EXPECT_FLOAT_EQ(a.preenfasis, 0.9f);
         EXPECT_EQ(a.tramas_silencio, 25);
         EXPECT_FLOAT_EQ(a.exponente_raiz, 0.2f);
       }},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Run by hand so that no case sees the values of the one before. The calls stay paired with
    // the framework's: the first TearDown releases what its SetUp made, and its final TearDown
    // releases what the last case made.
    TearDown();
    SetUp();
    EXPECT_EQ(leer(caso.contenido), caso.resultado);
    caso.comprobar(*ri_.flags, *ri_.analisis);
  }
}

// Issue 19: a value that is not a number of its option's kind, or that the engine cannot honour,
// is refused with a message; reading stops there and the option keeps its value.
TEST_F(Flags, LosValoresMalosSeRechazan) {
  // linea may hold several lines, and mensaje need only be a part of the printed text, so many
  // rows give just its beginning.
  struct Caso {
    const char *linea;
    const char *mensaje;
  };
  // The rows cover text that is no number, characters after a number, an empty value, values
  // outside the range and one too large for 64 bits. In the row with two -t lines the counter
  // starts at 1, so 9999 brings it to exactly 10000 and is accepted; the 9 that follows is refused
  // although it is within range by itself.
  const Caso casos[] = {
      {"-b abc", "Valor no valido para la opcion -b: 'abc' (se espera un entero entre 0 y 1000000000)"},
      {"-b nan", "Valor no valido para la opcion -b: 'nan'"},
      {"-b 12x", "Valor no valido para la opcion -b: '12x'"},
      {"-b 99999999999999999999", "Valor no valido para la opcion -b"},
      {"-b -1", "Valor no valido para la opcion -b"},
      {"-b", "Valor no valido para la opcion -b: ''"},
      {"-f 8.5kHz", "Valor no valido para la opcion -f: '8.5kHz'"},
      {"-f 0", "Valor no valido para la opcion -f"},
      {"-N 12.7", "Valor no valido para la opcion -N: '12.7'"},
      {"-N 129", "Valor no valido para la opcion -N"},
      {"-O -3x", "Valor no valido para la opcion -O"},
      {"-S nan", "Valor no valido para la opcion -S: 'nan' (se espera un numero entre 0 y 1000)"},
      {"-L inf", "Valor no valido para la opcion -L"},
      {"-k 1e40", "Valor no valido para la opcion -k"},
      {"-A 3", "Valor no valido para la opcion -A"},
      {"-C -1", "Valor no valido para la opcion -C"},
      {"-1 2", "Valor no valido para la opcion -1"},
      {"-t 1000000000", "Valor no valido para la opcion -t: '1000000000' (se espera un entero entre 0 y 10000)"},
      {"-t 50000000", "Valor no valido para la opcion -t"},
      {"-t -5", "Valor no valido para la opcion -t"},
      {"-t 9999\n-t 9", "Valor no valido para la opcion -t: 9 tramas mas sobre 10000 pasan de 10000"},
      {"-x on", "La opcion -x no lleva valor: -xon"},
      {"-y yes", "La opcion -y no lleva valor"},
      {"-c Q", "Transcripcion no prevista: -c Q (se espera F o S)"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.linea);
    TearDown();
    SetUp();
    // A copy of the defaults, taken before the read, to compare the refused fields with.
    const AnalisisInfo antes = *ri_.analisis;
    // The -B 7 added after each bad line is there to be missed: if it took effect, beam_palabra
    // would be 7.
    EXPECT_EQ(leer(std::string(c.linea) + "\n-B 7\n"), 1);
    EXPECT_NE(salida_.find(c.mensaje), std::string::npos) << salida_;
    EXPECT_EQ(ri_.analisis->beam, antes.beam);
    EXPECT_EQ(ri_.analisis->beam_palabra, 50);  // reading stopped
    EXPECT_EQ(ri_.analisis->num_param, antes.num_param);
    // Still 1 after the row "-x on": a switch given a value is refused whole, not applied with the
    // value ignored.
    EXPECT_EQ(ri_.flags->suma_gaussianas, 1);
  }
  // A file that cannot be read as one: a folder, a device, an over-long option line.
  for (const std::string &ruta : {dir_.string(), std::string("/dev/zero")}) {
    testing::internal::CaptureStdout();
    // Linux lets a folder be opened for reading, but reading from it fails; /dev/zero gives bytes
    // without end and never a newline. Both must end with the error and not with an empty file or
    // an endless read.
    EXPECT_EQ(reco_lee_fichflags(&ri_, ruta.c_str()), 1) << ruta;
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_NE(salida.find("ERROR: no se puede leer el fichero de configuracion " + ruta), std::string::npos)
        << salida;
  }
  // This limit is on the whole option line and has its own message, apart from the 1023 characters
  // allowed for a value.
  EXPECT_EQ(leer("-v " + std::string(5000, 'v') + "\n"), 1);
  EXPECT_NE(salida_.find("pasa de 4096 caracteres"), std::string::npos) << salida_;
  // An over-long comment is still a comment.
  EXPECT_EQ(leer("#" + std::string(5000, 'v') + "\n-b 3\n"), 0);
  EXPECT_EQ(ri_.analisis->beam, 3);
}

TEST_F(Flags, LaLecturaRepiteCadaLineaComoSeEscribio) {
  EXPECT_EQ(leer("# comentario\n- b 2000\r\n-S 2\n"), 0);
  // The comment is not echoed and the CR is dropped, but the blanks inside "- b 2000" are kept, so
  // the echo is the line as written and not the form the parser works on.
  EXPECT_EQ(salida_, "- b 2000\n-S 2\n");
  // The file read is remembered as the flags file.
  EXPECT_EQ(std::string(ri_.flags->fichero_flags), (dir_ / "prueba.flg").string());
}

TEST_F(Flags, MensajesDelAnalizador) {
  EXPECT_EQ(leer("-b 1\n-Z 1\n"), 1);
  // The parser's message comes before the echo of the line that caused it. The message shows the
  // option with its blanks removed, -Z1, and the echo shows it as typed, -Z 1.
  EXPECT_EQ(salida_, "-b 1\n\nEsa opcion no existe -Z1\n\n-Z 1\n");
  EXPECT_EQ(leer("-c Q\n"), 1);
  EXPECT_EQ(salida_, "Transcripcion no prevista: -c Q (se espera F o S)\n-c Q\n");
}

TEST_F(Flags, BandaDelAnalisis) {
  EXPECT_EQ(ri_.analisis->banda_inferior, 0.0f);
  EXPECT_EQ(ri_.analisis->banda_superior, 0.0f);
  EXPECT_EQ(leer("-W 300-3400\n"), 0);
  EXPECT_EQ(ri_.analisis->banda_inferior, 300.0f);
  EXPECT_EQ(ri_.analisis->banda_superior, 3400.0f);
  // Anything but two numbers in order is refused and the band stays as it was.
  for (const char *malo : {"-W 3400-300\n", "-W 300\n", "-W abc\n", "-W 300-3400x\n",
                           "-W -5-300\n", "-W 300-nan\n"}) {
    EXPECT_EQ(leer(malo), 1) << malo;
    EXPECT_NE(salida_.find("Banda de analisis no valida"), std::string::npos) << salida_;
    // Nothing is reset between reads, so 3400 can only come from the good line above; a refused
    // line that had stored its upper end would show here.
    EXPECT_EQ(ri_.analisis->banda_superior, 3400.0f) << malo;
  }
}

TEST_F(Flags, DeformacionDelTractoVocal) {
  EXPECT_EQ(ri_.analisis->deformacion, 1.0f);
  EXPECT_EQ(leer("-j 1.06\n"), 0);
  EXPECT_EQ(ri_.analisis->deformacion, 1.06f);
  // Outside 0.8..1.2, or not a number: refused, the warp stays.
  for (const char *malo : {"-j 0.5\n", "-j 1.3\n", "-j x\n"}) {
    EXPECT_EQ(leer(malo), 1) << malo;
    // Still the 1.06 of the accepted line, since these reads share one record.
    EXPECT_EQ(ri_.analisis->deformacion, 1.06f) << malo;
  }
  // -z: the margin another warp must win by, per frame.
  EXPECT_EQ(ri_.analisis->ventaja_deformacion, 0.0f);
  EXPECT_EQ(leer("-z 0.15\n"), 0);
  EXPECT_EQ(ri_.analisis->ventaja_deformacion, 0.15f);
  EXPECT_EQ(leer("-z -1\n"), 1);
  EXPECT_EQ(ri_.analisis->ventaja_deformacion, 0.15f);
  // -J: the warps tried on every utterance, up to eight.
  EXPECT_EQ(ri_.analisis->num_deformaciones, 0);
  EXPECT_EQ(leer("-J 1,1.06,1.2\n"), 0);
  ASSERT_EQ(ri_.analisis->num_deformaciones, 3);
  EXPECT_EQ(ri_.analisis->deformaciones[0], 1.0f);
  EXPECT_EQ(ri_.analisis->deformaciones[1], 1.06f);
  EXPECT_EQ(ri_.analisis->deformaciones[2], 1.2f);
  EXPECT_EQ(leer("-J 0.9\n"), 0);
  // A new list replaces the old one: three warps become one, not four.
  EXPECT_EQ(ri_.analisis->num_deformaciones, 1);
  // A bad member, an empty one or a ninth refuses the whole list and keeps the last one.
  for (const char *malo : {"-J 1,1.3\n", "-J 1,,1.1\n", "-J 1,\n", "-J\n", "-J 1;1.1\n",
                           "-J 1,1,1,1,1,1,1,1,1\n"}) {
    EXPECT_EQ(leer(malo), 1) << malo;
    EXPECT_NE(salida_.find("Deformaciones no validas"), std::string::npos) << salida_;
    EXPECT_EQ(ri_.analisis->num_deformaciones, 1) << malo;
    // The list must be checked to its end before anything is stored. If "1,1.3" were stored while
    // being read, the first entry would be 1 instead of 0.9.
    EXPECT_EQ(ri_.analisis->deformaciones[0], 0.9f) << malo;
  }
}

TEST_F(Flags, SinFicheroAvisaYConservaLosValores) {
  std::string ruta = (dir_ / "no_existe.flg").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_fichflags(&ri_, ruta.c_str()), 1);
  // The return value is the same 1 as for a refused option, so only this text tells the two apart.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: no hay fichero de configuracion: " + ruta + "\n");
  EXPECT_EQ(ri_.analisis->beam, 100);
}

TEST_F(Flags, RutaDeWindowsAlFicheroDeFlagsSeAbre) {
  fs::create_directory(dir_ / "cosas");
  escribir("cosas/flags.flg", "-b 77\n");
  // Mixes the slashes of the temporary folder with backslashes. On Linux a backslash is an
  // ordinary character in a name, so the file is found only if the reader converts them before
  // opening.
  std::string ruta = dir_.string() + "\\cosas\\flags.flg";
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_fichflags(&ri_, ruta.c_str()), 0);
  // The text is not needed, but the call must be made to end the capture.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ri_.analisis->beam, 77);
}

TEST_F(Flags, LaListaDeGramaticasCreceSinLimite) {
  std::string contenido;
  for (int i = 0; i < 2000; ++i) contenido += "-g gramatica" + std::to_string(i) + ".jsgf\n";
  EXPECT_EQ(leer(contenido), 0);
  ASSERT_EQ(ri_.flags->num_gramaticas_fich, 2000);
  EXPECT_STREQ(ri_.flags->gramaticas_fich[0], "gramatica0.jsgf");
  // The first and last entries together show that growing the list keeps what was already in it.
  EXPECT_STREQ(ri_.flags->gramaticas_fich[1999], "gramatica1999.jsgf");
}

TEST_F(Flags, ListaDeArgumentos) {
  // The arguments are writable arrays because argv is a char **. There is no program name in
  // front: the first element is already an option.
  char a0[] = "-b150", a1[] = "-x", a2[] = "suelto", a3[] = "-Q9", a4[] = "-B7", a5[] = "-gforzada";
  char *argv[] = {a0, a1, a2, a3, a4, a5};
  testing::internal::CaptureStdout();
  // Unlike the file reader, this one goes on after a bad argument: -B7 and -gforzada come after
  // "suelto" and -Q9 and still take effect.
  EXPECT_EQ(reco_lee_opci(6, argv, &ri_), 0);  // some were refused
  std::string salida = testing::internal::GetCapturedStdout();
  // Every argument is echoed first, then the bad ones are reported and skipped.
  EXPECT_EQ(salida.rfind("-b150 \n-x \nsuelto \n-Q9 \n-B7 \n-gforzada \n", 0), 0u) << salida;
  EXPECT_NE(salida.find("\nError en la linea de comandos\n\n"), std::string::npos);
  EXPECT_NE(salida.find("\nEsa opcion no existe -Q9\n\n"), std::string::npos);
  EXPECT_EQ(ri_.analisis->beam, 150);
  EXPECT_EQ(ri_.flags->suma_gaussianas, 0);
  EXPECT_EQ(ri_.analisis->beam_palabra, 7);
  ASSERT_EQ(ri_.flags->num_gramaticas_fich, 1);
  EXPECT_STREQ(ri_.flags->gramaticas_fich[0], "forzada");
}

TEST_F(Flags, SinArgumentosImprimeLaAyuda) {
  testing::internal::CaptureStdout();
  // With a count of zero argv may be null; the help is printed and the result is -1, distinct from
  // the 0 given when some arguments were refused.
  EXPECT_EQ(reco_lee_opci(0, nullptr, &ri_), -1);
  std::string ayuda = testing::internal::GetCapturedStdout();
  // The help is compared byte by byte in Latin-1, where the accented o is the single byte f3, not
  // the two bytes of UTF-8.
  const std::string inicio =
      " Las funciones que componen la libreria de reconocimiento son:\n\n"
      "\treco_ini_info  ..... inicializaci\xf3n estructura RecoInfo\n";
  const std::string fin =
      "-1 tipo dispositivo audio (0: tarjeta, 1: fichero\n"
      "El fichero de inicializacion de la media del cepstrum se tiene que\n"
      "llamar cms.ini\n";
  EXPECT_EQ(ayuda.substr(0, inicio.size()), inicio);
  // Must stop the test here: with a shorter text the unsigned subtraction below would wrap round.
  ASSERT_GE(ayuda.size(), fin.size());
  EXPECT_EQ(ayuda.substr(ayuda.size() - fin.size()), fin);
  // The last literal is split before its "a" because a is a hexadecimal digit and would otherwise
  // become part of the \xed escape.
  for (const char *trozo :
       {"sendrel-param", "sendrel-g2p", "sendrel-reco", "\n\nFlags\n\nOpcion\t\t\t\t\t\tPor Defecto\n\n",
        "La extensi\xf3n recomendada para este fichero es .flg\nEjemplo de fichero de configuraci\xf3n\n",
        "-A tipo de parametrizaci\xf3n 0:MFCC_OLD, 1:MFCC_ETSI, 2:ROOT_MFCC\r (0)\n",
        "-t n\xfamero de tramas de buffering inicial (def. 0)\n",
        "-C tipo de entrada 0:muestras, 1:cepstrum+energ\xed" "a, 2:cepstrum+de+dcep+ddcep\n"})
    EXPECT_NE(ayuda.find(trozo), std::string::npos) << trozo;
  // The help changes nothing; -h in a flags file prints the same text and reading goes on.
  EXPECT_EQ(ri_.analisis->beam, 100);
  EXPECT_EQ(leer("-h\n-b 5\n"), 0);
  // The help comes out while the line is being parsed, so it precedes the echo of -h; the reading
  // then goes on to -b 5.
  EXPECT_EQ(salida_, ayuda + "-h\n-b 5\n");
}

TEST_F(Flags, LiberarDosVecesEsSeguro) {
  // Fills the grammar list and two optional paths, so that the first free_flags has something to
  // release.
  EXPECT_EQ(leer("-g a.jsgf\n-G c.jsgf\n-D d\n"), 0);
  EXPECT_EQ(free_flags(&ri_), 1);
  EXPECT_EQ(ri_.flags, nullptr);
  // With ri_.flags already null the call still returns 1; TearDown depends on this, as it calls
  // free_flags once more.
  EXPECT_EQ(free_flags(&ri_), 1);
  // Without options there is nothing to store into, and nothing breaks.
  char a0[] = "-b1";
  char *argv[] = {a0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(reco_lee_opci(1, argv, &ri_), 0);
  // The two readers report the lack of an options record differently: the argument list returns 0
  // and the file 1.
  EXPECT_EQ(reco_lee_fichflags(&ri_, escribir("x.flg", "-b 1\n").c_str()), 1);
  testing::internal::GetCapturedStdout();
}

// Calls the parser directly, without reco_ini_info or the fixture. It has a suite name of its own
// because googletest does not allow TEST and TEST_F under the same one.
TEST(FlagsDelCliente, ElAnalizadorTrabajaSobreUnRegistroRellenadoPorElCliente) {
  // A record made by the client, with no path buffers yet: the parser gives it its own.
  RecoFlags f{};
  // Zero initialisation matters: the parser finds null paths and an empty grammar list, and
  // allocates from there.
  AnalisisInfo a{};
  RecoInfo ri{};
  ri.flags = &f;
  ri.analisis = &a;
  for (const char *o : {"-g uno.jsgf", "-gdos.jsgf", "-vvoc.voc", "-Mm.cdhmm", "-Gc.fsg"})
    EXPECT_EQ(sendrel::analizar_opcion(&ri, o), sendrel::ResultadoOpcion::correcta) << o;
  ASSERT_EQ(f.num_gramaticas_fich, 2);
  // The blank stays because analizar_opcion takes everything after the letter as the value. The
  // file reader does drop it, as "-g aisladas" showed above.
  EXPECT_STREQ(f.gramaticas_fich[0], " uno.jsgf");
  EXPECT_STREQ(f.gramaticas_fich[1], "dos.jsgf");
  EXPECT_STREQ(f.fichero_vocabulario, "voc.voc");
  EXPECT_STREQ(f.fichero_modelos, "m.cdhmm");
  EXPECT_STREQ(f.fichero_confianza, "c.fsg");
  EXPECT_EQ(a.hay_gramatica, 1);
  // The records are local variables, so only what the parser allocated is released: each grammar
  // name first, then the array that holds their pointers, then the three paths.
  for (int i = 0; i < f.num_gramaticas_fich; ++i) std::free(f.gramaticas_fich[i]);
  std::free(f.gramaticas_fich);
  std::free(f.fichero_vocabulario);
  std::free(f.fichero_modelos);
  std::free(f.fichero_confianza);
}

}  // namespace
