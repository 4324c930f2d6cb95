/*
 * Builds a scene record from the key and value pairs of a file and lets callers edit its lists by
 * index. Cargar sends list entries through AgregarAccion and AgregarObjeto, so the limit of 20
 * holds for files as well as for edits. Insertions and removals touch acciones and valores
 * together, which keeps one index good for both.
 */
#include "escena.h"

#include "pares.h"

namespace quorvel {

namespace {
std::string Entrada(const std::vector<std::string> &v, int i) {
  return (i >= 0 && i < static_cast<int>(v.size())) ? v[static_cast<std::size_t>(i)] : std::string();
}
}  // namespace

void CEscena::Cargar(std::string_view ruta, std::string_view carpetaImagenes) {
  *this = CEscena();
  archivo = std::string(ruta);
  const std::vector<Par> pares = LeerPares(ruta);
  for (std::size_t k = 0; k < pares.size(); ++k) {
    const Par &p = pares[k];
    if (MismaClave(p.clave, "id")) {
      id = p.valor;
    } else if (MismaClave(p.clave, "planteamiento")) {
      planteamiento = p.valor;
    } else if (MismaClave(p.clave, "modo_plant")) {
      modoPlant = p.valor;
    } else if (MismaClave(p.clave, "imagen")) {
      imagen = p.valor;
    } else if (MismaClave(p.clave, "imagen_rel")) {
      // Both "imagen" and "imagen_rel" write imagen, so the later one in the file wins.
      imagen = std::string(carpetaImagenes) + "\\" + p.valor;
      imagenRel = p.valor;
    } else if (MismaClave(p.clave, kClaveAccion)) {
      // A valor line only counts right after its acción line.
      std::string valor;
      // The valor pair matches no branch when the loop reaches it, so a stray one is ignored. An
      // action with no valor directly after it gets an empty string.
      if (k + 1 < pares.size() && MismaClave(pares[k + 1].clave, kClaveValor))
        valor = pares[k + 1].valor;
      // The result is ignored: a 21st action is dropped together with its value.
      AgregarAccion(p.valor, std::move(valor));
    } else if (MismaClave(p.clave, kClaveObjeto)) {
      AgregarObjeto(p.valor);
    }
  }
}

std::string CEscena::Accion(int i) const { return Entrada(acciones, i); }
std::string CEscena::Valor(int i) const { return Entrada(valores, i); }
std::string CEscena::Objeto(int i) const { return Entrada(objetos, i); }

bool CEscena::AgregarAccion(std::string accion, std::string valor) {
  if (NumAcciones() >= kMaxEntradasEscena) return false;
  acciones.push_back(std::move(accion));
  valores.push_back(std::move(valor));
  return true;
}

bool CEscena::AgregarObjeto(std::string objeto) {
  if (NumObjetos() >= kMaxEntradasEscena) return false;
  objetos.push_back(std::move(objeto));
  return true;
}

// The value paired with the action stays as it was; PonerValor changes that one.
bool CEscena::PonerAccion(int i, std::string accion) {
  if (i < 0 || i >= NumAcciones()) return false;
  acciones[static_cast<std::size_t>(i)] = std::move(accion);
  return true;
}

bool CEscena::PonerValor(int i, std::string valor) {
  if (i < 0 || i >= NumAcciones()) return false;
  valores[static_cast<std::size_t>(i)] = std::move(valor);
  return true;
}

bool CEscena::PonerObjeto(int i, std::string objeto) {
  if (i < 0 || i >= NumObjetos()) return false;
  objetos[static_cast<std::size_t>(i)] = std::move(objeto);
  return true;
}

void CEscena::EliminarAccion(int i) {
  if (i < 0 || i >= NumAcciones()) return;
  const auto k = static_cast<std::size_t>(i);
  // The last entry needs no move, and the test avoids moving a string onto itself.
  if (k + 1 != acciones.size()) {
    acciones[k] = std::move(acciones.back());
    valores[k] = std::move(valores.back());
  }
  acciones.pop_back();
  valores.pop_back();
}

void CEscena::EliminarObjeto(int i) {
  if (i < 0 || i >= NumObjetos()) return;
  const auto k = static_cast<std::size_t>(i);
  if (k + 1 != objetos.size()) objetos[k] = std::move(objetos.back());
  objetos.pop_back();
}

}  // namespace quorvel
