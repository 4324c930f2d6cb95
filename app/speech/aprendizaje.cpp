/*
 * Runs the pronunciation practice: it gathers words from the games' scenes, listens to the learner
 * say one and marks the sounds that went wrong. Arrancar writes a grammar per item and a shared
 * vocabulary holding the words and their mispronounced variants, then loads the recogniser and the
 * verifier. Escuchar starts a turn on an item's grammar, and Juzgar takes the sentence heard, has
 * the verifier score it and builds a JuicioPractica. That record is filled in stages:
 * JuzgarPractica copies the verifier's scores, PuntuarVariantes compares the variants on the same
 * frames, and Marcar turns the numbers into marks. MensajePractica and LineaHistorial then read
 * the marks for the learner and the history.
 */
#include "aprendizaje.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <thread>

#include "avisos.h"
#include "escena.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"
#include "sendrel.h"
#include "temas.h"
#include "texto1252.h"
#include "vocabulario.h"

namespace quorvel {

namespace {

constexpr const char *kFin = "\r\n";

// A text of Spanish letters in words one blank apart (what a grammar rule holds as it is).
bool TextoPracticable(std::string_view t) {
  // Refusing a blank at the front is also what makes t[i - 1] valid below, since a blank can then
  // not be at index 0.
  if (t.empty() || t.front() == ' ' || t.back() == ' ') return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == ' ') {
      if (t[i - 1] == ' ') return false;
    } else if (!EsLetraEspanola(t[i])) {
      return false;
    }
  }
  return true;
}

bool EsVocal(char c) {
  c = Minuscula1252(c);
  return std::string_view("aeiou\xE1\xE9\xED\xF3\xFA\xFC").find(c) != std::string_view::npos;
}

bool EsVocalAnterior(char c) {  // e, i: "qu", "gu", "c", "g" read differently before them
  c = Minuscula1252(c);
  return c == 'e' || c == 'i' || c == '\xE9' || c == '\xED';
}

}  // namespace

// The grammar, the variants and the judging split text through this one function, so a word index
// such as VariantePractica::palabra means the same word in each of them.
std::vector<std::string> PalabrasPractica(std::string_view texto) { return PalabrasDeTexto(texto); }

std::vector<ElementoPractica> LeerElementosPractica(std::string_view carpetaTemas) {
  std::vector<ElementoPractica> r;
  // The text is lower-cased before the comparison, so the same answer in another case counts as a
  // duplicate. The first scene that has it gives the item its image and origin.
  auto anadir = [&](const std::string &texto, const CEscena &escena, const std::string &origen) {
    const std::string t = Minusculas1252(texto);
    if (!TextoPracticable(t) || !PalabrasImpronunciables(t).empty()) return;
    for (const auto &e : r)
      if (e.texto == t) return;
    r.push_back({t, escena.Imagen(), origen});
  };
  for (const char *juego : {"Truvali", "Pemoxa", "Dorvik"}) {
    const std::string base = std::string(carpetaTemas) + "\\" + juego;
    std::vector<std::string> temas;
    LeerLista(base + "\\temas.ltm", temas);
    for (const auto &tema : temas) {
      if (!NombreSeguro(tema)) continue;
      const std::string carpeta = base + "\\" + tema;
      std::vector<std::string> escenas;
      LeerLista(carpeta + "\\escenas.lsc", escenas);
      for (const auto &id : escenas) {
        const std::string ruta = carpeta + "\\" + id + ".scn";
        std::error_code ec;
        // Names read from the lists become parts of a path, so they are checked first; a listed
        // scene without a file is passed over before Cargar is called.
        if (!NombreSeguro(id) || !std::filesystem::is_regular_file(RutaNativa(ruta), ec)) continue;
        CEscena escena;
        escena.Cargar(ruta, "Images");
        const std::string origen = std::string(juego) + "\\" + tema + "\\" + id;
        if (std::string_view(juego) == "Truvali")
          for (const auto &a : escena.Acciones()) anadir(a, escena, origen);
        else if (std::string_view(juego) == "Pemoxa")
          for (const auto &v : escena.Valores()) anadir(v, escena, origen);
        else
          for (const auto &o : escena.Objetos()) anadir(o, escena, origen);
      }
    }
  }
  return r;
}

// A higher score is better, and umbralMal is expected not to exceed umbralDudoso, or the doubtful
// band vanishes. With limits -1 and -2, a score of -2.5 is Mal, -1.5 is Dudosa and -1 is Bien. A
// NAN score counts as Mal.
Marca MarcaDe(float puntuacion, float umbralDudoso, float umbralMal) {
  if (std::isnan(puntuacion) || puntuacion < umbralMal) return Marca::Mal;
  if (puntuacion < umbralDudoso) return Marca::Dudosa;
  return Marca::Bien;
}

// Saying "s" for the sound written z is accepted as a regional pronunciation. It works in one
// direction: "s" said as "T" is not admitted.
bool VarianteAdmitida(std::string_view fonema, std::string_view dicho) {
  return fonema == "T" && dicho == "s";
}

// Doubtful sounds do not reject the attempt; one Mal does, and so does a judgement that is not
// valid.
bool JuicioPractica::Aceptado() const {
  if (!valido) return false;
  for (const auto &p : palabras)
    for (const auto &s : p.sonidos)
      if (s.marca == Marca::Mal) return false;
  return true;
}

std::string NombreSonido(std::string_view f) {
  static const std::pair<const char *, const char *> tabla[] = {
      {"B", "b"}, {"D", "d"}, {"G", "g"}, {"J", "\xF1"}, {"L", "y"},
      {"T", "z"}, {"tS", "ch"}, {"x", "j"}, {"j", "i"}, {"w", "u"}};
  // The table is searched with f, not with the growing n: "x" becomes "j", and comparing n would
  // then turn that "j" into "i". Names outside the table, such as "rr", stay as they are.
  std::string n(f);
  for (const auto &[motor, letra] : tabla)
    if (f == motor) n = letra;
  return "/" + n + "/";
}

std::string MensajePractica(const JuicioPractica &juicio) {
  // The literal is split after \xED because a hex escape takes as many hex digits as follow, and
  // the "d" of "do" is one. The same split appears in later messages.
  if (!juicio.valido) return "No se ha o\xED" "do nada. Repite la palabra.";
  std::string mal, dudosos;
  for (const auto &p : juicio.palabras)
    for (const auto &s : p.sonidos) {
      if (s.marca == Marca::Mal) {
        if (!mal.empty()) mal += " ";
        if (!s.competidor.empty())
          mal += "Dijiste " + NombreSonido(s.competidor) + " en lugar de " + NombreSonido(s.fonema) + ".";
        else
          mal += "No se ha entendido bien " + NombreSonido(s.fonema) + ".";
      } else if (s.marca == Marca::Dudosa) {
        const std::string n = NombreSonido(s.fonema);
        // The slashes in the name keep the search exact: "/r/" is not found inside "/rr/", so both
        // can be listed while a repeated sound appears once.
        if (dudosos.find(n) == std::string::npos) dudosos += (dudosos.empty() ? "" : ", ") + n;
      }
    }
  // Wrong sounds hide the doubtful ones, so the learner is told the more serious problem first.
  if (!mal.empty()) return mal;
  if (!dudosos.empty()) return "Casi: cuida " + dudosos + ".";
  return "\xA1Muy bien!";
}

JuicioPractica JuzgarPractica(const ResultadoUV &r, const VocabularioUV &vocabulario,
                              const UnidadesUV &unidades,
                              const std::vector<std::string> &objetivo) {
  JuicioPractica j;
  if (objetivo.empty() || r.num_frases < 1 || !r.num_palabras || !r.palabras || !r.palabras[0] ||
      !r.puntuaciones_fonema || !r.puntuaciones_fonema[0] || !r.textos || !r.textos[0])
    return j;
  const int n = r.num_palabras[0];
  // The practised words in order; a filler word of the same spelling ("a", "e") before them is
  // passed over, since the practised words are looked for from the end of the sentence back.
  std::vector<int> posiciones(objetivo.size(), -1);
  // For the target "a casa" and the sentence "a a casa", k goes from 1 to -1: "casa" takes
  // position 2 and "a" position 1, which leaves the first "a" as filler. If k stays at 0 or above,
  // a target word was not found and the judgement is returned as not valid.
  int k = int(objetivo.size()) - 1;
  for (int w = n - 1; w >= 0 && k >= 0; --w) {
    const char *texto = r.textos[0][w];
    if (texto && objetivo[std::size_t(k)] == texto) posiciones[std::size_t(k--)] = w;
  }
  if (k >= 0) return j;
  for (std::size_t i = 0; i < objetivo.size(); ++i) {
    const int w = posiciones[i];
    const int v = r.palabras[0][w];
    if (v < 0 || v >= vocabulario.num_palabras) return j;
    const PalabraUV &p = vocabulario.palabras[v];
    PalabraJuzgada pj;
    pj.texto = objetivo[i];
    pj.entrada = v;
    // Word w covers the frames from boundary w up to, but not including, boundary w + 1.
    // PuntuarVariantes needs this range and skips a word whose range is empty or outside the
    // observations.
    if (r.fronteras && r.fronteras[0]) pj.inicio = r.fronteras[0][w], pj.fin = r.fronteras[0][w + 1];
    for (int f = 0; f < p.num_fonemas; ++f) {
      SonidoJuzgado s;
      const int u = p.indices_fonemas ? p.indices_fonemas[f] : -1;
      if (u >= 0 && u < unidades.num_unidades) s.fonema = unidades.nombres[u];
      s.puntuacion = r.puntuaciones_fonema[0][w] ? r.puntuaciones_fonema[0][w][f] : NAN;
      // A competitor equal to the sound itself is not recorded, because a filled competidor is
      // worded for the learner as a different sound having been said.
      if (r.competidores && r.competidores[0] && r.competidores[0][w]) {
        const std::string c = r.competidores[0][w][f];
        if (c != s.fonema) s.competidor = c;
      }
      pj.sonidos.push_back(std::move(s));
    }
    j.palabras.push_back(std::move(pj));
  }
  // Set last, after the words are complete; the returns above leave it unset, and callers must
  // check it before using palabras.
  j.valido = true;
  Marcar(j);
  return j;
}

namespace {
// Works on the engine's sound names, unlike EsVocal, which takes letters. The glides "j" and "w"
// count as vowels here.
bool EsVocalMotor(std::string_view f) {
  return f == "a" || f == "e" || f == "i" || f == "o" || f == "u" || f == "j" || f == "w";
}

// The median of the values (NAN when there are none).
float Mediana(std::vector<float> v) {
  // v is a copy, so sorting leaves the caller's order alone. The values 4, 1, 3, 2 give 2.5, the
  // mean of the middle two.
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : 0.5f * (v[m - 1] + v[m]);
}
}  // namespace

// Judges each sound against the voice's own level, not against fixed limits alone. A sound with a
// gop is marked from it; one without falls back on the verifier's score, and there a variant in
// oido weighs more than the score alone. On that fallback path an admitted variant ends as Bien,
// and a Mal with a competitor of the other class, vowel against consonant, is softened to Dudosa.
// The function can run again on the same record, as Juzgar does once oido and gop are filled, and
// the marks are set anew.
void Marcar(JuicioPractica &j, const UmbralesMarca &u) {
  std::vector<float> puntos, bondades;
  for (const auto &p : j.palabras)
    for (const auto &s : p.sonidos) {
      if (!std::isnan(s.puntuacion)) puntos.push_back(s.puntuacion);
      // isfinite leaves out the infinite gop of a sound whose variants could not be aligned, which
      // would distort the median. The sound is still marked below, and an infinite gop gives Bien.
      if (std::isfinite(s.gop)) bondades.push_back(s.gop);
    }
  j.mediana = puntos.empty() ? 0 : Mediana(puntos);
  // From here alivio is zero or more, so it can raise a goodness but not lower it. If
  // gopReferencia were 3 and the median 1, above its floor, alivio would be 2 and a sound at -0.5
  // would be judged as 1.5. kGopMedianaMinima caps the help, so that a wholly wrong word is not
  // lifted to a good one.
  j.medianaGop = Mediana(bondades);
  // What the voice's fit falls short of a known voice's, added to every sound's goodness.
  const float alivio =
      std::isnan(j.medianaGop) ? 0 : std::max(0.0f, u.gopReferencia - std::max(j.medianaGop, kGopMedianaMinima));
  for (auto &p : j.palabras)
    for (auto &s : p.sonidos) {
      if (!std::isnan(s.gop)) {
        // The best variant names the sound said instead; the verifier's competitor is kept
        // when no variant came near.
        const float g = s.gop + alivio;
        s.marca = g < u.gopMal ? Marca::Mal : g < u.gopDudoso ? Marca::Dudosa : Marca::Bien;
        // A vowel heard as another vowel is what a voice unlike the models' shifts first:
        // doubtful, never wrong.
        if (s.marca == Marca::Mal && EsVocalMotor(s.fonema)) s.marca = Marca::Dudosa;
        if (s.marca != Marca::Bien) s.competidor = s.sustituto;
        continue;
      }
      // Half the median is taken off: with a median of -2, above the floor, a score of -3 is
      // judged as -2. The floor kMedianaMinima limits how much a poor attempt can gain this way.
      const float ajustada = s.puntuacion - 0.5f * std::max(j.mediana, kMedianaMinima);
      s.marca = MarcaDe(ajustada, u.dudoso, u.mal);
      // A variant the recogniser preferred says what was heard, when the sound's own score
      // does not say it was right.
      if (!s.oido.empty() && !VarianteAdmitida(s.fonema, s.oido)) {
        s.marca = ajustada < u.variante || std::isnan(ajustada) ? Marca::Mal : Marca::Dudosa;
        s.competidor = s.oido;
        continue;
      }
      // The competitor stays, for the record; the mark says what the learner is told.
      if (VarianteAdmitida(s.fonema, s.competidor) || VarianteAdmitida(s.fonema, s.oido)) s.marca = Marca::Bien;
      else if (s.marca == Marca::Mal && !s.competidor.empty() &&
               EsVocalMotor(s.fonema) != EsVocalMotor(s.competidor))
        s.marca = Marca::Dudosa;
    }
}

namespace {

// ln density of a model state at one observation, with the verifier's floors: each weighted
// Gaussian at least 1e-305, the sum at least e^-400.
double LnDensidad(const EstadoUV &e, int dimension, const float *x) {
  // This floor lies below the final -400, so a state with no Gaussian near x ends at -400 and not
  // at minus infinity, and a single bad frame cannot rule out an alignment.
  constexpr double kSueloGauss = -702.288453363184;  // ln(1e-305)
  const MezclaUV &mezcla = e.mezcla;
  std::vector<double> a(std::size_t(std::max(mezcla.num_gauss, 1)), kSueloGauss);
  double maximo = kSueloGauss;
  for (int m = 0; m < mezcla.num_gauss; ++m) {
    const GaussianaUV &g = mezcla.gauss[m];
    double d = 0;
    for (int k = 0; k < dimension; ++k) {
      const double dif = double(x[k]) - g.media[k];
      d += dif * dif * g.inv_varianza[k];
    }
    a[std::size_t(m)] = std::max(g.log_cte - 0.5 * d, kSueloGauss);
    maximo = std::max(maximo, a[std::size_t(m)]);
  }
  // The largest term is subtracted before exp, so that it becomes 1 and the sum does not
  // underflow, and is added back outside the logarithm. Two terms of -300 give -300 + ln 2, about
  // -299.3.
  double suma = 0;
  for (int m = 0; m < mezcla.num_gauss; ++m) suma += std::exp(a[std::size_t(m)] - maximo);
  return std::max(maximo + std::log(suma), -400.0);
}

// The units of one vocabulary word aligned over frames [t0, t0 + z) of the observations, as
// the verifier aligns a word for its scores: its states in a row, each looping or passing on,
// ln emissions and log10 transitions. Emissions are kept per model state over the frames, so
// the variants of a word, which share all units but a few, cost little more than the word.
class AlineadorPalabras {
 public:
  // Holds a reference to the context, which must outlive the aligner. The cache is tied to this t0
  // and z, so each practised word needs its own aligner.
  AlineadorPalabras(const ContextoUV &c, int t0, int z) : c(c), t0(t0), z(z) {}

  // Best log-likelihood (-inf when the word's states do not fit in the frames); with
  // `tramasFonema`, the frames each phone's three units took.
  double Alinear(const PalabraUV &p, std::vector<int> *tramasFonema) {
    // Lays out the states of the units in one row and remembers the phone each belongs to. Three
    // units make a phone, so units 0 to 2 give phone 0 and 3 to 5 phone 1. A unit outside the
    // table, without states or of another dimension makes the whole word impossible to align.
    std::vector<const EstadoUV *> estados;
    std::vector<int> fonema;
    for (int k = 0; k < p.num_unidades; ++k) {
      const int u = p.indices_unidades[k];
      if (u < 0 || u >= c.unidades.num_unidades) return kNada;
      const ModeloUV &m = c.modelos_h[u];
      if (m.num_estados == 0 || m.dimension != c.param.dimension) return kNada;
      for (int e = 0; e < m.num_estados; ++e) {
        estados.push_back(&m.estados[e]);
        fonema.push_back(k / 3);
      }
    }
    const int n = int(estados.size());
    if (n == 0 || z < n) return kNada;
    std::vector<double> previo(std::size_t(n), kNada), actual(std::size_t(n), kNada);
    // The table of steps back has n times z entries and is needed just to count frames per phone,
    // so variants, which pass nullptr, do without it.
    std::vector<int> retro(tramasFonema ? std::size_t(n) * std::size_t(z) : 0, 0);
    previo[0] = Emision(estados[0], 0);
    for (int t = 1; t < z; ++t) {
      std::fill(actual.begin(), actual.end(), kNada);
      // Limits j to states that can be reached from the first one and can still reach the last in
      // time. With n = 3 and z = 5, frame 3 allows states 1 and 2, and frame 4 state 2 alone.
      for (int j = std::max(0, n - z + t); j <= std::min(t, n - 1); ++j) {
        const double lazo = previo[std::size_t(j)] == kNada ? kNada : previo[std::size_t(j)] + estados[std::size_t(j)]->auto_trans;
        const double avance = j == 0 || previo[std::size_t(j - 1)] == kNada
                                  ? kNada
                                  : previo[std::size_t(j - 1)] + estados[std::size_t(j - 1)]->salida;
        const double mejor = std::max(lazo, avance);
        if (mejor == kNada) continue;
        actual[std::size_t(j)] = mejor + Emision(estados[std::size_t(j)], t);
        if (tramasFonema) retro[std::size_t(t) * std::size_t(n) + std::size_t(j)] = avance >= lazo ? j - 1 : j;
      }
      std::swap(previo, actual);
    }
    // The path must end in the word's last state at the last frame; the best score in another
    // state does not count.
    if (previo[std::size_t(n - 1)] == kNada) return kNada;
    if (tramasFonema) {
      tramasFonema->assign(std::size_t(p.num_fonemas), 0);
      // Walks back from the last state, adding a frame to the phone of the state occupied. Frame 0
      // has no step before it, hence the test on t.
      for (int t = z - 1, j = n - 1; t >= 0; --t) {
        if (std::size_t(fonema[std::size_t(j)]) < tramasFonema->size()) ++(*tramasFonema)[std::size_t(fonema[std::size_t(j)])];
        if (t > 0) j = retro[std::size_t(t) * std::size_t(n) + std::size_t(j)];
      }
    }
    return previo[std::size_t(n - 1)];
  }

  static constexpr double kNada = -std::numeric_limits<double>::infinity();

 private:
  double Emision(const EstadoUV *e, int t) {
    std::vector<double> &fila = cache[e];
    // NAN marks a frame not computed yet. The row is keyed by the state's address, so units that
    // two words share find the same row.
    if (fila.empty()) fila.assign(std::size_t(z), std::numeric_limits<double>::quiet_NaN());
    double &v = fila[std::size_t(t)];
    if (std::isnan(v))
      v = LnDensidad(*e, c.param.dimension, c.param.observaciones + std::size_t(t0 + t) * std::size_t(c.param.dimension));
    return v;
  }
  const ContextoUV &c;
  int t0, z;
  std::map<const EstadoUV *, std::vector<double>> cache;
};

}  // namespace

// Gives each sound a gop: how much better the asked word fits the frames than the closest variant
// of that sound, per frame of the sound. With -500 for the word, -520 for a variant and 10 frames,
// the gop is 2; another variant at -495 gives -0.5, which replaces it and names the sustituto.
// Below zero the variant fits better than the right word. Needs a valid judgement whose frame
// ranges refer to the observations in c.
void PuntuarVariantes(const ContextoUV &c, const std::vector<VariantePractica> &variantes, JuicioPractica &j) {
  if (!j.valido || !c.param.observaciones || !c.modelos_h) return;
  std::map<std::string, int> entradas;
  // The names start at -1 and are looked up in one pass over the vocabulary; a variant that is not
  // there keeps -1 and is skipped below.
  for (const auto &v : variantes) entradas[v.nombre] = -1;
  for (int k = 0; k < c.vocabulario.num_palabras; ++k)
    if (auto it = entradas.find(c.vocabulario.palabras[k].texto); it != entradas.end()) it->second = k;
  for (std::size_t w = 0; w < j.palabras.size(); ++w) {
    PalabraJuzgada &p = j.palabras[w];
    if (p.entrada < 0 || p.entrada >= c.vocabulario.num_palabras || p.inicio < 0 || p.fin <= p.inicio ||
        p.fin > c.param.num_observaciones)
      continue;
    AlineadorPalabras alineador(c, p.inicio, p.fin - p.inicio);
    std::vector<int> tramas;
    const double propia = alineador.Alinear(c.vocabulario.palabras[p.entrada], &tramas);
    // Without an alignment of the asked word there is nothing to compare with, and a frame count
    // per sound that does not match sonidos could not be indexed by v.sonido. The word then keeps
    // the marks based on the verifier's scores.
    if (propia == AlineadorPalabras::kNada || tramas.size() != p.sonidos.size()) continue;
    for (const auto &v : variantes) {
      const int e = entradas[v.nombre];
      if (v.palabra != int(w) || e < 0 || std::size_t(v.sonido) >= p.sonidos.size()) continue;
      SonidoJuzgado &s = p.sonidos[std::size_t(v.sonido)];
      if (VarianteAdmitida(s.fonema, v.dicho) || c.vocabulario.palabras[e].num_fonemas != int(p.sonidos.size()))
        continue;
      const double otra = alineador.Alinear(c.vocabulario.palabras[e], nullptr);
      const int n = std::max(1, tramas[std::size_t(v.sonido)]);
      // A variant that cannot be aligned is no rival, so it counts as infinitely worse and loses
      // to any finite one.
      const float gop = otra == AlineadorPalabras::kNada ? INFINITY : float((propia - otra) / n);
      if (std::isnan(s.gop) || gop < s.gop) {
        s.gop = gop;
        s.sustituto = v.dicho;
      }
    }
  }
}

std::vector<std::string> FonemasPalabra(std::string_view palabra) {
  std::string n(palabra);
  NormalizarPalabra(n);
  std::vector<std::string> r;
  // Two conversions in a row, from spelling to the engine's intermediate text and from that to
  // sounds. Both results belong to the caller and are released with free; a null from either gives
  // an empty list, and the word then has no variants.
  char *f = paltofon(n.c_str());
  if (!f) return r;
  char *g = fontofon(f);
  std::free(f);
  if (!g) return r;
  for (const auto &x : PalabrasPractica(g)) r.push_back(x);
  std::free(g);
  return r;
}

const std::vector<std::string> &Confusiones(std::string_view f) {
  // Sounds a learner may say instead of the key. The relation is not symmetric: "s" lists "T", but
  // "T" does not list "s", which is admitted. The position in a list becomes the last letter of
  // the variant's name. Sounds without a row, such as the glides, get no variants.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> tabla = {
      {"rr", {"r", "l", "D"}}, {"r", {"rr", "l", "D"}},  {"l", {"r", "rr", "n"}},
      {"p", {"t", "k", "B"}},  {"t", {"p", "k", "D"}},   {"k", {"t", "G", "p"}},
      {"B", {"p", "m", "f"}},  {"D", {"t", "r", "l"}},   {"G", {"k", "D", "x"}},
      {"f", {"B", "s", "x"}},  {"s", {"T", "tS", "t"}},  {"T", {"f", "t"}},
      {"tS", {"s", "t", "L"}}, {"x", {"k", "G", "f"}},   {"m", {"n", "B"}},
      {"n", {"m", "l", "J"}},  {"J", {"n", "L"}},        {"L", {"J", "l"}},
      {"a", {"e", "o"}},       {"e", {"i", "a"}},        {"i", {"e"}},
      {"o", {"u", "a"}},       {"u", {"o"}}};
  static const std::vector<std::string> ninguna;
  for (const auto &[fonema, otras] : tabla)
    if (f == fonema) return otras;
  return ninguna;
}

// Builds, for each sound of each word, one variant per listed confusion with that single sound
// replaced. If "casa" has the sounds k a s a, the first gives casaqxaa, casaqxab and casaqxac for
// t, G and p, and the second gives casaqxba and casaqxbb for e and o. The names serve as
// vocabulary entries, and Juzgar maps them back to the word and sound they came from.
std::vector<VariantePractica> VariantesPractica(std::string_view texto) {
  std::vector<VariantePractica> r;
  const std::vector<std::string> palabras = PalabrasPractica(texto);
  for (std::size_t w = 0; w < palabras.size(); ++w) {
    const std::vector<std::string> f = FonemasPalabra(palabras[w]);
    for (std::size_t k = 0; k < f.size(); ++k)
      for (std::size_t c = 0; c < Confusiones(f[k]).size(); ++c) {
        const std::string &otra = Confusiones(f[k])[c];
        std::vector<std::string> g = f;
        g[k] = otra;
        std::string unidades = UnidadesDeFonemas(g);
        while (!unidades.empty() && unidades.back() == ' ') unidades.pop_back();
        if (unidades.empty()) continue;
        // Lower-case letters only, as the grammar reader takes a word whole ("qx" is no Spanish).
        std::string nombre = palabras[w] + "qx";
        nombre += char('a' + k % 26);
        nombre += char('a' + c);
        r.push_back({nombre, int(w), int(k), otra, unidades});
      }
  }
  return r;
}

// With weight 0.1 and one variant, the word "casa" becomes "(/1/ casa | /0.1/ casaqxaa)"; without
// variants it stands alone. The filler <fonemas>* on both sides takes in what is said around the
// target. The tag after the rule holds the plain words whichever alternative was heard.
std::string GramaticaPractica(std::string_view id, std::string_view texto,
                              const std::vector<VariantePractica> &variantes, float peso) {
  const std::vector<std::string> palabras = PalabrasPractica(texto);
  std::string objetivo, cuerpo;
  char pesoTexto[32];
  std::snprintf(pesoTexto, sizeof pesoTexto, "/%g/ ", double(peso));
  for (std::size_t w = 0; w < palabras.size(); ++w) {
    objetivo += (w ? " " : "") + palabras[w];
    std::string alternativas;
    for (const auto &v : variantes)
      if (v.palabra == int(w)) alternativas += std::string(" | ") + pesoTexto + v.nombre;
    cuerpo += (w ? " " : "") + (alternativas.empty() ? palabras[w] : "(/1/ " + palabras[w] + alternativas + ")");
  }
  return CabeceraGramatica(id) + "<" + std::string(id) + "> = <fonemas>* <objetivo> <fonemas>*;" +
         kFin + ReglaFonemas() + "<objetivo> = " + cuerpo + " {" + objetivo + "};" + kFin;
}

std::vector<TramoLetras> LetrasDeSonidos(std::string_view palabra, int numSonidos) {
  std::vector<TramoLetras> r;
  const std::string w = Minusculas1252(palabra);
  int sonido = 0;
  std::size_t i = 0;
  // Adds a stretch of letters and moves past it. Zero sounds gives one stretch marked -1 for
  // silent letters; two sounds give two stretches over the same letters, numbered in turn.
  auto tramo = [&](std::size_t largo, int sonidos) {
    for (int k = 0; k < std::max(1, sonidos); ++k)
      r.push_back({i, i + largo, sonidos == 0 ? -1 : sonido++});
    i += largo;
  };
  // Reading past the end gives a null character, which matches none of the letter tests, so the
  // last letters need no special case.
  auto letra = [&](std::size_t k) { return k < w.size() ? w[k] : '\0'; };
  while (i < w.size()) {
    // Digraphs are tested before single letters, or "ch" would count as two. "queso" gives qu, e,
    // s, o for sounds 0 to 3; "taxi" gives five sounds, the x holding two, while an x at the start
    // of a word holds one.
    const char c = w[i], d = letra(i + 1), e = letra(i + 2);
    if (c == 'h') {
      // "hie" sounds /y/ and "hue" /gu/: the h is part of what follows.
      if (d == 'i' && EsVocal(e)) tramo(2, 1);
      else if (d == 'u' && EsVocal(e)) tramo(2, 2);
      else tramo(1, 0);
    } else if ((c == 'c' && d == 'h') || (c == 'l' && d == 'l') || (c == 'r' && d == 'r')) {
      tramo(2, 1);
    } else if ((c == 'q' || c == 'g') && d == 'u' && EsVocalAnterior(e)) {
      tramo(2, 1);
    } else if (c == 'x') {
      tramo(1, i == 0 ? 1 : 2);
    } else {
      tramo(1, 1);
    }
  }
  // The spelling rules are a guess at what the engine produced. When the totals differ, an empty
  // list is returned so that no letter is tied to the wrong sound.
  if (sonido != numSonidos) return {};
  return r;
}

// One line of tab-separated fields: date, text, origin, verdict and the sounds. A sound reads as
// name, mark and score, as in "a:d:-1.80:e", where d is doubtful and e the competitor; " | " parts
// the words. The line end is left to Registrar.
std::string LineaHistorial(const IntentoPractica &intento) {
  const JuicioPractica &j = intento.juicio;
  std::string t = intento.fecha + "\t" + intento.elemento.texto + "\t" + intento.elemento.origen +
                  "\t" + (!j.valido ? "nada" : j.Aceptado() ? "aceptado" : "rechazado") + "\t";
  bool primera = true;
  for (const auto &p : j.palabras) {
    if (!primera) t += " | ";
    primera = false;
    bool primero = true;
    for (const auto &s : p.sonidos) {
      char puntos[32];
      std::snprintf(puntos, sizeof puntos, "%.2f", double(s.puntuacion));
      t += (primero ? "" : " ") + s.fonema + ":" +
           (s.marca == Marca::Bien ? "b" : s.marca == Marca::Dudosa ? "d" : "m") + ":" + puntos;
      if (!s.competidor.empty()) t += ":" + s.competidor;
      primero = false;
    }
  }
  return t;
}

bool CRegistroPracticaArchivo::Registrar(const IntentoPractica &intento, std::string &error) {
  try {
    std::error_code ec;
    if (std::filesystem::exists(RutaNativa(ruta), ec))
      AnadirAlFinalAtomico(ruta, LineaHistorial(intento) + kFin);
    else
      EscribirArchivoAtomico(ruta, LineaHistorial(intento) + kFin);
    return true;
  } catch (const ErrorArchivo &e) {
    error = "No se ha podido guardar el intento en el historial:\n'" + e.Ruta() + "'\n" + e.Motivo();
    return false;
  }
}

CPractica::CPractica(std::vector<ElementoPractica> e, CDialogoTurno &dialogo, FuncionHablar hablar,
                     std::function<void()> callar, float peso)
    : elementos(std::move(e)),
      pesoVariante(peso),
      hilo(reconocedor, dialogo, std::move(hablar), std::move(callar)) {}

CPractica::~CPractica() { Liberar(); }

std::string ModelosPractica() {
  std::error_code ec;
  // Both files must be in the practice folder. With one missing the shared folder is used whole,
  // so that models and units do not come from different sets.
  for (const char *f : {"modelo_Tesu.cdhmm", "subfonemas.uni"}) {
    if (!std::filesystem::is_regular_file(RutaNativa(std::string(kModelosPractica) + "\\" + f), ec))
      return "cosas";
  }
  return kModelosPractica;
}

// Grammar n must belong to elementos[n], because Escuchar activates by that index; the list is
// therefore written in the order of the elements. The files come first, since the recogniser is
// loaded from the flags written here. On failure the engine that did load is released again, so a
// later call starts afresh.
bool CPractica::Arrancar(CProgreso *progreso) {
  auto actualizar = [&](int p, const char *tarea) {
    if (progreso) progreso->Actualizar(p, tarea);
  };
  if (reconocedor.Inicializado()) return true;
  if (elementos.empty()) {
    Avisar("No hay palabras para practicar: los temas de los juegos no tienen respuestas.", "Error");
    return false;
  }
  try {
    // The generated folder is also where the flags writer reads its list of grammars.
    CGeneradorFicheros generador(kCarpeta, kCarpeta);
    generador.PonerModelos(ModelosPractica());
    actualizar(10, "Inicializando ficheros");
    std::string lista, lineasVariantes;
    std::vector<std::string> palabrasVoc;
    variantes.assign(elementos.size(), {});
    for (std::size_t n = 0; n < elementos.size(); ++n) {
      const std::string id = "p" + std::to_string(n);
      lista += "'" + id + "'" + kFin;
      // Moves from 10 towards 30 as the items are written: item 25 of 50 shows 20.
      actualizar(10 + int(20 * n / elementos.size()), "Creando Gram\xE1ticas");
      // The variants are always in the vocabulary, where the marks score them; in the grammar
      // only with a weight.
      variantes[n] = VariantesPractica(elementos[n].texto);
      for (const auto &v : variantes[n])
        if (lineasVariantes.find(v.nombre + " ") == std::string::npos)
          lineasVariantes += v.nombre + " " + v.unidades + kFin;
      generador.EscribirGenerado(
          id + ".jsgf", GramaticaPractica(id, elementos[n].texto,
                                          pesoVariante > 0 ? variantes[n] : std::vector<VariantePractica>{},
                                          pesoVariante));
      // A word shared by several items enters the vocabulary once.
      for (auto &w : PalabrasPractica(elementos[n].texto))
        if (std::find(palabrasVoc.begin(), palabrasVoc.end(), w) == palabrasVoc.end())
          palabrasVoc.push_back(std::move(w));
    }
    generador.EscribirGenerado("escenas.lsc", lista);
    generador.EscribirFlags();
    generador.EscribirFlagsUV();
    actualizar(30, "Creando Vocabulario");
    generador.EscribirGenerado("vocabulario.voc", lineasVariantes + TextoVocabulario(palabrasVoc));
  } catch (const ErrorArchivo &e) {
    Avisar("No se ha podido escribir el archivo:\n'" + e.Ruta() + "'\n" + e.Motivo(), "Error");
    return false;
  }
  actualizar(40, "Inicializando UV");
  int codigoUV = -1;
  // The verifier loads on its own thread while the recogniser loads here. codigoUV is written by
  // that thread, so it may be read only after the join, and both engines are checked after it.
  std::thread cargaUV([&] { codigoUV = verificador.Inicializar("cosas\\frasesUV.flg"); });
  actualizar(60, "Inicializando Reconocedor");
  const int codigo = reconocedor.Inicializar(std::string(kCarpeta) + "\\flags.flg", 0);
  cargaUV.join();
  actualizar(90, "Inicializando Escenario");
  if (!reconocedor.Inicializado()) {
    verificador.Liberar();
    Avisar(MensajeSinReconocedor(codigo), "Error");
    return false;
  }
  // Without the verifier there is nothing to say about the sounds: the practice cannot run.
  if (!verificador.Inicializado()) {
    reconocedor.Liberar();
    Avisar("No se ha podido cargar el verificador de sonidos (c\xF3" "digo " +
               std::to_string(codigoUV) + ").\nSin \xE9l no se pueden se\xF1" "alar los sonidos.",
           "Error");
    return false;
  }
  reconocedor.PrepararAdaptacion(kFicheroParametros, kFicheroAudio);
  // Starts with no grammar active; Escuchar turns on the one it needs.
  reconocedor.DesactivarGramaticas();
  return true;
}

int CPractica::Escuchar(int n, bool decirAntes) {
  if (n < 0 || n >= int(elementos.size())) return 0;
  // The previous turn is stopped before the active grammar changes, so no listening is under way
  // during the switch. A return of 0 means that no turn was started.
  hilo.DetenerHilo();
  if (!reconocedor.ActivarGramatica(n, true)) return 0;
  PeticionTurno p;
  p.gramatica = n;
  p.texto = decirAntes ? elementos[std::size_t(n)].texto : std::string();
  p.modoPlant = "audio";
  return hilo.Iniciar(std::move(p));
}

void CPractica::Decir(int n) {
  if (n < 0 || n >= int(elementos.size())) return;
  PeticionTurno p;
  p.texto = elementos[std::size_t(n)].texto;
  p.modoPlant = "audio";
  // A turn that only speaks, so no grammar is chosen for it.
  p.soloHablar = true;
  hilo.Iniciar(std::move(p));
}

// Judges the sentence heard for item n. Early returns give a judgement that is not valid, with
// codigo set when the verifier itself failed. The recording is loaded before those checks, so
// audio belongs to this attempt even when it cannot be judged.
JuicioPractica CPractica::Juzgar(int n, const std::string &frase) {
  audio.clear();
  {
    std::ifstream f(RutaNativa(kFicheroAudio), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // Samples are two bytes long; an odd last byte is dropped.
    audio.resize(bytes.size() / 2);
    std::copy_n(bytes.data(), audio.size() * 2, reinterpret_cast<char *>(audio.data()));
  }
  JuicioPractica j;
  if (n < 0 || n >= int(elementos.size()) || !TienePalabraConFonemas(frase)) return j;
  // Variant words become the asked word for the verifier; what they changed is kept.
  std::vector<const VariantePractica *> oidas;
  std::string verificada;
  for (const auto &w : PalabrasPractica(frase)) {
    // "casaqxaa" is handed to the verifier as "casa", so its scores measure the word that was
    // asked for; the sound actually heard returns later through oido.
    std::string palabra = w;
    for (const auto &v : variantes[std::size_t(n)])
      if (v.nombre == w) {
        oidas.push_back(&v);
        palabra = PalabrasPractica(elementos[std::size_t(n)].texto)[std::size_t(v.palabra)];
      }
    verificada += palabra + " ";
  }
  try {
    EscribirFraseVerificacion(verificada);
  } catch (const ErrorArchivo &) {
    return j;
  }
  if (const int codigo = verificador.Verificar(); codigo != 0) {
    j.codigo = codigo;
    return j;
  }
  const ContextoUV &uv = verificador.Contexto();
  if (!uv.resultado) return j;
  // The first marks come from the scores alone. They are set again below because oido and the gop
  // values, added in between, can change them.
  j = JuzgarPractica(*uv.resultado, uv.vocabulario, uv.unidades,
                     PalabrasPractica(elementos[std::size_t(n)].texto));
  if (!j.valido) return j;
  for (const VariantePractica *v : oidas)
    if (std::size_t(v->palabra) < j.palabras.size() &&
        std::size_t(v->sonido) < j.palabras[std::size_t(v->palabra)].sonidos.size())
      j.palabras[std::size_t(v->palabra)].sonidos[std::size_t(v->sonido)].oido = v->dicho;
  PuntuarVariantes(uv, variantes[std::size_t(n)], j);
  Marcar(j);
  // The verifier's own decision is kept beside the marks and does not alter them; Aceptado() looks
  // at the marks.
  j.verificado = verificador.Decision() == Juicio::Aceptada;
  return j;
}

void CPractica::Liberar() {
  // The turn thread goes first, since it uses the recogniser released next.
  hilo.DetenerHilo();
  reconocedor.Liberar();
  verificador.Liberar();
}

}  // namespace quorvel
