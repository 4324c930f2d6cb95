// Bigram body reader.
//
//   UNIDADES <N>
//   N times: <u> UNIGRAMA <word> <log10 unigram> <log10 back-off>
//            BIGRAMAS: <B>   B times: <word> <following unit> <log10 p> <log10 back-off>
//            <header> <T>    T times: <word> <second unit> <word> <third unit> <log10 p>
// Unit numbers must equal their position (node i is unit i), and every unit index must name
// one of the N units: the scorer and the decoder index the node array with them.
#include "bigramas.h"

#include <cstdio>

namespace sendrel {

namespace {

bool trunca(const char *que, int unidad) {
  std::printf("Error en el fichero de gramatica al leer %s de la unidad %d\n", que, unidad);
  return false;
}

bool lee_entero(LectorFichas &lf, int &v) {
  std::string_view f;
  return lf.siguiente(f) && es_entero(f, v);
}

bool lee_real(LectorFichas &lf, float &v) {
  std::string_view f;
  double d = 0;
  if (!lf.siguiente(f) || !es_real(f, d)) return false;
  v = static_cast<float>(d);
  return true;
}

}  // namespace

bool lee_cuerpo_slm(LectorFichas &lf, RedEnConstruccion &red,
                    const std::vector<PalabraVoc> &palabras) {
  std::string_view f;
  if (!lf.siguiente(f) || f.find("UNIDADES") == std::string_view::npos) {
    std::printf("Error en la cabecera de la gramatica, falta UNIDADES\n");
    return false;
  }
  int N = 0;
  if (!lee_entero(lf, N) || N < 0) return trunca("el numero de UNIDADES", 0);
  struct TrigramaLeido {
    int primera, segunda, tercera;
    float p;
  };
  std::vector<TrigramaLeido> trigramas;
  std::vector<std::pair<int, int>> indices;  // (unit, index) to check once N units are read
  for (int u = 0; u < N; ++u) {
    if (!lf.queda_algo()) return trunca("la cabecera", u);
    int numero = 0;
    if (!lee_entero(lf, numero) || numero != u) return trunca("el numero", u);
    if (!lf.siguiente(f) || f != "UNIGRAMA") {
      std::printf("Error en el fichero de gramatica al leer la cabecera UNIGRAMA %s\n",
                  std::string(f).c_str());
      return false;
    }
    NodoConstruccion n;
    std::string_view palabra;
    if (!lf.siguiente(palabra)) return trunca("la palabra", u);
    if (!lee_real(lf, n.prob_unigrama) || !lee_real(lf, n.peso_backoff))
      return trunca("el unigrama", u);
    std::string texto(palabra);
    int w = busca_palabra(texto.c_str(), palabras.data(), static_cast<int>(palabras.size()));
    if (w < 0) {
      std::printf("Unidad gramatical %s no existente en el vocabulario\n", texto.c_str());
      return false;
    }
    n.etiqueta = palabras[static_cast<std::size_t>(w)].nombre;
    n.tags = texto;
    n.regla = texto;
    n.hay_regla = true;
    n.instancia = numero;
    n.palabra = w;
    if (!lf.siguiente(f) || f != "BIGRAMAS:") {
      std::printf("Error en el fichero de gramatica al leer la cabecera BIGRAMAS:\n");
      return false;
    }
    int B = 0;
    if (!lee_entero(lf, B) || B < 0) return trunca("el numero de BIGRAMAS", u);
    for (int b = 0; b < B; ++b) {
      Bigrama bg{};
      if (!lf.siguiente(f) || !lee_entero(lf, bg.indice) || !lee_real(lf, bg.log_prob) ||
          !lee_real(lf, bg.peso_backoff))
        return trunca("los BIGRAMAS", u);
      bg.reservado = 0;
      indices.push_back({u, bg.indice});
      n.bigramas.push_back(bg);
    }
    int T = 0;
    if (!lf.siguiente(f) || !lee_entero(lf, T) || T < 0) return trunca("el numero de TRIGRAMAS", u);
    for (int t = 0; t < T; ++t) {
      TrigramaLeido tg{u, 0, 0, 0};
      if (!lf.siguiente(f) || !lee_entero(lf, tg.segunda) || !lf.siguiente(f) ||
          !lee_entero(lf, tg.tercera) || !lee_real(lf, tg.p))
        return trunca("los TRIGRAMAS", u);
      indices.push_back({u, tg.segunda});
      indices.push_back({u, tg.tercera});
      trigramas.push_back(tg);
    }
    red.nodos.push_back(std::move(n));
  }
  for (auto [u, i] : indices)
    if (i < 0 || i >= N) {
      std::printf("Error en el fichero de gramatica: la unidad %d nombra la unidad %d, que no "
                  "existe\n",
                  u, i);
      return false;
    }
  for (const TrigramaLeido &t : trigramas)
    red.nodos[static_cast<std::size_t>(t.segunda)].trigramas.push_back(
        Trigrama{t.primera, t.tercera, t.p});
  return true;
}

}  // namespace sendrel
