// One scene in memory, as read from its <id>.scn file.
#ifndef QUORVEL_ESCENA_H
#define QUORVEL_ESCENA_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Most entries of each list of a scene (answers or attributes, objects).
inline constexpr int kMaxEntradasEscena = 20;

// Key names as stored in the files (1252 bytes).
inline constexpr const char *kClaveAccion = "acci\xF3n";
inline constexpr const char *kClaveValor = "valor";
inline constexpr const char *kClaveObjeto = "objeto";

// The characters that may not appear in a text that is stored as a value: a single quote ends
// the value, "$" starts a comment, "=" makes the line be dropped, a line break splits it.
inline constexpr std::string_view kCaracteresValor = "'$=\r\n";
// Further characters that would break the game's grammar, where the text becomes words of a
// JSGF rule.
inline constexpr std::string_view kCaracteresGramatica = ";|{}<>[]()*+/";

class CEscena {
 public:
  // Fills the record from a scene file; the fields not in the file stay empty and the counts 0.
  // carpetaImagenes is the picture folder the callers use ("Images\"). A missing file shows the
  // reader's message and leaves an empty scene with only `archivo` set.
  void Cargar(std::string_view ruta, std::string_view carpetaImagenes);

  int NumAcciones() const { return static_cast<int>(acciones.size()); }
  int NumObjetos() const { return static_cast<int>(objetos.size()); }
  const std::string &ModoPlant() const { return modoPlant; }
  const std::string &Imagen() const { return imagen; }
  const std::string &ImagenRel() const { return imagenRel; }
  const std::string &Planteamiento() const { return planteamiento; }
  const std::string &Id() const { return id; }
  const std::string &Archivo() const { return archivo; }
  const std::vector<std::string> &Acciones() const { return acciones; }
  const std::vector<std::string> &Valores() const { return valores; }
  const std::vector<std::string> &Objetos() const { return objetos; }
  // Entry i, or "" when i is outside the list.
  std::string Accion(int i) const;
  std::string Valor(int i) const;
  std::string Objeto(int i) const;

  void PonerModoPlant(std::string v) { modoPlant = std::move(v); }
  void PonerImagen(std::string v) { imagen = std::move(v); }
  void PonerImagenRel(std::string v) { imagenRel = std::move(v); }
  void PonerPlanteamiento(std::string v) { planteamiento = std::move(v); }
  void PonerId(std::string v) { id = std::move(v); }
  void PonerArchivo(std::string v) { archivo = std::move(v); }
  // Append an entry; false (nothing changed) when the list already holds 20.
  bool AgregarAccion(std::string accion, std::string valor = {});
  bool AgregarObjeto(std::string objeto);
  // Replace entry i; false when i is outside the list.
  bool PonerAccion(int i, std::string accion);
  bool PonerValor(int i, std::string valor);
  bool PonerObjeto(int i, std::string objeto);

  // Remove entry i by moving the last entry into its place (the order changes: removing A
  // from A, B, C leaves C, B). Nothing happens for an index outside the list.
  void EliminarAccion(int i);
  void EliminarObjeto(int i);

 private:
  std::string modoPlant;
  std::string imagen;
  std::string imagenRel;
  std::string planteamiento;
  std::string id;
  std::string archivo;
  std::vector<std::string> acciones;  // valores[i] belongs to acciones[i]: same length always
  std::vector<std::string> valores;
  std::vector<std::string> objetos;
};

}  // namespace quorvel

#endif
