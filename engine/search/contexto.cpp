// The engine context: creation with the option defaults, the adaptation record, and the
// one-call initialisation and release that walk a context through its whole life.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "captura.h"
#include "flags.h"
#include "sendrel.h"

namespace {

// Fresh option and analysis records with their defaults. `confianza` is left alone: the
// adaptation variant keeps whatever the client put there.
int crear_contexto(RecoInfo *ri) {
  if (!ri) return -1;
  auto *analisis = static_cast<AnalisisInfo *>(std::calloc(1, sizeof(AnalisisInfo)));
  RecoFlags *flags = sendrel::crear_flags();
  if (!analisis || !flags) {
    std::free(analisis);
    sendrel::libera_flags(flags);
    return -1;
  }
  sendrel::valores_por_defecto(flags, analisis);
  ri->analisis = analisis;
  ri->flags = flags;
  ri->gramaticas = nullptr;
  ri->num_gramaticas = 0;
  // The client need not zero-fill the record: the models and units are released by free_hmm
  // even when they were never loaded, so they start out empty.
  ri->modelos = nullptr;
  ri->unidades = nullptr;
  ri->reconociendo = 0;
  return 0;
}

}  // namespace

extern "C" {

SENDREL_API int reco_ini_info(RecoInfo *ri) try {
  if (crear_contexto(ri) != 0) return -1;
  ri->confianza = nullptr;
  return 0;
}
SENDREL_CAPTURA("reco_ini_info", -1)

SENDREL_API int reco_ini_info_adapt(RecoInfo *ri, int activo) try {
  if (crear_contexto(ri) != 0) return -1;
  auto *adapt = static_cast<AdaptInfo *>(std::calloc(1, sizeof(AdaptInfo)));
  if (!adapt) {
    free_flags(ri);
    std::free(ri->analisis);
    ri->analisis = nullptr;
    return -1;
  }
  adapt->activo = activo;
  sendrel::guardar_adapt_en_flags(ri->flags, adapt);
  ri->adapt = adapt;
  return 0;
}
SENDREL_CAPTURA("reco_ini_info_adapt", -1)

SENDREL_API void set_adapt(RecoInfo *ri, int activo, char *fichero_parametros,
                           char *fichero_audio) try {
  if (!ri || !ri->adapt) return;
  ri->adapt->activo = activo;
  ri->adapt->fichero_parametros = fichero_parametros;
  ri->adapt->fichero_audio = fichero_audio;
}
SENDREL_CAPTURA("set_adapt")

SENDREL_API int inicializar_reconocedor(const char *fichero_flags, RecoInfo *ri) try {
  std::printf("<%6d> Inicializo el reconocedor\n", static_cast<int>(getpid()));
  if (reco_ini_info(ri) != 0) {
    std::printf("ERROR: inicializaci\xf3n recoinfo\n");
    return -1;
  }
  if (reco_lee_fichflags(ri, fichero_flags) != 0) {
    // The message names the usual flags file whatever file was asked for; the warning just
    // before it names the real one.
    std::printf("ERROR: No ha fichero de configuracion: asterisk.flg\n");
    return -2;
  }
  if (reco_lee_hmm(ri) != 0) {
    std::printf("error al leer los modelos ac\xfasticos\n");
    return -3;
  }
  // A front-end that cannot serve these models (a dimension other than 3N-2, an unusable
  // parameterisation) would decode garbage: the models' step fails. reco_ini_anal says why.
  if (reco_ini_anal(ri) != 1) return -3;
  if (reco_lee_leng(ri, nullptr, nullptr, 0) != 1) {
    std::printf("error al leer la gramatica\n");
    return -4;
  }
  // Anything but a loaded confidence grammar (1) is a failure: a grammar that was already
  // there (-1) or could not be read (0) leaves -G without the grammar it names.
  if (ri->flags->confianza_activa && reco_lee_conf(ri, nullptr) != 1) {
    std::printf("error al leer la gramatica de confianza\n");
    return -5;
  }
  return 1;
}
SENDREL_CAPTURA("inicializar_reconocedor", -1)

SENDREL_API int liberar_reconocedor(RecoInfo *ri) try {
  std::printf("LIBERAMOS\n");
  if (!ri) return 0;
  free_speech(ri);
  free_flags(ri);
  free_leng(ri, -1);
  free_conf(ri);
  free_hmm(ri);
  return 0;
}
SENDREL_CAPTURA("liberar_reconocedor", -1)

}  // extern "C"
