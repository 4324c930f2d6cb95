// Option values of the engine: defaults, the option parser, the flags-file and argument-list
// readers and the release of the option record.
#include "flags.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "captura.h"
#include "mfcc_old.h"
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

// Bounds of the numeric options: what the engine can honour (see the switch of analizar_opcion).
// A value outside them, or text that is not a number at all ("abc", "nan", "12x"), is refused
// with a message naming the option and what it takes; the option keeps its value.

// The value without blanks around it.
std::string_view recorta(const char *valor) {
  std::string_view v(valor);
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

ResultadoOpcion valor_no_valido(char letra, const char *valor, const char *espera, double min,
                                double max) {
  std::printf("\nValor no valido para la opcion -%c: '%s' (se espera %s entre %.15g y %.15g)\n\n",
              letra, valor, espera, min, max);
  return ResultadoOpcion::error;
}

// A whole integer (optional sign, digits, nothing else) in [min, max].
bool lee_entero(const char *valor, long long min, long long max, int &salida) {
  std::string_view v = recorta(valor);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  long long x = 0;
  auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  if (v.empty() || ec != std::errc() || fin != v.data() + v.size() || x < min || x > max)
    return false;
  salida = static_cast<int>(x);
  return true;
}

// A whole finite real, written in the C format whatever the locale, in [min, max].
bool lee_real(const char *valor, double min, double max, float &salida) {
  std::string_view v = recorta(valor);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double x = 0;
  auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  if (v.empty() || ec != std::errc() || fin != v.data() + v.size() || !std::isfinite(x) ||
      x < min || x > max)
    return false;
  salida = static_cast<float>(x);
  return true;
}

// -J: one to SENDREL_MAX_DEFORMACIONES warps separated by commas ("1,1.06,1.12"), each in the
// front-end's range. Nothing is stored unless the whole list is good.
bool leer_deformaciones(const char *valor, float *alfas, int *cuantas) {
  std::string_view v = recorta(valor);
  float leidas[SENDREL_MAX_DEFORMACIONES];
  int n = 0;
  while (true) {
    const size_t coma = v.find(',');
    const std::string uno(v.substr(0, coma));
    if (n == SENDREL_MAX_DEFORMACIONES ||
        !lee_real(uno.c_str(), MfccOld::kAlfaMin, MfccOld::kAlfaMax, leidas[n]))
      return false;
    ++n;
    if (coma == std::string_view::npos) break;
    v.remove_prefix(coma + 1);
  }
  std::copy(leidas, leidas + n, alfas);
  *cuantas = n;
  return true;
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

// Reads one line of the flags file: at most kLineaMax characters are kept; `larga` tells that
// the line went on (the rest is dropped, so its tail is never taken for an option of its own).
// The newline is not kept. `leidos` counts the bytes taken from the file. False at end of file
// with nothing read.
constexpr size_t kLineaMax = 4 * SENDREL_LONG_RUTA;

bool leer_linea(std::FILE *fp, char *linea, bool &larga, long long &leidos) {
  size_t n = 0;
  int c;
  bool leido = false;
  larga = false;
  while (leidos <= kMaxFicheroFlags && (c = std::getc(fp)) != EOF) {
    leido = true;
    ++leidos;
    if (c == '\n') break;
    if (n < kLineaMax)
      linea[n++] = static_cast<char>(c);
    else
      larga = true;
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
    a->deformacion = 1.0f;
    a->num_deformaciones = 0;
    a->ventaja_deformacion = 0.0f;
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
  // The value runs on directly after the letter. Paths go into buffers of SENDREL_LONG_RUTA
  // bytes: a longer value is refused, never cut (a cut path names another file).
  const char *valor = letra != '\0' ? opcion + 2 : "";
  const size_t largo = std::strlen(valor);
  if (largo > SENDREL_LONG_VALOR) {
    std::printf("\nValor demasiado largo para la opcion -%c (%zu caracteres, como mucho %d)\n\n",
                letra, largo, SENDREL_LONG_VALOR);
    return ResultadoOpcion::error;
  }

  // Numeric options: the value must be a number within the bounds, else nothing changes.
  auto entero = [&](int &campo, long long min, long long max) {
    int v;
    if (!lee_entero(valor, min, max, v)) return valor_no_valido(letra, valor, "un entero", min, max);
    campo = v;
    return ResultadoOpcion::correcta;
  };
  auto real = [&](float &campo, double min, double max) {
    float v;
    if (!lee_real(valor, min, max, v)) return valor_no_valido(letra, valor, "un numero", min, max);
    campo = v;
    return ResultadoOpcion::correcta;
  };
  // Options without a value take none: "-x off" would otherwise switch -x on.
  auto interruptor = [&](int &campo, int v) {
    if (!recorta(valor).empty()) {
      std::printf("\nLa opcion -%c no lleva valor: %s\n\n", letra, opcion);
      return ResultadoOpcion::error;
    }
    campo = v;
    return ResultadoOpcion::correcta;
  };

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
      if (std::strcmp(valor, "F") == 0) {
        f->subfonemas = 0;
      } else if (std::strcmp(valor, "S") == 0) {
        f->subfonemas = 1;
      } else {
        std::printf("Transcripcion no prevista: -c %s (se espera F o S)\n", valor);
        return ResultadoOpcion::error;
      }
      break;
    case 'f': return real(a->frec_muestreo, 0.001, 1000);
    case 'T': return real(f->periodo_trama, 0.001, 10000);
    case 'w': return real(f->long_trama, 0.001, 10000);
    case 'p': return real(a->preenfasis, 0, 1);
    case 'N': return entero(a->num_param, 2, 128);
    case 'o': return entero(a->num_filtros, 1, 512);
    case 'W':
      if (!leer_banda(valor, &a->banda_inferior, &a->banda_superior)) {
        std::printf("\nBanda de analisis no valida %s (se espera inferior-superior en Hz)\n\n",
                    valor);
        return ResultadoOpcion::error;
      }
      break;
    case 'j': return real(a->deformacion, MfccOld::kAlfaMin, MfccOld::kAlfaMax);
    case 'z': return real(a->ventaja_deformacion, 0, 1000);
    case 'J':
      if (!leer_deformaciones(valor, a->deformaciones, &a->num_deformaciones)) {
        std::printf("\nDeformaciones no validas %s (se esperan hasta %d numeros entre %g y %g "
                    "separados por comas)\n\n",
                    valor, SENDREL_MAX_DEFORMACIONES, MfccOld::kAlfaMin, MfccOld::kAlfaMax);
        return ResultadoOpcion::error;
      }
      break;
    case 'A': return entero(f->tipo_param, 0, 2);
    case 'e': return real(a->exponente_raiz, 0.0001, 10);
    case 'i': return entero(f->liftering, 0, 2);
    case 'm': return real(a->memoria_cms, 0, 1000);
    case 'O': return entero(a->offset, -65536, 65536);
    case 'a': return interruptor(f->ley_a, 1);
    case 'y': return interruptor(a->big_endian, 1);
    case 'C': return entero(f->tipo_entrada, 0, 2);
    case '1': return entero(a->dispositivo, 0, 1);
    case 'V': return entero(f->tipo_vad, 0, 2);
    case 'U': return real(f->umbral_energia, -1000, 1000);
    case 's': return entero(a->tramas_silencio, 0, 1000000);
    case 'H': return real(f->hang_over, 0, 3600000);
    case 't': {
      // Repeated -t options add up; the sum is bounded too.
      int v = 0;
      if (!lee_entero(valor, 0, kMaxTramasBuffer, v))
        return valor_no_valido(letra, valor, "un entero", 0, kMaxTramasBuffer);
      if (static_cast<long long>(f->tramas_buffer) + v > kMaxTramasBuffer) {
        std::printf("\nValor no valido para la opcion -t: %d tramas mas sobre %d pasan de %d\n\n",
                    v, f->tramas_buffer, kMaxTramasBuffer);
        return ResultadoOpcion::error;
      }
      f->tramas_buffer += v;
      break;
    }
    case 'q': return real(a->duracion_max, 0, 86400);
    case 'b': return entero(a->beam, 0, 1000000000);
    case 'B': return entero(a->beam_palabra, 0, 1000000000);
    case 'S': return real(a->peso_acustico, 0, 1000);
    case 'L': return real(a->peso_lenguaje, 0, 1000);
    case 'l': return real(f->penal_insercion, -1e9, 1e9);
    case 'x': return interruptor(f->suma_gaussianas, 0);
    case 'k': return real(f->gamma_sigmoide, -1000, 1000);
    case 'K': return real(f->coste_max_estados, 0, 1e9);
    case 'd': {
      ResultadoOpcion r = real(f->desp_sigmoide, -700, 700);
      if (r == ResultadoOpcion::correcta)
        f->sigmoide_cero = static_cast<float>(1.0 / (1.0 + std::exp(double{f->desp_sigmoide})));
      return r;
    }
    case 'I': return interruptor(f->silencio_final, 1);
    case 'P': return entero(f->tramas_backtracking, 0, 1000000);
    case 'R': return interruptor(f->parciales, 1);
    case 'r': return interruptor(f->presentar_resultados, 0);
    case 'E': return interruptor(f->escuchar, 1);
    case 'h': {
      int pedida = 0;
      ResultadoOpcion r = interruptor(pedida, 1);
      if (pedida) imprimir_ayuda();
      return r;
    }
    default:
      std::printf("\nEsa opcion no existe %s\n\n", opcion);
      return ResultadoOpcion::error;
  }
  return ResultadoOpcion::correcta;
}

}  // namespace sendrel

using sendrel::ResultadoOpcion;

extern "C" {

SENDREL_API int reco_lee_fichflags(RecoInfo *ri, const char *fichero) try {
  if (ri && ri->flags && fichero) {
    if (std::strlen(fichero) > SENDREL_LONG_VALOR) {
      std::printf("ERROR: el nombre del fichero de configuracion pasa de %d caracteres\n",
                  SENDREL_LONG_VALOR);
      return 1;
    }
    sendrel::guardar_ruta(&ri->flags->fichero_flags, fichero);
  }
  sendrel::MotivoLectura motivo;
  int error = 0;
  std::FILE *fp = sendrel::abrir_lectura(fichero, sendrel::kMaxFicheroFlags, &motivo, &error);
  if (!fp) {
    if (motivo == sendrel::MotivoLectura::no_existe)
      std::printf("WARNING: no hay fichero de configuracion: %s\n", fichero ? fichero : "");
    else
      std::printf("ERROR: no se puede leer el fichero de configuracion %s: %s\n", fichero,
                  sendrel::texto_motivo(motivo, error).c_str());
    return 1;
  }
  struct Cierra {
    std::FILE *f;
    ~Cierra() { std::fclose(f); }
  } cierra{fp};
  char linea[sendrel::kLineaMax + 1];
  char opcion[sendrel::kLineaMax + 1];
  long long leidos = 0;
  bool larga = false;
  int numero = 0;
  while (sendrel::leer_linea(fp, linea, larga, leidos)) {
    ++numero;
    if (leidos > sendrel::kMaxFicheroFlags) {
      std::printf("ERROR: el fichero de configuracion %s pasa de %lld bytes\n", fichero,
                  sendrel::kMaxFicheroFlags);
      return 1;
    }
    linea[std::strcspn(linea, "\r")] = '\0';
    if (linea[0] != '-') continue;  // empty lines and comments
    if (larga) {
      std::printf("ERROR: la linea %d del fichero de configuracion %s pasa de %zu caracteres\n",
                  numero, fichero, sendrel::kLineaMax);
      return 1;
    }
    // Every space goes: "-b 2000" and "- b 2000" both become "-b2000".
    size_t n = 0;
    for (const char *p = linea; *p; ++p)
      if (*p != ' ') opcion[n++] = *p;
    opcion[n] = '\0';
    ResultadoOpcion r = sendrel::analizar_opcion(ri, opcion);
    std::printf("%s\n", linea);
    if (r == ResultadoOpcion::error) return 1;
  }
  if (std::ferror(fp)) {
    std::printf("ERROR: no se puede leer el fichero de configuracion %s\n", fichero);
    return 1;
  }
  return 0;
}
SENDREL_CAPTURA("reco_lee_fichflags", 1)

SENDREL_API int reco_lee_opci(int argc, char **argv, RecoInfo *ri) try {
  if (argc <= 0 || !argv) {
    sendrel::imprimir_ayuda();
    return -1;
  }
  for (int i = 0; i < argc; ++i) std::printf("%s \n", argv[i] ? argv[i] : "");
  // Every argument is tried; a refused one is reported and the result tells.
  int resultado = 1;
  for (int i = 0; i < argc; ++i)
    if (sendrel::analizar_opcion(ri, argv[i]) != ResultadoOpcion::correcta) resultado = 0;
  return resultado;
}
SENDREL_CAPTURA("reco_lee_opci", 0)

SENDREL_API int free_flags(RecoInfo *ri) try {
  if (!ri || !ri->flags) return 1;
  // The adaptation record the engine made for this context goes with the options.
  AdaptInfo *propio = sendrel::adapt_de_flags(ri->flags);
  if (propio && ri->adapt == propio) ri->adapt = nullptr;
  sendrel::liberar_flags(ri->flags);
  ri->flags = nullptr;
  return 1;
}
SENDREL_CAPTURA("free_flags", 1)

}  // extern "C"
