#include "editor_escenarios.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "listas.h"
#include "pares.h"
#include "rutas.h"
#include "temas.h"
#include "texto1252.h"

namespace quorvel {

namespace {

std::string CarpetaJuego(const std::string &juego) { return "Temas\\" + juego; }

// Creates the folder when missing. Throws ErrorArchivo.
void CrearCarpeta(const std::string &ruta) {
  if (::mkdir(RutaNativa(ruta).c_str(), 0755) != 0 && errno != EEXIST)
    throw ErrorArchivo(ruta, MotivoSistema(errno));
}

// The name under which a folder of the game's content is stored, found ignoring letter case
// (the lists and the theme check ignore it; the file system does not). nombre when none.
std::string NombreEnDisco(const std::string &carpetaJuego, const std::string &nombre) {
  std::string hallado = nombre;
  DIR *d = ::opendir(RutaNativa(carpetaJuego).c_str());
  if (!d) return hallado;
  while (const dirent *e = ::readdir(d)) {
    if (e->d_name == nombre) {
      hallado = nombre;
      break;
    }
    if (IgualesSinMayusculas(e->d_name, nombre)) hallado = e->d_name;
  }
  ::closedir(d);
  return hallado;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::vector<std::string> CElegirJuego::Juegos() {
  return {kEligeJuego, "Truvali", "Pemoxa", "Dorvik"};
}

std::vector<std::string> CElegirJuego::CambiarJuego(const std::string &juego) {
  temas.clear();
  if (JuegoValido(juego)) LeerLista(CarpetaJuego(juego) + "\\temas.ltm", temas);
  std::vector<std::string> items = temas;
  items.push_back(kNuevoEscenario);
  return items;
}

bool CElegirJuego::Aceptar(const std::string &juego) {
  if (JuegoValido(juego)) return true;
  Avisar("Elija uno de los juegos disponibles en el men\xFA desplegable", kTituloError);
  return false;
}

// ---------------------------------------------------------------------------------------------

void CEditorEscenarios::Iniciar(const std::string &juegoElegido, const std::string &escenario,
                                bool nuevo) {
  juego = juegoElegido;
  esNuevo = nuevo ? 1 : 0;
  nombre = nuevo ? std::string(kEscribaUnNombre) : escenario;
  listaEscenas.clear();
  listaTemas.clear();
}

std::string CEditorEscenarios::CarpetaTema() const { return CarpetaJuego(juego) + "\\" + nombre; }

void CEditorEscenarios::Inicializar() {
  if (esNuevo) return;
  // A name typed into the list by hand could reach outside the game's folder: say so, and
  // leave that scenario alone.
  if (!NombreSeguro(nombre)) {
    Avisar(MensajeNombreNoValido(nombre), kTituloError);
    return;
  }
  CargarListaEscenas();
}

void CEditorEscenarios::CargarListaEscenas() {
  listaEscenas.clear();
  if (!JuegoValido(juego) || !NombreSeguro(nombre)) return;
  LeerLista(CarpetaTema() + "\\escenas.lsc", listaEscenas);
  DepurarLista(listaEscenas, true);
}

bool CEditorEscenarios::CrearEscenarioEnDisco() {
  if (nombre == kEscribaUnNombre) {
    Avisar("Debe ponerle un nombre al escenario primero", kTituloError);
    return false;
  }
  if (!JuegoValido(juego)) {
    Avisar("Juego desconocido: '" + juego + "'", kTituloError);
    return false;
  }
  if (!NombreSeguro(nombre)) {
    Avisar(MensajeNombreNoValido(nombre), kTituloError);
    return false;
  }
  Avisar("Se crear\xE1 la carpeta Temas\\" + juego + "\\" + nombre, "Informacion");
  int creado = 0;
  try {
    // A game without a list of themes yet gets one, so the new scenario is listed.
    CrearCarpeta("Temas");
    CrearCarpeta(CarpetaJuego(juego));
    const std::string lista = CarpetaJuego(juego) + "\\temas.ltm";
    if (::access(RutaNativa(lista).c_str(), F_OK) != 0 && errno == ENOENT)
      EscribirArchivoAtomico(lista, "");
    creado = CrearTema(juego, nombre);
    if (creado < 0) return false;
    esNuevo = 0;
    if (creado == 0) {
      // The existing scenario is the one edited from now on, under its name on disk.
      nombre = NombreEnDisco(CarpetaJuego(juego), nombre);
    } else if (juego == "Dorvik") {
      const std::string carpeta = CarpetaTema();
      GuardarEscenaDorvik(carpeta, "inicial", "", 0, "", 0, {}, 0, {}, true);
      GuardarEscenaDorvik(carpeta, "final", "", 0, "", 0, {}, 0, {}, true);
      Avisar("Se crear\xE1n por defecto las escenas inicial y final", kTituloAplicacion);
    }
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    if (creado <= 0) return false;
  }
  CargarListaEscenas();
  return true;
}

void CEditorEscenarios::AnadirEscenaNueva(CInteraccionEditor &ui) {
  if (esNuevo && !CrearEscenarioEnDisco()) return;
  if (!JuegoValido(juego) || !NombreSeguro(nombre)) return;
  ui.AbrirEditorEscena(juego, nombre, "", true);
  CargarListaEscenas();  // a scene saved in the editor has appended its id to escenas.lsc
}

void CEditorEscenarios::AnadirEscenaExistente() {
  Avisar("No disponible a\xFAn", kTituloInformacion);
}

void CEditorEscenarios::EditarSeleccionada(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= static_cast<int>(listaEscenas.size())) return;
  const std::string id = listaEscenas[static_cast<std::size_t>(sel)];
  if (!NombreSeguro(id)) {
    Avisar(MensajeNombreNoValido(id), kTituloError);
    return;
  }
  ui.AbrirEditorEscena(juego, nombre, id, false);
}

bool CEditorEscenarios::QuitarSeleccionada(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= static_cast<int>(listaEscenas.size())) return false;
  if (!ui.Confirmar("\xBFSeguro que desea borrar la escena seleccionada?")) return false;
  const std::string id = listaEscenas[static_cast<std::size_t>(sel)];
  std::vector<std::string> restantes = listaEscenas;
  restantes.erase(restantes.begin() + sel);
  try {
    if (!BorrarEscena(CarpetaTema(), id, restantes)) return false;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
  listaEscenas = std::move(restantes);
  if (juego == "Dorvik")
    ::unlink(RutaNativa(CarpetaTema() + "\\" + id + ".pao").c_str());  // may not exist
  return true;
}

bool CEditorEscenarios::EliminarEscenario(CInteraccionEditor &ui) {
  if (!ui.Confirmar("\xBFSeguro que desea borrar el escenario seleccionado?")) return false;
  listaTemas.clear();
  if (JuegoValido(juego)) LeerLista(CarpetaJuego(juego) + "\\temas.ltm", listaTemas);

  // Only a scenario of the game's list, with a valid name, is deleted: anything else could
  // name a folder that is not a scenario (up to a whole game's content).
  if (!JuegoValido(juego) || !NombreSeguro(nombre)) {
    Avisar(MensajeNombreNoValido(nombre) + "\nNo se ha borrado nada.", kTituloError);
    return false;
  }
  auto it = std::find(listaTemas.begin(), listaTemas.end(), nombre);
  if (it == listaTemas.end()) {
    Avisar("El escenario '" + nombre + "' no figura en la lista de escenarios de " + juego +
               ".\nNo se ha borrado nada.",
           kTituloError);
    return false;
  }
  const std::string carpeta = CarpetaTema();
  const std::string nativa = RutaNativa(carpeta);
  struct stat st {};
  if (::lstat(nativa.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      Avisar("'" + carpeta + "' no es una carpeta de escenario" +
                 (S_ISLNK(st.st_mode) ? " sino un enlace simb\xF3lico" : "") +
                 ".\nNo se ha borrado nada.",
             kTituloError);
      return false;
    }
    const int error = BorrarCarpeta(carpeta, true);
    if (::lstat(nativa.c_str(), &st) == 0) {
      Avisar("No se pudo borrar por completo la carpeta " + carpeta +
                 (error ? ":\n" + MotivoSistema(error) : std::string(":\nquedan archivos dentro.")) +
                 "\nEl escenario sigue en la lista.",
             kTituloError);
      return false;
    }
  } else if (errno != ENOENT) {
    Avisar("No se pudo borrar la carpeta " + carpeta + ":\n" + MotivoSistema(errno), kTituloError);
    return false;
  }
  listaTemas.erase(it);
  try {
    // The folder is gone: this only rewrites temas.ltm without the name.
    if (!BorrarTema(juego, nombre, listaTemas)) return false;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
  Avisar("Borrado con \xE9xito", kTituloAplicacion);
  return true;
}

bool CEditorEscenarios::Guardar() {
  if (esNuevo && !CrearEscenarioEnDisco()) return false;
  return true;
}

}  // namespace quorvel
