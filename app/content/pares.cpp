#include "pares.h"

#include <algorithm>

#include "avisos.h"
#include "listas.h"
#include "rutas.h"
#include "texto1252.h"

namespace quorvel {

namespace {

// Calls f(line) for each line of texto split at LF, with CR and LF removed and everything
// from the first "$" on cut away; at most maximo lines.
template <class F>
void RecorrerLineas(std::string_view texto, std::size_t maximo, F &&f) {
  std::size_t inicio = 0, cuenta = 0;
  // The "<=" makes the empty piece after a final LF a line too: "a\n" gives "a" and then "", and
  // both count towards maximo.
  while (inicio <= texto.size() && cuenta < maximo) {
    std::size_t fin = texto.find('\n', inicio);
    const bool ultima = fin == std::string_view::npos;
    if (ultima) fin = texto.size();
    std::string linea;
    linea.reserve(fin - inicio);
    for (std::size_t i = inicio; i < fin; ++i)
      if (texto[i] != '\r') linea.push_back(texto[i]);
    const std::size_t dolar = linea.find('$');
    if (dolar != std::string::npos) linea.resize(dolar);
    f(std::string_view(linea));
    ++cuenta;
    if (ultima) break;
    inicio = fin + 1;
  }
}

// The text between the first and the second single quote; empty with fewer than two.
std::string EntreComillas(std::string_view s) {
  const std::size_t a = s.find('\'');
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find('\'', a + 1);
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(a + 1, b - a - 1));
}

}  // namespace

std::string LimpiarClave(std::string_view clave) {
  std::string r;
  r.reserve(clave.size());
  for (char c : clave) {
    switch (c) {
      case ' ': case '\t': case '=': case ',': case '.': case ':':
        break;
      default:
        r.push_back(c);
    }
  }
  return r;
}

bool MismaClave(std::string_view a, std::string_view b) { return IgualesSinMayusculas(a, b); }

std::vector<Par> AnalizarPares(std::string_view texto) {
  std::vector<Par> pares;
  RecorrerLineas(texto, kMaxLineasPares, [&](std::string_view linea) {
    // The key ends at the first "="; an "=" inside the quoted value is part of the value (a
    // message "2 + 2 = 4"). A second "=" before the value's quote makes the line no pair.
    const std::size_t igual = linea.find('=');
    if (igual == std::string_view::npos) return;
    const std::string_view resto = linea.substr(igual + 1);
    if (resto.substr(0, resto.find('\'')).find('=') != std::string_view::npos) return;
    pares.push_back({LimpiarClave(linea.substr(0, igual)), EntreComillas(resto)});
  });
  return pares;
}

std::vector<Par> LeerPares(std::string_view ruta) {
  std::string texto;
  if (!LeerArchivo(ruta, texto)) {
    Avisar("El archivo : \n'" + RutaParaMostrar(ruta) + "'\nNo existe o no pudo abrirse", "Error");
    return {};
  }
  return AnalizarPares(texto);
}

std::vector<std::string> AnalizarLista(std::string_view texto) {
  std::vector<std::string> entradas;
  RecorrerLineas(texto, static_cast<std::size_t>(-1), [&](std::string_view linea) {
    std::string nombre = EntreComillas(linea);
    if (!nombre.empty()) entradas.push_back(std::move(nombre));
  });
  return entradas;
}

int LeerLista(std::string_view ruta, std::vector<std::string> &lista) {
  std::string texto;
  if (!LeerArchivo(ruta, texto)) return 0;
  std::vector<std::string> entradas = AnalizarLista(texto);
  // Returning here leaves lista exactly as the caller passed it.
  if (entradas.empty()) return 0;
  lista.insert(lista.end(), std::make_move_iterator(entradas.begin()),
               std::make_move_iterator(entradas.end()));
  // Runs over the whole list, so a new entry is also checked against those lista already held.
  DepurarLista(lista, false);
  return 1;
}

}  // namespace quorvel
