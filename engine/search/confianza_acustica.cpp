// Acoustic confidence (-G): each recognised word is decoded again, over its own frames of
// "file.prm", against the free confidence network; how far the word's score is above the free
// score, per frame, gives a confidence in (0, 1) through a sigmoid.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "captura.h"
#include "busqueda.h"
#include "sendrel.h"
#include "verosimilitud.h"

namespace {

constexpr const char *kFicheroPrm = "file.prm";

// Free score of frames [inicio, fin] (the file is positioned at `inicio`).
bool puntuacion_libre(RecoInfo *ri, std::FILE *f, int inicio, int fin, std::vector<float> &obs,
                      float &libre) {
  sendrel::BusquedaGramatica b;
  b.iniciar(ri, ri->confianza, true);
  const int D = int(obs.size());
  for (int t = inicio; t <= fin; ++t) {
    if (std::fread(obs.data(), sizeof(float), size_t(D), f) != size_t(D)) {
      b.liberar();
      return false;
    }
    sendrel::reinicia_verosimilitudes(ri);
    b.paso(obs.data(), t);
  }
  int nodo = b.mejor_nodo_final(false);
  float sc = -1e6f;
  if (nodo >= 0) b.mejor_final(nodo, sc);
  libre = sc;
  ri->confianza->Resul.probabilidad = sc;
  b.liberar();
  return true;
}

}  // namespace

extern "C" SENDREL_API int reco_verifica(RecoInfo *ri, int indice) try {
  if (!ri->flags || ri->flags->confianza_activa != 1) return 0;
  if (!ri->confianza || indice < 0 || indice >= ri->num_gramaticas) return -1;
  std::FILE *f = std::fopen(kFicheroPrm, "rb");
  if (!f) {
    std::printf("ERROR: no puedo abrir el fichero %s, no calculamos la confianza acÁstica\n",
                kFicheroPrm);
    return -1;
  }
  Resul &r = ri->gramaticas[indice].Resul;
  std::free(r.confianzas);
  r.confianzas = static_cast<float *>(std::calloc(size_t(r.num_palabras > 0 ? r.num_palabras : 1),
                                                  sizeof(float)));
  r.confianza_frase = 0;
  const int D = ri->analisis->dimension;
  std::vector<float> obs(size_t(D > 0 ? D : 1));
  int posicion = 0;
  double suma = 0;
  bool completo = true;
  for (int i = 0; i < r.num_palabras && completo; ++i) {
    int s = r.inicios[i], e = r.fines[i];
    if (s < posicion || e < s) continue;  // overlapping or empty: nothing to measure
    if (std::fseek(f, long(s - posicion) * long(D) * long(sizeof(float)), SEEK_CUR) != 0) break;
    float libre;
    if (!puntuacion_libre(ri, f, s, e, obs, libre)) {
      completo = false;
      break;
    }
    posicion = e + 1;
    double delta = double(r.prob_palabras[i]) - libre;
    suma += delta;
    r.confianzas[i] = float(1.0 / (1.0 + std::exp(-delta / double(e - s + 1))));
  }
  if (r.num_palabras > 0) {
    int largo = r.fines[r.num_palabras - 1] - r.inicios[0] + 1;
    r.confianza_frase = float(1.0 / (1.0 + std::exp(-suma / double(largo > 0 ? largo : 1))));
  }
  std::fclose(f);
  return 0;
}
SENDREL_CAPTURA("reco_verifica", -1)
