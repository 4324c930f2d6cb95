// Paths in flags files, vocabularies and grammars are written the Windows way
// (".\cosas\modelo_Tesu.cdhmm"). Every file the engine opens goes through here, so that
// content written on Windows works unchanged.
//
// Every file the engine reads goes through abrir_lectura or lee_fichero_acotado: only regular
// files and pipes are read, never a folder or a device (a path to /dev/zero would otherwise be
// read for ever), and no reader takes more than its bound.
#ifndef SENDREL_RUTA_NATIVA_H
#define SENDREL_RUTA_NATIVA_H

#include <cstdio>
#include <string>

namespace sendrel {

// The path with every '\' turned into '/'.
std::string ruta_nativa(const char *ruta);

// fopen of ruta_nativa(ruta); null for a null or empty path.
std::FILE *abrir_fichero(const char *ruta, const char *modo);

// Why a file cannot be read.
enum class MotivoLectura {
  ninguno,
  no_existe,       // missing path (or an empty name)
  carpeta,         // a folder
  no_regular,      // a device, a socket: anything that is neither a regular file nor a pipe
  demasiado_largo, // a regular file over the reader's bound, or a pipe that gave more
  error,           // any other failure of the system (permissions...); errno tells which
};

// Text of a reason, for the messages ("no existe", "es una carpeta", ...).
std::string texto_motivo(MotivoLectura m, int error_sistema = 0);

// Opens `ruta` for reading in binary mode: a regular file of at most `maximo` bytes, or a pipe
// (whose reader must then stop at `maximo` bytes itself). Null, with the reason, otherwise.
std::FILE *abrir_lectura(const char *ruta, long long maximo, MotivoLectura *motivo,
                         int *error_sistema = nullptr);

// The whole file, read through abrir_lectura and never more than `maximo` bytes. False, with the
// reason, when it cannot be read or is larger.
bool lee_fichero_acotado(const char *ruta, long long maximo, std::string &texto,
                          MotivoLectura *motivo, int *error_sistema = nullptr);

// Bounds of the readers: far beyond any real file of each kind.
constexpr long long kMaxFicheroFlags = 1LL << 20;        // 1 MB of options
constexpr long long kMaxFicheroTexto = 256LL << 20;      // grammars, vocabularies, units
constexpr long long kMaxFicheroModelos = 1LL << 30;      // acoustic models

}  // namespace sendrel

#endif
