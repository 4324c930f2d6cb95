#include "modelos_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ficheros.h"
#include "modelos.h"
#include "ruta_nativa.h"

namespace sendrel {

namespace {

// Changes whenever the layout below or the meaning of a stored value changes; a copy of another
// version is simply rebuilt.
constexpr char kMarca[8] = {'S', 'N', 'D', 'R', 'L', 'M', 'C', '2'};

// File header. The copy is only read on the machine (and build) that wrote it, so values are
// stored as this machine lays them out; the record sizes are part of the header so another
// build with other sizes rebuilds instead of misreading.
struct Cabecera {
  char marca[8];
  uint32_t bytes_cabecera, bytes_modelo;
  IdentidadFichero texto;
  uint32_t long_ruta;  // the absolute path of the model file follows the header
  int32_t dimension;
  int32_t num_modelos;
  int32_t reservado;
  uint64_t bytes_datos;  // after the path
  uint64_t suma;         // checksum of the path and the data
};

// A checksum 8 bytes at a time (the data are a few MB and are read at every start), with the
// tail taken byte by byte.
uint64_t suma_control(const unsigned char *p, size_t n, uint64_t h = 0x9E3779B97F4A7C15ull) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

// Bytes of a mixture from its constants on: 2K doubles, then 3K + 2KD floats (crea_mezcla's
// layout), copied as one run.
size_t bytes_mezcla(int k, int d) {
  return 2 * static_cast<size_t>(k) * sizeof(double) +
         (3 * static_cast<size_t>(k) + 2 * static_cast<size_t>(k) * d) * sizeof(float);
}

unsigned char *inicio_mezcla(MezclaGauss *m) { return reinterpret_cast<unsigned char *>(m->cte_gauss); }

std::string ruta_absoluta(const char *ruta) {
  const std::string nativa = ruta_nativa(ruta);
  if (nativa.empty()) return {};
  char *real = ::realpath(nativa.c_str(), nullptr);
  if (!real) return {};
  std::string r = real;
  std::free(real);
  return r;
}

// Bounds-checked reading of the data: a damaged copy ends the reading, never the program.
class Lector {
 public:
  Lector(const unsigned char *p, size_t n) : p_(p), fin_(p + n) {}
  bool bytes(void *destino, size_t n) {
    if (static_cast<size_t>(fin_ - p_) < n) return false;
    std::memcpy(destino, p_, n);
    p_ += n;
    return true;
  }
  template <class T> bool valor(T &v) { return bytes(&v, sizeof v); }
  size_t quedan() const { return static_cast<size_t>(fin_ - p_); }

 private:
  const unsigned char *p_;
  const unsigned char *fin_;
};

// A whole file mapped read-only (tamano 0 when it cannot be).
struct Mapa {
  const unsigned char *datos = nullptr;
  size_t tamano = 0;
  explicit Mapa(const std::string &ruta) {
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void *p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (p != MAP_FAILED) {
        datos = static_cast<const unsigned char *>(p);
        tamano = static_cast<size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~Mapa() {
    if (datos) ::munmap(const_cast<unsigned char *>(datos), tamano);
  }
  Mapa(const Mapa &) = delete;
  Mapa &operator=(const Mapa &) = delete;
};

template <class T> void anade(std::vector<unsigned char> &b, const T &v) {
  const auto *p = reinterpret_cast<const unsigned char *>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

// The models of the data part; false (and everything read so far released) on any mismatch.
bool lee_datos(Lector &l, int d, int m, ModeloHMM **salida) {
  auto *modelos = static_cast<ModeloHMM *>(std::calloc(m > 0 ? m : 1, sizeof(ModeloHMM)));
  if (!modelos) return false;
  bool bien = true;
  int leidos = 0;
  for (int i = 0; i < m && bien; ++i) {
    ModeloHMM &mod = modelos[i];
    leidos = i + 1;
    int32_t n = 0;
    bien = l.bytes(mod.nombre, sizeof mod.nombre) && l.valor(n) && n >= 1 &&
           mod.nombre[sizeof mod.nombre - 1] == '\0' &&
           static_cast<uint64_t>(n) * n * sizeof(float) <= l.quedan();
    if (!bien) break;
    mod.dimension = d;
    mod.estados = static_cast<EstadoHMM *>(std::calloc(n, sizeof(EstadoHMM)));
    if (!(bien = mod.estados != nullptr)) break;
    mod.num_estados = n;
    for (int s = 0; s < n && bien; ++s) {
      mod.estados[s].trans = static_cast<float *>(std::malloc(n * sizeof(float)));
      bien = mod.estados[s].trans && l.bytes(mod.estados[s].trans, n * sizeof(float));
    }
    for (int s = 0; s < n && bien; ++s) {
      int32_t k = 0;
      bien = l.valor(k) && k >= 1 && k <= INT_MAX / (2 * d + 3) &&
             bytes_mezcla(k, d) <= l.quedan();
      if (!bien) break;
      MezclaGauss *mz = crea_mezcla(k, d);
      mod.estados[s].mezcla = mz;
      bien = mz && l.bytes(inicio_mezcla(mz), bytes_mezcla(k, d));
    }
  }
  if (bien && l.quedan() == 0) {
    *salida = modelos;
    return true;
  }
  libera_modelos(modelos, leidos);
  return false;
}

// Removes from the cache folder the copies nobody can use any more: of a model file that no
// longer exists, or of another format version; and temporary files older than an hour (a
// writer that died half-way). Run only when a copy is written, which is rare.
void limpia_copias(const std::string &carpeta, const std::string &propia) {
  DIR *d = ::opendir(carpeta.c_str());
  if (!d) return;
  const time_t ahora = ::time(nullptr);
  while (const dirent *e = ::readdir(d)) {
    const std::string nombre = e->d_name;
    const std::string ruta = carpeta + "/" + nombre;
    if (ruta == propia || nombre.size() < 4) continue;
    struct stat st;
    if (nombre.find(".bin.") != std::string::npos) {
      if (::stat(ruta.c_str(), &st) == 0 && ahora - st.st_mtime > 3600) ::unlink(ruta.c_str());
      continue;
    }
    if (nombre.compare(nombre.size() - 4, 4, ".bin") != 0) continue;
    std::FILE *f = std::fopen(ruta.c_str(), "rb");
    if (!f) continue;
    Cabecera c;
    bool util = std::fread(&c, sizeof c, 1, f) == 1 &&
                std::memcmp(c.marca, kMarca, sizeof kMarca) == 0 && c.long_ruta < 65536;
    if (util) {
      std::string texto(c.long_ruta, '\0');
      util = std::fread(texto.data(), 1, texto.size(), f) == texto.size() &&
             ::stat(texto.c_str(), &st) == 0;
    }
    std::fclose(f);
    if (!util) ::unlink(ruta.c_str());
  }
  ::closedir(d);
}

}  // namespace

bool identidad_fichero(const char *ruta, IdentidadFichero *id) {
  const std::string nativa = ruta_nativa(ruta);
  struct stat st;
  if (nativa.empty() || ::stat(nativa.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id->tamano = static_cast<uint64_t>(st.st_size);
  id->segundos = st.st_mtim.tv_sec;
  id->nanosegundos = st.st_mtim.tv_nsec;
  id->inodo = st.st_ino;
  id->dispositivo = st.st_dev;
  return true;
}

std::string carpeta_cache_modelos() {
  const char *xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvel/modelos";
  const char *casa = std::getenv("HOME");
  if (casa && casa[0] == '/') return std::string(casa) + "/.cache/quorvel/modelos";
  return {};
}

std::string ruta_cache_modelos(const char *ruta_modelos) {
  const std::string carpeta = carpeta_cache_modelos();
  const std::string absoluta = ruta_absoluta(ruta_modelos);
  if (carpeta.empty() || absoluta.empty()) return {};
  const uint64_t h = suma_control(reinterpret_cast<const unsigned char *>(absoluta.data()),
                                  absoluta.size());
  char nombre[40];
  std::snprintf(nombre, sizeof nombre, "/%016llx.bin", static_cast<unsigned long long>(h));
  return carpeta + nombre;
}

bool lee_modelos_cache(const char *ruta_modelos, TablaUnidades *u, ModeloHMM **modelos) {
  IdentidadFichero ahora;
  if (!u || !identidad_fichero(ruta_modelos, &ahora)) return false;
  const std::string ruta = ruta_cache_modelos(ruta_modelos);
  if (ruta.empty()) return false;
  // Mapped rather than read: the pages come straight from the page cache, with no copy into a
  // buffer that would have to be faulted in page by page first. Copies are only ever replaced
  // by a rename, so the mapped file never shrinks under the reader.
  Mapa mapa(ruta);
  if (mapa.tamano < sizeof(Cabecera)) return false;

  Cabecera c;
  std::memcpy(&c, mapa.datos, sizeof c);
  const auto *datos = mapa.datos + sizeof c;
  const size_t resto = mapa.tamano - sizeof c;
  if (std::memcmp(c.marca, kMarca, sizeof kMarca) != 0 || c.bytes_cabecera != sizeof(Cabecera) ||
      c.bytes_modelo != sizeof(ModeloHMM) || !(c.texto == ahora) || c.long_ruta > resto ||
      c.bytes_datos != resto - c.long_ruta || c.dimension < 1 || c.num_modelos < 0 ||
      suma_control(datos, resto) != c.suma)
    return false;
  // The copy of another file that happens to share the name's hash is not this one's.
  if (std::string_view(reinterpret_cast<const char *>(datos), c.long_ruta) !=
      ruta_absoluta(ruta_modelos))
    return false;

  Lector l(datos + c.long_ruta, c.bytes_datos);
  ModeloHMM *leidos = nullptr;
  if (!lee_datos(l, c.dimension, c.num_modelos, &leidos)) return false;

  // Units take the model of their name; with two models of one name, the later one, as when
  // the text is read.
  std::unordered_map<std::string_view, int> por_nombre;
  por_nombre.reserve(static_cast<size_t>(c.num_modelos));
  for (int i = 0; i < c.num_modelos; ++i) por_nombre[leidos[i].nombre] = i;
  std::vector<int> indices(static_cast<size_t>(u->num_unidades), -1);
  for (int i = 0; i < u->num_unidades; ++i) {
    auto e = por_nombre.find(u->nombre_modelo[i]);
    if (e == por_nombre.end()) {
      libera_modelos(leidos, c.num_modelos);
      return false;  // the text reader gives the error its own message
    }
    indices[i] = e->second;
  }
  std::free(u->caches);
  u->caches = nullptr;
  if (!reparte_celdas(u, leidos, c.num_modelos)) {
    libera_modelos(leidos, c.num_modelos);
    return false;
  }
  std::copy(indices.begin(), indices.end(), u->indice_modelo);
  *modelos = leidos;
  return true;
}

bool escribe_modelos_cache(const char *ruta_modelos, const IdentidadFichero &antes,
                           const ModeloHMM *modelos, int num_modelos) {
  const std::string ruta = ruta_cache_modelos(ruta_modelos);
  const std::string absoluta = ruta_absoluta(ruta_modelos);
  if (ruta.empty() || !modelos || num_modelos < 0) return false;
  std::vector<unsigned char> b;
  try {
    b.resize(sizeof(Cabecera));
    b.insert(b.end(), absoluta.begin(), absoluta.end());
    const int d = num_modelos > 0 ? modelos[0].dimension : 1;
    for (int i = 0; i < num_modelos; ++i) {
      const ModeloHMM &m = modelos[i];
      if (m.dimension != d) return false;
      b.insert(b.end(), m.nombre, m.nombre + sizeof m.nombre);
      anade(b, static_cast<int32_t>(m.num_estados));
      for (int s = 0; s < m.num_estados; ++s) {
        const auto *t = reinterpret_cast<const unsigned char *>(m.estados[s].trans);
        b.insert(b.end(), t, t + m.num_estados * sizeof(float));
      }
      for (int s = 0; s < m.num_estados; ++s) {
        MezclaGauss *mz = m.estados[s].mezcla;
        anade(b, static_cast<int32_t>(mz->num_gauss));
        const unsigned char *p = inicio_mezcla(mz);
        b.insert(b.end(), p, p + bytes_mezcla(mz->num_gauss, d));
      }
    }
    Cabecera c{};
    std::memcpy(c.marca, kMarca, sizeof kMarca);
    c.bytes_cabecera = sizeof(Cabecera);
    c.bytes_modelo = sizeof(ModeloHMM);
    c.texto = antes;
    c.long_ruta = static_cast<uint32_t>(absoluta.size());
    c.dimension = d;
    c.num_modelos = num_modelos;
    c.bytes_datos = b.size() - sizeof c - absoluta.size();
    c.suma = suma_control(b.data() + sizeof c, b.size() - sizeof c);
    std::memcpy(b.data(), &c, sizeof c);
  } catch (const std::bad_alloc &) {
    return false;
  }

  // The model file changed while it was read: this copy would describe neither state.
  IdentidadFichero despues;
  if (!identidad_fichero(ruta_modelos, &despues) || !(despues == antes)) return false;

  const std::string carpeta = ruta.substr(0, ruta.rfind('/'));
  for (size_t p = 1; p != std::string::npos; p = carpeta.find('/', p + 1))
    ::mkdir(carpeta.substr(0, p).c_str(), 0755);
  ::mkdir(carpeta.c_str(), 0755);
  // The copy is the engine's own cache: readable by its owner only.
  const bool escrita = reemplazar_fichero(ruta, [&b](std::FILE *f) {
    return std::fwrite(b.data(), 1, b.size(), f) == b.size();
  }, 0600);
  if (!escrita) return false;
  limpia_copias(carpeta, ruta);
  return true;
}

}  // namespace sendrel
