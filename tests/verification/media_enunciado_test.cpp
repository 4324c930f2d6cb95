// Subtraction of the utterance's own cepstral mean in the verifier. The recogniser writes its
// static vectors before its running mean is taken off, and the models are trained on mean-taken-
// off observations; with the subtraction on, a constant offset on the static cepstra (what a
// different microphone does to them) must leave the whole verification unchanged, while the
// energy term is left as the file has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fabrica_uv.h"
#include "interno_uv.h"
#include "vesquil.h"

using fabrica::Escenario;

namespace {

constexpr int kN = 13;  // static values per frame, as the recogniser writes them
constexpr int kD = 3 * kN - 2;

struct Verificador {
  ContextoUV c{};
  ~Verificador() { libera_UV(&c); }
};

// Silence, "ae" (a: c1 5, e: 8), a pause, "ou" (o: 11, u: 14), silence; c2..c12 carry a small
// pattern that changes from frame to frame, the energy term rises and falls with the speech.
struct Enunciado {
  std::vector<float> estaticos;  // frames * kN
  int tramas = 0;
  double media_c1 = 0;
};

Enunciado dos_palabras() {
  const struct {
    int tramas;
    float c1, energia;
  } tramos[] = {{10, 0, 2}, {8, 5, 9}, {8, 8, 10}, {5, 0, 3}, {8, 11, 9}, {8, 14, 8}, {10, 0, 2}};
  Enunciado e;
  for (const auto &t : tramos)
    for (int i = 0; i < t.tramas; ++i, ++e.tramas) {
      e.estaticos.push_back(t.c1);
      for (int k = 2; k < kN; ++k) e.estaticos.push_back(0.3f * std::sin(0.7f * e.tramas + k));
      e.estaticos.push_back(t.energia);
      e.media_c1 += t.c1;
    }
  e.media_c1 /= e.tramas;
  return e;
}

void escribe_parametros(const std::string &ruta, const std::vector<float> &estaticos) {
  std::ofstream f(ruta, std::ios::binary);
  const int32_t n = kN;
  f.write(reinterpret_cast<const char *>(&n), sizeof n);
  f.write(reinterpret_cast<const char *>(estaticos.data()),
          static_cast<std::streamsize>(sizeof(float) * estaticos.size()));
}

// The standard hand-made set-up with 37-dimensional models whose c1 means sit where the
// utterance's mean-subtracted cepstra are, as models trained on such observations do.
std::string prepara(Escenario &esc, const Enunciado &e) {
  esc.dimension = kD;
  for (auto &m : esc.modelos)
    for (auto &estado : m.estados) estado.media -= e.media_c1;
  return esc.escribe_todo("1\nae ou ");
}

struct Salida {
  std::vector<int> fronteras;
  std::vector<float> palabras, fonemas, observaciones, energias;
  std::vector<std::string> competidores;
};

// Verifies `estaticos` with the subtraction set to `restar` and collects everything the
// application and the scoring see.
Salida verifica(Escenario &esc, const std::string &flags, const std::vector<float> &estaticos,
                bool restar) {
  escribe_parametros(esc.dir / "params.prm", estaticos);
  Verificador v;
  Salida s;
  EXPECT_EQ(inicializa_UV(&v.c, flags.c_str()), 0);
  if (!v.c.trabajo) return s;
  v.c.trabajo->restar_media_enunciado = restar;
  EXPECT_EQ(calcula_confidencia(&v.c), 0);
  const ResultadoUV *r = v.c.resultado;
  if (!r) return s;
  const int palabras = r->num_palabras[0];
  s.fronteras.assign(r->fronteras[0], r->fronteras[0] + palabras + 1);
  for (int p = 0; p < palabras; ++p) {
    s.palabras.push_back(r->puntuaciones[0][p]);
    const PalabraUV &pal = v.c.vocabulario.palabras[r->palabras[0][p]];
    for (int f = 0; f < pal.num_fonemas; ++f) {
      s.fonemas.push_back(r->puntuaciones_fonema[0][p][f]);
      s.competidores.emplace_back(r->competidores[0][p][f]);
    }
  }
  const int tramas = v.c.param.num_observaciones;
  s.observaciones.assign(v.c.param.observaciones, v.c.param.observaciones + tramas * kD);
  s.energias.assign(v.c.param.energias, v.c.param.energias + tramas);
  libera_resultado(v.c.resultado, v.c.vocabulario.palabras);
  v.c.resultado = nullptr;
  return s;
}

// The same alignment, competitors, word and phone scores (within `tolerancia`).
void espera_iguales(const Salida &a, const Salida &b, double tolerancia) {
  EXPECT_EQ(a.fronteras, b.fronteras);
  EXPECT_EQ(a.competidores, b.competidores);
  ASSERT_EQ(a.palabras.size(), b.palabras.size());
  for (size_t i = 0; i < a.palabras.size(); ++i) EXPECT_NEAR(a.palabras[i], b.palabras[i], tolerancia);
  ASSERT_EQ(a.fonemas.size(), b.fonemas.size());
  for (size_t i = 0; i < a.fonemas.size(); ++i) EXPECT_NEAR(a.fonemas[i], b.fonemas[i], tolerancia);
}

std::vector<float> desplazado(const Enunciado &e, const std::vector<float> &offset) {
  std::vector<float> x = e.estaticos;
  for (int t = 0; t < e.tramas; ++t)
    for (int k = 0; k < kN - 1; ++k) x[static_cast<size_t>(t) * kN + k] += offset[k];
  return x;
}

TEST(MediaDelEnunciado, UnDesplazamientoConstanteDeLosCepstrosNoCambiaLaVerificacion) {
  const Enunciado e = dos_palabras();
  Escenario esc;
  const std::string flags = prepara(esc, e);
  const Salida base = verifica(esc, flags, e.estaticos, true);
  // The fixture itself: with the mean taken off, the words align and the phones of the first
  // word fit their own models, so the cases below compare a meaningful verification. (The
  // second word's span begins at the pause before it, which its first phone has to take.)
  ASSERT_EQ(base.fronteras, (std::vector<int>{10, 26, 47}));
  ASSERT_EQ(base.fonemas.size(), 4u);
  EXPECT_GT(base.fonemas[0], 1.0f);
  EXPECT_GT(base.fonemas[1], 1.0f);
  EXPECT_EQ(base.competidores[0], "a");
  EXPECT_EQ(base.competidores[1], "e");

  const struct Caso {
    const char *nombre;
    std::vector<float> offset;  // per cepstrum c1..c12
  } casos[] = {
      {"c1 +3", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"todos, signos mezclados",
       {2.5f, -1, 0.75f, -0.5f, 4, -3, 0.25f, 1, -2, 0.5f, -0.125f, 6}},
      {"grande", {-40, 40, -40, 40, -40, 40, -40, 40, -40, 40, -40, 40}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const Salida s = verifica(esc, flags, desplazado(e, c.offset), true);
    espera_iguales(s, base, 1e-3);
    ASSERT_EQ(s.observaciones.size(), base.observaciones.size());
    for (size_t i = 0; i < s.observaciones.size(); ++i)
      ASSERT_NEAR(s.observaciones[i], base.observaciones[i], 1e-4) << "valor " << i;
  }
}

TEST(MediaDelEnunciado, SinLaSustraccionElDesplazamientoCambiaLasPuntuaciones) {
  // The same shifted file with the subtraction off: the a-part now sits on the model of e, so
  // the first phone loses to a competitor. This is what the subtraction protects against.
  const Enunciado e = dos_palabras();
  Escenario esc;
  const std::string flags = prepara(esc, e);
  const Salida con = verifica(esc, flags, desplazado(e, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true);
  const Salida sin = verifica(esc, flags, desplazado(e, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false);
  ASSERT_EQ(con.fonemas.size(), 4u);
  ASSERT_EQ(sin.fonemas.size(), 4u);
  EXPECT_GT(con.fonemas[0], 0.0f);
  EXPECT_LT(sin.fonemas[0], 0.0f);
  EXPECT_NE(sin.competidores[0], "a");
}

TEST(MediaDelEnunciado, ElTerminoDeEnergiaQuedaComoEnElFichero) {
  // Only the cepstra lose their mean: the energy terms the verifier keeps are the file's, and
  // an energy offset is not taken off. Away from the utterance's edges the energy delta does not
  // see a constant; at the start it meets the zero frames before the utterance, so observation 0
  // (the delta of frame -1: (e0 + 2 e1) / 10) rises by (20 + 40) / 10.
  const Enunciado e = dos_palabras();
  Escenario esc;
  const std::string flags = prepara(esc, e);
  std::vector<float> mas_energia = e.estaticos;
  for (int t = 0; t < e.tramas; ++t) mas_energia[static_cast<size_t>(t) * kN + kN - 1] += 20;
  const Salida base = verifica(esc, flags, e.estaticos, true);
  const Salida s = verifica(esc, flags, mas_energia, true);
  ASSERT_EQ(static_cast<int>(base.energias.size()), e.tramas);
  ASSERT_EQ(static_cast<int>(s.energias.size()), e.tramas);
  for (int t = 0; t < e.tramas; ++t) {
    EXPECT_EQ(base.energias[t], e.estaticos[static_cast<size_t>(t) * kN + kN - 1]) << t;
    EXPECT_EQ(s.energias[t], base.energias[t] + 20) << t;
  }
  EXPECT_NEAR(s.observaciones[kN - 1], base.observaciones[kN - 1] + 6, 1e-4);
  for (int t = 4; t < e.tramas - 2; ++t)
    EXPECT_NEAR(s.observaciones[static_cast<size_t>(t) * kD + kN - 1],
                base.observaciones[static_cast<size_t>(t) * kD + kN - 1], 1e-4)
        << t;
}

// Heard through a narrow band, the answer's spectral tilt weighs less: with -Y K an utterance
// whose mean second cepstrum lies below the narrow-band mark is scored as if every Gaussian's
// static and delta c1 variances were K times larger, and any other utterance as without -Y.
// Each utterance is the same one with a constant offset on c2, which the mean subtraction
// takes off again, so only the band seen in the file differs.
std::vector<float> con_c2(const Enunciado &e, float c2) {
  std::vector<float> offset(kN - 1, 0.0f);
  offset[1] = c2;
  return desplazado(e, offset);
}

// The same set-up's model file with both tilt variances multiplied by `factor`.
void inclina_modelos(const std::filesystem::path &ruta, double factor) {
  std::ifstream in(ruta);
  std::string linea, salida;
  while (std::getline(in, linea)) {
    if (linea.rfind("VAR_C", 0) == 0) {
      std::istringstream campos(linea.substr(5));
      std::vector<double> v;
      for (double x; campos >> x;) v.push_back(x);
      v[0] *= factor;
      v[kN] *= factor;
      linea = "VAR_C";
      for (double x : v) linea += " " + std::to_string(x);
    }
    salida += linea + "\n";
  }
  in.close();
  std::ofstream(ruta) << salida;
}

TEST(BandaEstrecha, LaInclinacionPesaMenosSoloSiElEnunciadoEsDeBandaEstrecha) {
  const Enunciado e = dos_palabras();
  Escenario esc;
  const std::string flags = prepara(esc, e);
  Escenario con_y;
  con_y.extra_flags = "-Y 4\n";
  const std::string flags_y = prepara(con_y, e);
  Escenario inclinado;
  const std::string flags_inclinado = prepara(inclinado, e);
  inclina_modelos(inclinado.dir / "modelos.cdhmm", 4);

  const Salida ancha = verifica(esc, flags, e.estaticos, true);
  const Salida ancha_y = verifica(con_y, flags_y, e.estaticos, true);
  const Salida como_modelos = verifica(inclinado, flags_inclinado, e.estaticos, true);
  // The fixture decides on c1, so the weight shows in the scores.
  ASSERT_EQ(ancha.palabras.size(), 2u);
  ASSERT_GT(std::fabs(como_modelos.palabras[0] - ancha.palabras[0]), 0.01);

  const struct Caso {
    const char *nombre;
    float c2;             // offset on the second cepstrum (its mean without it is near 0)
    bool estrecha;        // scored with the tilt weighed a quarter
  } casos[] = {
      {"banda ancha", 0, false},
      {"justo por encima de la marca", -3.6f, false},
      {"justo por debajo", -4.4f, true},
      {"canal telefonico", -6, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::vector<float> x = con_c2(e, c.c2);
    espera_iguales(verifica(con_y, flags_y, x, true), c.estrecha ? como_modelos : ancha, 1e-4);
    // Without -Y the band changes nothing.
    espera_iguales(verifica(esc, flags, x, true), ancha, 1e-4);
  }
  espera_iguales(ancha_y, ancha, 1e-4);
}

}  // namespace
