// The content tree below the working directory:
//   Temas\<juego>\temas.ltm               list of the game's themes
//   Temas\<juego>\<tema>\escenas.lsc      list of the theme's scene ids
//   Temas\<juego>\<tema>\<id>.scn         one scene
//   Images\                               every picture a scene shows
// and the operations that write and delete in it. Every file is replaced through a temporary
// file and a rename, so a failure half-way leaves the previous version whole.
#ifndef QUORVEL_TEMAS_H
#define QUORVEL_TEMAS_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Theme names and scene ids become folder and file names, grammar rule names and list
// entries, so new ones may hold only letters (á é í ó ú ü ñ included), digits, "_" and "-",
// must not be empty and must not start with "-".
bool NombreSeguro(std::string_view nombre);
// The message shown when a name is refused (caption "Error").
std::string MensajeNombreNoValido(std::string_view nombre);

// "Truvali", "Pemoxa" or "Dorvik".
bool JuegoValido(std::string_view juego);

// The value of modo_plant for a radio index: 0 "audio", 1 "ambos", 2 "texto", else "".
std::string ModoPlantDeIndice(int indice);

// True when the content folder holds an entry whose name, read as content text (NombreDeDisco),
// equals nombre with letter case ignored: themes are folders and the lists ignore case, so
// "Animales" and "animales" are one theme, and "niños" is found whether its folder is named in
// UTF-8 or, as older versions named it, in 1252 bytes.
bool ExisteSinMayusculas(std::string_view carpeta, std::string_view nombre);

// Deletes the files of a folder (and its sub-folders when recursivo), then the folder.
// Entries whose name begins with "." are left alone (so is the folder that holds them).
// Symbolic links are removed as links, never followed. 0, or the errno of the first file that
// could not be deleted (the rest then stays). A folder that cannot be listed gives 0.
int BorrarCarpeta(std::string_view ruta, bool recursivo);

// Write <carpetaTema>\<id>.scn: id, imagen_rel, modo_plant, planteamiento, then the game's
// lines, each "key = 'value'" CR LF. With anadirALista the id is then appended to the existing
// <carpetaTema>\escenas.lsc. Only the first `num` entries of each list are written. False (and
// nothing written) when the id is not a safe name or a list holds more than 20 entries, after
// telling the user; file errors throw ErrorArchivo.
bool GuardarEscenaTruvali(std::string_view carpetaTema, std::string_view id,
                          std::string_view imagenRel, int modo, std::string_view planteamiento,
                          int num, const std::vector<std::string> &respuestas, bool anadirALista);
bool GuardarEscenaPemoxa(std::string_view carpetaTema, std::string_view id,
                         std::string_view imagenRel, int modo, std::string_view planteamiento,
                         int num, const std::vector<std::string> &atributos,
                         const std::vector<std::string> &valores, bool anadirALista);
bool GuardarEscenaDorvik(std::string_view carpetaTema, std::string_view id,
                         std::string_view imagenRel, int modo, std::string_view planteamiento,
                         int numAcciones, const std::vector<std::string> &acciones, int numObjetos,
                         const std::vector<std::string> &objetos, bool anadirALista);

// Deletes <carpetaTema>\<id>.scn, then rewrites escenas.lsc from the remaining ids. A scene file
// that cannot be deleted throws ErrorArchivo and leaves escenas.lsc alone. False (message shown)
// for an id that is not a safe name.
bool BorrarEscena(std::string_view carpetaTema, std::string_view id,
                  const std::vector<std::string> &restantes);

// Creates Temas\<juego>\<tema>, appends the quoted name to the game's temas.ltm and writes an
// empty escenas.lsc in it; with borrador, the draft folder of that path (in the game's folder,
// holding the theme's escenas.lsc and scenes) is renamed to be the theme instead. 1 when
// created; 0 when a theme of that name (letter case ignored) already exists, after showing
// "¡Ya existe un tema con ese nombre!"; -1 when the game or the name is refused (message
// shown). A missing temas.ltm throws ErrorArchivo before anything is created; a list that
// cannot be written leaves the draft where it was.
int CrearTema(std::string_view juego, std::string_view tema, std::string_view borrador = {});

// Deletes Temas\<juego>\<tema> with everything in it and rewrites the game's temas.ltm from the
// remaining names. False (nothing deleted, message shown) when the game or the name is refused.
bool BorrarTema(std::string_view juego, std::string_view tema,
                const std::vector<std::string> &restantes);

// Copies a picture into carpetaImagenes under its own file name and returns that name as content
// text (what a scene stores as imagen_rel; a UTF-8 name on disk is returned in 1252). An existing file of that name is never overwritten (so a source
// that already is that file is left as it is). Throws ErrorArchivo when the source cannot be
// read or the copy cannot be written.
std::string CopiarImagen(std::string_view origen, std::string_view carpetaImagenes = "Images");

}  // namespace quorvel

#endif
