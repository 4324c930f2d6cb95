/*
 * Trains the acoustic models from a manifest of recordings, measures them on held-out utterances
 * and refines them by frame discrimination. Loading turns each manifest line into phones and
 * features; training then alternates an alignment pass over the corpus with a re-estimation, going
 * from phones to sub-phoneme units to growing mixtures, and keeps the model with the fewest
 * held-out errors. Utterances are addressed by their position in the corpus, and a rejected one is
 * only marked inactive, so index lists must be rebuilt after a rejection. Parallel work writes to
 * per-thread or per-utterance slots that are merged after the threads have joined.
 */
#include "entrenador.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "rasgos.h"
#include "unidades.h"
#include "wav.h"

namespace entrenador {

// Hashes the path and the position into a repeatable warp factor, so the same manifest gives the
// same features on every run. The top 53 bits of the hash become u in [0, 1), which maps to 1 ±
// porciento/100: with porciento 10 and u 0.75 the factor is 1 + 0.1 * 0.5 = 1.05. With porciento 0
// it is exactly 1.
float deformacion_vtlp(const std::string &ruta, int lugar, int porciento) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(lugar);
  for (unsigned char c : ruta) h = (h ^ c) * 1099511628211ull;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  const double u = static_cast<double>(h >> 11) / 9007199254740992.0;  // [0, 1)
  return static_cast<float>(1.0 + porciento / 100.0 * (2.0 * u - 1.0));
}
namespace {

// Runs fn(hilo, i) for i in [0, n); thread h takes items h, h + hilos, ... so that what each
// thread accumulates, and the order in which the totals are summed, never depends on timing.
template <typename F>
void en_paralelo(int n, int hilos, F fn) {
  // At least one thread runs even for n = 0, where it does nothing, and never more threads than
  // items. A positive `hilos` is not raised here, so callers may index per-thread arrays of that
  // size with h. With n = 10 and 4 threads, thread 1 takes items 1, 5 and 9.
  hilos = std::max(1, std::min(hilos, n));
  std::vector<std::thread> ts;
  for (int h = 0; h < hilos; ++h) {
    // h, n and hilos are copied because h changes as the loop goes on; fn can be taken by
    // reference because the joins below come before the return.
    ts.emplace_back([=, &fn] {
      for (int i = h; i < n; i += hilos) fn(h, i);
    });
  }
  for (auto &t : ts) t.join();
}

// Progress line on stderr, shared by the threads of one parallel loop. The counter is atomic, so
// each step gets its own number and a given count is printed by one thread only: every 50th step
// and the last, which also ends the line.
class Marcador {
 public:
  Marcador(std::string etiqueta, int total, bool silencioso)
      : etiqueta_(std::move(etiqueta)), total_(std::max(total, 1)), silencioso_(silencioso) {}
  void paso() {
    const int h = ++hechos_;
    if (silencioso_ || (h % 50 && h != total_)) return;
    std::fprintf(stderr, "\r  %-34s %6d/%-6d", etiqueta_.c_str(), h, total_);
    if (h == total_) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  }

 private:
  std::string etiqueta_;
  int total_;
  bool silencioso_;
  std::atomic<int> hechos_{0};
};

// `fmt` is used as a printf format and may hold at most two %s; arguments it does not use are
// ignored.
void aviso(const Opciones &op, const char *fmt, const std::string &a = "",
           const std::string &b = "") {
  if (!op.silencioso) std::fprintf(stderr, fmt, a.c_str(), b.c_str());
}

// Returns positions in ascending order rather than copies. The list is a snapshot: it does not
// follow later changes to `activo`.
std::vector<int> indices(const std::vector<Enunciado> &c, const char *conjunto) {
  std::vector<int> r;
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].activo && c[i].conjunto == conjunto) r.push_back(static_cast<int>(i));
  }
  return r;
}

// Phone state (entry, middle, exit) matching each sub-phoneme state; -1 for the others.
std::vector<int> estados_de_fonema(const ConjuntoModelos &m) {
  // The unit's name, between slashes, tells which part of the phone it covers. For p = "a",
  // "/s<a/" (text after '<' is p) takes the entry state, "/a>s/" (text before '>' is p) the exit
  // state and "/a/" the middle one.
  std::vector<int> r(m.estados.size(), -1);
  for (const auto &p : kFonemas) {
    const auto &pe = m.unidades[m.buscar(p)].estados;
    for (const auto &u : m.unidades) {
      const std::string &n = u.nombre;
      if (n.size() < 3 || n.front() != '/' || n.back() != '/') continue;
      const std::string dentro = n.substr(1, n.size() - 2);
      const auto menor = dentro.find('<'), mayor = dentro.find('>');
      if (menor != std::string::npos && dentro.substr(menor + 1) == p) r[u.estados[0]] = pe[0];
      else if (mayor != std::string::npos && dentro.substr(0, mayor) == p) r[u.estados[0]] = pe[2];
      else if (menor == std::string::npos && mayor == std::string::npos && dentro == p)
        r[u.estados[0]] = pe[1];
    }
  }
  return r;
}

// Result of one pass. The totals cover only the utterances that aligned; the vectors are indexed
// by corpus position, not by place in the list of used utterances, which is what lets rechazar
// look them up directly.
struct Pasada {
  double log_vero = 0;
  double tramas = 0;
  std::vector<double> ll_trama;  // per utterance, NaN when it did not align
  std::vector<int> racha_maxima;  // longest stay on one speech node, per utterance
};

// One Viterbi pass over the training set; statistics go to `total`.
Pasada pasada(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
              const std::vector<int> &usar, Topologia top, const std::vector<int> &de_fonema,
              const Opciones &op, Acumuladores &total, const std::string &etiqueta) {
  const int hilos = std::max(1, op.hilos);
  // Each thread adds to its own accumulators and emission cache, and writes only the slots of its
  // own utterances in `p`, so the loop needs no lock.
  std::vector<Acumuladores> acs(hilos, Acumuladores(m));
  std::vector<CacheEmisiones> caches(hilos);
  Pasada p;
  p.ll_trama.assign(corpus.size(), NAN);
  p.racha_maxima.assign(corpus.size(), 0);
  Marcador marca(etiqueta, static_cast<int>(usar.size()), op.silencioso);
  const int s_unidad = m.buscar("S"), a_unidad = m.buscar("#");
  const int est_s = m.unidades[s_unidad].estados[0], est_a = m.unidades[a_unidad].estados[0];
  en_paralelo(static_cast<int>(usar.size()), hilos, [&](int h, int k) {
    const Enunciado &e = corpus[usar[k]];
    Grafo g = construir_grafo(m, e.fonemas, top);
    caches[h].reiniciar(e.tramas, static_cast<int>(m.estados.size()));
    Alineamiento al;
    if (alinear(m, g, e.obs.data(), e.tramas, caches[h], al)) {
      p.ll_trama[usar[k]] = al.log_vero / e.tramas;
      int racha = 0;
      for (int t = 0; t < e.tramas; ++t) {
        const Nodo &nd = g.nodos[al.nodo[t]];
        const float *x = e.obs.data() + static_cast<size_t>(t) * kDim;
        acs[h].anadir_trama(m, nd.estado, x);
        // With a phone map the frame counts twice, for the sub-phoneme state and for its phone
        // state. This keeps the phone states trained while only sub-phoneme units are aligned, and
        // atar_raros depends on them. With a map of -1 each frame counts once.
        if (de_fonema[nd.estado] >= 0) acs[h].anadir_trama(m, de_fonema[nd.estado], x);
        // A run ends at the last frame or when the next frame is on another node. Nodes are
        // compared, not states, so two neighbouring nodes with the same state give two visits:
        // nodes 3, 3, 3, 4 give a run of 3 and then a new one.
        const bool fin_racha = t + 1 == e.tramas || al.nodo[t + 1] != al.nodo[t];
        ++racha;
        if (fin_racha) {
          // A node without a loop lasts one frame by construction, so its length says nothing
          // about how long the state is held and is not recorded as a visit.
          if (nd.bucle) {
            acs[h].anadir_visita(nd.estado, racha);
            if (de_fonema[nd.estado] >= 0) acs[h].anadir_visita(de_fonema[nd.estado], racha);
          }
          // Silence may rightly last long, so "S" and "#" do not count towards the longest run,
          // which rechazar uses to spot text that does not fit.
          if (nd.estado != est_s && nd.estado != est_a)
            p.racha_maxima[usar[k]] = std::max(p.racha_maxima[usar[k]], racha);
          racha = 0;
        }
      }
    }
    marca.paso();
  });
  total = Acumuladores(m);
  for (auto &a : acs) total.sumar(a);
  // Turns the per-frame means back into totals, so long utterances weigh more: -60 over 200 frames
  // adds -12000. Summing here, after the join and in list order, keeps the result independent of
  // thread timing.
  for (int i : usar) {
    if (!std::isnan(p.ll_trama[i])) {
      p.log_vero += p.ll_trama[i] * corpus[i].tramas;
      p.tramas += corpus[i].tramas;
    }
  }
  return p;
}

// Flat start: silence outside the energetic part, the rest spread evenly over the chain.
void inicio_uniforme(ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
                     const std::vector<int> &usar) {
  Acumuladores a(m);
  for (int i : usar) {
    const Enunciado &e = corpus[i];
    Grafo g = construir_grafo(m, e.fonemas, Topologia::Fonemas);
    if (g.nodos.empty()) continue;
    std::vector<float> en(e.energia.begin(), e.energia.end());
    // The noise floor is the 10th percentile of the frame energies and the peak the 98th, so a few
    // clicks or dropouts do not set the threshold. With a floor of 2 and a peak of 12 it is 2 +
    // 0.35 * 10 = 5.5.
    std::sort(en.begin(), en.end());
    const float suelo = en[en.size() / 10], pico = en[en.size() * 98 / 100];
    const float umbral = suelo + 0.35f * (pico - suelo);
    // Speech is [ini, fin), trimmed only from the two ends; quiet frames between words stay inside
    // it and are spread over the word nodes.
    int ini = 0, fin = e.tramas;
    while (ini < e.tramas && e.energia[ini] < umbral) ++ini;
    while (fin > ini && e.energia[fin - 1] < umbral) --fin;
    // Node 0 is the opening "S", and the last two are the closing "S" and its optional "#", hence
    // the range 1 to n - 3. Optional nodes get no frames at this stage.
    std::vector<int> cadena;  // required nodes between the two "S"
    const int n = static_cast<int>(g.nodos.size());
    for (int k = 1; k < n - 2; ++k) {
      if (!g.nodos[k].opcional) cadena.push_back(k);
    }
    const int r = static_cast<int>(cadena.size());
    // With fewer speech frames than required nodes some would get no frame at all, so the
    // utterance is left out of the flat start. It stays active for the later passes.
    if (fin - ini < r || r == 0) continue;
    // Integer division gives each node an almost equal, ordered share. For 10 speech frames and 4
    // nodes the indices are 0 0 0 1 1 2 2 2 3 3; the last one stays below r because t - ini is
    // less than fin - ini.
    for (int t = 0; t < e.tramas; ++t) {
      int nodo;
      if (t < ini) nodo = 0;
      else if (t >= fin) nodo = n - 2;
      else nodo = cadena[static_cast<size_t>(t - ini) * r / (fin - ini)];
      a.anadir_trama(m, g.nodos[nodo].estado, e.obs.data() + static_cast<size_t>(t) * kDim);
    }
  }
  reestimar(m, a, 1.0);
}

// Takes a copy because nth_element reorders it. For an even count the upper middle value is
// returned, not an average: {1, 2, 3, 4} gives 3.
double mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Utterances whose text does not fit their audio: no alignment, a likelihood far below the
// others of the same source, or one phone state held for more than 0.6 s.
int rechazar(std::vector<Enunciado> &corpus, const std::vector<int> &usar, const Pasada &p) {
  // The source is the part of `locutor` before the first ':', or the whole text when there is
  // none.
  std::map<std::string, std::vector<double>> por_fuente;
  auto fuente = [](const Enunciado &e) { return e.locutor.substr(0, e.locutor.find(':')); };
  for (int i : usar) {
    if (!std::isnan(p.ll_trama[i])) por_fuente[fuente(corpus[i])].push_back(p.ll_trama[i]);
  }
  std::map<std::string, double> umbral;
  for (auto &[f, v] : por_fuente) {
    const double med = mediana(v);
    std::vector<double> desv;
    for (double x : v) desv.push_back(std::fabs(x - med));
    // The median absolute deviation times 1.4826 estimates the standard deviation of normal data
    // while ignoring outliers. With a median of -60 and a deviation of 2, the limit is -60 - 3.5 *
    // 1.4826 * 2, about -70.4. When all values are equal the limit is the median itself, and the
    // strict comparison below keeps them.
    umbral[f] = med - 3.5 * 1.4826 * mediana(desv);
  }
  int rechazados = 0;
  for (int i : usar) {
    const double ll = p.ll_trama[i];
    if (std::isnan(ll) || ll < umbral[fuente(corpus[i])] || p.racha_maxima[i] > 60) {
      // The utterance stays in the corpus so that positions held elsewhere remain valid; callers
      // refresh their index lists afterwards.
      corpus[i].activo = false;
      ++rechazados;
    }
  }
  return rechazados;
}

std::vector<double> tramas_por_unidad(const ConjuntoModelos &m, const Acumuladores &a) {
  std::vector<double> r(m.unidades.size(), 0.0);
  for (size_t u = 0; u < m.unidades.size(); ++u) {
    for (int s : m.unidades[u].estados) r[u] += a.ocupacion[s];
  }
  return r;
}

// Plain prefix test: an empty prefix matches every speaker, and an empty list matches none.
bool con_seseo(const std::string &locutor, const std::vector<std::string> &prefijos) {
  for (const auto &p : prefijos) {
    if (locutor.compare(0, p.size(), p) == 0) return true;
  }
  return false;
}

}  // namespace

bool cargar_corpus(const std::string &manifiesto, const Opciones &op,
                   std::vector<Enunciado> &corpus, std::string &error) {
  std::ifstream in(manifiesto);
  if (!in) {
    error = "no se puede abrir el manifiesto " + manifiesto;
    return false;
  }
  corpus.clear();
  std::map<std::string, std::vector<std::string>> transcritas;
  std::string linea;
  int sin_transcripcion = 0;
  while (std::getline(in, linea)) {
    std::vector<std::string> campos;
    std::stringstream ss(linea);
    std::string c;
    while (std::getline(ss, c, '\t')) campos.push_back(c);
    // A line holds path, set, speaker and text, separated by tabs. Lines with another number of
    // fields are skipped without being counted, including those whose text is empty, since getline
    // yields no field after a final tab.
    if (campos.size() != 4) continue;
    Enunciado e;
    e.ruta = campos[0];
    e.conjunto = campos[1];
    e.locutor = campos[2];
    e.texto = campos[3];
    std::istringstream pal(e.texto);
    std::string w;
    bool ok = true;
    while (pal >> w) {
      // Each distinct word is transcribed once. A failure is remembered as an empty list, which
      // makes every utterance with that word unusable.
      auto it = transcritas.find(w);
      if (it == transcritas.end()) {
        std::vector<std::string> f;
        std::string err;
        if (!fonemas_de_palabra(w, f, err)) f.clear();
        it = transcritas.emplace(w, f).first;
      }
      if (it->second.empty()) ok = false;
      e.fonemas.push_back(it->second);
    }
    if (!ok || e.fonemas.empty()) {
      ++sin_transcripcion;
      continue;
    }
    if (con_seseo(e.locutor, op.seseo)) {
      // Works on the utterance's own copy of the phones; the shared word table keeps "T" for the
      // other speakers.
      for (auto &f : e.fonemas) std::replace(f.begin(), f.end(), std::string("T"), std::string("s"));
    }
    corpus.push_back(std::move(e));
  }
  Marcador marca("rasgos", static_cast<int>(corpus.size()), op.silencioso);
  std::vector<std::string> errores(corpus.size());
  // Each call touches only its own utterance and error slot, so the corpus must not grow or shrink
  // while this runs.
  en_paralelo(static_cast<int>(corpus.size()), op.hilos, [&](int, int i) {
    Enunciado &e = corpus[i];
    Audio audio;
    Rasgos r;
    // A copy per utterance, so one recording's warp does not reach the next. Only training
    // utterances are warped, and the factor depends on the position i too: the same file listed
    // twice gets two different draws.
    Banda banda = op.banda;
    if (op.vtlp > 0 && e.conjunto == "entrenamiento")
      banda.deformacion = deformacion_vtlp(e.ruta, i, op.vtlp);
    // A recogniser's parameter file (what a game kept of an accepted answer) or a recording.
    const bool prm = e.ruta.size() > 4 && e.ruta.compare(e.ruta.size() - 4, 4, ".prm") == 0;
    if (prm ? !leer_parametros(e.ruta, r, errores[i])
            : !leer_wav(e.ruta, audio, errores[i]) || !calcular_rasgos(audio, r, errores[i], banda)) {
      e.activo = false;
    } else {
      e.obs = std::move(r.obs);
      e.energia = std::move(r.energia);
      e.tramas = r.tramas;
    }
    marca.paso();
  });
  int sin_audio = 0;
  for (size_t i = 0; i < corpus.size(); ++i) {
    if (!corpus[i].activo) {
      if (++sin_audio <= 5) aviso(op, "  descartado: %s\n", errores[i]);
    }
  }
  if (!op.silencioso && (sin_audio || sin_transcripcion)) {
    std::fprintf(stderr, "  %d sin audio utilizable, %d sin transcripcion\n", sin_audio,
                 sin_transcripcion);
  }
  if (indices(corpus, "entrenamiento").empty() && indices(corpus, "evaluacion").empty()) {
    error = "el manifiesto no tiene enunciados utilizables";
    return false;
  }
  return true;
}

// Gives each one-state unit with too few frames the parameters of its phone state, and returns for
// every unit the unit whose model it uses. If units 40 and 57 are both rare and fall on the same
// phone state, both map to 40; a unit with enough data maps to itself.
std::vector<int> atar_raros(ConjuntoModelos &m, const std::vector<double> &tramas_unidad,
                            double min_tramas) {
  const std::vector<int> de_fonema = estados_de_fonema(m);
  std::vector<int> mapa(m.unidades.size());
  std::map<int, int> representante;  // phone state -> first rare unit tied to it
  for (size_t u = 0; u < m.unidades.size(); ++u) {
    mapa[u] = static_cast<int>(u);
    const Unidad &un = m.unidades[u];
    if (un.estados.size() != 1) continue;
    const int s = un.estados[0];
    if (de_fonema[s] < 0 || tramas_unidad[u] >= min_tramas) continue;
    // The parameters are copied, not shared, so the next pass gathers this state's own frames
    // again and the tie is decided afresh.
    m.estados[s] = m.estados[de_fonema[s]];
    auto it = representante.emplace(de_fonema[s], static_cast<int>(u)).first;
    mapa[u] = it->second;
  }
  m.preparar();
  return mapa;
}

// Returns the index of the best-scoring candidate, the first one on a tie, or -1 when none aligns.
// The cache must already be reset for this utterance; emissions depend only on state and frame, so
// the candidates share them.
int reconocer(const ConjuntoModelos &m, const Enunciado &e, const std::vector<Grafo> &candidatos,
              CacheEmisiones &cache) {
  // Far wider than any gap between competing paths of one utterance (tens of nats).
  constexpr double kHaz = 2000.0;
  int mejor = -1;
  double mejor_ll = -INFINITY;
  for (size_t c = 0; c < candidatos.size(); ++c) {
    Alineamiento al;
    if (alinear(m, candidatos[c], e.obs.data(), e.tramas, cache, al, false, kHaz) &&
        al.log_vero > mejor_ll) {
      mejor_ll = al.log_vero;
      mejor = static_cast<int>(c);
    }
  }
  return mejor;
}

Cifras evaluar(const ConjuntoModelos &m, const std::vector<Enunciado> &corpus,
               const Opciones &op) {
  Cifras c;
  const std::vector<int> ev = indices(corpus, "evaluacion");
  // Candidates: every one-word text of the corpus (both sets: the words a grammar might
  // offer), and every held-out sentence.
  std::vector<Texto> palabras, frases;
  // Texts are compared by their phones, so words that sound alike become one candidate and cannot
  // be mistaken for each other.
  auto anadir = [](std::vector<Texto> &v, const Texto &t) {
    if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
  };
  for (const auto &e : corpus) {
    if (e.activo && e.fonemas.size() == 1) anadir(palabras, e.fonemas);
  }
  for (int i : ev) {
    if (corpus[i].fonemas.size() > 1) anadir(frases, corpus[i].fonemas);
  }
  std::vector<Grafo> grafos_p, grafos_f;
  for (const auto &t : palabras) grafos_p.push_back(construir_grafo(m, t, Topologia::Subfonemas));
  for (const auto &t : frases) grafos_f.push_back(construir_grafo(m, t, Topologia::Subfonemas));
  const int hilos = std::max(1, op.hilos);
  std::vector<CacheEmisiones> caches(hilos);
  std::vector<double> ll(ev.size(), NAN);
  // One int per utterance rather than a vector<bool>, whose packed elements threads could not
  // write independently.
  std::vector<int> acierto(ev.size(), -1);
  Marcador marca("evaluacion", static_cast<int>(ev.size()), op.silencioso);
  en_paralelo(static_cast<int>(ev.size()), hilos, [&](int h, int k) {
    const Enunciado &e = corpus[ev[k]];
    caches[h].reiniciar(e.tramas, static_cast<int>(m.estados.size()));
    Grafo g = construir_grafo(m, e.fonemas, Topologia::Subfonemas);
    Alineamiento al;
    // Scores the true text for the likelihood figure, apart from the recognition below, which
    // reuses the emissions cached here.
    if (alinear(m, g, e.obs.data(), e.tramas, caches[h], al, false)) ll[k] = al.log_vero;
    const bool sola = e.fonemas.size() == 1;
    const auto &cand = sola ? palabras : frases;
    const int r = reconocer(m, e, sola ? grafos_p : grafos_f, caches[h]);
    acierto[k] = r >= 0 && cand[r] == e.fonemas ? 1 : 0;
    marca.paso();
  });
  double suma = 0, tramas = 0;
  int bien_p = 0, bien_f = 0, bien_h = 0;
  for (size_t k = 0; k < ev.size(); ++k) {
    const Enunciado &e = corpus[ev[k]];
    if (!std::isnan(ll[k])) {
      suma += ll[k];
      tramas += e.tramas;
    }
    if (e.fonemas.size() == 1) {
      bien_p += acierto[k];
      ++c.palabras_evaluadas;
    } else {
      bien_f += acierto[k];
      ++c.frases_evaluadas;
      // rfind limited to position 0 is a prefix test; only sentences whose speaker does not start
      // with "sint:" enter the human figures.
      if (e.locutor.rfind("sint:", 0) != 0) {
        bien_h += acierto[k];
        ++c.frases_humanas;
      }
    }
  }
  c.log_vero_trama = tramas > 0 ? suma / tramas : 0;
  c.candidatos = static_cast<int>(palabras.size());
  c.candidatas_frases = static_cast<int>(frases.size());
  c.acierto_palabras = c.palabras_evaluadas ? 100.0 * bien_p / c.palabras_evaluadas : 0;
  c.acierto_frases = c.frases_evaluadas ? 100.0 * bien_f / c.frases_evaluadas : 0;
  c.acierto_frases_humanas = c.frases_humanas ? 100.0 * bien_h / c.frases_humanas : 0;
  return c;
}

// Refines `m` in place: each pass aligns the corpus with the current models, shares the same
// frames among all competing states, and moves the Gaussians by the difference. It also marks
// ill-fitting utterances inactive in `corpus`.
bool discriminar(ConjuntoModelos &m, std::vector<Enunciado> &corpus, const Opciones &op,
                 const OpcionesDiscriminativas &od, std::string &error) {
  std::vector<int> ent = indices(corpus, "entrenamiento");
  if (ent.empty()) {
    error = "no hay enunciados de entrenamiento";
    return false;
  }
  // Every state a word's units may visit competes; the phones' own models do not (the
  // recogniser reaches a phone's state only through the contexts that share it).
  std::vector<int> modelo(m.estados.size(), -1);
  // The order matters: every unit's states are enabled first, then those of the phones are
  // disabled.
  for (const auto &u : m.unidades) {
    for (int s : u.estados) modelo[s] = s;
  }
  for (const auto &p : kFonemas) {
    const int u = m.buscar(p);
    if (u < 0) continue;
    for (int s : m.unidades[u].estados) modelo[s] = -1;
  }
  const std::vector<int> ninguno(m.estados.size(), -1);
  const int hilos = std::max(1, op.hilos);
  {
    // The training left out the utterances whose text does not fit their audio: so does this.
    Acumuladores a(m);
    const Pasada p = pasada(m, corpus, ent, Topologia::Subfonemas, ninguno, op, a,
                            "discriminacion, alineamiento");
    const int rechazados = rechazar(corpus, ent, p);
    ent = indices(corpus, "entrenamiento");
    if (!op.silencioso)
      std::fprintf(stderr, "  %d enunciados rechazados, %zu en uso\n", rechazados, ent.size());
    if (ent.empty()) {
      error = "ningun enunciado de entrenamiento se alinea con su texto";
      return false;
    }
  }
  for (int it = 1; it <= od.iteraciones; ++it) {
    char etiqueta[64];
    std::snprintf(etiqueta, sizeof etiqueta, "discriminacion, pasada %d/%d", it, od.iteraciones);
    Acumuladores num(m);
    const Pasada p = pasada(m, corpus, ent, Topologia::Subfonemas, ninguno, op, num, etiqueta);
    if (p.tramas <= 0) {
      error = "ningun enunciado de entrenamiento se alinea con su texto";
      return false;
    }
    const Competencia c = competencia(modelo, num.ocupacion);
    // Competition statistics are gathered per thread, then summed in thread order. The scratch
    // buffers live outside the loop body so that each thread reuses its own.
    std::vector<Acumuladores> dens(hilos, Acumuladores(m));
    std::vector<std::vector<float>> trabajos(hilos);
    std::snprintf(etiqueta, sizeof etiqueta, "discriminacion, competencia %d/%d", it,
                  od.iteraciones);
    Marcador marca(etiqueta, static_cast<int>(ent.size()), op.silencioso);
    en_paralelo(static_cast<int>(ent.size()), hilos, [&](int h, int k) {
      const Enunciado &e = corpus[ent[k]];
      // Only what the aligned statistics hold: an utterance that did not align is left out.
      if (!std::isnan(p.ll_trama[ent[k]]))
        acumular_competencia(m, c, od.escala, e.obs.data(), e.tramas, dens[h], trabajos[h]);
      marca.paso();
    });
    Acumuladores den(m);
    for (const auto &d : dens) den.sumar(d);
    const int movidas = reestimar_discriminativo(m, c, num, den, od);
    if (!op.silencioso)
      std::fprintf(stderr, "  log-verosimilitud media por trama %.3f; %zu modelos en competencia, "
                   "%d gaussianas movidas\n", p.log_vero / p.tramas, c.estados.size(), movidas);
  }
  return true;
}

bool entrenar(std::vector<Enunciado> &corpus, const Opciones &op, Resultado &res,
              std::string &error) {
  std::vector<int> ent = indices(corpus, "entrenamiento");
  if (ent.empty()) {
    error = "no hay enunciados de entrenamiento";
    return false;
  }
  ConjuntoModelos m;
  {
    std::vector<const std::vector<float> *> todos;
    for (int i : ent) todos.push_back(&corpus[i].obs);
    Gaussiana g;
    // Every state starts from one Gaussian with the mean and variance of all training frames. The
    // variance floor is a fraction of that global variance: a fraction of 0.01 and a variance of 4
    // give 0.04.
    estadisticas_globales(todos, g.media, g.var);
    for (int d = 0; d < kDim; ++d)
      m.var_minima[d] = static_cast<float>(op.var_minima_relativa) * g.var[d];
    crear_inventario(m, g);
  }
  const std::vector<int> ninguno(m.estados.size(), -1);
  const std::vector<int> de_fonema = estados_de_fonema(m);
  auto etiqueta = [](const char *etapa, int i, int n) {
    char b[64];
    std::snprintf(b, sizeof b, "%s %d/%d", etapa, i, n);
    return std::string(b);
  };
  auto informe = [&](const char *etapa, const Pasada &p) {
    if (!op.silencioso)
      std::fprintf(stderr, "  %s: log-verosimilitud media por trama %.3f\n", etapa,
                   p.tramas > 0 ? p.log_vero / p.tramas : 0.0);
  };

  // 1. Phones, flat start.
  aviso(op, "fonemas: inicio uniforme\n");
  inicio_uniforme(m, corpus, ent);
  // Outlives the loops on purpose: each pass overwrites it, and dividir_mezclas later needs the
  // statistics of the latest one.
  Acumuladores a(m);
  Pasada p;
  for (int it = 1; it <= op.iter_fonemas; ++it) {
    p = pasada(m, corpus, ent, Topologia::Fonemas, ninguno, op, a,
               etiqueta("fonemas, pasada", it, op.iter_fonemas));
    reestimar(m, a, 1.0);
    informe("fonemas", p);
  }
  // Judged on the last phone pass, when the models are good enough to tell a bad text from a bad
  // model.
  res.rechazados = rechazar(corpus, ent, p);
  ent = indices(corpus, "entrenamiento");
  if (ent.empty()) {
    error = "ningun enunciado de entrenamiento se alinea con su texto";
    return false;
  }

  // 2. Sub-phoneme units, seeded from the phone states.
  for (size_t s = 0; s < m.estados.size(); ++s) {
    // Each sub-phoneme unit starts from the trained part of the phone it covers, so the first
    // sub-phoneme alignment does not begin from the global average.
    if (de_fonema[s] >= 0) m.estados[s] = m.estados[de_fonema[s]];
  }
  m.preparar();
  std::vector<int> mapa;
  for (int it = 1; it <= op.iter_subfonemas; ++it) {
    p = pasada(m, corpus, ent, Topologia::Subfonemas, de_fonema, op, a,
               etiqueta("subfonemas, pasada", it, op.iter_subfonemas));
    // Re-estimation comes before tying, so rare units copy the phone states as updated by this
    // same pass.
    reestimar(m, a, op.min_tramas_contexto);
    mapa = atar_raros(m, tramas_por_unidad(m, a), op.min_tramas_contexto);
    informe("subfonemas", p);
  }
  auto guardar_si_mejor = [&](int k) {
    Cifras c = evaluar(m, corpus, op);
    c.gauss = k;
    // Added before the comparison, so a size of 1 marks the first model, which is always kept.
    // This relies on `res.por_mezclas` being empty when entrenar is called.
    res.por_mezclas.push_back(c);
    if (!op.silencioso)
      std::fprintf(stderr, "  %d gaussianas: palabras %.1f %%, frases %.1f %% (humanas %.1f %%), "
                   "log-verosimilitud %.3f\n", k, c.acierto_palabras, c.acierto_frases,
                   c.acierto_frases_humanas, c.log_vero_trama);
    // Errors count, word and sentence tasks alike; the likelihood only breaks ties.
    auto errores = [](const Cifras &x) {
      // Percent wrong times count is 100 times the number of errors: 90 % of 50 words and 80 % of
      // 20 sentences give 500 + 400 = 900, nine errors. The 1e-9 margin below absorbs rounding in
      // these products.
      return (100.0 - x.acierto_palabras) * x.palabras_evaluadas +
             (100.0 - x.acierto_frases) * x.frases_evaluadas;
    };
    // Without held-out speech nothing can be compared: the last (largest) model is kept.
    const bool sin_evaluacion = c.palabras_evaluadas + c.frases_evaluadas == 0;
    const bool mejor = res.por_mezclas.size() == 1 || sin_evaluacion ||
                       errores(c) < errores(res.mejor) - 1e-9 ||
                       (std::fabs(errores(c) - errores(res.mejor)) < 1e-9 &&
                        c.log_vero_trama > res.mejor.log_vero_trama);
    if (mejor) {
      res.mejor = c;
      // The model and its unit map are saved together, since the map describes the ties of exactly
      // this model. Training goes on from `m` even when this size was not better.
      res.modelos = m;
      res.modelo_de_unidad = mapa;
    }
  };
  guardar_si_mejor(1);

  // 3. Mixtures: double the Gaussians while the data allows and held-out accuracy holds.
  for (int k = 2; k <= op.max_gauss; k *= 2) {
    // The split uses the statistics of the pass before it; pasada then builds new accumulators
    // shaped to the enlarged mixtures. With max_gauss 12 the sizes tried are 2, 4 and 8.
    dividir_mezclas(m, a, k, op.tramas_por_gauss);
    for (int it = 1; it <= op.iter_mezclas; ++it) {
      p = pasada(m, corpus, ent, Topologia::Subfonemas, de_fonema, op, a,
                 etiqueta((std::to_string(k) + " gaussianas, pasada").c_str(), it,
                          op.iter_mezclas));
      reestimar(m, a, op.min_tramas_contexto);
      mapa = atar_raros(m, tramas_por_unidad(m, a), op.min_tramas_contexto);
      informe("mezclas", p);
    }
    guardar_si_mejor(k);
  }

  res.entrenamiento = static_cast<int>(ent.size());
  res.evaluacion = static_cast<int>(indices(corpus, "evaluacion").size());
  // 360000 frames make an hour at 100 frames per second, so 36000 frames add 0.1. Rejected
  // utterances are left out.
  for (const auto &e : corpus) {
    if (!e.activo) continue;
    (e.conjunto == "evaluacion" ? res.horas_evaluacion : res.horas_entrenamiento) +=
        e.tramas / 360000.0;
  }
  return true;
}

}  // namespace entrenador
