// Recognition networks: the node form every builder produces while a grammar loads (JSGF
// compiler, finite-state and bigram readers, isolated-word and forced builders), linking,
// binding nodes to words, and turning the result into a Gramatica slot of the context's table.
//
// Builders work on RedEnConstruccion (plain C++ values); nothing reaches the exported records
// until the whole load has succeeded, so a failed load leaves nothing behind.
#ifndef SENDREL_RED_H
#define SENDREL_RED_H

#include <string>
#include <vector>

#include "sendrel.h"
#include "vocabulario.h"

namespace sendrel {

struct ArcoConstruccion {
  std::string etiqueta;  // target label
  int instancia = 0;     // target occurrence number
  double prob = 1.0;     // linear probability
  int indice = -1;       // target node, set by enlaza_arcos
};

struct NodoConstruccion {
  std::string etiqueta;
  std::string tags = "<NADA>";
  bool hay_regla = false;
  std::string regla;
  int instancia = 0;
  float peso = 1.0f;
  float prob_unigrama = 0.0f;
  float peso_backoff = 0.0f;
  std::vector<Bigrama> bigramas;
  std::vector<Trigrama> trigramas;
  std::vector<ArcoConstruccion> arcos;
  int palabra = -1;  // vocabulary entry; -1 until binding (built-in builders set it directly)
};

struct RedEnConstruccion {
  std::string nombre;
  std::string tipo;
  std::vector<NodoConstruccion> nodos;
};

// Resolves every arc to the first node with the same label and occurrence number. False after
// printing "El sucesor '%s %i' no pertenece al vocabulario" on the error stream.
bool enlaza_arcos(std::vector<NodoConstruccion> &nodos);

// Binds every node without a word: the label in the converter's spelling, then as written, is
// looked up; otherwise it is transcribed and appended to the vocabulary. A label the converter
// cannot transcribe is reported with `origen` (the grammar file) and its node is left out of
// the network together with the arcs into it. False when the load must fail (a unit without
// model, or the start node cannot be bound). Arcs must be linked first.
bool enlaza_palabras(std::vector<NodoConstruccion> &nodos, std::vector<PalabraVoc> &palabras,
                     const ContextoLenguaje &ctx, const char *origen);

// A network that has no node gets the start node alone ("<ini>", no arcs): the decoder always
// has a node 0 to enter, and such a grammar simply never reaches an end.
void asegura_nodo_inicial(RedEnConstruccion &red, std::vector<PalabraVoc> &palabras);

// Copies the nodes into the slot's malloc'd node array, `palabra` pointing into `voc`. Each
// node's construction arcs are released once copied, so a large network's two forms never
// live side by side (a game grammar's arcs are most of its size); the nodes are left without
// arcs.
void exporta_nodos(std::vector<NodoConstruccion> &nodos, Gramatica &g);

// Releases a node array (whatever it holds) and a whole slot (vocabulary, nodes, result block);
// the slot is left zeroed.
void libera_nodos(NodoGramatica *nodos, int num_nodos);
void libera_resul(Resul &r);
void libera_gramatica(Gramatica &g);

// The full pipeline after a builder: bind, compile, export into `g` (which must be empty).
// False when the load fails; nothing is left in `g` or `palabras` then.
bool termina_gramatica(RedEnConstruccion &red, std::vector<PalabraVoc> &palabras,
                       const ContextoLenguaje &ctx, const char *origen, Gramatica &g);

// The grammar table of a context. It is one malloc'd array of Gramatica records preceded by a
// hidden count of allocated slots, so slots prepared beyond num_gramaticas (by
// reco_lee_vocabulario) are released with the table.
int ranuras_tabla(const RecoInfo *ri);
// Grows the table to at least n slots (new slots zeroed). Throws std::bad_alloc.
void asegura_ranuras(RecoInfo *ri, int n);
// Removes slot i (already released), moving the following ones down.
void quita_ranura(RecoInfo *ri, int i);
void libera_tabla(RecoInfo *ri);

// Loads one grammar slot the way reco_lee_leng and reco_lee_conf do: special words, the -v
// vocabulary, the network read from `ruta` (or built: "aisladas", or the forced text), binding
// and compilation. `mensaje_ruta` is printed as "Gramatica: %s" / "Confianza: %s".
enum class ResultadoCarga { bien, falta_fichero, error };
ResultadoCarga carga_gramatica(RecoInfo *ri, const char *ruta, bool forzada, bool confianza,
                               Gramatica &g);

}  // namespace sendrel

#endif
