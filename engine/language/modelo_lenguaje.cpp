// Language-model scoring and reco_probmodlen.
#include "captura.h"
#include "modelo_lenguaje.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sendrel {

namespace {

// Dividing a log10 by this gives a log2: -1 becomes about -3.32.
constexpr double log10_2 = 0.30102999566398120;

// Linear search of the successors stored under n; null tells puntua_frase to back off.
const Bigrama *bigrama(const NodoGramatica &n, int siguiente) {
  for (int i = 0; i < n.num_bigramas; ++i)
    if (n.bigramas[i].indice == siguiente) return &n.bigramas[i];
  return nullptr;
}

// Trigrams are stored under their middle word, so the caller passes that node and the search
// matches the two outer units.
const Trigrama *trigrama(const NodoGramatica &medio, int anterior, int siguiente) {
  for (int i = 0; i < medio.num_trigramas; ++i)
    if (medio.trigramas[i].anterior == anterior && medio.trigramas[i].siguiente == siguiente)
      return &medio.trigramas[i];
  return nullptr;
}

std::vector<std::string> palabras_de(const char *texto) {
  std::vector<std::string> r;
  std::string p;
  for (const char *c = texto ? texto : "";; ++c) {
    // The terminator counts as a blank, so the last word is stored before the loop ends. Other
    // whitespace, such as a tab, stays inside the word.
    if (*c == ' ' || *c == '\0') {
      if (!p.empty()) r.push_back(std::move(p));
      p.clear();
      if (!*c) break;
    } else {
      p.push_back(*c);
    }
  }
  return r;
}

}  // namespace

// Turns the words into unit numbers framed by 0 and 1, then adds up log10 probabilities: a bigram
// step for the first word, a trigram step for each later unit, the end unit included. A single
// word w gives {0, w, 1}, so two steps are scored.
PuntuacionFrase puntua_frase(const char *texto, const NodoGramatica *nodos, int num_nodos,
                             bool imprimir) {
  const PuntuacionFrase nada{-10000.0f, 10000.0f};
  std::vector<std::string> palabras = palabras_de(texto);
  if (palabras.empty()) {
    if (imprimir) std::printf("La palabra - %s - no esta contemplada en el vocabulario\n", "");
    return nada;
  }
  if (!nodos || num_nodos < 2) return nada;
  // u(0) = start unit, the words' units, u(m-1) = end unit.
  std::vector<int> u{0};
  for (const std::string &w : palabras) {
    int encontrado = -1;
    // Starts at 1 so that no word can match the label of the start unit; the first node with the
    // label wins.
    for (int i = 1; i < num_nodos; ++i)
      if (nodos[i].etiqueta && w == nodos[i].etiqueta) {
        encontrado = i;
        break;
      }
    if (encontrado < 0) {
      if (imprimir) std::printf("La palabra - %s - no esta contemplada en el vocabulario\n", w.c_str());
      return nada;
    }
    // From here on this number, not the position found, indexes nodos, so it must lie within the
    // array.
    int unidad = nodos[encontrado].instancia;
    if (unidad < 0 || unidad >= num_nodos) return nada;  // the model's numbering is broken
    u.push_back(unidad);
  }
  u.push_back(1);
  const int m = static_cast<int>(u.size());
  double total = 0;
  auto etiqueta = [&](int i) { return nodos[i].etiqueta ? nodos[i].etiqueta : ""; };
  {
    double t;
    // Only the start unit precedes the first word, so a bigram is the longest history. Without
    // one, the start unit's back-off weight is added to the word's unigram, both being log10
    // values.
    if (const Bigrama *b = bigrama(nodos[0], u[1])) {
      t = b->log_prob;
      if (imprimir)
        std::printf("T 0 B2 1 B1 0, P(%s | %s)= %f, log: %f, log2: %f\n", etiqueta(u[1]),
                    etiqueta(0), std::pow(10.0, t), t, t / log10_2);
    } else {
      t = static_cast<double>(nodos[0].peso_backoff) + nodos[u[1]].prob_unigrama;
      if (imprimir)
        std::printf("T 0 B2 0 B1 0, P( %s )= %f, log: %f, log2: %f\n", etiqueta(u[1]),
                    std::pow(10.0, t), t, t / log10_2);
    }
    total += t;
  }
  for (int k = 0; k + 2 < m; ++k) {
    const int a = u[k], b = u[k + 1], c = u[k + 2];
    double t;
    int T = 0, B2 = 0, B1 = 0;
    // Scores c after a and b: the stored trigram if there is one, otherwise an estimate of c after
    // b alone, adjusted below.
    if (const Trigrama *tg = trigrama(nodos[b], a, c)) {
      T = 1;
      t = tg->log_prob;
    } else {
      double h;
      if (const Bigrama *bg = bigrama(nodos[b], c)) {
        B2 = 1;
        h = bg->log_prob;
      } else {
        h = static_cast<double>(nodos[b].peso_backoff) + nodos[c].prob_unigrama;
      }
      // The back-off weight belongs to the pair (a, b). When that pair is not stored the weight
      // counts as 0 in log10, a factor of 1, and h stands as it is.
      if (const Bigrama *ab = bigrama(nodos[a], b)) {
        B1 = 1;
        t = h + ab->peso_backoff;
      } else {
        t = h;
      }
    }
    if (imprimir)
      std::printf("T %d B2 %d B1 %d, P(%s | %s %s)= %f, log10: %f, log2: %f\n", T, B2, B1,
                  etiqueta(c), etiqueta(a), etiqueta(b), std::pow(10.0, t), t, t / log10_2);
    total += t;
  }
  const double log2_total = total / log10_2;
  // m - 1 is the number of units predicted, since the start unit is given. With two words m is 4;
  // a total of -3 is about -9.97 in log2, over 3 steps 3.32, and the perplexity is 10.
  const double perplejidad = std::pow(2.0, -log2_total / (m - 1));
  return {static_cast<float>(total), static_cast<float>(perplejidad)};
}

}  // namespace sendrel

extern "C" {

// Returns a malloc'd pair, log probability then perplexity, which the caller must free. Null means
// a bad grammar index, a type other than SLM or FSG, or no memory.
SENDREL_API float *reco_probmodlen(const char *texto, RecoInfo *ri, int g, int imprimir) try {
  if (!ri || !ri->gramaticas || g < 0 || g >= ri->num_gramaticas) return nullptr;
  const Gramatica &gr = ri->gramaticas[g];
  float par[2];
  if (std::strcmp(gr.tipo, "SLM") == 0) {
    sendrel::PuntuacionFrase p = sendrel::puntua_frase(texto, gr.nodos, gr.num_nodos, imprimir != 0);
    par[0] = p.log_prob;
    par[1] = p.perplejidad;
  } else if (std::strcmp(gr.tipo, "FSG") == 0) {
    // Finite-state grammars have no sentence score: a fixed placeholder.
    int n = 0;
    // A word is counted where a separator-to-letter change occurs, so runs of blanks add nothing.
    // Unlike palabras_de, tabs and line ends separate here.
    bool dentro = false;
    for (const char *c = texto ? texto : ""; *c; ++c) {
      bool letra = *c != ' ' && *c != '\n' && *c != '\r' && *c != '\t';
      if (letra && !dentro) ++n;
      dentro = letra;
    }
    if (n >= 2) {
      par[0] = 0.0f;
      par[1] = static_cast<float>(n);
    } else {
      par[0] = -1e10f;
      par[1] = 1.0f;
    }
  } else {
    return nullptr;
  }
  auto *r = static_cast<float *>(std::malloc(2 * sizeof(float)));
  if (!r) return nullptr;
  r[0] = par[0];
  r[1] = par[1];
  std::printf("<LM FRASE>: %f\n", static_cast<double>(r[0]));
  std::printf("<LM FRASE PERPLEJIDAD>: %f\n", static_cast<double>(r[1]));
  return r;
}
SENDREL_CAPTURA("reco_probmodlen", nullptr)

}  // extern "C"
