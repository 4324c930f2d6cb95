// Units and model file readers on arbitrary bytes, then both likelihood forms and the cache
// reset over whatever loaded. Input: the units file text, a line "====", the model file text;
// without that line the whole input is the model file and there are no units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modelos.h"
#include "verosimilitud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  using namespace sendrel;
  std::string todo(reinterpret_cast<const char *>(datos), tam);
  std::string unidades, modelos = todo;
  size_t corte = todo.find("\n====\n");
  if (corte != std::string::npos) {
    unidades = todo.substr(0, corte);
    modelos = todo.substr(corte + 6);
  }
  TablaUnidades *u = lee_unidades_texto(unidades);
  if (!u) return 0;
  ModeloHMM *m = nullptr;
  if (lee_modelos_texto(modelos, u, &m) == ErrorModelos::ninguno) {
    for (int i = 0; i < u->num_modelos; ++i) {
      std::vector<float> x(m[i].dimension);
      for (size_t j = 0; j < x.size(); ++j) x[j] = static_cast<float>(j % 7) - 3.0f;
      for (int s = 0; s < m[i].num_estados; ++s) {
        verosimilitud_estado(m[i].estados[s], x.data(), 1);
        reinicia_verosimilitudes(u);
        verosimilitud_estado(m[i].estados[s], x.data(), 0);
      }
    }
    libera_modelos(m, u->num_modelos);
  }
  libera_unidades(u);
  return 0;
}
