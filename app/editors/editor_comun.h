// What the content editors share: the checks on the texts an author types, the questions the
// editors put to the user (asked through CInteraccionEditor, so that the editors run the same
// with real dialogs and in tests), the entry dialog's layout by mode, and the copy of a chosen
// picture into Images/.
#ifndef QUORVEL_EDITOR_COMUN_H
#define QUORVEL_EDITOR_COMUN_H

#include <string>
#include <string_view>
#include <vector>

#include "avisos.h"
#include "escena.h"

namespace quorvel {

inline constexpr const char *kTituloInformacion = "Informaci\xF3n";
// The prompt mode a new scene starts with: 1, "ambos" (shown and spoken).
inline constexpr int kModoPorDefecto = 1;
// Asked before a scene editor closes with changes not saved.
inline constexpr const char *kCerrarSinGuardar =
    "La escena tiene cambios sin guardar. \xBFQuieres cerrarla sin guardarlos?";
inline constexpr const char *kTituloError = "Error";

// "" when texto may be stored; otherwise the message that tells the author why not.
// With gramatica the JSGF operator characters are refused too.
std::string ProblemaTexto(std::string_view texto, bool gramatica);

// The same check, telling the user (caption "Error") when the text is refused.
bool ComprobarTexto(std::string_view texto, bool gramatica);

// The check of an entry (answer, value, action, object): a text the grammar can carry whose
// every word the game can pronounce ("¿?" or "¡Sí," cannot be said); a refusal is told to the
// user with the word that cannot be said.
bool ComprobarEntrada(std::string_view texto);

// The message of a file error, as the user sees it (caption "Error").
std::string MensajeErrorArchivo(const ErrorArchivo &e);

// Layout of the entry dialog by mode ("Truvali", "Pemoxa", "Dorvik1", "Dorvik2").
struct FormatoEntrada {
  std::string etiqueta;  // label 1034: "Respuesta:", "Atributo:", "Acción:", "Objeto:"
  bool conValor;         // edit 1008 and its label "Valor:" shown
};
FormatoEntrada FormatoDeEntrada(std::string_view tipo);

// One cell of a Dorvik table as the cell editor shows and returns it.
struct DatosCelda {
  std::string tipo;
  std::string mensaje;
};

// The questions the editors put to the user. The windows answer them with dialogs; the tests
// with scripted answers.
class CInteraccionEditor {
 public:
  virtual ~CInteraccionEditor() = default;
  // The entry dialog in mode tipo, started with texto and valor; true on OK (both then hold
  // what was typed, in 1252 bytes).
  virtual bool PedirEntrada(const std::string &tipo, std::string &texto, std::string &valor) = 0;
  // A Yes/No question with the caption "Confirmación"; true for Yes.
  virtual bool Confirmar(const std::string &pregunta) = 0;
  // The picture file dialog; true on OK with the full path of the chosen file.
  virtual bool ElegirImagen(std::string &ruta) = 0;
  // The action-object cell editor for a cell of scene idEscena of the theme folder; true on OK
  // with the cell's new type and message.
  virtual bool EditarCelda(const std::string &carpetaTema, const std::string &idEscena,
                           DatosCelda &celda) = 0;
  // Runs the scene editor of the game modally (idEscena empty for a new scene).
  virtual void AbrirEditorEscena(const std::string &juego, const std::string &tema,
                                 const std::string &idEscena, bool esNueva) = 0;
};

// What a scene of the game still lacks before it can be played, for the author ("la imagen, el
// planteamiento y al menos una respuesta"); "" when complete. Every scene needs a prompt and
// its mode; all but Dorvik's closing scene "final" a picture and their entries (answers;
// attributes each with its value; actions and objects).
std::string QueFaltaEnEscena(const std::string &juego, const CEscena &escena);

// True when at least one scene listed in the theme's escenas.lsc is complete (Dorvik's "final"
// does not count: it only closes the game).
bool TemaConEscenaCompleta(const std::string &juego, const std::string &carpetaTema);

// The index of modo_plant as the radio buttons show it: "audio" 0, "ambos" 1, "texto" 2, -1
// for anything else.
int IndiceDeModoPlant(const std::string &modoPlant);

// True when the theme folder already holds a scene of that id: listed in escenas.lsc or with a
// file (letter case ignored in both, as the lists and the theme names ignore it).
bool ExisteEscena(const std::string &carpetaTema, const std::string &id);

// Checks the name of a scene about to be saved, telling the user what is wrong: not a safe name,
// and for a scene saved for the first time also empty ("Introduce un nombre para la escena",
// with the given caption) or already used in the theme (saving would overwrite that scene).
bool ComprobarNombreEscena(const std::string &carpetaTema, const std::string &nombre,
                           bool esNueva, const std::string &tituloNombreVacio);

// The scene `nombreEscena` of the theme as an editor opens it. Ids come from the theme's list:
// one that could reach outside the theme is not opened (message shown, empty scene).
CEscena LeerEscenaEditada(const std::string &carpetaTema, const std::string &nombreEscena);

// Makes sure the theme's escenas.lsc exists (an empty one is written when missing), so that a
// scene saved for the first time is always listed. Throws ErrorArchivo.
void AsegurarListaEscenas(const std::string &carpetaTema);

// "Elegir Imagen" of both scene editors: asks for a file, copies it into Images/ (see
// CopiarImagenAlBanco) and sets imagenRel to the stored name and rutaOrigen to the chosen path.
// The working directory is the same afterwards. True when imagenRel changed; a failure is told
// to the user and changes nothing.
bool ElegirImagenEscena(CInteraccionEditor &ui, std::string &imagenRel, std::string &rutaOrigen);

// Puts the picture at origen (a path on disk, as the file chooser gives it) into carpetaImagenes
// and returns the file name the scene stores: the picture's own name as content text (its UTF-8
// name in 1252, a character 1252 cannot hold as '_'); the copy is named on disk from that, in
// UTF-8 ("vaca ñ.png" is stored as "vaca \xF1.png" and copied as "vaca ñ.png").
// A picture that already is the file of that name there, or whose bytes equal it, is not
// copied. When a different file of that name is already there, the copy gets a free name
// ("perro_1.jpg", "perro_2.jpg", ...): an existing picture is never overwritten. The folder is
// created when missing. A file name that could not be stored in a scene (quote, "$", "=", line
// break) is refused with a message and gives "". Throws ErrorArchivo when the picture cannot be
// read (not a regular file, larger than 64 MiB) or the copy cannot be written.
std::string CopiarImagenAlBanco(std::string_view origen, std::string_view carpetaImagenes = "Images");

}  // namespace quorvel

#endif
