// The manifests, plans and result files of the speaker measures: tab-separated lines.
#ifndef ZUVELA_TESTS_TSV_PRUEBA_H
#define ZUVELA_TESTS_TSV_PRUEBA_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prueba_tsv {

// Every line of the file, split at tabs (an empty file, or one that cannot be read: no lines).
inline std::vector<std::vector<std::string>> LeerTsv(const std::filesystem::path &ruta) {
  std::vector<std::vector<std::string>> filas;
  std::ifstream f(ruta);
  for (std::string linea; std::getline(f, linea);) {
    std::vector<std::string> c;
    std::stringstream s(linea);
    for (std::string x; std::getline(s, x, '\t');) c.push_back(x);
    filas.push_back(c);
  }
  return filas;
}

}  // namespace prueba_tsv

#endif
