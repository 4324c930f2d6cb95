// The four exports: loading, verification and release.
#include <cstdlib>
#include <cstring>
#include <new>

#include "interno_uv.h"

using namespace vesquil;

namespace {

// Loads everything the context needs and stops at the first failure with that step's error code.
// It releases nothing itself: inicializa_UV passes the partly filled context to libera_UV.
int carga(ContextoUV *c, const char *fichero_flags) {
  c->config = static_cast<ConfigUV *>(std::calloc(1, sizeof(ConfigUV)));
  if (!c->config) return VESQUIL_ERROR_FLAGS;
  config_por_defecto(*c->config);
  c->trabajo = new TrabajoUV();
  c->param.long_trama = 400;
  c->param.desplazamiento = 160;
  c->param.ventana_delta = 2;
  c->param.ventana_aceleracion = 1;
  c->param.num_estaticos = 13;
  c->param.dimension = 37;

  std::string flags;
  if (!fichero_flags || !*fichero_flags || !lee_fichero(fichero_flags, flags)) {
    std::printf("Error abriendo el fichero de flags");
    std::fflush(stdout);
    return VESQUIL_ERROR_FLAGS;
  }
  lee_flags(flags, *c->config);
  // The units come first because the later steps refer to them by index: modelos_h has one entry
  // per unit, and the vocabulary stores unit indices.
  if (!lee_unidades(c->config->fichero_unidades, c->unidades)) return VESQUIL_ERROR_UNIDADES;
  if (!lee_modelos(c->config->fichero_hmm, c->unidades, c->modelos_h))
    return VESQUIL_ERROR_MODELOS_H;
  // The second model set takes no part in the scores; it is still loaded (and so checked),
  // since the application's flags file names it.
  if (!lee_modelos(c->config->fichero_hmm2, c->unidades, c->modelos_s))
    return VESQUIL_ERROR_MODELOS_S;
  if (!lee_vocabulario(c->config->fichero_vocabulario, c->unidades, c->vocabulario))
    return VESQUIL_ERROR_VOCABULARIO;
  // Needs the unit names and phone counts that lee_vocabulario has just stored in each word.
  if (!indices_fonemas(c->unidades, c->vocabulario)) return VESQUIL_ERROR_FONEMAS;
  prepara_trabajo(*c, *c->trabajo);
  return VESQUIL_OK;
}

// Verifies every sentence of the phrases file and stores one result for all of them. The first
// failing sentence ends the call with its error code, and the scores of the earlier ones are
// dropped with the local vector.
int verifica(ContextoUV *c) {
  TrabajoUV &trabajo = *c->trabajo;
  std::string texto;
  if (!lee_fichero(c->config->fichero_frases, texto)) {
    std::printf("Error abriendo el fichero de frases %s\n", c->config->fichero_frases);
    return VESQUIL_ERROR_FRASES;
  }
  std::vector<FraseVerificada> frases;
  {
    std::vector<FraseUV> leidas;
    int r = analiza_frases(texto, c->vocabulario, leidas);
    if (r != VESQUIL_OK) return r;
    for (auto &f : leidas) frases.push_back({std::move(f), {}, {}});
  }
  // Each sentence is verified against the next parameter file of the list.
  for (FraseVerificada &fv : frases) {
    // A dimension of 0 means that no model was loaded, so there is nothing to align against.
    if (trabajo.dimension == 0) {
      std::printf("Error, el fichero de modelos %s no tiene modelos\n", c->config->fichero_hmm);
      return VESQUIL_ERROR_ALINEAMIENTO;
    }
    bool estrecha = false;
    int r = carga_parametros(c->param, c->config->fichero_lista_param, trabajo.dimension,
                             trabajo.restar_media_enunciado, &estrecha);
    if (r != VESQUIL_OK) return r;
    const double factor = c->config->inclinacion_estrecha;
    // With a factor of 2.0 a narrow recording gets 0.5; a factor of 1.0 or less, or a recording
    // that is not narrow, gets 1.0. It is set for each sentence because trabajo is shared and
    // would keep the previous sentence's weight.
    trabajo.peso_inclinacion = estrecha && factor > 1.0 ? 1.0 / factor : 1.0;
    if (!prepara_cache(*c, trabajo, fv.frase)) return VESQUIL_ERROR_ALINEAMIENTO;
    // Fills fv.fronteras, which puntua_frase then reads in pairs to find each word's frames, so
    // the two calls cannot be swapped.
    r = alinea_frase(*c, trabajo, fv.frase, fv.fronteras);
    if (r != VESQUIL_OK) return r;
    r = puntua_frase(*c, trabajo, fv.frase, fv.fronteras, fv.palabras);
    if (r != VESQUIL_OK) return r;
  }
  // From here the result belongs to the registry, and the context only keeps its address.
  c->resultado = crea_resultado(c, c->vocabulario, frases);
  return c->resultado ? VESQUIL_OK : VESQUIL_ERROR_PUNTUACION;
}

}  // namespace

extern "C" {

// Zeroes the context before loading, so that libera_UV can run after a failure at any step. A
// context already loaded must go through libera_UV first, since the memset forgets its pointers.
VESQUIL_API int inicializa_UV(ContextoUV *contexto, const char *fichero_flags) {
  if (!contexto) return VESQUIL_ERROR_FLAGS;
  std::memset(contexto, 0, sizeof *contexto);
  int r;
  try {
    r = carga(contexto, fichero_flags);
  } catch (const std::bad_alloc &) {
    std::printf("Error, no hay memoria para cargar el verificador\n");
    r = VESQUIL_ERROR_FLAGS;
  } catch (...) {
    // Nothing thrown leaves an exported function: it would end the client's process.
    std::printf("Error interno al cargar el verificador\n");
    r = VESQUIL_ERROR_FLAGS;
  }
  // Leaves config and trabajo null, so a later calcula_confidencia reports that the verifier is
  // not initialised.
  if (r != VESQUIL_OK) libera_UV(contexto);
  return r;
}

// On success the new result is in contexto->resultado. Any result of an earlier call on this
// context stops being valid here, even if the new verification fails.
VESQUIL_API int calcula_confidencia(ContextoUV *contexto) {
  if (!contexto || !contexto->config || !contexto->trabajo) {
    std::printf("Error, el verificador no esta inicializado\n");
    return VESQUIL_ERROR_FLAGS;
  }
  // A result the caller never released goes now; one it released is no longer registered.
  libera_resultado_de(contexto, contexto->resultado);
  contexto->resultado = nullptr;
  int r;
  try {
    r = verifica(contexto);
  } catch (const std::bad_alloc &) {
    std::printf("Error, no hay memoria para verificar la frase\n");
    r = VESQUIL_ERROR_PUNTUACION;
  } catch (...) {
    std::printf("Error interno al verificar la frase\n");
    r = VESQUIL_ERROR_PUNTUACION;
  }
  if (r != VESQUIL_OK) contexto->resultado = nullptr;
  return r;
}

// The second parameter is ignored. The context's own copy of the address is not cleared; the
// registry is what tells later calls that the result is gone.
VESQUIL_API void libera_resultado(ResultadoUV *resultado, PalabraUV * /*palabras*/) try {
  libera_resultado_registrado(resultado);
} catch (...) {
  std::printf("Error interno al liberar el resultado del verificador\n");
}

// Also serves a partly loaded context, as inicializa_UV calls it after a failed load. Pointers are
// nulled as their blocks go, so that the context then reads as not initialised.
VESQUIL_API void libera_UV(ContextoUV *contexto) try {
  if (!contexto) return;
  libera_resultado_de(contexto, contexto->resultado);
  contexto->resultado = nullptr;
  libera_vocabulario(contexto->vocabulario);
  // Both model sets go before the units, because num_unidades is their count and libera_unidades
  // sets it to 0.
  libera_modelos(contexto->modelos_h, contexto->unidades.num_unidades);
  libera_modelos(contexto->modelos_s, contexto->unidades.num_unidades);
  contexto->modelos_h = contexto->modelos_s = nullptr;
  libera_unidades(contexto->unidades);
  libera_parametros(contexto->param);
  delete contexto->trabajo;
  contexto->trabajo = nullptr;
  // config came from calloc and trabajo from new, hence free here and delete above.
  std::free(contexto->config);
  contexto->config = nullptr;
} catch (...) {
  std::printf("Error interno al liberar el verificador\n");
}

}  // extern "C"
