// Rule expansions of the JSGF dialect: the syntax tree of one rule body and its parser.
#ifndef SENDREL_JSGF_EXPANSION_H
#define SENDREL_JSGF_EXPANSION_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sendrel::jsgf {

struct Expansion;

struct Item {
  enum class Tipo { palabra, referencia, grupo, opcional };
  Tipo tipo = Tipo::palabra;
  std::string texto;                // the word, or the referenced rule's name
  std::unique_ptr<Expansion> hijo;  // group and optional contents
  char repeticion = 0;              // '*', '+' or 0
  bool con_peso = false;
  double peso = 1.0;
};

struct Alternativa {
  std::vector<Item> items;
  bool con_tag = false;
  std::string tag;  // the tag text as written, braces included ("{pedir}")
};

struct Expansion {
  std::vector<Alternativa> alternativas;
};

// Parses a rule body. False, after a message, when the body is not valid: groups nested deeper
// than `max_anidamiento`, a group, reference, quote or tag left open, a closer or a '*' / '+'
// with nothing to apply to, a weight that is not a non-negative number between slashes or has no
// item after it, an empty quoted token. The grammar is then refused; nothing is left out
// silently. A quoted token ("buenos dias") is one word whose label is its text, blanks
// collapsed.
bool analiza_expansion(std::string_view texto, Expansion &salida, int max_anidamiento = 100);

}  // namespace sendrel::jsgf

#endif
