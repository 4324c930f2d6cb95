// State log-likelihood in the summed and the maximum form, against values worked out by hand,
// and the shared per-model-state cell that the decoder reads through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "modelos.h"
#include "verosimilitud.h"

using namespace sendrel;

namespace {

// Models loaded from text, released at the end.
struct Modelos {
  TablaUnidades *u = nullptr;
  ModeloHMM *m = nullptr;
  Modelos(const std::string &unidades, const std::string &texto) {
    u = lee_unidades_texto(unidades);
    EXPECT_NE(u, nullptr);
    if (u) {
      EXPECT_EQ(lee_modelos_texto(texto, u, &m), ErrorModelos::ninguno);
    }
  }
  ~Modelos() {
    if (u) libera_modelos(m, u->num_modelos);
    libera_unidades(u);
  }
  const MezclaGauss &mezcla(int modelo, int estado) const {
    return *m[modelo].estados[estado].mezcla;
  }
};

// One state, two Gaussians, D = 2: weights 0.25 / 0.75, means (1, -1) / (0, 2), variances
// (0.5, 2) / (1, 0 -> floored to 0.0001).
const char kDosGaussianas[] =
    "CDHMM 1 DIMENSION 2 MODELOS 1 UNIDAD a TRANS 1 1 ESTADO 0 MEZCLAS 2 "
    "PESOS_C 0.25 0.75 MEDIAS_C 1 -1 0 2 VAR_C 0.5 2 1 0";

TEST(Verosimilitud, AmbasFormasContraValoresCalculadosAMano) {
  // cte_0 = 1/(2 pi) = 0.1591549, cte_1 = 1/(2 pi 0.01) = 15.91549.
  // x = (0.5, 0): d_0 = 0.25/0.5 + 1/2 = 1; d_1 = 0.25 + 4/0.0001, so g_1 is floored to 1e-305.
  //   sum: log10(0.25 * 0.1591549 e^-0.5) = -1.617387
  //   max: log10(0.1591549) - 0.217145 + log10(0.25) = -1.617385
  // x = (0.5, 1.99): d_0 = 0.5 + 2.99^2/2 = 4.97005, d_1 = 0.25 + 1 = 1.25; both count in the sum.
  //   sum: log10(0.25 * 0.1591549 e^-2.485025 + 0.75 * 15.91549 e^-0.625) = 0.805673
  //   max: Gaussian 1: log10(15.91549) - 0.217145 * 1.25 + log10(0.75) = 0.805450
  // x = the first mean: d_0 = 0, g_1 floored: log10(0.25 * 0.1591549) = -1.400240 both ways.
  struct Caso {
    float x[2];
    float suma, max;
  };
  const Caso casos[] = {
      {{0.5f, 0.0f}, -1.617387f, -1.617385f},
      {{0.5f, 1.99f}, 0.805673f, 0.805450f},
      {{1.0f, -1.0f}, -1.400240f, -1.400240f},
  };
  Modelos mod("a a", kDosGaussianas);
  const MezclaGauss &m = mod.mezcla(0, 0);
  for (const Caso &c : casos) {
    SCOPED_TRACE(testing::Message() << c.x[0] << ", " << c.x[1]);
    EXPECT_NEAR(log_verosimilitud_suma(m, c.x), c.suma, 2e-5);
    EXPECT_NEAR(log_verosimilitud_max(m, c.x), c.max, 2e-5);
    EXPECT_EQ(log_verosimilitud(m, c.x, 1), log_verosimilitud_suma(m, c.x));
    EXPECT_EQ(log_verosimilitud(m, c.x, 0), log_verosimilitud_max(m, c.x));
  }
}

TEST(Verosimilitud, SumaSinExpPorGaussianaContraLaReferenciaEnDoble) {
  // The summed form against log10(sum_m w_m max(cte_m e^(-d_m/2), 1e-305)) worked out in double
  // with the library's exp and log: mixtures of every size around the 16-Gaussian block,
  // observations near the means, between them, far from some and far from all (the floor).
  std::mt19937 azar(23);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::uniform_real_distribution<float> uniforme(0.05f, 1.0f);
  for (int k : {1, 2, 8, 15, 16, 17, 33, 40}) {
    const int d = 37;
    std::string texto = "CDHMM 1 DIMENSION 37 MODELOS 1 UNIDAD a TRANS 1 1 ESTADO 0 MEZCLAS " +
                        std::to_string(k) + " PESOS_C";
    for (int g = 0; g < k; ++g) texto += " " + std::to_string(uniforme(azar) / k);
    texto += " MEDIAS_C";
    for (int i = 0; i < k * d; ++i) texto += " " + std::to_string(3.0f * normal(azar));
    texto += " VAR_C";
    for (int i = 0; i < k * d; ++i) texto += " " + std::to_string(0.2f + uniforme(azar));
    Modelos mod("a a", texto);
    const MezclaGauss &m = mod.mezcla(0, 0);
    for (float lejania : {0.0f, 0.3f, 1.0f, 3.0f, 30.0f, 3000.0f}) {
      SCOPED_TRACE(testing::Message() << k << " Gaussians, " << lejania);
      std::vector<float> x(d);
      for (int j = 0; j < d; ++j) x[j] = m.gauss[k / 2].medias[j] + lejania * normal(azar);
      double suma = 0.0;
      for (int g = 0; g < k; ++g) {
        const float dist = distancia_gauss(x.data(), m.gauss[g].medias, m.gauss[g].inv_varianzas, d);
        suma += m.pesos[g] * std::max(std::exp(m.ln_cte_gauss[g] - 0.5 * dist), 1e-305);
      }
      const double esperado = std::log10(suma);
      EXPECT_NEAR(log_verosimilitud_suma(m, x.data()), esperado, 2e-6 * std::fabs(esperado) + 1e-5);
    }
  }
}

TEST(Verosimilitud, ConUnaGaussianaLasFormasDifierenSoloEnLaConstanteYElSuelo) {
  Modelos mod("a a",
              "CDHMM 1 DIMENSION 3 MODELOS 1 UNIDAD a TRANS 1 1 ESTADO 0 MEZCLAS 1 "
              "PESOS_C 0.4 MEDIAS_C 0.1 -0.2 0.3 VAR_C 0.7 1.3 2.1");
  const MezclaGauss &m = mod.mezcla(0, 0);
  // Near the mean the only difference is d * (0.217145 - 0.5 log10 e), a little below zero.
  for (float desplazamiento : {0.0f, 0.5f, 2.0f, 10.0f}) {
    SCOPED_TRACE(desplazamiento);
    const float x[3] = {0.1f + desplazamiento, -0.2f - desplazamiento, 0.3f};
    float d = distancia_gauss(x, m.gauss[0].medias, m.gauss[0].inv_varianzas, 3);
    double diferencia = d * (0.217145 - 0.5 / std::log(10.0));
    float suma = log_verosimilitud_suma(m, x);
    EXPECT_NEAR(suma - log_verosimilitud_max(m, x), diferencia, 2e-6 * std::fabs(suma) + 2e-6);
  }
  // Far away g is floored at 1e-305 in the summed form only.
  const float lejos[3] = {1000.0f, 1000.0f, 1000.0f};
  EXPECT_NEAR(log_verosimilitud_suma(m, lejos), std::log10(0.4) - 305.0, 1e-3);
  EXPECT_LT(log_verosimilitud_max(m, lejos), -100000.0f);
}

TEST(Verosimilitud, FormaMaximaLejosDeTodasLasGaussianas) {
  // Every score is far below -1e10: the best Gaussian is still found (the second, nearer one),
  // and its weight is the one added.
  Modelos mod("a a",
              "CDHMM 1 DIMENSION 1 MODELOS 1 UNIDAD a TRANS 1 1 ESTADO 0 MEZCLAS 3 "
              "PESOS_C 0.2 0.5 0.3 MEDIAS_C -1e6 1e6 -2e6 VAR_C 0.0001 0.0001 0.0001");
  const MezclaGauss &m = mod.mezcla(0, 0);
  const float x[1] = {3e6f};
  float d1 = distancia_gauss(x, m.gauss[1].medias, m.gauss[1].inv_varianzas, 1);
  float esperado = m.log_cte_gauss[1] - 0.217145f * d1 + std::log10(0.5f);
  EXPECT_LT(esperado, -1e10f);
  EXPECT_FLOAT_EQ(log_verosimilitud_max(m, x), esperado);
}

TEST(Verosimilitud, EmpateEnLaFormaMaximaTomaLaPrimera) {
  Modelos mod("a a",
              "CDHMM 1 DIMENSION 2 MODELOS 1 UNIDAD a TRANS 1 1 ESTADO 0 MEZCLAS 2 "
              "PESOS_C 0.1 0.9 MEDIAS_C 1 1 1 1 VAR_C 1 1 1 1");
  const MezclaGauss &m = mod.mezcla(0, 0);
  const float x[2] = {0.0f, 2.0f};
  float s = m.log_cte_gauss[0] - 0.217145f * 2.0f;
  EXPECT_FLOAT_EQ(log_verosimilitud_max(m, x), s + std::log10(0.1f));
}

TEST(Verosimilitud, DistanciaEnCualquierDimension) {
  // The blocked kernel against a plain double sum, for every length around the block width.
  for (int d = 1; d <= 41; ++d) {
    SCOPED_TRACE(d);
    std::vector<float> x(d), mu(d), lam(d);
    double esperado = 0.0;
    for (int j = 0; j < d; ++j) {
      x[j] = 0.3f * j - 2.0f;
      mu[j] = 0.1f * (j % 5) - 0.7f;
      lam[j] = 0.5f + 0.05f * j;
      esperado += static_cast<double>(x[j] - mu[j]) * (x[j] - mu[j]) * lam[j];
    }
    EXPECT_NEAR(distancia_gauss(x.data(), mu.data(), lam.data(), d), esperado,
                1e-5 * esperado + 1e-6);
  }
}

// A mixture of k Gaussians of dimension d with random means, inverse variances, weights and
// constants (what the loader computes from them does not matter here).
using Mezcla = std::unique_ptr<MezclaGauss, void (*)(void *)>;
Mezcla mezcla_al_azar(int k, int d, std::mt19937 &azar) {
  Mezcla m(crea_mezcla(k, d), std::free);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::uniform_real_distribution<float> uniforme(0.05f, 4.0f);
  for (int g = 0; g < k; ++g) {
    m->log_pesos[g] = -uniforme(azar);
    m->log_cte_gauss[g] = 5.0f * normal(azar);
    m->ln_cte_gauss[g] = 2.302585 * m->log_cte_gauss[g];
    for (int j = 0; j < d; ++j) {
      m->gauss[g].medias[j] = 2.0f * normal(azar);
      m->gauss[g].inv_varianzas[j] = uniforme(azar);
    }
  }
  return m;
}

TEST(Verosimilitud, LosNucleosRapidosDanLosMismosBitsQueElPortable) {
  // Every size around the 8-Gaussian register and the 16-Gaussian block, dimensions around the
  // 8-float register (37 is the shipped models'), observations near a mean and far from all; and
  // mixtures taken several at a time, in every order of sizes, against one by one.
  std::mt19937 azar(7);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  for (int d : {1, 5, 8, 13, 16, 37, 40}) {
    std::vector<Mezcla> mezclas;
    for (int k : {1, 3, 7, 8, 9, 15, 16, 17, 33, 8, 8, 8}) mezclas.push_back(mezcla_al_azar(k, d, azar));
    std::vector<const MezclaGauss *> lista;
    for (const Mezcla &m : mezclas) lista.push_back(m.get());
    for (float lejania : {0.0f, 0.5f, 3.0f, 300.0f}) {
      SCOPED_TRACE(testing::Message() << "d " << d << ", " << lejania);
      std::vector<float> x(d);
      for (int j = 0; j < d; ++j) x[j] = mezclas[3]->gauss[2].medias[j] + lejania * normal(azar);
      for (const Mezcla &m : mezclas) {
        SCOPED_TRACE(m->num_gauss);
        EXPECT_EQ(log_verosimilitud_suma(*m, x.data()), log_verosimilitud_suma_portable(*m, x.data()));
        EXPECT_EQ(log_verosimilitud_max(*m, x.data()), log_verosimilitud_max_portable(*m, x.data()));
      }
      for (int suma : {1, 0}) {
        for (int inicio = 0; inicio < 4; ++inicio) {
          std::vector<const MezclaGauss *> orden(lista.begin() + inicio, lista.end());
          std::reverse(orden.begin(), orden.begin() + inicio);
          std::vector<float> juntas(orden.size());
          log_verosimilitudes(orden.data(), int(orden.size()), x.data(), juntas.data(), suma);
          for (size_t i = 0; i < orden.size(); ++i)
            EXPECT_EQ(juntas[i], log_verosimilitud(*orden[i], x.data(), suma)) << i;
        }
      }
    }
  }
}

TEST(Verosimilitud, LaCeldaCompartidaSeCalculaUnaVezPorTrama) {
  // Units "S" and "#" share model "sil"; "a" has its own.
  Modelos mod("a a\nS sil\n# sil\n",
              "CDHMM 1 DIMENSION 2 MODELOS 2 "
              "UNIDAD a TRANS 2 0.5 0.5 0 1 "
              "ESTADO 1 MEZCLAS 1 PESOS_C 1 MEDIAS_C 1 1 VAR_C 1 1 "
              "ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 0 0 VAR_C 1 1 "
              "UNIDAD sil TRANS 1 1 ESTADO 0 MEZCLAS 1 PESOS_C 1 MEDIAS_C 3 3 VAR_C 2 2");
  TablaUnidades &u = *mod.u;
  ASSERT_EQ(u.num_caches, 3);
  const EstadoHMM &sil_S = mod.m[u.indice_modelo[1]].estados[0];
  const EstadoHMM &sil_almohadilla = mod.m[u.indice_modelo[2]].estados[0];
  EXPECT_EQ(sil_S.cache, sil_almohadilla.cache);

  const float x[2] = {0.5f, 0.5f};
  const float y[2] = {3.0f, 3.0f};
  for (int suma : {1, 0}) {
    SCOPED_TRACE(suma);
    reinicia_verosimilitudes(&u);
    float v = verosimilitud_estado(sil_S, x, suma);
    EXPECT_EQ(v, log_verosimilitud(*sil_S.mezcla, x, suma));
    EXPECT_EQ(*sil_S.cache, v);
    // Within the frame the stored value is returned, whatever the observation.
    EXPECT_EQ(verosimilitud_estado(sil_almohadilla, y, suma), v);
    // Other states keep their empty cells.
    EXPECT_EQ(*mod.m[0].estados[0].cache, sin_calcular);
    verosimilitud_estado(mod.m[0].estados[1], x, suma);
    // The reset empties every cell; the next frame computes again.
    reinicia_verosimilitudes(&u);
    for (int i = 0; i < u.num_caches; ++i) EXPECT_EQ(u.caches[i], sin_calcular);
    EXPECT_EQ(verosimilitud_estado(sil_almohadilla, y, suma),
              log_verosimilitud(*sil_S.mezcla, y, suma));
  }
  // A reset through a context, and of a context without models.
  RecoInfo ri{};
  ri.unidades = &u;
  reinicia_verosimilitudes(&ri);
  EXPECT_EQ(*sil_S.cache, sin_calcular);
  RecoInfo vacio{};
  reinicia_verosimilitudes(&vacio);
}

TEST(Verosimilitud, ValoresDelModeloDeDimension37) {
  // Summed and maximum forms agree closely at a Gaussian's mean of the D = 37 fixture (the
  // other Gaussian adds little there), and both are finite.
  Modelos mod("", [] {
    std::string t;
    lee_fichero_entero((std::string(ZUVELA_FIXTURES) + "/modelos/fonemas37.cdhmm").c_str(), t);
    return t;
  }());
  ASSERT_NE(mod.m, nullptr);
  for (int i = 0; i < mod.u->num_modelos; ++i) {
    const MezclaGauss &m = mod.mezcla(i, 0);
    const float *x = m.gauss[0].medias;
    float suma = log_verosimilitud_suma(m, x), max = log_verosimilitud_max(m, x);
    EXPECT_TRUE(std::isfinite(suma));
    EXPECT_GE(suma, max - 1e-3f);  // the sum over Gaussians is never below the best term
    EXPECT_NEAR(suma, m.log_cte_gauss[0] + m.log_pesos[0], 1.0f);
  }
}

}  // namespace
