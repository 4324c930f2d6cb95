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
// Exit status: 0 every file recognised, 1 a file (or the capture device) could not be read, 255
// the engine could not be initialised.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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

bool lee_fichero(const char *ruta, std::vector<unsigned char> &datos) {
  std::FILE *f = std::fopen(ruta, "rb");
  if (!f) return false;
  unsigned char bloque[65536];
  size_t n;
  while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0) datos.insert(datos.end(), bloque, bloque + n);
  bool bien = !std::ferror(f);
  std::fclose(f);
  return bien;
}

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

// Recognises one utterance with the current input. 0, or 1 when the input could not be read.
int reconoce(RecoInfo *ri) {
  int mejor = reconocer(ri);
  free_audio(ri);
  return mejor < 0 ? 1 : 0;
}

int reconoce_bytes(RecoInfo *ri, std::vector<unsigned char> datos) {
  if (reco_ini_pipe(ri) != 0) {
    std::fprintf(stderr, "sendrel-reco: no se pudo crear la tuberia de muestras\n");
    return 1;
  }
  size_t pos = 0;
  std::atomic_ref<int>(ri->reconociendo).store(1);
  Alimentador alimentador(ri, [&datos, pos](char *destino, size_t max) mutable {
    size_t n = std::min(max, datos.size() - pos);
    std::memcpy(destino, datos.data() + pos, n);
    pos += n;
    return n;
  });
  int r = reconoce(ri);
  alimentador.termina();
  reco_fin_pipe(ri);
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
  int r = reconoce(ri);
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
  int r = reconoce(ri);
  std::signal(SIGINT, SIG_DFL);
  reconociendo_vivo = nullptr;
  ri->analisis->dispositivo = 1;
  return r;
}

int reconoce_fichero(RecoInfo *ri, const char *ruta) {
  std::vector<unsigned char> datos;
  if (!lee_fichero(ruta, datos)) {
    std::fprintf(stderr, "sendrel-reco: no se puede leer %s\n", ruta);
    return 1;
  }
  if (!sendrel::es_wav(datos.data(), datos.size())) {
    if (datos.empty()) {
      std::fprintf(stderr, "sendrel-reco: %s esta vacio\n", ruta);
      return 1;
    }
    std::snprintf(ri->analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta);
    return reconoce(ri);
  }
  sendrel::FormatoWav fw;
  std::string error;
  if (!sendrel::leer_cabecera_wav(datos.data(), datos.size(), &fw, &error)) {
    std::fprintf(stderr, "sendrel-reco: %s: WAV no valido: %s\n", ruta, error.c_str());
    return 1;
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
  std::vector<unsigned char> muestras(datos.begin() + long(fw.inicio),
                                      datos.begin() + long(fw.inicio + fw.bytes));
  return reconoce_bytes(ri, std::move(muestras));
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
    reco_lee_opci(int(args.size()), args.data(), &ri);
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
