// Isolated-word and forced networks, and the exports that prepare and release a forced
// recognition slot.
#include "captura.h"
#include "aisladas_forzada.h"

#include <cstdio>
#include <cstring>

#include "lenguaje_comun.h"
#include "ruta_nativa.h"

namespace sendrel {

// Two passes are needed because the arcs of "<ini>" copy labels from later nodes, which must
// already exist. With n = 5 words, "<ini>" gets arcs to words 2, 3 and 4, each with probability
// 1/3, and those three lead to "<fin>". Node 1 gets no arcs. With n = 2 the inner loop does not
// run, so the division by n - 2 is not reached.
void red_aisladas(RedEnConstruccion &red, const std::vector<PalabraVoc> &palabras) {
  const int n = static_cast<int>(palabras.size());
  for (int i = 0; i < n; ++i) {
    NodoConstruccion nodo;
    const char *nombre = palabras[static_cast<std::size_t>(i)].nombre;
    // The "#_" prefix is left out of the label, so "#_casa" is labelled "casa"; the node is still
    // tied to its word through the index i.
    nodo.etiqueta = std::strncmp(nombre, "#_", 2) == 0 ? nombre + 2 : nombre;
    nodo.palabra = i;
    red.nodos.push_back(std::move(nodo));
  }
  for (int i = 0; i < n; ++i) {
    NodoConstruccion &nodo = red.nodos[static_cast<std::size_t>(i)];
    if (i == 0) {
      for (int j = 2; j < n; ++j)
        nodo.arcos.push_back({red.nodos[static_cast<std::size_t>(j)].etiqueta, 0, 1.0 / (n - 2), -1});
    } else if (i >= 2) {
      nodo.arcos.push_back({"<fin>", 0, 1.0, -1});
    }
  }
}

// "si no si" becomes the five nodes <ini>, si(0), no(1), si(2), <fin>. The occurrence number tells
// the two "si" nodes apart when an arc names its target. A null text is treated like a blank one,
// and both failures return before anything is added to red.
bool red_forzada(const char *texto, RedEnConstruccion &red) {
  std::vector<std::string> palabras;
  if (texto) {
    std::string p;
    for (const char *c = texto;; ++c) {
      if (*c == '\0' || *c == ' ' || *c == '\n' || *c == '\r' || *c == '\t') {
        // The empty check makes runs of separators, and separators at either end, produce no
        // words. The terminator takes this same branch, so the last word is stored before the loop
        // ends.
        if (!p.empty()) palabras.push_back(std::move(p));
        p.clear();
        if (*c == '\0') break;
      } else {
        p.push_back(*c);
      }
    }
  }
  if (palabras.empty()) {
    std::printf("Error, no hay ninguna palabra que forzar\n");
    return false;
  }
  // A word whose length equals SENDREL_LONG_PALABRA is already refused.
  for (const std::string &p : palabras)
    if (p.size() >= SENDREL_LONG_PALABRA) {
      std::printf("Error, la palabra %s es demasiado larga para forzarla\n", p.c_str());
      return false;
    }
  NodoConstruccion ini;
  ini.etiqueta = "<ini>";
  ini.arcos.push_back({palabras[0], 0, 1.0, -1});
  red.nodos.push_back(std::move(ini));
  for (std::size_t k = 0; k < palabras.size(); ++k) {
    NodoConstruccion n;
    n.etiqueta = palabras[k];
    n.instancia = static_cast<int>(k);
    if (k + 1 < palabras.size())
      n.arcos.push_back({palabras[k + 1], static_cast<int>(k + 1), 1.0, -1});
    else
      n.arcos.push_back({"<fin>", 0, 1.0, -1});
    red.nodos.push_back(std::move(n));
  }
  NodoConstruccion fin;
  fin.etiqueta = "<fin>";
  red.nodos.push_back(std::move(fin));
  return true;
}

}  // namespace sendrel

extern "C" {

using namespace sendrel;

// Returns 1 on success and -1 on failure. Slot g is not touched here until the whole vocabulary
// has been read and compiled, so a bad file does not cost the slot its earlier contents.
SENDREL_API int reco_lee_vocabulario(RecoInfo *ri, int g) try {
  if (!ri || !ri->flags || g < 0) return -1;
  try {
    ContextoLenguaje ctx(ri);
    std::vector<PalabraVoc> palabras;
    // Declared after palabras, so it is destroyed first and still sees a live vector. It covers
    // the early returns and an exception thrown halfway through loading.
    struct Guarda {
      std::vector<PalabraVoc> &p;
      ~Guarda() { libera_palabras(p); }
    } guarda{palabras};
    const char *ruta_voc = ri->flags->fichero_vocabulario;
    if (!ruta_voc || !ruta_voc[0]) {
      std::printf("Es necesario un fichero de vocabulario para forzar el reconocimiento\n");
      return -1;
    }
    const bool bien = crea_palabras_especiales(palabras, ctx) &&
                      lee_vocabulario_fichero(ruta_voc, palabras, ctx);
    if (!bien || !compila_palabras(palabras.data(), static_cast<int>(palabras.size()), 0, ctx))
      return -1;
    // Slot g needs a table of at least g + 1 entries, so the reference to it is taken after this
    // call.
    asegura_ranuras(ri, g + 1);
    Gramatica &slot = ri->gramaticas[g];
    // A slot reused for a new vocabulary is emptied first, so nothing it held is lost track of.
    libera_gramatica(slot);
    exporta_palabras(palabras, slot.vocabulario);
    slot.activa = 1;
    return 1;
  } catch (const std::bad_alloc &) {
    std::printf("ERROR: Memory overflow, too much grammars: %d\n", g);
    return -1;
  }
}
SENDREL_CAPTURA("reco_lee_vocabulario", -1)

SENDREL_API int free_vocabulario(RecoInfo *ri, int g) try {
  // The bound is ranuras_tabla, not num_gramaticas, because reco_lee_vocabulario fills a slot
  // without raising that count itself.
  if (!ri || g < 0 || g >= ranuras_tabla(ri)) return -1;
  Gramatica &slot = ri->gramaticas[g];
  libera_vocabulario(slot.vocabulario);
  // The nodes stay, but no longer have a word to point to.
  for (int i = 0; i < slot.num_nodos; ++i) slot.nodos[i].palabra = nullptr;
  return 0;
}
SENDREL_CAPTURA("free_vocabulario", -1)

SENDREL_API int reco_forza_grama(RecoInfo *ri, int, const char *texto) try {
  // The table size is tested before gramaticas[0] is read. Forcing works on slot 0, and the
  // unnamed int argument is ignored.
  if (!ri || ranuras_tabla(ri) < 1 || ri->gramaticas[0].vocabulario.num_palabras < 2) {
    std::printf("Es necesario un fichero de vocabulario para forzar el reconocimiento\n");
    return -1;
  }
  Gramatica &slot = ri->gramaticas[0];
  ContextoLenguaje ctx(ri);
  // Declared outside the try so that the bad_alloc handler can still hand the words back to the
  // slot.
  std::vector<PalabraVoc> palabras;
  try {
    RedEnConstruccion red;
    red.nombre = "forzada";
    red.tipo = "FSG";
    if (!red_forzada(texto, red) || !enlaza_arcos(red.nodos)) return -1;
    // Binding may add words: the slot's (trimmed) array is taken back into a vector that grows
    // as needed, and the added words are compiled at once, before any decoding.
    int antes = slot.vocabulario.num_palabras;
    importa_palabras(slot.vocabulario, palabras);
    // Compilation starts at index antes, so words that were already in the slot are not compiled
    // again.
    bool bien = enlaza_palabras(red.nodos, palabras, ctx, "forzada") &&
                compila_palabras(palabras.data(), static_cast<int>(palabras.size()), antes, ctx);
    if (!bien) {
      // The words added for this text go; the prepared vocabulary stays as it was.
      for (std::size_t i = static_cast<std::size_t>(antes); i < palabras.size(); ++i)
        libera_palabra(palabras[i]);
      palabras.resize(static_cast<std::size_t>(antes));
      exporta_palabras(palabras, slot.vocabulario);
      return -1;
    }
    exporta_palabras(palabras, slot.vocabulario);
    // A network left from an earlier text is released before the new one takes its place.
    libera_nodos(slot.nodos, slot.num_nodos);
    // Cleared before exporta_nodos, so an exception there cannot leave the slot pointing at
    // released nodes.
    slot.nodos = nullptr;
    slot.num_nodos = 0;
    exporta_nodos(red.nodos, slot);
    std::snprintf(slot.nombre, sizeof slot.nombre, "forzada");
    std::snprintf(slot.tipo, sizeof slot.tipo, "FSG");
    slot.activa = 1;
    // Set rather than incremented, so forcing one text after another keeps the count at 1.
    ri->num_gramaticas = 1;
    return 1;
  } catch (const std::bad_alloc &) {
    if (!palabras.empty()) exporta_palabras(palabras, slot.vocabulario);
    std::printf("ERROR: Memory overflow, too much grammars: %d\n", 0);
    return -1;
  }
}
SENDREL_CAPTURA("reco_forza_grama", -1)

SENDREL_API int free_forza_grama(RecoInfo *ri, int g) try {
  // The nodes check makes a second call return -1 before the count is lowered again. The
  // vocabulary is kept, so another text can be forced without reading the file again.
  if (!ri || g < 0 || g >= ranuras_tabla(ri) || !ri->gramaticas[g].nodos) return -1;
  Gramatica &slot = ri->gramaticas[g];
  libera_nodos(slot.nodos, slot.num_nodos);
  slot.nodos = nullptr;
  slot.num_nodos = 0;
  if (ri->num_gramaticas > 0) --ri->num_gramaticas;
  return 0;
}
SENDREL_CAPTURA("free_forza_grama", -1)

}  // extern "C"
