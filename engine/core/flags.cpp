// Option values of the engine: defaults, the option parser, the flags-file and argument-list
// readers and the release of the option record.
#include "flags.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ruta_nativa.h"

namespace sendrel {

namespace {

// The option record as the engine allocates it: the exported fields first, then the adaptation
// record that reco_ini_info_adapt made for the context, released with the options. Only
// crear_flags, liberar_flags and the two adapt helpers look past the exported fields, so the
// parser also works on a record the client filled in itself.
struct FlagsInternos {
  RecoFlags publico;
  AdaptInfo *adapt_propio;
};

FlagsInternos *internos(RecoFlags *f) { return reinterpret_cast<FlagsInternos *>(f); }

char *nuevo_buffer_ruta() { return static_cast<char *>(std::calloc(SENDREL_LONG_RUTA, 1)); }

// Copies `valor` into a 1024-byte path buffer (values are at most 255 characters here, but
// the copy never runs past the buffer whatever it is given).
void copiar_ruta(char *destino, const char *valor) {
  std::snprintf(destino, SENDREL_LONG_RUTA, "%s", valor);
}

// Integers are read as atoi reads them (leading blanks, sign, digits; anything else gives 0),
// but a number beyond the int range is held at its limit instead of wrapping.
int entero(const char *valor) {
  long v = std::strtol(valor, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Reals are read as atof reads them; values beyond the float range become infinities.
float real(const char *valor) {
  double v = std::strtod(valor, nullptr);
  if (v > FLT_MAX) return INFINITY;
  if (v < -FLT_MAX) return -INFINITY;
  return static_cast<float>(v);
}

// Adds without wrapping round (repeated -t options accumulate).
int suma_saturada(int a, int b) {
  long long s = static_cast<long long>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<int>(s);
}

// Into a path buffer, allocated here when there is none yet (-D and -G have none until they are
// given); a repeated option reuses it.
bool guardar_ruta(char **campo, const char *valor) {
  if (!*campo) *campo = nuevo_buffer_ruta();
  if (!*campo) return false;
  copiar_ruta(*campo, valor);
  return true;
}

// -g: one more entry at the end of the list, which grows as far as memory allows.
bool anadir_gramatica(RecoFlags *f, const char *valor) {
  if (f->num_gramaticas_fich < 0 || f->num_gramaticas_fich == INT_MAX) return false;
  const size_t n = static_cast<size_t>(f->num_gramaticas_fich);
  char *ruta = nuevo_buffer_ruta();
  if (!ruta) return false;
  void *lista = std::realloc(f->gramaticas_fich, sizeof(char *) * (n + 1));
  if (!lista) {
    std::free(ruta);
    return false;
  }
  copiar_ruta(ruta, valor);
  f->gramaticas_fich = static_cast<char **>(lista);
  f->gramaticas_fich[n] = ruta;
  f->num_gramaticas_fich++;
  return true;
}

ResultadoOpcion sin_memoria() {
  std::printf("\nNo hay memoria para guardar la opcion\n\n");
  return ResultadoOpcion::error;
}

// Reads one line of the flags file: at most SENDREL_LONG_RUTA characters are kept, the rest
// of a longer line is dropped (so its tail is never taken for an option of its own). The
// newline is not kept. False at end of file with nothing read.
bool leer_linea(std::FILE *fp, char *linea) {
  size_t n = 0;
  int c;
  bool leido = false;
  while ((c = std::getc(fp)) != EOF) {
    leido = true;
    if (c == '\n') break;
    if (n < SENDREL_LONG_RUTA) linea[n++] = static_cast<char>(c);
  }
  linea[n] = '\0';
  return leido;
}

}  // namespace

// "300-3400": the band in Hz the mel filters cover. Both numbers must be whole, finite and in
// order; anything else is refused rather than read as a band the models were not trained on.
bool leer_banda(const char *valor, float *inferior, float *superior) {
  char *fin = nullptr;
  const double lo = std::strtod(valor, &fin);
  if (fin == valor || *fin != '-') return false;
  const char *resto = fin + 1;
  const double hi = std::strtod(resto, &fin);
  if (fin == resto || *fin != '\0' || !std::isfinite(lo) || !std::isfinite(hi) || lo < 0.0 ||
      hi <= lo || hi > 1e6)
    return false;
  *inferior = static_cast<float>(lo);
  *superior = static_cast<float>(hi);
  return true;
}

RecoFlags *crear_flags() {
  auto *fi = static_cast<FlagsInternos *>(std::calloc(1, sizeof(FlagsInternos)));
  if (!fi) return nullptr;
  RecoFlags *f = &fi->publico;
  f->fichero_vocabulario = nuevo_buffer_ruta();
  f->fichero_unidades = nuevo_buffer_ruta();
  f->fichero_modelos = nuevo_buffer_ruta();
  f->fichero_flags = nuevo_buffer_ruta();
  if (!f->fichero_vocabulario || !f->fichero_unidades || !f->fichero_modelos ||
      !f->fichero_flags) {
    liberar_flags(f);
    return nullptr;
  }
  valores_por_defecto(f, nullptr);
  return f;
}

void liberar_flags(RecoFlags *f) {
  if (!f) return;
  FlagsInternos *fi = internos(f);
  std::free(f->fichero_vocabulario);
  std::free(f->fichero_unidades);
  std::free(f->fichero_modelos);
  for (int i = 0; i < f->num_gramaticas_fich; ++i) std::free(f->gramaticas_fich[i]);
  std::free(f->gramaticas_fich);
  std::free(f->fichero_confianza);
  std::free(f->dir_parametros);
  std::free(f->fichero_flags);
  std::free(fi->adapt_propio);
  std::free(fi);
}

void valores_por_defecto(RecoFlags *f, AnalisisInfo *a) {
  if (f) {
    f->fichero_vocabulario[0] = '\0';
    f->fichero_unidades[0] = '\0';
    f->fichero_modelos[0] = '\0';
    copiar_ruta(f->fichero_flags, " ");
    f->long_trama = 25;
    f->silencio_final = 0;
    f->umbral_energia = 0;
    f->periodo_trama = 10;
    f->parciales = 0;
    f->presentar_resultados = 1;
    f->tramas_backtracking = 25;
    f->penal_insercion = 0;
    f->suma_gaussianas = 1;
    f->gamma_sigmoide = 0.5f;
    f->coste_max_estados = 0;
    f->desp_sigmoide = 10;
    f->sigmoide_cero = static_cast<float>(1.0 / (1.0 + std::exp(10.0)));
    f->escuchar = 0;
    f->ley_a = 0;
    f->tipo_entrada = 0;
    f->tipo_param = 0;
    f->tipo_vad = 0;
    f->liftering = 0;
    f->subfonemas = 0;
    f->tramas_buffer = 1;
    f->hang_over = 500;
    f->confianza_activa = 0;
  }
  if (a) {
    a->dispositivo = 0;
    a->frec_muestreo = 16;
    a->big_endian = 0;
    a->offset = 0;
    a->hay_gramatica = 0;
    a->memoria_cms = 0.99f;
    a->beam = 100;
    a->beam_palabra = 50;
    a->peso_acustico = 1;
    a->peso_lenguaje = 1;
    a->duracion_max = 0;
    a->ventana_delta = 2;
    a->ventana_acel = 1;
    a->num_param = 13;
    a->num_filtros = 24;
    a->banda_inferior = 0.0f;
    a->banda_superior = 0.0f;
    a->preenfasis = 0.97f;
    a->tramas_silencio = 20;
    a->exponente_raiz = 0.1f;
    a->descriptor_entrada = -1;
    a->descriptor_pipe = -1;
    copiar_ruta(a->fichero_entrada, " ");
  }
}

AdaptInfo *adapt_de_flags(RecoFlags *f) { return f ? internos(f)->adapt_propio : nullptr; }

void guardar_adapt_en_flags(RecoFlags *f, AdaptInfo *adapt) {
  if (f) internos(f)->adapt_propio = adapt;
}

ResultadoOpcion analizar_opcion(RecoInfo *ri, const char *opcion) {
  if (!opcion || opcion[0] != '-') {
    std::printf("\nError en la linea de comandos\n\n");
    return ResultadoOpcion::error;
  }
  if (!ri || !ri->flags || !ri->analisis) {
    std::printf("\nContexto del reconocedor sin inicializar (reco_ini_info)\n\n");
    return ResultadoOpcion::error;
  }
  RecoFlags *f = ri->flags;
  AnalisisInfo *a = ri->analisis;

  const char letra = opcion[1];
  // The value runs on directly after the letter; values longer than SENDREL_LONG_VALOR
  // characters are cut to that length.
  char valor[SENDREL_LONG_VALOR + 1] = "";
  if (letra != '\0') {
    size_t n = strnlen(opcion + 2, SENDREL_LONG_VALOR);
    std::memcpy(valor, opcion + 2, n);
    valor[n] = '\0';
  }

  switch (letra) {
    case 'v':
      if (!guardar_ruta(&f->fichero_vocabulario, valor)) return sin_memoria();
      break;
    case 'u':
      if (!guardar_ruta(&f->fichero_unidades, valor)) return sin_memoria();
      break;
    case 'M':
      if (!guardar_ruta(&f->fichero_modelos, valor)) return sin_memoria();
      break;
    case 'F':
      if (!guardar_ruta(&f->fichero_flags, valor)) return sin_memoria();
      break;
    case 'g':
      if (!anadir_gramatica(f, valor)) return sin_memoria();
      a->hay_gramatica = 1;
      break;
    case 'D':
      if (!guardar_ruta(&f->dir_parametros, valor)) return sin_memoria();
      break;
    case 'G':
      if (!guardar_ruta(&f->fichero_confianza, valor)) return sin_memoria();
      f->confianza_activa = 1;
      break;
    case 'c':
      if (std::strcmp(valor, "F") == 0)
        f->subfonemas = 0;
      else if (std::strcmp(valor, "S") == 0)
        f->subfonemas = 1;
      else
        std::printf("Transcripcion no prevista, defecto FON\n");
      break;
    case 'f': a->frec_muestreo = real(valor); break;
    case 'T': f->periodo_trama = real(valor); break;
    case 'w': f->long_trama = real(valor); break;
    case 'p': a->preenfasis = real(valor); break;
    case 'N': a->num_param = entero(valor); break;
    case 'o': a->num_filtros = entero(valor); break;
    case 'W':
      if (!leer_banda(valor, &a->banda_inferior, &a->banda_superior)) {
        std::printf("\nBanda de analisis no valida %s (se espera inferior-superior en Hz)\n\n",
                    valor);
        return ResultadoOpcion::error;
      }
      break;
    case 'A': f->tipo_param = entero(valor); break;
    case 'e': a->exponente_raiz = real(valor); break;
    case 'i': f->liftering = entero(valor); break;
    case 'm': a->memoria_cms = real(valor); break;
    case 'O': a->offset = entero(valor); break;
    case 'a': f->ley_a = 1; break;
    case 'y': a->big_endian = 1; break;
    case 'C': f->tipo_entrada = entero(valor); break;
    case '1': a->dispositivo = entero(valor); break;
    case 'V': f->tipo_vad = entero(valor); break;
    case 'U': f->umbral_energia = real(valor); break;
    case 's': a->tramas_silencio = entero(valor); break;
    case 'H': f->hang_over = real(valor); break;
    case 't': f->tramas_buffer = suma_saturada(f->tramas_buffer, entero(valor)); break;
    case 'q': a->duracion_max = real(valor); break;
    case 'b': a->beam = entero(valor); break;
    case 'B': a->beam_palabra = entero(valor); break;
    case 'S': a->peso_acustico = real(valor); break;
    case 'L': a->peso_lenguaje = real(valor); break;
    case 'l': f->penal_insercion = real(valor); break;
    case 'x': f->suma_gaussianas = 0; break;
    case 'k': f->gamma_sigmoide = real(valor); break;
    case 'K': f->coste_max_estados = real(valor); break;
    case 'd':
      f->desp_sigmoide = real(valor);
      f->sigmoide_cero = static_cast<float>(1.0 / (1.0 + std::exp(double{f->desp_sigmoide})));
      break;
    case 'I': f->silencio_final = 1; break;
    case 'P': f->tramas_backtracking = entero(valor); break;
    case 'R': f->parciales = 1; break;
    case 'r': f->presentar_resultados = 0; break;
    case 'E': f->escuchar = 1; break;
    case 'h': imprimir_ayuda(); break;
    default:
      std::printf("\nEsa opcion no existe %s\n\n", opcion);
      return ResultadoOpcion::error;
  }
  return ResultadoOpcion::correcta;
}

}  // namespace sendrel

using sendrel::ResultadoOpcion;

extern "C" {

SENDREL_API int reco_lee_fichflags(RecoInfo *ri, const char *fichero) {
  if (ri && ri->flags && fichero) sendrel::guardar_ruta(&ri->flags->fichero_flags, fichero);
  std::FILE *fp = sendrel::abrir_fichero(fichero, "rb");
  if (!fp) {
    std::printf("WARNING: no hay fichero de configuracion: %s\n", fichero ? fichero : "");
    return 1;
  }
  char linea[SENDREL_LONG_RUTA + 1];
  char opcion[SENDREL_LONG_RUTA + 1];
  while (sendrel::leer_linea(fp, linea)) {
    linea[std::strcspn(linea, "\r")] = '\0';
    if (linea[0] != '-') continue;  // empty lines and comments
    // Every space goes: "-b 2000" and "- b 2000" both become "-b2000".
    size_t n = 0;
    for (const char *p = linea; *p; ++p)
      if (*p != ' ') opcion[n++] = *p;
    opcion[n] = '\0';
    ResultadoOpcion r = sendrel::analizar_opcion(ri, opcion);
    std::printf("%s\n", linea);
    if (r == ResultadoOpcion::error) {
      std::fclose(fp);
      return 1;
    }
  }
  std::fclose(fp);
  return 0;
}

SENDREL_API int reco_lee_opci(int argc, char **argv, RecoInfo *ri) {
  if (argc <= 0 || !argv) {
    sendrel::imprimir_ayuda();
    return -1;
  }
  for (int i = 0; i < argc; ++i) std::printf("%s \n", argv[i] ? argv[i] : "");
  for (int i = 0; i < argc; ++i) sendrel::analizar_opcion(ri, argv[i]);
  return 1;
}

SENDREL_API int free_flags(RecoInfo *ri) {
  if (!ri || !ri->flags) return 1;
  // The adaptation record the engine made for this context goes with the options.
  AdaptInfo *propio = sendrel::adapt_de_flags(ri->flags);
  if (propio && ri->adapt == propio) ri->adapt = nullptr;
  sendrel::liberar_flags(ri->flags);
  ri->flags = nullptr;
  return 1;
}

}  // extern "C"
