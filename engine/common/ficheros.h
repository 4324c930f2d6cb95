// Reading and writing whole runs of bytes, and replacing a file so that a failure half-way never
// leaves it truncated. The engine, its tools, the verifier and the program use these and no copies
// of their own (the verifier and the program compile this source, not the engine's library).
#ifndef SENDREL_FICHEROS_H
#define SENDREL_FICHEROS_H

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace sendrel {

// Reads up to `bytes` bytes from a descriptor, repeating short reads and reads interrupted by a
// signal. The number read: fewer only at the end of the input or on an error (then errno tells
// which, and `error`, if given, is set).
size_t lee_todo(int fd, void *destino, size_t bytes, bool *error = nullptr);

// Writes the whole run, repeating short and interrupted writes. The number written: fewer only
// on an error (errno tells which).
size_t escribe_todo(int fd, const void *datos, size_t bytes);

// Makes a folder's entries (a rename, a new file) reach the disk. "" is the current folder.
void sincronizar_carpeta(const std::string &carpeta);

// The folder part of a native path ("." when it has none).
std::string carpeta_de(const std::string &ruta);

// Writes what `escribir` writes into a new temporary file beside the native path `ruta` (named
// ".name.XXXXXX", never one already there), flushed and synced; its name in `temporal`. The file
// gets `modo`, or with modo < 0 the mode a newly created file gets. False, with errno set, when
// anything failed or `escribir` returned false: the temporary file is then gone.
bool escribe_temporal(const std::string &ruta, const std::function<bool(std::FILE *)> &escribir,
                       int modo, std::string &temporal);

// Renames `de` to `a` (a file, a folder or a link, over whatever `a` may replace) and syncs the
// folders of both names. False, with errno set, when the rename failed.
bool renombrar(const std::string &de, const std::string &a);

// Replaces the file at the native path `ruta` with what `escribir` writes: escribe_temporal,
// then renombrar over `ruta`. False, with errno set, when anything failed or `escribir` returned
// false: the temporary file is removed and `ruta` is as it was.
bool reemplazar_fichero(const std::string &ruta, const std::function<bool(std::FILE *)> &escribir,
                        int modo = -1);

}  // namespace sendrel

#endif
