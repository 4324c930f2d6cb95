// The units the recogniser and the verifier ask for, and the labels of a text.
//
// "S" (sentence edge, one state), "#" (word edge, one state), the 25 phones that fontofon
// writes (three states: the filler words and the verifier's competitors use them) and, for
// every phone P with neighbours L and R ("#" at a word edge), the one-state sub-phoneme units
// /L<P/, /P/ and /P>R/ that fontosub writes.
#ifndef ENTRENADOR_UNIDADES_H
#define ENTRENADOR_UNIDADES_H

#include <string>
#include <vector>

#include "modelos_hmm.h"

namespace entrenador {

extern const std::vector<std::string> kFonemas;

std::string unidad_entrada(const std::string &izq, const std::string &p);  // /L<P/
std::string unidad_centro(const std::string &p);                           // /P/
std::string unidad_salida(const std::string &p, const std::string &der);   // /P>R/

// Adds every unit above to an empty set, in a fixed order: S, #, the phones, then the
// sub-phoneme units phone by phone. Every state starts as a copy of `inicial`.
void crear_inventario(ConjuntoModelos &m, const Gaussiana &inicial);

// Phones of one word (converter spelling, e.g. "cami'on"), as the application transcribes its
// vocabulary: fontofon(paltofon(word)). False with a message when the converter refuses it or
// writes a symbol outside the 25 phones.
bool fonemas_de_palabra(const std::string &palabra, std::vector<std::string> &fonemas,
                        std::string &error);

// Sub-phoneme units of one word's phones, "#" at both edges (what fontosub writes).
std::vector<std::string> subunidades(const std::vector<std::string> &fonemas);

}  // namespace entrenador

#endif
