// Linking, binding, export of networks into grammar slots, and the grammar table.
#include "red.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "aisladas_forzada.h"
#include "bigramas.h"
#include "fsg.h"
#include "jsgf.h"
#include "lenguaje_comun.h"
#include "ruta_nativa.h"
#include "privado.h"
#include "resultados.h"

namespace sendrel {

namespace {

// Identifies a node by label and occurrence number together, so one word can stand at several
// places in a network and arcs still tell them apart.
struct ClaveNodo {
  std::string etiqueta;
  int instancia;
  bool operator==(const ClaveNodo &o) const {
    return instancia == o.instancia && etiqueta == o.etiqueta;
  }
};
struct HashClave {
  // Equal keys must hash equally, so both fields compared by operator== and nothing else may enter
  // here; collisions only cost time.
  std::size_t operator()(const ClaveNodo &c) const {
    return std::hash<std::string>()(c.etiqueta) * 31u + static_cast<std::size_t>(c.instancia);
  }
};

// Vocabulary under construction that releases its words unless handed over.
struct GuardaPalabras {
  // A reference, so the destructor sees what the vector holds at scope exit. exporta_palabras
  // clears the vector, which is how a handover cancels the release, and why two guards on the same
  // vector do no harm.
  std::vector<PalabraVoc> &p;
  ~GuardaPalabras() { libera_palabras(p); }
};

// The hidden head of the grammar table: how many slots it has (see ranuras_tabla).
struct CabeceraTabla {
  int ranuras;
};
using BloqueTabla = ConCabeza<CabeceraTabla, Gramatica>;

}  // namespace

// Indexes all nodes before resolving any arc, so arcs may point forwards. On failure the arcs
// already visited stay linked; carga_gramatica then drops the whole network.
bool enlaza_arcos(std::vector<NodoConstruccion> &nodos) {
  std::unordered_map<ClaveNodo, int, HashClave> primero;
  primero.reserve(nodos.size());
  // emplace keeps an existing entry: if nodes 0 and 3 share label and occurrence number, arcs to
  // that pair get index 0.
  for (std::size_t i = 0; i < nodos.size(); ++i)
    primero.emplace(ClaveNodo{nodos[i].etiqueta, nodos[i].instancia}, static_cast<int>(i));
  for (NodoConstruccion &n : nodos)
    for (ArcoConstruccion &a : n.arcos) {
      auto it = primero.find(ClaveNodo{a.etiqueta, a.instancia});
      if (it == primero.end()) {
        std::fprintf(stderr, "El sucesor '%s %i' no pertenece al vocabulario\n",
                     a.etiqueta.c_str(), a.instancia);
        return false;
      }
      a.indice = it->second;
    }
  return true;
}

bool enlaza_palabras(std::vector<NodoConstruccion> &nodos, std::vector<PalabraVoc> &palabras,
                     const ContextoLenguaje &ctx, const char *origen) {
  IndicePalabras indice;
  for (std::size_t i = 0; i < palabras.size(); ++i) indice.anade(palabras[i], static_cast<int>(i));
  // Labels that could not be bound, so a word repeated in the grammar is transcribed and reported
  // once.
  std::unordered_set<std::string> fallidas;
  // Nodes are only marked in this loop; erasing them here would shift the positions that arc
  // indices refer to.
  std::vector<bool> quitar(nodos.size(), false);
  bool alguno_fuera = false;
  for (std::size_t j = 0; j < nodos.size(); ++j) {
    NodoConstruccion &n = nodos[j];
    if (n.palabra >= 0) continue;
    std::string conv = ortografia_conversor(n.etiqueta.c_str());
    int w = indice.busca(conv);
    if (w < 0) w = indice.busca(n.etiqueta);
    if (w < 0 && !fallidas.count(n.etiqueta)) {
      std::string minus = conv;
      // Lower case is for the printed line only; transcribe lowers its own copy of conv.
      for (char &c : minus)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      std::string pron;
      if (!n.etiqueta.empty() && transcribe(conv, ctx.subfonemas, pron)) {
        std::printf("%s: %s\n", minus.c_str(), pron.c_str());
        // Returns 1 when the word was appended, 0 when it is too long (its node is left out) and
        // -1 when a unit has no model, which fails the load.
        int r = anade_palabra_transcrita(palabras, n.etiqueta, pron, ctx);
        if (r < 0) return false;
        if (r > 0) {
          w = static_cast<int>(palabras.size()) - 1;
          // Indexed at once so that later nodes with this label share the entry instead of adding
          // a duplicate word.
          indice.anade(palabras.back(), w);
        }
      } else {
        std::printf("Error, la palabra '%s' de la gramatica %s no se puede transcribir; se deja "
                    "fuera\n",
                    n.etiqueta.c_str(), origen ? origen : "");
      }
      if (w < 0) fallidas.insert(n.etiqueta);
    }
    if (w < 0) {
      quitar[j] = true;
      alguno_fuera = true;
    } else {
      n.palabra = w;
    }
  }
  if (!alguno_fuera) return true;
  // Node 0 is where the decoder enters, so it cannot be left out: renumbering would silently make
  // another node the start. Reading quitar[0] is valid because some node was marked.
  if (quitar[0]) {
    std::printf("Error, el nodo inicial de la gramatica %s no tiene palabra\n", origen ? origen : "");
    return false;
  }
  // Leave the nodes out, with every arc into them, and renumber the arcs.
  std::vector<int> nuevo(nodos.size(), -1);
  int k = 0;
  // With four nodes and node 1 left out, nuevo becomes 0, -1, 1, 2: an arc to node 3 now points to
  // 2, and an arc to node 1 is dropped.
  for (std::size_t j = 0; j < nodos.size(); ++j)
    if (!quitar[j]) nuevo[j] = k++;
  std::vector<NodoConstruccion> quedan;
  quedan.reserve(static_cast<std::size_t>(k));
  for (std::size_t j = 0; j < nodos.size(); ++j) {
    if (quitar[j]) continue;
    NodoConstruccion &n = nodos[j];
    std::vector<ArcoConstruccion> arcos;
    for (ArcoConstruccion &a : n.arcos)
      if (a.indice >= 0 && nuevo[static_cast<std::size_t>(a.indice)] >= 0) {
        a.indice = nuevo[static_cast<std::size_t>(a.indice)];
        arcos.push_back(std::move(a));
      }
    n.arcos = std::move(arcos);
    // Unlike arcs, a bigram whose target is gone stays in the list with index -1, so the number
    // and order of bigrams do not change.
    for (Bigrama &b : n.bigramas) b.indice = b.indice >= 0 ? nuevo[b.indice] : -1;
    quedan.push_back(std::move(n));
  }
  nodos = std::move(quedan);
  return true;
}

void asegura_nodo_inicial(RedEnConstruccion &red, std::vector<PalabraVoc> &palabras) {
  if (!red.nodos.empty()) return;
  NodoConstruccion n;
  n.etiqueta = red.tipo == "SLM" ? "#_<ini>" : "<ini>";
  // busca_palabra ignores a "#_" prefix on the vocabulary side, so this finds the "#_<ini>" made
  // by crea_palabras_especiales.
  n.palabra = busca_palabra("<ini>", palabras.data(), static_cast<int>(palabras.size()));
  red.nodos.push_back(std::move(n));
}

void exporta_nodos(std::vector<NodoConstruccion> &nodos, Gramatica &g) {
  const std::size_t n = nodos.size();
  g.nodos = nuevo_c<NodoGramatica>(n);
  // Set before the nodes are filled, so that if a later allocation throws, libera_nodos can walk
  // the whole array. That needs the fields not yet filled to be null.
  g.num_nodos = static_cast<int>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const NodoConstruccion &c = nodos[i];
    NodoGramatica &d = g.nodos[i];
    d.etiqueta = copia_c(c.etiqueta);
    d.tags = copia_c(c.tags);
    // Null means the node has no rule, which differs from a rule with an empty name.
    d.regla = c.hay_regla ? copia_c(c.regla) : nullptr;
    d.instancia = c.instancia;
    d.prob_unigrama = c.prob_unigrama;
    d.peso_backoff = c.peso_backoff;
    d.peso = c.peso;
    if (!c.bigramas.empty()) {
      d.bigramas = nuevo_c<Bigrama>(c.bigramas.size());
      std::memcpy(d.bigramas, c.bigramas.data(), c.bigramas.size() * sizeof(Bigrama));
      d.num_bigramas = static_cast<int>(c.bigramas.size());
    }
    if (!c.trigramas.empty()) {
      d.trigramas = nuevo_c<Trigrama>(c.trigramas.size());
      std::memcpy(d.trigramas, c.trigramas.data(), c.trigramas.size() * sizeof(Trigrama));
      d.num_trigramas = static_cast<int>(c.trigramas.size());
    }
    // Binds only if the slot already holds its vocabulary. In termina_gramatica the count is still
    // 0 here, so that function sets the pointers later.
    if (c.palabra >= 0 && c.palabra < g.vocabulario.num_palabras)
      d.palabra = &g.vocabulario.palabras[c.palabra];
  }
  // Arcs once every node has its label: an arc's label is its target's.
  for (std::size_t i = 0; i < n; ++i) {
    NodoConstruccion &c = nodos[i];
    if (c.arcos.empty()) continue;
    NodoGramatica &d = g.nodos[i];
    d.sucesores = nuevo_c<Sucesor>(c.arcos.size());
    d.num_sucesores = static_cast<int>(c.arcos.size());
    for (std::size_t a = 0; a < c.arcos.size(); ++a) {
      Sucesor &s = d.sucesores[a];
      // The label assigned below is borrowed from the target node, not copied, so it lives as long
      // as the node array and must not be freed through the arc.
      s.indice = c.arcos[a].indice;
      // Every builder links its arcs before they are exported; an unlinked one keeps no label.
      s.etiqueta = s.indice >= 0 && static_cast<std::size_t>(s.indice) < n
                       ? g.nodos[s.indice].etiqueta : "";
      s.instancia = c.arcos[a].instancia;
      s.prob = static_cast<float>(c.arcos[a].prob);
      s.log_prob = log_prob(c.arcos[a].prob);
    }
    // Swapping with an empty temporary gives the memory back now; clear() would keep the capacity.
    std::vector<ArcoConstruccion>().swap(c.arcos);
  }
}

// Arc labels and the palabra pointer are not freed: the first belong to the target nodes, the
// second to the vocabulary.
void libera_nodos(NodoGramatica *nodos, int num_nodos) {
  if (!nodos) return;
  for (int i = 0; i < num_nodos; ++i) {
    NodoGramatica &n = nodos[i];
    std::free(n.sucesores);
    std::free(n.bigramas);
    std::free(n.trigramas);
    std::free(n.tags);
    std::free(n.regla);
    std::free(n.etiqueta);
  }
  std::free(nodos);
}

void libera_resul(Resul &r) {
  resul_liberar(&r);  // the decoder's own release of a result block
  std::memset(&r, 0, sizeof r);
}

// The nodes' palabra pointers dangle once the vocabulary is gone, which is harmless only because
// libera_nodos does not read them.
void libera_gramatica(Gramatica &g) {
  libera_vocabulario(g.vocabulario);
  libera_nodos(g.nodos, g.num_nodos);
  libera_resul(g.Resul);
  std::memset(&g, 0, sizeof g);
}

// Builds the slot in a local record and copies it to `g` as the last step, so a failure at any
// point leaves `g` untouched.
bool termina_gramatica(RedEnConstruccion &red, std::vector<PalabraVoc> &palabras,
                       const ContextoLenguaje &ctx, const char *origen, Gramatica &g) {
  // Owns the words until exporta_palabras empties the vector; from then on they belong to `nueva`,
  // and libera_gramatica releases them.
  GuardaPalabras guarda{palabras};
  asegura_nodo_inicial(red, palabras);
  if (!enlaza_palabras(red.nodos, palabras, ctx, origen)) return false;
  Gramatica nueva{};
  std::snprintf(nueva.nombre, sizeof nueva.nombre, "%s", red.nombre.c_str());
  std::snprintf(nueva.tipo, sizeof nueva.tipo, "%s", red.tipo.c_str());
  nueva.activa = 1;
  try {
    // The network first: its construction arcs are released before the word models are
    // compiled, the largest allocation of a load, so the two never add up.
    exporta_nodos(red.nodos, nueva);
    if (!compila_palabras(palabras.data(), static_cast<int>(palabras.size()), 0, ctx)) {
      libera_gramatica(nueva);
      return false;
    }
    exporta_palabras(palabras, nueva.vocabulario);
    // The words now sit in their final array, so pointers can be taken. The indices in red.nodos
    // are still valid, since the export emptied only the arcs.
    for (std::size_t i = 0; i < red.nodos.size(); ++i) {
      const int w = red.nodos[i].palabra;
      if (w >= 0 && w < nueva.vocabulario.num_palabras)
        nueva.nodos[i].palabra = &nueva.vocabulario.palabras[w];
    }
  } catch (...) {
    libera_gramatica(nueva);
    throw;
  }
  // A plain copy that hands every pointer over, so `nueva` must not be released after it.
  g = nueva;
  return true;
}

int ranuras_tabla(const RecoInfo *ri) {
  const CabeceraTabla *c = BloqueTabla::cabeza(ri->gramaticas);
  return c ? c->ranuras : 0;
}

// Only grows. The block may move, so pointers to slots taken before this call must not be used
// after it.
void asegura_ranuras(RecoInfo *ri, int n) {
  int actuales = ranuras_tabla(ri);
  if (n <= actuales) return;
  Gramatica *tabla = BloqueTabla::redimensionar(ri->gramaticas, static_cast<std::size_t>(actuales),
                                                static_cast<std::size_t>(n));
  if (!tabla) throw std::bad_alloc();
  BloqueTabla::cabeza(tabla)->ranuras = n;
  ri->gramaticas = tabla;
}

void quita_ranura(RecoInfo *ri, int i) {
  int n = ranuras_tabla(ri);
  if (i < 0 || i >= n) return;
  // With 4 slots and i = 1, two records move down and slot 3 keeps a stale copy of the last one's
  // pointers; lowering the count hides it.
  std::memmove(ri->gramaticas + i, ri->gramaticas + i + 1,
               static_cast<std::size_t>(n - i - 1) * sizeof(Gramatica));
  // Removing the only slot frees the table rather than resizing it to zero records.
  if (n == 1) {
    libera_tabla(ri);
    return;
  }
  BloqueTabla::cabeza(ri->gramaticas)->ranuras = n - 1;
  // Shrinking never fails in practice; if it did, the larger block simply stays.
  if (Gramatica *menor = BloqueTabla::redimensionar(ri->gramaticas, static_cast<std::size_t>(n),
                                                    static_cast<std::size_t>(n - 1)))
    ri->gramaticas = menor;
}

// Clearing the pointer keeps the context from referring to the freed block; num_gramaticas is not
// changed here.
void libera_tabla(RecoInfo *ri) {
  BloqueTabla::liberar(ri->gramaticas);
  ri->gramaticas = nullptr;
}

ResultadoCarga carga_gramatica(RecoInfo *ri, const char *ruta, bool forzada, bool confianza,
                               Gramatica &g) {
  ContextoLenguaje ctx(ri);
  std::vector<PalabraVoc> palabras;
  GuardaPalabras guarda{palabras};
  // Created first, so they take entries 0 and 1 and win look-ups over words of the same name in
  // the vocabulary file.
  if (!crea_palabras_especiales(palabras, ctx)) return ResultadoCarga::error;
  // A vocabulary that was named (-v) must be read: a missing one, a folder or a device is a
  // failed load, never a grammar without its words.
  const char *ruta_voc = ri->flags->fichero_vocabulario;
  // Read before the network because the isolated-word and SLM builders are given these words. A
  // null or empty name means no vocabulary file.
  if (ruta_voc && ruta_voc[0] && !lee_vocabulario_fichero(ruta_voc, palabras, ctx))
    return ResultadoCarga::error;
  RedEnConstruccion red;
  if (forzada) {
    red.nombre = "forzada";
    red.tipo = "FSG";
    // Here `ruta` goes straight to the forced builder and is not opened as a grammar file.
    if (!red_forzada(ruta, red)) return ResultadoCarga::error;
  } else if (!confianza && std::strcmp(ruta, "aisladas") == 0) {
    red.tipo = "FSG";
    red_aisladas(red, palabras);
  } else {
    std::printf(confianza ? "Confianza: %s\n" : "Gramatica: %s\n", ruta);
    std::string texto, motivo;
    bool falta = false;
    if (!lee_texto_fichero(ruta, texto, &motivo, &falta)) {
      std::printf(confianza ? "El fichero de confianza %s %s\n" : "El fichero de gramatica %s %s\n",
                  ruta, motivo.c_str());
      return falta ? ResultadoCarga::falta_fichero : ResultadoCarga::error;
    }
    LectorFichas lf(texto);
    std::string_view primera;
    if (!lf.siguiente(primera) || primera[0] != '#') {
      std::printf("la primera linea no contiene el tipo de gramatica #tipo\n");
      return ResultadoCarga::error;
    }
    // The type is what follows '#', cut to 15 characters: "#SLM" gives "SLM".
    red.tipo = std::string(primera.substr(1, 15));
    if (red.tipo == "JSGF") {
      if (!compila_jsgf(std::string_view(texto).substr(lf.posicion()), ruta, red,
                        ruta_volcado_jsgf(ruta).c_str()))
        return ResultadoCarga::error;
    } else {
      if (primera != "#BEGIN") {
        std::string_view f;
        bool visto = false;
        while (lf.siguiente(f)) {
          if (f == "#BEGIN") {
            visto = true;
            break;
          }
          // Takes the next token as the name whatever it is, cut to fit; other header tokens are
          // skipped until "#BEGIN".
          if (f == "GRAMMAR" && lf.siguiente(f)) red.nombre = std::string(f.substr(0, SENDREL_LONG_PALABRA - 1));
        }
        if (!visto) {
          std::printf("ERROR: cabecera fichero gramatica: \n%s\n", ruta);
          return ResultadoCarga::error;
        }
      }
      // Every kind but "SLM" has a finite-state body (a file that starts at "#BEGIN" too).
      if (red.tipo == "SLM") {
        if (!lee_cuerpo_slm(lf, red, palabras)) return ResultadoCarga::error;
      } else {
        // The type read above would be "BEGIN" in this case, so it is replaced.
        if (primera == "#BEGIN") red.tipo = "FSG";
        if (!lee_cuerpo_fsg(lf, red)) return ResultadoCarga::error;
      }
    }
  }
  // Must come before termina_gramatica: when enlaza_palabras leaves nodes out, it drops every arc
  // whose index is still -1.
  if (!enlaza_arcos(red.nodos)) return ResultadoCarga::error;
  if (!termina_gramatica(red, palabras, ctx, ruta, g)) return ResultadoCarga::error;
  return ResultadoCarga::bien;
}

}  // namespace sendrel
