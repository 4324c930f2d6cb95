/*
 * Cuts a text at a separator by moving an offset through a copy that stays whole, while a flag
 * records that the piece after the last separator is still owed.
 */
#include "troceador.h"

#include "avisos.h"
#include "texto1252.h"

namespace quorvel {

CTroceador::CTroceador(std::string_view t)
    : texto(t), resto(t), separador(" "), ultimoPendiente(0) {}

void CTroceador::PonerSeparador(std::string_view s) {
  if (!s.empty()) separador = std::string(s);
}

int CTroceador::QuedanTrozos() const {
  return (ultimoPendiente || resto.find(separador, desde) != std::string::npos) ? 1 : 0;
}

std::string CTroceador::SiguienteTrozo() {
  if (ultimoPendiente) {
    ultimoPendiente = 0;
    return resto.substr(desde);
  }
  const std::size_t pos = resto.find(separador, desde);
  if (pos == std::string::npos) {
    // Nothing to cut: an empty piece, and the whole rest becomes the last piece.
    Avisar("Error al procesar. Por favor int\xE9ntalo de nuevo.", kTituloAplicacion);
    ultimoPendiente = 1;
    return {};
  }
  std::string trozo = resto.substr(desde, pos - desde);
  desde = pos + separador.size();
  // QuedanTrozos finds no separator from here on, so without the flag the tail would be lost: in
  // "uno dos", cutting uno leaves desde at 4 and sets it, and dos still comes.
  if (resto.find(separador, desde) == std::string::npos) ultimoPendiente = 1;
  return trozo;
}

std::vector<std::string> CTroceador::Trozos(std::string_view t) {
  std::vector<std::string> r;
  CTroceador tr(t);
  while (tr.QuedanTrozos()) r.push_back(tr.SiguienteTrozo());
  return r;
}

}  // namespace quorvel
