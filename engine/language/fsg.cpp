// Finite-state network body reader.
//
// Record of node i (numbered from 1 without gaps):
//   <i> Unidad: <label tokens...> {tags...} <occurrence> <weight> Sucesores: (<label> <occ> <p>)*
// The arc list ends where the next node number stands, or at the end of the file; reading
// stops at a number other than i+1.
#include "fsg.h"

#include <cstdio>

namespace sendrel {

namespace {

bool error_unidad(int numero) {
  std::printf("Error en el fichero de gramatica al leer la unidad %d\n", numero);
  return false;
}

}  // namespace

bool lee_cuerpo_fsg(LectorFichas &lf, RedEnConstruccion &red) {
  std::string_view f;
  int numero = 0;
  if (!lf.siguiente(f) || !es_entero(f, numero) || numero != 1) {
    std::fprintf(stderr, "Error en el fichero de gramatica al leer la primera unidad \n");
    return false;
  }
  for (int i = 0;; ++i) {
    if (!lf.siguiente(f) || f != "Unidad:") {
      std::printf("Error en el fichero de gramatica al leer la cabecera Unidad\n");
      return false;
    }
    NodoConstruccion n;
    n.hay_regla = true;
    // The label: every token up to the first one holding '{', joined with one blank.
    bool primera = true;
    for (;;) {
      if (!lf.siguiente(f)) return error_unidad(i + 1);
      if (f.find('{') != std::string_view::npos) break;
      if (!primera) n.etiqueta += ' ';
      n.etiqueta.append(f);
      primera = false;
    }
    if (n.etiqueta.size() >= SENDREL_LONG_PALABRA) return error_unidad(i + 1);
    // The tags: from that token to the first one holding '}', joined, braces removed.
    std::string tags;
    for (;;) {
      tags.append(f);
      if (f.find('}') != std::string_view::npos) break;
      if (!lf.siguiente(f)) return error_unidad(i + 1);
    }
    n.tags.clear();
    for (char c : tags)
      if (c != '{' && c != '}') n.tags.push_back(c);
    // Occurrence number and weight; a token that is not one is left for the next read (so
    // tags written "{u} {x}" end at the Sucesores check below).
    int instancia = 0;
    double peso = 0;
    if (lf.mira(f) && es_entero(f, instancia)) lf.siguiente(f);
    if (lf.mira(f) && es_real(f, peso)) lf.siguiente(f);
    n.instancia = instancia;
    n.peso = static_cast<float>(peso);
    std::string_view cab;
    bool hay = lf.siguiente(cab);
    if (!hay || cab != "Sucesores:") {
      std::printf("Error en el fichero de gramatica al leer la cabecera Sucesores, %s\n",
                  hay ? std::string(cab).c_str() : "");
      return false;
    }
    n.regla = n.etiqueta;
    int siguiente = 0;
    bool hay_siguiente = false;
    while (lf.siguiente(f)) {
      if (es_entero(f, siguiente)) {
        hay_siguiente = true;
        break;
      }
      ArcoConstruccion a;
      a.etiqueta = std::string(f);
      std::string_view fo, fp;
      double p = 0;
      if (a.etiqueta.size() >= SENDREL_LONG_PALABRA || !lf.siguiente(fo) ||
          !es_entero(fo, a.instancia) || !lf.siguiente(fp) || !es_real(fp, p)) {
        std::printf("Error en el fichero de gramatica al leer el sucesor %s de la unidad %d\n",
                    a.etiqueta.c_str(), i + 1);
        return false;
      }
      a.prob = p;
      n.arcos.push_back(std::move(a));
    }
    red.nodos.push_back(std::move(n));
    if (!hay_siguiente || siguiente != i + 2) break;
  }
  return true;
}

}  // namespace sendrel
