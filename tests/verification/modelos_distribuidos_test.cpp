// The verifier with the models installed under datos/cosas: every unit a word or a competitor
// uses must have a model under its own name there (the verifier ignores the units file's model
// column), and a sentence written as the application writes it must verify.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

#include "fabrica_uv.h"
#include "interno_uv.h"

namespace {

const std::string kCosas = std::string(ZUVELA_FUENTES) + "/datos/cosas/";

// A vocabulary line as the application writes it (word, sub-phonetic units, CR LF).
std::string linea(const std::string &palabra, const std::vector<std::string> &f) {
  std::string l = palabra;
  for (size_t i = 0; i < f.size(); ++i) {
    std::string izq = i ? f[i - 1] : "#", der = i + 1 < f.size() ? f[i + 1] : "#";
    l += " /" + izq + "<" + f[i] + "/ /" + f[i] + "/ /" + f[i] + ">" + der + "/";
  }
  return l + "\r\n";
}

const char *kRelleno =
    "B B\r\nD D\r\nG G\r\nJ J\r\nL L\r\nT T\r\na a\r\ne e\r\nf f\r\ni i\r\nj j\r\nk k\r\n"
    "l l\r\nm m\r\nn n\r\no o\r\np p\r\nr r\r\nrr rr\r\ns s\r\nt t\r\ntS tS\r\nu u\r\nw w\r\nx x ";

TEST(ModelosDistribuidos, CarganYVerificanUnaFrase) {
  if (!fabrica::fs::exists(kCosas + "modelo_Tesu.cdhmm")) GTEST_SKIP() << "no installed models";
  fabrica::DirTemporal dir;
  fabrica::escribe(dir / "vocabulario.voc",
                   linea("casa", {"k", "a", "s", "a"}) + linea("perro", {"p", "e", "rr", "o"}) +
                       linea("grande", {"G", "r", "a", "n", "D", "e"}) + kRelleno);
  fabrica::escribe(dir / "frase.gui", "1\ncasa perro grande a ");
  fabrica::escribe(dir / "lista_params.gui", dir / "params.prm");
  // Two seconds of 13 static values; any content aligns, the scores only need to be finite.
  std::mt19937 azar(7);
  std::normal_distribution<float> normal(0, 1);
  {
    std::ofstream f(dir / "params.prm", std::ios::binary);
    int32_t n = 13;
    f.write(reinterpret_cast<const char *>(&n), 4);
    for (int i = 0; i < 200 * 13; ++i) {
      float v = normal(azar);
      f.write(reinterpret_cast<const char *>(&v), 4);
    }
  }
  fabrica::escribe(dir / "frasesUV.flg",
                   "-s " + kCosas + "modelo_Tesu.cdhmm\r\n-h " + kCosas + "modelo_Tesu.cdhmm\r\n" +
                       "-u " + kCosas + "subfonemas.uni\r\n-v " + (dir / "vocabulario.voc") +
                       "\r\n-r " + (dir / "frase.gui") + "\r\n-p " + (dir / "lista_params.gui") +
                       "\r\n");
  ContextoUV c{};
  ASSERT_EQ(inicializa_UV(&c, (dir / "frasesUV.flg").c_str()), 0);
  // The competitors are the 25 phones.
  std::set<std::string> fonemas;
  for (int u : c.trabajo->competidores) fonemas.insert(c.unidades.nombres[u]);
  EXPECT_EQ(fonemas.size(), 25u);
  EXPECT_EQ(c.trabajo->dimension, 37);
  // Every unit of every vocabulary word and every phone has a model.
  for (int w = 0; w < c.vocabulario.num_palabras; ++w) {
    const PalabraUV &p = c.vocabulario.palabras[w];
    for (int i = 0; i < p.num_unidades; ++i)
      EXPECT_GT(c.modelos_h[p.indices_unidades[i]].num_estados, 0) << p.unidades[i];
    for (int f = 0; f < p.num_fonemas; ++f)
      EXPECT_GT(c.modelos_h[p.indices_fonemas[f]].num_estados, 0) << p.texto;
  }
  ASSERT_EQ(calcula_confidencia(&c), 0);
  const ResultadoUV *r = c.resultado;
  ASSERT_EQ(r->num_palabras[0], 4);
  for (int w = 0; w < 4; ++w) {
    EXPECT_LT(r->fronteras[0][w], r->fronteras[0][w + 1]);
    EXPECT_TRUE(std::isfinite(r->puntuaciones[0][w]));
    EXPECT_GE(r->confianzas[0][w], 0.0f);  // 1/(1+e^-x) in single precision
    EXPECT_LE(r->confianzas[0][w], 1.0f);
    int nf = c.vocabulario.palabras[r->palabras[0][w]].num_fonemas;
    for (int f = 0; f < nf; ++f) {
      EXPECT_TRUE(std::isfinite(r->puntuaciones_fonema[0][w][f]));
      EXPECT_EQ(fonemas.count(r->competidores[0][w][f]), 1u) << r->competidores[0][w][f];
    }
  }
  EXPECT_EQ(c.vocabulario.palabras[r->palabras[0][3]].num_fonemas, 0);  // the filler "a"
  EXPECT_LE(r->fronteras[0][4], 200);
  libera_UV(&c);
}

}  // namespace
