// How the picture game judges spoken answers, end to end on the shipped models: the game's own
// start-up (flags, one grammar per scene from the question and its answer, vocabulary, verifier,
// engine) over a Truvali theme of 12 scenes asking "¿Qué es esto?", then for every scene:
//   - its answer said in each accepted form (bare, with article, plural, article and plural,
//     after the lead-in "esto es ..."), by two voices;
//   - every other scene's answer, in one of the first four forms and after the lead-in;
//   - the room alone.
// Each utterance is recognised with the game's flags (voice-activity detection, end-pointing)
// from a file, and the sentence is judged as the game judges it (the verifier on the parameters
// of that utterance). It prints, per kind of utterance, how often the recogniser's sentence holds
// the scene's answer and how often the game scores it, and the real-time factor of each step.
//
//   juicio_juego_bench [--detalle] [--modelos CARPETA]
//
// CARPETA holds modelo_Tesu.cdhmm, subfonemas.uni and tmp/lista_params.gui (default: the shipped
// datos/cosas).
// Voices are eSpeak NG variants the models were not trained with, at several speeds, through
// three microphone channels, under a noise floor; everything is seeded. Needs espeak-ng and sox.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "carpeta_juego_bench.h"
#include "servicio_juego.h"
#include "sintesis_bench.h"

namespace fs = std::filesystem;
using namespace quorvel;
using banco::Canal;

namespace {

struct Respuesta {
  const char *singular, *plural;
  bool femenina;
};

const Respuesta kRespuestas[] = {
    {"gato", "gatos", false},     {"perro", "perros", false},   {"pato", "patos", false},
    {"vaca", "vacas", true},      {"casa", "casas", true},      {"mesa", "mesas", true},
    {"pelota", "pelotas", true},  {"libro", "libros", false},   {"zapato", "zapatos", false},
    {"caballo", "caballos", false}, {"tortuga", "tortugas", true}, {"silla", "sillas", true},
};
constexpr int kEscenas = sizeof kRespuestas / sizeof kRespuestas[0];

const char *kFormas[] = {"sola", "con articulo", "plural", "articulo y plural", "tras \"esto es\""};

// What a player says for answer r in form f; `azar` picks the article.
std::string Decir(const Respuesta &r, int forma, unsigned azar) {
  const char *sing[2][2] = {{"un", "el"}, {"una", "la"}};
  const char *plur[2][2] = {{"unos", "los"}, {"unas", "las"}};
  const int g = r.femenina ? 1 : 0, a = int(azar % 2);
  switch (forma) {
    case 0: return r.singular;
    case 1: return std::string(sing[g][a]) + " " + r.singular;
    case 2: return r.plural;
    case 3: return std::string(plur[g][a]) + " " + r.plural;
    default: return std::string("esto es ") + sing[g][a] + " " + r.singular;
  }
}

const char *kVoces[] = {"es+edward", "es-419+pablo", "es-419+grandpa", "es+m2", "es+caleb",
                        "es-419+m8", "es+Mario", "es-419+david", "es+klatt"};
constexpr int kNumVoces = sizeof kVoces / sizeof kVoces[0];
const int kVelocidades[] = {140, 160, 180};
const Canal kCanales[] = {
    {"directo", {}},
    {"graves realzados", {"bass", "10", "250"}},
    {"agudos atenuados", {"treble", "-10", "2500"}},
};

double SegundosCpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

struct Cuenta {
  int n = 0, en_frase = 0, puntua = 0;
};

// Nobody answers the dialog here: turns are run directly.
struct SinDialogo : CDialogoTurno {
  void CambiarLuz(int, Luz) override {}
  void TurnoTerminado(FinTurno) override {}
  void ErrorTurno(int, std::string, std::string) override {}
};

bool Contiene(const std::string &frase, const Respuesta &r) {
  std::istringstream s(frase);
  for (std::string w; s >> w;)
    if (w == r.singular || w == r.plural) return true;
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  bool detalle = false;
  fs::path modelos;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--detalle") == 0) {
      detalle = true;
    } else if (std::strcmp(argv[i], "--modelos") == 0 && i + 1 < argc) {
      modelos = argv[++i];
    } else {
      std::fprintf(stderr, "uso: juicio_juego_bench [--detalle] [--modelos CARPETA]\n");
      return 1;
    }
  }
  const fs::path raiz = banco::CarpetaDeJuego("juicio-juego", modelos);
  if (raiz.empty()) return 1;
  fs::create_directories("voz");

  // The theme, as the scene editor writes it.
  fs::create_directories("Temas/Truvali/banco");
  std::string lista;
  for (int k = 0; k < kEscenas; ++k) {
    const std::string id = kRespuestas[k].singular;
    lista += "'" + id + "'\r\n";
    banco::escribe("Temas/Truvali/banco/" + id + ".scn",
                   "id = '" + id + "'\r\nimagen_rel = 'x.png'\r\nmodo_plant = 'ambos'\r\n"
                   "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = '" + id + "'\r\n");
  }
  banco::escribe("Temas/Truvali/banco/escenas.lsc", lista);
  banco::escribe("Temas/Truvali/temas.ltm", "'banco'\r\n");

  // The engine and the verifier report on standard output: keep the figures readable.
  std::fflush(stdout);
  std::FILE *figuras = fdopen(dup(1), "w");
  if (!figuras || !std::freopen("/dev/null", "w", stdout)) return 1;

  SinDialogo dialogo;
  CServicioJuego servicio(TipoJuego::Truvali, "banco", dialogo, nullptr, nullptr);
  if (!servicio.Arrancar(nullptr) || !servicio.Verificador().Inicializado()) {
    std::fprintf(figuras, "el juego no arranca con esos modelos\n");
    return 2;
  }
  if (servicio.Reconocedor().NumGramaticas() != kEscenas) return 2;

  std::map<std::string, Cuenta> cuentas;
  double cpuReco = 0, cpuJuicio = 0, audio = 0;
  int numero = 0;
  auto turno = [&](int escena, const std::string &clase, const std::string &texto, unsigned semilla) {
    const fs::path fichero = raiz / "voz" / (std::to_string(numero++) + ".raw");
    const char *voz = kVoces[semilla % kNumVoces];
    const int velocidad = kVelocidades[(semilla / kNumVoces) % 3];
    const Canal &canal = kCanales[semilla % 3];
    if (!banco::sintetiza(raiz / "voz", voz, velocidad, texto, canal, semilla, fichero, 0.4,
                          texto.empty() ? 1.0 + 0.1 * (semilla % 11) : 0.6)) {
      std::fprintf(figuras, "no se puede sintetizar \"%s\" con %s\n", texto.c_str(), voz);
      std::exit(3);
    }
    audio += double(fs::file_size(fichero)) / 32000.0;
    servicio.ActivarGramatica(escena, true);
    servicio.Reconocedor().LeerDeFichero(fichero.string());
    double t0 = SegundosCpu();
    const ResultadoReco r = servicio.Reconocedor().Reconocer(escena);
    double t1 = SegundosCpu();
    const Juicio j = servicio.Juzgar(r.frase);
    cpuJuicio += SegundosCpu() - t1;
    cpuReco += t1 - t0;
    Cuenta &c = cuentas[clase];
    ++c.n;
    const bool enFrase = Contiene(r.frase, kRespuestas[escena]);
    c.en_frase += enFrase;
    c.puntua += j == Juicio::Aceptada;
    if (detalle)
      std::fprintf(figuras, "%-8s %-34s %-26s -> %-40s %s\n", kRespuestas[escena].singular,
                   clase.c_str(), texto.c_str(), r.frase.c_str(),
                   j == Juicio::Aceptada ? "PUNTUA" : j == Juicio::Rechazada ? "rechazada" : "nada");
    std::filesystem::remove(fichero);
  };

  for (int k = 0; k < kEscenas; ++k) {
    for (int vez = 0; vez < 2; ++vez)
      for (int f = 0; f < 5; ++f) {
        const unsigned s = unsigned(1000 * k + 10 * f + vez);
        turno(k, std::string("correcta, ") + kFormas[f], Decir(kRespuestas[k], f, s), s);
      }
    for (int o = 0; o < kEscenas; ++o) {
      if (o == k) continue;
      const int f = (k + o) % 4;
      const unsigned s = unsigned(1000 * k + 37 * o + 5);
      turno(k, std::string("otra respuesta, ") + kFormas[f], Decir(kRespuestas[o], f, s), s);
      turno(k, std::string("otra respuesta, ") + kFormas[4], Decir(kRespuestas[o], 4, s + 1), s + 1);
    }
    for (int i = 0; i < 2; ++i) turno(k, "silencio", "", unsigned(1000 * k + 900 + i));
  }
  servicio.Liberar();

  // Share of the utterances whose kind starts with one of the prefixes.
  auto total = [&](std::initializer_list<const char *> prefijos, bool puntua) {
    int n = 0, a = 0;
    for (const auto &[clase, c] : cuentas)
      for (const char *p : prefijos)
        if (clase.rfind(p, 0) == 0) {
          n += c.n;
          a += puntua ? c.puntua : c.en_frase;
        }
    return 100.0 * a / std::max(1, n);
  };
  std::fprintf(figuras, "Juicio del juego de la imagen (%d escenas, \"\xC2\xBFQu\xC3\xA9 es esto?\", "
                        "modelos entregados)\n", kEscenas);
  std::fprintf(figuras, "%-36s %5s %22s %18s\n", "enunciado", "n", "respuesta en la frase",
               "el juego puntua");
  for (const auto &[clase, c] : cuentas)
    std::fprintf(figuras, "%-36s %5d %21.1f%% %17.1f%%\n", clase.c_str(), c.n,
                 100.0 * c.en_frase / c.n, 100.0 * c.puntua / c.n);
  std::fprintf(figuras, "respuestas correctas: en la frase %.1f %%, puntuadas %.1f %%\n",
               total({"correcta"}, false), total({"correcta"}, true));
  std::fprintf(figuras, "respuestas equivocadas y silencio: en la frase %.1f %%, puntuadas %.1f %%\n",
               total({"otra", "silencio"}, false), total({"otra", "silencio"}, true));
  std::fprintf(figuras, "factor de tiempo real: reconocimiento %.4f, verificaci\xC3\xB3n %.4f "
                        "(%.0f s de audio)\n", cpuReco / audio, cpuJuicio / audio, audio);
  std::fclose(figuras);
  fs::current_path("/");
  fs::remove_all(raiz);
  return 0;
}
