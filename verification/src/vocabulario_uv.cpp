// The verification vocabulary: the application's vocabulary file written with sub-phonetic
// units ("casa /#<k/ /k/ /k>a/ /k<a/ /a/ /a>s/ ..."). Every three unit names make one phone,
// named by the central unit.
#include <cstdlib>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

// Accepts a word filled only in part: the table is zeroed when made, and free ignores null.
void libera_palabra(PalabraUV &p) {
  std::free(p.unidades);
  std::free(p.indices_unidades);
  std::free(p.indices_fonemas);
  p.unidades = nullptr;
  p.indices_unidades = nullptr;
  p.indices_fonemas = nullptr;
}

}  // namespace

void libera_vocabulario(VocabularioUV &vocabulario) {
  for (int i = 0; i < vocabulario.num_palabras; ++i) libera_palabra(vocabulario.palabras[i]);
  std::free(vocabulario.palabras);
  vocabulario.palabras = nullptr;
  vocabulario.num_palabras = 0;
}

// Makes one word of each line that is not blank: the first token is its text and the rest are its
// units. Any failure releases the whole table and returns false; a file with only blank lines
// gives an empty vocabulary and true. Phone indices are left to indices_fonemas.
bool lee_vocabulario(const char *ruta, const UnidadesUV &unidades, VocabularioUV &vocabulario) {
  vocabulario.palabras = nullptr;
  vocabulario.num_palabras = 0;
  std::string texto;
  if (!ruta || !*ruta || !lee_fichero(ruta, texto)) {
    std::printf("\n\tError abriendo el fichero de vocabulario_UV\n");
    return false;
  }
  // Lines are split on blanks, tabs, carriage returns and line feeds: the application writes
  // CR LF, and a "\r" left on the last unit would silently turn it into another unit.
  std::vector<std::vector<std::string_view>> lineas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fin = texto.find('\n', inicio);
    // The last line may lack its line feed.
    if (fin == std::string::npos) fin = texto.size();
    std::vector<std::string_view> tokens;
    Tokens t(std::string_view(texto).substr(inicio, fin - inicio));
    std::string_view tok;
    while (t.siguiente(tok)) tokens.push_back(tok);
    if (!tokens.empty()) lineas.push_back(std::move(tokens));
    inicio = fin + 1;
  }

  auto *palabras = static_cast<PalabraUV *>(std::calloc(lineas.size() + 1, sizeof(PalabraUV)));
  if (!palabras) return false;
  vocabulario.palabras = palabras;
  for (const auto &linea : lineas) {
    // Counted before it is filled, so that libera_vocabulario also frees this word if a later step
    // fails.
    PalabraUV &p = palabras[vocabulario.num_palabras++];
    if (linea[0].size() >= VESQUIL_LONG_PALABRA) {
      std::printf("Error, palabra demasiado larga en el vocabulario_UV: %.40s...\n",
                  std::string(linea[0]).c_str());
      libera_vocabulario(vocabulario);
      return false;
    }
    copia_texto(p.texto, VESQUIL_LONG_PALABRA, linea[0]);
    int n = static_cast<int>(linea.size()) - 1;
    if (n > VESQUIL_MAX_UNIDADES_PALABRA) {
      std::printf("Error, la palabra %s tiene mas de %d unidades\n", p.texto,
                  VESQUIL_MAX_UNIDADES_PALABRA);
      libera_vocabulario(vocabulario);
      return false;
    }
    p.num_unidades = n;
    // Integer division: 12 units make 4 phones, while 7 make 2 and the last unit belongs to no
    // phone. A word with 1 or 2 units has none, and puntua_frase treats it apart.
    p.num_fonemas = n / 3;
    p.unidades = static_cast<char(*)[VESQUIL_LONG_UNIDAD]>(
        std::calloc(n + 1, VESQUIL_LONG_UNIDAD));
    p.indices_unidades = static_cast<int *>(std::calloc(n + 1, sizeof(int)));
    if (!p.unidades || !p.indices_unidades) {
      libera_vocabulario(vocabulario);
      return false;
    }
    for (int i = 0; i < n; ++i) {
      std::string_view nombre = linea[i + 1];
      // An overlong name is refused before the search, whose fallback could shorten it into a unit
      // that exists. It needs its own message below because busca_unidad prints only for names it
      // was asked for.
      int u = nombre.size() < VESQUIL_LONG_UNIDAD ? busca_unidad(unidades, nombre, true) : -1;
      if (u < 0) {
        if (nombre.size() >= VESQUIL_LONG_UNIDAD)
          std::printf("Error, %s  la unidad no existe\n", std::string(nombre).c_str());
        libera_vocabulario(vocabulario);
        return false;
      }
      // Keeps the name as the file writes it, even when the index is that of a fallback unit;
      // nombre_fonema later reads the phone from this name.
      copia_texto(p.unidades[i], VESQUIL_LONG_UNIDAD, nombre);
      p.indices_unidades[i] = u;
    }
  }
  return true;
}

// Drops the first and last characters, so "/k/" gives "k" and "/b/" gives "B". The capitals for d
// and g must be set here, since busca_unidad only changes b. Under two characters the name is
// empty.
std::string nombre_fonema(std::string_view unidad) {
  if (unidad.size() < 2) return std::string();
  std::string nombre(unidad.substr(1, unidad.size() - 2));
  if (nombre == "b") return "B";
  if (nombre == "d") return "D";
  if (nombre == "g") return "G";
  return nombre;
}

// Must run once, after lee_vocabulario. On failure it frees nothing: the arrays made so far stay
// in their words for libera_vocabulario.
bool indices_fonemas(const UnidadesUV &unidades, VocabularioUV &vocabulario) {
  for (int w = 0; w < vocabulario.num_palabras; ++w) {
    PalabraUV &p = vocabulario.palabras[w];
    p.indices_fonemas = static_cast<int *>(std::calloc(p.num_fonemas + 1, sizeof(int)));
    if (!p.indices_fonemas) return false;
    for (int f = 0; f < p.num_fonemas; ++f) {
      // The central unit of phone f is at 3f + 1: in "casa", position 1 is "/k/" and position 4 is
      // "/a/".
      std::string fonema = nombre_fonema(p.unidades[3 * f + 1]);
      int u = busca_unidad(unidades, fonema, true);
      if (u < 0) return false;
      p.indices_fonemas[f] = u;
    }
  }
  return true;
}

}  // namespace vesquil
