#include "temas.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "avisos.h"
#include "escena.h"
#include "ficheros.h"
#include "rutas.h"
#include "texto1252.h"

namespace quorvel {

namespace {

constexpr const char *kFin = "\r\n";

// A value goes verbatim between quotes; only a line break inside it would split the line and
// forge further lines, so CR and LF become blanks.
std::string UnaLinea(std::string_view v) {
  std::string r(v);
  for (char &c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

// Appends one line in the key/value syntax: clave "id" and valor "perro" give "id = 'perro'" and
// CR LF.
void Linea(std::string &texto, std::string_view clave, std::string_view valor) {
  texto.append(clave).append(" = '").append(UnaLinea(valor)).append("'").append(kFin);
}

std::string Entrecomillado(std::string_view nombre) {
  return "'" + UnaLinea(nombre) + "'" + kFin;
}

std::string TextoLista(const std::vector<std::string> &nombres) {
  std::string t;
  for (const auto &n : nombres) t += Entrecomillado(n);
  return t;
}

// Joins with a backslash, the separator of content paths; a result given straight to a system call
// must first pass through RutaNativa.
std::string Unir(std::string_view carpeta, std::string_view nombre) {
  return std::string(carpeta) + "\\" + std::string(nombre);
}

std::string Cabecera(std::string_view id, std::string_view imagenRel, int modo,
                     std::string_view planteamiento) {
  std::string t;
  Linea(t, "id", id);
  Linea(t, "imagen_rel", imagenRel);
  Linea(t, "modo_plant", ModoPlantDeIndice(modo));
  Linea(t, "planteamiento", planteamiento);
  return t;
}

// The number of entries to write: num limited to what the list holds. 5 with 3 available gives 3,
// and a negative num gives 0 before the cast could make it huge.
std::size_t Cuenta(int num, std::size_t disponibles) {
  return num <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(num), disponibles);
}

bool ComprobarId(std::string_view id) {
  if (NombreSeguro(id)) return true;
  Avisar(MensajeNombreNoValido(id), "Error");
  return false;
}

// Takes the count already limited by Cuenta, so num = 25 with a list of 10 passes and 10 entries
// are written.
bool ComprobarCuenta(std::size_t n) {
  if (n <= static_cast<std::size_t>(kMaxEntradasEscena)) return true;
  Avisar("Una escena admite como m\xE1ximo 20 entradas de cada clase.", "Error");
  return false;
}

void EscribirEscena(std::string_view carpetaTema, std::string_view id, const std::string &texto,
                    bool anadirALista) {
  // The scene goes before the list: if its write throws, escenas.lsc does not gain an id that has
  // no file.
  EscribirArchivoAtomico(Unir(carpetaTema, std::string(id) + ".scn"), texto);
  if (anadirALista) AnadirAlFinalAtomico(Unir(carpetaTema, "escenas.lsc"), Entrecomillado(id));
}

bool ComprobarJuegoYNombre(std::string_view juego, std::string_view tema) {
  if (!JuegoValido(juego)) {
    Avisar("Juego desconocido: '" + std::string(juego) + "'", "Error");
    return false;
  }
  return ComprobarId(tema);
}

// Deletes a folder given by its path on disk; see BorrarCarpeta.
int BorrarCarpetaNativa(const std::string &nativa, bool recursivo) {
  DIR *d = ::opendir(nativa.c_str());
  if (!d) return 0;
  int fallo = 0;
  while (const dirent *e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string entrada = nativa + "/" + e->d_name;
    struct stat st {};
    if (::lstat(entrada.c_str(), &st) != 0) { fallo = errno; break; }
    if (S_ISDIR(st.st_mode)) {
      if (recursivo && (fallo = BorrarCarpetaNativa(entrada, true)) != 0) break;
    } else if (::unlink(entrada.c_str()) != 0) {
      fallo = errno;
      break;
    }
  }
  ::closedir(d);
  if (fallo) return fallo;
  ::rmdir(nativa.c_str());  // fails, harmlessly, while something is left inside
  return 0;
}

}  // namespace

bool ExisteSinMayusculas(std::string_view carpeta, std::string_view nombre) {
  DIR *d = ::opendir(RutaNativa(carpeta).c_str());
  if (!d) return false;
  bool hallado = false;
  while (const dirent *e = ::readdir(d))
    if (IgualesSinMayusculas(NombreDeDisco(e->d_name), nombre)) { hallado = true; break; }
  ::closedir(d);
  return hallado;
}

namespace {

}  // namespace

// Looks at single bytes, as accented letters are one byte each in the 1252 table. Dots and path
// separators are outside the accepted set, so a name stays one path component and cannot be "..".
bool NombreSeguro(std::string_view nombre) {
  if (nombre.empty() || nombre.front() == '-') return false;
  return std::all_of(nombre.begin(), nombre.end(), [](char c) {
    return EsLetraEspanola(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string MensajeNombreNoValido(std::string_view nombre) {
  return "El nombre '" + UnaLinea(nombre) +
         "' no es v\xE1lido: use s\xF3lo letras, n\xFAmeros, '_' y '-', sin empezar por '-'.";
}

bool JuegoValido(std::string_view juego) {
  return juego == "Truvali" || juego == "Pemoxa" || juego == "Dorvik";
}

std::string ModoPlantDeIndice(int indice) {
  switch (indice) {
    case 0: return "audio";
    case 1: return "ambos";
    case 2: return "texto";
    default: return "";
  }
}

int BorrarCarpeta(std::string_view ruta, bool recursivo) {
  return BorrarCarpetaNativa(RutaNativa(ruta), recursivo);
}

bool GuardarEscenaTruvali(std::string_view carpetaTema, std::string_view id,
                          std::string_view imagenRel, int modo, std::string_view planteamiento,
                          int num, const std::vector<std::string> &respuestas, bool anadirALista) {
  const std::size_t n = Cuenta(num, respuestas.size());
  // Both checks come before any text is built or file touched, so a refusal leaves the disk as it
  // was.
  if (!ComprobarId(id) || !ComprobarCuenta(n)) return false;
  std::string t = Cabecera(id, imagenRel, modo, planteamiento);
  for (std::size_t i = 0; i < n; ++i) Linea(t, kClaveAccion, respuestas[i]);
  EscribirEscena(carpetaTema, id, t, anadirALista);
  return true;
}

bool GuardarEscenaPemoxa(std::string_view carpetaTema, std::string_view id,
                         std::string_view imagenRel, int modo, std::string_view planteamiento,
                         int num, const std::vector<std::string> &atributos,
                         const std::vector<std::string> &valores, bool anadirALista) {
  // atributos sets the number of pairs; valores may be shorter.
  const std::size_t n = Cuenta(num, atributos.size());
  if (!ComprobarId(id) || !ComprobarCuenta(n)) return false;
  std::string t = Cabecera(id, imagenRel, modo, planteamiento);
  for (std::size_t i = 0; i < n; ++i) {
    Linea(t, kClaveAccion, atributos[i]);
    // Written even when there is no value, so that every attribute line is directly followed by
    // its own value line.
    Linea(t, kClaveValor, i < valores.size() ? valores[i] : std::string());
  }
  EscribirEscena(carpetaTema, id, t, anadirALista);
  return true;
}

bool GuardarEscenaDorvik(std::string_view carpetaTema, std::string_view id,
                         std::string_view imagenRel, int modo, std::string_view planteamiento,
                         int numAcciones, const std::vector<std::string> &acciones, int numObjetos,
                         const std::vector<std::string> &objetos, bool anadirALista) {
  const std::size_t na = Cuenta(numAcciones, acciones.size());
  const std::size_t no = Cuenta(numObjetos, objetos.size());
  // Each list is held to the limit on its own: 20 actions with 20 objects pass. The checks stop at
  // the first refusal, so the user sees one message.
  if (!ComprobarId(id) || !ComprobarCuenta(na) || !ComprobarCuenta(no)) return false;
  std::string t = Cabecera(id, imagenRel, modo, planteamiento);
  for (std::size_t i = 0; i < na; ++i) Linea(t, kClaveAccion, acciones[i]);
  for (std::size_t i = 0; i < no; ++i) Linea(t, kClaveObjeto, objetos[i]);
  EscribirEscena(carpetaTema, id, t, anadirALista);
  return true;
}

bool BorrarEscena(std::string_view carpetaTema, std::string_view id,
                  const std::vector<std::string> &restantes) {
  if (!ComprobarId(id)) return false;
  const std::string escena = Unir(carpetaTema, std::string(id) + ".scn");
  // The list first: when it cannot be rewritten (a full disk) nothing has changed. Once the list
  // no longer names the scene, its file is a leftover that no game reads; the other way round a
  // failure half-way would leave the list naming a missing scene.
  EscribirArchivoAtomico(Unir(carpetaTema, "escenas.lsc"), TextoLista(restantes));
  if (::unlink(RutaNativa(escena).c_str()) != 0 && errno != ENOENT) {
    const int fallo = errno;
    Avisar("La escena se ha quitado del escenario, pero su fichero no se ha podido borrar: " +
               escena + " (" + MotivoSistema(fallo) + ")",
           "Error");
  }
  SincronizarCarpeta(carpetaTema);
  return true;
}

int CrearTema(std::string_view juego, std::string_view tema, std::string_view borrador) {
  if (!ComprobarJuegoYNombre(juego, tema)) return -1;
  const std::string carpetaJuego = "Temas\\" + std::string(juego);
  const std::string carpeta = Unir(carpetaJuego, tema);
  const std::string lista = Unir(carpetaJuego, "temas.ltm");

  struct stat st {};
  if (ExisteSinMayusculas(carpetaJuego, tema) ||
      ::stat(RutaNativa(carpeta).c_str(), &st) == 0) {
    Avisar("\xA1Ya existe un tema con ese nombre!", kTituloAplicacion);
    return 0;
  }
  // The list must be there to take the new name: check before creating anything, so a failed
  // attempt leaves no folder that the list does not know of.
  if (::access(RutaNativa(lista).c_str(), R_OK | W_OK) != 0)
    throw ErrorArchivo(lista, MotivoSistema(errno));
  // A theme made in a draft folder arrives whole, with its scenes, by one rename.
  const bool conBorrador = !borrador.empty();
  const bool hecho = conBorrador ? sendrel::renombrar(RutaNativa(borrador), RutaNativa(carpeta))
                                 : ::mkdir(RutaNativa(carpeta).c_str(), 0755) == 0;
  if (!hecho) {
    if (errno == EEXIST || errno == ENOTEMPTY) {
      Avisar("\xA1Ya existe un tema con ese nombre!", kTituloAplicacion);
      return 0;
    }
    throw ErrorArchivo(carpeta, MotivoSistema(errno));
  }
  // The theme is complete (folder and scene list) before the list of themes names it, so a
  // failure half-way leaves either no theme or a whole one; a draft goes back to being a draft.
  try {
    if (!conBorrador) EscribirArchivoAtomico(Unir(carpeta, "escenas.lsc"), "");
    AnadirAlFinalAtomico(lista, Entrecomillado(tema));
  } catch (...) {
    if (conBorrador) {
      sendrel::renombrar(RutaNativa(carpeta), RutaNativa(borrador));
    } else {
      ::unlink(RutaNativa(Unir(carpeta, "escenas.lsc")).c_str());
      ::rmdir(RutaNativa(carpeta).c_str());
    }
    throw;
  }
  return 1;
}

bool BorrarTema(std::string_view juego, std::string_view tema,
                const std::vector<std::string> &restantes) {
  if (!ComprobarJuegoYNombre(juego, tema)) return false;
  const std::string carpetaJuego = "Temas\\" + std::string(juego);
  // The list first (see BorrarEscena): a folder the list no longer names is never read.
  EscribirArchivoAtomico(Unir(carpetaJuego, "temas.ltm"), TextoLista(restantes));
  BorrarCarpeta(Unir(carpetaJuego, tema), true);  // what could not go is simply left behind
  SincronizarCarpeta(carpetaJuego);
  return true;
}

std::string CopiarImagen(std::string_view origen, std::string_view carpetaImagenes) {
  const std::string fuente(origen);
  const std::size_t corte = fuente.find_last_of("/\\");
  // The name as content text, whether origen is a content path or one on disk (UTF-8).
  const std::string nombre =
      NombreDeDisco(corte == std::string::npos ? fuente : fuente.substr(corte + 1));
  if (nombre.empty() || nombre == "." || nombre == "..")
    throw ErrorArchivo(fuente, MotivoSistema(EINVAL));

  const std::string copia = Unir(carpetaImagenes, nombre);
  struct stat st {};
  if (::stat(RutaNativa(copia).c_str(), &st) == 0) return nombre;  // never overwritten

  std::string datos;
  int error = 0;
  if (!LeerArchivo(fuente, datos, &error)) throw ErrorArchivo(fuente, MotivoSistema(error));

  // The picture appears whole or not at all, and a file that appeared meanwhile is kept.
  const int fallo = EscribirArchivoNuevo(copia, datos);
  if (fallo && fallo != EEXIST) throw ErrorArchivo(copia, MotivoSistema(fallo));
  return nombre;
}

}  // namespace quorvel
