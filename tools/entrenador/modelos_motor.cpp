/*
 * Turns a units file and a model file, parsed by the recogniser's readers, into the trainer's
 * ConjuntoModelos. The units table is parsed first because the model reader needs it, and both
 * parsed structures stay alive until the parameters are copied. Log transitions and inverse
 * variances become plain values on the way.
 */
#include "modelos_motor.h"

#include <cmath>

#include "modelos.h"

namespace entrenador {

bool cargar_con_motor(const std::string &ruta_uni, const std::string &ruta_modelos,
                      ConjuntoModelos &m, std::string &error,
                      std::vector<int> *modelo_de_unidad) {
  std::string texto;
  if (!sendrel::lee_fichero_entero(ruta_uni.c_str(), texto)) {
    error = "no se puede leer " + ruta_uni;
    return false;
  }
  TablaUnidades *u = sendrel::lee_unidades_texto(texto);
  if (!u) {
    error = "fichero de unidades rechazado: " + ruta_uni;
    return false;
  }
  ModeloHMM *mod = nullptr;
  if (!sendrel::lee_fichero_entero(ruta_modelos.c_str(), texto) ||
      sendrel::lee_modelos_texto(texto, u, &mod) != sendrel::ErrorModelos::ninguno) {
    sendrel::libera_unidades(u);
    error = "fichero de modelos rechazado: " + ruta_modelos;
    return false;
  }
  bool ok = true;
  // Earlier failures leave m as it was; a failure after this point leaves it partly filled.
  m = ConjuntoModelos{};
  if (modelo_de_unidad) modelo_de_unidad->assign(u->num_unidades, -1);
  std::vector<int> primera_de_modelo(u->num_modelos, -1);
  for (int i = 0; i < u->num_unidades && ok; ++i) {
    const ModeloHMM &mh = mod[u->indice_modelo[i]];
    int &primera = primera_de_modelo[u->indice_modelo[i]];
    // Reuses the state indices of the model's first unit: if units 0 and 3 name the same model,
    // unit 3 gets unit 0's list and entry 0. This needs line i of the file to be unit i of m.
    if (modelo_de_unidad && primera >= 0) {
      const int id = m.anadir_unidad(u->nombre_unidad[i], 0);
      m.unidades[id].estados = m.unidades[primera].estados;
      (*modelo_de_unidad)[i] = primera;
      continue;
    }
    primera = i;
    if (modelo_de_unidad) (*modelo_de_unidad)[i] = i;
    if (mh.dimension != kDim) {
      error = "dimension " + std::to_string(mh.dimension) + " en " + mh.nombre;
      ok = false;
      break;
    }
    bool cabe = true;
    for (int k = 0; k < mh.num_estados; ++k) {
      cabe = cabe && mh.estados[k].mezcla->num_gauss <= kMaxGauss;
    }
    if (!cabe) {
      error = std::string("demasiadas gaussianas en ") + mh.nombre;
      ok = false;
      break;
    }
    const int id = m.anadir_unidad(u->nombre_unidad[i], mh.num_estados);
    for (int k = 0; k < mh.num_estados; ++k) {
      const EstadoHMM &eh = mh.estados[k];
      Estado &e = m.estados[m.unidades[id].estados[k]];
      const float t = eh.trans[k];
      // Transitions are base-10 logs, entry k of state k being its loop: -0.301 gives about 0.5.
      e.p_bucle = t <= sendrel::sin_calcular ? 0.0f : static_cast<float>(std::pow(10.0, t));
      e.gauss.clear();
      for (int g = 0; g < eh.mezcla->num_gauss; ++g) {
        Gaussiana ga;
        ga.peso = eh.mezcla->pesos[g];
        for (int d = 0; d < kDim; ++d) {
          ga.media[d] = eh.mezcla->gauss[g].medias[d];
          ga.var[d] = 1.0f / eh.mezcla->gauss[g].inv_varianzas[d];
        }
        e.gauss.push_back(ga);
      }
    }
  }
  // Errors in the loop break instead of returning so that they reach this release; u goes last
  // because it holds num_modelos.
  sendrel::libera_modelos(mod, u->num_modelos);
  sendrel::libera_unidades(u);
  if (ok) m.preparar();
  return ok;
}

}  // namespace entrenador
