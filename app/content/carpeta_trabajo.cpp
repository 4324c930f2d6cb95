#include "carpeta_trabajo.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "avisos.h"
#include "ficheros.h"
#include "rutas.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Records which version of the data the working folder was filled from.
constexpr const char *kMarcaCopia = ".copiado";

// The value of an environment variable when it is an absolute path; empty otherwise.
fs::path RutaAbsolutaDelEntorno(const char *variable) {
  const char *valor = std::getenv(variable);
  if (!valor || !*valor) return {};
  fs::path ruta(valor);
  return ruta.is_absolute() ? ruta : fs::path();
}

fs::path CarpetaPersonal() {
  fs::path casa = RutaAbsolutaDelEntorno("HOME");
  if (!casa.empty()) return casa;
  // Without HOME (a service, a bare `env -i`), the account's own.
  struct passwd registro {}, *encontrado = nullptr;
  char memoria[4096];
  if (::getpwuid_r(::getuid(), &registro, memoria, sizeof memoria, &encontrado) == 0 &&
      encontrado && encontrado->pw_dir && encontrado->pw_dir[0] == '/')
    return encontrado->pw_dir;
  return {};
}

// $variable/quorvel, or ~/<porDefecto>/quorvel.
fs::path CarpetaXdg(const char *variable, const char *porDefecto) {
  fs::path base = RutaAbsolutaDelEntorno(variable);
  if (base.empty()) {
    const fs::path casa = CarpetaPersonal();
    if (casa.empty()) return {};
    base = casa / porDefecto;
  }
  return base / "quorvel";
}

std::string Fallo(const std::string &ruta, const std::string &motivo) {
  return "No se ha podido preparar la carpeta de trabajo:\n'" + ruta + "'\n" + motivo;
}

std::string Fallo(const fs::path &ruta, int error) { return Fallo(ruta.string(), MotivoSistema(error)); }

// Copies every file below `origen` that has no namesake below `destino`, each one whole or not
// at all; folders are made as needed and nothing already there is replaced. "" or the message.
std::string CopiarLoQueFalta(const fs::path &origen, const fs::path &destino) {
  std::error_code ec;
  if (!fs::is_directory(origen, ec)) return "";
  fs::create_directories(destino, ec);
  if (ec) return Fallo(destino, ec.value());
  fs::recursive_directory_iterator it(origen, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path copia = destino / it->path().lexically_relative(origen);
    std::error_code ec2;
    if (it->is_directory(ec2)) {
      fs::create_directories(copia, ec2);
      if (ec2) return Fallo(copia, ec2.value());
      continue;
    }
    // A link left dangling by the user also counts as there.
    if (!it->is_regular_file(ec2) || fs::exists(fs::symlink_status(copia, ec2))) continue;
    std::string bytes;
    int error = 0;
    if (!LeerArchivo(it->path().string(), bytes, &error)) return Fallo(it->path(), error);
    error = EscribirArchivoNuevo(copia.string(), bytes);
    if (error && error != EEXIST) return Fallo(copia, error);
  }
  return ec ? Fallo(origen, ec.value()) : "";
}

// Makes `enlace` a link to `destino`, unless something that is not a link is there (the user's
// own). The new link is made beside it and renamed over the old one, so the name never goes
// missing for a program that is running meanwhile.
std::string Enlazar(const fs::path &destino, const fs::path &enlace) {
  std::error_code ec;
  const fs::file_status estado = fs::symlink_status(enlace, ec);
  if (fs::exists(estado) && !fs::is_symlink(estado)) return "";
  if (fs::is_symlink(estado) && fs::read_symlink(enlace, ec) == destino) return "";
  const fs::path temporal =
      enlace.parent_path() / ("." + enlace.filename().string() + "." + std::to_string(::getpid()));
  fs::remove(temporal, ec);
  fs::create_symlink(destino, temporal, ec);
  if (!ec && !sendrel::renombrar(temporal.string(), enlace.string()))
    ec = std::error_code(errno, std::generic_category());
  if (ec) {
    std::error_code ignorado;
    fs::remove(temporal, ignorado);
    return Fallo(enlace, ec.value());
  }
  return "";
}

// The model files of cosas/ and its model folders (the practice's own, cosas/practica) are read
// in place; the per-answer files of cosas/tmp go to the cache (the list file naming them is
// copied there whenever it is missing, as a cache may be emptied).
std::string PrepararCosas(const CarpetasPrograma &c) {
  const fs::path cosas = c.trabajo / "cosas";
  const fs::path tmp = c.cache / "tmp";
  std::error_code ec;
  fs::create_directories(cosas, ec);
  if (ec) return Fallo(cosas, ec.value());
  fs::create_directories(tmp, ec);
  if (ec) return Fallo(tmp, ec.value());
  fs::directory_iterator it(c.datos / "cosas", ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code ec2;
    const bool carpetaModelos = it->is_directory(ec2) && it->path().filename() != "tmp";
    if (!carpetaModelos && !it->is_regular_file(ec2)) continue;
    if (std::string m = Enlazar(it->path(), cosas / it->path().filename()); !m.empty()) return m;
  }
  if (ec) return Fallo(c.datos / "cosas", ec.value());
  if (std::string m = Enlazar(tmp, cosas / "tmp"); !m.empty()) return m;
  return CopiarLoQueFalta(c.datos / "cosas" / "tmp", cosas / "tmp");
}

}  // namespace

fs::path CarpetaDatosInstalada(const fs::path &programa, std::string_view relativa) {
  if (fs::path datos = RutaAbsolutaDelEntorno("QUORVEL_DATOS"); !datos.empty()) return datos;
  const fs::path datos = (programa.parent_path() / relativa).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(datos / "Temas", ec) && fs::is_directory(datos / "cosas", ec)) return datos;
  return {};
}

fs::path CarpetaTrabajoUsuario() {
  if (const char *propia = std::getenv("QUORVEL_TRABAJO"); propia && *propia) {
    std::error_code ec;
    const fs::path ruta = fs::absolute(propia, ec);
    return ec ? fs::path() : ruta;
  }
  return CarpetaXdg("XDG_DATA_HOME", ".local/share");
}

fs::path CarpetaCacheUsuario() { return CarpetaXdg("XDG_CACHE_HOME", ".cache"); }

std::string PrepararCarpetaTrabajo(const CarpetasPrograma &c, std::string_view version) {
  if (c.trabajo.empty() || c.cache.empty())
    return "No se encuentra la carpeta personal del usuario (HOME) donde guardar los temas.";
  std::error_code ec;
  fs::create_directories(c.trabajo / "gui", ec);
  if (ec) return Fallo(c.trabajo, ec.value());

  const std::string marca = (c.trabajo / kMarcaCopia).string();
  std::string copiada;
  const bool alDia = LeerArchivo(marca, copiada) && copiada == version;
  if (!alDia) {
    for (const char *carpeta : {"Temas", "Images"})
      if (std::string m = CopiarLoQueFalta(c.datos / carpeta, c.trabajo / carpeta); !m.empty())
        return m;
  }
  if (std::string m = PrepararCosas(c); !m.empty()) return m;
  if (!alDia) {
    try {
      EscribirArchivoAtomico(marca, version);
    } catch (const ErrorArchivo &e) {
      return Fallo(e.Ruta(), e.Motivo());
    }
  }
  return "";
}

bool EntrarEnCarpetaTrabajo(std::string_view relativa, std::string_view version) {
  std::error_code ec;
  const fs::path programa = fs::read_symlink("/proc/self/exe", ec);
  const fs::path datos = ec ? fs::path() : CarpetaDatosInstalada(programa, relativa);
  if (datos.empty()) return true;
  const CarpetasPrograma c{datos, CarpetaTrabajoUsuario(), CarpetaCacheUsuario()};
  // A part that could not be prepared is told, and the program goes on with what is there.
  if (std::string m = PrepararCarpetaTrabajo(c, version); !m.empty()) Avisar(m, "Error");
  if (c.trabajo.empty()) return false;
  fs::current_path(c.trabajo, ec);
  if (ec) {
    Avisar(Fallo(c.trabajo, ec.value()), "Error");
    return false;
  }
  return true;
}

}  // namespace quorvel
