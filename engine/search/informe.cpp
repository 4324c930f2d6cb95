// The printed results report and the release of the result blocks.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "captura.h"
#include "modelo_lenguaje.h"
#include "resultados.h"
#include "sendrel.h"

namespace {

// Prints recognition results as labelled lines on standard output and releases the result blocks
// afterwards. reco_resultados picks either the best active grammar or every active one and hands
// it to informa, which reads the block the recognition run filled. informa also writes to that
// block: it resets the word count and score of an empty phrase and moves the CPU clock mark.
// Reporting has to come before free_resultados, which releases those blocks.
int reloj_ms() { return int(std::clock() * 1000.0 / CLOCKS_PER_SEC); }

void informa(RecoInfo *ri, Gramatica &g) {
  const RecoFlags *f = ri->flags;
  Resul &r = g.Resul;
  const char *frase = r.frase ? r.frase : "";
  if (f->parciales) std::printf("\n");
  std::printf("<GRAMATICA>: %s\n", g.nombre);
  std::printf("<FRASE RECONOCIDA>: %s\n", frase);
  std::printf("<REGLAS>: %s\n", r.reglas ? r.reglas : "");
  std::printf("<TAGS>: ");
  if (r.tags) {
    // The first num_palabras tokens, without separators; "<NADA>" prints nothing.
    std::string tags = r.tags;
    // Counts "<NADA>" tokens too, so the limit stays one token per word: with num_palabras 2 and
    // tags "<NADA> x y", only "x" is printed.
    int vistos = 0;
    size_t i = 0;
    while (vistos < r.num_palabras && i < tags.size()) {
      while (i < tags.size() && (tags[i] == ' ' || tags[i] == '\n')) ++i;
      size_t j = i;
      while (j < tags.size() && tags[j] != ' ' && tags[j] != '\n') ++j;
      if (j == i) break;
      std::string token = tags.substr(i, j - i);
      if (token != "<NADA>") std::printf("%s", token.c_str());
      ++vistos;
      i = j;
    }
  }
  std::printf("\n");
  if (frase[0] == '\0') {
    // With no words, the segmentation, word score and confidence lines below are skipped, and the
    // -10000 score also keeps the language model from scoring an empty text.
    r.num_palabras = 0;
    r.probabilidad = -10000.0f;
  }
  std::printf("<PROBABILIDAD>: %f \n", r.probabilidad);
  if (f->presentar_resultados) {
    if (std::strcmp(g.tipo, "SLM") == 0 && r.probabilidad != -10000.0f) {
      // The scorer cuts its text up: it gets a copy, never the result itself.
      std::string copia = frase;
      sendrel::PuntuacionFrase p = sendrel::puntua_frase(copia.c_str(), g.nodos, g.num_nodos, false);
      std::printf("<LM RECONOCIDA>: %f\n", p.log_prob);
      std::printf("<LM PERPLEJIDAD>: %f\n", p.perplejidad);
    }
    if (r.num_palabras > 0) {
      std::printf("<SEGMENTACION>: ");
      for (int i = 0; i < r.num_palabras; ++i) std::printf("%d ", r.inicios[i]);
      // Word starts, then one past the last end: words at frames 0-11 and 12-30 print "0 12 31".
      std::printf("%d", r.fines[r.num_palabras - 1] + 1);
      std::printf("\n<PROB PALABRAS>: ");
      for (int i = 0; i < r.num_palabras; ++i) {
        // Both ends are inclusive, so frames 0-11 give 12 and a word score of -600 prints as -50
        // per frame.
        int largo = r.fines[i] - r.inicios[i] + 1;
        std::printf("%f ", largo != 0 ? r.prob_palabras[i] / float(largo) : r.prob_palabras[i]);
      }
      std::printf("\n");
      if (f->confianza_activa && r.confianzas) {
        std::printf("<CONFIANZA>: ");
        for (int i = 0; i < r.num_palabras; ++i)
          std::printf("%s <%f> ", r.palabras[i], r.confianzas[i]);
        std::printf("\n");
      }
    }
    int ahora = reloj_ms();
    std::printf("<ACTIVIDAD>: %f %% \n", r.actividad);
    std::printf("<MAX NODOS ACT>: %d\n", r.max_nodos);
    std::printf("<NUM TRAMAS>: %d\n", r.num_tramas);
    std::printf("<NODOS ACT/TRAMA>: %d\n", r.nodos_por_trama);
    std::printf("<DURACION>: %d mseg.\n", int(r.duracion * 1000));
    std::printf("<TIEMPO DECODER>: %d mseg.\n", int(r.tiempo_decoder * 1000));
    std::printf("<TIEMPO CPU>: %d mseg.\n", ahora - r.reloj_inicio);
    // A second report of the same block counts CPU time from here, not from the start of the run.
    r.reloj_inicio = ahora;
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace

extern "C" {

SENDREL_API int reco_resultados(RecoInfo *ri, int selector) try {
  const int G = ri->num_gramaticas;
  if (selector) {
    int mejor = -1;
    // Starts below the -10000 of an empty phrase, so such a grammar can still be chosen; on a tie
    // the lower index stays.
    float mejor_p = -1e7f;
    for (int g = 0; g < G; ++g)
      if (ri->gramaticas[g].activa && ri->gramaticas[g].Resul.probabilidad > mejor_p) {
        mejor_p = ri->gramaticas[g].Resul.probabilidad;
        mejor = g;
      }
    if (mejor >= 0) informa(ri, ri->gramaticas[mejor]);
    return 1;
  }
  // Every active grammar is reported. (The confidence grammar has its own slot outside the
  // table, so with -G no table grammar is left out: that would hide a real result.)
  for (int g = 0; g < G; ++g)
    if (ri->gramaticas[g].activa) informa(ri, ri->gramaticas[g]);
  return 1;
}
SENDREL_CAPTURA("reco_resultados", -1)

SENDREL_API int free_resultados(RecoInfo *ri) try {
  for (int g = 0; g < ri->num_gramaticas; ++g)
    if (ri->gramaticas[g].activa) sendrel::resul_liberar(&ri->gramaticas[g].Resul);
  // Returns the size of the grammar table, inactive entries included, not the number of blocks
  // released.
  return ri->num_gramaticas;
}
SENDREL_CAPTURA("free_resultados", -1)

}  // extern "C"
