// The result block of every grammar: reset at the start of an utterance, filled by the
// backtrackings, printed by reco_resultados and released by free_resultados.
#include "resultados.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace sendrel {

namespace {

constexpr size_t kTexto = SENDREL_LONG_TEXTO_RESUL;

char *duplica(const char *s) {
  if (!s) s = "";
  size_t n = std::strlen(s) + 1;
  char *d = static_cast<char *>(std::malloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}

// Room of a text buffer that holds `usado` bytes and its terminator: kTexto, then doubling. The
// Resul has no field for it, so it follows from the length alone.
size_t capacidad(size_t usado) {
  size_t c = kTexto;
  while (c < usado + 1) c *= 2;
  return c;
}

// Appends "texto " to a result text buffer, which grows as needed: a sentence is never cut (a
// 30-minute recording gives thousands of words). False when memory runs out (the buffer is then
// unchanged).
bool anade_texto(char *&buffer, const char *texto) {
  if (!buffer) return true;
  if (!texto) texto = "";
  const size_t usado = std::strlen(buffer), n = std::strlen(texto);
  const size_t nuevo = usado + n + 1;
  if (capacidad(nuevo) != capacidad(usado)) {
    char *mayor = static_cast<char *>(std::realloc(buffer, capacidad(nuevo)));
    if (!mayor) return false;
    buffer = mayor;
  }
  std::memcpy(buffer + usado, texto, n);
  buffer[usado + n] = ' ';
  buffer[usado + n + 1] = '\0';
  return true;
}

template <class T> bool crece(T *&v, int n) {
  T *nuevo = static_cast<T *>(std::realloc(v, sizeof(T) * size_t(n > 0 ? n : 1)));
  if (!nuevo) return false;
  v = nuevo;
  return true;
}

int reloj_ms() { return int(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

}  // namespace

void resul_liberar(Resul *r) {
  for (int i = 0; i < r->num_palabras; ++i) {
    if (r->palabras) std::free(r->palabras[i]);
    if (r->tags_palabras) std::free(r->tags_palabras[i]);
    if (r->reglas_palabras) std::free(r->reglas_palabras[i]);
  }
  std::free(r->palabras);
  std::free(r->tags_palabras);
  std::free(r->reglas_palabras);
  std::free(r->frase);
  std::free(r->tags);
  std::free(r->reglas);
  std::free(r->inicios);
  std::free(r->fines);
  std::free(r->prob_palabras);
  std::free(r->confianzas);
  r->palabras = r->tags_palabras = r->reglas_palabras = nullptr;
  r->frase = r->tags = r->reglas = nullptr;
  r->inicios = r->fines = nullptr;
  r->prob_palabras = r->confianzas = nullptr;
  r->num_palabras = 0;
}

void resul_reiniciar(Resul *r) {
  // The previous utterance's arrays are released here, so that a caller that never calls
  // free_resultados does not leak one result per turn.
  resul_liberar(r);
  r->frase = static_cast<char *>(std::calloc(kTexto, 1));
  r->tags = static_cast<char *>(std::calloc(kTexto, 1));
  r->reglas = static_cast<char *>(std::calloc(kTexto, 1));
  r->inicios = static_cast<int *>(std::calloc(1, sizeof(int)));
  r->fines = static_cast<int *>(std::calloc(1, sizeof(int)));
  r->prob_palabras = static_cast<float *>(std::calloc(1, sizeof(float)));
  if (!r->frase || !r->tags || !r->reglas || !r->inicios || !r->fines || !r->prob_palabras) {
    resul_liberar(r);
    throw std::bad_alloc();
  }
  r->probabilidad = 0;
  r->duracion = 0;
  r->actividad = 0;
  r->tiempo_decoder = 0;
  r->nodos_por_trama = 0;
  r->max_nodos = 0;
  r->num_tramas = 0;
  r->demasiado_corta = 0;
  r->reloj_inicio = reloj_ms();
  r->confianza_frase = 0;
}

void resul_anadir(Resul *r, const char *palabra, const char *tags, const char *regla,
                  int inicio, int fin, float puntuacion) {
  if (!palabra || std::strncmp(palabra, "#_", 2) == 0) return;
  int n = r->num_palabras + 1;
  if (!crece(r->inicios, n) || !crece(r->fines, n) || !crece(r->prob_palabras, n) ||
      !crece(r->palabras, n) || !crece(r->tags_palabras, n) || !crece(r->reglas_palabras, n))
    throw std::bad_alloc();
  r->inicios[n - 1] = inicio;
  r->fines[n - 1] = fin;
  r->prob_palabras[n - 1] = puntuacion;
  r->palabras[n - 1] = duplica(palabra);
  r->tags_palabras[n - 1] = duplica(tags);
  r->reglas_palabras[n - 1] = duplica(regla);
  r->num_palabras = n;
  if (!anade_texto(r->frase, palabra) || !anade_texto(r->tags, tags) ||
      !anade_texto(r->reglas, regla ? regla : ""))
    throw std::bad_alloc();
}

void resul_sin_fin(Resul *r) {
  // Callers compare the sentence as a string: no partial words, no trailing blank.
  for (int i = 0; i < r->num_palabras; ++i) {
    std::free(r->palabras[i]);
    std::free(r->tags_palabras[i]);
    std::free(r->reglas_palabras[i]);
  }
  r->num_palabras = 0;
  if (r->frase) std::snprintf(r->frase, kTexto, "%s", "<NO_FIN_GRAMATICA>");
  if (r->tags) r->tags[0] = '\0';
  if (r->reglas) r->reglas[0] = '\0';
  r->probabilidad = -10000.0f;
  r->actividad = 0;
}

}  // namespace sendrel
