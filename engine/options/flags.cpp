// Option values of the engine: defaults, the option parser, the flags-file and argument-list
// readers and the release of the option record.
#include "flags.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "captura.h"
#include "mfcc_old.h"
#include "privado.h"
#include "ruta_nativa.h"

namespace sendrel {

namespace {

// The private part of an option record the engine allocated: the adaptation record that
// reco_ini_info_adapt made for the context, released with the options. Only crear_flags,
// libera_flags and the two adapt helpers look at it, so the parser also works on a record the
// client filled in itself.
struct FlagsPrivados {
  AdaptInfo *adapt_propio;
};
using BloqueFlags = ConCabeza<FlagsPrivados, RecoFlags>;

char *nuevo_buffer_ruta() { return static_cast<char *>(std::calloc(SENDREL_LONG_RUTA, 1)); }

// Copies `valor` into a 1024-byte path buffer (values are at most 255 characters here, but
// the copy never runs past the buffer whatever it is given).
void copiar_ruta(char *destino, const char *valor) {
  std::snprintf(destino, SENDREL_LONG_RUTA, "%s", valor);
}

// Bounds of the numeric options: what the engine can honour (see the option table below).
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

// -J: one to SENDREL_MAX_DEFORMACIONES warps separated by commas ("1,1.06,1.12"), each in
// [min, max] (the front-end's range). Nothing is stored unless the whole list is good.
bool leer_deformaciones(const char *valor, double min, double max, float *alfas, int *cuantas) {
  std::string_view v = recorta(valor);
  float leidas[SENDREL_MAX_DEFORMACIONES];
  int n = 0;
  while (true) {
    const size_t coma = v.find(',');
    const std::string uno(v.substr(0, coma));
    if (n == SENDREL_MAX_DEFORMACIONES ||
        !lee_real(uno.c_str(), min, max, leidas[n]))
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

// The field a row names, in the records of a request.
template <class T>
T &campo(const Opcion &o, const Peticion &p) {
  char *registro = o.registro == Opcion::Registro::flags ? reinterpret_cast<char *>(p.f)
                                                         : reinterpret_cast<char *>(p.a);
  return *reinterpret_cast<T *>(registro + o.desplazamiento);
}

// Options without a value take none: "-x off" would otherwise switch -x on.
bool sin_valor(const Peticion &p) {
  if (recorta(p.valor).empty()) return true;
  std::printf("\nLa opcion -%c no lleva valor: %s\n\n", p.letra, p.opcion);
  return false;
}

// The readers every row of its kind shares: the value must be what the row takes, within its
// bounds, else nothing changes.
ResultadoOpcion lee_ruta(const Opcion &o, const Peticion &p) {
  if (!guardar_ruta(&campo<char *>(o, p), p.valor)) return sin_memoria();
  return ResultadoOpcion::correcta;
}

ResultadoOpcion lee_entero(const Opcion &o, const Peticion &p) {
  int v;
  if (!lee_entero(p.valor, static_cast<long long>(o.min), static_cast<long long>(o.max), v))
    return valor_no_valido(p.letra, p.valor, "un entero", o.min, o.max);
  campo<int>(o, p) = v;
  return ResultadoOpcion::correcta;
}

ResultadoOpcion lee_real(const Opcion &o, const Peticion &p) {
  float v;
  if (!lee_real(p.valor, o.min, o.max, v))
    return valor_no_valido(p.letra, p.valor, "un numero", o.min, o.max);
  campo<float>(o, p) = v;
  return ResultadoOpcion::correcta;
}

ResultadoOpcion lee_interruptor(const Opcion &o, const Peticion &p) {
  if (!sin_valor(p)) return ResultadoOpcion::error;
  campo<int>(o, p) = static_cast<int>(o.min);
  return ResultadoOpcion::correcta;
}

// The rows with readers of their own.

// -c: F phonemes, S sub-phonemes.
ResultadoOpcion lee_transcripcion(const Opcion &o, const Peticion &p) {
  if (std::strcmp(p.valor, "F") == 0) {
    campo<int>(o, p) = 0;
  } else if (std::strcmp(p.valor, "S") == 0) {
    campo<int>(o, p) = 1;
  } else {
    std::printf("Transcripcion no prevista: -c %s (se espera F o S)\n", p.valor);
    return ResultadoOpcion::error;
  }
  return ResultadoOpcion::correcta;
}

// -g: one more grammar in the list.
ResultadoOpcion lee_gramatica(const Opcion &, const Peticion &p) {
  if (!anadir_gramatica(p.f, p.valor)) return sin_memoria();
  p.a->hay_gramatica = 1;
  return ResultadoOpcion::correcta;
}

// -W: the band of the mel filters.
ResultadoOpcion lee_banda_opcion(const Opcion &, const Peticion &p) {
  if (!lee_banda(p.valor, &p.a->banda_inferior, &p.a->banda_superior)) {
    std::printf("\nBanda de analisis no valida %s (se espera inferior-superior en Hz)\n\n",
                p.valor);
    return ResultadoOpcion::error;
  }
  return ResultadoOpcion::correcta;
}

// -J: the warps tried on every utterance, each within the row's bounds.
ResultadoOpcion lee_deformaciones_opcion(const Opcion &o, const Peticion &p) {
  if (!leer_deformaciones(p.valor, o.min, o.max, p.a->deformaciones, &p.a->num_deformaciones)) {
    std::printf("\nDeformaciones no validas %s (se esperan hasta %d numeros entre %g y %g "
                "separados por comas)\n\n",
                p.valor, SENDREL_MAX_DEFORMACIONES, o.min, o.max);
    return ResultadoOpcion::error;
  }
  return ResultadoOpcion::correcta;
}

// The sigmoid penalty at zero, 1/(1+e^d), follows from the shift -d.
void deriva_sigmoide(RecoFlags *f) {
  f->sigmoide_cero = static_cast<float>(1.0 / (1.0 + std::exp(double{f->desp_sigmoide})));
}

// -d: the sigmoid's shift, and the penalty at zero that follows from it.
ResultadoOpcion lee_desplazamiento(const Opcion &o, const Peticion &p) {
  ResultadoOpcion r = lee_real(o, p);
  if (r == ResultadoOpcion::correcta) deriva_sigmoide(p.f);
  return r;
}

// -t: repeated options add up; the sum is bounded too.
ResultadoOpcion lee_buffer(const Opcion &o, const Peticion &p) {
  int v = 0;
  if (!lee_entero(p.valor, static_cast<long long>(o.min), static_cast<long long>(o.max), v))
    return valor_no_valido(p.letra, p.valor, "un entero", o.min, o.max);
  int &buffer = campo<int>(o, p);
  if (static_cast<long long>(buffer) + v > kMaxTramasBuffer) {
    std::printf("\nValor no valido para la opcion -t: %d tramas mas sobre %d pasan de %d\n\n", v,
                buffer, kMaxTramasBuffer);
    return ResultadoOpcion::error;
  }
  buffer += v;
  return ResultadoOpcion::correcta;
}

// -G: the confidence grammar, which switches the acoustic confidence on.
ResultadoOpcion lee_confianza(const Opcion &o, const Peticion &p) {
  if (lee_ruta(o, p) != ResultadoOpcion::correcta) return ResultadoOpcion::error;
  p.f->confianza_activa = 1;
  return ResultadoOpcion::correcta;
}

// -h: the help text; it takes no value and changes nothing.
ResultadoOpcion lee_ayuda(const Opcion &, const Peticion &p) {
  if (!sin_valor(p)) return ResultadoOpcion::error;
  imprimir_ayuda();
  return ResultadoOpcion::correcta;
}

// Builders of the rows, one per way of reading.
using Lectura = Opcion::Lectura;
using Registro = Opcion::Registro;
using Tipo = Opcion::Tipo;
using Propia = ResultadoOpcion (*)(const Opcion &, const Peticion &);

template <class T>
constexpr Tipo tipo_de() {
  if constexpr (std::is_same_v<T, int>) return Tipo::entero;
  if constexpr (std::is_same_v<T, float>) return Tipo::real;
  if constexpr (std::is_same_v<T, char *>) return Tipo::ruta;
  return Tipo::ninguno;
}

#define EN_FLAGS(c) Registro::flags, offsetof(RecoFlags, c), tipo_de<decltype(RecoFlags::c)>()
#define EN_ANALISIS(c) \
  Registro::analisis, offsetof(AnalisisInfo, c), tipo_de<decltype(AnalisisInfo::c)>()

constexpr Opcion fila_ruta(char l, Registro r, size_t d, Tipo t, const char *defecto,
                           const char *ayuda) {
  return {l, Lectura::ruta, r, d, t, 0, 0, defecto != nullptr, 0, defecto, nullptr, ayuda};
}
constexpr Opcion fila_entero(char l, Registro r, size_t d, Tipo t, double min, double max,
                             double defecto, const char *ayuda) {
  return {l, Lectura::entero, r, d, t, min, max, true, defecto, nullptr, nullptr, ayuda};
}
constexpr Opcion fila_real(char l, Registro r, size_t d, Tipo t, double min, double max,
                           double defecto, const char *ayuda) {
  return {l, Lectura::real, r, d, t, min, max, true, defecto, nullptr, nullptr, ayuda};
}
// A switch stores `pone` and takes no value.
constexpr Opcion fila_interruptor(char l, Registro r, size_t d, Tipo t, int pone, double defecto,
                                  const char *ayuda) {
  return {l, Lectura::interruptor, r, d, t, double(pone), 0, true, defecto, nullptr, nullptr,
          ayuda};
}
constexpr Opcion fila_propia(char l, Propia lee, const char *ayuda) {
  return {l, Lectura::propia, Registro::ninguno, 0, Tipo::ninguno, 0, 0, false, 0, nullptr, lee,
          ayuda};
}
constexpr Opcion fila_propia(char l, Registro r, size_t d, Tipo t, Propia lee,
                             const char *ayuda) {
  return {l, Lectura::propia, r, d, t, 0, 0, false, 0, nullptr, lee, ayuda};
}
constexpr Opcion fila_propia(char l, Registro r, size_t d, Tipo t, double defecto, Propia lee,
                             const char *ayuda) {
  return {l, Lectura::propia, r, d, t, 0, 0, true, defecto, nullptr, lee, ayuda};
}
constexpr Opcion fila_propia(char l, Registro r, size_t d, Tipo t, double min, double max,
                             double defecto, Propia lee, const char *ayuda) {
  return {l, Lectura::propia, r, d, t, min, max, true, defecto, nullptr, lee, ayuda};
}

// Every option of the engine, in the order of the help text. Help text is Windows-1252 (see
// ayuda.cpp), and a line's stated default is part of its text: the stored default is the number
// beside the bounds.
constexpr Opcion kOpciones[] = {
    fila_propia('c', EN_FLAGS(subfonemas), 0, lee_transcripcion,
        "-c <F / S> tipo de transcripci\xf3n autom\xe1tica (F - fonemas, S - subfonemas) \n"),
    fila_ruta('v', EN_FLAGS(fichero_vocabulario), "",
        "-v <fich vocab>   fichero vocabulario\n"),
    fila_ruta('u', EN_FLAGS(fichero_unidades), "",
        "-u <fich unidades> fichero de unidades foneticas\n"),
    fila_ruta('M', EN_FLAGS(fichero_modelos), "",
        "-M <fich modelos>   fichero de modelos\n"),
    fila_propia('g', lee_gramatica,
        "-g <fich gram/'aisladas'/'forzada'>\tfichero gramatica o 'aisladas' para palabras "
        "aisladas o 'forzada' para reconocer forzadof\n"),
    fila_real('f', EN_ANALISIS(frec_muestreo), 0.001, 1000, 16,
        "-f <fmues> frecuencia de muestreo en kHz     16\n"),
    fila_real('T', EN_FLAGS(periodo_trama), 0.001, 10000, 10,
        "-T <periodo>\tPeriodo de trama (mseg) \t10\n"),
    fila_real('p', EN_ANALISIS(preenfasis), 0, 1, 0.97,
        "-p <pre. coef>  Coef. de preenfasis     \t0.97\n"),
    fila_entero('N', EN_ANALISIS(num_param), 2, 128, 13,
        "-N <num. param> Numero de mel-cepstrum  \t12\n"),
    fila_real('w', EN_FLAGS(long_trama), 0.001, 10000, 25,
        "-w <long>\tLongitud de trama(mseg) \t25\n"),
    fila_real('U', EN_FLAGS(umbral_energia), -1000, 1000, 0,
        "-U <umbral>\tUmbral de energia (dBmax)\t-50\n"),
    fila_entero('b', EN_ANALISIS(beam), 0, 1000000000, 100,
        "-b <beam>\tUmbral del beam-search  \t100\n"),
    fila_entero('B', EN_ANALISIS(beam_palabra), 0, 1000000000, 50,
        "-B <beam_pal>Umbral del beam entre palabras  50\n"),
    fila_real('S', EN_ANALISIS(peso_acustico), 0, 1000, 1,
        "-S <penal.>\tPenal. modelo acustico    \t1\n"),
    fila_real('L', EN_ANALISIS(peso_lenguaje), 0, 1000, 1,
        "-L <penal.>  Penal. modelos de lenguaje      1\n"),
    fila_entero('o', EN_ANALISIS(num_filtros), 1, 512, 24,
        "-o <orden>\tOrden del Analisis Parametrico\t24\n"),
    fila_propia('W', EN_ANALISIS(banda_inferior), 0, lee_banda_opcion,
        "-W <inf-sup>\tBanda del analisis en Hz\t0-fs/2\n"),
    fila_real('j', EN_ANALISIS(deformacion), MfccOld::kAlfaMin, MfccOld::kAlfaMax, 1,
        "-j <alfa>\tDeformacion de frecuencia (tracto vocal)\t1\n"),
    fila_propia('J', EN_ANALISIS(num_deformaciones), MfccOld::kAlfaMin, MfccOld::kAlfaMax, 0,
                lee_deformaciones_opcion,
        "-J <a1,a2..> Deformaciones probadas en cada frase (gana la mas verosimil)\n"),
    fila_real('z', EN_ANALISIS(ventaja_deformacion), 0, 1000, 0,
        "-z <ventaja> Verosimilitud por trama que otra deformacion de -J debe sacar a la de "
        "-j\t0\n"),
    fila_real('X', EN_ANALISIS(paso_bajo), 0, 1e6, 0,
        "-X <hz>\tFiltro paso bajo de la voz (0 ninguno)\t0\n"),
    fila_entero('O', EN_ANALISIS(offset), -65536, 65536, 0,
        "-O <offset>\tOffset a restar a la voz\t0\n"),
    fila_entero('s', EN_ANALISIS(tramas_silencio), 0, 1000000, 20,
        "-s <num.tramas> Duracion del silencio\t20\n"),
    fila_real('m', EN_ANALISIS(memoria_cms), 0, 1000, 0.99,
        "-m <coef.> Coef. memoria calculo cms         0.99\n"),
    fila_real('k', EN_FLAGS(gamma_sigmoide), -1000, 1000, 0.5,
        "-k <gamma> Coef. gamma sigmoide penal        0.5\n"),
    fila_real('K', EN_FLAGS(coste_max_estados), 0, 1e9, 0,
        "-K <coste> Coste maximo penalizacion estados 0\n"),
    fila_propia('d', EN_FLAGS(desp_sigmoide), -700, 700, 10, lee_desplazamiento,
        "-d <desp>  Desplazamiento sigmoide           10\n"),
    fila_real('l', EN_FLAGS(penal_insercion), -1e9, 1e9, 0,
        "-l <penal> Penalizacion inserciones          0\n"),
    fila_interruptor('x', EN_FLAGS(suma_gaussianas), 0, 1,
        "-x probabilidad estado= max(gaussianas)       OFF\n"),
    fila_interruptor('I', EN_FLAGS(silencio_final), 1, 0,
        "-I incluir modelo de silencio al final de palabra   OFF\n"),
    fila_entero('P', EN_FLAGS(tramas_backtracking), 0, 1000000, 25,
        "-P numero de tramas para realizar el backtracking parcial (def: 25)\n"),
    fila_interruptor('R', EN_FLAGS(parciales), 1, 0,
        "-R presentar reconocimientos parciales en pantalla\n"),
    fila_interruptor('r', EN_FLAGS(presentar_resultados), 0, 1,
        "-r desactivar la presentacion de resultados\n"),
    fila_ruta('F', EN_FLAGS(fichero_flags), " ",
        "-F fichero de configuracion de flags (.flg)\n"),
    fila_ruta('D', EN_FLAGS(dir_parametros), nullptr,
        "-D directorio donde guardar fichero parametros\n"),
    fila_real('q', EN_ANALISIS(duracion_max), 0, 86400, 0,
        "-q duracion maxima de la se\xf1"
        "al en el decodificador( seg.)(0 desactivado)    0\n"),
    fila_interruptor('y', EN_ANALISIS(big_endian), 1, 0,
        "-y se\xf1"
        "ales Big-Endian (formato SUN/SGI)\n"),
    fila_interruptor('a', EN_FLAGS(ley_a), 1, 0,
        "-a se\xf1"
        "al de voz comprimida ley A\n"),
    fila_entero('C', EN_FLAGS(tipo_entrada), 0, 2, 0,
        "-C tipo de entrada 0:muestras, 1:cepstrum+energ\xed"
        "a, 2:cepstrum+de+dcep+ddcep\n"),
    fila_entero('A', EN_FLAGS(tipo_param), 0, 2, 0,
        "-A tipo de parametrizaci\xf3n 0:MFCC_OLD, 1:MFCC_ETSI, 2:ROOT_MFCC\r (0)\n"),
    fila_entero('V', EN_FLAGS(tipo_vad), 0, 2, 0,
        "-V utililizar VAD 0:no, 1:VAD_SIMPLE, 2:VAD_frecuencia\r  (0)\n"),
    fila_real('e', EN_ANALISIS(exponente_raiz), 0.0001, 10, 0.1,
        "-e exponente para la parametrizaci\xf3n ROOT_MFCC  (def: 0.1)\n"),
    fila_entero('i', EN_FLAGS(liftering), 0, 2, 0,
        "-i realizar liftering del cepstrum (0 OFF, 1 rampa, 2 seno)\r (def. 0)\n"),
    fila_propia('t', EN_FLAGS(tramas_buffer), 0, kMaxTramasBuffer, 1, lee_buffer,
        "-t n\xfamero de tramas de buffering inicial (def. 0)\n"),
    fila_real('H', EN_FLAGS(hang_over), 0, 3600000, 500,
        "-H tiempo de hangOver en ms.(def. 500)\n"),
    fila_real('Y', EN_FLAGS(inclinacion_estrecha), 1, 1000, 1,
        "-Y <factor> Varianzas de la inclinacion espectral tras una frase de banda estrecha\t1\n"),
    fila_propia('G', EN_FLAGS(fichero_confianza), lee_confianza,
        "-G medida de confianza ac\xfastica (fichero gramatica confianza)\n"),
    fila_interruptor('E', EN_FLAGS(escuchar), 1, 0,
        "-E escuchar la frase reconocida\n"),
    fila_entero('1', EN_ANALISIS(dispositivo), 0, 1, 0,
        "-1 tipo dispositivo audio (0: tarjeta, 1: fichero\n"),
    fila_propia('h', lee_ayuda, nullptr),
};

#undef EN_FLAGS
#undef EN_ANALISIS

// Each row reads into a field of the kind it reads, a default has a field to go to, a row's help
// line is the line of its own letter, and no two rows share a letter.
constexpr bool tabla_coherente() {
  for (size_t i = 0; i < std::size(kOpciones); ++i) {
    const Opcion &o = kOpciones[i];
    if (o.letra == '\0') return false;
    switch (o.lectura) {
      case Lectura::ruta:
        if (o.tipo != Tipo::ruta) return false;
        break;
      case Lectura::entero:
      case Lectura::interruptor:
        if (o.tipo != Tipo::entero) return false;
        break;
      case Lectura::real:
        if (o.tipo != Tipo::real) return false;
        break;
      case Lectura::propia:
        if (!o.propia) return false;
        break;
    }
    if (o.con_defecto && (o.tipo == Tipo::ninguno || (o.tipo == Tipo::ruta) != !!o.defecto_ruta))
      return false;
    if ((o.registro == Registro::ninguno) != (o.tipo == Tipo::ninguno)) return false;
    if (o.ayuda && (o.ayuda[0] != '-' || o.ayuda[1] != o.letra)) return false;
    for (size_t j = 0; j < i; ++j)
      if (kOpciones[j].letra == o.letra) return false;
  }
  return true;
}
static_assert(tabla_coherente(), "a row of the option table does not fit its field");

const Opcion *busca_opcion(char letra) {
  for (const Opcion &o : kOpciones)
    if (o.letra == letra) return &o;
  return nullptr;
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
bool lee_banda(const char *valor, float *inferior, float *superior) {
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
  RecoFlags *f = BloqueFlags::crear(1);
  if (!f) return nullptr;
  f->fichero_vocabulario = nuevo_buffer_ruta();
  f->fichero_unidades = nuevo_buffer_ruta();
  f->fichero_modelos = nuevo_buffer_ruta();
  f->fichero_flags = nuevo_buffer_ruta();
  if (!f->fichero_vocabulario || !f->fichero_unidades || !f->fichero_modelos ||
      !f->fichero_flags) {
    libera_flags(f);
    return nullptr;
  }
  valores_por_defecto(f, nullptr);
  return f;
}

void libera_flags(RecoFlags *f) {
  if (!f) return;
  std::free(f->fichero_vocabulario);
  std::free(f->fichero_unidades);
  std::free(f->fichero_modelos);
  for (int i = 0; i < f->num_gramaticas_fich; ++i) std::free(f->gramaticas_fich[i]);
  std::free(f->gramaticas_fich);
  std::free(f->fichero_confianza);
  std::free(f->dir_parametros);
  std::free(f->fichero_flags);
  std::free(BloqueFlags::cabeza(f)->adapt_propio);
  BloqueFlags::liberar(f);
}

const Opcion *tabla_opciones(size_t *n) {
  *n = std::size(kOpciones);
  return kOpciones;
}

void valores_por_defecto(RecoFlags *f, AnalisisInfo *a) {
  for (const Opcion &o : kOpciones) {
    if (!o.con_defecto) continue;
    char *registro = o.registro == Opcion::Registro::flags ? reinterpret_cast<char *>(f)
                                                           : reinterpret_cast<char *>(a);
    if (!registro) continue;
    void *donde = registro + o.desplazamiento;
    switch (o.tipo) {
      case Opcion::Tipo::entero: *static_cast<int *>(donde) = static_cast<int>(o.defecto); break;
      case Opcion::Tipo::real: *static_cast<float *>(donde) = static_cast<float>(o.defecto); break;
      case Opcion::Tipo::ruta: copiar_ruta(*static_cast<char **>(donde), o.defecto_ruta); break;
      case Opcion::Tipo::ninguno: break;
    }
  }
  // What follows from the options, or is no option at all.
  if (f) {
    deriva_sigmoide(f);
    f->confianza_activa = 0;
  }
  if (a) {
    a->hay_gramatica = 0;
    a->banda_superior = 0.0f;
    a->ventana_delta = 2;
    a->ventana_acel = 1;
    a->descriptor_entrada = -1;
    a->descriptor_pipe = -1;
    copiar_ruta(a->fichero_entrada, " ");
  }
}

AdaptInfo *adapt_de_flags(RecoFlags *f) {
  return f ? BloqueFlags::cabeza(f)->adapt_propio : nullptr;
}

void guardar_adapt_en_flags(RecoFlags *f, AdaptInfo *adapt) {
  if (f) BloqueFlags::cabeza(f)->adapt_propio = adapt;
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

  const Opcion *o = busca_opcion(letra);
  if (!o) {
    std::printf("\nEsa opcion no existe %s\n\n", opcion);
    return ResultadoOpcion::error;
  }
  const Peticion p{f, a, letra, valor, opcion};
  switch (o->lectura) {
    case Opcion::Lectura::ruta: return lee_ruta(*o, p);
    case Opcion::Lectura::entero: return lee_entero(*o, p);
    case Opcion::Lectura::real: return lee_real(*o, p);
    case Opcion::Lectura::interruptor: return lee_interruptor(*o, p);
    case Opcion::Lectura::propia: return o->propia(*o, p);
  }
  return ResultadoOpcion::error;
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
  sendrel::libera_flags(ri->flags);
  ri->flags = nullptr;
  return 1;
}
SENDREL_CAPTURA("free_flags", 1)

}  // extern "C"
