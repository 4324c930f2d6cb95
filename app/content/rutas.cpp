#include "rutas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "avisos.h"
#include "texto1252.h"

namespace quorvel {

namespace {

bool SoloAscii(std::string_view t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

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
  std::string nativa = RutaNativa(carpeta);
  if (nativa.empty()) nativa = ".";
  const int fd = ::open(nativa.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  // Read until the end, whatever the size said: short reads are repeated.
  char bloque[65536];
  for (;;) {
    ssize_t n = ::read(fd, bloque, sizeof bloque);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = errno;
      ::close(fd);
      contenido.clear();
      return false;
    }
    if (n == 0) break;
    if (contenido.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxArchivo)) {
      if (error) *error = EFBIG;  // a pipe that gives more than any content file holds
      ::close(fd);
      contenido.clear();
      return false;
    }
    contenido.append(bloque, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

namespace {

bool EscribirTodo(int fd, std::string_view datos) {
  while (!datos.empty()) {
    ssize_t n = ::write(fd, datos.data(), datos.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    datos.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The folder part (with its final '/', or "") and the name of a native path.
void Partir(const std::string &nativa, std::string &carpeta, std::string &nombre) {
  const std::size_t barra = nativa.rfind('/');
  carpeta = barra == std::string::npos ? "" : nativa.substr(0, barra + 1);
  nombre = barra == std::string::npos ? nativa : nativa.substr(barra + 1);
}

// Writes the bytes to a fresh temporary file beside `nativa`, with mode `modo`, flushed to disk;
// its name in `temporal`. 0 or the errno of the failure (the temporary file is then gone).
int EscribirTemporal(const std::string &nativa, std::string_view contenido, mode_t modo,
                     std::string &temporal) {
  std::string carpeta, nombre;
  Partir(nativa, carpeta, nombre);
  temporal = carpeta + "." + nombre + ".XXXXXX";
  int fd = ::mkstemp(temporal.data());
  if (fd < 0) return errno;
  int fallo = 0;
  if (!EscribirTodo(fd, contenido)) fallo = errno;
  if (!fallo && ::fchmod(fd, modo) != 0) fallo = errno;
  if (!fallo && ::fsync(fd) != 0) fallo = errno;
  if (::close(fd) != 0 && !fallo) fallo = errno;
  if (fallo) ::unlink(temporal.c_str());
  return fallo;
}

// The native path of a file to write, or the errno that refuses it (no name).
int RutaDeEscritura(std::string_view ruta, std::string &nativa) {
  nativa = RutaNativa(ruta);
  if (nativa.empty()) return ENOENT;
  std::string carpeta, nombre;
  Partir(nativa, carpeta, nombre);
  return nombre.empty() ? EISDIR : 0;
}

}  // namespace

void EscribirArchivoAtomico(std::string_view ruta, std::string_view contenido) {
  std::string nativa, temporal;
  int fallo = RutaDeEscritura(ruta, nativa);
  if (fallo) throw ErrorArchivo(std::string(ruta), MotivoSistema(fallo));
  mode_t modo = 0644;
  struct stat st {};
  if (::stat(nativa.c_str(), &st) == 0) modo = st.st_mode & 07777;
  fallo = EscribirTemporal(nativa, contenido, modo, temporal);
  if (!fallo && ::rename(temporal.c_str(), nativa.c_str()) != 0) {
    fallo = errno;
    ::unlink(temporal.c_str());
  }
  if (fallo) throw ErrorArchivo(std::string(ruta), MotivoSistema(fallo));
  std::string carpeta, nombre;
  Partir(nativa, carpeta, nombre);
  SincronizarCarpeta(carpeta);
}

int EscribirArchivoNuevo(std::string_view ruta, std::string_view contenido) {
  std::string nativa, temporal;
  int fallo = RutaDeEscritura(ruta, nativa);
  if (!fallo) fallo = EscribirTemporal(nativa, contenido, 0644, temporal);
  if (fallo) return fallo;
  if (::link(temporal.c_str(), nativa.c_str()) != 0) fallo = errno;
  ::unlink(temporal.c_str());
  if (!fallo) {
    std::string carpeta, nombre;
    Partir(nativa, carpeta, nombre);
    SincronizarCarpeta(carpeta);
  }
  return fallo;
}

void AnadirAlFinalAtomico(std::string_view ruta, std::string_view texto) {
  std::string contenido;
  int error = 0;
  if (!LeerArchivo(ruta, contenido, &error))
    throw ErrorArchivo(std::string(ruta), MotivoSistema(error));
  contenido.append(texto);
  EscribirArchivoAtomico(ruta, contenido);
}

}  // namespace quorvel
