// The sentence file: the number of sentences on the first line, then one sentence per line
// (its words, optionally followed by word count + 1 initial boundaries, which the alignment
// replaces).
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

int busca_palabra(const VocabularioUV &vocabulario, std::string_view texto) {
  for (int i = 0; i < vocabulario.num_palabras; ++i)
    if (texto == vocabulario.palabras[i].texto) return i;
  return -1;
}

std::vector<std::string_view> tokens_de(std::string_view linea) {
  std::vector<std::string_view> salida;
  Tokens t(linea);
  std::string_view tok;
  while (t.siguiente(tok)) salida.push_back(tok);
  return salida;
}

// Number of leading tokens that are words: all of them when they all are vocabulary words;
// otherwise the line ends with initial boundaries (word count + 1 integers, or at least a run
// of integers), which are not words.
size_t numero_palabras(const std::vector<std::string_view> &tokens,
                       const VocabularioUV &vocabulario) {
  size_t m = tokens.size();
  bool todas = true;
  for (auto t : tokens) todas = todas && busca_palabra(vocabulario, t) >= 0;
  if (todas) return m;
  int entero;
  auto enteros_desde = [&](size_t k) {
    for (size_t i = k; i < m; ++i)
      if (!a_entero(tokens[i], entero)) return false;
    return true;
  };
  if (m % 2 == 1 && enteros_desde((m - 1) / 2)) return (m - 1) / 2;
  size_t k = m;
  while (k > 0 && a_entero(tokens[k - 1], entero)) --k;
  return k;
}

}  // namespace

int analiza_frases(std::string_view texto, const VocabularioUV &vocabulario,
                   std::vector<FraseUV> &frases) {
  frases.clear();
  std::vector<std::string_view> lineas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    lineas.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 1;
  }
  std::vector<std::string_view> cabecera =
      lineas.empty() ? std::vector<std::string_view>{} : tokens_de(lineas[0]);
  int cuenta;
  if (cabecera.empty() || !a_entero(cabecera[0], cuenta)) {
    std::printf("Error, el fichero de frases no empieza por el numero de frases\n");
    return VESQUIL_ERROR_FRASES;
  }
  if (cuenta < 1) cuenta = 1;
  size_t disponibles = lineas.size() - 1;
  // A single sentence may be empty (the recogniser returns an empty sentence when every word
  // of its path is a boundary word); several announced sentences must all be there.
  if (cuenta > 1 && static_cast<size_t>(cuenta) > disponibles) {
    std::printf("Error, el fichero de frases anuncia %d frases y tiene %zu\n", cuenta,
                disponibles);
    return VESQUIL_ERROR_FRASES;
  }
  for (int s = 0; s < cuenta; ++s) {
    FraseUV frase;
    std::vector<std::string_view> tokens =
        static_cast<size_t>(s) + 1 < lineas.size() ? tokens_de(lineas[s + 1])
                                                    : std::vector<std::string_view>{};
    if (tokens.size() == 1 && tokens[0] == "<NO_FIN_GRAMATICA>") {
      std::printf("Error, la frase %d no llego al final de la gramatica\n", s);
      frases.clear();
      return VESQUIL_ERROR_FRASES;
    }
    size_t n = numero_palabras(tokens, vocabulario);
    if (n > VESQUIL_MAX_PALABRAS_FRASE) {
      std::printf("Error, la frase %d tiene mas de %d palabras\n", s, VESQUIL_MAX_PALABRAS_FRASE);
      frases.clear();
      return VESQUIL_ERROR_FRASES;
    }
    for (size_t i = 0; i < n; ++i) {
      int w = busca_palabra(vocabulario, tokens[i]);
      if (w < 0) {
        std::printf("Error,  unidad fonetica %s no existe\n", std::string(tokens[i]).c_str());
        frases.clear();
        return VESQUIL_ERROR_FRASES;
      }
      frase.palabras.push_back(w);
    }
    frases.push_back(std::move(frase));
  }
  return VESQUIL_OK;
}

}  // namespace vesquil
