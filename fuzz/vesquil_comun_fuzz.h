// Shared set-up of the verifier's fuzz targets: the hand-made models of the tests, written once
// into a temporary folder, and one initialised context.
#ifndef VESQUIL_COMUN_FUZZ_H
#define VESQUIL_COMUN_FUZZ_H

#include <cstdio>
#include <cstdlib>

#include "../tests/verification/fabrica_uv.h"
#include "interno_uv.h"

namespace fuzz_uv {

struct Entorno {
  fabrica::Escenario esc;
  ContextoUV contexto{};

  Entorno() {
    // The verifier's messages would drown libFuzzer's (which go to standard error).
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    // A word without units and a phone with more states than its units give frames.
    esc.modelos.push_back(fabrica::modelo("i", 8, 20));
    esc.modelos.push_back(fabrica::modelo("/i/", 1, 20));
    esc.unidades += "i i\n/i/ i\n";
    esc.vocabulario += "\r\nzeta\r\nii /i/ /i/ /i/\r\n7 /a/ /a/ /a/";
    std::string flags = esc.escribe_todo("1\nae ou");
    std::vector<float> c1;
    fabrica::tramas(c1, 10, 0);
    fabrica::tramas(c1, 8, 5);
    fabrica::tramas(c1, 8, 8);
    fabrica::tramas(c1, 5, 0);
    fabrica::tramas(c1, 8, 11);
    fabrica::tramas(c1, 8, 14);
    fabrica::tramas(c1, 10, 0);
    fabrica::escribe_parametros(esc.dir / "params.prm", c1);
    if (inicializa_UV(&contexto, flags.c_str()) != 0) std::abort();
  }
  ~Entorno() { libera_UV(&contexto); }

  // One verification; a result is checked for consistency and released.
  void verifica() {
    int r = calcula_confidencia(&contexto);
    if (r == 0) {
      const ResultadoUV *res = contexto.resultado;
      if (!res || res->num_frases < 1) std::abort();
      for (int s = 0; s < res->num_frases; ++s)
        for (int w = 0; w < res->num_palabras[s]; ++w)
          if (res->fronteras[s][w] > res->fronteras[s][w + 1]) std::abort();
      libera_resultado(contexto.resultado, contexto.vocabulario.palabras);
    } else if (contexto.resultado != nullptr || r < 601 || r > 609) {
      std::abort();  // a failed verification leaves no result
    }
  }
};

inline Entorno &entorno() {
  static Entorno e;
  return e;
}

}  // namespace fuzz_uv

#endif
