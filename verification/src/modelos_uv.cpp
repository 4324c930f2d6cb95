// The model file, read with the verifier's own rules: reals in double precision, every model
// placed at the unit of its own name (every "b" written "B"), variances floored at 0.00001,
// weights at 0.0001, a transition of exactly 0 read as 0.001.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

// Limits that keep a malformed file from asking for absurd allocations.
constexpr int kMaxDimension = 1024;
// Bounds the TRANS matrix to 64 x 64 = 4096 reals, since lee_modelo reads n * n of them before it
// allocates any state.
constexpr int kMaxEstados = 64;
constexpr int kMaxGaussianas = 4096;

constexpr double kLnRaiz2Pi = 0.918938533;  // ln(2 pi) / 2

// A probability of 0 becomes kImposible instead of minus infinity, so sums of log scores stay
// finite.
double log10_seguro(double p) { return p > 0 ? std::log10(p) : kImposible; }

// gauss[0].media is the start of the block that holds the means and inverse variances of the whole
// mixture, and the other Gaussians only point into it. It has to be freed before the gauss array
// that stores the pointer. Resetting the state makes a repeated call free nothing.
void libera_estado(EstadoUV &estado) {
  if (estado.mezcla.gauss) std::free(estado.mezcla.gauss[0].media);  // one block per mixture
  std::free(estado.mezcla.gauss);
  std::free(estado.trans);
  estado = EstadoUV{};
}

// Works on half-built models too: the state array comes zeroed from calloc, so states not reached
// yet hold null pointers.
void libera_modelo(ModeloUV &modelo) {
  if (modelo.estados)
    for (int i = 0; i < modelo.num_estados; ++i) libera_estado(modelo.estados[i]);
  std::free(modelo.estados);
  modelo = ModeloUV{};
}

// Single-pass reader over the file's tokens. It keeps only a view of the text, which must outlive
// it, and writes into a zeroed table owned by the caller. When lee fails, models already placed
// stay in that table for the caller to release.
class LectorModelos {
 public:
  LectorModelos(std::string_view texto, const UnidadesUV &unidades, ModeloUV *modelos)
      : tokens_(texto), unidades_(unidades), modelos_(modelos) {}

  bool lee() {
    int version, num_modelos;
    // Version 1 is the only layout there is.
    if (!palabra("CDHMM") || !entero(version) || version != 1) return false;
    if (!palabra("DIMENSION") || !entero(dimension_)) return false;
    if (dimension_ < 1 || dimension_ > kMaxDimension) return false;
    if (!palabra("MODELOS") || !entero(num_modelos) || num_modelos < 0) return false;
    for (int k = 0; k < num_modelos; ++k)
      if (!lee_modelo()) return false;
    return true;
  }

  // Prints the position where reading stopped; -1 marks a level not entered. A bad mean in
  // Gaussian 3 of state 1 prints the unit's index, then 1 and 3.
  void informa() const {
    std::printf("Ha habido un error de lectura u otra cosa en fonema %d %d %d\n", unidad_, estado_,
                gauss_);
  }

  // Tells lee_modelos to leave out informa's message, because busca_unidad has already been asked
  // to print its own.
  bool unidad_desconocida() const { return unidad_desconocida_; }

 private:
  bool palabra(const char *clave) {
    std::string_view t;
    return tokens_.siguiente(t) && t == clave;
  }
  bool entero(int &v) {
    std::string_view t;
    return tokens_.siguiente(t) && a_entero(t, v);
  }
  bool real(double &v) {
    std::string_view t;
    return tokens_.siguiente(t) && a_real(t, v);
  }
  // Grows with the tokens actually read, so a large count over a short text fails at the missing
  // token without reserving room for the rest.
  bool reales(size_t n, std::vector<double> &v) {
    v.clear();
    for (size_t i = 0; i < n; ++i) {
      double x;
      if (!real(x)) return false;
      v.push_back(x);
    }
    return true;
  }

  // Builds the model in a local record and places it in the table only once it is complete, so a
  // failure midway leaves the unit's earlier entry untouched.
  bool lee_modelo() {
    unidad_ = estado_ = gauss_ = -1;
    std::string_view nombre_tok;
    if (!palabra("UNIDAD") || !tokens_.siguiente(nombre_tok)) return false;
    std::string nombre(nombre_tok);
    for (char &c : nombre)
      if (c == 'b') c = 'B';
    int u = busca_unidad(unidades_, nombre, true);
    if (u < 0) {
      unidad_desconocida_ = true;
      return false;
    }
    unidad_ = u;
    int n;
    if (!palabra("TRANS") || !entero(n) || n < 1 || n > kMaxEstados) return false;
    std::vector<double> matriz;
    if (!reales(static_cast<size_t>(n) * n, matriz)) return false;
    for (double p : matriz)
      if (!(p >= 0.0 && p <= 1.0)) return false;  // transitions are probabilities

    ModeloUV modelo{};
    copia_texto(modelo.nombre, VESQUIL_LONG_MODELO, nombre);
    modelo.num_estados = n;
    modelo.dimension = dimension_;
    modelo.estados = static_cast<EstadoUV *>(std::calloc(n, sizeof(EstadoUV)));
    if (!modelo.estados) return false;
    bool bien = lee_transiciones(modelo, matriz);
    std::vector<bool> leido(n, false);
    for (int k = 0; bien && k < n; ++k) bien = lee_estado(modelo, leido);
    // Exactly n blocks are read, so a repeated index means another is missing: with n = 3, blocks
    // 0, 1, 1 leave state 2 unread and the model is rejected.
    for (int k = 0; bien && k < n; ++k) bien = leido[k];  // every state needs its block
    if (!bien) {
      libera_modelo(modelo);
      return false;
    }
    // A unit named twice keeps the later model.
    libera_modelo(modelos_[u]);
    // The struct copy hands the state array over to the table, so the local record must not be
    // released after this.
    modelos_[u] = modelo;
    return true;
  }

  // Stores log10 values, while ln_densidad returns natural logs. Rows are not renormalised after a
  // 0 is raised to 0.001. A p_ii of 0.6 gives auto_trans -0.222 and salida -0.398; a p_ii of 1
  // gives 0 and kImposible, a state that cannot be left.
  bool lee_transiciones(ModeloUV &modelo, const std::vector<double> &matriz) {
    int n = modelo.num_estados;
    for (int i = 0; i < n; ++i) {
      EstadoUV &e = modelo.estados[i];
      e.trans = static_cast<double *>(std::malloc(sizeof(double) * n));
      if (!e.trans) return false;
      for (int j = 0; j < n; ++j) {
        double p = matriz[static_cast<size_t>(i) * n + j];
        if (p == 0.0) p = 0.001;
        e.trans[j] = log10_seguro(p);
      }
      double pii = matriz[static_cast<size_t>(i) * n + i];
      if (pii == 0.0) pii = 0.001;
      e.auto_trans = log10_seguro(pii);
      e.salida = log10_seguro(1.0 - pii);
    }
    return true;
  }

  bool lee_estado(ModeloUV &modelo, std::vector<bool> &leido) {
    int indice, k;
    estado_ = -1;
    gauss_ = -1;
    if (!palabra("ESTADO") || !entero(indice) || indice < 0 || indice >= modelo.num_estados)
      return false;
    estado_ = indice;
    if (!palabra("MEZCLAS") || !entero(k) || k < 1 || k > kMaxGaussianas) return false;
    std::vector<double> pesos, medias, varianzas;
    if (!palabra("PESOS_C") || !reales(k, pesos)) return false;
    size_t kd = static_cast<size_t>(k) * dimension_;
    if (!palabra("MEDIAS_C")) return false;
    // The member itself is the loop counter, so a failed read leaves the offending Gaussian's
    // number for informa.
    for (gauss_ = 0; gauss_ < k; ++gauss_)
      for (int d = 0; d < dimension_; ++d) {
        double x;
        if (!real(x)) return false;
        medias.push_back(x);
      }
    gauss_ = -1;
    if (!palabra("VAR_C")) return false;
    for (gauss_ = 0; gauss_ < k; ++gauss_)
      for (int d = 0; d < dimension_; ++d) {
        double x;
        if (!real(x)) return false;
        varianzas.push_back(x);
      }
    gauss_ = -1;

    EstadoUV &e = modelo.estados[indice];
    if (leido[indice]) {  // a state block given twice: the later one holds
      std::free(e.mezcla.gauss[0].media);
      std::free(e.mezcla.gauss);
      e.mezcla = MezclaUV{};
    }
    auto *gauss = static_cast<GaussianaUV *>(std::calloc(k, sizeof(GaussianaUV)));
    auto *bloque = static_cast<double *>(std::malloc(sizeof(double) * 2 * kd));
    if (!gauss || !bloque) {
      std::free(gauss);
      std::free(bloque);
      return false;
    }
    for (int m = 0; m < k; ++m) {
      GaussianaUV &g = gauss[m];
      // Each Gaussian takes 2 * dimension_ doubles, means first. With dimension 37, the means of
      // Gaussian 2 start at 148 and its inverse variances at 185.
      g.media = bloque + static_cast<size_t>(2 * m) * dimension_;
      g.inv_varianza = g.media + dimension_;
      g.peso = pesos[m] > 0.0001 ? pesos[m] : 0.0001;
      double suma_ln_var = 0;
      for (int d = 0; d < dimension_; ++d) {
        size_t i = static_cast<size_t>(m) * dimension_ + d;
        double var = varianzas[i] > 0.00001 ? varianzas[i] : 0.00001;
        suma_ln_var += std::log(var);
        double inv = 1.0 / var;
        g.media[d] = medias[i];
        // This floor acts only on variances above 1e7; log_cte still uses the variance itself.
        g.inv_varianza[d] = inv > 1e-7 ? inv : 1e-7;
      }
      // Everything in ln(w N(x)) that does not depend on x, computed once so that each frame only
      // needs the squared distance.
      g.log_cte = std::log(g.peso) - 0.5 * suma_ln_var - dimension_ * kLnRaiz2Pi;
    }
    e.mezcla.num_gauss = k;
    e.mezcla.gauss = gauss;
    leido[indice] = true;
    return true;
  }

  Tokens tokens_;
  const UnidadesUV &unidades_;
  ModeloUV *modelos_;
  int dimension_ = 0;
  int unidad_ = -1, estado_ = -1, gauss_ = -1;
  bool unidad_desconocida_ = false;
};

}  // namespace

// The caller's pointer stays null unless the whole file was read; on success the caller owns the
// table and releases it with libera_modelos and the same unit count.
bool lee_modelos(const char *ruta, const UnidadesUV &unidades, ModeloUV *&modelos) {
  modelos = nullptr;
  std::string texto;
  if (!ruta || !*ruta || !lee_fichero(ruta, texto)) {
    std::printf("\n\t Error abriendo el fichero (o no esta creado) %s \n", ruta ? ruta : "");
    return false;
  }
  auto *tabla = static_cast<ModeloUV *>(std::calloc(unidades.num_unidades, sizeof(ModeloUV)));
  if (!tabla) return false;
  LectorModelos lector(texto, unidades, tabla);
  if (!lector.lee()) {
    if (!lector.unidad_desconocida()) lector.informa();
    libera_modelos(tabla, unidades.num_unidades);
    return false;
  }
  modelos = tabla;
  return true;
}

void libera_modelos(ModeloUV *modelos, int num_unidades) {
  if (!modelos) return;
  for (int u = 0; u < num_unidades; ++u) libera_modelo(modelos[u]);
  std::free(modelos);
}

// Needs at least one Gaussian, which lee_estado ensures, and a positive peso_inclinacion.
double ln_densidad(const EstadoUV &estado, int dimension, const float *x,
                   double peso_inclinacion) {
  // Summed in the log domain so that very sharp Gaussians cannot overflow: each term is
  // ln(w N(x)) raised to ln(1e-305), the floor of a weighted Gaussian.
  constexpr double kSuelo = -702.288453363184;  // ln(1e-305)
  const MezclaUV &mezcla = estado.mezcla;
  double terminos[64];
  std::vector<double> grande;
  double *a = terminos;
  if (mezcla.num_gauss > 64) {
    grande.resize(mezcla.num_gauss);
    a = grande.data();
  }
  // The tilt's variances times 1/p: each of the two squared distances weighs p, and each
  // Gaussian's normalising constant gains ln(p)/2 per dimension.
  const bool inclinada = peso_inclinacion != 1.0 && dimension >= 4;
  // With dimension = 3n-2 this is n, where reconstruye_observaciones puts the first cepstral
  // delta: 37 gives 13.
  const int delta_c1 = (dimension + 2) / 3;
  const double ln_peso = inclinada ? std::log(peso_inclinacion) : 0.0;
  double maximo = kSuelo;
  for (int m = 0; m < mezcla.num_gauss; ++m) {
    const GaussianaUV &g = mezcla.gauss[m];
    const double *mu = g.media;
    const double *lambda = g.inv_varianza;
    double d = 0;
    for (int j = 0; j < dimension; ++j) {
      double dif = static_cast<double>(x[j]) - mu[j];
      d += dif * dif * lambda[j];
    }
    double v = g.log_cte - 0.5 * d;
    if (inclinada) {
      const double d0 = static_cast<double>(x[0]) - mu[0];
      const double d1 = static_cast<double>(x[delta_c1]) - mu[delta_c1];
      // v already carries both distances in full, so the share 1-p is given back. With p = 0.25,
      // 0.375 of the 0.5 factor returns and 0.125 remains; ln_peso, -1.386, is ln(p)/2 for two
      // dimensions.
      v += 0.5 * (1.0 - peso_inclinacion) * (d0 * d0 * lambda[0] + d1 * d1 * lambda[delta_c1]) +
           ln_peso;
    }
    a[m] = v > kSuelo ? v : kSuelo;
    if (a[m] > maximo) maximo = a[m];
  }
  // The largest term contributes exp(0) = 1, so the sum is at least 1 and its logarithm never
  // negative. Two terms of -10 give -10 + ln 2 = -9.307.
  double suma = 0;
  for (int m = 0; m < mezcla.num_gauss; ++m) suma += std::exp(a[m] - maximo);
  return maximo + std::log(suma);
}

}  // namespace vesquil
