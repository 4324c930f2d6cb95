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
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontal.h"
#include "frontal_wav.h"
#include "fuente_muestras.h"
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
bool leer_todo(const char *ruta, std::vector<unsigned char> *datos, std::string *motivo) {
  std::string texto;
  sendrel::MotivoLectura m;
  int error = 0;
  if (!sendrel::leer_fichero_acotado(ruta, kBytesMax, texto, &m, &error)) {
    *motivo = sendrel::texto_motivo(m, error);
    return false;
  }
  datos->assign(texto.begin(), texto.end());
  return true;
}

struct Contexto {
  RecoInfo ri{};
  bool creado = false;
  ~Contexto() {
    if (!creado) return;
    SalidaAError aparte;
    free_speech(&ri);  // saves the running mean to cms.ini
    free_flags(&ri);
  }
};

}  // namespace

int main(int argc, char **argv) {
  const char *flags = nullptr, *salida = nullptr, *entrada = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-F") == 0 && i + 1 < argc) {
      flags = argv[++i];
    } else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      salida = argv[++i];
    } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      uso();
      return 0;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "sendrel-param: opcion desconocida o sin valor: %s\n", argv[i]);
      uso();
      return 2;
    } else if (!entrada) {
      entrada = argv[i];
    } else {
      std::fprintf(stderr, "sendrel-param: sobra el argumento %s\n", argv[i]);
      uso();
      return 2;
    }
  }
  if (!entrada) {
    uso();
    return 2;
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
  AnalisisInfo *a = c.ri.analisis;
  if (c.ri.flags->tipo_entrada != 0) {
    std::fprintf(stderr, "sendrel-param: la entrada debe ser de muestras (-C 0)\n");
    return 1;
  }

  std::vector<unsigned char> datos;
  std::string motivo;
  if (!leer_todo(entrada, &datos, &motivo)) {
    std::fprintf(stderr, "sendrel-param: no se puede leer %s: %s\n", entrada, motivo.c_str());
    return 1;
  }
  if (datos.empty()) {
    std::fprintf(stderr, "sendrel-param: %s esta vacio\n", entrada);
    return 1;
  }
  std::vector<short> muestras;
  if (sendrel::es_wav(datos.data(), datos.size())) {
    sendrel::FormatoWav fw;
    std::string error;
    if (!sendrel::leer_cabecera_wav(datos.data(), datos.size(), &fw, &error)) {
      std::fprintf(stderr, "sendrel-param: %s: WAV no valido: %s\n", entrada, error.c_str());
      return 1;
    }
    const int frec = static_cast<int>(a->frec_muestreo * 1000.0f + 0.5f);
    if (fw.canales != 1 || fw.bits != 16 || fw.frecuencia != frec) {
      std::fprintf(stderr,
                   "sendrel-param: %s tiene %d canales de %d bits a %d Hz; se espera 1 canal de "
                   "16 bits a %d Hz (-f)\n",
                   entrada, fw.canales, fw.bits, fw.frecuencia, frec);
      return 1;
    }
    muestras = sendrel::muestras_16(datos.data() + fw.inicio, fw.bytes, false);
  } else if (c.ri.flags->ley_a) {
    muestras.reserve(datos.size());
    for (unsigned char b : datos) muestras.push_back(sendrel::alaw_a_lineal(b));
  } else {
    muestras = sendrel::muestras_16(datos.data(), datos.size(), a->big_endian != 0);
  }

  {
    SalidaAError aparte;
    if (reco_ini_anal(&c.ri) != 1) {
      std::fprintf(stderr, "sendrel-param: la parametrizacion pedida no se puede usar\n");
      return 1;
    }
  }
  sendrel::Frontal *f = sendrel::frontal_de(&c.ri);
  const int l = f->long_ventana(), s = f->despl_trama(), d = f->dimension();

  std::FILE *binario = nullptr;
  if (salida) {
    binario = sendrel::abrir_fichero(salida, "wb");
    if (!binario) {
      std::fprintf(stderr, "sendrel-param: no se puede crear %s\n", salida);
      return 1;
    }
  }

  // The utterance is cut as the recognition loop cuts it; what is missing at the end is zero.
  const size_t total = muestras.size();
  const size_t primeras = static_cast<size_t>(l - s);
  const size_t tramas = total > primeras ? (total - primeras + s - 1) / s : 0;
  muestras.resize(primeras + tramas * s, 0);
  const size_t primera_linea = static_cast<size_t>(a->ventana_delta);
  if (tramas <= primera_linea) {
    std::fprintf(stderr,
                 "sendrel-param: %s es demasiado corto: %zu muestras no llegan a una observacion "
                 "(hacen falta mas de %zu)\n",
                 entrada, total, primeras + primera_linea * s);
    return 1;
  }

  std::vector<float> obs(d);
  f->reiniciar();
  f->cargar_inicio(muestras.data());
  bool bien = true;
  for (size_t t = 0; t < tramas && bien; ++t) {
    f->empujar(muestras.data() + primeras + t * s);
    f->parametrizar();
    f->completar(obs.data());
    if (t < primera_linea) continue;
    if (binario) {
      bien = std::fwrite(obs.data(), sizeof(float), obs.size(), binario) == obs.size();
    } else {
      for (int i = 0; i < d; ++i) std::printf(i ? " %.6f" : "%.6f", obs[i]);
      std::printf("\n");
    }
  }
  if (binario && std::fclose(binario) != 0) bien = false;
  // A full device or a closed pipe shows on standard output only when it is flushed.
  if (!binario && (std::fflush(stdout) != 0 || std::ferror(stdout))) bien = false;
  if (!bien) {
    std::fprintf(stderr, "sendrel-param: error al escribir %s: %s\n",
                 salida ? salida : "la salida", std::strerror(errno));
    return 1;
  }
  return 0;
}
