// JSGF compiler: statements and rules, imports, reference checks, the intermediate graph of a
// public rule, its flattening into network nodes, and the finite-state dump.
#include "jsgf.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_map>

#include "jsgf_expansion.h"
#include "lenguaje_comun.h"
#include "ruta_nativa.h"

namespace sendrel {

namespace {

using jsgf::Alternativa;
using jsgf::Expansion;
using jsgf::Item;

// Counts the nodes of all public rules together: aplana() adds those already in red.nodos to those
// of the rule in hand.
constexpr std::size_t max_nodos_red = 50000;
// Also a total over the grammar, since compila_jsgf() passes one counter through its aplana()
// calls.
constexpr std::size_t max_arcos_red = 1000000;
// This limit and max_pasos hold per public rule, as each rule gets its own Grafo. They bound the
// copies made by repeated references and the time spent walking empty paths.
constexpr std::size_t max_nodos_grafo = 2000000;
constexpr long long max_pasos = 200000000;
constexpr int max_anidamiento = 1000;
// The main file is read at level 0 and a package at its importer's level plus 1, so a package read
// at level 8 cannot load a further file.
constexpr int max_importaciones = 8;
constexpr std::size_t max_tag = 511;

// Raised when a grammar outgrows the limits above; the compilation fails with a message.
struct Demasiado {};

struct Ambito;

// `ambito` is set only for the first definition of a name in its file; null marks a repeated one,
// which valida() and importa_reglas() skip. References in `cuerpo` are looked up in `ambito`, not
// in the scope of the rule that uses this one.
struct Regla {
  std::string nombre;
  bool publica = false;
  Expansion cuerpo;
  const Ambito *ambito = nullptr;
};

// The rules of one grammar file (the compiled one, or an imported one).
struct Ambito {
  std::string paquete;
  // A deque, because push_back leaves existing elements where they are: the Regla pointers in the
  // maps and in `publicas` would dangle if a vector grew.
  std::deque<Regla> reglas;
  std::unordered_map<std::string, Regla *> locales;     // first definition of each name
  std::unordered_map<std::string, Regla *> importadas;  // "pkg.rule" and plain "rule"
  // First definitions only, in written order, which becomes the order of the sub-networks.
  std::vector<Regla *> publicas;
  bool hay_declaracion = false;
  std::string nombre_gramatica;

  // The file's own rules hide imported ones: beside a local <fecha>, the imported rule is still
  // reached as <pkg.fecha>.
  const Regla *busca(const std::string &n) const {
    if (auto it = locales.find(n); it != locales.end()) return it->second;
    if (auto it = importadas.find(n); it != importadas.end()) return it->second;
    return nullptr;
  }
};

// The result is a view into the argument's text and must not outlive it.
std::string_view recorta(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Statements: text up to each ';', control characters dropped. The first one (the rest of the
// "#JSGF" line) is not a statement. Text after the last ';' is a statement left open (a rule or
// a comment without its ';'): `abierta` gets it, blanks trimmed (empty when there is none).
std::vector<std::string> sentencias(std::string_view texto, std::string &abierta) {
  // For " V1.0;\ngrammar es.menu;\n<x> = a;" the result is "grammar es.menu" and "<x> = a", with
  // `abierta` empty. A text without any ';' gives an empty list and goes whole to `abierta`.
  std::vector<std::string> r;
  std::string actual;
  for (char ch : texto) {
    // Where char is signed, Latin-1 letters are negative and would fail the c >= 32 test without
    // this cast.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == ';') {
      r.push_back(std::move(actual));
      actual.clear();
    } else if (c >= 32 && c != 127) {
      actual.push_back(ch);
    }
  }
  if (!r.empty()) r.erase(r.begin());
  abierta = std::string(recorta(actual));
  return r;
}

bool nombre_paquete_valido(std::string_view p) {
  // With '.', '/' and '\' refused below, the name stays a single file name inside the GRAMATICA
  // folder.
  if (p.empty() || p.size() > 200) return false;
  for (char c : p)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// Owns the scopes of one compilation. The main scope must be created first, since ambitos_.front()
// is taken to be it; then lee_ambito() fills it, loading imported packages by recursion, and
// valida() checks the references once everything is read. The rules point into the scopes, so this
// object must outlive any flattening.
class Compilador {
 public:
  explicit Compilador(const char *ruta) : ruta_(ruta ? ruta : "") {}

  // Reads the statements of one file into a new scope. False when the grammar is refused.
  bool lee_ambito(std::string_view texto, Ambito &a, int nivel) {
    std::string abierta;
    const std::vector<std::string> todas = sentencias(texto, abierta);
    if (!abierta.empty()) {
      std::printf("ERROR: el fichero de gramatica %s acaba sin ';' en:\n\n%s\n\n", ruta_.c_str(),
                  abierta.c_str());
      return false;
    }
    for (const std::string &s : todas) {
      // A comment runs to the next ';', not to the end of its line: "// nota" followed by a line
      // "<x> = a;" is one statement, and the rule is ignored with it.
      if (s.find("//") != std::string::npos) continue;
      if (s.find("grammar ") != std::string::npos) {
        // "grammar es.menu" gives "menu" and "grammar menu" gives the same. A later declaration in
        // the file replaces the name.
        std::size_t punto = s.rfind('.');
        std::string_view n = punto != std::string::npos
                                 ? std::string_view(s).substr(punto + 1)
                                 : std::string_view(s).substr(s.find("grammar ") + 8);
        n = recorta(n);
        a.nombre_gramatica = std::string(n.substr(0, SENDREL_LONG_PALABRA - 1));
        a.hay_declaracion = true;
      }
      bool importa = s.find("import ") != std::string::npos;
      bool publica = s.find("public ") != std::string::npos;
      if (importa && !importa_reglas(s, a, nivel)) return false;
      if (publica) {
        if (!define_regla(s, a, true)) return false;
      } else if (!importa && s.find('<') != std::string::npos) {
        // The !importa test keeps the '<' of "import <pkg.regla>" from being taken for a private
        // rule.
        if (!define_regla(s, a, false)) return false;
      }
    }
    return true;
  }

  // Every reference must name a rule, and no rule may lead back to itself.
  bool valida() {
    // Shared by all the starting rules, so a rule reached from several of them is walked once.
    // Private and imported rules are checked too, even when no public rule uses them.
    std::unordered_map<const Regla *, int> estado;  // 0 new, 1 on the path, 2 done
    for (const auto &a : ambitos_)
      for (const Regla &r : a->reglas) {
        if (!r.ambito) continue;  // a later definition of a name: never used
        if (!valida_desde(&r, estado)) return false;
      }
    return true;
  }

  Ambito &principal() { return *ambitos_.front(); }
  // Each scope is allocated on its own, so the references and Regla::ambito pointers to it hold
  // while imports add more scopes.
  Ambito &nuevo_ambito() {
    ambitos_.push_back(std::make_unique<Ambito>());
    return *ambitos_.back();
  }

 private:
  bool define_regla(const std::string &s, Ambito &a, bool publica) {
    std::size_t ab = s.find('<');
    // A failed search passes npos on to the next one, so a single test below covers a missing '<',
    // '>' or '='. The ce == ab + 1 case is the empty name "<>".
    std::size_t ce = ab == std::string::npos ? ab : s.find('>', ab + 1);
    std::size_t igual = ce == std::string::npos ? ce : s.find('=', publica ? ce + 1 : 0);
    if (ab == std::string::npos || ce == std::string::npos || igual == std::string::npos ||
        ce == ab + 1) {
      std::printf("Fichero de entrada no valido (regla sin '<nombre> ='):\n\n%s\n\n", s.c_str());
      return false;
    }
    std::string nombre = s.substr(ab + 1, ce - ab - 1);
    std::string_view cuerpo = recorta(std::string_view(s).substr(igual + 1));
    // No rule is stored, so a reference to this name fails in valida() unless another definition
    // or an import supplies it. A public rule is not exempt: its <VOID> is parsed as an ordinary
    // reference.
    if (!publica && (cuerpo == "<VOID>" || cuerpo == "<NULL>")) return true;
    if (cuerpo.empty()) {
      std::printf("ERROR: la regla '%s' no tiene cuerpo\n", nombre.c_str());
      return false;
    }
    Regla r;
    r.nombre = nombre;
    r.publica = publica;
    if (!jsgf::analiza_expansion(cuerpo, r.cuerpo)) {
      std::printf("ERROR: la regla '%s' no es valida\n", nombre.c_str());
      return false;
    }
    // A repeated definition is stored as well, but only after its body has passed the parser, so a
    // syntax error in it still refuses the file.
    a.reglas.push_back(std::move(r));
    Regla *p = &a.reglas.back();
    // emplace() leaves an existing entry alone: after "<x> = a; <x> = b;" the name x means a. A
    // public repeat of a private rule does not make that rule public.
    if (a.locales.emplace(nombre, p).second) {
      p->ambito = &a;
      if (publica) a.publicas.push_back(p);
    }
    return true;
  }

  bool importa_reglas(const std::string &s, Ambito &a, int nivel) {
    std::size_t ab = s.find('<');
    std::size_t ce = ab == std::string::npos ? ab : s.find('>', ab + 1);
    if (ce == std::string::npos) {
      std::printf("Fichero de entrada no valido (importacion sin '<paquete.regla>'):\n\n%s\n\n",
                  s.c_str());
      return false;
    }
    std::string nombre = s.substr(ab + 1, ce - ab - 1);
    // "<es.fecha>" asks for one rule; "<es.*>" and plain "<es>" ask for all of them. Without a
    // '.', substr(0, npos) is the whole name.
    std::size_t punto = nombre.find('.');
    std::string paquete = nombre.substr(0, punto);
    std::string regla = punto == std::string::npos ? "*" : nombre.substr(punto + 1);
    const Ambito *imp = carga_paquete(paquete, nivel);
    if (!imp) return false;
    // Only the package's own rules are taken, not those it imported itself. A rule name the
    // package lacks adds nothing here; valida() reports it once something refers to it.
    for (const Regla &r : imp->reglas) {
      if (!r.ambito || (regla != "*" && r.nombre != regla)) continue;
      Regla *rp = const_cast<Regla *>(&r);
      a.importadas.emplace(paquete + "." + r.nombre, rp);
      // The first import of a plain name wins. If two packages both define "fecha", <fecha> stays
      // with the first and the second needs its package prefix.
      a.importadas.emplace(r.nombre, rp);
    }
    return true;
  }

  const Ambito *carga_paquete(const std::string &paquete, int nivel) {
    // A package that is already in the list is returned without reading its file again. The main
    // scope is left out because its package name is empty and would match an import such as
    // "<.x>".
    for (const auto &a : ambitos_)
      if (a->paquete == paquete && a.get() != ambitos_.front().get()) return a.get();
    const char *dir = std::getenv("GRAMATICA");
    std::error_code ec;
    // The tests run left to right: `dir` must be known to be non-null before strlen(), and the
    // error_code form of is_directory() reports a failure by its result instead of throwing.
    if (!dir || !*dir || std::strlen(dir) > 900 || !nombre_paquete_valido(paquete) ||
        nivel >= max_importaciones ||
        !std::filesystem::is_directory(ruta_nativa(dir), ec)) {
      std::printf("ERROR: no se puede importar la gramatica '%s' (la variable GRAMATICA debe "
                  "nombrar una carpeta)\n",
                  paquete.c_str());
      return nullptr;
    }
    if (en_curso_.count(paquete)) {
      std::printf("ERROR: la gramatica '%s' se importa a si misma\n", paquete.c_str());
      return nullptr;
    }
    std::string ruta = std::string(dir) + "\\" + paquete + ".jsgf";
    std::string texto, motivo;
    if (!lee_texto_fichero(ruta.c_str(), texto, &motivo)) {
      std::printf("El fichero de gramatica %s %s\n", ruta.c_str(), motivo.c_str());
      return nullptr;
    }
    LectorFichas lf(texto);
    std::string_view primera;
    if (!lf.siguiente(primera) || primera != "#JSGF") {
      std::printf("la primera linea no contiene el tipo de gramatica #tipo\n");
      return nullptr;
    }
    Ambito &a = nuevo_ambito();
    a.paquete = paquete;
    en_curso_.insert(paquete);
    // Like compila_jsgf(), this passes on what follows the "#JSGF" token; sentencias() then drops
    // the rest of that first line.
    bool bien = lee_ambito(std::string_view(texto).substr(lf.posicion()), a, nivel + 1);
    en_curso_.erase(paquete);
    return bien ? &a : nullptr;
  }

  // Goes down into groups and options and keeps written order. The pointers lead into the rule's
  // parsed body, which must not change while they are in use.
  void referencias(const Expansion &e, std::vector<const std::string *> &r) {
    for (const Alternativa &alt : e.alternativas)
      for (const Item &it : alt.items) {
        if (it.tipo == Item::Tipo::referencia) r.push_back(&it.texto);
        if (it.hijo) referencias(*it.hijo, r);
      }
  }

  // Depth-first walk with its own stack, so a long chain of rules does not deepen the call stack.
  // For <a> = <b>; <b> = <a>; it enters a, then b, and finds a still in state 1, which is the
  // cycle.
  bool valida_desde(const Regla *raiz, std::unordered_map<const Regla *, int> &estado) {
    if (estado[raiz] == 2) return true;
    struct Marco {
      const Regla *r;
      std::vector<const std::string *> refs;
      std::size_t i;
    };
    std::vector<Marco> pila;
    auto entra = [&](const Regla *r) {
      estado[r] = 1;
      Marco m{r, {}, 0};
      referencias(r->cuerpo, m.refs);
      pila.push_back(std::move(m));
    };
    entra(raiz);
    while (!pila.empty()) {
      // `m` is not used after entra(d) below: its push_back may move the stack's elements.
      Marco &m = pila.back();
      if (m.i == m.refs.size()) {
        estado[m.r] = 2;
        pila.pop_back();
        continue;
      }
      const std::string &nombre = *m.refs[m.i++];
      // The name is looked up in the scope of the rule that holds the reference, so an imported
      // rule sees its own file's rules.
      const Regla *d = m.r->ambito->busca(nombre);
      if (!d) {
        std::printf("ERROR: La regla '%s' no esta definida en el fichero de gramatica\n",
                    nombre.c_str());
        return false;
      }
      int e = estado[d];
      if (e == 1) {
        std::printf("ERROR: La regla '%s' se refiere a si misma en el fichero de gramatica\n",
                    d->nombre.c_str());
        return false;
      }
      if (e == 0) entra(d);
    }
    return true;
  }

  std::string ruta_;
  std::deque<std::unique_ptr<Ambito>> ambitos_;
  std::set<std::string> en_curso_;
};

// ----- The intermediate graph of one public rule ----------------------------------------------

struct NodoG {
  // False marks an empty node, which only joins paths and never reaches the network.
  bool palabra = false;
  std::string etiqueta;
  std::string tags;
  double peso = 1.0;
  // Indices into Grafo::n. Their order is kept, because it decides the order of the arcs in the
  // network.
  std::vector<int> suc;
};

// A piece of graph with one way in and one way out; for a single word both are the same node.
struct Frag {
  int entrada, salida;
};

// Builds the graph of one rule from small fragments joined by arcs. Nodes are named by index,
// since `n` may reallocate whenever a node is added and a reference kept across that would dangle.
class Grafo {
 public:
  std::vector<NodoG> n;

  int vacio() {
    limite();
    n.emplace_back();
    return static_cast<int>(n.size()) - 1;
  }
  int palabra(const std::string &etiqueta) {
    int i = vacio();
    n[static_cast<std::size_t>(i)].palabra = true;
    n[static_cast<std::size_t>(i)].etiqueta = etiqueta;
    // Placeholder for a word without tags; alternativa() removes it when the first real tag
    // arrives.
    n[static_cast<std::size_t>(i)].tags = "{<NADA>}";
    return i;
  }
  void arco(int a, int b) { n[static_cast<std::size_t>(a)].suc.push_back(b); }

  Frag expansion(const Expansion &e, const Ambito *a, bool invertir) {
    // A lone alternative needs no joining nodes, and `invertir` has no effect on it: a public body
    // "a | b" is entered b first, but "(a | b)" is one group and is entered a first.
    if (e.alternativas.size() == 1) return alternativa(e.alternativas[0], a);
    int in = vacio(), out = vacio();
    std::vector<Frag> fs;
    for (const Alternativa &alt : e.alternativas) fs.push_back(alternativa(alt, a));
    if (invertir)
      for (auto it = fs.rbegin(); it != fs.rend(); ++it) arco(in, it->entrada);
    else
      for (const Frag &f : fs) arco(in, f.entrada);
    for (const Frag &f : fs) arco(f.salida, out);
    return {in, out};
  }

  // Words reachable from `desde` along empty paths only (the item's first words).
  std::vector<int> primeras(int desde) {
    std::vector<int> r;
    std::vector<int> pila{desde};
    std::set<int> visto;
    while (!pila.empty()) {
      int x = pila.back();
      pila.pop_back();
      // Needed for termination as well as speed: a repeated optional such as "[a]*" makes a cycle
      // of empty nodes.
      if (!visto.insert(x).second) continue;
      paso();
      const NodoG &g = n[static_cast<std::size_t>(x)];
      if (g.palabra) {
        r.push_back(x);
        continue;
      }
      for (auto it = g.suc.rbegin(); it != g.suc.rend(); ++it) pila.push_back(*it);
    }
    return r;
  }

  // Shared by primeras() and seguidores(), so the budget covers all the walks over this graph.
  void paso() {
    if (++pasos_ > max_pasos) throw Demasiado();
  }

 private:
  Frag alternativa(const Alternativa &alt, const Ambito *a) {
    // Nodes are only ever appended, so those from this index on are exactly the ones this
    // alternative makes, including copies of referenced rules. The tag loop below relies on that.
    std::size_t inicio = n.size();
    Frag f{-1, -1};
    if (alt.items.empty()) {
      int e = vacio();
      f = {e, e};
    }
    for (const Item &it : alt.items) {
      Frag g = item(it, a);
      if (f.entrada < 0) {
        f = g;
      } else {
        arco(f.salida, g.entrada);
        f.salida = g.salida;
      }
    }
    if (alt.con_tag)
      for (std::size_t k = inicio; k < n.size(); ++k) {
        NodoG &w = n[k];
        if (!w.palabra) continue;
        // Inner alternatives are finished first, so their tags come first: "(si {s}) {t}" leaves
        // "{s}{t}" on the word si.
        if (w.tags == "{<NADA>}") w.tags.clear();
        w.tags += alt.tag;
        if (w.tags.size() > max_tag) w.tags.resize(max_tag);
      }
    return f;
  }

  Frag item(const Item &it, const Ambito *a) {
    Frag f{-1, -1};
    switch (it.tipo) {
      case Item::Tipo::palabra: {
        int w = palabra(it.texto);
        f = {w, w};
        break;
      }
      case Item::Tipo::referencia: {
        const Regla *r = a->busca(it.texto);  // checked beforehand: always found
        if (++profundidad_ > max_anidamiento) throw Demasiado();
        // The body is expanded anew for each reference, so two uses of a rule share no nodes and
        // can carry different tags and weights.
        f = expansion(r->cuerpo, r->ambito, false);
        --profundidad_;
        break;
      }
      case Item::Tipo::grupo:
        if (++profundidad_ > max_anidamiento) throw Demasiado();
        f = expansion(*it.hijo, a, false);
        --profundidad_;
        break;
      case Item::Tipo::opcional: {
        if (++profundidad_ > max_anidamiento) throw Demasiado();
        Frag x = expansion(*it.hijo, a, false);
        --profundidad_;
        int in = vacio(), out = vacio();
        arco(in, x.entrada);
        arco(x.salida, out);
        // This arc must come after the one into the item, so that the item's words are listed
        // before whatever follows the option.
        arco(in, out);
        f = {in, out};
        break;
      }
    }
    if (it.repeticion) {
      // For "a+" the arcs are in-a, a-a and a-out; "a*" adds in-out. The loop goes back to the
      // item's entry, not to `in`.
      int in = vacio(), out = vacio();
      arco(in, f.entrada);
      arco(f.salida, f.entrada);  // back to the first words
      arco(f.salida, out);
      if (it.repeticion == '*') arco(in, out);  // '*' may also be skipped
      f = {in, out};
    }
    // Done before alternativa() joins this item to the next: `out` has no successors yet, so
    // skipping a '*' item cannot give its weight to the words after it. An outer weight replaces
    // an inner one: "/2/ (/3/ a)" leaves a with 2.
    if (it.con_peso)
      for (int w : primeras(f.entrada)) n[static_cast<std::size_t>(w)].peso = it.peso;
    return f;
  }

  void limite() {
    if (n.size() >= max_nodos_grafo) throw Demasiado();
  }

  int profundidad_ = 0;
  long long pasos_ = 0;
};

// The tag text of a node as the network keeps it: outer braces dropped, inner ones blanks.
std::string tags_red(const std::string &t) {
  // "{<NADA>}" becomes "<NADA>", and "{s}{t}" becomes "s  t" with two blanks.
  std::string s = t;
  if (!s.empty() && s.front() == '{') s.erase(0, 1);
  if (!s.empty() && s.back() == '}') s.pop_back();
  for (char &c : s)
    if (c == '{' || c == '}') c = ' ';
  return s;
}

void formato(std::string &salida, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void formato(std::string &salida, const char *fmt, ...) {
  char buf[1200];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // The count leaves out the terminator, so a result of exactly sizeof buf has already been cut.
  if (static_cast<std::size_t>(n) < sizeof buf) {
    salida.append(buf, static_cast<std::size_t>(n));
    return;
  }
  std::string grande(static_cast<std::size_t>(n) + 1, '\0');
  // The first vsnprintf() used up the argument list, so it has to be started again for the second
  // pass.
  va_start(ap, fmt);
  std::vsnprintf(grande.data(), grande.size(), fmt, ap);
  va_end(ap);
  grande.pop_back();
  salida += grande;
}

// Builds the sub-network of one public rule, appends its nodes to `red` and its section to
// `volcado`.
void aplana(const Regla &r, RedEnConstruccion &red, std::string &volcado, std::size_t &arcos) {
  // One graph per rule: arcs never cross from one public rule to another.
  Grafo g;
  int ini = g.palabra("<ini>");
  Frag cuerpo = g.expansion(r.cuerpo, r.ambito, true);
  int fin = g.palabra("<fin>");
  g.arco(ini, cuerpo.entrada);
  g.arco(cuerpo.salida, fin);

  const std::size_t total = g.n.size();
  // A mark holds the word whose followers were being collected at the last visit. Each word is
  // handled once, so an old mark never equals the current w and the arrays need no clearing.
  std::vector<int> marca_vacio(total, -1), marca_palabra(total, -1), orden_de(total, -1);
  // The words that may follow word w, in written order (depth-first along empty paths).
  auto seguidores = [&](int w) {
    std::vector<int> r2;
    std::vector<int> pila;
    const auto &suc = g.n[static_cast<std::size_t>(w)].suc;
    // Pushed in reverse, so that the stack gives them back in written order.
    for (auto it = suc.rbegin(); it != suc.rend(); ++it) pila.push_back(*it);
    while (!pila.empty()) {
      int x = pila.back();
      pila.pop_back();
      g.paso();
      NodoG &nx = g.n[static_cast<std::size_t>(x)];
      if (nx.palabra) {
        if (marca_palabra[static_cast<std::size_t>(x)] != w) {
          marca_palabra[static_cast<std::size_t>(x)] = w;
          r2.push_back(x);
        }
        continue;
      }
      if (marca_vacio[static_cast<std::size_t>(x)] == w) continue;
      marca_vacio[static_cast<std::size_t>(x)] = w;
      for (auto it = nx.suc.rbegin(); it != nx.suc.rend(); ++it) pila.push_back(*it);
    }
    return r2;
  };

  // Breadth-first from "<ini>": the order of the nodes, occurrence numbers per label.
  std::vector<int> orden{ini};
  std::vector<std::vector<int>> sig;
  orden_de[static_cast<std::size_t>(ini)] = 0;
  // Indexed because `orden` grows inside the loop. sig[k] holds the followers of orden[k].
  for (std::size_t k = 0; k < orden.size(); ++k) {
    sig.push_back(seguidores(orden[k]));
    arcos += sig.back().size();
    if (arcos > max_arcos_red) throw Demasiado();
    for (int s : sig.back())
      if (orden_de[static_cast<std::size_t>(s)] < 0) {
        orden_de[static_cast<std::size_t>(s)] = static_cast<int>(orden.size());
        orden.push_back(s);
        if (red.nodos.size() + orden.size() > max_nodos_red) throw Demasiado();
      }
  }
  std::unordered_map<std::string, int> cuenta;
  std::vector<int> instancia(orden.size());
  // Label and number together identify a node within its rule: two uses of "si" become si 0 and si
  // 1, and the arcs name their targets that way.
  for (std::size_t k = 0; k < orden.size(); ++k)
    instancia[k] = cuenta[g.n[static_cast<std::size_t>(orden[k])].etiqueta]++;

  formato(volcado, "#FSG\nGRAMMAR %s\n#BEGIN\n", r.nombre.c_str());
  for (std::size_t k = 0; k < orden.size(); ++k) {
    const NodoG &w = g.n[static_cast<std::size_t>(orden[k])];
    NodoConstruccion nc;
    nc.etiqueta = w.etiqueta;
    nc.tags = tags_red(w.tags);
    nc.hay_regla = true;
    nc.regla = r.nombre;
    nc.instancia = instancia[k];
    nc.peso = static_cast<float>(w.peso);
    // Positions count from 1 here, and the tags keep their braces, unlike nc.tags.
    formato(volcado, "%zu Unidad: %s %s %d %f\nSucesores: ", k + 1, w.etiqueta.c_str(),
            w.tags.c_str(), nc.instancia, static_cast<double>(nc.peso));
    for (int s : sig[k]) {
      const NodoG &t = g.n[static_cast<std::size_t>(s)];
      ArcoConstruccion a;
      a.etiqueta = t.etiqueta;
      a.instancia = instancia[static_cast<std::size_t>(orden_de[static_cast<std::size_t>(s)])];
      // An arc carries the weight of the word it leads to, as written and not scaled to add up to
      // 1.
      a.prob = static_cast<float>(t.peso);
      formato(volcado, "%s %d %f ", a.etiqueta.c_str(), a.instancia, a.prob);
      nc.arcos.push_back(std::move(a));
    }
    volcado += '\n';
    red.nodos.push_back(std::move(nc));
  }
}

}  // namespace

std::string ruta_volcado_jsgf(const char *ruta) {
  std::string r = ruta ? ruta : "";
  std::size_t barra = r.find_last_of("/\\");
  // "g/menu.jsgf" gives "g/menu.gram", while in "g.v1/menu" the '.' belongs to the folder and the
  // result is "g.v1/menu.gram".
  std::size_t punto = r.rfind('.');
  if (punto != std::string::npos && (barra == std::string::npos || punto > barra))
    r.erase(punto);
  return r + ".gram";
}

bool compila_jsgf(std::string_view resto, const char *ruta, RedEnConstruccion &red,
                  const char *ruta_volcado) {
  Compilador c(ruta);
  // Must be the compiler's first scope, which carga_paquete() skips as the main one.
  Ambito &a = c.nuevo_ambito();
  if (!c.lee_ambito(resto, a, 0)) return false;
  // Asked only of the main file; an imported package may lack its declaration.
  if (!a.hay_declaracion) {
    std::printf("ERROR:Fichero de gramatica incorrecto, falta nombre de gramatica\n");
    return false;
  }
  red.nombre = a.nombre_gramatica;
  // Has to pass before aplana(): Grafo::item() uses the rule it looks up without a null test, and
  // expanding a cycle would run until a limit stops it.
  if (!c.valida()) return false;
  if (a.publicas.empty()) {
    std::printf("No hay ninguna regla publica. La gramatica no es correcta\n");
    return false;
  }
  std::string volcado;
  std::size_t arcos = 0;
  try {
    for (const Regla *r : a.publicas) aplana(*r, red, volcado, arcos);
  } catch (const Demasiado &) {
    std::printf("ERROR: la gramatica %s es demasiado grande\n", ruta ? ruta : "");
    // Rules flattened before the limit was hit have already added their nodes, so the partial
    // network is dropped.
    red.nodos.clear();
    return false;
  }
  // The dump is written only once the whole grammar has been flattened. Failing to open its file
  // prints a message, but the compilation still succeeds.
  if (ruta_volcado) {
    std::FILE *fp = abrir_fichero(ruta_volcado, "wb");
    if (!fp) {
      std::printf("No se puede escribir el fichero %s\n", ruta_volcado);
    } else {
      std::fwrite(volcado.data(), 1, volcado.size(), fp);
      std::fclose(fp);
    }
  }
  return true;
}

}  // namespace sendrel
