/*
 * Orders names by a folded form without accents and removes repeated ones. Folding serves only the
 * order: DepurarLista compares lower-cased names with their accents kept, so "sol" and "sól" both
 * stay in the list.
 */
#include "listas.h"

#include <algorithm>
#include <unordered_set>

#include "texto1252.h"

namespace quorvel {

namespace {

std::string Plegar(std::string_view nombre, int &reemplazos) {
  std::string r;
  r.reserve(nombre.size() + 4);
  reemplazos = 0;
  for (char original : nombre) {
    const char c = Minuscula1252(original);
    switch (c) {
      case l1252::a_aguda: r.push_back('a'); ++reemplazos; break;
      case l1252::e_aguda: r.push_back('e'); ++reemplazos; break;
      case l1252::i_aguda: r.push_back('i'); ++reemplazos; break;
      case l1252::o_aguda: r.push_back('o'); ++reemplazos; break;
      case l1252::u_aguda: r.push_back('u'); ++reemplazos; break;
      // '~' has a higher byte than 'z', so "año" folds to "a~no" and sorts after "azul".
      case l1252::enie: r.append("~n"); ++reemplazos; break;
      default: r.push_back(c);
    }
  }
  return r;
}

int CompararBytes(std::string_view a, std::string_view b) {
  // string_view compares through char_traits<char>, which orders bytes as unsigned.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int CompararNombres(std::string_view a, std::string_view b) {
  int ra = 0, rb = 0;
  const std::string pa = Plegar(a, ra), pb = Plegar(b, rb);
  const int c = CompararBytes(pa, pb);
  if (c != 0) return c;
  if (ra == rb) return CompararBytes(a, b);
  // "sol" and "sól" both fold to "sol" with 0 and 1 replacements; 0 - 1 is negative, so "sol"
  // comes first.
  return ra - rb;
}

void DepurarLista(std::vector<std::string> &lista, bool ordenada) {
  if (ordenada)
    std::stable_sort(lista.begin(), lista.end(), [](const std::string &x, const std::string &y) {
      return CompararNombres(x, y) < 0;
    });
  std::unordered_set<std::string> vistos;
  std::vector<std::string> r;
  r.reserve(lista.size());
  // The key is a lower-cased copy made before the move, so the entry keeps its own spelling. After
  // the sort, the first of several equal names is the one kept.
  for (std::string &e : lista)
    if (vistos.insert(Minusculas1252(e)).second) r.push_back(std::move(e));
  lista = std::move(r);
}

}  // namespace quorvel
