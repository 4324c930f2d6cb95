// Content paths are written the Windows way ("Temas\Truvali\animales\perro.scn") in the
// program and in its files. Every content file is opened through here, which turns each '\'
// into '/', so that the same paths and Windows-made content work unchanged.
#ifndef QUORVEL_RUTAS_H
#define QUORVEL_RUTAS_H

#include <string>
#include <string_view>

namespace quorvel {

// The path with every '\' turned into '/'.
std::string RutaNativa(std::string_view ruta);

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
