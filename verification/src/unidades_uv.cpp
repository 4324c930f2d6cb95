// The units table: the first column of the units file. The second column (the model name the
// recogniser uses) is ignored: the verifier places each model at the unit of its own name.
#include <cstdlib>
#include <cstring>

#include "interno_uv.h"

namespace vesquil {

namespace {

void b_mayuscula(std::string &nombre) {
  for (char &c : nombre)
    if (c == 'b') c = 'B';
}

int busca_exacta(const UnidadesUV &unidades, const std::string &nombre) {
  if (nombre.size() >= VESQUIL_LONG_UNIDAD) return -1;
  for (int i = 0; i < unidades.num_unidades; ++i)
    if (nombre == unidades.nombres[i]) return i;
  return -1;
}

}  // namespace

bool lee_unidades(const char *ruta, UnidadesUV &unidades) {
  unidades.num_unidades = 0;
  unidades.nombres = nullptr;
  std::string texto;
  if (!ruta || !*ruta || !lee_fichero(ruta, texto)) {
    std::printf("Error al leer el fichero de Unidades Foneticas\n");
    return false;
  }
  std::vector<std::string> nombres;
  Tokens tokens(texto);
  std::string_view unidad, modelo;
  while (tokens.siguiente(unidad)) {
    tokens.siguiente(modelo);  // the model column is not used
    std::string nombre(unidad);
    b_mayuscula(nombre);
    if (nombre.size() >= VESQUIL_LONG_UNIDAD) {
      std::printf("Error, nombre de unidad demasiado largo en %s: %.40s\n", ruta, nombre.c_str());
      return false;
    }
    if (nombres.size() >= VESQUIL_MAX_UNIDADES) {
      std::printf("Error, el fichero %s tiene mas de %d unidades\n", ruta, VESQUIL_MAX_UNIDADES);
      return false;
    }
    nombres.push_back(std::move(nombre));
  }
  if (nombres.empty()) {
    std::printf("Error, el fichero de unidades %s no tiene unidades\n", ruta);
    return false;
  }
  auto *tabla = static_cast<char(*)[VESQUIL_LONG_UNIDAD]>(
      std::calloc(nombres.size(), VESQUIL_LONG_UNIDAD));
  if (!tabla) return false;
  for (size_t i = 0; i < nombres.size(); ++i)
    copia_texto(tabla[i], VESQUIL_LONG_UNIDAD, nombres[i]);
  unidades.nombres = tabla;
  unidades.num_unidades = static_cast<int>(nombres.size());
  return true;
}

void libera_unidades(UnidadesUV &unidades) {
  std::free(unidades.nombres);
  unidades.nombres = nullptr;
  unidades.num_unidades = 0;
}

int busca_unidad(const UnidadesUV &unidades, std::string_view nombre_pedido, bool avisar) {
  std::string nombre(nombre_pedido);
  size_t b = nombre.find('b');
  if (b != std::string::npos) nombre[b] = 'B';
  int i = busca_exacta(unidades, nombre);
  if (i >= 0) return i;
  // A unit in context missing from the table falls back to the neighbouring phone's boundary
  // unit: "x<y" to "/y", "x>y" to "x/".
  std::string reintento = nombre;
  size_t menor = nombre.find('<');
  size_t mayor = nombre.find('>');
  if (menor != std::string::npos) {
    reintento = "/" + nombre.substr(menor + 1);
    i = busca_exacta(unidades, reintento);
  } else if (mayor != std::string::npos) {
    reintento = nombre.substr(0, mayor) + "/";
    i = busca_exacta(unidades, reintento);
  }
  if (i < 0 && avisar) std::printf("Error, %s  la unidad no existe\n", reintento.c_str());
  return i;
}

}  // namespace vesquil
