// The text pass: the exceptions dictionary and the spelling-out of numbers and times over a
// whole text, and the two exports built on it (reco_preproc_texto, reco_num2texto).
//
// The dictionary "excepciones.txt" is read from the current directory afresh on every call, so
// an edit takes effect at once. Passes repeat while the dictionary still replaces something,
// at most kMaxPasadas times, and dictionary growth stops at a fixed multiple of the text, so
// entries that feed each other can neither hang the call nor exhaust memory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "captura.h"
#include "g2p.h"
#include "normalizacion.h"
#include "ruta_nativa.h"
#include "sendrel.h"

namespace sendrel::norma {

namespace {

constexpr const char *kFicheroExcepciones = "excepciones.txt";

bool es_digito(char c) { return c >= '0' && c <= '9'; }
bool es_blanco_linea(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Dictionary entry that matches at `i` (the group ends at `fin_grupo`): its index and the
// length of the matched text, or -1.
long buscar_excepcion(const std::string &t, std::size_t i, std::size_t fin_grupo,
                      const Diccionario &d, std::size_t &largo) {
  for (std::size_t k = 0; k < d.size(); ++k) {
    const Excepcion &e = d[k];
    if (t.compare(i, e.buscar.size(), e.buscar) != 0) continue;
    if (!e.prefijo && e.buscar.size() < fin_grupo - i) continue; // a plain entry takes the group
    if (t.compare(i, e.cambio.size(), e.cambio) == 0) continue;  // already replaced
    largo = e.buscar.size();
    return static_cast<long>(k);
  }
  return -1;
}

// "las" before the time of one o'clock becomes "la", "la" before two becomes "las".
void ajustar_articulo(std::string &out, int hora_dicha) {
  auto termina_en = [&out](std::string_view palabra) {
    if (out.size() < palabra.size()) return false;
    if (out.compare(out.size() - palabra.size(), palabra.size(), palabra) != 0) return false;
    const std::size_t antes = out.size() - palabra.size();
    return antes == 0 || g2p::es_blanco(out[antes - 1]) ||
           g2p::longitud_puntuacion(&out[antes - 1], out.data() + out.size()) > 0;
  };
  if (hora_dicha == 1 && termina_en("las ")) {
    out.erase(out.size() - 2, 1); // "las " -> "la "
  } else if (hora_dicha == 2 && termina_en("la ")) {
    out.insert(out.size() - 1, "s");
  }
}

// A time H:MM at `i` (a digit): on success appends its words and returns the characters read.
std::size_t leer_hora(const std::string &t, std::size_t i, std::string &out) {
  std::size_t dos_puntos;
  if (i + 1 < t.size() && t[i + 1] == ':')
    dos_puntos = i + 1;
  else if (i + 2 < t.size() && es_digito(t[i + 1]) && t[i + 2] == ':')
    dos_puntos = i + 2;
  else
    return 0;
  if (dos_puntos + 2 >= t.size() || !es_digito(t[dos_puntos + 1]) ||
      !es_digito(t[dos_puntos + 2]))
    return 0;
  int h = 0;
  for (std::size_t k = i; k < dos_puntos; ++k) h = h * 10 + (t[k] - '0');
  const int m = (t[dos_puntos + 1] - '0') * 10 + (t[dos_puntos + 2] - '0');
  std::string palabras;
  int dicha = 0;
  if (!palabras_hora(h, m, palabras, dicha)) return 0; // read as plain numbers instead
  ajustar_articulo(out, dicha);
  out += palabras;
  return dos_puntos + 3 - i;
}

// One pass over `t` into `out`; true when the dictionary replaced something.
bool pasada(const std::string &t, std::string &out, const Diccionario &d, bool numeros,
            std::size_t tope) {
  out.clear();
  out.reserve(t.size() + t.size() / 2 + 16);
  bool cambio = false;
  const char *fin = t.data() + t.size();
  std::size_t i = 0;
  while (i < t.size()) {
    if (g2p::es_blanco(t[i])) {
      out.push_back(t[i++]);
      continue;
    }
    if (int lp = g2p::longitud_puntuacion(t.data() + i, fin); lp > 0) {
      out.append(t, i, static_cast<std::size_t>(lp));
      i += static_cast<std::size_t>(lp);
      continue;
    }
    std::size_t j = i;
    while (j < t.size() && !g2p::es_blanco(t[j]) && g2p::longitud_puntuacion(t.data() + j, fin) == 0)
      ++j;
    const bool numero =
        es_digito(t[i]) || (t[i] == '-' && i + 1 < t.size() && es_digito(t[i + 1]));
    if (numeros && numero) {
      if (es_digito(t[i])) {
        if (std::size_t n = leer_hora(t, i, out); n > 0) {
          i += n;
          continue;
        }
      }
      std::size_t k = i + (t[i] == '-' ? 1 : 0);
      std::size_t fin_cifras = k;
      while (fin_cifras < t.size() && es_digito(t[fin_cifras])) ++fin_cifras;
      if (fin_cifras - k > 9) {
        std::fputs("El n\xfamero es demasiado grande\n", stderr);
        out.append(t, i, j - i);
        i = j;
        continue;
      }
      if (t[i] == '-') out += "menos ";
      std::uint32_t valor = 0;
      for (std::size_t c = k; c < fin_cifras; ++c)
        valor = valor * 10 + static_cast<std::uint32_t>(t[c] - '0');
      cardinal(valor, out);
      i = j; // the whole group goes: 3kg -> tres
      if (i + 1 < t.size() && t[i] == ',' && es_digito(t[i + 1])) {
        out += " con ";
        ++i;
      }
      continue;
    }
    std::size_t largo = 0;
    const long e = out.size() < tope ? buscar_excepcion(t, i, j, d, largo) : -1;
    if (e >= 0) {
      out += d[static_cast<std::size_t>(e)].cambio;
      i += largo;
      cambio = true;
      if (i < j) { // a prefix: the rest of the group follows unchanged
        out.append(t, i, j - i);
        i = j;
      }
      continue;
    }
    out.append(t, i, j - i);
    i = j;
  }
  return cambio;
}

} // namespace

bool interpretar_diccionario(std::string_view contenido, Diccionario &d) {
  d.clear();
  std::size_t i = 0;
  while (i < contenido.size()) {
    std::size_t fin_linea = contenido.find('\n', i);
    if (fin_linea == std::string_view::npos) fin_linea = contenido.size();
    const std::string_view linea = contenido.substr(i, fin_linea - i);
    i = fin_linea + 1;
    std::string_view fichas[2];
    int n = 0;
    std::size_t k = 0;
    while (k < linea.size() && n < 2) {
      while (k < linea.size() && es_blanco_linea(linea[k])) ++k;
      std::size_t a = k;
      while (k < linea.size() && !es_blanco_linea(linea[k])) ++k;
      if (k > a) fichas[n++] = linea.substr(a, k - a);
    }
    if (n == 0) continue; // blank line
    Excepcion e;
    if (n == 2) {
      e.buscar.assign(fichas[0]);
      e.cambio.assign(fichas[1]);
      if (!e.buscar.empty() && e.buscar.back() == '*') {
        e.buscar.pop_back();
        e.prefijo = true;
      }
    }
    if (n < 2 || e.buscar.empty()) {
      d.clear();
      return false;
    }
    d.push_back(std::move(e));
  }
  return true;
}

Diccionario lee_diccionario(const char *ruta) {
  Diccionario d;
  std::FILE *f = abrir_fichero(ruta, "rb");
  if (!f) {
    std::fprintf(stderr, "Error al abrir el diccionario %s\n", ruta ? ruta : "");
    return d;
  }
  std::string contenido;
  char bloque[4096];
  std::size_t leidos;
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0) contenido.append(bloque, leidos);
  std::fclose(f);
  if (!interpretar_diccionario(contenido, d))
    std::fputs("Error de formato en el diccionario\n", stderr);
  return d;
}

std::size_t tope_para(std::size_t largo) { return largo * 20 + 4096; }

void deletrear(std::string &texto, const Diccionario &d, bool numeros, std::size_t tope) {
  // The dictionary replaces only while the text is below `tope`, and the passes stop once it
  // is past it; spelt-out numbers are always written (they grow a text at most elevenfold).
  std::string otro;
  for (int p = 0; p < kMaxPasadas; ++p) {
    const bool cambio = pasada(texto, otro, d, numeros, tope);
    texto.swap(otro);
    if (!cambio || texto.size() > tope) break;
  }
}

void preprocesar(std::string_view entrada, int modo, const Diccionario &d, std::string &s) {
  std::string filtrado;
  filtrado.reserve(entrada.size());
  for (unsigned char c : entrada) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    // capital accented letters are lowered too, so that no letter of a word is lost
    switch (c) {
    case 0xC1: case 0xC9: case 0xCD: case 0xD1: case 0xD3: case 0xDA: case 0xDC:
      c = static_cast<unsigned char>(c + 0x20);
      break;
    default: break;
    }
    const bool vale = (c >= 'a' && c <= 'z') || es_digito(static_cast<char>(c)) || c == ' ' ||
                      c == '.' || c == '/' || c == ':' || c == '@' || c == 31 || c == 0xAA ||
                      c == 0xBA || c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF1 ||
                      c == 0xF3 || c == 0xFA || c == 0xFC;
    if (vale) filtrado.push_back(static_cast<char>(c));
  }
  g2p::ortografia_conversor(filtrado, s); // there is no '_' left to drop
  const std::size_t tope = tope_para(s.size());
  deletrear(s, d, false, tope);
  if (modo == 0) {
    deletrear(s, d, true, tope);
  } else {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return es_digito(c); }), s.end());
  }
}

} // namespace sendrel::norma

using namespace sendrel::norma;

extern "C" {

SENDREL_API int reco_preproc_texto(const char *entrada, char *salida, int tam_salida, int modo) try {
  if (!salida || tam_salida <= 0) return -1;
  salida[0] = '\0';
  if (!entrada) return -1;
  try {
    const Diccionario d = lee_diccionario(kFicheroExcepciones);
    std::string s;
    preprocesar(entrada, modo, d, s);
    if (s.size() + 1 > static_cast<std::size_t>(tam_salida)) {
      std::fputs("El texto normalizado no cabe en el buffer de salida\n", stderr);
      return -1;
    }
    std::memcpy(salida, s.c_str(), s.size() + 1);
    return 1;
  } catch (const std::bad_alloc &) {
    std::fputs("Error de memoria\n", stderr);
    return -1;
  }
}
SENDREL_CAPTURA("reco_preproc_texto", -1)

SENDREL_API int reco_num2texto(char *texto, int tam) try {
  if (!texto || tam <= 0) return -1;
  try {
    const std::size_t largo = strnlen(texto, static_cast<std::size_t>(tam));
    if (largo == static_cast<std::size_t>(tam)) return -1; // not terminated inside the buffer
    const Diccionario d = lee_diccionario(kFicheroExcepciones);
    std::string s(texto, largo);
    deletrear(s, d, true, tope_para(s.size()));
    if (s.size() + 1 > static_cast<std::size_t>(tam)) {
      std::fputs("El texto normalizado no cabe en el buffer de salida\n", stderr);
      return -1;
    }
    std::memcpy(texto, s.c_str(), s.size() + 1);
    return 1;
  } catch (const std::bad_alloc &) {
    std::fputs("Error de memoria\n", stderr);
    return -1;
  }
}
SENDREL_CAPTURA("reco_num2texto", -1)

} // extern "C"
