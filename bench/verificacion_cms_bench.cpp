// What the verifier's cepstral-mean handling does to the phone scores of right and wrong answers.
//
// The recogniser subtracts a running cepstral mean from its observations, and the shipped models
// are trained on those observations; the parameter file it writes holds the static vectors before
// that subtraction. This program speaks a fixed list of Spanish answer words with eSpeak NG
// (several voices and speeds, resampled to 16 kHz by sox through one of three microphone
// channels, with room before and after and a faint noise floor), recognises each one with a game-shaped grammar (filler phone loop around the
// answer) on one engine context kept for the whole run, as a game keeps it, and then verifies
// on the same parameter file
//   (a) the correct sentence: the recognised words up to the answer (the answer alone when the
//       recogniser missed it),
//   (b) the same sentence with the answer replaced by a near word (one sound apart) and
//   (c) by a far word (another answer of the list),
// each with and without subtraction of the utterance's own mean from the static cepstra.
// It prints, per setting, the mean phone score of the last word (first and last phone weighing
// one half, as the game judges it), the accept rate (that score not below zero) and how often
// the right answer outscores the wrong one on the same audio, overall and per channel. A channel
// tilts the spectrum, which shifts the static cepstra by a nearly constant amount: exactly what a
// mean subtraction removes and what a different microphone does to a player's voice.
//
//   verificacion_cms_bench [MAX_ENUNCIADOS] [--detalle] [--conservar] [--modelos CARPETA]
//
// CARPETA holds modelo_Tesu.cdhmm and subfonemas.uni (default: the shipped datos/cosas).
// --detalle prints every utterance's recognised sentence and scores; --conservar keeps the work
// folder (grammars, flags, the engine's messages in mensajes.txt) and prints its name.
// Everything is deterministic: fixed word, voice and speed lists, seeded noise. Needs the
// espeak-ng and sox commands.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interno_uv.h"
#include "sendrel.h"
#include "sintesis_bench.h"
#include "vesquil.h"

namespace fs = std::filesystem;

namespace {

using banco::Canal;
using banco::escribe;
using banco::lee;
using banco::sintetiza;

const std::string kCosas = std::string(ZUVELA_FUENTES) + "/datos/cosas";

// One word: what eSpeak NG reads (UTF-8), its spelling in the vocabulary (Windows-1252) and its
// form for the grapheme-to-phoneme converter.
struct Palabra {
  const char *voz;
  const char *texto;
  const char *convertidor;
};

// An answer and a word one sound away from it.
struct Respuesta {
  Palabra correcta;
  Palabra cercana;
};

const Respuesta kRespuestas[] = {
    {{"gato", "gato", "gato"}, {"pato", "pato", "pato"}},
    {{"mesa", "mesa", "mesa"}, {"masa", "masa", "masa"}},
    {{"casa", "casa", "casa"}, {"cosa", "cosa", "cosa"}},
    {{"perro", "perro", "perro"}, {"pero", "pero", "pero"}},
    {{"vaca", "vaca", "vaca"}, {"vela", "vela", "vela"}},
    {{"silla", "silla", "silla"}, {"sello", "sello", "sello"}},
    {{"libro", "libro", "libro"}, {"litro", "litro", "litro"}},
    {{"pelota", "pelota", "pelota"}, {"paleta", "paleta", "paleta"}},
    {{"camisa", "camisa", "camisa"}, {"camino", "camino", "camino"}},
    {{"rojo", "rojo", "rojo"}, {"rizo", "rizo", "rizo"}},
    {{"verde", "verde", "verde"}, {"vende", "vende", "vende"}},
    {{"azul", "azul", "azul"}, {"\xc3\xa1nsar", "\xe1nsar", "'ansar"}},
    {{"leche", "leche", "leche"}, {"noche", "noche", "noche"}},
    {{"queso", "queso", "queso"}, {"peso", "peso", "peso"}},
    {{"flor", "flor", "flor"}, {"flan", "flan", "flan"}},
    {{"luna", "luna", "luna"}, {"lana", "lana", "lana"}},
    {{"sol", "sol", "sol"}, {"sal", "sal", "sal"}},
    {{"agua", "agua", "agua"}, {"ajo", "ajo", "ajo"}},
    {{"coche", "coche", "coche"}, {"corte", "corte", "corte"}},
    {{"caballo", "caballo", "caballo"}, {"cabello", "cabello", "cabello"}},
    {{"tomate", "tomate", "tomate"}, {"tomar", "tomar", "tomar"}},
    {{"naranja", "naranja", "naranja"}, {"granja", "granja", "granja"}},
    {{"ventana", "ventana", "ventana"}, {"semana", "semana", "semana"}},
    {{"cuchara", "cuchara", "cuchara"}, {"cuchillo", "cuchillo", "cuchillo"}},
    {{"\xc3\xa1rbol", "\xe1rbol", "'arbol"}, {"arco", "arco", "arco"}},
    {{"rat\xc3\xb3n", "rat\xf3n", "rat'on"}, {"raz\xc3\xb3n", "raz\xf3n", "raz'on"}},
};
constexpr int kNumRespuestas = sizeof kRespuestas / sizeof kRespuestas[0];

// Voices: eight variants the models never heard, two they were trained with.
const char *kVoces[] = {"es+Mario", "es-419+david", "es+m8",  "es-419+pablo", "es+caleb",
                        "es-419+edward", "es+grandpa", "es-419+m2", "es+f3", "es-419+f4"};
const int kVelocidades[] = {140, 180};

// Microphone channels (sox effects), taken in turn; every utterance is then brought to -6 dBFS.
const Canal kCanales[] = {
    {"directo", {}},
    {"graves realzados", {"bass", "10", "250"}},
    {"agudos atenuados", {"treble", "-10", "2500"}},
};
constexpr int kNumCanales = sizeof kCanales / sizeof kCanales[0];

const char *kRelleno[] = {"B", "D", "G", "J", "L", "T", "a", "e", "f", "i", "j", "k", "l",
                          "m", "n", "o", "p", "r", "rr", "s", "t", "tS", "u", "w", "x"};

std::string subfonemas(const char *convertidor) {
  char *f = paltofon(convertidor);
  char *g = f ? fontofon(f) : nullptr;
  char *s = g ? fontosub(g) : nullptr;
  std::string r = s ? s : "";
  std::free(f), std::free(g), std::free(s);
  return r;
}

std::vector<std::string> palabras_de(const std::string &frase) {
  std::istringstream s(frase);
  std::vector<std::string> v;
  for (std::string w; s >> w;) v.push_back(w);
  return v;
}

// The game's judgement of one word: (0.5 s0 + s1 + ... + 0.5 s_{m-1}) / (m - 1); one phone is
// judged by its sign (zero counts as negative); no phone: 0, never bad.
struct Juicio {
  double puntuacion;
  bool aceptada;
};

Juicio juzga(const float *s, int m) {
  if (m <= 0) return {0.0, true};
  if (m == 1) return {s[0], s[0] > 0};
  double suma = 0.5 * s[0] + 0.5 * s[m - 1];
  for (int i = 1; i < m - 1; ++i) suma += s[i];
  double p = suma / (m - 1);
  return {p, !(p < 0)};
}

// Running figures of one (setting, kind of sentence).
struct Cifras {
  int n = 0, aceptadas = 0, fallos = 0;
  double suma = 0;
  void anade(const Juicio &j) {
    ++n;
    suma += j.puntuacion;
    aceptadas += j.aceptada;
  }
};

struct Grupo {
  Cifras correcta, cercana, lejana;
  int gana_cercana = 0, gana_lejana = 0, pares_cercana = 0, pares_lejana = 0;
};

struct Ajuste {
  const char *nombre;
  bool restar_media;
  Grupo total, canal[kNumCanales];
};

// Verifies `frase` on the current parameter file; false when the verifier fails.
bool verifica(ContextoUV &uv, const fs::path &fichero_frase, const std::string &frase, Juicio &j) {
  escribe(fichero_frase, "1\n" + frase);
  if (calcula_confidencia(&uv) != 0 || !uv.resultado) return false;
  const ResultadoUV &r = *uv.resultado;
  int n = r.num_palabras[0];
  bool ok = n > 0;
  if (ok) {
    const PalabraUV &p = uv.vocabulario.palabras[r.palabras[0][n - 1]];
    j = juzga(r.puntuaciones_fonema[0][n - 1], p.num_fonemas);
  }
  libera_resultado(uv.resultado, uv.vocabulario.palabras);
  uv.resultado = nullptr;
  return ok;
}

void imprime(const char *titulo, const Cifras &c) {
  std::printf("  %-22s n=%4d  media %8.3f  aceptadas %5.1f %%  fallos %d\n", titulo, c.n,
              c.n ? c.suma / c.n : 0.0, c.n ? 100.0 * c.aceptadas / c.n : 0.0, c.fallos);
}

void imprime_grupo(const Grupo &g) {
  imprime("correcta", g.correcta);
  imprime("incorrecta (cercana)", g.cercana);
  imprime("incorrecta (lejana)", g.lejana);
  std::printf("  correcta por encima de la cercana en %5.1f %% de los enunciados, de la lejana en "
              "%5.1f %%\n",
              g.pares_cercana ? 100.0 * g.gana_cercana / g.pares_cercana : 0.0,
              g.pares_lejana ? 100.0 * g.gana_lejana / g.pares_lejana : 0.0);
}

}  // namespace

int main(int argc, char **argv) {
  int maximo = 1 << 30;
  bool detalle = false, conservar = false;
  std::string cosas = kCosas;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--detalle") == 0) detalle = true;
    else if (std::strcmp(argv[i], "--conservar") == 0) conservar = true;
    else if (std::strcmp(argv[i], "--modelos") == 0 && i + 1 < argc) cosas = argv[++i];
    else maximo = std::max(1, std::atoi(argv[i]));
  }
  char plantilla[] = "/tmp/verificacion_cms_XXXXXX";
  if (!mkdtemp(plantilla)) {
    std::fprintf(stderr, "no se puede crear la carpeta temporal\n");
    return 1;
  }
  const fs::path dir = plantilla;
  fs::create_directory(dir / "gui");
  setenv("RECO", dir.c_str(), 1);  // the running means start from nothing and stay in here

  // Vocabulary for both libraries, as the games write it: every word with its sub-phoneme units,
  // then the filler phones.
  std::string voc;
  for (const Respuesta &r : kRespuestas)
    for (const Palabra *p : {&r.correcta, &r.cercana}) {
      std::string u = subfonemas(p->convertidor);
      if (u.empty()) {
        std::fprintf(stderr, "sin pronunciacion: %s\n", p->convertidor);
        return 1;
      }
      voc += std::string(p->texto) + " " + u + "\r\n";
    }
  for (int i = 0; i < 25; ++i) voc += std::string(kRelleno[i]) + " " + kRelleno[i] + (i < 24 ? "\r\n" : " ");
  escribe(dir / "vocabulario.voc", voc);

  // One grammar per answer, of the games' yes/no shape: filler phones around the answer.
  std::string relleno = "<fonemas> = ";
  for (int i = 0; i < 25; ++i)
    relleno += std::string(i ? " | " : "") + kRelleno[i] + " {" + kRelleno[i] + "}";
  relleno += ";\r\n";
  std::string flags = "# flags\r\n-c S\r\n-l 8\r\n-t 30\r\n-b 125\r\n-B 125\r\n-U 5\r\n-s 20\r\n-f 16\r\n\r\n"
                      "-M " + cosas + "/modelo_Tesu.cdhmm\r\n\r\n-u " + cosas +
                      "/subfonemas.uni\r\n\r\n";
  for (int i = 0; i < kNumRespuestas; ++i) {
    std::string id = "r" + std::to_string(i);
    escribe(dir / (id + ".jsgf"), "#JSGF V1.0 ISO8859-1 en;\r\n\r\ngrammar fsg." + id + ";\r\n\r\npublic <" +
                                      id + "> = <fonemas>*[<respuesta>]<fonemas>*;\r\n" + relleno +
                                      "<respuesta> = " + kRespuestas[i].correcta.texto + ";\r\n");
    flags += "-g " + (dir / (id + ".jsgf")).string() + "\r\n\r\n";
  }
  flags += "-v " + (dir / "vocabulario.voc").string() +
           "\r\n\r\n-I\r\n-1 1\r\n-r\r\n-q 5\r\n-A 0\r\n-V 2\r\n";
  escribe(dir / "flags.flg", flags);

  const fs::path prm = dir / "params.prm", voz = dir / "voz.raw", frase_gui = dir / "frase.gui";
  escribe(dir / "lista_params.gui", prm.string() + "\n");
  escribe(dir / "frasesUV.flg", "-s " + cosas + "/modelo_Tesu.cdhmm\n-h " + cosas +
                                    "/modelo_Tesu.cdhmm\n-u " + cosas + "/subfonemas.uni\n-v " +
                                    (dir / "vocabulario.voc").string() + "\n-r " + frase_gui.string() +
                                    "\n-p " + (dir / "lista_params.gui").string() + "\n");

  // Engine messages go to a file so the figures stay readable.
  std::fflush(stdout);
  int salida_original = dup(1);
  FILE *registro = std::fopen((dir / "mensajes.txt").c_str(), "w");
  if (registro) dup2(fileno(registro), 1);
  auto restaura = [&] {
    std::fflush(stdout);
    dup2(salida_original, 1);
  };

  RecoInfo ri{};
  ContextoUV uv{};
  std::string prm_nombre = prm.string();
  reco_ini_info_adapt(&ri, 1);
  set_adapt(&ri, 1, prm_nombre.data(), nullptr);
  if (reco_lee_fichflags(&ri, (dir / "flags.flg").c_str()) != 0 || reco_lee_hmm(&ri) != 0 ||
      reco_ini_anal(&ri) != 1 || reco_lee_leng(&ri, nullptr, nullptr, 0) != 1 ||
      ri.num_gramaticas != kNumRespuestas) {
    restaura();
    std::fprintf(stderr, "el reconocedor no se pudo inicializar (mensajes en %s)\n",
                 (dir / "mensajes.txt").c_str());
    return 1;
  }
  if (inicializa_UV(&uv, (dir / "frasesUV.flg").c_str()) != 0) {
    restaura();
    std::fprintf(stderr, "el verificador no se pudo inicializar (mensajes en %s)\n",
                 (dir / "mensajes.txt").c_str());
    return 1;
  }

  Ajuste ajustes[2] = {{"sin media", false, {}, {}}, {"media del enunciado", true, {}, {}}};
  int enunciados = 0, reconocidas = 0, ultima = 0, sin_voz = 0;
  std::vector<std::string> lineas;

  // A short warm-up, as a game's first turns, so the recogniser's running mean has settled.
  auto reconoce = [&](int respuesta, std::string &frase) {
    for (int g = 0; g < ri.num_gramaticas; ++g) ri.gramaticas[g].activa = g == respuesta;
    std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", voz.c_str());
    reco_ini_audio(&ri);
    int r = reco(&ri);
    free_audio(&ri);
    frase = r == 0 ? ri.gramaticas[respuesta].Resul.frase : "";
    free_resultados(&ri);
    return r == 0;
  };
  for (int i = 0; i < 3; ++i) {
    std::string frase;
    if (sintetiza(dir, "es", 160, kRespuestas[i].correcta.voz, kCanales[0], 999 + i, voz))
      reconoce(i, frase);
  }

  unsigned semilla = 1;
  for (const char *v : kVoces)
    for (int velocidad : kVelocidades)
      for (int i = 0; i < kNumRespuestas && enunciados < maximo; ++i, ++semilla) {
        const Respuesta &r = kRespuestas[i];
        const int c = static_cast<int>(semilla % kNumCanales);
        if (!sintetiza(dir, v, velocidad, r.correcta.voz, kCanales[c], semilla, voz)) {
          ++sin_voz;
          continue;
        }
        std::string frase;
        if (!reconoce(i, frase)) continue;
        ++enunciados;
        // The recognised words up to the answer; the answer alone when it was not found.
        std::vector<std::string> ws = palabras_de(frase);
        std::vector<std::string> previas;
        bool hallada = false;
        for (size_t k = 0; k < ws.size(); ++k) {
          if (ws[k] == r.correcta.texto) {
            hallada = true;
            ultima += k + 1 == ws.size();
            break;
          }
          previas.push_back(ws[k]);
        }
        if (!hallada) previas.clear();
        reconocidas += hallada;
        std::string inicio;
        for (const std::string &w : previas) inicio += w + " ";
        const std::string lejana = kRespuestas[(i + kNumRespuestas / 2) % kNumRespuestas].correcta.texto;
        std::string detalle_linea = std::string(v) + " " + std::to_string(velocidad) + " " +
                                    kCanales[c].nombre + " [" + frase + "]";
        for (Ajuste &a : ajustes) {
          uv.trabajo->restar_media_enunciado = a.restar_media;
          Juicio jc{}, jn{}, jl{};
          bool okc = verifica(uv, frase_gui, inicio + r.correcta.texto + " ", jc);
          bool okn = verifica(uv, frase_gui, inicio + r.cercana.texto + " ", jn);
          bool okl = verifica(uv, frase_gui, inicio + lejana + " ", jl);
          for (Grupo *gr : {&a.total, &a.canal[c]}) {
            okc ? gr->correcta.anade(jc) : void(++gr->correcta.fallos);
            okn ? gr->cercana.anade(jn) : void(++gr->cercana.fallos);
            okl ? gr->lejana.anade(jl) : void(++gr->lejana.fallos);
            if (okc && okn) ++gr->pares_cercana, gr->gana_cercana += jc.puntuacion > jn.puntuacion;
            if (okc && okl) ++gr->pares_lejana, gr->gana_lejana += jc.puntuacion > jl.puntuacion;
          }
          char t[160];
          std::snprintf(t, sizeof t, "  %s: %.2f %.2f %.2f", a.nombre, jc.puntuacion, jn.puntuacion,
                        jl.puntuacion);
          detalle_linea += t;
        }
        lineas.push_back(detalle_linea);
      }

  restaura();
  std::printf("Verificacion de respuestas: %d enunciados (%zu voces x %zu velocidades x %d palabras), "
              "modelos %s\n",
              enunciados, std::size(kVoces), std::size(kVelocidades), kNumRespuestas, cosas.c_str());
  std::printf("  respuesta reconocida: %d (%.1f %%), y como ultima palabra: %d; sin sintesis: %d\n",
              reconocidas, enunciados ? 100.0 * reconocidas / enunciados : 0.0, ultima, sin_voz);
  for (const Ajuste &a : ajustes) {
    std::printf("\nVerificador %s:\n", a.nombre);
    imprime_grupo(a.total);
    for (int c = 0; c < kNumCanales; ++c) {
      std::printf(" canal %s:\n", kCanales[c].nombre);
      imprime_grupo(a.canal[c]);
    }
  }
  if (detalle) {
    std::printf("\nPor enunciado (frase reconocida; puntuacion correcta, cercana, lejana):\n");
    for (const std::string &l : lineas) std::printf("%s\n", l.c_str());
  }

  libera_UV(&uv);
  free_speech(&ri);
  free_flags(&ri);
  free_leng(&ri, -1);
  free_hmm(&ri);
  if (conservar) {
    std::printf("\nCarpeta de trabajo: %s\n", dir.c_str());
  } else {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return 0;
}
