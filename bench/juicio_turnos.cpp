// The picture game's judgement of recorded turns: the game's own start-up (flags with
// voice-activity detection, one grammar per scene written by the game's grammar writer,
// vocabulary, verifier, engine) over a Truvali theme whose scenes a plan gives, then one
// listening turn per recording, judged as the game judges it. The speaker-held-out evaluation
// (scripts/corpus/locutores.py) drives it with real voices it did not train on.
//
//   juicio_turnos PLAN RESULTADOS [--modelos CARPETA] [--deformacion ALFA]
//                 [--deformaciones A1,A2,... [--ventaja V]] [--parametros DIR]
//                 [--palabras FICHERO]
//
// PLAN is Windows-1252 text, one item per line, fields separated by tabs:
//   E  id  answer                 a scene asking "¿Qué es esto?" whose answer is `answer`
//   T  scene  kind  file          a turn: `file` (raw 16 kHz 16-bit mono) heard on scene
//                                 number `scene` (0-based, in E order); `kind` is copied out
// RESULTADOS gets one line per turn: kind, scene, recognised sentence, judgement (PUNTUA,
// rechazada or nada) and the deciding word's score against the free loop of phones ("nan"
// when nothing was verified, "-inf" when its phone scores already turn it away), which the
// game compares with kUmbralBucle, tab-separated; then "# cpu_reconocimiento S cpu_juicio S
// audio S".
// CARPETA holds modelo_Tesu.cdhmm, subfonemas.uni and tmp/lista_params.gui (default: the
// shipped datos/cosas). ALFA warps the recogniser's mel filters for every turn (the engine's
// -j; the verifier reads the recogniser's parameters, so it hears the same); A1,A2,... are
// tried on every turn as well and the likeliest wins (-J), by V per frame over ALFA (-z). DIR
// receives the parameter file the recogniser wrote on each turn, as a game keeps it of an
// accepted answer for the learner's adaptation (turnoNNN.prm, NNN the turn's number from 0).
// FICHERO gets every verified word of each turn with its score (see EscribirPalabras), for
// trying other decisions on the verifier's word scores without running the turns again. Exit
// status 0, 1 for bad arguments or an unreadable plan, 2 when the
// game does not start.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "carpeta_juego_bench.h"
#include "servicio_juego.h"
#include "sintesis_bench.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

struct Turno {
  int escena = 0;
  std::string clase, fichero;
};

struct Plan {
  std::vector<std::string> respuestas;
  std::vector<Turno> turnos;
};

double SegundosCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

std::vector<std::string> Campos(const std::string &linea) {
  std::vector<std::string> c;
  std::stringstream s(linea);
  for (std::string x; std::getline(s, x, '\t');) c.push_back(x);
  return c;
}

bool LeerPlan(const fs::path &ruta, Plan &plan, std::string &error) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    error = "no se puede leer el plan " + ruta.string();
    return false;
  }
  int numero = 0;
  for (std::string linea; std::getline(f, linea);) {
    ++numero;
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (linea.empty()) continue;
    const std::vector<std::string> c = Campos(linea);
    if (c.size() == 3 && c[0] == "E" && !c[2].empty() && c[2].find('\'') == std::string::npos) {
      plan.respuestas.push_back(c[2]);
    } else if (c.size() == 4 && c[0] == "T") {
      char *fin = nullptr;
      const long e = std::strtol(c[1].c_str(), &fin, 10);
      if (*fin || e < 0) {
        error = "linea " + std::to_string(numero) + ": escena no valida";
        return false;
      }
      plan.turnos.push_back({int(e), c[2], c[3]});
    } else {
      error = "linea " + std::to_string(numero) + " del plan no valida";
      return false;
    }
  }
  for (const Turno &t : plan.turnos)
    if (t.escena >= int(plan.respuestas.size())) {
      error = "un turno nombra una escena que el plan no tiene";
      return false;
    }
  if (plan.respuestas.empty()) {
    error = "el plan no tiene escenas";
    return false;
  }
  return true;
}

// One line per turn: its number, then every word of the verified sentence as
// text|phones|frames|score|loop (the score of its phones as the game judges a word, 0 for a
// filler, which has none; and the word against a free loop of phones over its frames);
// nothing after the number when the turn was not verified.
void EscribirPalabras(std::FILE *f, int numero, const ResultadoUV *r, const VocabularioUV &voc) {
  std::fprintf(f, "%d", numero);
  if (r && r->num_frases > 0 && r->num_palabras && r->palabras && r->fronteras && r->textos &&
      r->puntuaciones_fonema) {
    for (int i = 0; i < r->num_palabras[0]; ++i) {
      const int indice = r->palabras[0][i];
      const int m = indice >= 0 && indice < voc.num_palabras && voc.palabras ? voc.palabras[indice].num_fonemas : 0;
      const float *s = r->puntuaciones_fonema[0] ? r->puntuaciones_fonema[0][i] : nullptr;
      std::fprintf(f, "\t%s|%d|%d|%.4f|%.4f", r->textos[0][i], m,
                   r->fronteras[0][i + 1] - r->fronteras[0][i], m > 0 && s ? PuntuacionPalabra(s, m) : 0.0,
                   r->bucles && r->bucles[0] ? double(r->bucles[0][i]) : 0.0);
    }
  }
  std::fprintf(f, "\n");
}

// Nobody answers the dialog here: turns are run directly.
struct SinDialogo : CDialogoTurno {
  void CambiarLuz(int, Luz) override {}
  void TurnoTerminado(FinTurno) override {}
  void ErrorTurno(int, std::string, std::string) override {}
};

// The theme as the scene editor writes it: scene n is "eN", asking "¿Qué es esto?".
void EscribirTema(const std::vector<std::string> &respuestas) {
  fs::create_directories("Temas/Truvali/evaluacion");
  std::string lista;
  for (size_t k = 0; k < respuestas.size(); ++k) {
    const std::string id = "e" + std::to_string(k);
    lista += "'" + id + "'\r\n";
    banco::escribe("Temas/Truvali/evaluacion/" + id + ".scn",
                   "id = '" + id + "'\r\nimagen_rel = 'x.png'\r\nmodo_plant = 'ambos'\r\n"
                   "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = '" + respuestas[k] +
                       "'\r\n");
  }
  banco::escribe("Temas/Truvali/evaluacion/escenas.lsc", lista);
  banco::escribe("Temas/Truvali/temas.ltm", "'evaluacion'\r\n");
}

}  // namespace

int main(int argc, char **argv) {
  fs::path modelos, parametros, palabras_ruta;
  float deformacion = 1.0f;
  std::vector<float> otras;
  float ventaja = 0.0f;
  bool mal = false;
  std::vector<std::string> posicionales;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--modelos") == 0 && i + 1 < argc) {
      modelos = argv[++i];
    } else if (std::strcmp(argv[i], "--parametros") == 0 && i + 1 < argc) {
      parametros = fs::absolute(argv[++i]);
    } else if (std::strcmp(argv[i], "--palabras") == 0 && i + 1 < argc) {
      palabras_ruta = fs::absolute(argv[++i]);
    } else if (std::strcmp(argv[i], "--deformacion") == 0 && i + 1 < argc) {
      char *fin = nullptr;
      deformacion = std::strtof(argv[++i], &fin);
      mal = mal || *fin || !(deformacion > 0.0f);
    } else if (std::strcmp(argv[i], "--ventaja") == 0 && i + 1 < argc) {
      char *fin = nullptr;
      ventaja = std::strtof(argv[++i], &fin);
      mal = mal || *fin || !(ventaja >= 0.0f);
    } else if (std::strcmp(argv[i], "--deformaciones") == 0 && i + 1 < argc) {
      std::stringstream lista(argv[++i]);
      for (std::string x; std::getline(lista, x, ',');) {
        char *fin = nullptr;
        otras.push_back(std::strtof(x.c_str(), &fin));
        mal = mal || x.empty() || *fin;
      }
    } else {
      posicionales.push_back(argv[i]);
    }
  }
  if (posicionales.size() != 2 || mal) {
    std::fprintf(stderr,
                 "uso: juicio_turnos PLAN RESULTADOS [--modelos CARPETA] [--deformacion ALFA] "
                 "[--deformaciones A1,A2,... [--ventaja V]] [--parametros DIR] [--palabras FICHERO]\n");
    return 1;
  }
  const fs::path plan_ruta = fs::absolute(posicionales[0]);
  const fs::path salida_ruta = fs::absolute(posicionales[1]);
  if (!modelos.empty()) modelos = fs::absolute(modelos);
  Plan plan;
  std::string error;
  if (!LeerPlan(plan_ruta, plan, error)) {
    std::fprintf(stderr, "juicio_turnos: %s\n", error.c_str());
    return 1;
  }
  const fs::path raiz = banco::CarpetaDeJuego("juicio-turnos", modelos);
  if (raiz.empty()) {
    std::fprintf(stderr, "juicio_turnos: no se puede crear la carpeta de trabajo\n");
    return 1;
  }
  EscribirTema(plan.respuestas);
  // Its own temporary beside the results: two runs writing the same results file must not
  // rename each other's away.
  const std::string temporal = salida_ruta.string() + "." + std::to_string(::getpid()) + ".tmp";
  std::FILE *salida = std::fopen(temporal.c_str(), "w");
  if (!salida) {
    std::fprintf(stderr, "juicio_turnos: no se puede escribir %s\n", salida_ruta.c_str());
    return 1;
  }
  std::FILE *palabras = nullptr;
  if (!palabras_ruta.empty() && !(palabras = std::fopen(palabras_ruta.c_str(), "w"))) {
    std::fprintf(stderr, "juicio_turnos: no se puede escribir %s\n", palabras_ruta.c_str());
    return 1;
  }
  // The engine and the verifier report on standard output.
  std::fflush(stdout);
  if (!std::freopen("/dev/null", "w", stdout)) return 1;

  SinDialogo dialogo;
  CServicioJuego servicio(TipoJuego::Truvali, "evaluacion", dialogo, nullptr, nullptr);
  const int escenas = int(plan.respuestas.size());
  if (!servicio.Arrancar(nullptr) || !servicio.Verificador().Inicializado() ||
      servicio.Reconocedor().NumGramaticas() != escenas) {
    std::fprintf(stderr, "juicio_turnos: el juego no arranca con esos modelos y escenas\n");
    return 2;
  }
  if ((deformacion != 1.0f || !otras.empty()) &&
      !servicio.Reconocedor().Deformar(deformacion, otras, ventaja)) {
    std::fprintf(stderr, "juicio_turnos: el reconocedor no admite la deformacion %g\n",
                 deformacion);
    return 2;
  }
  double cpuReco = 0, cpuJuicio = 0, audio = 0;
  if (!parametros.empty()) fs::create_directories(parametros);
  int numero = 0;
  for (const Turno &t : plan.turnos) {
    std::error_code ec;
    audio += double(fs::file_size(t.fichero, ec)) / 32000.0;
    servicio.ActivarGramatica(t.escena, true);
    servicio.Reconocedor().LeerDeFichero(t.fichero);
    const double t0 = SegundosCpu();
    const ResultadoReco r = servicio.Reconocedor().Reconocer(t.escena);
    const double t1 = SegundosCpu();
    const Juicio j = servicio.Juzgar(r.frase);
    cpuJuicio += SegundosCpu() - t1;
    cpuReco += t1 - t0;
    // The deciding score, for calibrating its threshold. A turn judged as no answer was not
    // verified (or failed to be): the verifier still holds an earlier turn's result then, which
    // says nothing of this one.
    double puntuacion = std::nan("");
    const ContextoUV &uv = servicio.Verificador().Contexto();
    const bool verificado = j != Juicio::SinRespuesta && TienePalabraConFonemas(r.frase) && uv.resultado;
    if (verificado) {
      int m = 0;
      const double fonemas = PuntuacionDecisiva(*uv.resultado, uv.vocabulario, &m, &puntuacion,
                                                servicio.Frase(r.frase).Ultima());  // as the game judged it
      if (!PasaFonemas(fonemas, m)) puntuacion = -std::numeric_limits<double>::infinity();
    }
    if (palabras) EscribirPalabras(palabras, numero, verificado ? uv.resultado : nullptr, uv.vocabulario);
    if (!parametros.empty()) {
      char nombre[32];
      std::snprintf(nombre, sizeof nombre, "turno%03d.prm", numero);
      std::error_code ec;
      fs::copy_file(raiz / "cosas" / "tmp" / "params.prm", parametros / nombre,
                    fs::copy_options::overwrite_existing, ec);
      if (ec) {
        std::fprintf(stderr, "juicio_turnos: no se puede guardar %s: %s\n", nombre,
                     ec.message().c_str());
        return 1;
      }
    }
    ++numero;
    std::fprintf(salida, "%s\t%d\t%s\t%s\t%.4f\n", t.clase.c_str(), t.escena, r.frase.c_str(),
                 j == Juicio::Aceptada ? "PUNTUA" : j == Juicio::Rechazada ? "rechazada" : "nada",
                 puntuacion);
  }
  servicio.Liberar();
  std::fprintf(salida, "# cpu_reconocimiento %.4f cpu_juicio %.4f audio %.2f\n", cpuReco,
               cpuJuicio, audio);
  bool ok = std::fclose(salida) == 0;
  if (palabras) ok = std::fclose(palabras) == 0 && ok;
  fs::current_path("/");
  fs::remove_all(raiz);
  std::error_code fallo;
  if (ok) fs::rename(temporal, salida_ruta, fallo);
  if (!ok || fallo) {
    fs::remove(temporal, fallo);
    std::fprintf(stderr, "juicio_turnos: no se puede escribir %s\n", salida_ruta.c_str());
    return 1;
  }
  return 0;
}
