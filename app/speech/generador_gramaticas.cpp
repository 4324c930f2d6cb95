#include "generador_gramaticas.h"

#include <algorithm>
#include <filesystem>

#include "analizador_respuestas.h"
#include "avisos.h"
#include "escena.h"
#include "rutas.h"
#include "temas.h"
#include "troceador.h"
#include "vocabulario.h"

namespace quorvel {

namespace {

constexpr const char *kFin = "\r\n";

// One rule line: "<nombre> = cuerpo;" CR LF.
std::string Regla(std::string_view nombre, std::string_view cuerpo) {
  return "<" + std::string(nombre) + "> = " + std::string(cuerpo) + ";" + kFin;
}

// Items joined by " | ", each followed by " {item}" when etiquetada. An empty item would be an
// empty alternative, which the grammar compiler cannot give a meaning to, so it is left out
// (a noun among verbs has no third person, an attribute may lack its value).
std::string Lista(const std::vector<std::string> &items, bool etiquetada) {
  std::string t;
  for (const auto &item : items) {
    if (item.empty()) continue;
    // The bar depends on text already written, not on position, so a skipped first item leaves no
    // leading bar: "", "sol" and "luna" with tags give "sol {sol} | luna {luna}".
    if (!t.empty()) t += " | ";
    t += item;
    if (etiquetada) t += " {" + item + "}";
  }
  return t;
}

// Appends the non-empty items to the word list (the words the grammar actually uses).
void Anadir(std::vector<std::string> &palabras, const std::vector<std::string> &items) {
  // Items are added whole and repeats are kept; text that must enter as single words goes through
  // PalabrasDe first.
  for (const auto &item : items)
    if (!item.empty()) palabras.push_back(item);
}

// A text's words split at blanks; a text without any blank is one word.
std::vector<std::string> PalabrasDe(std::string_view texto) {
  if (texto.find(' ') == std::string_view::npos) return {std::string(texto)};
  std::vector<std::string> r = CTroceador::Trozos(texto);
  r.erase(std::remove(r.begin(), r.end(), std::string()), r.end());
  return r;
}

std::string RutaEscena(const std::string &carpeta, std::string_view id) {
  return carpeta + "\\" + std::string(id) + ".scn";
}

// A scene as the grammars read it. Content not written by our editors may hold characters of
// the grammar's own syntax ("//" starts a comment, ";" ends a rule, "{" a tag): each becomes a
// blank, so the answer's other words still make a statement the compiler reads whole.
CEscena EscenaParaGramatica(const std::string &ruta) {
  CEscena escena;
  escena.Cargar(ruta, "Images\\");
  auto blanquear = [](const std::string &t) {
    // Runs of blanks become one and none is left at either end, as a typed answer has them.
    std::string r;
    for (char c : t) {
      if (kCaracteresGramatica.find(c) != std::string_view::npos || c == '=' || c == '"' ||
          c == '#' || c == '\\')
        c = ' ';
      if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
    }
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
  };
  escena.PonerPlanteamiento(blanquear(escena.Planteamiento()));
  for (int i = 0; i < escena.NumAcciones(); ++i) {
    escena.PonerAccion(i, blanquear(escena.Accion(i)));
    escena.PonerValor(i, blanquear(escena.Valor(i)));
  }
  for (int i = 0; i < escena.NumObjetos(); ++i) escena.PonerObjeto(i, blanquear(escena.Objeto(i)));
  return escena;
}

// The id becomes part of a path, the grammar name and the main rule's name, so each builder calls
// this before using it. A refusal is reported and leaves palabras untouched.
bool IdAceptado(std::string_view id) {
  if (NombreSeguro(id)) return true;
  Avisar(MensajeNombreNoValido(id), "Error");
  return false;
}

}  // namespace

const std::vector<std::string> &PalabrasRelleno() {
  static const std::vector<std::string> palabras = {
      "B", "D", "G", "J", "L", "T", "a", "e", "f", "i", "j", "k", "l",
      "m", "n", "o", "p", "r", "rr", "s", "t", "tS", "u", "w", "x"};
  return palabras;
}

bool EsRelleno(std::string_view palabra) {
  const auto &relleno = PalabrasRelleno();
  return std::find(relleno.begin(), relleno.end(), palabra) != relleno.end();
}

FraseEntreRellenos::FraseEntreRellenos(std::string_view frase,
                                       const std::vector<std::vector<std::string>> &finales)
    : palabras(PalabrasDeTexto(frase)), hasta(palabras.size()) {
  while (desde < hasta && EsRelleno(palabras[desde])) ++desde;
  while (hasta > desde && EsRelleno(palabras[hasta - 1])) --hasta;
  if (desde == hasta) return;
  // A word spelled like a filler right after the phrase is the phrase's own when, with the
  // words before it, it ends an answer of two words or more that ends so (an answer of that
  // word alone cannot be told from the filler).
  for (bool otra = true; otra && hasta < palabras.size();) {
    otra = false;
    for (const auto &f : finales) {
      const std::size_t k = f.size();
      if (k < 2 || k > hasta + 1 - desde || f.back() != palabras[hasta]) continue;
      if (std::equal(f.begin(), f.end(), palabras.begin() + std::ptrdiff_t(hasta + 1 - k))) {
        ++hasta;
        otra = true;
        break;
      }
    }
  }
}

std::string FraseEntreRellenos::Texto() const {
  std::string t;
  for (std::size_t i = desde; i < hasta; ++i) {
    if (!t.empty()) t += ' ';
    t += palabras[i];
  }
  return t;
}

std::vector<std::vector<std::string>> RespuestasConFinalDeRelleno(
    const std::vector<std::string> &respuestas) {
  std::vector<std::vector<std::string>> r;
  for (const std::string &respuesta : respuestas) {
    std::vector<std::string> p = PalabrasDeTexto(respuesta);
    if (!p.empty() && EsRelleno(p.back()) && std::find(r.begin(), r.end(), p) == r.end())
      r.push_back(std::move(p));
  }
  return r;
}

std::string SinRelleno(std::string_view frase) { return FraseEntreRellenos(frase).Texto(); }

int CuentaRelleno(std::string_view frase) { return FraseEntreRellenos(frase).Rellenos(); }

// The text ends in "public " with no line end: the caller must append the main rule at once, and
// only that rule becomes public.
std::string CabeceraGramatica(std::string_view id) {
  return std::string("#JSGF V1.0 ISO8859-1 en;") + kFin + kFin + "grammar fsg." +
         std::string(id) + ";" + kFin + kFin + "public ";
}

// Every filler word a sentence goes through costs a weight of 1e-7 (seven units of the score, on
// top of the engine's insertion penalty). Without it a free loop of phones explains an unheard
// voice better than the answer's own words, and short right answers came out as strings of
// fillers. A heavier cost puts the answer in more sentences, other phrases' included; those
// then come out as the answer amid many fillers, which the game does not take as an answer
// (kMaxRellenoRespuesta). Chosen on held-out human speakers with the flags' insertion penalty of
// 4 (scripts/corpus/CORPUS.md): with that bound, more right answers and fewer wrong ones than
// 1e-5 with a penalty of 8, on the development folds and the reported ones alike.
constexpr const char *kPesoRelleno = "/0.0000001/ ";

std::string ReglaFonemas() {
  std::string t;
  // Lista does not fit here because each weight must stand before its item; the text starts
  // "/0.01/ B {B} | /0.01/ D {D}".
  for (const auto &item : PalabrasRelleno()) {
    if (!t.empty()) t += " | ";
    t += kPesoRelleno + item + " {" + item + "}";
  }
  return Regla("fonemas", t);
}

std::string CarpetaGenerados(std::string_view carpeta) {
  return "cosas\\tmp\\" + std::string(carpeta);
}

CGeneradorFicheros::CGeneradorFicheros(std::string c, std::string d)
    : carpeta(std::move(c)), destino(d.empty() ? CarpetaGenerados(carpeta) : std::move(d)) {}

void CGeneradorFicheros::EscribirGenerado(std::string_view nombre,
                                          std::string_view contenido) const {
  std::error_code ec;
  std::filesystem::create_directories(RutaNativa(destino), ec);
  // A folder that cannot be made is reported by the write below, with the file's name.
  EscribirArchivoAtomico(destino + "\\" + std::string(nombre), contenido);
}

namespace {

// The rules of a Truvali question, by the type of its answers: the sentence rule, the filler
// phones, the lead-in rules and the answer lists. `E` is the question's sentence and `n` the
// number of its lead-in words; the words of the grammar are added to `palabras`.

// Verbs: the infinitive or the third person, with or without the sentence before it.
std::string ReglasVerbo(const std::string &id, const CAnalizadorRespuestas &analizador,
                        const std::string &E, std::size_t n, int num,
                        const std::vector<std::string> &respuestas,
                        std::vector<std::string> &palabras) {
  const std::string &demostrativo = analizador.Demostrativo();
  std::string g;
  g += "<" + id + "> = <fonemas>* [<Einfinitivo>|<Etercera>] <fonemas>*;" + kFin;
  g += ReglaFonemas();
  if (n < 1) {
    g += Regla("Einfinitivo", "<infinitivo>");
    g += Regla("Etercera", "<tercera>");
  } else {
    g += Regla("Einfinitivo", "[<enunciado>] <infinitivo>");
    g += Regla("Etercera", demostrativo.empty() ? "<tercera>" : "[<enunciadoT>] <tercera>");
    g += Regla("enunciado", E);
    if (!demostrativo.empty()) g += Regla("enunciadoT", demostrativo);
  }
  g += Regla("infinitivo", "[<respuesta>]");
  g += Regla("tercera", "[<conjuga>]");
  std::vector<std::string> terceras(analizador.Terceras().begin(),
                                    analizador.Terceras().begin() + num);
  g += Regla("conjuga", Lista(terceras, true));
  Anadir(palabras, terceras);
  g += Regla("respuesta", Lista(respuestas, true));
  Anadir(palabras, respuestas);
  return g;
}

// Nouns: singular or plural, with an optional determiner of the answer's gender, and the lead-in
// words `W` before them.
std::string ReglasSustantivo(const std::string &id, const CAnalizadorRespuestas &analizador,
                             const std::vector<std::string> &W, std::size_t n, int num,
                             const std::vector<std::string> &respuestas,
                             std::vector<std::string> &palabras) {
  std::string g;
  g += "<" + id + "> = <fonemas>*[<Esingular>|<Eplural>] <fonemas>*;" + kFin;
  g += ReglaFonemas();
  if (n < 1) {
    g += Regla("Esingular", "<singular>");
    g += Regla("Eplural", "<plural>");
  } else {
    g += Regla("Esingular", "[<enunciado>]<singular>");
    g += Regla("Eplural", "[<enunciado>]<plural>");
  }
  std::vector<std::string> sf, sm, pf, pm;
  for (int k = 0; k < num; ++k) {
    const std::string &genero = analizador.Generos()[static_cast<std::size_t>(k)];
    const std::string &plural = analizador.Plurales()[static_cast<std::size_t>(k)];
    if (genero == kFemenino) {
      sf.push_back(respuestas[static_cast<std::size_t>(k)]);
      pf.push_back(plural);
    } else if (genero == kMasculino) {
      sm.push_back(respuestas[static_cast<std::size_t>(k)]);
      pm.push_back(plural);
    }
  }
  const bool hayF = !sf.empty(), hayM = !sm.empty();
  if (hayF && hayM) {
    g += Regla("singular", "<singularM>|<singularF>");
    g += Regla("plural", "<pluralM>|<pluralF>");
    g += Regla("singularM", "[<determinanteSM>]<respuestaSM>");
    g += Regla("singularF", "[<determinanteSF>]<respuestaSF>");
    g += Regla("pluralM", "[<determinantePM>]<respuestaPM>");
    g += Regla("pluralF", "[<determinantePF>]<respuestaPF>");
  } else if (hayF) {
    g += Regla("singular", "<singularF>");
    g += Regla("plural", "<pluralF>");
    g += Regla("singularF", "[<determinanteSF>]<respuestaSF>");
    g += Regla("pluralF", "[<determinantePF>]<respuestaPF>");
  } else {
    g += Regla("singular", "<singularM>");
    g += Regla("plural", "<pluralM>");
    g += Regla("singularM", "[<determinanteSM>]<respuestaSM>");
    g += Regla("pluralM", "[<determinantePM>]<respuestaPM>");
  }
  if (n > 0) {
    std::string enunciado;
    for (const auto &w : W) enunciado += (enunciado.empty() ? "" : " ") + w;
    g += Regla("enunciado", enunciado);
  }
  g += Regla("determinanteSF", "una {una} | la {la}");
  g += Regla("determinantePF", "unas {unas} | las {las}");
  g += Regla("determinanteSM", "un {un} | el {el}");
  g += Regla("determinantePM", "unos {unos} | los {los}");
  if (hayF) g += Regla("respuestaSF", Lista(sf, true));
  if (hayM) g += Regla("respuestaSM", Lista(sm, true));
  if (hayF) g += Regla("respuestaPF", Lista(pf, true));
  if (hayM) g += Regla("respuestaPM", Lista(pm, true));
  Anadir(palabras, sf);
  Anadir(palabras, sm);
  Anadir(palabras, pf);
  Anadir(palabras, pm);

  return g;
}

}  // namespace

bool CGeneradorFicheros::GramaticaTruvali(std::string_view id,
                                          std::vector<std::string> &palabras) const {
  if (!IdAceptado(id)) return false;
  CEscena escena = EscenaParaGramatica(RutaEscena(carpeta, id));
  if (escena.NumAcciones() == 0 || escena.Planteamiento().empty()) {
    while (escena.NumAcciones() > 0) escena.EliminarAccion(0);
    escena.AgregarAccion("prueba");
  }

  CAnalizadorRespuestas analizador(escena);
  analizador.AnalizarPregunta();
  const std::string E = analizador.Enunciados().front();

  // Lead-in words: W for nouns (joined again by single blanks), B the short lead-in of an
  // adjective question (all but its last two words).
  std::vector<std::string> W;
  std::string B;
  std::size_t n = 0;
  if (analizador.Tipos().front().empty()) {
    analizador.ClasificarRespuestas();
    for (auto &trozo : CTroceador::Trozos(E))
      if (!trozo.empty()) {
        palabras.push_back(trozo);
        W.push_back(std::move(trozo));
      }
    n = W.size();
  } else if (analizador.Tipos().front() == kAdjetivo) {
    const std::vector<std::string> trozos = CTroceador::Trozos(E);
    palabras.insert(palabras.end(), trozos.begin(), trozos.end());
    if (trozos.size() >= 3) {
      n = trozos.size() - 2;
      for (std::size_t i = 0; i < n; ++i) B += trozos[i] + " ";
    }
  }

  const std::string T = analizador.Tipos().front();
  const int num = analizador.NumRespuestas();
  std::vector<std::string> respuestas;
  for (int k = 0; k < num; ++k) respuestas.push_back(escena.Accion(k));

  std::string g = CabeceraGramatica(id);
  if (T == kVerbo) {
    g += ReglasVerbo(std::string(id), analizador, E, n, num, respuestas, palabras);
  } else if (T == kSiNo) {
    g += "<" + std::string(id) + "> = <fonemas>*[<respuesta>]<fonemas>*;" + kFin;
    g += ReglaFonemas();
    g += Regla("respuesta", respuestas.front());
    Anadir(palabras, {respuestas.front()});
  } else if (T == kPropio || T == kAdjetivo) {
    g += "<" + std::string(id) + "> = <fonemas>*[<Erespuesta>]<fonemas>*;" + kFin;
    g += ReglaFonemas();
    if (n < 1) {
      g += Regla("Erespuesta", "<respuesta>");
    } else if (T == kPropio) {
      g += Regla("Erespuesta", "[<enunciado>]<respuesta>");
      g += Regla("enunciado", E);
    } else {
      g += Regla("Erespuesta", "[<enunciadoBreve>|<enunciadoCompleto>]<respuesta>");
      g += Regla("enunciadoBreve", B);
      g += Regla("enunciadoCompleto", E);
    }
    g += Regla("respuesta", Lista(respuestas, true));
    Anadir(palabras, respuestas);
  } else {  // sustantivo
    g += ReglasSustantivo(std::string(id), analizador, W, n, num, respuestas, palabras);
  }
  EscribirGenerado(std::string(id) + ".jsgf", g);
  return true;
}

namespace {

// The attributes of a Pemoxa object, looked up by type in the order of the scene.
struct AtributosPemoxa {
  const CEscena &escena;
  const CAnalizadorRespuestas &analizador;
  const std::vector<std::string> &tipos;

  // Per type: the attribute names, values, phrases and third persons of that type, in order.
  template <class F> std::vector<std::string> De(const char *tipo, F campo) const {
    std::vector<std::string> r;
    for (int i = 0; i < analizador.NumRespuestas(); ++i)
      if (tipos[static_cast<std::size_t>(i)] == tipo) r.push_back(campo(i));
    return r;
  }
  std::vector<std::string> Valores(const char *tipo) const {
    return De(tipo, [this](int i) { return escena.Valor(i); });
  }
  std::vector<std::string> NombresYValores(const char *tipo) const {
    return De(tipo, [this](int i) { return escena.Accion(i) + " " + escena.Valor(i); });
  }
};

// The rules of each type of attribute a Pemoxa object may have, with the words they add.
// Typical attributes: "es de <atributo>", "es <respuesta>" or the value alone.
void ReglasTipico(const AtributosPemoxa &a, std::string &g, std::vector<std::string> &palabras) {
  palabras.insert(palabras.end(), {"es", "de"});
  g += Regla("tipico", "[<tipicoC>|<tipicoB>|<tipicoS>]");
  g += Regla("tipicoC", "[<enunciadoC>]<atributo>");
  g += Regla("tipicoB", "[<enunciadoB>]<respuesta>");
  g += Regla("tipicoS", "<respuesta>");
  g += Regla("enunciadoB", "es ");
  g += Regla("enunciadoC", "es de ");
  g += Regla("atributo", Lista(a.NombresYValores(kAtrTipico), false));
  g += Regla("respuesta", Lista(a.Valores(kAtrTipico), false));
  for (int i = 0; i < a.analizador.NumRespuestas(); ++i)
    if (a.tipos[static_cast<std::size_t>(i)] == kAtrTipico)
      Anadir(palabras, {a.escena.Accion(i), a.escena.Valor(i)});
}

// Verbs: the attribute name and value.
void ReglasVerbo(const AtributosPemoxa &a, std::string &g, std::vector<std::string> &palabras) {
  const auto verbos = a.NombresYValores(kVerbo);
  if (!verbos.empty()) {
    g += Regla("verbo", Lista(verbos, false));
    for (int i = 0; i < a.analizador.NumRespuestas(); ++i)
      if (a.tipos[static_cast<std::size_t>(i)] == kVerbo) {
        Anadir(palabras, PalabrasDe(a.escena.Accion(i)));
        Anadir(palabras, PalabrasDe(a.escena.Valor(i)));
      }
  }
}

// Actions: "est\xE1 <gerund>" or the third person.
void ReglasAccion(const AtributosPemoxa &a, std::string &g, std::vector<std::string> &palabras) {
  const auto gerundios = a.De(kAccion, [&](int i) { return a.analizador.Enunciados()[static_cast<std::size_t>(i)]; });
  if (!gerundios.empty()) {
    const auto terceras = a.De(kAccion, [&](int i) { return a.analizador.Terceras()[static_cast<std::size_t>(i)]; });
    std::vector<std::string> conEsta;
    for (const auto &ge : gerundios) conEsta.push_back("est\xE1 " + ge);
    palabras.push_back("est\xE1");
    g += Regla("accion", "[<gerundio>|<tercera>]");
    g += Regla("gerundio", Lista(conEsta, false));
    g += Regla("tercera", Lista(terceras, false));
    Anadir(palabras, gerundios);
    Anadir(palabras, terceras);
  }
}

// Uses: "sirve para", "su utilidad es".
void ReglasUtilidad(const AtributosPemoxa &a, std::string &g, std::vector<std::string> &palabras) {
  const auto utiles = a.Valores(kUtilidad);
  if (!utiles.empty()) {
    palabras.insert(palabras.end(), {"sirve", "para", "su", "utilidad", "es"});
    g += Regla("utilidad", "[<enunciadoU>]<verboutil>");
    g += Regla("enunciadoU", "<enunciadoU1>|<enunciadoU2>");
    g += Regla("enunciadoU1", "sirve para");
    g += Regla("enunciadoU2", "su utilidad es");
    g += Regla("verboutil", Lista(utiles, false));
    Anadir(palabras, utiles);
  }
}

// Tastes: "sabe", "su sabor es", "tiene sabor".
void ReglasSabor(const AtributosPemoxa &a, std::string &g, std::vector<std::string> &palabras) {
  const auto sabores = a.Valores(kSabor);
  if (!sabores.empty()) {
    palabras.insert(palabras.end(), {"sabe", "su", "sabor", "es", "tiene"});
    g += Regla("sabor", "[<enunciadoS>]<elsabor>");
    g += Regla("enunciadoS", "<enunciadoS1>|<enunciadoS2>|<enunciadoS3>");
    g += Regla("enunciadoS1", "sabe");
    g += Regla("enunciadoS2", "su sabor es");
    g += Regla("enunciadoS3", "tiene sabor");
    g += Regla("elsabor", Lista(sabores, false));
    Anadir(palabras, sabores);
  }
}

// What it is made of.
void ReglasComposicion(const AtributosPemoxa &a, bool hayTipico, std::string &g,
                       std::vector<std::string> &palabras) {
  const auto composiciones = a.Valores(kComposicion);
  if (!composiciones.empty()) {
    // With typical attributes present <enunciadoC> already holds "es de "; a second rule of
    // that name would be ignored and the composition phrases would never be accepted, so the
    // composition lead-in then gets a name of its own.
    const char *enunciado = hayTipico ? "enunciadoComp" : "enunciadoC";
    palabras.insert(palabras.end(),
                    {"est\xE1", "formado", "compuesto", "hecho", "de", "por"});
    g += Regla("composicion", "[<" + std::string(enunciado) + ">]<lacomposicion>");
    g += Regla(enunciado, "est\xE1 formado por | est\xE1 formado de | est\xE1 compuesto por | "
                          "est\xE1 compuesto de | est\xE1 hecho de");
    g += Regla("lacomposicion", Lista(composiciones, false));
    Anadir(palabras, composiciones);
  }
}

}  // namespace

bool CGeneradorFicheros::GramaticaPemoxa(std::string_view id,
                                         std::vector<std::string> &palabras) const {
  if (!IdAceptado(id)) return false;
  CEscena escena = EscenaParaGramatica(RutaEscena(carpeta, id));
  if (escena.NumAcciones() == 0) escena.AgregarAccion("prueba", "prueba");

  CAnalizadorRespuestas analizador(escena);
  analizador.ClasificarAtributos();
  const std::vector<std::string> &tipos = analizador.Tipos();

  // The rule of each type, referenced in the order in which the types first occur.
  auto referencia = [](const std::string &tipo) -> std::string {
    if (tipo == kAtrTipico) return "<tipico>";
    if (tipo.empty()) return {};
    return "<" + tipo + ">";
  };
  std::vector<std::string> referencias;
  for (const auto &tipo : tipos) {
    const std::string r = referencia(tipo);
    if (!r.empty() && std::find(referencias.begin(), referencias.end(), r) == referencias.end())
      referencias.push_back(r);
  }
  std::string alternativas;
  for (const auto &r : referencias) alternativas += (alternativas.empty() ? "" : "|") + r;

  const AtributosPemoxa a{escena, analizador, tipos};
  const bool hayTipico = !a.Valores(kAtrTipico).empty();

  std::string g = CabeceraGramatica(id);
  g += "<" + std::string(id) + "> = <fonemas>* [" + alternativas + "] <fonemas>*;" + kFin;
  g += ReglaFonemas();

  if (hayTipico) ReglasTipico(a, g, palabras);
  ReglasVerbo(a, g, palabras);
  ReglasAccion(a, g, palabras);
  ReglasUtilidad(a, g, palabras);
  ReglasSabor(a, g, palabras);
  ReglasComposicion(a, hayTipico, g, palabras);
  EscribirGenerado(std::string(id) + ".jsgf", g);
  return true;
}

bool CGeneradorFicheros::GramaticaDorvik(std::string_view id,
                                         std::vector<std::string> &palabras) const {
  if (!IdAceptado(id)) return false;
  CEscena escena = EscenaParaGramatica(RutaEscena(carpeta, id));
  std::vector<std::string> acciones = escena.Acciones(), objetos = escena.Objetos();
  if (acciones.empty() || objetos.empty()) acciones = objetos = {"prueba"};

  std::string g = CabeceraGramatica(id);
  g += "<" + std::string(id) + "> = <fonemas>* [<frase>] <fonemas>*;" + kFin;
  g += ReglaFonemas();
  g += Regla("frase", "<accion> <objeto> ");
  g += Regla("accion", Lista(acciones, false));
  g += Regla("objeto", Lista(objetos, false));
  Anadir(palabras, acciones);
  Anadir(palabras, objetos);
  EscribirGenerado(std::string(id) + ".jsgf", g);
  return true;
}

}  // namespace quorvel
