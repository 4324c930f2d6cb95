// How well "Aprendizaje" marks sounds: the practice's own start-up (one grammar per practised
// text, forced to it, the verifier's phone scores) over
//   - mispronunciations: eSpeak NG voices say a word with one phone substituted ("pero" for
//     "perro"), in a quiet room and in a reverberant, noisy one; the attempt is scored against
//     the word asked for, and the substituted sound should be marked wrong;
//   - correct words: the same voices saying the asked words and the content's practice words,
//     and (with --corpus) words and short phrases of a human speaker the models never heard;
//     no sound should be marked wrong.
// The threshold of a wrong sound is chosen on one half of the words (calibration) and the
// figures are given on the other half; the program's own thresholds are reported beside.
//
//   aprendizaje_fonemas [--modelos CARPETA] [--corpus CORPUS.tsv --locutor ID] [--humanos N]
//                       [--detalle FICHERO] [--peso W]
//
// CARPETA holds modelo_Tesu.cdhmm, subfonemas.uni and tmp/lista_params.gui (default the shipped
// datos/cosas; those models heard every human speaker, so give models trained without the
// --locutor for the human figures). CORPUS.tsv lines: wav path, part, speaker, text (converter
// spelling). Prints figures; exit status 0, 1 for bad arguments, 2 when the practice does not
// start. W is the grammar weight of the one-sound variants (0: none, the verifier's scores alone).
// FICHERO gets one line per attempt: text, group, substituted phone index, then every
// sound's phone, score and competitor.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "aprendizaje.h"
#include "carpeta_juego_bench.h"
#include "sendrel.h"
#include "sintesis_bench.h"
#include "texto1252.h"
#include "vocabulario.h"
#include "voz.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

// Word asked for and what the voice says instead (UTF-8), one phone apart.
struct Par {
  const char *objetivo, *dicho;
};
const Par kPares[] = {
    {"perro", "pero"},       {"gato", "kato"},        {"rana", "lana"},       {"pato", "tato"},
    {"caballo", "capallo"},  {"cerdo", "celdo"},      {"tortuga", "toltuga"}, {"elefante", "elepante"},
    {"fresa", "flesa"},      {"pera", "pela"},        {"limón", "rimón"},     {"naranja", "naranka"},
    {"plátano", "prátano"},  {"manzana", "manzala"},  {"uvas", "usas"},       {"roja", "loja"},
    {"dulce", "durce"},      {"pequeña", "pequena"},  {"mesa", "meta"},       {"puerta", "puelta"},
    {"casa", "tasa"},        {"gato", "dato"},        {"sopa", "sota"},       {"foca", "boca"},
    {"coche", "cose"},       {"silla", "chilla"},     {"luna", "runa"},       {"niño", "nino"},
    {"jirafa", "kirafa"},    {"vaca", "vaga"},        {"dado", "dato"},       {"mano", "mamo"},
    {"ratón", "latón"},      {"carro", "caro"},       {"tomate", "tomape"},   {"pelota", "pelopa"},
};

const char *const kVoces[] = {"es", "es-419", "es+f4", "es-419+m3"};

struct Sala {
  const char *nombre;
  banco::Canal canal;
  double ruido;
};
const Sala kSalas[] = {
    {"tranquila", {"tranquila", {}}, 30.0},
    {"sala con eco y ruido", {"eco", {"reverb", "20"}}, 100.0},
};

// UTF-8 of the Latin-1 range to Windows-1252.
std::string A1252(const std::string &u) {
  std::string r;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(u[i]);
    if ((c & 0xE0) == 0xC0 && i + 1 < u.size()) {
      r += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(u[i + 1]) & 0x3F));
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

// Converter spelling ("carmes'i", "ni~no") to Windows-1252.
std::string DeConversor(const std::string &t) {
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if ((t[i] == '\'' || t[i] == '~') && i + 1 < t.size()) {
      const char c = t[i + 1];
      const char *de = t[i] == '\'' ? "aeiou" : "nu";
      const char *a = t[i] == '\'' ? "\xE1\xE9\xED\xF3\xFA" : "\xF1\xFC";
      if (const char *p = std::strchr(de, c); p && c) {
        r += a[p - de];
        ++i;
        continue;
      }
    }
    r += t[i];
  }
  return r;
}

struct SinDialogo : CDialogoTurno {
  void CambiarLuz(int, Luz) override {}
  void TurnoTerminado(FinTurno) override {}
  void ErrorTurno(int, std::string, std::string) override {}
};

// One attempt and what the practice made of it.
struct Caso {
  int elemento = 0;
  int mitad = 0;     // 0 calibration, 1 report
  int sustituido = -1;  // phone index substituted (mispronunciations), -1 for a correct word
  std::string dicho;    // engine phone said instead
  std::string grupo;    // voice or speaker, and room
  JuicioPractica juicio;
  int numSonidos = 0;
};

Caso NuevoCaso(int elemento, int mitad, int sustituido, std::string dicho, std::string grupo) {
  Caso c;
  c.elemento = elemento;
  c.mitad = mitad;
  c.sustituido = sustituido;
  c.dicho = std::move(dicho);
  c.grupo = std::move(grupo);
  return c;
}

struct Cuenta {
  int si = 0, total = 0;
  void anade(bool b) {
    ++total;
    si += b ? 1 : 0;
  }
  std::string texto() const {
    char b[64];
    std::snprintf(b, sizeof b, "%5.1f %% (%d/%d)", total ? 100.0 * si / total : 0.0, si, total);
    return b;
  }
  double parte() const { return total ? double(si) / total : 0; }
};

struct Umbrales {
  float mal, variante;
};

// The sounds of an attempt marked with a wrong-sound threshold (the doubtful one as far above
// it as the program has it).
std::vector<SonidoJuzgado> Sonidos(const Caso &c, Umbrales u) {
  JuicioPractica j = c.juicio;
  Marcar(j, u.mal + (kUmbralDudoso - kUmbralMal), u.mal, u.variante);
  std::vector<SonidoJuzgado> r;
  for (const auto &w : j.palabras) r.insert(r.end(), w.sonidos.begin(), w.sonidos.end());
  return r;
}

struct Figuras {
  Cuenta sustitucion, nombrado, otrosMal, correctasSint, correctasHum;
  Cuenta sinJuicioSust, sinJuicioSint, sinJuicioHum;  // nothing judged: the learner is asked again
  std::map<std::string, Cuenta> porGrupo;
};

// Figures of the judged attempts of one half (-1: both) at a threshold; the attempts the
// practice could not judge (nothing heard: "repite") are counted apart.
Figuras Medir(const std::vector<Caso> &casos, int mitad, Umbrales umbral) {
  Figuras f;
  for (const Caso &c : casos) {
    if (mitad >= 0 && c.mitad != mitad) continue;
    const bool humano = c.grupo.rfind("humano", 0) == 0;
    const bool valido = c.juicio.valido && c.sustituido < c.numSonidos;
    if (c.sustituido >= 0) f.sinJuicioSust.anade(!valido);
    else (humano ? f.sinJuicioHum : f.sinJuicioSint).anade(!valido);
    if (!valido) continue;
    const std::vector<SonidoJuzgado> s = Sonidos(c, umbral);
    if (c.sustituido >= 0) {
      const SonidoJuzgado &x = s[std::size_t(c.sustituido)];
      const bool mal = x.marca == Marca::Mal;
      f.sustitucion.anade(mal);
      f.porGrupo["sustituido marcado mal, " + c.grupo].anade(mal);
      if (mal) f.nombrado.anade(x.competidor == c.dicho);
      for (std::size_t k = 0; k < s.size(); ++k)
        if (int(k) != c.sustituido) f.otrosMal.anade(s[k].marca == Marca::Mal);
    } else {
      bool limpia = true;
      for (const auto &x : s) limpia = limpia && x.marca != Marca::Mal;
      (humano ? f.correctasHum : f.correctasSint).anade(limpia);
      f.porGrupo["correcta sin sonido mal, " + c.grupo].anade(limpia);
    }
  }
  return f;
}

void Imprimir(const Figuras &f, bool detalle) {
  std::printf("  sonido sustituido marcado mal:            %s  (objetivo >= 80 %%)\n", f.sustitucion.texto().c_str());
  std::printf("    y nombrado el sonido dicho:             %s  (de los marcados)\n", f.nombrado.texto().c_str());
  std::printf("    otros sonidos de esas palabras mal:     %s  (de los sonidos)\n", f.otrosMal.texto().c_str());
  std::printf("  correctas sintetizadas sin sonido mal:    %s  (objetivo >= 90 %%)\n", f.correctasSint.texto().c_str());
  std::printf("  correctas humanas sin sonido mal:         %s  (objetivo >= 90 %%)\n", f.correctasHum.texto().c_str());
  std::printf("  sin juicio (nada oido, se pide repetir): sustituidas %s, sintetizadas %s, humanas %s\n",
              f.sinJuicioSust.texto().c_str(), f.sinJuicioSint.texto().c_str(), f.sinJuicioHum.texto().c_str());
  if (detalle)
    for (const auto &[g, c] : f.porGrupo) std::printf("    %-52s %s\n", g.c_str(), c.texto().c_str());
}

}  // namespace

int main(int argc, char **argv) {
  fs::path modelos, corpus, detalle;
  std::string locutor = "tux:1";
  int humanos = 200;
  float peso = kPesoVariante;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--modelos" && i + 1 < argc) modelos = fs::absolute(argv[++i]);
    else if (a == "--corpus" && i + 1 < argc) corpus = fs::absolute(argv[++i]);
    else if (a == "--locutor" && i + 1 < argc) locutor = argv[++i];
    else if (a == "--humanos" && i + 1 < argc) humanos = std::atoi(argv[++i]);
    else if (a == "--detalle" && i + 1 < argc) detalle = fs::absolute(argv[++i]);
    else if (a == "--peso" && i + 1 < argc) peso = float(std::atof(argv[++i]));
    else {
      std::fprintf(stderr, "uso: aprendizaje_fonemas [--modelos CARPETA] [--corpus CORPUS.tsv "
                           "--locutor ID] [--humanos N] [--detalle FICHERO] [--peso W]\n");
      return 1;
    }
  }
  const fs::path raiz = banco::CarpetaDeJuego("aprendizaje-fonemas", modelos);
  if (raiz.empty()) {
    std::fprintf(stderr, "aprendizaje_fonemas: no se puede crear la carpeta de trabajo\n");
    return 1;
  }
  fs::create_directories(raiz / "voz");

  // The practised texts: the pairs' targets, the content's practice words, the human texts.
  std::vector<ElementoPractica> elementos;
  std::map<std::string, int> indice;
  auto elemento = [&](const std::string &texto) {
    if (auto it = indice.find(texto); it != indice.end()) return it->second;
    indice[texto] = int(elementos.size());
    elementos.push_back({texto, "", "banco"});
    return int(elementos.size()) - 1;
  };
  struct Pendiente {
    Caso caso;
    std::string decir;  // UTF-8 text the voice says, or
    fs::path wav;       // a recording
  };
  std::vector<Pendiente> pendientes;
  int numPar = 0, avisos = 0;
  for (const Par &p : kPares) {
    const std::string objetivo = A1252(p.objetivo), dicho = A1252(p.dicho);
    const auto fo = FonemasPalabra(objetivo), fd = FonemasPalabra(dicho);
    int distinto = -1, n = 0;
    if (fo.size() == fd.size())
      for (std::size_t k = 0; k < fo.size(); ++k)
        if (fo[k] != fd[k]) distinto = int(k), ++n;
    if (n != 1) {
      std::fprintf(stderr, "aviso: %s / %s no difieren en un solo sonido; se omite\n", p.objetivo, p.dicho);
      ++avisos;
      continue;
    }
    const int e = elemento(objetivo);
    const int mitad = numPar++ % 2;
    for (const char *voz : kVoces)
      for (const Sala &sala : kSalas) {
        Pendiente m;
        m.caso = NuevoCaso(e, mitad, distinto, fd[std::size_t(distinto)], std::string(voz) + ", " + sala.nombre);
        m.decir = p.dicho;
        pendientes.push_back(m);
        Pendiente c = m;
        c.caso.sustituido = -1;
        c.decir = p.objetivo;
        pendientes.push_back(c);
      }
  }
  // The content's own practice words, correct only.
  {
    std::error_code ec;
    fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive, ec);
    int k = 0;
    for (const auto &pe : LeerElementosPractica("Temas")) {
      if (indice.count(pe.texto)) continue;
      const int e = elemento(pe.texto);
      const int mitad = k++ % 2;
      std::string utf8 = Utf8De1252(pe.texto);
      for (const char *voz : kVoces)
        for (const Sala &sala : kSalas) {
          Pendiente c;
          c.caso = NuevoCaso(e, mitad, -1, "", std::string(voz) + ", " + sala.nombre);
          c.decir = utf8;
          pendientes.push_back(c);
        }
    }
  }
  // Human words and short phrases (at most three words) of the held-out speaker.
  if (!corpus.empty()) {
    std::ifstream f(corpus);
    int k = 0;
    for (std::string linea; std::getline(f, linea) && k < humanos;) {
      std::vector<std::string> c;
      std::stringstream s(linea);
      for (std::string x; std::getline(s, x, '\t');) c.push_back(x);
      if (c.size() < 4 || c[2] != locutor) continue;
      const std::string texto = DeConversor(c[3]);
      if (PalabrasPractica(texto).size() > 3 || !PalabrasImpronunciables(texto).empty()) continue;
      bool letras = !texto.empty();
      for (char ch : texto) letras = letras && (ch == ' ' || std::isalpha(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0xC0);
      if (!letras) continue;
      Pendiente h;
      h.caso = NuevoCaso(elemento(texto), k++ % 2, -1, "", "humano " + locutor);
      h.wav = c[0];
      pendientes.push_back(h);
    }
    if (k == 0) std::fprintf(stderr, "aviso: el corpus no tiene frases cortas de %s\n", locutor.c_str());
  }

  std::fflush(stdout);
  const int salida = dup(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  SinDialogo dialogo;
  CPractica practica(elementos, dialogo, nullptr, nullptr, peso);
  if (!practica.Arrancar(nullptr)) {
    std::fprintf(stderr, "aprendizaje_fonemas: la practica no arranca\n");
    return 2;
  }
  std::vector<Caso> casos;
  std::FILE *lineas = detalle.empty() ? nullptr : std::fopen(detalle.c_str(), "w");
  unsigned semilla = 1;
  int hecho = 0;
  for (Pendiente &p : pendientes) {
    const fs::path raw = raiz / "voz" / "intento.raw";
    if (p.wav.empty()) {
      const auto coma = p.caso.grupo.find(", ");
      const std::string voz = p.caso.grupo.substr(0, coma), sala = p.caso.grupo.substr(coma + 2);
      const Sala *s = &kSalas[0];
      for (const Sala &x : kSalas)
        if (sala == x.nombre) s = &x;
      if (!banco::sintetiza(raiz / "voz", voz.c_str(), 150, p.decir, s->canal, semilla++, raw, 0.4, 0.5,
                            s->ruido))
        continue;
    } else if (!banco::ejecuta({"sox", p.wav.string(), "-t", "raw", "-r", "16000", "-e", "signed",
                                "-b", "16", "-c", "1", raw.string()})) {
      continue;
    }
    practica.Reconocedor().ActivarGramatica(p.caso.elemento, true);
    practica.Reconocedor().LeerDeFichero(raw.string());
    const ResultadoReco r = practica.Reconocedor().Reconocer(p.caso.elemento);
    const JuicioPractica j = practica.Juzgar(p.caso.elemento, r.frase);
    p.caso.juicio = j;
    for (const auto &w : j.palabras) p.caso.numSonidos += int(w.sonidos.size());
    casos.push_back(p.caso);
    if (lineas) {
      std::fprintf(lineas, "%s\t%s\t%d\t%s", elementos[std::size_t(p.caso.elemento)].texto.c_str(),
                   p.caso.grupo.c_str(), p.caso.sustituido, r.frase.c_str());
      for (const auto &w : j.palabras)
        for (const auto &s : w.sonidos)
          std::fprintf(lineas, "\t%s %.2f %s %s", s.fonema.c_str(), double(s.puntuacion), s.competidor.c_str(), s.oido.c_str());
      std::fprintf(lineas, "\n");
      std::fflush(lineas);
    }
    if (++hecho % 50 == 0) {
      dprintf(salida, "  ... %d de %zu intentos\n", hecho, pendientes.size());
    }
  }
  practica.Liberar();
  if (lineas) std::fclose(lineas);
  std::fflush(stdout);
  dup2(salida, 1);

  // Calibration: the thresholds that best meet both goals on half 0 (the largest margin over
  // the two goals), on a grid of 0.25 (wrong sound) and 0.5 (heard as a variant).
  Umbrales mejor{kUmbralMal, kUmbralVariante};
  double margen = -1e9;
  for (float u = -15.0f; u <= 0.01f; u += 0.25f)
    for (float v = -6.0f; v <= 2.01f; v += 0.5f) {
      const Figuras f = Medir(casos, 0, {u, v});
      Cuenta correctas = f.correctasSint;
      correctas.si += f.correctasHum.si;
      correctas.total += f.correctasHum.total;
      const double m = std::min(f.sustitucion.parte() - 0.80, correctas.parte() - 0.90);
      if (m > margen) margen = m, mejor = {u, v};
    }
  std::printf("Aprendizaje: marcas de sonido (modelos %s, peso de las variantes %g)\n",
              modelos.empty() ? "datos/cosas" : modelos.c_str(), double(peso));
  std::printf("%zu intentos: %d voces x %zu salas, %d pares con un sonido cambiado, palabras del contenido%s\n",
              casos.size(), int(std::size(kVoces)), std::size(kSalas), numPar,
              corpus.empty() ? "" : (", frases cortas del locutor " + locutor).c_str());
  std::printf("\nCalibracion (mitad 0 de las palabras): umbral de sonido mal %.2f, de variante oida %.2f\n",
              mejor.mal, mejor.variante);
  Imprimir(Medir(casos, 0, mejor), false);
  std::printf("\nInforme (mitad 1, no usada para calibrar), umbrales %.2f y %.2f:\n", mejor.mal, mejor.variante);
  Imprimir(Medir(casos, 1, mejor), true);
  std::printf("\nUmbrales del programa (kUmbralMal %.2f, kUmbralVariante %.2f), mitad 1:\n", kUmbralMal,
              kUmbralVariante);
  Imprimir(Medir(casos, 1, {kUmbralMal, kUmbralVariante}), false);
  fs::current_path("/");
  fs::remove_all(raiz);
  return 0;
}
