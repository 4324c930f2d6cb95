/*
 * Reads, writes and searches a scene's action-object table, kept as consecutive groups of four
 * pairs. Position alone gives a pair its meaning: pair 4k is the action of group k, followed by
 * its object, tipo and mensaje. GuardarTablaAccionObjeto must therefore write in the very order
 * the two readers expect.
 */
#include "tabla_accion_objeto.h"

#include <algorithm>

#include "pares.h"
#include "rutas.h"
#include "texto1252.h"

namespace quorvel {

namespace {

// Line breaks in a value become blanks; an extra line could add or lose a pair and shift every
// group after it.
void Linea(std::string &t, std::string_view clave, std::string_view valor) {
  std::string v(valor);
  for (char &c : v)
    if (c == '\r' || c == '\n') c = ' ';
  t.append(clave).append(" = '").append(v).append("'\r\n");
}

}  // namespace

std::string RutaTabla(std::string_view rutaEscena) {
  std::string r(rutaEscena);
  if (TerminaEn(r, ".pao")) return r;
  if (TerminaEn(r, ".scn")) r.resize(r.size() - 4);
  return r + ".pao";
}

std::vector<CeldaAccionObjeto> LeerTablaAccionObjeto(std::string_view rutaEscena, int numCeldas) {
  const std::vector<Par> pares = LeerPares(RutaTabla(rutaEscena));
  if (pares.empty()) return {CeldaAccionObjeto{kNecesarioCrear, {}, {}, {}}};
  // A negative numCeldas counts as 0 and gives an empty table, as the cast would otherwise make it
  // huge.
  std::vector<CeldaAccionObjeto> tabla(static_cast<std::size_t>(std::max(numCeldas, 0)));
  // Only complete groups count: 10 pairs make 2 groups and the last 2 pairs are left out. With 1
  // to 3 pairs all cells stay empty, without the kNecesarioCrear mark.
  const std::size_t grupos = std::min(tabla.size(), pares.size() / 4);
  for (std::size_t k = 0; k < grupos; ++k)
    tabla[k] = {pares[4 * k].valor, pares[4 * k + 1].valor, pares[4 * k + 2].valor,
                pares[4 * k + 3].valor};
  return tabla;
}

void GuardarTablaAccionObjeto(std::string_view rutaEscena, const CEscena &escena,
                              const std::vector<CeldaAccionObjeto> &tabla) {
  std::string t;
  const int na = escena.NumAcciones(), no = escena.NumObjetos();
  for (int i = 0; i < na; ++i) {
    for (int j = 0; j < no; ++j) {
      // Row-major index: with 3 objects, action 1 and object 2 give 1 * 3 + 2 = 5.
      const auto k = static_cast<std::size_t>(i) * static_cast<std::size_t>(no) +
                     static_cast<std::size_t>(j);
      const CeldaAccionObjeto c = k < tabla.size()
          ? tabla[k]
          : CeldaAccionObjeto{escena.Accion(i), escena.Objeto(j), kTipoMensaje,
                              kMensajeNoPasaNada};
      Linea(t, kClaveAccion, c.accion);
      Linea(t, kClaveObjeto, c.objeto);
      Linea(t, "tipo", c.tipo);
      Linea(t, "mensaje", c.mensaje);
    }
  }
  EscribirArchivoAtomico(RutaTabla(rutaEscena), t);
}

ResultadoAccionObjeto BuscarAccionObjeto(std::string_view rutaEscena, std::string_view accion,
                                         std::string_view objeto) {
  const std::vector<Par> pares = LeerPares(RutaTabla(rutaEscena));
  ResultadoAccionObjeto r;
  // The bound asks for the group's last pair: with 10 pairs, k = 1 needs pair 7 and passes, k = 2
  // needs pair 11 and ends the loop. There is no break on a match, so a later group overwrites an
  // earlier one.
  for (std::size_t k = 0; 4 * k + 3 < pares.size(); ++k)
    if (IgualesSinMayusculas(pares[4 * k].valor, accion) &&
        IgualesSinMayusculas(pares[4 * k + 1].valor, objeto))
      r = {pares[4 * k + 2].valor, pares[4 * k + 3].valor};
  return r;
}

}  // namespace quorvel
