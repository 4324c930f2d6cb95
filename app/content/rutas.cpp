/*
 * Maps content paths, which may use '\' and 1252 bytes, to paths the file system can open, and
 * reads and writes whole files through them. RutaNativa is the common step: each reader and writer
 * here passes its path through it before touching the disk. Failures travel as errno values,
 * either handed back as an int or turned into an ErrorArchivo carrying the path as the caller gave
 * it. Appending is a full read followed by a full replacement, so it has the limits and errors of
 * both.
 */
#include "rutas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "avisos.h"
#include "ficheros.h"
#include "texto1252.h"

namespace quorvel {

namespace {

bool SoloAscii(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// lstat does not follow links, so a symbolic link counts as present even when its target is
// missing.
bool Existe(const std::string &ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0;
}

}  // namespace

std::string RutaParaMostrar(std::string_view ruta) {
  std::string r(ruta);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

// An ASCII path only has its separators changed, with no disk access. Otherwise the result depends
// on what is on disk at the time of the call. Empty parts are kept, so a leading or trailing '/'
// survives; RutaDeEscritura relies on the trailing one.
std::string RutaNativa(std::string_view ruta) {
  std::string r = RutaParaMostrar(ruta);
  if (SoloAscii(r)) return r;
  // Part by part, each looked for inside the folder the parts before it were found to be.
  std::string nativa;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t barra = r.find('/', inicio);
    const std::string_view parte =
        std::string_view(r).substr(inicio, barra == std::string::npos ? std::string::npos : barra - inicio);
    if (SoloAscii(parte)) {
      nativa += parte;
    } else {
      const bool utf8 = EsUtf8(parte);
      const std::string primera = utf8 ? std::string(parte) : Utf8De1252(parte);
      const std::string otra = utf8 ? Utf8De1252(parte) : std::string(parte);
      // The second spelling wins only when it is on disk and the first is not. For a part stored
      // as "a\xF1o", which is not UTF-8, the first is its UTF-8 form and the second the raw bytes,
      // so a name found in neither form comes out in UTF-8.
      nativa += !Existe(nativa + primera) && Existe(nativa + otra) ? otra : primera;
    }
    if (barra == std::string::npos) break;
    nativa += '/';
    inicio = barra + 1;
  }
  return nativa;
}

std::string NombreDeDisco(std::string_view nombre, char sustituto) {
  return A1252DeUtf8(nombre, sustituto);
}

std::string MotivoSistema(int error) { return std::strerror(error); }

namespace {
constexpr off_t kMaxArchivo = off_t{1} << 30;
}  // namespace

void SincronizarCarpeta(std::string_view carpeta) {
  sendrel::sincronizar_carpeta(RutaNativa(carpeta));
}

bool LeerArchivo(std::string_view ruta, std::string &contenido, int *error) {
  contenido.clear();
  const std::string nativa = RutaNativa(ruta);
  int fd = nativa.empty() ? -1 : ::open(nativa.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = nativa.empty() ? ENOENT : errno;
    return false;
  }
  struct stat st {};
  int motivo = 0;
  // Asking the open descriptor, not the path, makes sure the file checked is the one read.
  if (::fstat(fd, &st) != 0)
    motivo = errno;
  else if (S_ISDIR(st.st_mode))
    motivo = EISDIR;
  else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
    motivo = EINVAL;  // a device or a socket: it may never end
  else if (st.st_size > kMaxArchivo)
    motivo = EFBIG;
  if (motivo) {
    if (error) *error = motivo;
    ::close(fd);
    return false;
  }
  // Read until the end, whatever the size said: short and interrupted reads are repeated.
  char bloque[65536];
  for (;;) {
    bool fallo = false;
    const std::size_t n = sendrel::lee_todo(fd, bloque, sizeof bloque, &fallo);
    if (fallo) {
      // errno is copied before close, which could overwrite it.
      if (error) *error = errno;
      ::close(fd);
      contenido.clear();
      return false;
    }
    if (n == 0) break;
    if (contenido.size() + n > static_cast<std::size_t>(kMaxArchivo)) {
      if (error) *error = EFBIG;  // a pipe that gives more than any content file holds
      ::close(fd);
      contenido.clear();
      return false;
    }
    contenido.append(bloque, n);
    // A block that is not full marks the end: 70000 bytes arrive as 65536 and then 4464, and the
    // loop stops there.
    if (n < sizeof bloque) break;
  }
  ::close(fd);
  return true;
}

namespace {

// The native path of a file to write, or the errno that refuses it (no name).
int RutaDeEscritura(std::string_view ruta, std::string &nativa) {
  nativa = RutaNativa(ruta);
  if (nativa.empty()) return ENOENT;
  return nativa.back() == '/' ? EISDIR : 0;
}

// The returned function holds a view, not a copy, so contenido must outlive it.
std::function<bool(std::FILE *)> Escritor(std::string_view contenido) {
  return [contenido](std::FILE *f) {
    return std::fwrite(contenido.data(), 1, contenido.size(), f) == contenido.size();
  };
}

// Never 0, because EscribirArchivoNuevo returns 0 for success.
int Errno() { return errno ? errno : EIO; }

}  // namespace

void EscribirArchivoAtomico(std::string_view ruta, std::string_view contenido) {
  std::string nativa;
  int fallo = RutaDeEscritura(ruta, nativa);
  if (fallo) throw ErrorArchivo(std::string(ruta), MotivoSistema(fallo));
  // A file that is there keeps its mode.
  mode_t modo = 0644;
  struct stat st {};
  // The mask drops the file type bits and keeps the permissions, with setuid, setgid and sticky.
  if (::stat(nativa.c_str(), &st) == 0) modo = st.st_mode & 07777;
  if (!sendrel::reemplazar_fichero(nativa, Escritor(contenido), int(modo)))
    throw ErrorArchivo(std::string(ruta), MotivoSistema(Errno()));
}

int EscribirArchivoNuevo(std::string_view ruta, std::string_view contenido) {
  std::string nativa, temporal;
  int fallo = RutaDeEscritura(ruta, nativa);
  if (fallo) return fallo;
  // The content is complete under the temporary name before link gives it the final one; if that
  // name is taken, link fails with EEXIST, which is returned.
  if (!sendrel::escribe_temporal(nativa, Escritor(contenido), 0644, temporal)) return Errno();
  // A link, unlike a rename, never replaces a file that is already there.
  if (::link(temporal.c_str(), nativa.c_str()) != 0) fallo = errno;
  ::unlink(temporal.c_str());
  if (!fallo) sendrel::sincronizar_carpeta(sendrel::carpeta_de(nativa));
  return fallo;
}

// The file must already exist: a failed read throws before anything is written.
void AnadirAlFinalAtomico(std::string_view ruta, std::string_view texto) {
  std::string contenido;
  int error = 0;
  if (!LeerArchivo(ruta, contenido, &error))
    throw ErrorArchivo(std::string(ruta), MotivoSistema(error));
  contenido.append(texto);
  EscribirArchivoAtomico(ruta, contenido);
}

}  // namespace quorvel
