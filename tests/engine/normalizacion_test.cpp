// Text normalisation: numbers and times in words, the exceptions dictionary, the text filter,
// and the readings of number words back into numbers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "normalizacion.h"
#include "sendrel.h"

namespace fs = std::filesystem;
using namespace sendrel::norma;

namespace {

// Every test runs in a folder of its own, where "excepciones.txt" is what the test writes.
class Normalizacion : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/normalizacion_test_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    antes_ = fs::current_path();
    fs::current_path(dir_);
    diccionario(""); // an empty dictionary: no entries and no message
  }
  void TearDown() override {
    fs::current_path(antes_);
    fs::remove_all(dir_);
  }
  void diccionario(const std::string &contenido) {
    std::ofstream("excepciones.txt", std::ios::binary) << contenido;
  }
  // reco_num2texto on a copy; the messages of the error stream go to `err`.
  std::string num2texto(const std::string &t, std::string *err = nullptr) {
    std::vector<char> buf(t.size() * 20 + 8192);
    std::copy(t.begin(), t.end(), buf.begin());
    testing::internal::CaptureStderr();
    const int r = reco_num2texto(buf.data(), static_cast<int>(buf.size()));
    const std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    EXPECT_EQ(r, 1) << t;
    return buf.data();
  }
  std::string preproc(const std::string &t, int modo, std::string *err = nullptr) {
    std::vector<char> buf(t.size() * 20 + 64);
    testing::internal::CaptureStderr();
    const int r = reco_preproc_texto(t.c_str(), buf.data(), static_cast<int>(buf.size()), modo);
    const std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    EXPECT_EQ(r, 1) << t;
    return buf.data();
  }

  fs::path dir_, antes_;
};

struct Cardinal {
  std::uint32_t n;
  const char *palabras;
};

// Chosen to pass through every branch: units, 10-15, dieci-, veinte, veinti-, tens with and
// without "y", cien/ciento, round hundreds (trailing blank), mil alone, thousands with no
// shortening, un millón, millones.
const Cardinal kCardinales[] = {
    {0, "cero"},
    {1, "uno"},
    {9, "nueve"},
    {10, "diez"},
    {15, "quince"},
    {16, "dieciseis"},
    {19, "diecinueve"},
    {20, "veinte"},
    {21, "veintiuno"},
    {22, "veintidos"},
    {23, "veintitres"},
    {26, "veintiseis"},
    {30, "treinta"},
    {31, "treinta y uno"},
    {99, "noventa y nueve"},
    {100, "cien"},
    {101, "ciento uno"},
    {115, "ciento quince"},
    {200, "doscientos "},
    {250, "doscientos cincuenta"},
    {999, "novecientos noventa y nueve"},
    {1000, "mil"},
    {1001, "mil uno"},
    {1100, "mil cien"},
    {2000, "dos mil"},
    {21000, "veintiuno mil"},
    {100000, "cien mil"},
    {101000, "ciento uno mil"},
    {200000, "doscientos  mil"},
    {500001, "quinientos  mil uno"},
    {1000000, "un mill'on"},
    {1000001, "un mill'on uno"},
    {1001000, "un mill'on mil"},
    {1234567, "un mill'on doscientos treinta y cuatro mil quinientos sesenta y siete"},
    {2000000, "dos millones"},
    {21000000, "veintiuno millones"},
    {300000000, "trescientos  millones"},
    {999999999, "novecientos noventa y nueve millones novecientos noventa y nueve mil "
                "novecientos noventa y nueve"},
};

TEST_F(Normalizacion, CardinalesEnPalabrasYDeVuelta) {
  for (const Cardinal &c : kCardinales) {
    std::string s;
    cardinal(c.n, s);
    EXPECT_EQ(s, c.palabras) << c.n;
    EXPECT_EQ(num2texto(std::to_string(c.n)), c.palabras) << c.n;
    EXPECT_EQ(reco_text2numero(c.palabras), static_cast<int>(c.n)) << c.palabras;
  }
}

TEST_F(Normalizacion, NumerosEnElTexto) {
  const struct {
    const char *entrada, *salida;
  } casos[] = {
      {"-5", "menos cinco"},
      {"3kg de arroz", "tres de arroz"},
      {"4.5", "cuatro.cinco"},
      {"3,5", "tres con cinco"},
      {"tengo 2 gatos y 10 perros", "tengo dos gatos y diez perros"},
      {"007", "siete"},
      {"a-5", "a-5"},  // a hyphen inside a word is no minus sign
      {"", ""},
  };
  for (const auto &c : casos) EXPECT_EQ(num2texto(c.entrada), c.salida) << c.entrada;

  std::string err;
  EXPECT_EQ(num2texto("1234567890 gatos", &err), "1234567890 gatos");
  EXPECT_EQ(err, "El n\xfamero es demasiado grande\n");
}

TEST_F(Normalizacion, Horas) {
  const struct {
    const char *entrada, *salida;
  } casos[] = {
      {"son las 7:45", "son las ocho menos cuarto"},
      {"a las 12:45", "a la una menos cuarto"},
      {"19:30", "siete y media de la tarde"},
      {"7:00", "siete"},
      {"7:15", "siete y cuarto"},
      {"9:05", "nueve y cinco"},
      {"7:40", "ocho menos veinte"},
      {"0:10", "doce y diez"},
      {"12:00", "doce"},
      {"13:05", "una y cinco de la tarde"},
      {"23:50", "doce menos diez de la tarde"},
      {"a la 1:50", "a las dos menos diez"},
      {"son las 1:15", "son la una y cuarto"},
      {"palas 12:45", "palas una menos cuarto"},  // only the word "las" changes
  };
  for (const auto &c : casos) EXPECT_EQ(num2texto(c.entrada), c.salida) << c.entrada;

  std::string err;
  const std::string hora_mala = num2texto("25:10", &err);
  EXPECT_EQ(err, "La hora no es correcta \n");
  EXPECT_EQ(hora_mala, "veinticinco:diez");  // read as plain numbers
  num2texto("7:60", &err);
  EXPECT_EQ(err, "El minuto no es correcto\n");
}

TEST_F(Normalizacion, Diccionario) {
  diccionario("km kil'ometros\npsico* sico\n");
  EXPECT_EQ(num2texto("5 km"), "cinco kil'ometros");
  EXPECT_EQ(num2texto("psicologo"), "sicologo");
  EXPECT_EQ(num2texto("kms"), "kms");  // a plain entry must cover the whole group

  // a find text may run over several groups; lines end in CR LF; blank lines are skipped
  diccionario("km/h kil'ometros_por_hora\r\n\r\nsr se~nor\r\n");
  EXPECT_EQ(num2texto("90 km/h sr"), "noventa kil'ometros_por_hora se~nor");

  // the dictionary is read again on every call
  diccionario("gato felino\n");
  EXPECT_EQ(num2texto("gato"), "felino");
}

TEST_F(Normalizacion, DiccionarioInutilizable) {
  std::string err;
  diccionario("km kil'ometros\nsolo\n");
  EXPECT_EQ(num2texto("5 km", &err), "cinco km");
  EXPECT_EQ(err, "Error de formato en el diccionario\n");

  fs::remove("excepciones.txt");
  EXPECT_EQ(num2texto("5 km", &err), "cinco km");
  EXPECT_EQ(err, "Error al abrir el diccionario excepciones.txt\n");
}

TEST_F(Normalizacion, DiccionarioEnCicloTermina) {
  // entries that replace each other forever: the passes stop after a bounded number
  diccionario("gato perro\nperro gato\n");
  const std::string r = num2texto("gato");
  EXPECT_TRUE(r == "gato" || r == "perro") << r;

  // entries that grow the text in a cycle stay bounded as well
  diccionario("a* ba\nb* ab\n");
  const std::string g = num2texto("a");
  EXPECT_LE(g.size(), 20u * 1 + 4096 + 8);
  EXPECT_GT(g.size(), 50u);

  // numbers brought back by the dictionary are spelt out again, and the cycle still ends
  diccionario("dos 2\n");
  EXPECT_EQ(num2texto("2"), "dos");
}

TEST_F(Normalizacion, Preproceso) {
  EXPECT_EQ(preproc("Hola, \xbfQu\xe9 tal? Tengo 3 GATOS y 2,5 kilos.", 0),
            "hola qu'e tal tengo tres gatos y veinticinco kilos.");
  // other modes delete the digits instead
  EXPECT_EQ(preproc("Tengo 3 gatos a las 7:45", 1), "tengo  gatos a las :");
  // kept symbols and letters: . / : @, ª º, accents and ñ ü in the converter's spelling
  EXPECT_EQ(preproc("ni\xf1o ping\xfcino 1\xaa a@b.c \xba", 0), "ni~no ping~uino uno a@b.c \xba");
  // capital accented letters are lowered, not lost
  EXPECT_EQ(preproc("\xc1RBOL \xd1" "AND\xda", 0), "'arbol ~nand'u");
  // the dictionary applies after the filter
  diccionario("km kil'ometros\n");
  EXPECT_EQ(preproc("5 KM", 0), "cinco kil'ometros");
  EXPECT_EQ(preproc("5 KM", 1), " kil'ometros");
}

TEST_F(Normalizacion, BufferesPequenosYNulos) {
  char pequeno[8] = "xxxxxxx";
  testing::internal::CaptureStderr();
  EXPECT_EQ(reco_preproc_texto("tengo 999 gatos", pequeno, sizeof pequeno, 0), -1);
  EXPECT_STREQ(pequeno, "");
  char t[8] = "1000000";
  EXPECT_EQ(reco_num2texto(t, sizeof t), -1);
  EXPECT_STREQ(t, "1000000");  // unchanged
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(reco_preproc_texto(nullptr, pequeno, sizeof pequeno, 0), -1);
  EXPECT_EQ(reco_preproc_texto("x", nullptr, 10, 0), -1);
  EXPECT_EQ(reco_num2texto(nullptr, 10), -1);
  char sin_fin[3] = {'1', '2', '3'};  // not terminated inside its size
  EXPECT_EQ(reco_num2texto(sin_fin, sizeof sin_fin), -1);
}

TEST_F(Normalizacion, TextoANumero) {
  const struct {
    const char *texto;
    int valor;
  } casos[] = {
      {"dos mil trescientos", 2300},
      {"treinta y cinco", 35},
      {"mil", 1000},
      {"mil uno", 1001},
      {"ciento uno mil", 101000},
      {"diecis\xe9is", 16},             // accent stripped (Windows-1252)
      {"Veinte", 20},
      {"dos millones trescientos mil", 2300000},
      {"hola", 0},
      {"", 0},
      {"mil mil mil mil", INT_MAX},      // saturates instead of overflowing
  };
  for (const auto &c : casos) EXPECT_EQ(reco_text2numero(c.texto), c.valor) << c.texto;
  EXPECT_EQ(reco_text2numero(nullptr), 0);
}

TEST_F(Normalizacion, TextoADigitos) {
  const struct {
    const char *texto;
    int valor;
  } casos[] = {
      {"cero siete", 7},
      {"uno dos tres", 123},
      {"nueve nueve nueve nueve nueve nueve nueve nueve nueve", 999999999},
      {"uno diez", -1},    // not a digit
      {"uno gato", -1},    // not a number word at all
      {"uno coma dos", -1},
      {"", -1},
      {"nueve nueve nueve nueve nueve nueve nueve nueve nueve nueve nueve", -1},  // > int
  };
  for (const auto &c : casos) EXPECT_EQ(reco_text2digito(c.texto), c.valor) << c.texto;

  char salida[8] = "12";
  EXPECT_EQ(reco_text2digito_c("cero siete", salida, sizeof salida), 1);
  EXPECT_STREQ(salida, "1207");  // appended, leading zero kept
  EXPECT_EQ(reco_text2digito_c("uno dos tres cuatro", salida, sizeof salida), -3);
  EXPECT_STREQ(salida, "1207");  // unchanged when it does not fit
  EXPECT_EQ(reco_text2digito_c("uno diez", salida, sizeof salida), -1);
  EXPECT_EQ(reco_text2digito_c("uno", nullptr, 10), -2);
}

TEST_F(Normalizacion, TextoADecimal) {
  const struct {
    const char *texto;
    double valor;
  } casos[] = {
      {"tres coma cinco", 3.5},
      {"tres coma cero cinco", 3.05},  // zeros before the fraction keep their place
      {"dos con veinticinco", 2.25},
      {"cero punto cero cero uno", 0.001},
      {"siete", 7.0},
      {"tres coma cero", 3.0},
      {"uno coma ciento veintitres mil cuatrocientos cincuenta y seis", 1.123456},
      {"", 0.0},
  };
  for (const auto &c : casos) EXPECT_DOUBLE_EQ(reco_text2decimal(c.texto), c.valor) << c.texto;
}

} // namespace
