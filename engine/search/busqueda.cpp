#include "busqueda.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "verosimilitud.h"

namespace sendrel {

namespace {
// Start value of every running maximum (best scores of a frame, best final state, best end
// node). Path scores fall by tens per frame, so after some minutes of speech every real score is
// below any fixed start value such as -1e6: every path would then look pruned and no end would
// be found. The lowest float is below every score.
constexpr float kSinPuntuacion = std::numeric_limits<float>::lowest();
}  // namespace

// ---------------------------------------------------------------------------------------------
// Pool of word links

PoolTrazas::~PoolTrazas() {
  for (Traza *b : bloques_) delete[] b;
}

Traza *PoolTrazas::nueva(Traza *anterior, int nodo, float puntuacion, int trama) {
  if (!libre_) {
    Traza *b = new Traza[kBloque];
    std::memset(b, 0, sizeof(Traza) * kBloque);
    for (int i = kBloque - 1; i >= 0; --i) {
      b[i].siguiente_libre = libre_;
      libre_ = &b[i];
    }
    bloques_.push_back(b);
  }
  Traza *t = libre_;
  libre_ = t->siguiente_libre;
  *t = Traza{anterior, nodo, puntuacion, trama, 0, 0, nullptr, 1};
  ++vivas_;
  return t;
}

void PoolTrazas::liberar(Traza *t) {
  t->viva = 0;
  t->siguiente_libre = libre_;
  libre_ = t;
  --vivas_;
}

void PoolTrazas::vaciar() {
  libre_ = nullptr;
  for (Traza *b : bloques_) {
    for (int i = kBloque - 1; i >= 0; --i) {
      b[i].viva = 0;
      b[i].siguiente_libre = libre_;
      libre_ = &b[i];
    }
  }
  vivas_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void BusquedaGramatica::iniciar(RecoInfo *ri, Gramatica *g, bool todos_activos) {
  ri_ = ri;
  g_ = g;
  num_nodos_ = g->num_nodos;
  desplazamiento_.assign(size_t(num_nodos_) + 1, 0);
  candidato_final_.assign(size_t(num_nodos_), 0);
  long total = 0;
  for (int n = 0; n < num_nodos_; ++n) {
    desplazamiento_[n] = int(total);
    const NodoGramatica &nodo = g->nodos[n];
    total += nodo.palabra ? nodo.palabra->num_estados : 0;
    bool fin = nodo.etiqueta && std::strcmp(nodo.etiqueta, "<fin>") == 0;
    for (int k = 0; !fin && k < nodo.num_sucesores; ++k)
      fin = std::strcmp(nodo.sucesores[k].etiqueta, "<fin>") == 0;
    candidato_final_[n] = fin;
  }
  desplazamiento_[num_nodos_] = int(total);
  total_estados_ = total;
  // The word states' transitions and likelihood cells, copied into flat arrays in the order of
  // the flat states, so that the per-frame loops read them in sequence.
  trans_inicio_.assign(size_t(total) + 1, 0);
  trans_destino_.clear();
  trans_log_.clear();
  celda_.assign(size_t(total), nullptr);
  mezcla_.assign(size_t(total), nullptr);
  // A frame gathers at most one cell per flat state: sized here, nothing grows per frame.
  mezclas_.reserve(size_t(total));
  celdas_.reserve(size_t(total));
  valores_.reserve(size_t(total));
  for (int n = 0; n < num_nodos_; ++n) {
    const PalabraVoc *w = g->nodos[n].palabra;
    const int estados = w ? w->num_estados : 0;
    for (int i = 0; i < estados; ++i) {
      const EstadoPalabra &e = w->info_estados[i];
      const size_t plano = size_t(desplazamiento_[n] + i);
      trans_inicio_[plano] = int(trans_destino_.size());
      trans_destino_.insert(trans_destino_.end(), e.sucesores, e.sucesores + e.num_sucesores);
      trans_log_.insert(trans_log_.end(), e.log_trans, e.log_trans + e.num_sucesores);
      celda_[plano] = e.verosimilitud;
      mezcla_[plano] = e.mezcla;
    }
  }
  trans_inicio_[size_t(total)] = int(trans_destino_.size());

  for (Conjunto *c : {&a_, &b_}) {
    c->puntuacion.assign(size_t(total), -10000.0f);
    c->traza.assign(size_t(total), nullptr);
    c->marca.assign(size_t(total), 0);
    c->lista.assign(size_t(total), 0);
    c->num.assign(size_t(num_nodos_), 0);
  }
  en_sig_.assign(size_t(num_nodos_), 0);
  entrada_pendiente_.assign(size_t(num_nodos_), 0);
  entradas_.clear();
  entradas_.reserve(size_t(num_nodos_));
  mejor_arco_.assign(size_t(num_nodos_), kSinPuntuacion);
  for (int n = 0; n < num_nodos_; ++n)
    for (int k = 0; k < g->nodos[n].num_sucesores; ++k)
      mejor_arco_[n] = std::max(mejor_arco_[n], ri->analisis->peso_lenguaje * g->nodos[n].sucesores[k].log_prob);
  marca_slm_.assign(size_t(num_nodos_), 0);
  sello_slm_ = 0;
  activos_.clear();
  activos_sig_.clear();
  activos_.reserve(size_t(num_nodos_));
  activos_sig_.reserve(size_t(num_nodos_));
  pool_.vaciar();

  Traza *raiz = pool_.nueva(nullptr, 0, 0.0f, 0);
  for (int n = 0; n < num_nodos_; ++n) {
    if (!(todos_activos || n == 0)) continue;
    if (!g->nodos[n].palabra || g->nodos[n].palabra->num_estados <= 0) continue;
    activar(a_, n, 0, 0.0f, raiz);
    activos_.push_back(n);
  }
  mejor_previa_ = mejor_actual_ = -10000.0f;
  estados_activos_ = 0;
  gaussianas_ = 0;
  contador_parcial_ = 0;
}

void BusquedaGramatica::liberar() {
  pool_.vaciar();
  for (Conjunto *c : {&a_, &b_}) {
    c->puntuacion = {};
    c->traza = {};
    c->marca = {};
    c->lista = {};
    c->num = {};
  }
  activos_ = {};
  activos_sig_ = {};
  trans_inicio_ = {};
  trans_destino_ = {};
  trans_log_ = {};
  celda_ = {};
  mezcla_ = {};
}

void BusquedaGramatica::activar(Conjunto &c, int n, int estado, float puntuacion, Traza *traza) {
  int i = desplazamiento_[n] + estado;
  c.puntuacion[i] = puntuacion;
  c.traza[i] = traza;
  if (!c.marca[i]) {
    c.marca[i] = 1;
    c.lista[desplazamiento_[n] + c.num[n]++] = estado;
  }
}

void BusquedaGramatica::vaciar(Conjunto &c, const std::vector<int> &nodos) {
  for (int n : nodos) {
    int d = desplazamiento_[n];
    for (int k = 0; k < c.num[n]; ++k) {
      c.marca[d + c.lista[d + k]] = 0;
      c.traza[d + c.lista[d + k]] = nullptr;
    }
    c.num[n] = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Per-frame step

// A word is entered at its state 0 when the new score beats the threshold and whatever already
// waits there. An inactive state 0 is always beaten: its stored start value is no score.
void BusquedaGramatica::entrar_palabra(int s, float f, Traza *anterior, float umbral) {
  if (!(f > umbral)) return;
  const NodoGramatica &destino = g_->nodos[s];
  if (!destino.palabra || destino.palabra->num_estados <= 0) return;
  int i = desplazamiento_[s];
  if (b_.marca[i] && !(f > b_.puntuacion[i])) return;
  // Until crear_trazas_entrada, the state's link slot holds the path before the word.
  activar(b_, s, 0, f, anterior);
  if (!entrada_pendiente_[s]) {
    entrada_pendiente_[s] = 1;
    entradas_.push_back(s);
  }
  if (!en_sig_[s]) {
    en_sig_[s] = 1;
    activos_sig_.push_back(s);
  }
}

// The word link of every node entered in this frame, from its best entry.
void BusquedaGramatica::crear_trazas_entrada(int t) {
  for (int s : entradas_) {
    int i = desplazamiento_[s];
    b_.traza[i] = pool_.nueva(b_.traza[i], s, b_.puntuacion[i], t);
    entrada_pendiente_[s] = 0;
  }
  entradas_.clear();
}

int BusquedaGramatica::mejor_final(int n, float &puntuacion) const {
  const PalabraVoc *w = g_->nodos[n].palabra;
  int mejor = -1;
  puntuacion = kSinPuntuacion;
  if (!w) return -1;
  int d = desplazamiento_[n];
  for (int k = 0; k < w->num_finales; ++k) {
    int e = w->finales[k];
    if (e < 0 || e >= w->num_estados || !a_.marca[d + e]) continue;
    if (a_.puntuacion[d + e] > puntuacion) {
      puntuacion = a_.puntuacion[d + e];
      mejor = e;
    }
  }
  return mejor;
}

// One frame: with a previous frame, the transitions inside words (1) and between words (2) build
// siguiente, which becomes actual (3); then every active state takes the frame's likelihood (4)
// and the sigmoid state penalty (5).
void BusquedaGramatica::paso(const float *x, int t) {
  const AnalisisInfo *an = ri_->analisis;
  const float umbral_estados = mejor_previa_ - float(an->beam);
  const float umbral_palabras = mejor_actual_ - float(an->beam_palabra);
  mejor_previa_ = mejor_actual_ = kSinPuntuacion;

  if (t > 0) {
    activos_sig_.clear();
    transiciones_internas(umbral_estados);
    transiciones_entre_palabras(umbral_palabras);
    crear_trazas_entrada(t);
    siguiente_a_actual();
  }
  observar(x);
  penalizar_estados();
}

// 1. Transitions inside words.
void BusquedaGramatica::transiciones_internas(float umbral_estados) {
  const int *inicio = trans_inicio_.data();
  const int *destino = trans_destino_.data();
  const float *log_trans = trans_log_.data();
  const float *puntuacion = a_.puntuacion.data();
  Traza *const *traza = a_.traza.data();
  float *puntuacion_sig = b_.puntuacion.data();
  Traza **traza_sig = b_.traza.data();
  const uint8_t *marca_sig = b_.marca.data();
  for (int n : activos_) {
    const int d = desplazamiento_[n];
    const int *lista = a_.lista.data() + d;
    const int num = a_.num[n];
    for (int k = 0; k < num; ++k) {
      const int plano = d + lista[k];
      const float sc = puntuacion[plano];
      Traza *tr = traza[plano];
      for (int s = inicio[plano]; s < inicio[plano + 1]; ++s) {
        const float a = sc + log_trans[s];
        if (!(a > umbral_estados)) continue;
        const int j = destino[s];
        const int idx = d + j;
        if (marca_sig[idx]) {
          if (a > puntuacion_sig[idx]) {
            puntuacion_sig[idx] = a;
            traza_sig[idx] = tr;
          }
        } else {
          activar(b_, n, j, a, tr);
          if (!en_sig_[n]) {
            en_sig_[n] = 1;
            activos_sig_.push_back(n);
          }
        }
      }
    }
  }
}

// 2. Transitions between words, from the best final state of every active node.
void BusquedaGramatica::transiciones_entre_palabras(float umbral_palabras) {
  const bool slm = std::strcmp(g_->tipo, "SLM") == 0;
  for (int n : activos_) {
    float sc_fin;
    int e = mejor_final(n, sc_fin);
    if (e < 0) continue;
    Traza *tr = a_.traza[desplazamiento_[n] + e];
    if (slm)
      entrar_desde_slm(n, sc_fin, tr, umbral_palabras);
    else
      entrar_desde_arcos(n, sc_fin, tr, umbral_palabras);
  }
}

// A grammar network: the node's arcs.
void BusquedaGramatica::entrar_desde_arcos(int n, float sc_fin, Traza *tr, float umbral_palabras) {
  const RecoFlags *f = ri_->flags;
  const NodoGramatica &nodo = g_->nodos[n];
  // No arc of this node can beat the threshold: the fan-out is skipped whole.
  if (!(mejor_arco_[n] + sc_fin - f->penal_insercion > umbral_palabras)) return;
  for (int k = 0; k < nodo.num_sucesores; ++k) {
    const Sucesor &s = nodo.sucesores[k];
    float fv = ri_->analisis->peso_lenguaje * s.log_prob + sc_fin - f->penal_insercion;
    entrar_palabra(s.indice, fv, tr, umbral_palabras);
  }
}

// Back-off n-gram network: trigrams with the previous word, bigrams, then every other node
// through the back-off weight.
void BusquedaGramatica::entrar_desde_slm(int n, float sc_fin, Traza *tr, float umbral_palabras) {
  const RecoFlags *f = ri_->flags;
  const NodoGramatica &nodo = g_->nodos[n];
  const float lw = ri_->analisis->peso_lenguaje;
  ++sello_slm_;
  int previo = (tr && tr->anterior) ? tr->anterior->nodo : -1;
  if (previo >= 0 && n != 0) {
    for (int k = 0; k < nodo.num_trigramas; ++k) {
      const Trigrama &tg = nodo.trigramas[k];
      if (tg.anterior != previo || tg.siguiente < 0 || tg.siguiente >= num_nodos_) continue;
      marca_slm_[tg.siguiente] = sello_slm_;
      entrar_palabra(tg.siguiente, sc_fin + lw * tg.log_prob - f->penal_insercion, tr,
                     umbral_palabras);
    }
  }
  float b = 0;
  if (n != 0 && previo >= 0) {
    const NodoGramatica &p = g_->nodos[previo];
    for (int k = 0; k < p.num_bigramas; ++k)
      if (p.bigramas[k].indice == n) {
        b = p.bigramas[k].peso_backoff;
        break;
      }
  }
  for (int k = 0; k < nodo.num_bigramas; ++k) {
    int s = nodo.bigramas[k].indice;
    if (s < 0 || s >= num_nodos_ || marca_slm_[s] == sello_slm_) continue;
    marca_slm_[s] = sello_slm_;
    entrar_palabra(s, sc_fin + lw * (nodo.bigramas[k].log_prob + b) - f->penal_insercion, tr,
                   umbral_palabras);
  }
  for (int s = 1; s < num_nodos_; ++s) {
    if (marca_slm_[s] == sello_slm_) continue;
    entrar_palabra(s, sc_fin + lw * (nodo.peso_backoff + g_->nodos[s].prob_unigrama) -
                          f->penal_insercion,
                   tr, umbral_palabras);
  }
}

// 3. siguiente becomes actual.
void BusquedaGramatica::siguiente_a_actual() {
  vaciar(a_, activos_);
  std::swap(a_, b_);
  for (int n : activos_sig_) en_sig_[n] = 0;
  std::sort(activos_sig_.begin(), activos_sig_.end());
  activos_.swap(activos_sig_);
}

// 4. Observation: every active state gets the state likelihood, shared through the model
// state's cache. The cells this frame still lacks are gathered first and computed together
// (log_verosimilitudes overlaps them); a gathered cell holds `pendiente` meanwhile, so a model
// state that several active states use is gathered once. Nodes left without active states
// leave the active list.
void BusquedaGramatica::observar(const float *x) {
  constexpr float pendiente = 2 * sin_calcular;  // no likelihood: a cell waiting in the list
  const float peso_ac = ri_->analisis->peso_acustico;
  mezclas_.clear();
  celdas_.clear();
  for (int n : activos_) {
    const int d = desplazamiento_[n];
    for (int k = 0; k < a_.num[n]; ++k) {
      const int plano = d + a_.lista[d + k];
      float *celda = celda_[size_t(plano)];
      if (*celda != sin_calcular) continue;
      *celda = pendiente;
      mezclas_.push_back(mezcla_[size_t(plano)]);
      celdas_.push_back(celda);
      gaussianas_ += mezcla_[size_t(plano)]->num_gauss;
    }
  }
  valores_.resize(mezclas_.size());
  log_verosimilitudes(mezclas_.data(), int(mezclas_.size()), x, valores_.data(),
                      ri_->flags->suma_gaussianas);
  for (size_t i = 0; i < celdas_.size(); ++i) *celdas_[i] = valores_[i];

  long activos_trama = 0;
  size_t quedan = 0;
  for (int n : activos_) {
    int d = desplazamiento_[n];
    if (a_.num[n] == 0) continue;
    activos_[quedan++] = n;
    for (int k = 0; k < a_.num[n]; ++k) {
      const int plano = d + a_.lista[d + k];
      float &sc = a_.puntuacion[size_t(plano)];
      if (sc > mejor_previa_) mejor_previa_ = sc;
      sc += peso_ac * *celda_[size_t(plano)];
      if (sc > mejor_actual_) mejor_actual_ = sc;
    }
    activos_trama += a_.num[n];
  }
  activos_.resize(quedan);
  estados_activos_ = activos_trama;
}

// 5. Sigmoid state penalty: nothing at the best score, up to K (1 - sigmoide_cero) far below it.
void BusquedaGramatica::penalizar_estados() {
  const RecoFlags *f = ri_->flags;
  const float K = f->coste_max_estados;
  if (!(K > 0)) return;
  const float k_pend = f->gamma_sigmoide, d = f->desp_sigmoide, cero = f->sigmoide_cero;
  for (int n : activos_) {
    int des = desplazamiento_[n];
    for (int k = 0; k < a_.num[n]; ++k) {
      float &sc = a_.puntuacion[des + a_.lista[des + k]];
      sc -= K * (1.0f / (1.0f + std::exp(d - k_pend * (mejor_actual_ - sc))) - cero);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// End nodes and backtracking

int BusquedaGramatica::mejor_nodo_final(bool forzada) const {
  if (forzada) return num_nodos_ > 0 ? num_nodos_ - 1 : -1;
  const bool slm = std::strcmp(g_->tipo, "SLM") == 0;
  int mejor = -1;
  float mejor_sc = kSinPuntuacion;
  for (int n : activos_) {
    if (!slm && !candidato_final_[n]) continue;
    float sc;
    if (mejor_final(n, sc) < 0) continue;
    if (sc > mejor_sc) {
      mejor_sc = sc;
      mejor = n;
    }
  }
  return mejor;
}

void BusquedaGramatica::backtracking_parcial(std::vector<PalabraSalida> &salida) {
  salida.clear();
  // Every live path counts the links it goes through.
  long T = 0;
  for (int n : activos_) T += a_.num[n];
  for (int n : activos_) {
    int d = desplazamiento_[n];
    for (int k = 0; k < a_.num[n]; ++k) {
      int i = d + a_.lista[d + k];
      if (!a_.marca[i]) continue;
      for (Traza *l = a_.traza[i]; l; l = l->anterior) ++l->cuenta;
    }
  }
  // The newest link shared by every path.
  Traza *comun = nullptr;
  pool_.para_cada_viva([&](Traza *l) {
    if (l->cuenta == T && l->trama > 0 && (!comun || l->trama > comun->trama)) comun = l;
  });
  if (comun) {
    // The words that start at the links older than the shared one are final.
    Traza *mas_nueva = comun;
    for (Traza *l = comun->anterior; l && !l->emitida; l = l->anterior) {
      salida.push_back({l->nodo, l->trama, mas_nueva->trama - 1, mas_nueva->puntuacion - l->puntuacion});
      l->emitida = 1;
      mas_nueva = l;
    }
    std::reverse(salida.begin(), salida.end());
  }
  // Collection: unreachable links go, shared links forget what is behind them.
  pool_.para_cada_viva([&](Traza *l) {
    if (l->cuenta == 0)
      pool_.liberar(l);
    else if (l->cuenta == T)
      l->anterior = nullptr;
  });
  pool_.para_cada_viva([&](Traza *l) { l->cuenta = 0; });
}

bool BusquedaGramatica::backtracking_final(bool forzada, int tramas_decodificadas,
                                           std::vector<PalabraSalida> &salida,
                                           float &puntuacion_final) {
  salida.clear();
  puntuacion_final = -10000.0f;
  int nodo_fin = mejor_nodo_final(forzada);
  if (nodo_fin < 0 || tramas_decodificadas <= 0) return false;
  float sc;
  int e = mejor_final(nodo_fin, sc);
  if (e < 0) return false;
  puntuacion_final = sc;
  Traza *l = a_.traza[desplazamiento_[nodo_fin] + e];
  int fin = tramas_decodificadas - 1;
  float sc_salida = sc;
  for (; l && !l->emitida; l = l->anterior) {
    salida.push_back({l->nodo, l->trama, fin, sc_salida - l->puntuacion});
    fin = l->trama - 1;
    sc_salida = l->puntuacion;
  }
  std::reverse(salida.begin(), salida.end());
  return true;
}

}  // namespace sendrel
