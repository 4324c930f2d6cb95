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

// The cells of a table file, found by their keys: each cell starts at its action line and
// takes the object, type and message lines that follow it, so a line lost or mangled by hand
// costs one cell and never shifts the later ones. Lines of other keys are skipped.
struct CeldaLeida {
  CeldaAccionObjeto celda;
  int campos = 0;  // bit per key found: action 1, object 2, type 4, message 8
};

std::vector<CeldaLeida> CeldasPorClave(const std::vector<Par> &pares) {
  std::vector<CeldaLeida> celdas;
  for (const Par &p : pares) {
    if (MismaClave(p.clave, kClaveAccion)) {
      celdas.push_back({{p.valor, {}, {}, {}}, 1});
      continue;
    }
    if (celdas.empty()) continue;
    CeldaLeida &c = celdas.back();
    std::string *campo = nullptr;
    int bit = 0;
    if (MismaClave(p.clave, kClaveObjeto)) campo = &c.celda.objeto, bit = 2;
    else if (MismaClave(p.clave, "tipo")) campo = &c.celda.tipo, bit = 4;
    else if (MismaClave(p.clave, "mensaje")) campo = &c.celda.mensaje, bit = 8;
    if (!campo || (c.campos & bit)) continue;  // a repeated key belongs to no cell
    *campo = p.valor;
    c.campos |= bit;
  }
  return celdas;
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
  std::vector<CeldaAccionObjeto> tabla(static_cast<std::size_t>(std::max(numCeldas, 0)));
  // Every cell keeps its place; one that lost its type or message has it empty and the editor
  // gives it the defaults of a new cell.
  const std::vector<CeldaLeida> celdas = CeldasPorClave(pares);
  const std::size_t n = std::min(tabla.size(), celdas.size());
  for (std::size_t k = 0; k < n; ++k)
    if (celdas[k].campos == 15) tabla[k] = celdas[k].celda;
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
  for (const CeldaLeida &c : CeldasPorClave(pares))
    if (c.campos == 15 && IgualesSinMayusculas(c.celda.accion, accion) &&
        IgualesSinMayusculas(c.celda.objeto, objeto))
      r = {c.celda.tipo, c.celda.mensaje};
  return r;
}

}  // namespace quorvel
