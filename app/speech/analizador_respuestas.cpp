/*
 * Turns a scene's question and answers into word forms by spelling rules alone: endings decide
 * type, gender, plural and verb forms. AnalizarPregunta builds the lead-in and may mark the
 * answers as adjectives; ClasificarRespuestas types the answers one by one, and
 * ClasificarAtributos does the same job for attribute scenes. All three overwrite tipos and
 * numRespuestas, so the last call wins. Callers that want both the lead-in and the answer types
 * must analyse the question first and classify afterwards, as Posibilidades does.
 */
#include "analizador_respuestas.h"

#include <algorithm>
#include <initializer_list>

#include "texto1252.h"
#include "troceador.h"

namespace quorvel {

namespace {

bool EsUnaDe(std::string_view w, std::initializer_list<std::string_view> lista) {
  return std::any_of(lista.begin(), lista.end(),
                     [&](std::string_view x) { return IgualesSinMayusculasAscii(w, x); });
}

bool TerminaEnAlguna(std::string_view w, std::initializer_list<std::string_view> finales) {
  return std::any_of(finales.begin(), finales.end(),
                     [&](std::string_view f) { return TerminaEn(w, f); });
}

// Proper nouns and verb-like attributes start with an ASCII capital; accented capitals do not
// count.
bool EmpiezaPorMayusculaAscii(std::string_view w) {
  return !w.empty() && w.front() >= 'A' && w.front() <= 'Z';
}

std::string SinUltimos(std::string_view w, std::size_t n) {
  return std::string(w.substr(0, w.size() >= n ? w.size() - n : 0));
}

// The result refers into v or to a shared empty string, so it goes stale when v is refilled.
const std::string &En(const std::vector<std::string> &v, int i) {
  static const std::string vacio;
  return (i >= 0 && i < static_cast<int>(v.size())) ? v[static_cast<std::size_t>(i)] : vacio;
}

// The last word of a text split at blanks, or the one before it when the text ends in a blank.
std::string UltimaPalabra(std::string_view texto, bool sinBlancoEsPalabra) {
  const std::vector<std::string> trozos = CTroceador::Trozos(texto);
  // When the split yields nothing the flag decides: BuscarAtributo asks for the whole text for
  // attribute values and for an empty word for the sentence.
  if (trozos.empty()) return sinBlancoEsPalabra ? std::string(texto) : std::string();
  if (!trozos.back().empty() || trozos.size() < 2) return trozos.back();
  return trozos[trozos.size() - 2];
}

}  // namespace

std::string TipoRespuesta(std::string_view w) {
  // The capital test runs first, so "No" is a proper noun and only "no" reaches the yes/no test.
  // An empty word fails every test and ends as a noun.
  if (EmpiezaPorMayusculaAscii(w)) return kPropio;
  if (EsUnaDe(w, {"Si", "S\xED", "No"})) return kSiNo;
  if (TerminaEnAlguna(w, {"ar", "er", "ir"})) return kVerbo;
  return kSustantivo;
}

std::string GeneroSustantivo(std::string_view w) {
  return TerminaEnAlguna(w, {"a", "ed", "dad", "tad", "ci\xF3n", "cion", "si\xF3n", "sion",
                             "z\xF3n", "dez", "iz", "tis"})
             ? kFemenino
             : kMasculino;
}

std::string PluralSustantivo(std::string_view w) {
  if (w.empty()) return {};
  const char ultima = w.back();
  switch (ultima) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
    case l1252::a_aguda: case l1252::e_aguda: case l1252::o_aguda:
      return std::string(w) + "s";
    default:
      break;
  }
  // The last consonant is respelt to keep its sound before "es": "bloc" loses its c, gains "qu"
  // and becomes "bloques". Letters without a rule are put back unchanged.
  std::string r = SinUltimos(w, 1);
  switch (ultima) {
    case 'z': r += "c"; break;
    case 'g': r += "gu"; break;
    case 'c': r += "qu"; break;
    default: r += ultima;
  }
  return r + "es";
}

std::string TerceraPersona(std::string_view v) { return SinUltimos(v, 1); }

std::string Gerundio(std::string_view v) {
  return SinUltimos(v, 2) + (TerminaEn(v, "ar") ? "ando" : "iendo");
}

std::string TipoAtributo(std::string_view a) {
  // Names are compared byte for byte, so "Color" misses "color" and, having a capital, ends as
  // kVerbo at the last test.
  if (a == "color" || a == "textura" || a == "tama\xF1o" || a == "forma") return kAtrTipico;
  if (a == "sabor" || a == "sabe a") return kSabor;
  if (a == "utilidad" || a == "sirve para") return kUtilidad;
  if (a == "accion") return kAccion;
  if (a == "hecho de" || a == "formado por" || a == "formado de" || a == "compuesto por" ||
      a == "compuesto de")
    return kComposicion;
  if (EmpiezaPorMayusculaAscii(a)) return kVerbo;
  return {};
}

CAnalizadorRespuestas::CAnalizadorRespuestas(const CEscena &e)
    : escena(e), archivoEscena(e.Archivo()) {}

void CAnalizadorRespuestas::ClasificarRespuestas() {
  int n = escena.NumAcciones();
  // A scene with no answers or no question counts as one answer, the same rule as in
  // AnalizarPregunta, so both calls size their vectors alike while the copy and the file agree.
  if (n == 0 || escena.Planteamiento().empty()) n = 1;
  numRespuestas = n;
  const auto tam = static_cast<std::size_t>(n);
  tipos.assign(tam, {});
  generos.assign(tam, {});
  plurales.assign(tam, {});
  terceras.assign(tam, {});
  for (std::size_t k = 0; k < tam; ++k) {
    const std::string w = escena.Accion(static_cast<int>(k));
    tipos[k] = TipoRespuesta(w);
    if (tipos[k] == kVerbo) {
      terceras[k] = TerceraPersona(w);
    } else if (tipos[k] == kSustantivo) {
      generos[k] = GeneroSustantivo(w);
      plurales[k] = PluralSustantivo(w);
    }
  }
}

void CAnalizadorRespuestas::AnalizarPregunta() {
  // The question as saved, whatever the caller may have put in this copy of the scene.
  CEscena guardada;
  guardada.Cargar(archivoEscena, "Images\\");
  int cuenta = guardada.NumAcciones();
  if (cuenta == 0 || guardada.Planteamiento().empty()) cuenta = 1;
  numRespuestas = cuenta;
  tipos.assign(static_cast<std::size_t>(cuenta), {});
  enunciados.assign(static_cast<std::size_t>(cuenta), {});
  demostrativo.clear();

  std::string t;
  // Question marks go and á, é, ó lose their accent, so the word lists below are written without
  // them; í and ñ stay, hence "aquí" and "tamaño" keep theirs there.
  for (char c : guardada.Planteamiento()) {
    switch (c) {
      case '?': case l1252::abre_interrogacion: break;
      case l1252::a_aguda: t += 'a'; break;
      case l1252::e_aguda: t += 'e'; break;
      case l1252::o_aguda: t += 'o'; break;
      default: t += c;
    }
  }
  const std::vector<std::string> p = CTroceador::Trozos(t);
  const int n = static_cast<int>(p.size());
  auto palabra = [&](int i) -> const std::string & { return p[static_cast<std::size_t>(i)]; };

  // Question word, preposition, attribute noun, demonstrative, word before it, verb, article
  // and the noun after it.
  int Q = -1, R = -1, A = -1, D = -1, P = -1, V = -1, T = -1, N = -1;
  bool O = false;
  for (int j = 0; j < n; ++j) {
    if (EsUnaDe(palabra(j), {"o"})) O = true;
    if (EsUnaDe(palabra(j), {"que", "quien", "donde", "cuantos"})) Q = j;
  }
  if (Q == 1) R = 0;  // "De" in "De qué color", "Con" in "Con quién"
  if (Q + 1 < n && EsUnaDe(palabra(Q + 1), {"color", "forma", "tama\xF1o"})) {
    std::fill(tipos.begin(), tipos.end(), std::string(kAdjetivo));
    A = Q + 1;
  }

  std::string K;
  // The last match of each kind wins. N is set one step ahead, when its article is met, so the
  // noun is already marked when the loop reaches it and stays out of K.
  for (int i = 0; i < n; ++i) {
    if (EsUnaDe(palabra(i), {"esto", "eso", "aqu\xED"})) {
      D = i;
      if (i > 0 && EsUnaDe(palabra(i - 1), {"a", "con", "de"})) P = i - 1;
    }
    if (EsUnaDe(palabra(i), {"es", "hace", "hacemos", "son"})) V = i;
    if (EsUnaDe(palabra(i), {"el", "la", "los", "las"})) {
      T = i;
      if (i + 1 < n) N = i + 1;
    }
    const bool marcada = i == D || i == P || i == R || i == Q || i == A || i == V || i == N ||
                         i == T;
    if (!marcada && !(i != n - 1 && i == Q + 1 && V == i + 1)) K += palabra(i) + " ";
  }

  // The order turns from question to statement: "Qué hace el perro" has V = 1, T = 2 and N = 3 and
  // gives "el perro hace ". Every answer receives the same phrase.
  for (int k = 0; k < cuenta; ++k) {
    std::string e;
    if (D == -1) {
      if (N != -1) e = palabra(T) + " " + palabra(N) + " ";
    } else {
      demostrativo = palabra(D);
      e = P == -1 ? palabra(D) + " " : palabra(P) + " " + palabra(D) + " ";
    }
    e += V == -1 ? K : palabra(V) + " ";
    // "De qué color es esto" gives "esto es De color": the preposition goes last, followed by the
    // attribute noun, and no blank is added after it.
    if (R != -1) {
      e += palabra(R);
      if (En(tipos, k) == kAdjetivo) e += " " + palabra(Q + 1);
    }
    if (O) e.clear();  // a question offering a choice has no lead-in
    enunciados[static_cast<std::size_t>(k)] = e;
  }
}

void CAnalizadorRespuestas::ClasificarAtributos() {
  // Unlike ClasificarRespuestas, no slot is made up here: a scene without attributes leaves every
  // vector empty.
  const int n = escena.NumAcciones();
  numRespuestas = n;
  const auto tam = static_cast<std::size_t>(n);
  tipos.assign(tam, {});
  enunciados.assign(tam, {});
  terceras.assign(tam, {});
  generos.assign(tam, {});
  plurales.assign(tam, {});
  for (int i = 0; i < n; ++i) {
    const std::string a = escena.Accion(i), v = escena.Valor(i);
    const auto k = static_cast<std::size_t>(i);
    tipos[k] = TipoAtributo(a);
    // With "color" and "rojo" the phrase is "Es de color rojo"; with "accion" and "nadar" it is
    // "nadando", with "nada" as third person. The types not handled here keep empty strings.
    if (tipos[k] == kAtrTipico) {
      enunciados[k] = "Es de " + a + " " + v;
    } else if (tipos[k] == kAccion) {
      enunciados[k] = Gerundio(v);
      terceras[k] = TerceraPersona(v);
    } else if (tipos[k] == kVerbo) {
      enunciados[k] = a + " " + v;
    }
  }
}

std::string CAnalizadorRespuestas::Posibilidades(int k) {
  // The stored analysis is replaced, so the accessors return new contents after this method. An
  // adjective question skips ClasificarRespuestas, which would overwrite its type.
  AnalizarPregunta();
  const std::string E = En(enunciados, 0);
  std::string b;
  if (En(tipos, 0) != kAdjetivo) {
    ClasificarRespuestas();
  } else {
    const std::vector<std::string> trozos = CTroceador::Trozos(E);
    for (std::size_t i = 0; i + 2 < trozos.size(); ++i) b += trozos[i] + " ";
  }

  // The type of the first answer decides the form of the lines, even when k is another one.
  const std::string tipo = En(tipos, 0);
  const std::string r = escena.Accion(k);
  const std::string J = TerminaEn(E, " ") ? E + r : E + " " + r;
  std::vector<std::string> lineas;
  if (tipo == kVerbo) {
    const std::string tercera = TerceraPersona(r);
    lineas = {r, tercera, J, demostrativo + " " + tercera};
  } else if (tipo == kPropio) {
    lineas = {r, J};
  } else if (tipo == kAdjetivo) {
    lineas = {r, b + " " + r, J};
  } else if (tipo == kSiNo) {
    lineas = {r};
  } else if (tipo == kSustantivo) {
    const std::string p = En(plurales, k);
    lineas = {r, p};
    if (En(generos, k) == kMasculino)
      lineas.insert(lineas.end(), {"el " + r, "un " + r, "los " + p, "unos " + p, E + " " + r,
                                   E + " el " + r, E + " un " + r});
    else
      lineas.insert(lineas.end(), {"la " + r, "una " + r, "las " + p, "unas " + p, E + " " + r,
                                   E + " la " + r, E + " una " + r});
  }
  std::string texto;
  for (const auto &l : lineas) texto += l + "\r\n";
  return Minusculas1252(texto);
}

int CAnalizadorRespuestas::BuscarAtributo(std::string_view frase) const {
  const std::string ultima = UltimaPalabra(frase, false);
  // An empty last word says nothing: it must not match an attribute left without a value.
  if (ultima.empty()) return -1;
  // Bytes are compared exactly, without folding case, and the first attribute wins when several
  // values end alike.
  for (int i = 0; i < escena.NumAcciones(); ++i)
    if (UltimaPalabra(escena.Valor(i), true) == ultima) return i;
  return -1;
}

}  // namespace quorvel
