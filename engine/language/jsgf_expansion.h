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

// Parses a rule body. Items of no known kind are reported with "Fichero de entrada no valido"
// and left out. False only when the groups nest deeper than `max_anidamiento` (the grammar is
// then refused).
bool analiza_expansion(std::string_view texto, Expansion &salida, int max_anidamiento = 100);

}  // namespace sendrel::jsgf

#endif
