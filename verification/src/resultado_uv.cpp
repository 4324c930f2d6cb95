// The exported result record. Every result made here is registered with the context that made
// it until it is released, so that a result released twice, or never released by the caller,
// neither crashes nor leaks (the next verification or libera_UV releases it).
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "interno_uv.h"

namespace vesquil {

namespace {

// Guards the map behind registro(): crea_resultado, libera_resultado_registrado and
// libera_resultado_de each take it before touching an entry.
std::mutex cerrojo;
// Maps the address of a live result to the context that made it. Being a local static, it is built
// on first use. Callers must already hold cerrojo.
std::unordered_map<const ResultadoUV *, const ContextoUV *> &registro() {
  static std::unordered_map<const ResultadoUV *, const ContextoUV *> r;
  return r;
}

template <typename T>
T *reserva(size_t n) {
  // calloc zero-fills, and libera_todo depends on it: a pointer not assigned yet reads as null and
  // a count not set yet as 0.
  return static_cast<T *>(std::calloc(n + 1, sizeof(T)));  // +1: never a zero-size request
}

// Frees whatever part of a result exists (arrays are zero-filled when made).
void libera_todo(ResultadoUV *r) {
  if (!r) return;
  // num_frases is still 0 when one of the top-level arrays could not be made, so the loop is
  // skipped and only the frees at the end run.
  for (int s = 0; s < r->num_frases; ++s) {
    // A sentence whose row arrays were not all made still counts 0 words: its words are not
    // visited, but the rows it did get are freed below.
    int nw = r->num_palabras ? r->num_palabras[s] : 0;
    for (int w = 0; w < nw; ++w) {
      if (r->textos && r->textos[s]) std::free(r->textos[s][w]);
      if (r->puntuaciones_fonema && r->puntuaciones_fonema[s])
        std::free(r->puntuaciones_fonema[s][w]);
      if (r->competidores && r->competidores[s]) std::free(r->competidores[s][w]);
    }
    // The rows go after the loop over the words, which needs them to reach each word's own blocks.
    if (r->palabras) std::free(r->palabras[s]);
    if (r->fronteras) std::free(r->fronteras[s]);
    if (r->textos) std::free(r->textos[s]);
    if (r->puntuaciones) std::free(r->puntuaciones[s]);
    if (r->confianzas) std::free(r->confianzas[s]);
    if (r->bucles) std::free(r->bucles[s]);
    if (r->puntuaciones_fonema) std::free(r->puntuaciones_fonema[s]);
    if (r->competidores) std::free(r->competidores[s]);
  }
  std::free(r->palabras);
  std::free(r->fronteras);
  std::free(r->textos);
  std::free(r->num_palabras);
  std::free(r->puntuaciones);
  std::free(r->confianzas);
  std::free(r->bucles);
  std::free(r->puntuaciones_fonema);
  std::free(r->competidores);
  std::free(r);
}

// Copies the sentences into r and returns false at the first failed allocation without freeing
// anything; crea_resultado then hands the partial record to libera_todo. For that to work, each
// count is written only after the arrays it governs exist.
bool rellena(ResultadoUV *r, const VocabularioUV &vocabulario,
             const std::vector<FraseVerificada> &frases) {
  const size_t ns = frases.size();
  r->palabras = reserva<int *>(ns);
  r->fronteras = reserva<int *>(ns);
  r->textos = reserva<char **>(ns);
  r->num_palabras = reserva<int>(ns);
  r->puntuaciones = reserva<float *>(ns);
  r->confianzas = reserva<float *>(ns);
  r->bucles = reserva<float *>(ns);
  r->puntuaciones_fonema = reserva<float **>(ns);
  r->competidores = reserva<NombreFonemaUV **>(ns);
  if (!r->palabras || !r->fronteras || !r->textos || !r->num_palabras || !r->puntuaciones ||
      !r->confianzas || !r->bucles || !r->puntuaciones_fonema || !r->competidores)
    return false;
  r->num_frases = static_cast<int>(ns);
  for (size_t s = 0; s < ns; ++s) {
    const FraseVerificada &fv = frases[s];
    const size_t nw = fv.frase.palabras.size();
    r->palabras[s] = reserva<int>(nw);
    // One more boundary than words: word w covers the frames from fronteras[w] up to, not
    // including, fronteras[w + 1], so 3 words need 4 values.
    r->fronteras[s] = reserva<int>(nw + 1);
    r->textos[s] = reserva<char *>(nw);
    r->puntuaciones[s] = reserva<float>(nw);
    r->confianzas[s] = reserva<float>(nw);
    r->bucles[s] = reserva<float>(nw);
    r->puntuaciones_fonema[s] = reserva<float *>(nw);
    r->competidores[s] = reserva<NombreFonemaUV *>(nw);
    if (!r->palabras[s] || !r->fronteras[s] || !r->textos[s] || !r->puntuaciones[s] ||
        !r->confianzas[s] || !r->bucles[s] || !r->puntuaciones_fonema[s] || !r->competidores[s])
      return false;
    // From here on libera_todo visits this sentence's words; those not filled yet hold null
    // pointers, which free ignores.
    r->num_palabras[s] = static_cast<int>(nw);
    for (size_t b = 0; b <= nw && b < fv.fronteras.size(); ++b) r->fronteras[s][b] = fv.fronteras[b];
    for (size_t w = 0; w < nw; ++w) {
      const int indice = fv.frase.palabras[w];
      const PuntuacionPalabra &pp = fv.palabras[w];
      const size_t nf = pp.fonemas.size();
      r->palabras[s][w] = indice;
      r->puntuaciones[s][w] = pp.puntuacion;
      r->confianzas[s][w] = pp.confianza;
      r->bucles[s][w] = pp.bucle;
      const char *texto = vocabulario.palabras[indice].texto;
      // The extra element reserva adds is the terminator's place: "casa" asks for 4 and gets 5
      // bytes.
      r->textos[s][w] = reserva<char>(std::strlen(texto));
      r->puntuaciones_fonema[s][w] = reserva<float>(nf);
      // A word without phones has nf = 0 and still asks for one element, so a null below means a
      // failed allocation.
      r->competidores[s][w] = reserva<NombreFonemaUV>(nf);
      if (!r->textos[s][w] || !r->puntuaciones_fonema[s][w] || !r->competidores[s][w])
        return false;
      std::strcpy(r->textos[s][w], texto);
      for (size_t f = 0; f < nf; ++f) {
        r->puntuaciones_fonema[s][w][f] = pp.fonemas[f];
        copia_texto(r->competidores[s][w][f], VESQUIL_LONG_COMPETIDOR, pp.competidores[f]);
      }
    }
  }
  return true;
}

}  // namespace

ResultadoUV *crea_resultado(const ContextoUV *contexto, const VocabularioUV &vocabulario,
                            const std::vector<FraseVerificada> &frases) {
  auto *r = reserva<ResultadoUV>(0);
  if (!r) return nullptr;
  if (!rellena(r, vocabulario, frases)) {
    libera_todo(r);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(cerrojo);
  // Registered only once complete, so the release functions cannot find a half-built record.
  registro()[r] = contexto;
  return r;
}

void libera_resultado_registrado(ResultadoUV *resultado) {
  if (!resultado) return;
  {
    std::lock_guard<std::mutex> g(cerrojo);
    // The address is only compared, not read through, so a pointer that was already freed can be
    // looked up.
    auto it = registro().find(resultado);
    if (it == registro().end()) return;
    // Erasing under the lock lets only one of two threads releasing the same result reach
    // libera_todo, which runs after the lock is dropped.
    registro().erase(it);
  }
  libera_todo(resultado);
}

void libera_resultado_de(const ContextoUV *contexto, ResultadoUV *resultado) {
  if (!resultado) return;
  {
    std::lock_guard<std::mutex> g(cerrojo);
    auto it = registro().find(resultado);
    // The context may hold the address of a result its caller already released, and the allocator
    // may have reused it for another context's result; comparing the owner keeps that one alive.
    if (it == registro().end() || it->second != contexto) return;
    registro().erase(it);
  }
  libera_todo(resultado);
}

}  // namespace vesquil
