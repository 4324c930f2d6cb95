#include "editor_escenarios.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <ctime>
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

constexpr const char *kPrefijoBorrador = ".borrador-";

// Drafts of new themes older than this were left by a program that ended before Guardar or
// Cancelar; younger ones may belong to a window still open.
constexpr time_t kEdadBorradorAbandonado = 6 * 60 * 60;

void BorrarBorradoresViejos(const std::string &carpetaJuego) {
  DIR *d = ::opendir(RutaNativa(carpetaJuego).c_str());
  if (!d) return;
  std::vector<std::string> viejos;
  const time_t ahora = ::time(nullptr);
  while (const dirent *e = ::readdir(d)) {
    const std::string n = e->d_name;
    struct stat st {};
    if (n.rfind(kPrefijoBorrador, 0) == 0 &&
        ::lstat((RutaNativa(carpetaJuego) + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ahora - st.st_mtime > kEdadBorradorAbandonado)
      viejos.push_back(n);
  }
  ::closedir(d);
  for (const auto &n : viejos) BorrarCarpeta(carpetaJuego + "\\" + n, true);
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
  Avisar("Elige uno de los juegos disponibles en el men\xFA desplegable", kTituloError);
  return false;
}

// ---------------------------------------------------------------------------------------------

void CEditorEscenarios::Iniciar(const std::string &juegoElegido, const std::string &escenario,
                                bool nuevo) {
  juego = juegoElegido;
  esNuevo = nuevo ? 1 : 0;
  nombre = nuevo ? std::string() : escenario;
  borrador.clear();
  listaEscenas.clear();
  listaTemas.clear();
  if (nuevo && JuegoValido(juego)) BorrarBorradoresViejos(CarpetaJuego(juego));
}

CEditorEscenarios::~CEditorEscenarios() { Descartar(); }

std::string CEditorEscenarios::TemaEnDisco() const { return esNuevo ? borrador : nombre; }

std::string CEditorEscenarios::CarpetaTema() const {
  return CarpetaJuego(juego) + "\\" + TemaEnDisco();
}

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
  if (!JuegoValido(juego) || (!esNuevo && !NombreSeguro(nombre)) || TemaEnDisco().empty()) return;
  LeerLista(CarpetaTema() + "\\escenas.lsc", listaEscenas);
  DepurarLista(listaEscenas, true);
}

bool CEditorEscenarios::CrearBorrador() {
  if (!borrador.empty()) return true;
  if (!JuegoValido(juego)) {
    Avisar("Juego desconocido: '" + juego + "'", kTituloError);
    return false;
  }
  try {
    CrearCarpeta("Temas");
    CrearCarpeta(CarpetaJuego(juego));
    // The draft is hidden (its name starts with "."): no list names it, no game offers it,
    // and one left by a program that was killed is swept away by the next new theme.
    std::string plantilla = RutaNativa(CarpetaJuego(juego)) + "/" + kPrefijoBorrador + "XXXXXX";
    if (!::mkdtemp(plantilla.data())) throw ErrorArchivo(plantilla, MotivoSistema(errno));
    borrador = plantilla.substr(plantilla.rfind('/') + 1);
    EscribirArchivoAtomico(CarpetaTema() + "\\escenas.lsc", "");
    if (juego == "Dorvik") {
      GuardarEscenaDorvik(CarpetaTema(), "inicial", "", 1, "", 0, {}, 0, {}, true);
      GuardarEscenaDorvik(CarpetaTema(), "final", "", 1, "", 0, {}, 0, {}, true);
      Avisar("Se crean por defecto las escenas inicial y final", kTituloAplicacion);
    }
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    Descartar();
    return false;
  }
  CargarListaEscenas();
  return true;
}

void CEditorEscenarios::Descartar() {
  if (borrador.empty() || !JuegoValido(juego)) return;
  BorrarCarpeta(CarpetaTema(), true);
  borrador.clear();
  listaEscenas.clear();
}

bool CEditorEscenarios::HayCambiosSinGuardar() const { return esNuevo && !borrador.empty(); }

bool CEditorEscenarios::Cerrar(CInteraccionEditor &ui) {
  if (HayCambiosSinGuardar() &&
      !ui.Confirmar("El tema nuevo no se ha guardado. \xBFQuieres cerrar sin guardarlo? "
                    "Se perder\xE1n sus escenas."))
    return false;
  Descartar();
  return true;
}

void CEditorEscenarios::AnadirEscenaNueva(CInteraccionEditor &ui) {
  if (esNuevo && !CrearBorrador()) return;
  if (!JuegoValido(juego) || (!esNuevo && !NombreSeguro(nombre))) return;
  ui.AbrirEditorEscena(juego, TemaEnDisco(), "", true);
  CargarListaEscenas();  // a scene saved in the editor has appended its id to escenas.lsc
}

void CEditorEscenarios::EditarSeleccionada(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= static_cast<int>(listaEscenas.size())) return;
  const std::string id = listaEscenas[static_cast<std::size_t>(sel)];
  if (!NombreSeguro(id)) {
    Avisar(MensajeNombreNoValido(id), kTituloError);
    return;
  }
  ui.AbrirEditorEscena(juego, TemaEnDisco(), id, false);
}

bool CEditorEscenarios::QuitarSeleccionada(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= static_cast<int>(listaEscenas.size())) return false;
  const std::string id = listaEscenas[static_cast<std::size_t>(sel)];
  // Dorvik starts at "inicial" and ends at "final": a theme without either cannot be played.
  if (juego == "Dorvik" && (IgualesSinMayusculas(id, "inicial") || IgualesSinMayusculas(id, "final"))) {
    Avisar("La escena '" + id + "' no se puede quitar: Dorvik empieza en la escena inicial y "
           "termina en la final. Puedes editarla.", kTituloInformacion);
    return false;
  }
  if (!ui.Confirmar("\xBFSeguro que quieres borrar la escena seleccionada?")) return false;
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
  if (esNuevo) {
    Avisar("Este tema todav\xED" "a no se ha guardado: no hay nada que borrar. Para descartarlo, "
           "pulsa Cancelar.", kTituloError);
    return false;
  }
  if (!ui.Confirmar("\xBFSeguro que quieres borrar el tema seleccionado?")) return false;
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
    Avisar("El tema '" + nombre + "' no figura en la lista de temas de " + juego +
               ".\nNo se ha borrado nada.",
           kTituloError);
    return false;
  }
  const std::string carpeta = CarpetaTema();
  const std::string nativa = RutaNativa(carpeta);
  struct stat st {};
  if (::lstat(nativa.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      Avisar("'" + RutaParaMostrar(carpeta) + "' no es una carpeta de tema" +
                 (S_ISLNK(st.st_mode) ? " sino un enlace simb\xF3lico" : "") +
                 ".\nNo se ha borrado nada.",
             kTituloError);
      return false;
    }
    const int error = BorrarCarpeta(carpeta, true);
    if (::lstat(nativa.c_str(), &st) == 0) {
      Avisar("No se pudo borrar por completo la carpeta " + RutaParaMostrar(carpeta) +
                 (error ? ":\n" + MotivoSistema(error) : std::string(":\nquedan archivos dentro.")) +
                 "\nEl tema sigue en la lista.",
             kTituloError);
      return false;
    }
  } else if (errno != ENOENT) {
    Avisar("No se pudo borrar la carpeta " + RutaParaMostrar(carpeta) + ":\n" + MotivoSistema(errno),
           kTituloError);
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
  if (esNuevo) {
    if (nombre.empty()) {
      Avisar("Ponle un nombre al tema primero", kTituloError);
      return false;
    }
    if (!NombreSeguro(nombre)) {
      Avisar(MensajeNombreNoValido(nombre), kTituloError);
      return false;
    }
  }
  // A theme is played from its scenes: without one that is complete it would open an empty
  // game.
  if ((esNuevo && borrador.empty()) || !TemaConEscenaCompleta(juego, CarpetaTema())) {
    Avisar("El tema no tiene ninguna escena completa. A\xF1" "ade al menos una escena con "
           "imagen, planteamiento, modo y " + std::string(juego == "Dorvik" ? "acciones y objetos"
           : juego == "Pemoxa" ? "atributos con su valor" : "respuestas") + " antes de guardar.",
           kTituloError);
    return false;
  }
  if (!esNuevo) return true;
  try {
    // A game without a list of themes yet gets one, so the new theme is listed.
    const std::string lista = CarpetaJuego(juego) + "\\temas.ltm";
    if (::access(RutaNativa(lista).c_str(), F_OK) != 0 && errno == ENOENT)
      EscribirArchivoAtomico(lista, "");
    if (CrearTema(juego, nombre, CarpetaTema()) != 1) return false;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
  borrador.clear();
  esNuevo = 0;
  CargarListaEscenas();
  return true;
}

}  // namespace quorvel
