// Vocabulary file reader, special words, unit and word look-up, word-model compilation.
#include "vocabulario.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "g2p.h"
#include "lenguaje_comun.h"

namespace sendrel {

namespace {

constexpr int max_posiciones = SENDREL_MAX_POSICIONES;
constexpr std::size_t max_linea = 1023;

// Unit-level transition matrix of a word while it loads: entry (i, j) is the probability of
// passing from unit position i to position j. Only a handful of entries are ever set (a chain,
// plus one entry per alternative pronunciation), so it is kept as a short list instead of the
// 400 x 400 table the positions would allow.
struct MatrizUnidades {
  struct Entrada {
    int i, j;
    float v;
  };
  std::vector<Entrada> e;

  float valor(int i, int j) const {
    for (const Entrada &x : e)
      if (x.i == i && x.j == j) return x.v;
    return 0.0f;
  }
  void pon(int i, int j, float v) {
    for (Entrada &x : e)
      if (x.i == i && x.j == j) {
        x.v = v;
        return;
      }
    e.push_back({i, j, v});
  }
};

MatrizUnidades *matriz(PalabraVoc &p) { return static_cast<MatrizUnidades *>(p.matriz_unidades); }

// A word being read: its unit positions and matrix.
struct PalabraEnCurso {
  std::string nombre;
  std::vector<std::string> unidades;
  MatrizUnidades m;
  bool demasiado_larga = false;

  int n() const { return static_cast<int>(unidades.size()); }

  // One pronunciation branch: its units chained after the current last position, the last
  // one marked as a branch end (M[i][i] = -1).
  void rama(const std::vector<std::string> &fichas) {
    for (const std::string &u : fichas) {
      unidades.push_back(u);
      m.pon(n() - 1, n(), 1.0f);
    }
    if (n() > max_posiciones) demasiado_larga = true;
    m.pon(n() - 1, n(), 0.0f);
    m.pon(n() - 1, n() - 1, -1.0f);
  }
};

void inicia_palabra(PalabraEnCurso &w, std::string nombre, const std::vector<std::string> &f) {
  w = PalabraEnCurso();
  w.nombre = std::move(nombre);
  w.unidades.push_back("#");
  w.m.pon(0, 1, 1.0f);
  w.rama(f);
}

void anade_idem(PalabraEnCurso &w, const std::vector<std::string> &f) {
  w.m.pon(0, w.n(), 1.0f);
  w.rama(f);
}

// Number of states and final states of a word whose units are set; false when a unit has no
// model.
bool completa_estados(PalabraVoc &p, const ContextoLenguaje &ctx) {
  int total = 0;
  for (int i = 0; i < p.num_unidades; ++i) {
    int m = ctx.unidades.busca(p.unidades[i]);
    if (m < 0) return false;
    total += ctx.unidades.modelo(m)->num_estados;
  }
  p.num_estados = total;
  p.num_finales = ctx.silencio_final ? 2 : 1;
  p.finales = nuevo_c<int>(static_cast<std::size_t>(p.num_finales));
  p.finales[0] = total - 1;
  if (p.num_finales == 2) p.finales[1] = total >= 2 ? total - 2 : total - 1;
  return true;
}

// Turns a finished position list into a PalabraVoc (matrix handed over). False when a unit is
// unknown; nothing is appended then.
bool guarda_palabra(std::vector<PalabraVoc> &palabras, const std::string &nombre,
                    const std::vector<std::string> &unidades, MatrizUnidades &&m,
                    const ContextoLenguaje &ctx) {
  PalabraVoc p{};
  std::snprintf(p.nombre, sizeof p.nombre, "%s", nombre.c_str());
  p.num_unidades = static_cast<int>(unidades.size());
  p.unidades = nuevo_c<char[10]>(unidades.size());
  p.matriz_unidades = new MatrizUnidades(std::move(m));
  bool bien = true;
  for (std::size_t i = 0; i < unidades.size(); ++i) {
    if (unidades[i].size() > 9) {
      // Longer than any unit name: report it as the unknown unit it is.
      std::printf("Error, %s  la unidad no existe\n", unidades[i].c_str());
      bien = false;
      break;
    }
    std::memcpy(p.unidades[i], unidades[i].c_str(), unidades[i].size() + 1);
  }
  try {
    if (bien) bien = completa_estados(p, ctx);
    if (bien) palabras.push_back(p);
  } catch (...) {
    libera_palabra(p);
    throw;
  }
  if (!bien) libera_palabra(p);
  return bien;
}

// Finishing a word read from the file: alternative pronunciations share the way out of
// position 0 equally, every branch end leads to the closing boundary.
bool termina_palabra(std::vector<PalabraVoc> &palabras, PalabraEnCurso &w, const char *ruta,
                     int linea, const ContextoLenguaje &ctx) {
  int n = w.n();
  float s = 0.0f;
  for (const auto &x : w.m.e)
    if (x.i == 0 && x.j < n && x.v > 0.0f) s += x.v;
  // Only the real branch entries take part (a branch-end mark on position 0 is -1, and an
  // all-empty word has none), so there is never a division by zero or by a negative sum.
  if (s > 0.0f)
    for (auto &x : w.m.e)
      if (x.i == 0 && x.j < n && x.v > 0.0f) x.v = 1.0f / s;
  for (int i = 0; i < n; ++i)
    if (w.m.valor(i, i) == -1.0f) {
      w.m.pon(i, i, 0.0f);
      w.m.pon(i, n, 1.0f);
    }
  w.unidades.push_back("#");
  if (ctx.silencio_final) {
    w.m.pon(w.n() - 1, w.n(), 1.0f);
    w.unidades.push_back("#");
  }
  if (w.n() > max_posiciones || w.demasiado_larga) {
    std::printf("Error, la palabra %s del fichero de vocabulario %s (linea %d) tiene mas de %d "
                "unidades; no se usa\n",
                w.nombre.c_str(), ruta, linea, max_posiciones);
    return true;
  }
  return guarda_palabra(palabras, w.nombre, w.unidades, std::move(w.m), ctx);
}

// The next token of `linea` from `pos`, delimited by any byte of `delim` (as strtok takes
// them: leading delimiters skipped).
bool ficha(const std::string &linea, std::size_t &pos, const char *delim, std::string &salida) {
  while (pos < linea.size() && std::strchr(delim, linea[pos]) && linea[pos] != '\0') ++pos;
  if (pos >= linea.size()) return false;
  std::size_t inicio = pos;
  while (pos < linea.size() && !(std::strchr(delim, linea[pos]) && linea[pos] != '\0')) ++pos;
  salida.assign(linea, inicio, pos - inicio);
  if (pos < linea.size()) ++pos;  // the delimiter that ended it is consumed, as strtok does
  return true;
}

std::vector<std::string> fichas_unidades(const std::string &linea, std::size_t pos) {
  std::vector<std::string> f;
  std::string u;
  // Units are delimited by blank, carriage return or line feed; tabs are part of a name.
  while (ficha(linea, pos, " \r\n", u)) f.push_back(u);
  return f;
}

bool linea_vacia(const std::string &linea) {
  for (char c : linea)
    if (c != ' ' && c != '\r') return false;
  return true;
}

}  // namespace

BuscadorUnidades::BuscadorUnidades(const RecoInfo *ri) {
  if (!ri || !ri->unidades || !ri->modelos) return;
  const TablaUnidades *t = ri->unidades;
  modelos_ = ri->modelos;
  for (int i = 0; i < t->num_unidades; ++i) {
    int m = t->indice_modelo ? t->indice_modelo[i] : -1;
    if (m < 0 || m >= t->num_modelos) continue;
    std::string nombre(t->nombre_unidad[i], strnlen(t->nombre_unidad[i], 10));
    std::size_t b = nombre.find('b');
    if (b != std::string::npos) nombre[b] = 'B';
    indices_.emplace(nombre, m);  // the first entry of a name wins
  }
}

int BuscadorUnidades::exacta(const std::string &nombre) const {
  auto it = indices_.find(nombre);
  return it == indices_.end() ? -1 : it->second;
}

int BuscadorUnidades::busca(const char *nombre_original) const {
  std::string nombre(nombre_original);
  std::size_t b = nombre.find('b');
  if (b != std::string::npos) nombre[b] = 'B';
  int m = exacta(nombre);
  if (m >= 0) return m;
  std::string reducido;
  bool hay_reducido = false;
  if (std::size_t p = nombre.find('<'); p != std::string::npos) {
    reducido = "/" + nombre.substr(p + 1);
    hay_reducido = true;
  } else if (std::size_t q = nombre.find('>'); q != std::string::npos) {
    reducido = nombre.substr(0, q) + "/";
    hay_reducido = true;
  }
  if (hay_reducido) {
    m = exacta(reducido);
    if (m >= 0) return m;
  }
  std::printf("Error, %s  la unidad no existe\n", hay_reducido ? reducido.c_str() : nombre.c_str());
  return -1;
}

ContextoLenguaje::ContextoLenguaje(const RecoInfo *r)
    : ri(r),
      silencio_final(r && r->flags && r->flags->silencio_final),
      subfonemas(r && r->flags && r->flags->subfonemas),
      unidades(r) {}

int busca_palabra(const char *texto, const PalabraVoc *palabras, int num_palabras) {
  const char *sin = std::strncmp(texto, "#_", 2) == 0 ? texto + 2 : texto;
  for (int i = 0; i < num_palabras; ++i) {
    const char *n = palabras[i].nombre;
    if (std::strncmp(n, "#_", 2) == 0) {
      if (std::strcmp(sin, n + 2) == 0) return i;
    } else if (std::strcmp(texto, n) == 0) {
      return i;
    }
  }
  return -1;
}

void IndicePalabras::anade(const PalabraVoc &p, int indice) {
  if (std::strncmp(p.nombre, "#_", 2) == 0)
    con_prefijo_.emplace(p.nombre + 2, indice);
  else
    sin_prefijo_.emplace(p.nombre, indice);
}

int IndicePalabras::busca(const std::string &texto) const {
  int mejor = -1;
  std::string sin = texto.compare(0, 2, "#_") == 0 ? texto.substr(2) : texto;
  if (auto it = con_prefijo_.find(sin); it != con_prefijo_.end()) mejor = it->second;
  if (auto it = sin_prefijo_.find(texto); it != sin_prefijo_.end())
    if (mejor < 0 || it->second < mejor) mejor = it->second;
  return mejor;
}

void libera_palabra(PalabraVoc &p) {
  if (p.info_estados) {
    for (int s = 0; s < p.num_estados; ++s) {
      EstadoPalabra &e = p.info_estados[s];
      std::free(e.medias);
      std::free(e.inv_varianzas);
      std::free(e.sucesores);
      std::free(e.log_trans);
    }
  }
  std::free(p.info_estados);
  std::free(p.finales);
  std::free(p.unidades);
  std::free(p.num_gaussianas);
  delete matriz(p);
  std::memset(&p, 0, sizeof p);
}

void libera_palabras(std::vector<PalabraVoc> &palabras) {
  for (PalabraVoc &p : palabras) libera_palabra(p);
  palabras.clear();
}

bool crea_palabras_especiales(std::vector<PalabraVoc> &palabras, const ContextoLenguaje &ctx) {
  for (const char *nombre : {"#_<ini>", "#_<fin>"}) {
    std::vector<std::string> u{"S"};
    MatrizUnidades m;
    if (ctx.silencio_final) {
      u.push_back("#");
      m.pon(0, 1, 1.0f);
    }
    if (!guarda_palabra(palabras, nombre, u, std::move(m), ctx)) return false;
  }
  return true;
}

bool lee_vocabulario(std::FILE *fp, const char *ruta, std::vector<PalabraVoc> &palabras,
                     const ContextoLenguaje &ctx) {
  PalabraEnCurso w;
  bool abierta = false;     // a word is being read
  int linea_palabra = 0;
  std::string linea;
  int numero = 0;
  bool fin = false;
  while (!fin) {
    linea.clear();
    int c;
    bool leida = false, larga = false;
    while ((c = std::getc(fp)) != EOF) {
      leida = true;
      if (c == '\n') break;
      if (linea.size() < max_linea + 1)
        linea.push_back(static_cast<char>(c));
      else
        larga = true;
    }
    if (c == EOF) {
      fin = true;
      if (!leida) break;
    }
    ++numero;
    if (larga || linea.size() > max_linea) {
      std::printf("Error, la linea %d del fichero de vocabulario %s pasa de %zu caracteres; no "
                  "se usa\n",
                  numero, ruta, max_linea);
      if (abierta && !termina_palabra(palabras, w, ruta, linea_palabra, ctx)) return false;
      abierta = false;
      continue;
    }
    if (linea_vacia(linea)) {
      std::printf("Error, la linea %d del fichero de vocabulario %s esta vacia; no se usa\n",
                  numero, ruta);
      continue;
    }
    std::size_t pos = 0;
    std::string primera;
    ficha(linea, pos, " \n", primera);  // the word: delimited by blank or line feed only
    if (numero > 1 && primera == "<idem>") {
      if (abierta) {
        anade_idem(w, fichas_unidades(linea, pos));
      } else {
        std::printf("Error, la linea %d del fichero de vocabulario %s (<idem>) no sigue a "
                    "ninguna palabra; no se usa\n",
                    numero, ruta);
      }
      continue;
    }
    if (abierta && !termina_palabra(palabras, w, ruta, linea_palabra, ctx)) return false;
    abierta = false;
    if (primera.size() >= SENDREL_LONG_PALABRA) {
      std::printf("Error, la palabra de la linea %d del fichero de vocabulario %s pasa de %d "
                  "caracteres; no se usa\n",
                  numero, ruta, SENDREL_LONG_PALABRA - 1);
      continue;
    }
    inicia_palabra(w, primera, fichas_unidades(linea, pos));
    abierta = true;
    linea_palabra = numero;
  }
  if (abierta && !termina_palabra(palabras, w, ruta, linea_palabra, ctx)) return false;
  return true;
}

bool lee_vocabulario_fichero(const char *ruta, std::vector<PalabraVoc> &palabras,
                             const ContextoLenguaje &ctx) {
  std::string texto, motivo;
  if (!lee_texto_fichero(ruta, texto, &motivo)) {
    std::printf("El fichero de vocabulario %s no se puede leer: %s\n", ruta ? ruta : "",
                motivo.c_str());
    return false;
  }
  if (texto.empty()) return true;  // no words
  // The reader works on a stream; the text is already bounded in memory.
  std::FILE *fv = fmemopen(texto.data(), texto.size(), "rb");
  if (!fv) throw std::bad_alloc();
  bool bien = false;
  try {
    bien = lee_vocabulario(fv, ruta, palabras, ctx);
  } catch (...) {
    std::fclose(fv);
    throw;
  }
  std::fclose(fv);
  return bien;
}

int anade_palabra_transcrita(std::vector<PalabraVoc> &palabras, const std::string &nombre,
                              const std::string &pronunciacion, const ContextoLenguaje &ctx) {
  std::vector<std::string> u{"#"};
  std::size_t pos = 0;
  std::string f;
  while (ficha(pronunciacion, pos, " \r\n\t", f)) u.push_back(f);
  u.push_back("#");
  if (ctx.silencio_final) u.push_back("#");
  if (static_cast<int>(u.size()) > max_posiciones || nombre.size() >= SENDREL_LONG_PALABRA) {
    std::printf("Error, la palabra %s es demasiado larga; no se usa\n", nombre.c_str());
    return 0;
  }
  MatrizUnidades m;
  for (int k = 0; k + 1 < static_cast<int>(u.size()); ++k) m.pon(k, k + 1, 1.0f);
  return guarda_palabra(palabras, nombre, u, std::move(m), ctx) ? 1 : -1;
}

// Compiling a word into states. Each unit position contributes the states of its model, with
// the model's own transitions between them. Joining multi-state unit models: the unit matrix
// links positions, so an entry M[i][j] > 0 becomes the transition from the LAST state of
// position i to the FIRST state of position j, with probability (1 - self-loop of that last
// state) * M[i][j]; a unit with several states keeps its internal transitions. With one-state
// units (the sub-phoneme units) state and position indices coincide and this is exactly the
// position-indexed rule; the three-state filler phones compile to the same left-to-right chain.
bool compila_palabras(PalabraVoc *palabras, int num_palabras, int desde,
                      const ContextoLenguaje &ctx) {
  for (int w = desde; w < num_palabras; ++w) {
    PalabraVoc &p = palabras[w];
    if (p.info_estados) continue;  // already compiled
    const int U = p.num_unidades;
    std::vector<const ModeloHMM *> modelo(U);
    std::vector<int> inicio(U + 1, 0);
    for (int i = 0; i < U; ++i) {
      int m = ctx.unidades.busca(p.unidades[i]);
      if (m < 0) return false;
      modelo[i] = ctx.unidades.modelo(m);
      inicio[i + 1] = inicio[i] + modelo[i]->num_estados;
    }
    const int N = inicio[U];
    p.num_estados = N;
    MatrizUnidades vacia;
    const MatrizUnidades &M = matriz(p) ? *matriz(p) : vacia;
    p.num_gaussianas = nuevo_c<int>(static_cast<std::size_t>(N));
    p.info_estados = nuevo_c<EstadoPalabra>(static_cast<std::size_t>(N));
    std::vector<float> fila(static_cast<std::size_t>(N));
    const int cierre = ctx.silencio_final ? N - 2 : N - 1;
    for (int i = 0; i < U; ++i) {
      const ModeloHMM &mod = *modelo[i];
      const int S = mod.num_estados;
      for (int k = 0; k < S; ++k) {
        const int s = inicio[i] + k;
        const EstadoHMM &eh = mod.estados[k];
        std::fill(fila.begin(), fila.end(), -10000.0f);
        for (int j = 0; j < S; ++j) fila[inicio[i] + j] = eh.trans[j];
        if (k == S - 1) {
          const double salida = 1.0 - std::pow(10.0, static_cast<double>(fila[s]));
          for (const auto &x : M.e)
            if (x.i == i && x.v > 0.0f && x.j < U)
              fila[inicio[x.j]] = static_cast<float>(std::log10(salida * x.v));
        }
        if (N > 2 && (s == 0 || s == cierre)) fila[s] = -10000.0f;
        EstadoPalabra &e = p.info_estados[s];
        int cuantos = 0;
        for (int j = 0; j < N; ++j)
          if (fila[j] > -4.5f) ++cuantos;
        e.num_sucesores = cuantos;
        e.sucesores = nuevo_c<int>(static_cast<std::size_t>(cuantos));
        e.log_trans = nuevo_c<float>(static_cast<std::size_t>(cuantos));
        for (int j = 0, c = 0; j < N; ++j)
          if (fila[j] > -4.5f) {
            e.sucesores[c] = j;
            e.log_trans[c++] = fila[j];
          }
        MezclaGauss *mz = eh.mezcla;
        const int K = mz ? mz->num_gauss : 0;
        p.num_gaussianas[s] = K;
        e.estado = const_cast<EstadoHMM *>(&eh);
        e.mezcla = mz;
        e.verosimilitud = eh.cache;
        if (mz) {
          e.cte_gauss = mz->cte_gauss;
          e.log_cte_gauss = mz->log_cte_gauss;
          e.pesos = mz->pesos;
          e.log_pesos = mz->log_pesos;
          e.medias = nuevo_c<float *>(static_cast<std::size_t>(K));
          e.inv_varianzas = nuevo_c<float *>(static_cast<std::size_t>(K));
          for (int g = 0; g < K; ++g) {
            e.medias[g] = mz->gauss[g].medias;
            e.inv_varianzas[g] = mz->gauss[g].inv_varianzas;
          }
        }
      }
    }
    delete matriz(p);
    p.matriz_unidades = nullptr;
  }
  return true;
}

std::string ortografia_conversor(const char *etiqueta) {
  std::string s;
  g2p::ortografia_conversor(etiqueta, s);
  return s;
}

bool transcribe(const std::string &texto, bool subfonemas, std::string &pronunciacion) {
  std::string minus = texto;
  for (char &c : minus)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string fonemas;
  if (!g2p::texto_a_fonemas(minus, fonemas)) return false;
  // The converter copies what it cannot read (symbols, stray bytes) unchanged; such a result is
  // no pronunciation, so every token must be a phoneme symbol.
  if (!g2p::solo_fonemas(fonemas)) return false;
  if (subfonemas) {
    std::string reducidos;
    g2p::fonemas_reducidos(fonemas, reducidos);
    if (!g2p::fonemas_a_subfonemas(reducidos, pronunciacion)) return false;
  } else {
    pronunciacion = fonemas;
  }
  for (char c : pronunciacion)
    if (!es_espacio(static_cast<unsigned char>(c))) return true;
  return false;  // nothing to pronounce
}

bool exporta_palabras(std::vector<PalabraVoc> &palabras, Vocabulario &voc) {
  PalabraVoc *a = nuevo_c<PalabraVoc>(palabras.size());
  if (!palabras.empty()) std::memcpy(a, palabras.data(), palabras.size() * sizeof(PalabraVoc));
  voc.palabras = a;
  voc.num_palabras = static_cast<int>(palabras.size());
  palabras.clear();
  return true;
}

void importa_palabras(Vocabulario &voc, std::vector<PalabraVoc> &palabras) {
  palabras.clear();
  if (voc.palabras && voc.num_palabras > 0)
    palabras.assign(voc.palabras, voc.palabras + voc.num_palabras);
  std::free(voc.palabras);
  voc.palabras = nullptr;
  voc.num_palabras = 0;
}

void libera_vocabulario(Vocabulario &voc) {
  if (voc.palabras)
    for (int i = 0; i < voc.num_palabras; ++i) libera_palabra(voc.palabras[i]);
  std::free(voc.palabras);
  voc.palabras = nullptr;
  voc.num_palabras = 0;
}

}  // namespace sendrel
