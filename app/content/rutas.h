// Content paths are written the Windows way ("Temas\Truvali\animales\perro.scn") and in
// Windows-1252, like every text of the program and its files; names on disk are UTF-8, as
// everywhere on Linux. Every content path becomes a path on disk through RutaNativa, the one
// place where the two meet, so that the same paths and Windows-made content work unchanged.
#ifndef QUORVEL_RUTAS_H
#define QUORVEL_RUTAS_H

#include <string>
#include <string_view>

namespace quorvel {

// The path on disk of a content path: every '\' turned into '/', and every part of it that is
// 1252 text turned into UTF-8 (the theme "ni\xF1os" is the folder "niños"). A part that is
// valid UTF-8 already (ASCII, a path the file chooser gave) is kept: a Spanish name in 1252
// (letters with accents, ñ, digits, '_', '-') is never valid UTF-8, so the two cannot be taken
// for each other. A file or folder that an older version named in the other form (the 1252
// bytes themselves, or a picture copied under its UTF-8 name that the scene then stored as
// such) is still found: when the first form does not exist and the other does, the other is
// used. Looking costs one lstat per part with bytes above 127; ASCII paths cost none.
std::string RutaNativa(std::string_view ruta);

// The content (1252) name of a name read from disk, the inverse of RutaNativa for one part: a
// UTF-8 name is turned into 1252 (a character 1252 cannot hold becomes sustituto), any other
// name is taken as 1252 already.
std::string NombreDeDisco(std::string_view nombre, char sustituto = '_');

// A content path as shown in a message (1252 text): with '/' instead of '\'.
std::string RutaParaMostrar(std::string_view ruta);

// Reads the whole file into contenido. False (contenido empty) when it cannot be opened or
// read; error then holds errno. Only a regular file or a pipe is read, of at most 1 GiB: a folder
// gives EISDIR, a device (a path to /dev/zero would be read for ever) EINVAL, a larger file EFBIG.
bool LeerArchivo(std::string_view ruta, std::string &contenido, int *error = nullptr);

// Replaces the file with exactly these bytes: they go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old one, so a failure half-way (disk full, a
// crash) leaves the old file whole; the folder is synced after the rename, so the new name is on
// disk too. A new file gets mode 0644, an existing one keeps its mode. Throws ErrorArchivo on
// failure; the temporary file is then removed.
void EscribirArchivoAtomico(std::string_view ruta, std::string_view contenido);

// Writes a new file with exactly these bytes and never replaces one: they go to a temporary file
// in the same folder, flushed to disk and linked under the name, so the file appears whole or
// not at all, and a file that appeared meanwhile is kept. 0, EEXIST when the name is taken, or
// the errno of the failure.
int EscribirArchivoNuevo(std::string_view ruta, std::string_view contenido);

// Appends texto at the end of an existing file the same safe way. Throws ErrorArchivo when the
// file does not exist or cannot be read or replaced.
void AnadirAlFinalAtomico(std::string_view ruta, std::string_view texto);

// Flushes a folder's entries (a rename, a link, a removal in it) to disk. Failures are ignored:
// the data itself is already safe.
void SincronizarCarpeta(std::string_view carpeta);

// The system's reason for an errno value.
std::string MotivoSistema(int error);

}  // namespace quorvel

#endif
