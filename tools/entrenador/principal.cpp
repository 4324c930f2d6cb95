// sendrel-entrenar: trains the recogniser's acoustic models, and checks them.
//
//   sendrel-entrenar entrenar MANIFIESTO CARPETA [options]
//       Writes CARPETA/modelo_Tesu.cdhmm, CARPETA/subfonemas.uni and
//       CARPETA/tmp/lista_params.gui, and prints the held-out figures. Models trained on
//       another analysis than the recogniser's default (--banda, --filtros) also get
//       CARPETA/analisis.flg, the recogniser's options that analysis needs ("-W300-3400",
//       "-o 16"): the game's flags take them from there, and evaluar, adaptar and reconocer
//       analyse as it says (adaptar copies it to SALIDA).
//   sendrel-entrenar evaluar CARPETA MANIFIESTO
//       Loads CARPETA's files with the recogniser's readers and prints the figures on the
//       manifest's held-out utterances (set "evaluacion").
//   sendrel-entrenar adaptar CARPETA MANIFIESTO SALIDA [options]
//       Adapts CARPETA's models to the speaker of the manifest's utterances of set
//       "entrenamiento" and writes them to SALIDA when the held-back ones (set "evaluacion")
//       are explained better; otherwise SALIDA is left as it was and the status is 1.
//   sendrel-entrenar reconocer CARPETA WAV PALABRA...
//       Loads CARPETA's files with the recogniser's readers and prints the word (converter
//       spelling) whose model explains WAV best.
//
// Exit status 0 on success, 255 with a message on failure (1: an adaptation that did not help).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "adaptacion.h"
#include "entrenador.h"
#include "flags.h"
#include "modelos_motor.h"
#include "rasgos.h"
#include "ruta_nativa.h"
#include "unidades.h"
#include "wav.h"

using namespace entrenador;

namespace {

int uso() {
  std::fprintf(stderr,
               "uso: sendrel-entrenar entrenar MANIFIESTO CARPETA [--hilos N] [--max-gauss K]\n"
               "         [--iter-fonemas N] [--iter-subfonemas N] [--iter-mezclas N]\n"
               "         [--min-contexto TRAMAS] [--tramas-por-gauss TRAMAS] [--banda INF-SUP]\n"
               "         [--vtlp PORCIENTO] [--suelo-varianza MILESIMAS] [--seseo LOCUTORES]\n"
               "         [--silencioso]\n"
               "     sendrel-entrenar evaluar CARPETA MANIFIESTO [--banda INF-SUP]\n"
               "     sendrel-entrenar adaptar CARPETA MANIFIESTO SALIDA [--tau TRAMAS]\n"
               "         [--rigidez R] [--sin-mllr] [--map] [--banda INF-SUP]\n"
               "     sendrel-entrenar discriminar CARPETA MANIFIESTO SALIDA [--pasadas N]\n"
               "         [--escala CENTESIMAS] [--tau TRAMAS] [--hilos N] [--seseo LOCUTORES]\n"
               "     sendrel-entrenar reconocer CARPETA WAV PALABRA...\n");
  return 255;
}

// Accepts a decimal number only if it fills the whole argument: "8x" stops at the x and is
// refused, as is an empty string. Overflow needs no separate test, since strtol then returns an
// extreme of long, which falls outside the ranges used here. `v` changes only on success.
bool entero(const char *s, int minimo, int maximo, int &v) {
  char *fin = nullptr;
  const long x = std::strtol(s, &fin, 10);
  if (!*s || *fin || x < minimo || x > maximo) return false;
  v = static_cast<int>(x);
  return true;
}

// --seseo sint:es-419,tux:1: the comma-separated prefixes.
std::vector<std::string> lista(const char *valor) {
  std::vector<std::string> res;
  std::stringstream ss(valor);
  std::string p;
  while (std::getline(ss, p, ',')) {
    if (!p.empty()) res.push_back(p);
  }
  return res;
}

// --banda 300-3400: the band the recogniser is told with -W300-3400.
bool banda(const char *valor, Banda &b) {
  return sendrel::lee_banda(valor, &b.inferior, &b.superior);
}

bool escribir_lista(const std::string &carpeta, std::string &error) {
  const std::string dir = carpeta + "/tmp";
  // The result is ignored because the folder may already exist; any real problem shows up when the
  // file is opened. Only the last level is created, so `carpeta` must exist beforehand.
  mkdir(dir.c_str(), 0755);
  // Binary mode keeps the CR LF ending exactly as written on every platform.
  FILE *f = sendrel::abrir_fichero((dir + "/lista_params.gui").c_str(), "wb");
  if (!f) {
    error = "no se puede crear " + dir + "/lista_params.gui";
    return false;
  }
  // The verifier reads the parameter file that the recogniser writes on every turn.
  const bool ok = std::fputs("cosas\\tmp\\params.prm\r\n", f) >= 0;
  // The close comes first in the condition so that it happens even when the write failed, and its
  // own result catches errors in flushing the buffer.
  return std::fclose(f) == 0 && ok;
}

// A model folder as the program reads it: models, units, the verifier's list of parameter
// files and the analysis the models were trained with. False with a message on a failure.
bool escribir_carpeta(const ConjuntoModelos &m, const std::vector<int> &modelo_de_unidad,
                      const std::string &carpeta, const Banda &banda, std::string &error) {
  mkdir(carpeta.c_str(), 0755);
  return escribir_modelos(m, carpeta + "/modelo_Tesu.cdhmm", error) &&
         escribir_unidades(m, modelo_de_unidad, carpeta + "/subfonemas.uni", error) &&
         escribir_lista(carpeta, error) && escribe_analisis(carpeta, banda, error);
}

// The models of a folder as the engine loads them (with the units mapping), and a manifest.
bool cargar_carpeta(const std::string &carpeta, const char *manifiesto, const Opciones &op,
                    ConjuntoModelos &m, std::vector<int> &modelo_de_unidad,
                    std::vector<Enunciado> &corpus, std::string &error) {
  return cargar_con_motor(carpeta + "/subfonemas.uni", carpeta + "/modelo_Tesu.cdhmm", m, error,
                          &modelo_de_unidad) &&
         cargar_corpus(manifiesto, op, corpus, error);
}

int entrenar_cmd(int argc, char **argv) {
  if (argc < 4) return uso();
  Opciones op;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    int v = 0;
    auto valor = [&](int minimo, int maximo) {
      return i + 1 < argc && entero(argv[++i], minimo, maximo, v);
    };
    if (a == "--silencioso") op.silencioso = true;
    else if (a == "--hilos" && valor(1, 64)) op.hilos = v;
    else if (a == "--max-gauss" && valor(1, 64)) op.max_gauss = v;
    else if (a == "--iter-fonemas" && valor(1, 50)) op.iter_fonemas = v;
    else if (a == "--iter-subfonemas" && valor(1, 50)) op.iter_subfonemas = v;
    else if (a == "--iter-mezclas" && valor(1, 50)) op.iter_mezclas = v;
    else if (a == "--min-contexto" && valor(1, 1000000)) op.min_tramas_contexto = v;
    else if (a == "--tramas-por-gauss" && valor(1, 1000000)) op.tramas_por_gauss = v;
    else if (a == "--banda" && i + 1 < argc && banda(argv[++i], op.banda)) continue;
    else if (a == "--filtros" && valor(4, 64)) op.banda.filtros = v;
    else if (a == "--vtlp" && valor(1, 20)) op.vtlp = v;
    else if (a == "--seseo" && i + 1 < argc) op.seseo = lista(argv[++i]);
    else if (a == "--suelo-varianza" && valor(1, 500)) op.var_minima_relativa = v / 1000.0;
    else {
      std::fprintf(stderr, "opcion no valida: %s\n", a.c_str());
      return uso();
    }
  }
  const std::string carpeta = argv[3];
  std::vector<Enunciado> corpus;
  std::string error;
  if (!op.silencioso) std::fprintf(stderr, "leyendo %s\n", argv[2]);
  Resultado res;
  if (!cargar_corpus(argv[2], op, corpus, error) || !entrenar(corpus, op, res, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  if (!escribir_carpeta(res.modelos, res.modelo_de_unidad, carpeta, op.banda, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  int atadas = 0;
  for (size_t u = 0; u < res.modelo_de_unidad.size(); ++u)
    atadas += res.modelo_de_unidad[u] != static_cast<int>(u);
  std::printf("entrenamiento: %d enunciados (%.2f h), %d rechazados; evaluacion: %d (%.2f h)\n",
              res.entrenamiento, res.horas_entrenamiento, res.rechazados, res.evaluacion,
              res.horas_evaluacion);
  std::printf("unidades: %zu, de ellas %d comparten modelo por falta de datos\n",
              res.modelos.unidades.size(), atadas);
  if (!res.por_mezclas.empty()) {
    const Cifras &c = res.por_mezclas[0];
    std::printf("evaluacion: %d palabras aisladas entre %d candidatas; %d frases (%d humanas) "
                "entre %d candidatas\n", c.palabras_evaluadas, c.candidatos, c.frases_evaluadas,
                c.frases_humanas, c.candidatas_frases);
  }
  std::printf("gaussianas  palabras  frases  frases_humanas  logv_trama\n");
  for (const Cifras &c : res.por_mezclas) {
    std::printf("%10d  %7.1f%%  %5.1f%%  %13.1f%%  %10.3f%s\n", c.gauss, c.acierto_palabras,
                c.acierto_frases, c.acierto_frases_humanas, c.log_vero_trama,
                c.gauss == res.mejor.gauss ? "  <- elegido" : "");
  }
  return 0;
}

void imprimir_cifras(const Cifras &c) {
  std::printf("acierto en palabras aisladas: %.1f%% (%d palabras, %d candidatas)\n",
              c.acierto_palabras, c.palabras_evaluadas, c.candidatos);
  std::printf("acierto en frases: %.1f%% (%d frases, %d candidatas); voz humana: %.1f%% (%d)\n",
              c.acierto_frases, c.frases_evaluadas, c.candidatas_frases,
              c.acierto_frases_humanas, c.frases_humanas);
  std::printf("log-verosimilitud media por trama del alineamiento forzado: %.3f\n",
              c.log_vero_trama);
}

int evaluar_cmd(int argc, char **argv) {
  Opciones op;
  if (argc < 4) return uso();
  const std::string carpeta = argv[2];
  std::string error;
  if (!lee_analisis(carpeta, op.banda, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  if (argc == 6 && std::strcmp(argv[4], "--banda") == 0) {
    if (!banda(argv[5], op.banda)) return uso();
  } else if (argc != 4) {
    return uso();
  }
  ConjuntoModelos m;
  std::vector<Enunciado> corpus;
  if (!cargar_con_motor(carpeta + "/subfonemas.uni", carpeta + "/modelo_Tesu.cdhmm", m, error) ||
      !cargar_corpus(argv[3], op, corpus, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  imprimir_cifras(evaluar(m, corpus, op));
  return 0;
}

// A real number in [minimo, maximo].
bool real(const char *s, double minimo, double maximo, double &v) {
  char *fin = nullptr;
  const double x = std::strtod(s, &fin);
  if (!*s || *fin || !(x >= minimo && x <= maximo)) return false;
  v = x;
  return true;
}

int adaptar_cmd(int argc, char **argv) {
  if (argc < 5) return uso();
  Opciones op;
  op.silencioso = true;
  OpcionesAdaptacion oa;
  {
    std::string error;
    if (!lee_analisis(argv[2], op.banda, error)) {
      std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
      return 255;
    }
  }
  for (int i = 5; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hay = i + 1 < argc;
    if (a == "--tau" && hay && real(argv[++i], 0, 1e6, oa.tau)) continue;
    if (a == "--rigidez" && hay && real(argv[++i], 1e-6, 1e6, oa.rigidez)) continue;
    if (a == "--banda" && hay && banda(argv[++i], op.banda)) continue;
    if (a == "--sin-mllr") { oa.mllr = false; continue; }
    if (a == "--map") { oa.map = true; continue; }
    return uso();
  }
  const std::string carpeta = argv[2], salida = argv[4];
  ConjuntoModelos m;
  std::vector<int> modelo_de_unidad;
  std::vector<Enunciado> corpus;
  std::string error;
  InformeAdaptacion inf;
  if (!cargar_carpeta(carpeta, argv[3], op, m, modelo_de_unidad, corpus, error) ||
      !adaptar(m, corpus, oa, inf, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  std::printf("adaptacion: %d enunciados (%d tramas), %d gaussianas movidas por MAP\n"
              "comprobacion: %d enunciados, log-verosimilitud por trama %.3f -> %.3f\n",
              inf.adaptacion, inf.tramas, inf.gaussianas_map, inf.comprobacion, inf.antes,
              inf.despues);
  if (!inf.aceptada) {
    std::printf("la adaptacion no mejora los enunciados de comprobacion: se conservan los modelos\n");
    return 1;
  }
  if (!escribir_carpeta(m, modelo_de_unidad, salida, op.banda, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  std::printf("modelos adaptados en %s\n", salida.c_str());
  return 0;
}

// Frame discrimination of the models in CARPETA on the manifest's training utterances, written
// to SALIDA as a model folder of its own (the same units, the same analysis).
int discriminar_cmd(int argc, char **argv) {
  if (argc < 5) return uso();
  Opciones op;
  OpcionesDiscriminativas od;
  std::string error;
  if (!lee_analisis(argv[2], op.banda, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  for (int i = 5; i < argc; ++i) {
    const std::string a = argv[i];
    int v = 0;
    const bool hay = i + 1 < argc;
    if (a == "--pasadas" && hay && entero(argv[++i], 1, 20, v)) od.iteraciones = v;
    else if (a == "--escala" && hay && entero(argv[++i], 1, 1000, v)) od.escala = v / 100.0;
    else if (a == "--tau" && hay && entero(argv[++i], 0, 100000, v)) od.tau = v;
    else if (a == "--hilos" && hay && entero(argv[++i], 1, 64, v)) op.hilos = v;
    else if (a == "--seseo" && hay) op.seseo = lista(argv[++i]);
    else return uso();
  }
  const std::string carpeta = argv[2], salida = argv[4];
  ConjuntoModelos m;
  std::vector<int> modelo_de_unidad;
  std::vector<Enunciado> corpus;
  if (!cargar_carpeta(carpeta, argv[3], op, m, modelo_de_unidad, corpus, error) ||
      !discriminar(m, corpus, op, od, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  if (!escribir_carpeta(m, modelo_de_unidad, salida, op.banda, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  std::printf("modelos discriminados en %s\n", salida.c_str());
  return 0;
}

int reconocer_cmd(int argc, char **argv) {
  if (argc < 5) return uso();
  const std::string carpeta = argv[2];
  ConjuntoModelos m;
  std::string error;
  if (!cargar_con_motor(carpeta + "/subfonemas.uni", carpeta + "/modelo_Tesu.cdhmm", m, error)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  Audio audio;
  Rasgos r;
  Banda analisis;
  if (!lee_analisis(carpeta, analisis, error) || !leer_wav(argv[3], audio, error) ||
      !calcular_rasgos(audio, r, error, analisis)) {
    std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
    return 255;
  }
  Enunciado e;
  e.obs = std::move(r.obs);
  e.tramas = r.tramas;
  std::vector<Grafo> candidatos;
  for (int i = 4; i < argc; ++i) {
    std::vector<std::string> f;
    if (!fonemas_de_palabra(argv[i], f, error)) {
      std::fprintf(stderr, "sendrel-entrenar: %s\n", error.c_str());
      return 255;
    }
    candidatos.push_back(construir_grafo(m, {f}, Topologia::Subfonemas));
  }
  CacheEmisiones cache;
  cache.reiniciar(e.tramas, static_cast<int>(m.estados.size()));
  const int mejor = reconocer(m, e, candidatos, cache);
  if (mejor < 0) {
    std::fprintf(stderr, "sendrel-entrenar: ninguna palabra cabe en %s\n", argv[3]);
    return 255;
  }
  std::printf("%s\n", argv[4 + mejor]);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::strcmp(argv[1], "entrenar") == 0) return entrenar_cmd(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "evaluar") == 0) return evaluar_cmd(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "reconocer") == 0) return reconocer_cmd(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "adaptar") == 0) return adaptar_cmd(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "discriminar") == 0) return discriminar_cmd(argc, argv);
  return uso();
}
