// How well "Aprendizaje" marks sounds: the practice's own start-up (one grammar per practised
// text, forced to it, every sound scored against its one-sound variants) over
//   - mispronunciations: eSpeak NG voices say a word with one phone substituted ("pero" for
//     "perro"), in a quiet room and in a reverberant, noisy one; the attempt is scored against
//     the word asked for, and the substituted sound should be marked wrong;
//   - correct words: the same voices saying the asked words and the content's practice words,
//     and (with --pliegues) words and short phrases of human speakers;
//     no sound should be marked wrong.
// Two sets. Development: the synthesised attempts of one half of the words, and the human
// speakers each fold's models were trained on. Held out: the other half of the words, and the
// human speakers each fold's models never heard (no "entrenamiento" line of theirs in the
// fold's manifest). The reference goodness (how well the models fit a voice they know: the
// median over the development set's human attempts of each attempt's median goodness) and the
// wrong-sound threshold are chosen on the development set only; the figures of both sets are
// printed with them, and with the program's own thresholds.
//
//   aprendizaje_fonemas [--modelos CARPETA | --pliegues DIR --corpus CORPUS.tsv [--adaptar A]]
//                       [--humanos N] [--vistos M] [--detalle FICHERO] [--peso W]
//
// CARPETA holds modelo_Tesu.cdhmm, subfonemas.uni and tmp/lista_params.gui (default the shipped
// datos/cosas; synthesised attempts only, since those models heard every human speaker).
// DIR holds the folds of the speaker evaluation: for each FOLD.tsv (manifest: wav, part,
// speaker, text) a folder modelos_FOLD trained on its "entrenamiento" lines; every fold is run
// with its own models. CORPUS.tsv lines: wav path, part, speaker, text (converter spelling);
// at most N short texts of each held-out speaker and M of each training speaker are used.
// Prints figures; exit status 0, 1 for bad arguments, 2 when the practice does not start.
// With --adaptar A, every held-out speaker's correct words are judged once more with the fold's
// models adapted to that speaker (sendrel-entrenar adaptar, beside this program) from A of the
// speaker's longer phrases (more than three words, so none is a practised text), as a learner's
// models are after an enrolment or a few rounds: one in five of them checks the adaptation.
// W is the grammar weight of the one-sound variants (0: none in the grammar; the marks score
// them all the same). FICHERO gets one line per attempt: text, group, set, substituted phone
// index, the sentence, then every sound's phone, score, competitor, heard variant, goodness
// against its best variant and that variant's phone.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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
  int conjunto = 0;     // 0 development, 1 held out
  int sustituido = -1;  // phone index substituted (mispronunciations), -1 for a correct word
  std::string dicho;    // engine phone said instead
  std::string grupo;    // voice and room, or "humano SPEAKER"
  JuicioPractica juicio;
  int numSonidos = 0;
};

Caso NuevoCaso(int elemento, int conjunto, int sustituido, std::string dicho, std::string grupo) {
  Caso c;
  c.elemento = elemento;
  c.conjunto = conjunto;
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

// The sounds of an attempt marked with the given thresholds.
std::vector<SonidoJuzgado> Sonidos(const Caso &c, const UmbralesMarca &u) {
  JuicioPractica j = c.juicio;
  Marcar(j, u);
  std::vector<SonidoJuzgado> r;
  for (const auto &w : j.palabras) r.insert(r.end(), w.sonidos.begin(), w.sonidos.end());
  return r;
}

// The program's thresholds with the wrong-sound threshold of the goodness moved (the doubtful
// one at half of it) and the given reference goodness.
UmbralesMarca ConUmbralGop(float mal, float referencia) {
  UmbralesMarca u;
  u.gopMal = mal;
  u.gopDudoso = mal / 2;
  u.gopReferencia = referencia;
  return u;
}

struct Figuras {
  Cuenta sustitucion, nombrado, otrosMal, correctasSint, correctasHum;
  Cuenta sinJuicioSust, sinJuicioSint, sinJuicioHum;  // nothing judged: the learner is asked again
  std::map<std::string, Cuenta> porGrupo;
};

bool EsHumano(const Caso &c) { return c.grupo.rfind("humano", 0) == 0; }

// Figures of the judged attempts of one set; the attempts the practice could not judge
// (nothing heard: "repite") are counted apart.
Figuras Medir(const std::vector<Caso> &casos, int conjunto, const UmbralesMarca &umbrales) {
  Figuras f;
  for (const Caso &c : casos) {
    if (c.conjunto != conjunto) continue;
    const bool humano = EsHumano(c);
    const bool valido = c.juicio.valido && c.sustituido < c.numSonidos;
    if (c.sustituido >= 0) f.sinJuicioSust.anade(!valido);
    else (humano ? f.sinJuicioHum : f.sinJuicioSint).anade(!valido);
    if (!valido) continue;
    const std::vector<SonidoJuzgado> s = Sonidos(c, umbrales);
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

std::vector<std::string> Campos(const std::string &linea) {
  std::vector<std::string> c;
  std::stringstream s(linea);
  for (std::string x; std::getline(s, x, '\t');) c.push_back(x);
  return c;
}

// One fold of the speaker evaluation: its models and which human speakers they heard.
struct Pliegue {
  std::string nombre;
  fs::path modelos;
  std::set<std::string> oidos, apartados;  // speakers with / without training lines
};

// The folds under dir: every NAME.tsv with a folder modelos_NAME. Speakers are taken as the
// corpus names them ("tux:1"); the manifest's derived copies ("tux:1+tel") count as their
// speaker, so a speaker is held out only when no copy of theirs was trained on.
std::vector<Pliegue> LeerPliegues(const fs::path &dir) {
  std::vector<Pliegue> r;
  std::error_code ec;
  for (const auto &e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".tsv") continue;
    Pliegue p;
    p.nombre = e.path().stem().string();
    p.modelos = dir / ("modelos_" + p.nombre);
    if (!fs::is_regular_file(p.modelos / "modelo_Tesu.cdhmm", ec)) continue;
    std::ifstream f(e.path());
    std::set<std::string> todos;
    for (std::string linea; std::getline(f, linea);) {
      const auto c = Campos(linea);
      if (c.size() < 3 || c[2].rfind("sint:", 0) == 0) continue;
      const std::string locutor = c[2].substr(0, c[2].find('+'));
      todos.insert(locutor);
      if (c[1] == "entrenamiento") p.oidos.insert(locutor);
    }
    for (const auto &l : todos)
      if (!p.oidos.count(l)) p.apartados.insert(l);
    r.push_back(std::move(p));
  }
  std::sort(r.begin(), r.end(), [](const Pliegue &a, const Pliegue &b) { return a.nombre < b.nombre; });
  return r;
}

// A practised text, what is said for it (a voice's text or a recording) and how it counts.
struct Pendiente {
  Caso caso;
  std::string decir;  // UTF-8 text the voice says, or
  fs::path wav;       // a recording
};

struct Lote {
  std::vector<ElementoPractica> elementos;
  std::map<std::string, int> indice;
  std::vector<Pendiente> pendientes;
  int elemento(const std::string &texto) {
    if (auto it = indice.find(texto); it != indice.end()) return it->second;
    indice[texto] = int(elementos.size());
    elementos.push_back({texto, "", "banco"});
    return int(elementos.size()) - 1;
  }
};

// The synthesised attempts: every pair said right and with its sound substituted, and the
// content's practice words said right, by every voice in every room; the set alternates by word.
int AnadirSintetizadas(Lote &lote, const fs::path &temas) {
  int numPar = 0;
  for (const Par &p : kPares) {
    const std::string objetivo = A1252(p.objetivo), dicho = A1252(p.dicho);
    const auto fo = FonemasPalabra(objetivo), fd = FonemasPalabra(dicho);
    int distinto = -1, n = 0;
    if (fo.size() == fd.size())
      for (std::size_t k = 0; k < fo.size(); ++k)
        if (fo[k] != fd[k]) distinto = int(k), ++n;
    if (n != 1) {
      std::fprintf(stderr, "aviso: %s / %s no difieren en un solo sonido; se omite\n", p.objetivo, p.dicho);
      continue;
    }
    const int e = lote.elemento(objetivo);
    const int conjunto = numPar++ % 2;
    for (const char *voz : kVoces)
      for (const Sala &sala : kSalas) {
        Pendiente m;
        m.caso = NuevoCaso(e, conjunto, distinto, fd[std::size_t(distinto)], std::string(voz) + ", " + sala.nombre);
        m.decir = p.dicho;
        lote.pendientes.push_back(m);
        Pendiente c = m;
        c.caso.sustituido = -1;
        c.decir = p.objetivo;
        lote.pendientes.push_back(c);
      }
  }
  int k = 0;
  for (const auto &pe : LeerElementosPractica(temas.string())) {
    if (lote.indice.count(pe.texto)) continue;
    const int e = lote.elemento(pe.texto);
    const int conjunto = k++ % 2;
    const std::string utf8 = Utf8De1252(pe.texto);
    for (const char *voz : kVoces)
      for (const Sala &sala : kSalas) {
        Pendiente c;
        c.caso = NuevoCaso(e, conjunto, -1, "", std::string(voz) + ", " + sala.nombre);
        c.decir = utf8;
        lote.pendientes.push_back(c);
      }
  }
  return numPar;
}

// Up to `maximo` words and short phrases (at most three words) of one speaker, in `conjunto`.
int AnadirHumanas(Lote &lote, const fs::path &corpus, const std::string &locutor, int conjunto, int maximo) {
  std::ifstream f(corpus);
  int k = 0;
  for (std::string linea; std::getline(f, linea) && k < maximo;) {
    const auto c = Campos(linea);
    if (c.size() < 4 || c[2] != locutor) continue;
    const std::string texto = DeConversor(c[3]);
    if (PalabrasPractica(texto).size() > 3 || !PalabrasImpronunciables(texto).empty()) continue;
    bool letras = !texto.empty();
    for (char ch : texto)
      letras = letras && (ch == ' ' || std::isalpha(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0xC0);
    if (!letras) continue;
    Pendiente h;
    h.caso = NuevoCaso(lote.elemento(texto), conjunto, -1, "", "humano " + locutor);
    h.wav = c[0];
    lote.pendientes.push_back(h);
    ++k;
  }
  return k;
}

// Runs every attempt of a batch through the practice started on `modelos` (empty: the
// shipped ones); false when the practice does not start.
bool Ejecutar(Lote &lote, const fs::path &modelos, float peso, std::FILE *lineas, const std::string &etiqueta,
              std::vector<Caso> &casos) {
  const fs::path raiz = banco::CarpetaDeJuego("aprendizaje-fonemas", modelos);
  if (raiz.empty()) return false;
  fs::create_directories(raiz / "voz");
  std::error_code ec;
  fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive, ec);
  std::fflush(stdout);
  const int salida = dup(1);
  if (!std::freopen("/dev/null", "w", stdout)) return false;
  bool ok = true;
  {
    SinDialogo dialogo;
    CPractica practica(lote.elementos, dialogo, nullptr, nullptr, peso);
    if (!practica.Arrancar(nullptr)) {
      ok = false;
    } else {
      unsigned semilla = 1;
      int hecho = 0;
      for (Pendiente &p : lote.pendientes) {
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
        p.caso.juicio = practica.Juzgar(p.caso.elemento, r.frase);
        for (const auto &w : p.caso.juicio.palabras) p.caso.numSonidos += int(w.sonidos.size());
        casos.push_back(p.caso);
        if (lineas) {
          std::fprintf(lineas, "%s\t%s\t%s %d\t%d\t%s", lote.elementos[std::size_t(p.caso.elemento)].texto.c_str(),
                       p.caso.grupo.c_str(), etiqueta.c_str(), p.caso.conjunto, p.caso.sustituido, r.frase.c_str());
          for (const auto &w : p.caso.juicio.palabras)
            for (const auto &s : w.sonidos)
              std::fprintf(lineas, "\t%s %.2f %s %s %.3f %s", s.fonema.c_str(), double(s.puntuacion),
                           s.competidor.c_str(), s.oido.c_str(), double(s.gop), s.sustituto.c_str());
          std::fprintf(lineas, "\n");
          std::fflush(lineas);
        }
        if (++hecho % 100 == 0) dprintf(salida, "  ... %s: %d de %zu intentos\n", etiqueta.c_str(), hecho, lote.pendientes.size());
      }
    }
    practica.Liberar();
  }
  std::fflush(stdout);
  dup2(salida, 1);
  close(salida);
  fs::current_path("/");
  fs::remove_all(raiz, ec);
  return ok;
}

// The fold's models adapted to one speaker from `cuantas` of their phrases of more than three
// words, in `destino`; empty when the speaker has too few or the adaptation was refused.
fs::path AdaptarALocutor(const fs::path &entrenador, const Pliegue &p, const fs::path &corpus,
                         const std::string &locutor, int cuantas, const fs::path &destino) {
  std::ifstream f(corpus);
  std::vector<std::vector<std::string>> filas;
  for (std::string linea; std::getline(f, linea) && int(filas.size()) < cuantas;) {
    auto c = Campos(linea);
    if (c.size() < 4 || c[2] != locutor || PalabrasPractica(DeConversor(c[3])).size() <= 3) continue;
    filas.push_back(std::move(c));
  }
  if (int(filas.size()) < cuantas) return {};
  std::error_code ec;
  fs::create_directories(destino, ec);
  const fs::path manifiesto = destino / "adaptacion.tsv";
  {
    std::ofstream m(manifiesto);
    for (std::size_t k = 0; k < filas.size(); ++k)
      m << filas[k][0] << '\t' << (int(k) < std::max(1, cuantas / 5) ? "evaluacion" : "entrenamiento")
        << '\t' << locutor << '\t' << filas[k][3] << '\n';
  }
  const fs::path salida = destino / "modelos";
  if (!banco::ejecuta({entrenador.string(), "adaptar", p.modelos.string(), manifiesto.string(),
                       salida.string()}))
    return {};
  return salida;
}

}  // namespace

int main(int argc, char **argv) {
  fs::path modelos, corpus, detalle, pliegues;
  int humanos = 200, vistos = 50, adaptar = 0;
  float peso = kPesoVariante;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--modelos" && i + 1 < argc) modelos = fs::absolute(argv[++i]);
    else if (a == "--pliegues" && i + 1 < argc) pliegues = fs::absolute(argv[++i]);
    else if (a == "--corpus" && i + 1 < argc) corpus = fs::absolute(argv[++i]);
    else if (a == "--humanos" && i + 1 < argc) humanos = std::atoi(argv[++i]);
    else if (a == "--vistos" && i + 1 < argc) vistos = std::atoi(argv[++i]);
    else if (a == "--detalle" && i + 1 < argc) detalle = fs::absolute(argv[++i]);
    else if (a == "--peso" && i + 1 < argc) peso = float(std::atof(argv[++i]));
    else if (a == "--adaptar" && i + 1 < argc) adaptar = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "uso: aprendizaje_fonemas [--modelos CARPETA | --pliegues DIR --corpus CORPUS.tsv] "
                           "[--adaptar A] [--humanos N] [--vistos M] [--detalle FICHERO] [--peso W]\n");
      return 1;
    }
  }
  if (pliegues.empty() != corpus.empty() || (!pliegues.empty() && !modelos.empty()) ||
      (adaptar > 0 && pliegues.empty()) || adaptar < 0) {
    std::fprintf(stderr, "aprendizaje_fonemas: las voces humanas necesitan --pliegues y --corpus juntos "
                         "(modelos que no oyeron al locutor), y entonces no --modelos\n");
    return 1;
  }
  std::vector<Pliegue> lista;
  if (!pliegues.empty()) {
    lista = LeerPliegues(pliegues);
    if (lista.empty()) {
      std::fprintf(stderr, "aprendizaje_fonemas: %s no tiene pliegues (PLIEGUE.tsv con modelos_PLIEGUE)\n",
                   pliegues.c_str());
      return 1;
    }
  } else {
    lista.push_back({"", modelos, {}, {}});
  }
  std::FILE *lineas = detalle.empty() ? nullptr : std::fopen(detalle.c_str(), "w");
  const fs::path temas = fs::path(ZUVELA_FUENTES) / "datos" / "Temas";
  std::vector<Caso> casos, adaptados;
  std::vector<std::string> descripcion;
  int numPar = 0;
  const fs::path entrenador = fs::absolute(fs::path(argv[0])).parent_path() / "sendrel-entrenar";
  for (const Pliegue &p : lista) {
    Lote lote;
    numPar = AnadirSintetizadas(lote, temas);
    // The grammar and vocabulary want texts the content would have; a copy is read.
    std::string texto = "pliegue " + (p.nombre.empty() ? std::string("-") : p.nombre) + ", modelos " +
                        (p.modelos.empty() ? std::string("datos/cosas") : p.modelos.string());
    if (!corpus.empty()) {
      texto += "\n    locutores que los modelos no oyeron (informe):";
      for (const auto &l : p.apartados) {
        const int n = AnadirHumanas(lote, corpus, l, 1, humanos);
        texto += " " + l + " (" + std::to_string(n) + ")";
      }
      texto += "\n    locutores de su entrenamiento (desarrollo):";
      for (const auto &l : p.oidos) {
        const int n = AnadirHumanas(lote, corpus, l, 0, vistos);
        if (n) texto += " " + l + " (" + std::to_string(n) + ")";
      }
    }
    descripcion.push_back(texto);
    std::fprintf(stderr, "%s\n", texto.c_str());
    if (!Ejecutar(lote, p.modelos, peso, lineas, p.nombre.empty() ? "-" : p.nombre, casos)) {
      std::fprintf(stderr, "aprendizaje_fonemas: la practica no arranca con %s\n", p.modelos.c_str());
      return 2;
    }
    if (adaptar <= 0) continue;
    std::string adaptacion = "    adaptados con " + std::to_string(adaptar) + " frases suyas:";
    for (const auto &l : p.apartados) {
      const fs::path dir = fs::temp_directory_path() / ("aprendizaje-adaptacion-" + std::to_string(getpid()));
      const fs::path adaptadas = AdaptarALocutor(entrenador, p, corpus, l, adaptar, dir);
      if (adaptadas.empty()) {
        adaptacion += " " + l + " (no)";
      } else {
        Lote solo;
        const int n = AnadirHumanas(solo, corpus, l, 1, humanos);
        adaptacion += " " + l + " (" + std::to_string(n) + ")";
        if (!Ejecutar(solo, adaptadas, peso, lineas, p.nombre + " adaptado", adaptados)) {
          std::fprintf(stderr, "aprendizaje_fonemas: la practica no arranca con %s\n", adaptadas.c_str());
          return 2;
        }
      }
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
    descripcion.back() += "\n" + adaptacion;
    std::fprintf(stderr, "%s\n", adaptacion.c_str());
  }
  if (lineas) std::fclose(lineas);

  // The reference goodness: over the development set's correct human attempts (speakers the
  // models were trained on), the median of each attempt's median goodness; without human
  // speakers, the program's. Then the wrong-sound threshold of the goodness that best meets the
  // goals on the development set (the largest margin over the three), on a grid of 0.05.
  float referencia = kGopReferencia;
  {
    std::vector<float> medianas;
    for (const Caso &c : casos) {
      if (c.conjunto != 0 || !EsHumano(c) || c.sustituido >= 0 || !c.juicio.valido) continue;
      JuicioPractica j = c.juicio;
      Marcar(j);
      if (!std::isnan(j.medianaGop)) medianas.push_back(j.medianaGop);
    }
    if (!medianas.empty()) {
      std::sort(medianas.begin(), medianas.end());
      referencia = medianas[medianas.size() / 2];
    }
  }
  float mejor = kUmbralGopMal;
  double margen = -1e9;
  for (int i = 0; i <= 200; ++i) {
    const float u = -10.0f + 0.05f * float(i);
    const Figuras f = Medir(casos, 0, ConUmbralGop(u, referencia));
    double m = std::min(f.sustitucion.parte() - 0.80, f.correctasSint.parte() - 0.90);
    if (f.correctasHum.total) m = std::min(m, f.correctasHum.parte() - 0.90);
    if (m > margen + 1e-9) margen = m, mejor = u;
  }
  std::printf("Aprendizaje: marcas de sonido (peso de las variantes en la gramatica %g)\n", double(peso));
  for (const auto &d : descripcion) std::printf("  %s\n", d.c_str());
  std::printf("%zu intentos: %d voces x %zu salas, %d pares con un sonido cambiado, palabras del contenido%s\n",
              casos.size(), int(std::size(kVoces)), std::size(kSalas), numPar,
              corpus.empty() ? "" : ", frases cortas de locutores humanos");
  const UmbralesMarca elegido = ConUmbralGop(mejor, referencia), programa;
  std::printf("\nUmbral elegido en desarrollo: sonido mal por debajo de %.2f, dudoso por debajo de %.2f "
              "(por trama, frente a la mejor variante), bondad de referencia %.2f\n",
              elegido.gopMal, elegido.gopDudoso, elegido.gopReferencia);
  std::printf("\nDesarrollo (mitad 0 de las palabras sintetizadas, locutores del entrenamiento), umbral elegido:\n");
  Imprimir(Medir(casos, 0, elegido), false);
  std::printf("\nInforme (mitad 1 de las palabras, locutores que los modelos no oyeron), umbral elegido:\n");
  Imprimir(Medir(casos, 1, elegido), true);
  std::printf("\nUmbrales del programa (kUmbralGopMal %.2f, kUmbralGopDudoso %.2f, kGopReferencia %.2f):\n",
              programa.gopMal, programa.gopDudoso, programa.gopReferencia);
  std::printf(" desarrollo:\n");
  Imprimir(Medir(casos, 0, programa), false);
  std::printf(" informe:\n");
  Imprimir(Medir(casos, 1, programa), false);
  if (!adaptados.empty()) {
    const Figuras f = Medir(adaptados, 1, programa);
    std::printf("\nLocutores que los modelos no oyeron, con los modelos adaptados a cada uno (%d frases), "
                "umbrales del programa:\n", adaptar);
    std::printf("  correctas humanas sin sonido mal:         %s  (objetivo >= 90 %%)\n",
                f.correctasHum.texto().c_str());
    for (const auto &[g, c] : f.porGrupo) std::printf("    %-52s %s\n", g.c_str(), c.texto().c_str());
  }
  return 0;
}
