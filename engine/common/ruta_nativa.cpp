/*
 * Turns Windows-style paths into slash ones and opens files for reading once their kind and size
 * have been checked. abrir_lectura does the checks and hands back an open stream that the caller
 * must close. lee_fichero_acotado builds on it, reading in blocks and keeping its own count,
 * because a pipe has no size to test beforehand. Both report failure as a MotivoLectura plus a
 * system error code, the pair that texto_motivo turns into words. abrir_fichero is the direct
 * route: any mode, with no check of kind or size.
 */
#include "ruta_nativa.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace sendrel {

// Null becomes an empty string. The caller's text is untouched because the change is made on a
// copy: ".\a\b" gives "./a/b".
std::string ruta_nativa(const char *ruta) {
  std::string r = ruta ? ruta : "";
  for (char &c : r)
    if (c == '\\') c = '/';
  return r;
}

std::FILE *abrir_fichero(const char *ruta, const char *modo) {
  // This return leaves errno as it was, so errno explains a null result only when the path was not
  // empty.
  if (!ruta || !*ruta) return nullptr;
  return std::fopen(ruta_nativa(ruta).c_str(), modo);
}

std::string texto_motivo(MotivoLectura m, int error_sistema) {
  switch (m) {
    case MotivoLectura::ninguno: return "";
    case MotivoLectura::no_existe: return "no existe";
    case MotivoLectura::carpeta: return "es una carpeta";
    case MotivoLectura::no_regular: return "no es un fichero regular";
    case MotivoLectura::demasiado_largo: return "es demasiado grande";
    // Leaves the switch so that the system's own text, when there is a code, is used below.
    case MotivoLectura::error: break;
  }
  // Code 0 means that no system error was recorded; strerror(0) would describe success, hence the
  // fixed text.
  return error_sistema ? std::strerror(error_sistema) : "error de lectura";
}

// Every path reaches the single exit, so both outputs are written on success too (ninguno and 0).
// Either pointer may be null.
std::FILE *abrir_lectura(const char *ruta, long long maximo, MotivoLectura *motivo,
                         int *error_sistema) {
  MotivoLectura m = MotivoLectura::ninguno;
  int e = 0;
  std::FILE *f = nullptr;
  if (!ruta || !*ruta) {
    m = MotivoLectura::no_existe;
  } else {
    // The kind is checked before opening: opening a pipe without a writer would block, and
    // opening some devices has effects of its own.
    const std::string nativa = ruta_nativa(ruta);
    struct stat st {};
    if (::stat(nativa.c_str(), &st) != 0) {
      e = errno;
      // ENOTDIR arises when a middle part of the path is a file, as in "a.txt/b", so it also
      // counts as missing.
      m = e == ENOENT || e == ENOTDIR ? MotivoLectura::no_existe : MotivoLectura::error;
    } else if (S_ISDIR(st.st_mode)) {
      // Tested before the next branch, which would also catch a folder and report it as
      // no_regular.
      m = MotivoLectura::carpeta;
    } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
      m = MotivoLectura::no_regular;
    } else if (S_ISREG(st.st_mode) && st.st_size > maximo) {
      // Only a regular file has a size worth testing here. The bound is inclusive: with maximo
      // 1048576, a file of 1048576 bytes opens and one of 1048577 is refused.
      m = MotivoLectura::demasiado_largo;
    } else if (!(f = std::fopen(nativa.c_str(), "rb"))) {
      e = errno;
      // The file can vanish between stat and fopen, so ENOENT is still possible here.
      m = e == ENOENT ? MotivoLectura::no_existe : MotivoLectura::error;
    }
  }
  if (motivo) *motivo = m;
  if (error_sistema) *error_sistema = e;
  return f;
}

bool lee_fichero_acotado(const char *ruta, long long maximo, std::string &texto,
                          MotivoLectura *motivo, int *error_sistema) {
  texto.clear();
  std::FILE *f = abrir_lectura(ruta, maximo, motivo, error_sistema);
  // abrir_lectura has already filled in the reason and the error code.
  if (!f) return false;
  MotivoLectura m = MotivoLectura::ninguno;
  int e = 0;
  // Growing texto can throw; catching it here lets the stream be closed below.
  try {
    char trozo[65536];
    size_t n;
    while ((n = std::fread(trozo, 1, sizeof trozo, f)) > 0) {
      // Tested before appending, so texto never passes maximo. With maximo 100000, a first full
      // block of 65536 bytes fits; a second would make 131072, so reading stops.
      if (static_cast<long long>(texto.size() + n) > maximo) {
        m = MotivoLectura::demasiado_largo;
        break;
      }
      texto.append(trozo, n);
    }
    if (m == MotivoLectura::ninguno && std::ferror(f)) {
      // Saved before fclose, which may change errno.
      e = errno;
      m = MotivoLectura::error;
    }
  } catch (const std::bad_alloc &) {
    m = MotivoLectura::demasiado_largo;
  }
  std::fclose(f);
  // A failed read leaves no partial text behind.
  if (m != MotivoLectura::ninguno) texto.clear();
  if (motivo) *motivo = m;
  if (error_sistema) *error_sistema = e;
  return m == MotivoLectura::ninguno;
}

}  // namespace sendrel
