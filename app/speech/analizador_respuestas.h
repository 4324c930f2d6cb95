// Derives, from a scene's question and answers, the forms a player may say: the type of each
// answer (noun, verb, adjective, proper noun, yes/no) with its gender, plural and third person,
// the lead-in phrase taken from the question ("esto es " for "¿Qué es esto?"), the types of
// Pemoxa attributes, the phrasings shown by the scene editor and the attribute a recognised
// sentence describes. All text is Windows-1252; comparisons "ignoring case" fold ASCII only.
#ifndef QUORVEL_ANALIZADOR_RESPUESTAS_H
#define QUORVEL_ANALIZADOR_RESPUESTAS_H

#include <string>
#include <string_view>
#include <vector>

#include "escena.h"

namespace quorvel {

// Answer types.
inline constexpr const char *kSustantivo = "sustantivo";
inline constexpr const char *kVerbo = "verbo";
inline constexpr const char *kAdjetivo = "adjetivo";
inline constexpr const char *kPropio = "propio";
inline constexpr const char *kSiNo = "sino";
// Pemoxa attribute types ("verbo" as above).
inline constexpr const char *kAtrTipico = "atr_tipico";
inline constexpr const char *kSabor = "sabor";
inline constexpr const char *kUtilidad = "utilidad";
inline constexpr const char *kAccion = "accion";
inline constexpr const char *kComposicion = "composicion";
// Genders.
inline constexpr const char *kFemenino = "femenino";
inline constexpr const char *kMasculino = "masculino";

// The word rules on their own (used by the classification below).
std::string TipoRespuesta(std::string_view w);      // one of the five answer types
std::string GeneroSustantivo(std::string_view w);   // "femenino" or "masculino"
std::string PluralSustantivo(std::string_view w);   // luz -> luces, papel -> papeles
std::string TerceraPersona(std::string_view v);     // cantar -> canta
std::string Gerundio(std::string_view v);           // nadar -> nadando, comer -> comiendo
std::string TipoAtributo(std::string_view nombre);  // a Pemoxa attribute type or ""

class CAnalizadorRespuestas {
 public:
  explicit CAnalizadorRespuestas(const CEscena &escena);
  virtual ~CAnalizadorRespuestas() = default;

  // Re-reads the question from the scene file and fills enunciados, marks every answer
  // "adjetivo" when the question asks for a colour, shape or size, and sets demostrativo.
  void AnalizarPregunta();
  // Types every answer with its gender, plural and third person.
  void ClasificarRespuestas();
  // Pemoxa: types every attribute with its phrase and third person.
  void ClasificarAtributos();
  // The phrasings of answer k accepted by the game, one per CR LF ended line, lower-cased.
  std::string Posibilidades(int k);
  // Index of the attribute whose value ends in the last word of the sentence, or -1.
  int BuscarAtributo(std::string_view frase) const;

  const std::vector<std::string> &Enunciados() const { return enunciados; }
  const std::vector<std::string> &Tipos() const { return tipos; }
  const std::vector<std::string> &Generos() const { return generos; }
  const std::vector<std::string> &Plurales() const { return plurales; }
  const std::vector<std::string> &Terceras() const { return terceras; }
  const std::string &Demostrativo() const { return demostrativo; }
  int NumRespuestas() const { return numRespuestas; }
  const CEscena &Escena() const { return escena; }

 private:
  CEscena escena;
  std::string archivoEscena;
  std::vector<std::string> enunciados;
  std::vector<std::string> tipos;
  std::vector<std::string> generos;
  std::vector<std::string> plurales;
  std::vector<std::string> terceras;
  std::string demostrativo;
  int numRespuestas = 0;
};

}  // namespace quorvel

#endif
