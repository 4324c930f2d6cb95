// sendrel-param run as a user runs it: the bundled sample with the bundled flags, the same
// samples as a raw file and as binary output, and files it must refuse.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orden_prueba.h"

namespace fs = std::filesystem;

namespace {

// Keeps the tool's two streams apart, so a test can demand an empty standard output and still look
// for a message among the errors.
struct Resultado {
  int estado = -1;
  std::string salida, errores;
};

// Each test gets a folder of its own that serves as RECO, so the running mean one test saves is
// not found by the next. The helpers write inputs there, run the tool through the shell and turn
// its text back into numbers.
class SendrelParam : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // pointer to a literal.
    char plantilla[] = "/tmp/sendrel_param_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    fs::create_directories(dir_ / "gui");
    // The shell that runs the tool inherits this variable from the test process. The final 1
    // replaces the value set for the test before.
    setenv("RECO", dir_.c_str(), 1);
    programa_ = std::string(ZUVELA_BIN) + "/sendrel-param";
    ASSERT_TRUE(fs::exists(programa_)) << programa_;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program and the error file are quoted here, but `argumentos` goes into the shell line as
  // it is, so callers must quote their own paths. Each run truncates errores.txt, so `errores`
  // holds the messages of that run alone.
  Resultado ejecutar(const std::string &argumentos) {
    const std::string err = (dir_ / "errores.txt").string();
    const std::string orden = "'" + programa_ + "' " + argumentos + " 2>'" + err + "'";
    const prueba_orden::Salida s = prueba_orden::EjecutarOrden(orden);
    Resultado r;
    r.estado = s.estado;
    r.salida = s.texto;
    r.errores = leer(err);
    return r;
  }

  // A file that cannot be opened gives an empty string, just as an empty file does. Where that
  // matters, check a size or the exit status as well.
  static std::string leer(const fs::path &ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  // Every line makes a row, even a blank one, so the row count is the line count. Reading a line
  // stops at the first field that is not a number, which leaves a short row for the width check to
  // catch.
  static std::vector<std::vector<double>> filas(const std::string &texto) {
    std::vector<std::vector<double>> r;
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea)) {
      std::istringstream campos(linea);
      std::vector<double> v;
      double x;
      while (campos >> x) v.push_back(x);
      r.push_back(v);
    }
    return r;
  }

  // A WAV file with the given header fields and samples.
  std::string wav(const std::string &nombre, int canales, int frec, const std::vector<short> &m) {
    // Shifting puts the low byte first whatever the host's byte order, as WAV requires: 16000
    // (0x3E80) becomes 80 3E 00 00.
    auto p32 = [](std::string &b, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto p16 = [](std::string &b, std::uint16_t v) {
      b.push_back(static_cast<char>(v));
      b.push_back(static_cast<char>(v >> 8));
    };
    std::string b = "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36. With 2000 samples the field is 4036 and the file has 4044 bytes.
    p32(b, static_cast<std::uint32_t>(36 + 2 * m.size()));
    b += "WAVEfmt ";
    p32(b, 16);
    p16(b, 1);
    p16(b, static_cast<std::uint16_t>(canales));
    p32(b, static_cast<std::uint32_t>(frec));
    p32(b, static_cast<std::uint32_t>(frec * canales * 2));
    p16(b, static_cast<std::uint16_t>(canales * 2));
    p16(b, 16);
    b += "data";
    // `m` counts samples over all channels together, so 2000 values under a two-channel header are
    // 1000 instants of sound.
    p32(b, static_cast<std::uint32_t>(2 * m.size()));
    for (short s : m) p16(b, static_cast<std::uint16_t>(s));
    const std::string ruta = (dir_ / nombre).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a caller hands its path to the tool.
    std::ofstream(ruta, std::ios::binary) << b;
    return ruta;
  }

  fs::path dir_;
  std::string programa_;
  const std::string muestra_ = std::string(ZUVELA_FUENTES) + "/datos/muestras/hola.wav";
  const std::string flags_ = std::string(ZUVELA_FUENTES) + "/datos/param.flg";
};

// A repeatable signal with no random part. The two amplitudes add up to 7500 at most, well inside
// the range of a short, so the cast cannot overflow.
std::vector<short> tono(int n) {
  std::vector<short> m(n);
  for (int i = 0; i < n; ++i)
    m[i] = static_cast<short>(6000 * std::sin(0.11 * i) + 1500 * std::sin(0.031 * i));
  return m;
}

TEST_F(SendrelParam, LaMuestraIncluidaDaUnaObservacionPorTrama) {
  Resultado r = ejecutar("-F '" + flags_ + "' '" + muestra_ + "'");
  ASSERT_EQ(r.estado, 0) << r.errores;
  const auto v = filas(r.salida);
  // 43151 samples: 240 first ones, then 269 frames of 160 (the last one completed with zeros);
  // lines start at the third frame.
  ASSERT_EQ(v.size(), 267u);
  for (const auto &fila : v) ASSERT_EQ(fila.size(), 37u);
  // Engine messages went to standard error, and the running mean was saved.
  EXPECT_NE(r.errores.find("-f 16"), std::string::npos) << r.errores;
  EXPECT_TRUE(fs::exists(dir_ / "gui" / "cms.ini"));
  // Speech is not silence: the energy deltas move.
  double mov = 0;
  // Absolute values are added because rises and falls would otherwise cancel out. Index 12 exists
  // in every row, since the width of 37 was asserted above.
  for (const auto &fila : v) mov += std::fabs(fila[12]);
  EXPECT_GT(mov, 1.0);
}

TEST_F(SendrelParam, LasSalidasCrudaWavYBinariaCoinciden) {
  // 240 first samples and 20 full frames; with output starting at the third frame, that gives the
  // 18 rows expected below.
  const std::vector<short> m = tono(240 + 160 * 20);
  const std::string w = wav("tono.wav", 1, 16000, m);
  const std::string raw = (dir_ / "tono.raw").string();
  {
    // The inner block closes the stream, and so flushes it, before the tool reads the file.
    std::ofstream f(raw, std::ios::binary);
    f.write(reinterpret_cast<const char *>(m.data()), static_cast<std::streamsize>(2 * m.size()));
  }
  // The mean is switched off so that the three runs start from the same state.
  const std::string flg = (dir_ / "sin_media.flg").string();
  std::ofstream(flg) << "-f 16\n-m 1\n";
  Resultado a = ejecutar("-F '" + flg + "' '" + w + "'");
  Resultado b = ejecutar("-F '" + flg + "' '" + raw + "'");
  const std::string bin = (dir_ / "salida.bin").string();
  Resultado c = ejecutar("-F '" + flg + "' -o '" + bin + "' '" + raw + "'");
  ASSERT_EQ(a.estado, 0) << a.errores;
  ASSERT_EQ(b.estado, 0) << b.errores;
  ASSERT_EQ(c.estado, 0) << c.errores;
  EXPECT_EQ(a.salida, b.salida);
  // With -o the observations go to the file, and nothing may be left on standard output.
  EXPECT_EQ(c.salida, "");
  const auto v = filas(a.salida);
  ASSERT_EQ(v.size(), 18u);
  const std::string datos = leer(bin);
  // 18 rows of 37 four-byte floats are 2664 bytes. This has to be an ASSERT, because the loop
  // below reads that much through a raw pointer.
  ASSERT_EQ(datos.size(), 18u * 37u * 4u);
  const float *f = reinterpret_cast<const float *>(datos.data());
  // The tolerance has a fixed and a relative part, to allow for digits lost in the text form: a
  // value of 50 may differ by 0.000051.
  for (size_t t = 0; t < v.size(); ++t)
    for (size_t i = 0; i < 37; ++i)
      ASSERT_NEAR(f[t * 37 + i], v[t][i], 1e-6 + 1e-6 * std::fabs(v[t][i])) << t << " " << i;
}

TEST_F(SendrelParam, VariosFicherosEnUnaEjecucion) {
  // With the mean switched off every file starts from the same state, so one run over several
  // files writes exactly what one run per file writes.
  const std::string flg = (dir_ / "sin_media.flg").string();
  std::ofstream(flg) << "-f 16\n-m 1\n";
  const std::string a = wav("a.wav", 1, 16000, tono(240 + 160 * 20));
  std::vector<short> otro = tono(240 + 160 * 31);
  // Scaling makes this signal differ from a.wav in level as well as in length, so outputs written
  // under the wrong name would not match.
  for (short &x : otro) x = static_cast<short>(x / 3);
  const std::string b = wav("b.wav", 1, 16000, otro);
  const std::string c = (dir_ / "c.raw").string();
  {
    std::ofstream f(c, std::ios::binary);
    // Only the first 800 of the 5200 samples: 240, then 560 that fill three frames and half of a
    // fourth, so this input also ends in a partial frame.
    f.write(reinterpret_cast<const char *>(otro.data()), 2 * 800);
  }
  std::vector<std::string> solos;
  for (const std::string &e : {a, b, c}) {
    const std::string salida = e + ".solo";
    Resultado r = ejecutar("-F '" + flg + "' -o '" + salida + "' '" + e + "'");
    ASSERT_EQ(r.estado, 0) << r.errores;
    solos.push_back(leer(salida));
  }
  // Fixing the sizes (18 and 29 rows) keeps the later comparisons from passing on two empty
  // strings, which is what `leer` returns for missing files.
  ASSERT_EQ(solos[0].size(), 18u * 37u * 4u);
  ASSERT_EQ(solos[1].size(), 29u * 37u * 4u);

  // Files on the command line and in a list (blank lines, comments and CRLF skipped).
  const std::string lista = (dir_ / "lista.txt").string();
  // The path of b ends in CR LF and that of c in LF alone, so b is found only if the CR is removed
  // from its name.
  std::ofstream(lista, std::ios::binary) << "# los que faltan\r\n\n" << b << "\r\n" << c << "\n";
  fs::create_directories(dir_ / "salida");
  Resultado r = ejecutar("-F '" + flg + "' -d '" + (dir_ / "salida").string() + "' -l '" + lista +
                         "' '" + a + "'");
  ASSERT_EQ(r.estado, 0) << r.errores;
  EXPECT_EQ(r.salida, "");
  // With -d each output takes the input's base name with the extension .bin, whether the input
  // came from the list or from the command line.
  EXPECT_EQ(leer(dir_ / "salida" / "a.bin"), solos[0]);
  EXPECT_EQ(leer(dir_ / "salida" / "b.bin"), solos[1]);
  EXPECT_EQ(leer(dir_ / "salida" / "c.bin"), solos[2]);

  // A file that cannot be read is reported; the others are still written; its old output stays.
  fs::remove(dir_ / "salida" / "a.bin");
  // Known content here tells an untouched file from one that was truncated before the input turned
  // out to be missing.
  std::ofstream(dir_ / "salida" / "no_existe.bin") << "anterior";
  // The missing file goes first, so a.bin can only appear if the run carries on after the failure.
  r = ejecutar("-F '" + flg + "' -d '" + (dir_ / "salida").string() + "' '" +
               (dir_ / "no_existe.wav").string() + "' '" + a + "'");
  EXPECT_EQ(r.estado, 1);
  EXPECT_NE(r.errores.find("no se puede leer"), std::string::npos) << r.errores;
  EXPECT_EQ(leer(dir_ / "salida" / "a.bin"), solos[0]);
  EXPECT_EQ(leer(dir_ / "salida" / "no_existe.bin"), "anterior");

  // An output folder that does not exist: nothing written, a clear message, no stray files.
  r = ejecutar("-F '" + flg + "' -d '" + (dir_ / "falta").string() + "' '" + a + "'");
  EXPECT_EQ(r.estado, 1);
  EXPECT_NE(r.errores.find("no se puede crear"), std::string::npos) << r.errores;
  EXPECT_FALSE(fs::exists(dir_ / "falta"));
}

TEST_F(SendrelParam, OrdenesDeVariosFicherosRechazadas) {
  const std::string a = wav("a.wav", 1, 16000, tono(2000));
  fs::create_directories(dir_ / "otra");
  // Same base name as a.wav but another folder and extension: with -d both would be written to
  // a.bin.
  const std::string a2 = (dir_ / "otra" / "a.raw").string();
  std::ofstream(a2) << "xx";
  const std::string d = "'" + (dir_ / "salida").string() + "'";
  struct Caso {
    std::string argumentos;
    int estado;
    const char *mensaje;
  };
  // Status 2 stands for a command line that makes no sense, and 1 for a well-formed one whose list
  // file cannot be read.
  const Caso casos[] = {
      {"'" + a + "' '" + a + "'", 2, "-d CARPETA"},
      {"-l '" + a + "' '" + a + "'", 2, "-l necesita -d"},
      {"-d " + d + " -o x.bin '" + a + "'", 2, "no van juntas"},
      {"-d " + d + " '" + a + "' '" + a2 + "'", 2, "misma salida"},
      {"-d " + d + " -l '" + (dir_ / "no_hay.txt").string() + "'", 1, "no se puede leer la lista"},
      {"-d " + d, 2, "Uso:"},
  };
  for (const Caso &c : casos) {
    Resultado r = ejecutar(c.argumentos);
    EXPECT_EQ(r.estado, c.estado) << c.argumentos;
    EXPECT_NE(r.errores.find(c.mensaje), std::string::npos) << c.argumentos << "\n" << r.errores;
    EXPECT_EQ(r.salida, "") << c.argumentos;
  }
}

TEST_F(SendrelParam, EntradasRechazadas) {
  const std::vector<short> m = tono(2000);
  struct Caso {
    std::string argumentos;
    int estado;
    const char *mensaje;
  };
  // Building this table also writes the WAV files. The 8 kHz run at the end of the test uses
  // ocho.wav again, so that row cannot be dropped alone.
  const Caso casos[] = {
      {"'" + wav("estereo.wav", 2, 16000, m) + "'", 1, "2 canales"},
      {"'" + wav("ocho.wav", 1, 8000, m) + "'", 1, "8000 Hz"},
      {"'" + (dir_ / "no_existe.wav").string() + "'", 1, "no se puede leer"},
      {"-F '" + (dir_ / "no_existe.flg").string() + "' '" + muestra_ + "'", 1,
       "no se pudo leer el fichero de flags"},
      {"", 2, "Uso:"},
      {"-x '" + muestra_ + "'", 2, "opcion desconocida"},
  };
  for (const Caso &c : casos) {
    Resultado r = ejecutar(c.argumentos);
    EXPECT_EQ(r.estado, c.estado) << c.argumentos;
    EXPECT_NE(r.errores.find(c.mensaje), std::string::npos) << c.argumentos << "\n" << r.errores;
    EXPECT_EQ(r.salida, "") << c.argumentos;
  }
  // A WAV at 8 kHz is accepted once the flags say 8 kHz.
  const std::string flg = (dir_ / "ocho.flg").string();
  std::ofstream(flg) << "-f 8\n";
  Resultado r = ejecutar("-F '" + flg + "' '" + (dir_ / "ocho.wav").string() + "'");
  EXPECT_EQ(r.estado, 0) << r.errores;
  // At 8 kHz the sizes are halved: 120 first samples, then frames of 80. Adding 79 rounds a
  // partial frame up: 1959 / 80 is 24 frames, less the first two gives 22 rows.
  EXPECT_EQ(filas(r.salida).size(), (2000u - 120u + 79u) / 80u - 2u);
}

}  // namespace
