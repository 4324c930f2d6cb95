// The JSGF grammar compiler: the dialect the application writes its grammars in, turned into a
// recognition network (one sub-network per public rule), with a finite-state dump of it.
//
// How the dialect is read:
//  - statements end with ';'; control characters inside them are dropped (so a word split over
//    two lines joins); a statement holding "//" is ignored whole; the first statement (the rest
//    of the "#JSGF" line) is ignored;
//  - "grammar " declares the name (the text after the last '.'), "import " imports, "public "
//    defines a public rule, any other statement with '<' a private rule; a private rule whose
//    whole expansion is <VOID> or <NULL> defines nothing; a name defined twice keeps its first
//    definition;
//  - expansions: words, sequences, '|' alternatives, ( ) groups, [ ] optional groups, <rule>
//    references, '*' / '+' after an item, a {tag} ending an alternative (attached to every word
//    of the alternative, after the words' own tags), /weight/ before an item (given to the
//    item's first words; before plain words the words become one word joined by blanks).
//
// Decisions of ours:
//  - A grammar that is not valid is refused with a message, never loaded with parts left out: a
//    statement left open at the end of the file (a rule or a "//" comment without its ';'), a
//    group, option, reference, quote or tag left open, a closer with no opener, a '*' or '+'
//    after nothing, a weight that is not a non-negative number or has no item after it, a rule
//    without "<name> =" or with an empty body, no public rule, an import that cannot be read.
//  - A quoted token ("buenos dias") is one word whose label is its text, blanks collapsed.
//  - Empty constructs: "[]", "()" and empty alternatives ("a | | b") make no node at all; they
//    are empty paths that the flattening passes through, like an optional word that is always
//    skipped. So no network node ever has an empty label and decoding never meets a word
//    without states.
//  - '*' and '+' apply to whatever item they follow (word, group, reference).
//  - A rule that refers to itself, directly or through others, is refused with a message, as
//    is a reference to an undefined rule: the load fails.
//  - Arc order: a node lists the words that may follow it in the order they are written
//    (depth-first along the empty paths: an optional item before what follows it); only the
//    alternatives of a public rule's own body are entered from "<ini>" last one first.
//  - Size: more than 50000 nodes, 1000000 arcs or 1000 nested groups and references in one
//    grammar make the load fail with a message rather than exhaust memory or the stack. Tag
//    texts keep at most 511 bytes.
//  - Imports: "import <pkg.rule>;" or "<pkg.*>" reads $GRAMATICA/pkg.jsgf. GRAMATICA must name
//    an existing folder and pkg may hold only letters, digits, '_' and '-', otherwise the
//    import is refused with a message. Imported rules are referred to as <pkg.rule> or, when
//    the file defines no rule of that name itself, <rule>.
//
// The intermediate graph lives in one Compilador object per compilation (no shared state).
#ifndef SENDREL_JSGF_H
#define SENDREL_JSGF_H

#include <string>
#include <string_view>

#include "red.h"

namespace sendrel {

// Compiles the grammar text that follows the "#JSGF" token. On success red.nombre and
// red.nodos are set (arcs not linked yet) and, when `ruta_volcado` is not null, the dump is
// written there. False when the load must fail (message printed).
bool compila_jsgf(std::string_view resto, const char *ruta, RedEnConstruccion &red,
                  const char *ruta_volcado);

// The dump path of a grammar file: its extension (the text from the last '.' of the file name)
// replaced by ".gram", or ".gram" appended when the file name has no '.'.
std::string ruta_volcado_jsgf(const char *ruta);

}  // namespace sendrel

#endif
