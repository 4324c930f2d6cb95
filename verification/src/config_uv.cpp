// The verifier's flags file: "-<letter> <value>" pairs among whitespace-separated tokens.
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

void config_por_defecto(ConfigUV &config) {
  std::memset(&config, 0, sizeof config);
  config.ganancia = 1.0f;
  config.umbral = 0.0f;
  config.opcion_a = 0.0f;
  config.inclinacion_estrecha = 1.0f;
}

namespace {

char *campo_texto(ConfigUV &config, char letra) {
  switch (letra) {
    case 'h': return config.fichero_hmm;
    case 's': return config.fichero_hmm2;
    case 'b': return config.opcion_b;
    case 'r': return config.fichero_frases;
    case 'f': return config.opcion_f;
    case 'v': return config.fichero_vocabulario;
    case 'u': return config.fichero_unidades;
    case 'p': return config.fichero_lista_param;
    case 'c': return config.opcion_c;
    default: return nullptr;
  }
}

float *campo_real(ConfigUV &config, char letra) {
  switch (letra) {
    case 'g': return &config.ganancia;
    case 't': return &config.umbral;
    case 'A': return &config.opcion_a;
    case 'Y': return &config.inclinacion_estrecha;
    default: return nullptr;
  }
}

}  // namespace

void lee_flags(std::string_view texto, ConfigUV &config) {
  Tokens tokens(texto);
  std::string_view token;
  while (tokens.siguiente(token)) {
    // Tokens not beginning with "-", and options of an unknown letter, are skipped; the value
    // of an unknown option is then an ordinary token and skipped as well.
    if (token[0] != '-' || token.size() < 2) continue;
    char letra = token[1];
    char *texto_campo = campo_texto(config, letra);
    float *real_campo = campo_real(config, letra);
    if (!texto_campo && !real_campo) continue;
    std::string_view valor;
    if (!tokens.siguiente(valor)) break;
    if (texto_campo) {
      copia_texto(texto_campo, VESQUIL_LONG_CAMPO, valor);
    } else {
      double v;
      if (a_real(valor, v)) *real_campo = static_cast<float>(v);
    }
  }
}

}  // namespace vesquil
