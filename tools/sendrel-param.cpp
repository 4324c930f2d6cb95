// sendrel-param: parameterises a speech file with the recogniser's own front-end and prints the
// observation vectors, one line per frame, or writes them as binary floats.
//
//   sendrel-param [-F flags.flg] [-o salida.bin] FICHERO
//
// FICHERO is a 16-bit mono PCM WAV file whose rate matches -f, or raw headerless samples
// (16-bit little-endian, big-endian with -y, or one A-law byte per sample with -a). The frames
// are cut as in a recognition run: the first L-S samples, then S new samples per frame, the
// last frame completed with zeros. The observation of a frame holds the cepstra of the frame two
// back (the centre of the delta window), so lines start with the third frame: one line for each
// frame whose cepstra are complete.
//
// The engine's own messages (the flags lines it reads, cms.ini) go to standard error so that
// standard output holds only the parameters. The running cepstral mean is read from and saved to
// cms.ini as in any recognition ($RECO/gui/cms.ini, or ./cms.ini when RECO is unset).
//
// -o writes D little-endian IEEE floats per frame, with no header.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "frontal.h"
#include "frontal_wav.h"
#include "fuente_muestras.h"
#include "ficheros.h"
#include "ruta_nativa.h"
#include "sendrel.h"

namespace {

constexpr long kBytesMax = 1L << 30;

void uso() {
  std::fprintf(stderr,
               "Uso: sendrel-param [-F fichero.flg] [-o salida] FICHERO\n"
               "  Parametriza FICHERO (WAV PCM de 16 bits mono, o muestras sin cabecera)\n"
               "  y escribe un vector de observacion por trama.\n"
               "  -F  fichero de flags del reconocedor (frecuencia, parametrizacion...)\n"
               "  -o  escribe los vectores como floats binarios en vez de texto\n");
}

// Engine messages go to standard error while `activa` lives.
class SalidaAError {
 public:
  SalidaAError() {
    std::fflush(stdout);
    guardada_ = dup(STDOUT_FILENO);
    if (guardada_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  ~SalidaAError() {
    std::fflush(stdout);
    if (guardada_ >= 0) {
      dup2(guardada_, STDOUT_FILENO);
      close(guardada_);
    }
  }

 private:
  int guardada_;
};

// The whole input: a regular file or a pipe of at most kBytesMax bytes (never a folder or a
// device such as /dev/zero). False, with the reason, otherwise.
bool lee_todo(const char *ruta, std::vector<unsigned char> *datos, std::string *motivo) {
  std::string texto;
  sendrel::MotivoLectura m;
  int error = 0;
  if (!sendrel::lee_fichero_acotado(ruta, kBytesMax, texto, &m, &error)) {
    *motivo = sendrel::texto_motivo(m, error);
    return false;
  }
  datos->assign(texto.begin(), texto.end());
  return true;
}

struct Contexto {
  RecoInfo ri{};
  bool creado = false;
  bool frontal = false;  // reco_ini_anal done
  ~Contexto() {
    if (!creado) return;
    SalidaAError aparte;
    free_speech(&ri);  // saves the running mean to cms.ini
    free_flags(&ri);
  }
};

// The bytes of an input file: a regular file is mapped (no copy, no buffer to fault in page by
// page), anything else (a pipe, a device) is read whole.
class Fichero {
 public:
  bool abrir(const char *ruta, std::string *motivo) {
    const std::string nativa = sendrel::ruta_nativa(ruta);
    const int fd = nativa.empty() ? -1 : open(nativa.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size <= kBytesMax) {
      void *m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ,
                     MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (m != MAP_FAILED) {
        mapa_ = m;
        n_ = static_cast<size_t>(st.st_size);
        close(fd);
        return true;
      }
    }
    if (fd >= 0) close(fd);
    if (!lee_todo(ruta, &copia_, motivo)) return false;
    n_ = copia_.size();
    return true;
  }
  ~Fichero() {
    if (mapa_) munmap(mapa_, n_);
  }
  const unsigned char *data() const {
    return mapa_ ? static_cast<const unsigned char *>(mapa_) : copia_.data();
  }
  size_t size() const { return n_; }

 private:
  void *mapa_ = nullptr;
  size_t n_ = 0;
  std::vector<unsigned char> copia_;
};

// The samples of one input file, or false after saying why.
bool lee_muestras(const char *entrada, const RecoInfo &ri, std::vector<short> *muestras) {
  const AnalisisInfo *a = ri.analisis;
  Fichero datos;
  std::string motivo;
  if (!datos.abrir(entrada, &motivo)) {
    std::fprintf(stderr, "sendrel-param: no se puede leer %s: %s\n", entrada, motivo.c_str());
    return false;
  }
  if (datos.size() == 0) {
    std::fprintf(stderr, "sendrel-param: %s esta vacio\n", entrada);
    return false;
  }
  if (sendrel::es_wav(datos.data(), datos.size())) {
    sendrel::FormatoWav fw;
    std::string error;
    if (!sendrel::lee_cabecera_wav(datos.data(), datos.size(), &fw, &error)) {
      std::fprintf(stderr, "sendrel-param: %s: WAV no valido: %s\n", entrada, error.c_str());
      return false;
    }
    const int frec = static_cast<int>(a->frec_muestreo * 1000.0f + 0.5f);
    if (fw.canales != 1 || fw.bits != 16 || fw.frecuencia != frec) {
      std::fprintf(stderr,
                   "sendrel-param: %s tiene %d canales de %d bits a %d Hz; se espera 1 canal de "
                   "16 bits a %d Hz (-f)\n",
                   entrada, fw.canales, fw.bits, fw.frecuencia, frec);
      return false;
    }
    *muestras = sendrel::muestras_16(datos.data() + fw.inicio, fw.bytes, false);
  } else if (ri.flags->ley_a) {
    muestras->clear();
    muestras->reserve(datos.size());
    for (size_t i = 0; i < datos.size(); ++i)
      muestras->push_back(sendrel::alaw_a_lineal(datos.data()[i]));
  } else {
    *muestras = sendrel::muestras_16(datos.data(), datos.size(), a->big_endian != 0);
  }
  return true;
}

// False, after saying so, when the samples do not reach one observation.
bool bastan_muestras(const RecoInfo &ri, const std::vector<short> &muestras, const char *entrada) {
  const sendrel::Frontal *f = sendrel::frontal_de(&ri);
  const size_t s = static_cast<size_t>(f->despl_trama());
  const size_t primeras = static_cast<size_t>(f->long_ventana()) - s;
  const size_t total = muestras.size();
  const size_t tramas = total > primeras ? (total - primeras + s - 1) / s : 0;
  const size_t primera_linea = static_cast<size_t>(ri.analisis->ventana_delta);
  if (tramas > primera_linea) return true;
  std::fprintf(stderr,
               "sendrel-param: %s es demasiado corto: %zu muestras no llegan a una observacion "
               "(hacen falta mas de %zu)\n",
               entrada, total, primeras + primera_linea * s);
  return false;
}

// The observation vectors of one utterance, frame after frame, to `escribir` (false ends it).
template <class Escribir>
bool parametrizar(const RecoInfo &ri, std::vector<short> &muestras, Escribir &&escribir) {
  sendrel::Frontal *f = sendrel::frontal_de(&ri);
  const int l = f->long_ventana(), s = f->despl_trama(), d = f->dimension();
  // The utterance is cut as the recognition loop cuts it; what is missing at the end is zero.
  const size_t total = muestras.size();
  const size_t primeras = static_cast<size_t>(l - s);
  const size_t tramas = total > primeras ? (total - primeras + s - 1) / s : 0;
  muestras.resize(primeras + tramas * s, 0);

  std::vector<float> obs(d);
  f->reiniciar();
  f->carga_inicio(muestras.data());
  const size_t primera_linea = static_cast<size_t>(ri.analisis->ventana_delta);
  for (size_t t = 0; t < tramas; ++t) {
    f->empujar(muestras.data() + primeras + t * s);
    f->parametrizar();
    f->completar(obs.data());
    if (t >= primera_linea && !escribir(obs)) return false;
  }
  return true;
}

bool parametrizar_binario(const RecoInfo &ri, std::vector<short> &muestras, std::FILE *f) {
  return parametrizar(ri, muestras, [f](const std::vector<float> &obs) {
    return std::fwrite(obs.data(), sizeof(float), obs.size(), f) == obs.size();
  });
}

// Writes the binary vectors of one utterance to `salida` through a temporary file in the same
// folder, renamed over it at the end: a failure leaves whatever was there before.
bool parametrizar_a_fichero(const RecoInfo &ri, std::vector<short> &muestras,
                            const std::string &salida) {
  const std::string nativa = sendrel::ruta_nativa(salida.c_str());
  // A device or a pipe (/dev/stdout) is written straight, as there is nothing to keep.
  struct stat st;
  if (stat(nativa.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    std::FILE *directo = std::fopen(nativa.c_str(), "wb");
    bool bien = directo && parametrizar_binario(ri, muestras, directo);
    if (directo && std::fclose(directo) != 0) bien = false;
    if (!bien) std::fprintf(stderr, "sendrel-param: error al escribir %s\n", salida.c_str());
    return bien;
  }
  bool empezado = false;
  const bool bien = sendrel::reemplazar_fichero(nativa, [&](std::FILE *binario) {
    empezado = true;
    return parametrizar_binario(ri, muestras, binario);
  });
  if (!bien)
    std::fprintf(stderr, empezado ? "sendrel-param: error al escribir %s\n"
                                  : "sendrel-param: no se puede crear %s\n",
                 salida.c_str());
  return bien;
}

bool parametrizar_a_texto(const RecoInfo &ri, std::vector<short> &muestras) {
  const bool bien = parametrizar(ri, muestras, [](const std::vector<float> &obs) {
    for (size_t i = 0; i < obs.size(); ++i) std::printf(i ? " %.6f" : "%.6f", obs[i]);
    return std::printf("\n") > 0;
  });
  if (!bien || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "sendrel-param: error al escribir la salida\n");
    return false;
  }
  return true;
}

// The paths of a list file: one a line, blank lines and '#' comments skipped.
bool leer_lista(const char *ruta, std::vector<std::string> *entradas) {
  std::vector<unsigned char> datos;
  std::string motivo;
  if (!lee_todo(ruta, &datos, &motivo)) return false;
  std::string linea;
  datos.push_back('\n');
  for (unsigned char c : datos) {
    if (c != '\n') {
      linea.push_back(static_cast<char>(c));
      continue;
    }
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (!linea.empty() && linea[0] != '#') entradas->push_back(linea);
    linea.clear();
  }
  return true;
}

// CARPETA/<file name without its extension>.bin
std::string nombre_salida(const std::string &carpeta, const std::string &entrada) {
  std::string nombre = sendrel::ruta_nativa(entrada.c_str());
  nombre = nombre.substr(nombre.rfind('/') + 1);
  const size_t punto = nombre.rfind('.');
  if (punto != std::string::npos && punto > 0) nombre.resize(punto);
  return carpeta + "/" + nombre + ".bin";
}

}  // namespace

int main(int argc, char **argv) {
  const char *flags = nullptr, *salida = nullptr, *carpeta = nullptr, *lista = nullptr;
  std::vector<std::string> entradas;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-F") == 0 && i + 1 < argc) {
      flags = argv[++i];
    } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      salida = argv[++i];
    } else if (std::strcmp(argv[i], "-d") == 0 && i + 1 < argc) {
      carpeta = argv[++i];
    } else if (std::strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
      lista = argv[++i];
    } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      uso();
      return 0;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "sendrel-param: opcion desconocida o sin valor: %s\n", argv[i]);
      uso();
      return 2;
    } else if (entradas.empty() || carpeta) {
      entradas.push_back(argv[i]);
    } else {
      std::fprintf(stderr, "sendrel-param: sobra el argumento %s (varios ficheros: -d CARPETA)\n",
                   argv[i]);
      uso();
      return 2;
    }
  }
  if (lista && !carpeta) {
    std::fprintf(stderr, "sendrel-param: -l necesita -d CARPETA\n");
    uso();
    return 2;
  }
  if (carpeta && salida) {
    std::fprintf(stderr, "sendrel-param: -o y -d no van juntas\n");
    uso();
    return 2;
  }
  if (lista && !leer_lista(lista, &entradas)) {
    std::fprintf(stderr, "sendrel-param: no se puede leer la lista %s\n", lista);
    return 1;
  }
  if (entradas.size() > 1 && !carpeta) {
    std::fprintf(stderr, "sendrel-param: varios ficheros necesitan -d CARPETA\n");
    uso();
    return 2;
  }
  if (entradas.empty()) {
    uso();
    return 2;
  }
  // Two inputs of one name would write the same output, the later over the earlier.
  std::vector<std::string> salidas;
  if (carpeta) {
    std::set<std::string> vistas;
    for (const std::string &e : entradas) {
      salidas.push_back(nombre_salida(carpeta, e));
      if (!vistas.insert(salidas.back()).second) {
        std::fprintf(stderr, "sendrel-param: dos ficheros darian la misma salida %s\n",
                     salidas.back().c_str());
        return 2;
      }
    }
  } else if (salida) {
    salidas.push_back(salida);
  }

  Contexto c;
  {
    SalidaAError aparte;
    if (reco_ini_info(&c.ri) != 0) {
      std::fprintf(stderr, "sendrel-param: no se pudo crear el contexto\n");
      return 1;
    }
    c.creado = true;
    if (flags && reco_lee_fichflags(&c.ri, flags) != 0) {
      std::fprintf(stderr, "sendrel-param: no se pudo leer el fichero de flags %s\n", flags);
      return 1;
    }
  }
  if (c.ri.flags->tipo_entrada != 0) {
    std::fprintf(stderr, "sendrel-param: la entrada debe ser de muestras (-C 0)\n");
    return 1;
  }

  int estado = 0;
  std::vector<short> muestras;
  for (size_t i = 0; i < entradas.size(); ++i) {
    if (!lee_muestras(entradas[i].c_str(), c.ri, &muestras)) {
      estado = 1;
      continue;
    }
    // The front-end is set up once, with the first file that can be read.
    if (!c.frontal) {
      SalidaAError aparte;
      if (reco_ini_anal(&c.ri) != 1) {
        std::fprintf(stderr, "sendrel-param: la parametrizacion pedida no se puede usar\n");
        return 1;
      }
      c.frontal = true;
    }
    if (!bastan_muestras(c.ri, muestras, entradas[i].c_str())) {
      estado = 1;
      continue;
    }
    const bool bien = salidas.empty() ? parametrizar_a_texto(c.ri, muestras)
                                      : parametrizar_a_fichero(c.ri, muestras, salidas[i]);
    if (!bien) estado = 1;
  }
  return estado;
}
