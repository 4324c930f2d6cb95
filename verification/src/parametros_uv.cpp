// Parameter list, parameter file and the rebuilding of the observation vectors from the static
// vectors the recogniser wrote (before its running cepstral mean subtraction).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

constexpr size_t kMaxNombre = 4096;
constexpr int kMaxEstaticos = 64;

// Next whitespace-separated token of an open file; false at the end.
bool lee_token(std::FILE *f, std::string &token) {
  token.clear();
  int c;
  while ((c = std::getc(f)) != EOF && es_blanco(static_cast<char>(c))) {
  }
  while (c != EOF && !es_blanco(static_cast<char>(c))) {
    if (token.size() < kMaxNombre) token.push_back(static_cast<char>(c));
    c = std::getc(f);
  }
  return !token.empty();
}

}  // namespace

bool siguiente_fichero_parametros(ParametrosUV &param, const char *lista, std::string &nombre) {
  if (!param.lista) {
    param.lista = abrir_fichero(lista, "rb");
    if (!param.lista) {
      std::printf("Error abriendo la lista de ficheros de parametros %s\n", lista ? lista : "");
      return false;
    }
  }
  // When the list is exhausted it starts again from its first name: the application installs
  // a list with one name and verifies every turn.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    if (lee_token(param.lista, nombre)) return true;
    std::rewind(param.lista);
  }
  std::printf("Error, la lista de ficheros de parametros %s no tiene nombres\n", lista);
  return false;
}

int analiza_parametros(std::string_view bytes, int &num_estaticos,
                       std::vector<float> &estaticos) {
  estaticos.clear();
  if (bytes.size() < sizeof(int32_t)) {
    std::printf("Error al leer parametros\n");
    return VESQUIL_ERROR_PARAMETROS;
  }
  int32_t n;
  std::memcpy(&n, bytes.data(), sizeof n);
  if (n < 2 || n > kMaxEstaticos) {
    std::printf("Error al leer parametros\n");
    return VESQUIL_ERROR_PARAMETROS;
  }
  size_t registro = sizeof(float) * static_cast<size_t>(n);
  size_t tramas = (bytes.size() - sizeof(int32_t)) / registro;  // a short last record ends it
  if (tramas == 0) {
    std::printf("Error, el fichero de parametros no tiene tramas\n");
    return VESQUIL_ERROR_PARAMETROS;
  }
  if (tramas > VESQUIL_MAX_TRAMAS) {
    std::printf("Error, el fichero de parametros tiene %zu tramas (como mucho %d)\n", tramas,
                VESQUIL_MAX_TRAMAS);
    return VESQUIL_ERROR_PARAMETROS;
  }
  estaticos.resize(tramas * n);
  std::memcpy(estaticos.data(), bytes.data() + sizeof(int32_t), tramas * registro);
  for (float v : estaticos)
    if (!std::isfinite(v)) {
      std::printf("Error al leer parametros\n");
      estaticos.clear();
      return VESQUIL_ERROR_PARAMETROS;
    }
  num_estaticos = n;
  return VESQUIL_OK;
}

void reconstruye_observaciones(const float *estaticos, int tramas, int n, bool restar_media,
                               float *observaciones, float *energias) {
  const int nc = n - 1;  // cepstra; the last static value is the energy term
  const int dimension = 3 * n - 2;
  // The utterance followed by two zero frames that flush the delta windows.
  std::vector<float> x(static_cast<size_t>(tramas + 2) * n, 0.0f);
  std::memcpy(x.data(), estaticos, sizeof(float) * static_cast<size_t>(tramas) * n);
  for (int t = 0; t < tramas; ++t) energias[t] = estaticos[static_cast<size_t>(t) * n + nc];
  if (restar_media) {
    for (int l = 0; l < nc; ++l) {
      double media = 0;
      for (int t = 0; t < tramas; ++t) media += x[static_cast<size_t>(t) * n + l];
      media /= tramas;
      for (int t = 0; t < tramas; ++t) x[static_cast<size_t>(t) * n + l] -= static_cast<float>(media);
    }
  }
  // Rings of static vectors (newest first, 2*2+1) and of deltas (2*1+1), zero at the start.
  std::vector<float> anillo(5 * static_cast<size_t>(n), 0.0f), deltas(3 * static_cast<size_t>(n), 0.0f);
  auto est = [&](int i) { return &anillo[static_cast<size_t>(i) * n]; };
  auto del = [&](int i) { return &deltas[static_cast<size_t>(i) * n]; };
  for (int t = 0; t < tramas + 2; ++t) {
    std::memmove(est(1), est(0), sizeof(float) * 4 * n);
    std::memcpy(est(0), &x[static_cast<size_t>(t) * n], sizeof(float) * n);
    std::memmove(del(1), del(0), sizeof(float) * 2 * n);
    // Delta of the vector two frames back: sum_j j (x[t-2+j] - x[t-2-j]) / (2 sum_j j^2).
    for (int l = 0; l < n; ++l)
      del(0)[l] = (1.0f * (est(1)[l] - est(3)[l]) + 2.0f * (est(0)[l] - est(4)[l])) / 10.0f;
    if (t < 2) continue;  // the first two steps only fill the windows
    float *obs = observaciones + static_cast<size_t>(t - 2) * dimension;
    const float *centro = est(2);   // the centre of the delta window
    const float *delta = del(1);    // the centre of the acceleration window
    for (int l = 0; l < nc; ++l) obs[l] = centro[l];
    obs[nc] = delta[nc];
    for (int l = 0; l < nc; ++l) obs[n + l] = delta[l];
    for (int l = 0; l < nc; ++l) obs[2 * n - 1 + l] = (del(0)[l] - del(2)[l]) / 2.0f;
  }
}

bool es_banda_estrecha(const float *estaticos, int tramas, int n) {
  if (tramas < 1 || n < 3) return false;
  double media = 0;
  for (int t = 0; t < tramas; ++t) media += estaticos[static_cast<size_t>(t) * n + 1];
  return media / tramas < kC2BandaEstrecha;
}

int carga_parametros(ParametrosUV &param, const char *lista, int dimension, bool restar_media,
                     bool *banda_estrecha) {
  param.long_trama = 400;
  param.desplazamiento = 160;
  param.ventana_delta = 2;
  param.ventana_aceleracion = 1;
  param.num_observaciones = 0;
  std::string nombre;
  if (!siguiente_fichero_parametros(param, lista, nombre)) return VESQUIL_ERROR_PARAMETROS;
  std::string bytes;
  if (!lee_fichero(nombre.c_str(), bytes)) {
    std::printf("Error abriendo el fichero de parametros %s\n", nombre.c_str());
    return VESQUIL_ERROR_PARAMETROS;
  }
  int n = 0;
  std::vector<float> estaticos;
  int r = analiza_parametros(bytes, n, estaticos);
  if (r != VESQUIL_OK) return r;
  if (3 * n - 2 != dimension) {
    std::printf("Error, el fichero de parametros %s tiene %d parametros por trama y los modelos "
                "esperan vectores de %d\n", nombre.c_str(), n, dimension);
    return VESQUIL_ERROR_PARAMETROS;
  }
  int tramas = static_cast<int>(estaticos.size() / n);
  size_t tam_obs = sizeof(float) * static_cast<size_t>(tramas) * dimension;
  auto *obs = static_cast<float *>(std::realloc(param.observaciones, tam_obs));
  if (!obs) return VESQUIL_ERROR_PARAMETROS;
  param.observaciones = obs;
  auto *energias = static_cast<float *>(std::realloc(param.energias, sizeof(float) * tramas));
  if (!energias) return VESQUIL_ERROR_PARAMETROS;
  param.energias = energias;
  if (banda_estrecha) *banda_estrecha = es_banda_estrecha(estaticos.data(), tramas, n);
  reconstruye_observaciones(estaticos.data(), tramas, n, restar_media, obs, energias);
  param.num_estaticos = n;
  param.dimension = dimension;
  param.num_observaciones = tramas;
  return VESQUIL_OK;
}

void libera_parametros(ParametrosUV &param) {
  std::free(param.observaciones);
  std::free(param.energias);
  if (param.lista) std::fclose(param.lista);
  param.observaciones = nullptr;
  param.energias = nullptr;
  param.lista = nullptr;
  param.num_observaciones = 0;
}

}  // namespace vesquil
