// Opening and closing the input of a recognition run: the capture device, a file, or the
// sample pipe that another thread of the client feeds.
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "captura.h"
#include "audio_tarjeta.h"
#include "ficheros.h"
#include "ruta_nativa.h"
#include "sendrel.h"

namespace {
constexpr int kTamanoPipe = 10024;

void cierra(int &fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The input descriptor opened or closed: what was read ahead of the old one is not its.
void olvida_adelanto(AnalisisInfo *a) { a->adelanto_inicio = a->adelanto_fin = 0; }
}  // namespace

extern "C" {

SENDREL_API int reco_ini_audio(RecoInfo *ri) try {
  AnalisisInfo *a = ri->analisis;
  a->umbral_vad = 0;
  if (a->dispositivo == 0) {
    sendrel::abrir_tarjeta(ri);  // a failure shows up as "Error leyendo muestras" in reco
  } else {
    // With a pipe, its read end is already the input; otherwise the file the client named.
    if (a->descriptor_pipe < 0) {
      cierra(a->descriptor_entrada);
      olvida_adelanto(a);
      a->descriptor_entrada =
          ::open(sendrel::ruta_nativa(a->fichero_entrada).c_str(), O_RDONLY | O_CLOEXEC);
    }
  }
  return 0;
}
SENDREL_CAPTURA("reco_ini_audio", -1)

SENDREL_API int free_audio(RecoInfo *ri) try {
  AnalisisInfo *a = ri->analisis;
  if (a->dispositivo == 0) {
    sendrel::cerrar_tarjeta(ri);
  } else {
    cierra(a->descriptor_entrada);
    olvida_adelanto(a);
  }
  return 0;
}
SENDREL_CAPTURA("free_audio", -1)

SENDREL_API int reco_ini_pipe(RecoInfo *ri) try {
  AnalisisInfo *a = ri->analisis;
  int extremos[2];
  if (::pipe2(extremos, O_CLOEXEC) != 0) return -1;
  ::fcntl(extremos[1], F_SETPIPE_SZ, kTamanoPipe);
  if (a->descriptor_entrada >= 0 && a->descriptor_entrada != extremos[0])
    ::close(a->descriptor_entrada);
  a->descriptor_entrada = extremos[0];
  a->descriptor_pipe = extremos[1];
  olvida_adelanto(a);
  return 0;
}
SENDREL_CAPTURA("reco_ini_pipe", -1)

SENDREL_API int reco_write_pipe(RecoInfo *ri, const char *datos, int bytes) try {
  AnalisisInfo *a = ri->analisis;
  if (a->descriptor_pipe < 0 || !datos || bytes <= 0) return 0;
  return int(sendrel::escribe_todo(a->descriptor_pipe, datos, size_t(bytes)));
}
SENDREL_CAPTURA("reco_write_pipe", 0)

// Closing the write end is what tells a running recognition that the samples have ended, so it
// is always closed; the read end is closed too unless a recognition is still reading from it
// (free_audio closes it then).
SENDREL_API int reco_fin_pipe(RecoInfo *ri) try {
  AnalisisInfo *a = ri->analisis;
  cierra(a->descriptor_pipe);
  if (!std::atomic_ref<int>(ri->reconociendo).load()) {
    cierra(a->descriptor_entrada);
    olvida_adelanto(a);
  }
  return 0;
}
SENDREL_CAPTURA("reco_fin_pipe", -1)

}  // extern "C"
