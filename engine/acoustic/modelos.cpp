#include "captura.h"
#include "modelos.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <numbers>
#include <string_view>

#include "modelos_cache.h"
#include "ruta_nativa.h"

namespace sendrel {

namespace {

bool es_blanco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whitespace-separated tokens over a text that ends in a NUL (a std::string), so that the
// number parsers can stop at the token's end without a copy.
class Escaner {
 public:
  explicit Escaner(const std::string &texto)
      : p_(texto.data()), fin_(texto.data() + texto.size()) {}

  bool siguiente(std::string_view &token) {
    while (p_ < fin_ && es_blanco(*p_)) ++p_;
    if (p_ == fin_) return false;
    const char *inicio = p_;
    while (p_ < fin_ && !es_blanco(*p_)) ++p_;
    token = std::string_view(inicio, p_ - inicio);
    return true;
  }

  // Upper bound of the tokens still to come: each takes a byte and a separator.
  int64_t tokens_restantes() const { return (fin_ - p_ + 1) / 2; }

  bool palabra_clave(const char *clave) {
    std::string_view t;
    return siguiente(t) && t == clave;
  }

  // An integer token (optional sign, digits, nothing else) that fits an int.
  bool entero(int64_t &valor) {
    std::string_view t;
    if (!siguiente(t)) return false;
    const char *a = t.data(), *b = t.data() + t.size();
    if (a < b && *a == '+') ++a;
    int v = 0;
    auto r = std::from_chars(a, b, v);
    if (r.ec != std::errc() || r.ptr != b) return false;
    valor = v;
    return true;
  }

  // A count in [minimo, maximo].
  bool cuenta(int64_t &valor, int64_t minimo, int64_t maximo) {
    return entero(valor) && valor >= minimo && valor <= maximo;
  }

  // A real as scanf "%f" reads it, the whole token, finite. Plain decimal numbers take the
  // fast correctly rounded path (from_chars); anything else it does not take (a '+' sign, hex,
  // values out of the float range, which "%f" turns into 0 or infinity) goes to strtof in the
  // C locale, whatever locale the program set. Both give the same float for the same text.
  bool real(float &valor) {
    std::string_view t;
    if (!siguiente(t)) return false;
    const char *fin = t.data() + t.size();
    auto r = std::from_chars(t.data(), fin, valor);
    if (r.ec == std::errc() && r.ptr == fin) return std::isfinite(valor);
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char *final = nullptr;
    // The token is followed by a blank or by the string's NUL, so strtof stops at its end.
    valor = c ? strtof_l(t.data(), &final, c) : std::strtof(t.data(), &final);
    return final == fin && std::isfinite(valor);
  }

 private:
  const char *p_;
  const char *fin_;
};

bool copia_nombre(std::string_view t, char *destino, int maximo) {
  if (t.size() > static_cast<size_t>(maximo)) return false;
  std::memcpy(destino, t.data(), t.size());
  destino[t.size()] = '\0';
  return true;
}

// The state block after its "ESTADO i": mixture, weights, means, variances, constants.
ErrorModelos lee_mezcla(Escaner &e, int d, MezclaGauss **salida) {
  int64_t k = 0;
  if (!e.palabra_clave("MEZCLAS")) return ErrorModelos::formato;
  // K weights and 2·K·D reals must still be in the text.
  if (!e.entero(k) || k < 1 || k * (2 * static_cast<int64_t>(d) + 1) > e.tokens_restantes())
    return ErrorModelos::formato;
  MezclaGauss *m = crea_mezcla(static_cast<int>(k), d);
  if (!m) return ErrorModelos::memoria;
  *salida = m;

  if (!e.palabra_clave("PESOS_C")) return ErrorModelos::formato;
  for (int g = 0; g < k; ++g) {
    float w;
    if (!e.real(w)) return ErrorModelos::formato;
    if (!(w > 0.0001)) w = suelo_peso_varianza;
    m->pesos[g] = w;
    m->log_pesos[g] = std::log10(w);
  }
  if (!e.palabra_clave("MEDIAS_C")) return ErrorModelos::formato;
  for (int g = 0; g < k; ++g)
    for (int j = 0; j < d; ++j)
      if (!e.real(m->gauss[g].medias[j])) return ErrorModelos::formato;

  // ln cte = -(D/2) ln 2pi - (1/2) sum ln var: summed in logs, so no product of D variances
  // overflows or underflows.
  const double ln_2pi = std::log(2.0 * std::numbers::pi);
  if (!e.palabra_clave("VAR_C")) return ErrorModelos::formato;
  for (int g = 0; g < k; ++g) {
    double suma_ln_var = 0.0;
    for (int j = 0; j < d; ++j) {
      float v;
      if (!e.real(v)) return ErrorModelos::formato;
      if (!(v > 0.0001)) v = suelo_peso_varianza;
      m->gauss[g].inv_varianzas[j] = 1.0f / v;
      suma_ln_var += std::log(static_cast<double>(v));
    }
    double ln_cte = -0.5 * d * ln_2pi - 0.5 * suma_ln_var;
    m->ln_cte_gauss[g] = ln_cte;
    m->cte_gauss[g] = std::exp(ln_cte);
    m->log_cte_gauss[g] = static_cast<float>(ln_cte / std::numbers::ln10);
  }
  return ErrorModelos::ninguno;
}

ErrorModelos lee_modelo(Escaner &e, int indice, int d, ModeloHMM &modelo, TablaUnidades *u) {
  std::string_view t;
  if (!e.palabra_clave("UNIDAD") || !e.siguiente(t)) return ErrorModelos::formato;
  // Model names are refused rather than cut beyond 19 characters: a cut name could match a
  // unit that names a different model.
  if (!copia_nombre(t, modelo.nombre, long_max_modelo)) return ErrorModelos::formato;
  modelo.dimension = d;
  for (int i = 0; i < u->num_unidades; ++i)
    if (std::strcmp(u->nombre_modelo[i], modelo.nombre) == 0) u->indice_modelo[i] = indice;

  int64_t n = 0;
  if (!e.palabra_clave("TRANS") || !e.entero(n) || n < 1 || n * n > e.tokens_restantes())
    return ErrorModelos::formato;
  modelo.estados = static_cast<EstadoHMM *>(std::calloc(n, sizeof(EstadoHMM)));
  if (!modelo.estados) return ErrorModelos::memoria;
  modelo.num_estados = static_cast<int>(n);

  for (int i = 0; i < n; ++i) {
    float *fila = static_cast<float *>(std::malloc(n * sizeof(float)));
    if (!fila) return ErrorModelos::memoria;
    modelo.estados[i].trans = fila;
    for (int j = 0; j < n; ++j) {
      float p;
      // A probability: 0 to 1.
      if (!e.real(p) || p < 0.0f || p > 1.0f) return ErrorModelos::formato;
      fila[j] = p == 0.0f ? sin_calcular : std::log10(p);
    }
  }
  // The state blocks may come in any order; each index exactly once.
  for (int b = 0; b < n; ++b) {
    int64_t s = 0;
    if (!e.palabra_clave("ESTADO") || !e.cuenta(s, 0, n - 1)) return ErrorModelos::formato;
    if (modelo.estados[s].mezcla) return ErrorModelos::formato;
    ErrorModelos r = lee_mezcla(e, d, &modelo.estados[s].mezcla);
    if (r != ErrorModelos::ninguno) return r;
  }
  return ErrorModelos::ninguno;
}

ErrorModelos lee_todos(Escaner &e, TablaUnidades *u, ModeloHMM **salida, int *num_leidos) {
  int64_t descartado = 0, d = 0, m = 0;
  // The one version of the format there is: another number announces a layout this reader
  // does not know.
  if (!e.palabra_clave("CDHMM") || !e.entero(descartado) || descartado != 1)
    return ErrorModelos::formato;
  if (!e.palabra_clave("DIMENSION") || !e.cuenta(d, 1, 1 << 24)) return ErrorModelos::formato;
  // The smallest model block (one state, one Gaussian, D = 1) is 15 tokens.
  if (!e.palabra_clave("MODELOS") || !e.entero(m) || m < 0 || m * 15 > e.tokens_restantes())
    return ErrorModelos::formato;

  auto *modelos = static_cast<ModeloHMM *>(std::calloc(m > 0 ? m : 1, sizeof(ModeloHMM)));
  if (!modelos) return ErrorModelos::memoria;
  *salida = modelos;
  for (int i = 0; i < m; ++i) {
    *num_leidos = i + 1;
    ErrorModelos r = lee_modelo(e, i, static_cast<int>(d), modelos[i], u);
    if (r != ErrorModelos::ninguno) return r;
  }
  *num_leidos = static_cast<int>(m);

  for (int i = 0; i < u->num_unidades; ++i)
    if (u->indice_modelo[i] < 0) return ErrorModelos::unidad_sin_modelo;

  return reparte_celdas(u, modelos, static_cast<int>(m)) ? ErrorModelos::ninguno
                                                         : ErrorModelos::memoria;
}

}  // namespace

// One allocation per mixture: the record, the Gaussian array, the double and float constants
// and the means / inverse variances of every Gaussian side by side, so that one Gaussian's data
// is one contiguous run of 2D floats.
MezclaGauss *crea_mezcla(int k, int d) {
  size_t bytes = sizeof(MezclaGauss) + k * sizeof(GaussianaDiag) + 2 * k * sizeof(double) +
                 (3 * static_cast<size_t>(k) + 2 * static_cast<size_t>(k) * d) * sizeof(float);
  auto *bloque = static_cast<unsigned char *>(std::malloc(bytes));
  if (!bloque) return nullptr;
  auto *m = reinterpret_cast<MezclaGauss *>(bloque);
  unsigned char *p = bloque + sizeof(MezclaGauss);
  m->num_gauss = k;
  m->dimension = d;
  m->gauss = reinterpret_cast<GaussianaDiag *>(p);
  p += k * sizeof(GaussianaDiag);
  m->cte_gauss = reinterpret_cast<double *>(p);
  p += k * sizeof(double);
  m->ln_cte_gauss = reinterpret_cast<double *>(p);
  p += k * sizeof(double);
  m->log_pesos = reinterpret_cast<float *>(p);
  m->pesos = m->log_pesos + k;
  m->log_cte_gauss = m->pesos + k;
  float *datos = m->log_cte_gauss + k;
  for (int g = 0; g < k; ++g) {
    m->gauss[g].medias = datos + static_cast<size_t>(g) * 2 * d;
    m->gauss[g].inv_varianzas = m->gauss[g].medias + d;
  }
  return m;
}

bool reparte_celdas(TablaUnidades *u, ModeloHMM *modelos, int m) {
  int64_t total = 0;
  for (int i = 0; i < m; ++i) total += modelos[i].num_estados;
  float *caches = static_cast<float *>(std::malloc((total > 0 ? total : 1) * sizeof(float)));
  if (!caches) return false;
  int64_t c = 0;
  for (int i = 0; i < m; ++i)
    for (int s = 0; s < modelos[i].num_estados; ++s) {
      caches[c] = sin_calcular;
      modelos[i].estados[s].cache = &caches[c++];
    }
  u->caches = caches;
  u->num_caches = static_cast<int>(total);
  u->num_modelos = m;
  return true;
}

bool lee_fichero_entero(const char *ruta, std::string &texto, std::string *motivo) {
  // Far beyond any real model file; a path to a folder or a device is refused.
  MotivoLectura m;
  int error = 0;
  const bool bien = lee_fichero_acotado(ruta, kMaxFicheroModelos, texto, &m, &error);
  if (motivo) *motivo = bien ? std::string() : texto_motivo(m, error);
  return bien;
}

TablaUnidades *lee_unidades_texto(const std::string &texto) {
  auto *u = static_cast<TablaUnidades *>(std::calloc(1, sizeof(TablaUnidades)));
  if (!u) return nullptr;
  // The table grows by doubling from the usual 1400 slots; there is no fixed ceiling.
  int capacidad = 1400;
  u->nombre_unidad = static_cast<char(*)[10]>(std::malloc(capacidad * sizeof *u->nombre_unidad));
  u->nombre_modelo = static_cast<char(*)[10]>(std::malloc(capacidad * sizeof *u->nombre_modelo));
  u->indice_modelo = static_cast<int *>(std::malloc(capacidad * sizeof(int)));
  Escaner e(texto);
  std::string_view unidad, modelo;
  bool bien = u->nombre_unidad && u->nombre_modelo && u->indice_modelo;
  while (bien && e.siguiente(unidad)) {
    // A unit with no model name after it is refused.
    if (!e.siguiente(modelo)) {
      bien = false;
      break;
    }
    if (u->num_unidades == capacidad) {
      if (capacidad > (1 << 29)) {
        bien = false;
        break;
      }
      capacidad *= 2;
      auto *nu = static_cast<char(*)[10]>(
          std::realloc(u->nombre_unidad, capacidad * sizeof *u->nombre_unidad));
      if (nu) u->nombre_unidad = nu;
      auto *nm = static_cast<char(*)[10]>(
          std::realloc(u->nombre_modelo, capacidad * sizeof *u->nombre_modelo));
      if (nm) u->nombre_modelo = nm;
      auto *im = static_cast<int *>(std::realloc(u->indice_modelo, capacidad * sizeof(int)));
      if (im) u->indice_modelo = im;
      if (!nu || !nm || !im) {
        bien = false;
        break;
      }
    }
    int i = u->num_unidades;
    // Names are refused rather than cut beyond 9 characters (see modelos.h).
    if (!copia_nombre(unidad, u->nombre_unidad[i], long_max_unidad) ||
        !copia_nombre(modelo, u->nombre_modelo[i], long_max_unidad)) {
      bien = false;
      break;
    }
    u->indice_modelo[i] = -1;
    u->num_unidades = i + 1;
  }
  if (!bien) {
    libera_unidades(u);
    return nullptr;
  }
  // Shrink to the number read (at least one slot, so the arrays are never null).
  int n = u->num_unidades > 0 ? u->num_unidades : 1;
  if (auto *p = static_cast<char(*)[10]>(std::realloc(u->nombre_unidad, n * sizeof *u->nombre_unidad)))
    u->nombre_unidad = p;
  if (auto *p = static_cast<char(*)[10]>(std::realloc(u->nombre_modelo, n * sizeof *u->nombre_modelo)))
    u->nombre_modelo = p;
  if (auto *p = static_cast<int *>(std::realloc(u->indice_modelo, n * sizeof(int))))
    u->indice_modelo = p;
  return u;
}

ErrorModelos lee_modelos_texto(const std::string &texto, TablaUnidades *u, ModeloHMM **modelos) {
  *modelos = nullptr;
  std::free(u->caches);
  u->caches = nullptr;
  u->num_caches = 0;
  u->num_modelos = 0;
  for (int i = 0; i < u->num_unidades; ++i) u->indice_modelo[i] = -1;

  Escaner e(texto);
  ModeloHMM *leidos = nullptr;
  int num_leidos = 0;
  ErrorModelos r = lee_todos(e, u, &leidos, &num_leidos);
  if (r != ErrorModelos::ninguno) {
    libera_modelos(leidos, num_leidos);
    std::free(u->caches);
    u->caches = nullptr;
    u->num_caches = 0;
    u->num_modelos = 0;
    for (int i = 0; i < u->num_unidades; ++i) u->indice_modelo[i] = -1;
    return r;
  }
  *modelos = leidos;
  return ErrorModelos::ninguno;
}

void libera_modelos(ModeloHMM *modelos, int num_modelos) {
  if (!modelos) return;
  for (int i = 0; i < num_modelos; ++i) {
    ModeloHMM &m = modelos[i];
    if (!m.estados) continue;
    for (int s = 0; s < m.num_estados; ++s) {
      std::free(m.estados[s].trans);
      std::free(m.estados[s].mezcla);  // one block: record, constants, means, variances
    }
    std::free(m.estados);
  }
  std::free(modelos);
}

void libera_unidades(TablaUnidades *u) {
  if (!u) return;
  std::free(u->nombre_unidad);
  std::free(u->nombre_modelo);
  std::free(u->indice_modelo);
  std::free(u->caches);
  std::free(u);
}

}  // namespace sendrel

extern "C" {

SENDREL_API int reco_lee_hmm(RecoInfo *ri) try {
  using namespace sendrel;
  RecoFlags *f = ri ? ri->flags : nullptr;
  std::string texto;
  TablaUnidades *u = nullptr;
  std::string motivo;
  if (f && f->fichero_unidades && f->fichero_unidades[0]) {
    if (lee_fichero_entero(f->fichero_unidades, texto, &motivo))
      u = lee_unidades_texto(texto);
    else if (motivo != "no existe")  // a folder, a device, too large
      std::printf("El fichero de unidades %s %s\n", f->fichero_unidades, motivo.c_str());
  }
  if (!u) {
    std::printf("Error al leer el fichero de Unidades Foneticas\n");
    return -1;
  }
  const char *nombre = f->fichero_modelos ? f->fichero_modelos : "";
  // The parsed copy in the cache folder when it is current; otherwise the text, and a new copy.
  ModeloHMM *modelos = nullptr;
  if (lee_modelos_cache(nombre, u, &modelos)) {
    ri->unidades = u;
    ri->modelos = modelos;
    return 0;
  }
  IdentidadFichero antes;
  const bool identificado = identidad_fichero(nombre, &antes);
  if (!lee_fichero_entero(nombre, texto, &motivo)) {
    if (motivo == "no existe")
      std::printf("\n\t Error abriendo el fichero (o no esta creado) %s \n", nombre);
    else  // a folder, a device, too large
      std::printf("\n\t Error abriendo el fichero %s: %s \n", nombre, motivo.c_str());
    std::printf("Error al leer el fichero de modelos de Markov\n");
    libera_unidades(u);
    return -1;
  }
  ErrorModelos r = lee_modelos_texto(texto, u, &modelos);
  if (r != ErrorModelos::ninguno) {
    if (r == ErrorModelos::formato) std::printf("ha habido un error al leer el fichero de modelos\n");
    std::printf("Error al leer el fichero de modelos de Markov\n");
    libera_unidades(u);
    return -1;
  }
  if (identificado) escribe_modelos_cache(nombre, antes, modelos, u->num_modelos);
  ri->unidades = u;
  ri->modelos = modelos;
  return 0;
}
SENDREL_CAPTURA("reco_lee_hmm", -1)

SENDREL_API int free_hmm(RecoInfo *ri) try {
  if (!ri) return 0;
  if (ri->unidades) sendrel::libera_modelos(ri->modelos, ri->unidades->num_modelos);
  sendrel::libera_unidades(ri->unidades);
  ri->modelos = nullptr;
  ri->unidades = nullptr;
  return 0;
}
SENDREL_CAPTURA("free_hmm", -1)

}  // extern "C"
