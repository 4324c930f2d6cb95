// Word scores, confidences and phone scores of an aligned sentence.
//
// A word's frames are aligned to its units (self-loops and advances only); each frame's
// log-likelihood ratio against the first state of "S" is averaged per unit, and the word score
// is the mean of the unit averages. The same frames aligned to the word's phones give each
// phone its frames; the phone's own model and every competitor are scored over them, and the
// phone's score is the smallest non-zero difference (negative: a competitor fits better). The
// word's own path is also set against a free loop of the competitor phones over the same frames
// (bucle_fonemas), per frame: another sentence said there is explained far better by some
// sequence of phones than by the word, even when each of its phones fits its own stretch.
#include <cmath>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

// Limits how far a single very unlikely frame can pull a unit's average: a log-likelihood of -650
// counts as -400.
constexpr double kSueloLn = -400.0;

double ln_suelo(double v) { return v > kSueloLn ? v : kSueloLn; }

// Appends the states of unit u; false when the unit has no model.
bool agrega_unidad(const ContextoUV &contexto, const TrabajoUV &trabajo, int u,
                   std::vector<EstadoLineal> &estados, std::vector<int> *posicion, int indice) {
  const ModeloUV &m = contexto.modelos_h[u];
  if (m.num_estados == 0) return false;
  for (int k = 0; k < m.num_estados; ++k) {
    // posicion grows in step with estados, so it maps a state on the joined path back to its unit
    // or phone. Units of 3 and 2 states give 0, 0, 0, 1, 1.
    estados.push_back({trabajo.ranura_de_estado[trabajo.base_unidad[u] + k], m.estados[k].auto_trans,
                       m.estados[k].salida});
    if (posicion) posicion->push_back(indice);
  }
  return true;
}

// Scores the phones of one word over the z frames from f0. It reuses trabajo.lineal_camino,
// overwriting the word path that puntua_frase left there, so the caller must have finished with
// that path. A word without phones succeeds with empty lists.
int puntua_fonemas(const ContextoUV &contexto, TrabajoUV &trabajo, const PalabraUV &p, int f0,
                   int z, PuntuacionPalabra &salida) {
  salida.fonemas.assign(p.num_fonemas, 0.0f);
  salida.competidores.assign(p.num_fonemas, std::string());
  if (p.num_fonemas == 0) return VESQUIL_OK;
  std::vector<EstadoLineal> estados;
  std::vector<int> fonema_de_estado;
  for (int f = 0; f < p.num_fonemas; ++f) {
    if (!agrega_unidad(contexto, trabajo, p.indices_fonemas[f], estados, &fonema_de_estado, f)) {
      std::printf("Error, el fonema %s de la palabra %s no tiene modelo\n",
                  contexto.unidades.nombres[p.indices_fonemas[f]], p.texto);
      return VESQUIL_ERROR_PUNTUACION;
    }
  }
  std::vector<int> &camino = trabajo.lineal_camino;
  camino.assign(z, 0);
  if (viterbi_lineal(contexto, trabajo, estados, f0, z, camino.data()) <= kImposible) {
    std::printf("Error, los fonemas de la palabra %s no caben en sus %d tramas\n", p.texto, z);
    return VESQUIL_ERROR_PUNTUACION;
  }
  // The path never goes back, so a phone's frames are contiguous and a start and a count describe
  // them. If the frames map to phones 0, 0, 0, 1, 1, phone 0 starts at 0 with 3 frames and phone 1
  // at 3 with 2.
  std::vector<int> inicio(p.num_fonemas, -1), tramas(p.num_fonemas, 0);
  for (int t = 0; t < z; ++t) {
    int f = fonema_de_estado[camino[t]];
    if (inicio[f] < 0) inicio[f] = t;
    ++tramas[f];
  }
  for (int f = 0; f < p.num_fonemas; ++f) {
    const int u = p.indices_fonemas[f];
    const int zf = tramas[f];
    // Also protects the divisions by zf below.
    if (zf == 0) {
      std::printf("Error, el fonema %s de la palabra %s no recibe ninguna trama\n",
                  contexto.unidades.nombres[u], p.texto);
      return VESQUIL_ERROR_PUNTUACION;
    }
    std::vector<EstadoLineal> propio;
    agrega_unidad(contexto, trabajo, u, propio, nullptr, 0);
    // The phone is aligned again on its own, so that its score and the competitors' come from the
    // same frames under the same conditions.
    double a = viterbi_lineal(contexto, trabajo, propio, f0 + inicio[f], zf, nullptr);
    if (a <= kImposible) {
      std::printf("Error, el fonema %s de la palabra %s no cabe en sus %d tramas\n",
                  contexto.unidades.nombres[u], p.texto, zf);
      return VESQUIL_ERROR_PUNTUACION;
    }
    a /= zf;
    // Two results are tracked: menor skips exact ties, such as the phone meeting itself in the
    // list, while competidor changes only for a negative difference. With a = -5 and competitor
    // averages -4, -7 and -5, the differences are -1, 2 and 0, so menor is -1 and the first
    // competitor is named. If none fits better, the phone's own name stays; if no difference
    // counts, menor remains 1e7.
    double menor = 1e7, mas_negativa = 0;
    int competidor = u;
    for (size_t c = 0; c < trabajo.competidores.size(); ++c) {
      double b = viterbi_lineal(contexto, trabajo, trabajo.estados_competidor[c], f0 + inicio[f],
                                zf, nullptr);
      if (b <= kImposible) continue;  // a competitor with more states than frames
      double d = a - b / zf;
      if (d != 0 && d < menor) menor = d;
      if (d < mas_negativa) {
        mas_negativa = d;
        competidor = trabajo.competidores[c];
      }
    }
    salida.fonemas[f] = static_cast<float>(menor);
    salida.competidores[f] = std::string(contexto.unidades.nombres[competidor]).substr(0, 4);
  }
  return VESQUIL_OK;
}

}  // namespace

int puntua_frase(const ContextoUV &contexto, TrabajoUV &trabajo, const FraseUV &frase,
                 const std::vector<int> &fronteras, std::vector<PuntuacionPalabra> &salida) {
  salida.assign(frase.palabras.size(), PuntuacionPalabra{});
  const int s0 = trabajo.ranura_de_estado[trabajo.base_unidad[trabajo.unidad_s]];
  const double ganancia = contexto.config->ganancia, umbral = contexto.config->umbral;
  for (size_t i = 0; i < frase.palabras.size(); ++i) {
    const PalabraUV &p = contexto.vocabulario.palabras[frase.palabras[i]];
    const int f0 = fronteras[i], z = fronteras[i + 1] - fronteras[i];
    std::vector<EstadoLineal> estados;
    std::vector<int> unidad_de_estado;
    for (int k = 0; k < p.num_unidades; ++k)
      agrega_unidad(contexto, trabajo, p.indices_unidades[k], estados, &unidad_de_estado, k);
    std::vector<int> &camino = trabajo.lineal_camino;
    camino.assign(z > 0 ? z : 0, 0);
    double propia = kImposible;
    if (p.num_unidades == 0 ||
        (propia = viterbi_lineal(contexto, trabajo, estados, f0, z, camino.data())) <= kImposible) {
      // The sentence's chain keeps a model's zero transitions as 0.001 and may cross a filler
      // phone in fewer frames than its states. A word without phones is judged by no one: it
      // keeps zero scores, and the words that can be judged still are.
      if (p.num_unidades > 0 && p.num_fonemas == 0) continue;
      std::printf("Error, la palabra %s no se puede puntuar en sus %d tramas\n", p.texto, z);
      return VESQUIL_ERROR_PUNTUACION;
    }
    std::vector<double> suma(p.num_unidades, 0.0);
    std::vector<int> cuenta(p.num_unidades, 0);
    for (int t = 0; t < z; ++t) {
      int j = camino[t];
      double llr = ln_suelo(emision(contexto, trabajo, estados[j].ranura, f0 + t)) -
                   ln_suelo(emision(contexto, trabajo, s0, f0 + t));
      suma[unidad_de_estado[j]] += llr;
      ++cuenta[unidad_de_estado[j]];
    }
    double total = 0;
    for (int k = 0; k < p.num_unidades; ++k) {
      if (cuenta[k] == 0) {
        std::printf("Error, la unidad %s de la palabra %s no recibe ninguna trama\n",
                    p.unidades[k], p.texto);
        return VESQUIL_ERROR_PUNTUACION;
      }
      total += suma[k] / cuenta[k];
    }
    double puntuacion = total / p.num_unidades;
    salida[i].puntuacion = static_cast<float>(puntuacion);
    salida[i].confianza = static_cast<float>(1.0 / (1.0 + std::exp(-ganancia * (puntuacion - umbral))));
    const double libre = bucle_fonemas(contexto, trabajo, f0, z);
    salida[i].bucle = libre > kImposible ? static_cast<float>((propia - libre) / z) : 0.0f;
    int r = puntua_fonemas(contexto, trabajo, p, f0, z, salida[i]);
    if (r != VESQUIL_OK) return r;
  }
  return VESQUIL_OK;
}

}  // namespace vesquil
