// sendrel-reco: the command-line recogniser.
//
//   sendrel-reco -F FLAGS [ENGINE_OPTION...] FILE...
//   sendrel-reco -F FLAGS [ENGINE_OPTION...] --microfono
//
// Initialises the engine from the flags file, applies the further engine options (each "-xVALUE"
// or "-x VALUE"; they override the flags file, and a -g given here replaces the flags file's
// grammars), recognises each file as one utterance and prints the results report. FILE is a
// 16-bit mono RIFF WAV at the flags' rate, raw little-endian 16-bit samples, or "-" for samples
// on standard input (fed through the engine's sample pipe). With --microfono one utterance is
// recognised live from the capture device (the sound card, or the file SENDREL_ENTRADA names),
// after the files if any; it ends as the flags' voice-activity detector or maximum duration
// decide, or at Ctrl-C.
// Files are streamed: whatever their length, only a few blocks of them are in memory at a time.
// A FILE must be a regular file or a pipe (a folder or a device such as /dev/zero is refused).
// Exit status: 0 every file recognised, 1 a file (or the capture device) could not be read or
// was not speech, 255 the engine could not be initialised (a bad option or value, a missing
// flags file, model or grammar).
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ficheros.h"
#include "frontal_wav.h"
#include "sendrel.h"

namespace {

constexpr int kErrorInicio = 255;

void uso() {
  std::fprintf(stderr,
               "uso: sendrel-reco -F FLAGS [OPCION...] FICHERO...\n"
               "     sendrel-reco -F FLAGS [OPCION...] --microfono\n"
               "  OPCION   opciones del reconocedor (-gaisladas, -g gramatica.jsgf, -b2000...)\n"
               "  FICHERO  WAV de 16 bits mono, muestras crudas de 16 bits, o - (entrada "
               "estandar)\n"
               "  --microfono  reconoce una frase del microfono (Ctrl-C la termina)\n");
}

// Letters of the options that take no value.
bool sin_valor(char letra) { return std::strchr("ayxIRrEh", letra) != nullptr; }

// Feeds the engine's sample pipe from a byte source on its own thread. At the end of the source
// the write end is closed, which ends the utterance; if the recogniser stops reading first, the
// writes fail and the thread ends.
class Alimentador {
 public:
  template <class Fuente> Alimentador(RecoInfo *ri, Fuente fuente) : ri_(ri) {
    escritura_ = ri->analisis->descriptor_pipe;
    hilo_ = std::thread([this, fuente]() mutable {
      std::vector<char> bloque(8192);
      for (;;) {
        size_t n = fuente(bloque.data(), bloque.size());
        if (n == 0) break;
        if (reco_write_pipe(ri_, bloque.data(), int(n)) != int(n)) break;
      }
      ::close(escritura_);
    });
  }
  // After the recognition: once the input is closed the thread cannot block any more.
  void termina() {
    if (hilo_.joinable()) hilo_.join();
    ri_->analisis->descriptor_pipe = -1;  // closed by the thread
  }
  ~Alimentador() { termina(); }

 private:
  RecoInfo *ri_;
  int escritura_;
  std::thread hilo_;
};

// Recognises one utterance with the current input. 0, or 1 when the input could not be read or
// was not speech (the engine says why).
int reconoce(RecoInfo *ri, const char *nombre) {
  int mejor = reconocer(ri);
  free_audio(ri);
  if (mejor < 0) {
    std::fprintf(stderr, "sendrel-reco: %s: no se ha podido reconocer\n", nombre);
    return 1;
  }
  return 0;
}

// Reads up to n bytes (fewer only at the end of the file or on an error: -1).
ssize_t lee_completo(int fd, unsigned char *destino, size_t n) {
  bool error = false;
  const size_t hecho = sendrel::lee_todo(fd, destino, n, &error);
  return error ? -1 : ssize_t(hecho);
}

// A speech file being streamed: its descriptor, the bytes of its start already read (to tell a
// WAV header), where the samples start in them and how many sample bytes there are (-1: up to the
// end of the file).
struct Fichero {
  int fd = -1;
  std::vector<unsigned char> inicio;
  size_t muestras_desde = 0;
  long long bytes_muestras = -1;
  ~Fichero() {
    if (fd >= 0) ::close(fd);
  }
};

// Feeds the file's samples into the engine's pipe and recognises them.
int reconoce_flujo(RecoInfo *ri, const char *ruta, Fichero &f) {
  if (reco_ini_pipe(ri) != 0) {
    std::fprintf(stderr, "sendrel-reco: no se pudo crear la tuberia de muestras\n");
    return 1;
  }
  std::atomic_ref<int>(ri->reconociendo).store(1);
  size_t pos = f.muestras_desde;  // within f.inicio, then in the file
  long long quedan = f.bytes_muestras;
  int error_lectura = 0;
  Alimentador alimentador(ri, [&f, &pos, &quedan, &error_lectura](char *destino, size_t max) -> size_t {
    if (quedan >= 0 && (long long)max > quedan) max = size_t(quedan);
    if (max == 0) return 0;
    size_t n;
    if (pos < f.inicio.size()) {
      n = std::min(max, f.inicio.size() - pos);
      std::memcpy(destino, f.inicio.data() + pos, n);
      pos += n;
    } else {
      ssize_t r;
      do r = ::read(f.fd, destino, max);
      while (r < 0 && errno == EINTR);
      if (r < 0) error_lectura = errno;
      n = r > 0 ? size_t(r) : 0;
    }
    if (quedan >= 0) quedan -= (long long)n;
    return n;
  });
  int r = reconoce(ri, ruta);
  alimentador.termina();
  reco_fin_pipe(ri);
  if (error_lectura) {
    std::fprintf(stderr, "sendrel-reco: error al leer %s: %s\n", ruta, std::strerror(error_lectura));
    return 1;
  }
  return r;
}

int reconoce_entrada_estandar(RecoInfo *ri) {
  if (reco_ini_pipe(ri) != 0) {
    std::fprintf(stderr, "sendrel-reco: no se pudo crear la tuberia de muestras\n");
    return 1;
  }
  std::atomic_ref<int>(ri->reconociendo).store(1);
  Alimentador alimentador(ri, [](char *destino, size_t max) -> size_t {
    ssize_t n;
    do n = ::read(0, destino, max);
    while (n < 0 && errno == EINTR);
    return n > 0 ? size_t(n) : 0;
  });
  int r = reconoce(ri, "la entrada estandar");
  alimentador.termina();
  reco_fin_pipe(ri);
  return r;
}

// Ctrl-C during a live utterance ends it as the application does, by clearing `reconociendo`;
// a second Ctrl-C ends the program.
std::atomic<int *> reconociendo_vivo{nullptr};

void corta_emision(int) {
  if (int *r = reconociendo_vivo.load()) __atomic_store_n(r, 0, __ATOMIC_RELAXED);
  std::signal(SIGINT, SIG_DFL);
}

int reconoce_microfono(RecoInfo *ri) {
  ri->analisis->dispositivo = 0;
  reconociendo_vivo = &ri->reconociendo;
  std::signal(SIGINT, corta_emision);
  std::fprintf(stderr, "sendrel-reco: escuchando el microfono...\n");
  int r = reconoce(ri, "el microfono");
  std::signal(SIGINT, SIG_DFL);
  reconociendo_vivo = nullptr;
  ri->analisis->dispositivo = 1;
  return r;
}

// Bytes of a WAV header the tool looks through for the data chunk (other chunks may come first).
constexpr size_t kMaxCabecera = size_t{16} << 20;

int reconoce_fichero(RecoInfo *ri, const char *ruta) {
  // Only what can end is read: a regular file, or a pipe (whose writer ends it).
  struct stat st {};
  if (::stat(ruta, &st) != 0) {
    std::fprintf(stderr, "sendrel-reco: no se puede leer %s: %s\n", ruta, std::strerror(errno));
    return 1;
  }
  if (S_ISDIR(st.st_mode) || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
    std::fprintf(stderr, "sendrel-reco: no se puede leer %s: %s\n", ruta,
                 S_ISDIR(st.st_mode) ? "es una carpeta" : "no es un fichero regular");
    return 1;
  }
  Fichero f;
  f.fd = ::open(ruta, O_RDONLY | O_CLOEXEC);
  if (f.fd < 0) {
    std::fprintf(stderr, "sendrel-reco: no se puede leer %s: %s\n", ruta, std::strerror(errno));
    return 1;
  }
  // The start of the file tells a WAV header from raw samples.
  bool fin = false;
  auto lee_mas = [&](size_t cuanto) {
    const size_t antes = f.inicio.size();
    f.inicio.resize(antes + cuanto);
    ssize_t n = lee_completo(f.fd, f.inicio.data() + antes, cuanto);
    if (n < 0) return false;
    f.inicio.resize(antes + size_t(n));
    fin = size_t(n) < cuanto;
    return true;
  };
  if (!lee_mas(65536)) {
    std::fprintf(stderr, "sendrel-reco: no se puede leer %s: %s\n", ruta, std::strerror(errno));
    return 1;
  }
  if (f.inicio.empty()) {
    std::fprintf(stderr, "sendrel-reco: %s esta vacio\n", ruta);
    return 1;
  }
  if (!sendrel::es_wav(f.inicio.data(), f.inicio.size())) return reconoce_flujo(ri, ruta, f);

  sendrel::FormatoWav fw;
  std::string error;
  while (!sendrel::lee_cabecera_wav(f.inicio.data(), f.inicio.size(), &fw, &error)) {
    if (fin || f.inicio.size() >= kMaxCabecera) {
      std::fprintf(stderr, "sendrel-reco: %s: WAV no valido: %s\n", ruta, error.c_str());
      return 1;
    }
    if (!lee_mas(65536)) {
      std::fprintf(stderr, "sendrel-reco: no se puede leer %s: %s\n", ruta, std::strerror(errno));
      return 1;
    }
  }
  const int frec = int(ri->analisis->frec_muestreo * 1000.0f + 0.5f);
  if (fw.canales != 1 || fw.bits != 16 || fw.frecuencia != frec) {
    std::fprintf(stderr,
                 "sendrel-reco: %s tiene %d canales de %d bits a %d Hz; se espera 1 canal de 16 "
                 "bits a %d Hz\n",
                 ruta, fw.canales, fw.bits, fw.frecuencia, frec);
    return 1;
  }
  if (ri->flags->ley_a || ri->analisis->big_endian) {
    std::fprintf(stderr, "sendrel-reco: %s: un WAV no se lee con -a ni -y\n", ruta);
    return 1;
  }
  // The data chunk's own size; one that was never filled in (0 or beyond the file, as recorders
  // leave it) means up to the end of the file.
  uint32_t declarado;
  std::memcpy(&declarado, f.inicio.data() + fw.inicio - 4, 4);
  const long long resto =
      S_ISREG(st.st_mode) ? (long long)st.st_size - (long long)fw.inicio : -1;
  f.muestras_desde = fw.inicio;
  f.bytes_muestras = declarado == 0 || declarado == 0xffffffffu ? -1 : (long long)declarado;
  if (resto >= 0 && (f.bytes_muestras < 0 || f.bytes_muestras > resto)) f.bytes_muestras = resto;
  if (f.bytes_muestras == 0) {
    std::fprintf(stderr, "sendrel-reco: %s no tiene muestras\n", ruta);
    return 1;
  }
  return reconoce_flujo(ri, ruta, f);
}

}  // namespace

int main(int argc, char **argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a recogniser that stops reading must not kill the feeder
  const char *flags = nullptr;
  std::vector<std::string> opciones;
  std::vector<const char *> ficheros;
  bool microfono = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--microfono") {
      microfono = true;
    } else if (a.compare(0, 2, "--") == 0) {
      std::fprintf(stderr, "sendrel-reco: opcion desconocida: %s\n", argv[i]);
      return uso(), kErrorInicio;
    } else if (a == "-F") {
      if (i + 1 >= argc) return uso(), kErrorInicio;
      flags = argv[++i];
    } else if (a.size() >= 2 && a[0] == '-' && a != "-") {
      if (a.size() == 2 && !sin_valor(a[1]) && i + 1 < argc) a += argv[++i];
      opciones.push_back(a);
    } else {
      ficheros.push_back(argv[i]);
    }
  }
  if (!flags || (ficheros.empty() && !microfono)) {
    uso();
    return kErrorInicio;
  }

  RecoInfo ri{};
  reco_ini_info(&ri);
  if (reco_lee_fichflags(&ri, flags) != 0) {
    std::printf("ERROR: No ha fichero de configuracion: %s\n", flags);
    return kErrorInicio;
  }
  if (!opciones.empty()) {
    bool gramaticas = false;
    for (const std::string &o : opciones) gramaticas |= o.compare(0, 2, "-g") == 0;
    if (gramaticas) {
      // The grammars named here replace those of the flags file.
      RecoFlags *f = ri.flags;
      for (int i = 0; i < f->num_gramaticas_fich; ++i) {
        std::free(f->gramaticas_fich[i]);
        f->gramaticas_fich[i] = nullptr;
      }
      f->num_gramaticas_fich = 0;
    }
    std::vector<char *> args;
    for (std::string &o : opciones) args.push_back(o.data());
    if (reco_lee_opci(int(args.size()), args.data(), &ri) != 1) {
      std::fprintf(stderr, "sendrel-reco: opciones no validas (vea los mensajes de arriba)\n");
      return kErrorInicio;
    }
  }
  ri.analisis->dispositivo = 1;
  if (reco_lee_hmm(&ri) != 0) {
    std::printf("error al leer los modelos acústicos\n");
    return kErrorInicio;
  }
  if (reco_ini_anal(&ri) != 1) return kErrorInicio;
  if (reco_lee_leng(&ri, nullptr, nullptr, 0) == 0) {
    std::printf("error al leer la gramatica\n");
    return kErrorInicio;
  }
  if (ri.flags->confianza_activa && reco_lee_conf(&ri, nullptr) != 1) {
    std::printf("error al leer la gramatica de confianza\n");
    return kErrorInicio;
  }

  int estado = 0;
  for (const char *f : ficheros) {
    int r = std::strcmp(f, "-") == 0 ? reconoce_entrada_estandar(&ri) : reconoce_fichero(&ri, f);
    if (r != 0) estado = 1;
  }
  if (microfono && reconoce_microfono(&ri) != 0) estado = 1;
  liberar_reconocedor(&ri);
  return estado;
}
