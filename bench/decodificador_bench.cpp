// Decoding speed and memory on the games' task: a grammar of the games' shape (filler phone loop,
// lead-in, determiners and 200 answers) over a model of the shipped size (S, #, the 25 phones
// with three states, every sub-phoneme unit with one state: about 1 400 states, 8 Gaussians,
// 37 dimensions). The speech is made from the model itself: observations sampled along accepted
// sentences, so the search meets the competition it meets on real speech.
//
//   decodificador_bench [SEGUNDOS [SEGUNDOS_LARGO]]   (defaults: 90 s of game answers, then one
//                                                     utterance of 600 s through a word loop)
//
// Prints the real-time factor, active word states and Gaussians evaluated per frame, and the
// peak resident memory of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "estadisticas.h"
#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

// The count, 25, is repeated in gramatica and in the range of fon in main; a change here must
// reach both.
const char *kFonemas[] = {"B", "D", "G", "J", "L", "T", "a", "e", "f", "i", "j", "k", "l",
                          "m", "n", "o", "p", "r", "rr", "s", "t", "tS", "u", "w", "x"};
constexpr int kD = 37, kK = 8;

// One unit. Gaussian k of state s has its value for dimension d at medias[s][k * kD + d], so each
// state holds 8 * 37 = 296 means.
struct Modelo {
  std::string nombre;
  int estados;
  std::vector<std::vector<float>> medias;  // per state, kK * kD
};

// Builds the unit set and draws its means from g. Two single-state units and 25 phones of three
// states give 77 states; each phone adds one plain unit and two for each of 26 contexts, 25 * 53 =
// 1325 more, 1402 in all.
std::vector<Modelo> construye_modelos(std::mt19937 &g) {
  std::vector<std::string> nombres = {"S", "#"};
  std::vector<int> estados = {1, 1};
  for (const char *p : kFonemas) nombres.push_back(p), estados.push_back(3);
  std::vector<std::string> contextos(std::begin(kFonemas), std::end(kFonemas));
  contextos.push_back("#");
  for (const char *p : kFonemas) {
    nombres.push_back(std::string("/") + p + "/"), estados.push_back(1);
    for (const std::string &c : contextos) {
      nombres.push_back("/" + c + "<" + p + "/"), estados.push_back(1);
      nombres.push_back(std::string("/") + p + ">" + c + "/"), estados.push_back(1);
    }
  }
  std::normal_distribution<float> n(0, 1.5f);
  std::vector<Modelo> ms;
  for (size_t i = 0; i < nombres.size(); ++i) {
    Modelo m{nombres[i], estados[i], {}};
    for (int s = 0; s < m.estados; ++s) {
      std::vector<float> v(kK * kD);
      for (float &x : v) x = n(g);
      m.medias.push_back(v);
    }
    ms.push_back(m);
  }
  return ms;
}

// Writes the models in the text form the recogniser loads. The means must be the same ones emite
// samples from, and the equal weights and unit variances match its uniform choice of Gaussian and
// its noise of deviation 1.
std::string texto_modelos(const std::vector<Modelo> &ms) {
  std::ostringstream o;
  o << "CDHMM 1\nDIMENSION " << kD << "\nMODELOS " << ms.size() << "\n";
  for (const Modelo &m : ms) {
    o << "UNIDAD " << m.nombre << "\nTRANS " << m.estados << "\n";
    // Each state stays with 0.6 and moves on with 0.4. The last row holds only 0.6, for the 0.4
    // that leaves the unit has no column here.
    for (int i = 0; i < m.estados; ++i) {
      for (int j = 0; j < m.estados; ++j)
        o << (j == i ? 0.6 : (j == i + 1 ? 0.4 : 0)) << ' ';
      o << "\n";
    }
    for (int s = 0; s < m.estados; ++s) {
      o << "ESTADO " << s << "\nMEZCLAS " << kK << "\nPESOS_C";
      for (int k = 0; k < kK; ++k) o << ' ' << 1.0 / kK;
      o << "\nMEDIAS_C";
      for (float x : m.medias[size_t(s)]) o << ' ' << x;
      o << "\nVAR_C";
      for (int k = 0; k < kK * kD; ++k) o << " 1";
      o << "\n";
    }
  }
  return o.str();
}

// Pseudo-Spanish words from syllables: deterministic, pronounceable by the converter.
std::vector<std::string> palabras(int n, std::mt19937 &g) {
  const char *sil[] = {"ma", "pe", "lo", "ra", "ti", "ca", "so", "ne", "bu", "di", "fa", "go",
                       "che", "nie", "ll", "ve", "za", "qui", "mo", "ta", "le", "sa", "pu", "ri"};
  std::uniform_int_distribution<int> d(0, 23), l(2, 3);
  std::vector<std::string> v;
  std::map<std::string, int> vistas;
  // Draws until n distinct words are found; two or three of 24 syllables allow at most 576 + 13824
  // of them, far above the 200 asked for.
  while (int(v.size()) < n) {
    std::string w;
    for (int k = l(g); k > 0; --k) w += sil[d(g)];
    // A word whose first ll stands at its end gets an a, so mall becomes malla, before the check
    // for repeats.
    if (w.find("ll") == w.size() - 2) w += "a";
    if (vistas[w]++) continue;
    v.push_back(w);
  }
  return v;
}

// Joins words a to b - 1 as alternatives, each followed by itself as a tag: with the suffix s,
// pelo gives pelos {pelos}.
std::string lista(const std::vector<std::string> &ws, size_t a, size_t b, const char *sufijo) {
  std::string s;
  for (size_t i = a; i < b; ++i) {
    if (i > a) s += " | ";
    std::string w = ws[i] + sufijo;
    s += w + " {" + w + "}";
  }
  return s;
}

// The position in ws decides gender and number: 0 to 49 feminine singular, 50 to 99 masculine
// singular, then the plurals with an s in the same order. main picks determiner and suffix by
// these limits, and ws must hold 200 words.
std::string gramatica(const std::vector<std::string> &ws) {
  std::string f = "<fonemas> = ";
  for (size_t i = 0; i < 25; ++i) f += std::string(i ? " | " : "") + kFonemas[i] + " {" + kFonemas[i] + "}";
  return "#JSGF V1.0 ISO8859-1 en;\r\n\r\ngrammar fsg.prueba;\r\n\r\npublic <prueba> = "
         "<fonemas>*[<Esingular>|<Eplural>] <fonemas>*;\r\n" + f + ";\r\n"
         "<Esingular> = [<enunciado>]<singular>;\r\n<Eplural> = [<enunciado>]<plural>;\r\n"
         "<singular> = <singularM>|<singularF>;\r\n<plural> = <pluralM>|<pluralF>;\r\n"
         "<singularM> = [<determinanteSM>]<respuestaSM>;\r\n"
         "<singularF> = [<determinanteSF>]<respuestaSF>;\r\n"
         "<pluralM> = [<determinantePM>]<respuestaPM>;\r\n"
         "<pluralF> = [<determinantePF>]<respuestaPF>;\r\n<enunciado> = esto es;\r\n"
         "<determinanteSF> = una {una} | la {la};\r\n<determinantePF> = unas {unas} | las {las};\r\n"
         "<determinanteSM> = un {un} | el {el};\r\n<determinantePM> = unos {unos} | los {los};\r\n"
         "<respuestaSF> = " + lista(ws, 0, 50, "") + ";\r\n<respuestaSM> = " + lista(ws, 50, 100, "") +
         ";\r\n<respuestaPF> = " + lista(ws, 100, 150, "s") + ";\r\n<respuestaPM> = " +
         lista(ws, 150, 200, "s") + ";\r\n";
}

// Linux gives this in kilobytes, and it is a peak that never falls, so a later reading is at least
// the earlier one.
long rss_pico_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char **argv) {
  const double segundos = argc > 1 ? std::atof(argv[1]) : 90.0;
  const double segundos_largo = argc > 2 ? std::atof(argv[2]) : 600.0;
  // One generator feeds models, words and speech in turn, so an added draw anywhere changes all
  // that follows.
  std::mt19937 g(7);
  fs::path dir = fs::temp_directory_path() / ("decodificador_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "gui");
  setenv("RECO", dir.c_str(), 1);
  auto escribe = [&](const std::string &n, const std::string &t) {
    std::ofstream(dir / n, std::ios::binary) << t;
    return (dir / n).string();
  };

  std::vector<Modelo> ms = construye_modelos(g);
  std::string uni;
  int estados = 0;
  for (const Modelo &m : ms) uni += m.nombre + " " + m.nombre + "\n", estados += m.estados;
  std::string voc;
  for (const char *p : kFonemas) voc += std::string(p) + " " + p + "\r\n";
  std::vector<std::string> ws = palabras(200, g);
  std::string flags = "-u " + escribe("u.uni", uni) + "\n-M " + escribe("m.cdhmm", texto_modelos(ms)) +
                      "\n-v " + escribe("v.voc", voc) + "\n-g " + escribe("prueba.jsgf", gramatica(ws)) +
                      "\n-c S\n-C 2\n-1 1\n-r\n";
  std::string ruta_flags = escribe("f.flg", flags);

  RecoInfo ri{};
  // Descriptor 1 is saved and then sent to /dev/null while the engine runs; dup2 brings it back
  // for the figures.
  std::fflush(stdout);
  int salida = dup(1);
  FILE *nulo = std::freopen("/dev/null", "w", stdout);
  (void)nulo;
  auto t0 = std::chrono::steady_clock::now();
  int r = inicializar_reconocedor(ruta_flags.c_str(), &ri);
  double carga = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (r != 1) {
    dup2(salida, 1);
    std::fprintf(stderr, "no se pudo inicializar (%d)\n", r);
    return 1;
  }

  // Observations sampled along sentences: fillers, a determiner and an answer, fillers.
  std::map<std::string, const Modelo *> por_nombre;
  // The map points into ms, so ms must not grow or move from here on.
  for (const Modelo &m : ms) por_nombre[m.nombre] = &m;
  std::normal_distribution<float> ruido(0, 1);
  std::uniform_int_distribution<int> dur(2, 6), gau(0, kK - 1), fon(0, 24), pal(0, 199);
  // Samples one pass through a unit: each state lasts 2 to 6 frames, and each frame is the mean of
  // a Gaussian chosen evenly plus noise, kD floats appended to obs.
  auto emite = [&](std::vector<float> &obs, const Modelo &m) {
    for (int s = 0; s < m.estados; ++s)
      for (int t = dur(g); t > 0; --t) {
        int k = gau(g);
        for (int d = 0; d < kD; ++d) obs.push_back(m.medias[size_t(s)][size_t(k * kD + d)] + ruido(g));
      }
  };
  // Runs the engine's own conversions in a chain, each fed by the one before, and samples the
  // units named in the last string. A null ends the chain and adds no frames, a unit with no model
  // is passed over, and free accepts null.
  auto emite_palabra = [&](std::vector<float> &obs, const std::string &w) {
    char *f1 = paltofon(w.c_str());
    char *f2 = f1 ? fontofon(f1) : nullptr;
    char *sub = f2 ? fontosub(f2) : nullptr;
    if (sub) {
      std::istringstream in(sub);
      for (std::string u; in >> u;)
        if (por_nombre.count(u)) emite(obs, *por_nombre[u]);
    }
    std::free(f1), std::free(f2), std::free(sub);
  };

  double audio = 0, cpu = 0;
  long tramas = 0, activos = 0, gaussianas = 0;
  int aciertos = 0, frases = 0;
  std::string ruta_obs = (dir / "obs.raw").string();
  while (audio < segundos) {
    std::vector<float> obs;
    emite(obs, *por_nombre["S"]);
    // 2 to 6 halved in integers gives one to three filler phones.
    for (int k = dur(g) / 2; k > 0; --k) emite(obs, *por_nombre[kFonemas[fon(g)]]);
    int w = pal(g);
    std::string palabra = ws[size_t(w)] + (w >= 100 ? "s" : "");
    // The same limits as in gramatica, so the sentence is one the grammar accepts.
    emite_palabra(obs, w < 50 ? "la" : w < 100 ? "el" : w < 150 ? "las" : "los");
    emite_palabra(obs, palabra);
    for (int k = dur(g) / 2; k > 0; --k) emite(obs, *por_nombre[kFonemas[fon(g)]]);
    emite(obs, *por_nombre["S"]);
    std::ofstream(ruta_obs, std::ios::binary)
        .write(reinterpret_cast<const char *>(obs.data()), std::streamsize(obs.size() * sizeof(float)));
    std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta_obs.c_str());
    reco_ini_audio(&ri);
    std::clock_t c0 = std::clock();
    reco(&ri);
    cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
    free_audio(&ri);
    const sendrel::EstadisticasReco &e = sendrel::estadisticas_ultima_reco();
    tramas += e.tramas_decodificadas;
    activos += e.estados_activos;
    gaussianas += e.gaussianas;
    // A frame is 10 ms: 3700 floats are 100 frames, 1 second.
    audio += double(obs.size() / kD) * 0.01;
    ++frases;
    const char *frase = ri.gramaticas[0].Resul.frase;
    // The spaces make whole words count: pelo is not found inside pelos.
    if (frase && std::string(" ") .append(frase).find(" " + palabra + " ") != std::string::npos) ++aciertos;
  }
  long rss_juego = rss_pico_kb();

  // Memory on a long input: ten minutes of words in one utterance through a word loop. Partial
  // backtracking collects the word links, so the resident size must stay flat.
  std::string bucle = "#JSGF V1.0;\ngrammar bucle;\npublic <bucle> = ( <palabra> )+;\n<palabra> = ";
  for (size_t i = 0; i < 200; ++i) bucle += (i ? " | " : "") + ws[i];
  bucle += ";\n";
  // The game grammar goes and the count returns to zero before the loop is read, so its result is
  // again in gramaticas[0].
  free_leng(&ri, -1);
  ri.flags->num_gramaticas_fich = 0;
  reco_lee_leng(&ri, escribe("bucle.jsgf", bucle).c_str(), nullptr, 0);
  {
    // Written piece by piece, so that the stream itself does not weigh on the figure.
    std::ofstream f(ruta_obs, std::ios::binary);
    std::vector<float> trozo;
    size_t escritas = 0;
    // Writes the whole frames gathered so far, counts them and empties trozo, which so holds
    // little more than one word.
    auto vuelca = [&] {
      f.write(reinterpret_cast<const char *>(trozo.data()), std::streamsize(trozo.size() * sizeof(float)));
      escritas += trozo.size() / kD;
      trozo.clear();
    };
    emite(trozo, *por_nombre["S"]);
    // 100 frames a second: 600 s need 60000 frames. The length is looked at between words, so the
    // last one may pass the limit.
    while (double(escritas) < segundos_largo * 100) {
      emite_palabra(trozo, ws[size_t(pal(g))]);
      vuelca();
    }
    emite(trozo, *por_nombre["S"]);
    vuelca();
  }
  std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta_obs.c_str());
  reco_ini_audio(&ri);
  std::clock_t c0 = std::clock();
  reco(&ri);
  double cpu_largo = double(std::clock() - c0) / CLOCKS_PER_SEC;
  free_audio(&ri);
  // rl refers into ri, so its numbers are copied before liberar_reconocedor.
  const Resul &rl = ri.gramaticas[0].Resul;
  int palabras_largo = rl.num_palabras, max_enlaces = rl.max_nodos, tramas_largo = rl.num_tramas;
  long rss_largo = rss_pico_kb();
  liberar_reconocedor(&ri);
  // Pushes what the engine left in the buffer to /dev/null before the real output returns, or it
  // would appear among the figures.
  std::fflush(stdout);
  dup2(salida, 1);

  std::printf("decodificador: %d frases, %.1f s de voz, modelo de %d estados x %d gaussianas x %d\n",
              frases, audio, estados, kK, kD);
  std::printf("  carga (modelos + gramatica + palabras): %.0f ms\n", carga * 1000);
  // With 4.5 s of CPU for 90 s of speech the factor is 0.05, or 20 times faster than real time.
  std::printf("  tiempo de CPU: %.2f s   factor de tiempo real: %.4f (%.0fx mas rapido)\n", cpu,
              cpu / audio, audio / cpu);
  std::printf("  estados activos por trama: %.0f   gaussianas evaluadas por trama: %.0f\n",
              double(activos) / double(tramas), double(gaussianas) / double(tramas));
  std::printf("  respuesta reconocida: %d de %d\n", aciertos, frases);
  std::printf("  memoria residente maxima: %.1f MB\n", double(rss_juego) / 1024.0);
  std::printf("entrada larga: %.0f s en una emision (bucle de palabras): %d palabras, %.2f s de CPU,\n"
              "  enlaces de palabra vivos como maximo: %d, memoria residente maxima: %.1f MB\n",
              tramas_largo * 0.01, palabras_largo, cpu_largo, max_enlaces, double(rss_largo) / 1024.0);
  fs::remove_all(dir);
  return 0;
}
