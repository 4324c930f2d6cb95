/*
 * Moves whole runs of bytes through a descriptor and replaces files by way of a temporary one.
 * reemplazar_fichero has escribe_temporal fill and sync a file in the target's own folder, then
 * renombrar puts it over the target and syncs the folder. The contents are synced before the name
 * changes, so the target is never seen half written. Failures are reported through errno, which is
 * saved across the clean-up calls that could overwrite it.
 */
#include "ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sendrel {

size_t lee_todo(int fd, void *destino, size_t bytes, bool *error) {
  size_t hecho = 0;
  if (error) *error = false;
  while (hecho < bytes) {
    const ssize_t r = ::read(fd, static_cast<char *>(destino) + hecho, bytes - hecho);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && error) *error = true;
    if (r <= 0) break;
    hecho += size_t(r);
  }
  return hecho;
}

size_t escribe_todo(int fd, const void *datos, size_t bytes) {
  size_t hecho = 0;
  while (hecho < bytes) {
    const ssize_t r = ::write(fd, static_cast<const char *>(datos) + hecho, bytes - hecho);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    hecho += size_t(r);
  }
  return hecho;
}

void sincronizar_carpeta(const std::string &carpeta) {
  const int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string carpeta_de(const std::string &ruta) {
  const size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : ruta.substr(0, barra);
}

bool escribe_temporal(const std::string &ruta, const std::function<bool(std::FILE *)> &escribir,
                       int modo, std::string &temporal) {
  // "/a/b.txt" gives barra 2, nombre 3 and the template "/a/.b.txt.XXXXXX", whose X's mkstemp
  // replaces in place.
  const size_t barra = ruta.rfind('/');
  const size_t nombre = barra == std::string::npos ? 0 : barra + 1;
  temporal = ruta.substr(0, nombre) + "." + ruta.substr(nombre) + ".XXXXXX";
  const int fd = ::mkstemp(temporal.data());
  if (fd < 0) return false;
  // mkstemp makes the file with mode 0600; without a mode of its own it gets a new file's.
  if (modo < 0) {
    // The mask can only be read by setting it, hence the second call that restores it; a mask of
    // 022 gives mode 0644.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    modo = int(0666 & ~mascara);
  }
  std::FILE *f = ::fchmod(fd, mode_t(modo)) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int e = errno;
    ::close(fd);
    ::unlink(temporal.c_str());
    errno = e;
    return false;
  }
  bool bien = escribir(f);
  // `escribir` may return false without errno being set; EIO then keeps the caller from seeing a
  // failure with errno 0.
  int e = bien ? 0 : (errno ? errno : EIO);
  if (bien && std::fflush(f) != 0) bien = false, e = errno;
  if (bien && ::fsync(::fileno(f)) != 0) bien = false, e = errno;
  // Runs after a failure too, since it releases the stream and its descriptor, but the first error
  // is the one kept.
  if (std::fclose(f) != 0 && bien) bien = false, e = errno;
  if (!bien) {
    ::unlink(temporal.c_str());
    errno = e;
  }
  return bien;
}

bool renombrar(const std::string &de, const std::string &a) {
  if (::rename(de.c_str(), a.c_str()) != 0) return false;
  const std::string carpeta = carpeta_de(a);
  sincronizar_carpeta(carpeta);
  if (carpeta_de(de) != carpeta) sincronizar_carpeta(carpeta_de(de));
  return true;
}

bool reemplazar_fichero(const std::string &ruta, const std::function<bool(std::FILE *)> &escribir,
                        int modo) {
  std::string temporal;
  if (!escribe_temporal(ruta, escribir, modo, temporal)) return false;
  if (!renombrar(temporal, ruta)) {
    const int e = errno;
    ::unlink(temporal.c_str());
    errno = e;
    return false;
  }
  return true;
}

}  // namespace sendrel
