/*
 * Checks what an author types, judges whether a scene or theme is complete, and brings chosen
 * pictures into the image folder. Checks that return a bool show their own message, so a caller
 * that gets false only has to stop. File failures travel as ErrorArchivo, except where the picture
 * choice catches them and shows them. Scene checks work on paths built from a theme folder and an
 * id, so ids read from a list pass NombreSeguro before a scene is loaded by them.
 */
#include "editor_comun.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include "pares.h"
#include "rutas.h"
#include "temas.h"
#include "texto1252.h"
#include "vocabulario.h"

namespace quorvel {

namespace {

// Pictures larger than this are not taken (nor read into memory).
constexpr off_t kMaxBytesImagen = off_t(64) << 20;

}  // namespace

// The first offending byte decides the message, and for that byte the storage rule is tested
// before the grammar rule. Empty text passes.
std::string ProblemaTexto(std::string_view texto, bool gramatica) {
  for (char c : texto) {
    if (kCaracteresValor.find(c) != std::string_view::npos)
      return "El texto no puede contener comillas simples ('), \"$\", \"=\" ni saltos de l\xEDnea.";
    if (gramatica && kCaracteresGramatica.find(c) != std::string_view::npos)
      return "El texto no puede contener ninguno de estos caracteres: ; | { } < > [ ] ( ) * + /";
  }
  return {};
}

bool ComprobarEntrada(std::string_view texto) {
  // Runs first and has already shown its message when it fails, so the author sees one message per
  // attempt.
  if (!ComprobarTexto(texto, true)) return false;
  // A word with nothing to pronounce gets no place in the vocabulary: the game could never
  // hear it, and a question waiting for it would always time out.
  const std::vector<std::string> mudas = PalabrasImpronunciables(texto);
  if (mudas.empty()) return true;
  // Only the first unpronounceable word is named. The literals are split after \xED because a hex
  // escape takes every hex digit that follows it, and the "a" or "b" would become part of the
  // number.
  Avisar("'" + mudas.front() + "' no se puede pronunciar, as\xED que el juego nunca la reconocer\xED" "a. "
         "Escr\xED" "bela s\xF3lo con letras.", kTituloError);
  return false;
}

bool ComprobarTexto(std::string_view texto, bool gramatica) {
  const std::string problema = ProblemaTexto(texto, gramatica);
  if (problema.empty()) return true;
  Avisar(problema, kTituloError);
  return false;
}

std::string MensajeErrorArchivo(const ErrorArchivo &e) {
  return "No se pudo completar la operaci\xF3n con el archivo '" + RutaParaMostrar(e.Ruta()) + "':\n" +
         e.Motivo();
}

FormatoEntrada FormatoDeEntrada(std::string_view tipo) {
  if (tipo == "Pemoxa") return {"Atributo:", true};
  if (tipo == "Dorvik1") return {"Acci\xF3n:", false};
  if (tipo == "Dorvik2") return {"Objeto:", false};
  // Any other mode, not only the answer one, gets this label and no value field.
  return {"Respuesta:", false};
}

std::string QueFaltaEnEscena(const std::string &juego, const CEscena &e) {
  std::vector<std::string> faltan;
  // The closing scene is matched without regard to case and is excused from picture and entries,
  // but still needs its prompt and mode.
  const bool cierre = juego == "Dorvik" && IgualesSinMayusculas(e.Id(), "final");
  if (!cierre && e.ImagenRel().empty()) faltan.push_back("la imagen");
  // A prompt made only of spaces counts as missing, as an empty one does.
  if (e.Planteamiento().find_first_not_of(' ') == std::string::npos)
    faltan.push_back("el planteamiento");
  if (IndiceDeModoPlant(e.ModoPlant()) < 0) faltan.push_back("el modo del planteamiento");
  if (!cierre && juego == "Dorvik") {
    if (e.NumAcciones() == 0) faltan.push_back("al menos una acci\xF3n");
    if (e.NumObjetos() == 0) faltan.push_back("al menos un objeto");
  } else if (!cierre && juego == "Pemoxa") {
    // One empty value is enough to report the values as missing. They are looked at only once
    // there is an attribute, so the author is not told both things at once.
    const auto &v = e.Valores();
    if (e.NumAcciones() == 0) faltan.push_back("al menos un atributo");
    else if (std::find(v.begin(), v.end(), std::string()) != v.end())
      faltan.push_back("el valor de cada atributo");
  } else if (!cierre && e.NumAcciones() == 0) {
    faltan.push_back("al menos una respuesta");
  }
  std::string texto;
  // Joins the parts as a Spanish list: one stands alone, two give "a y b", and three give "a, b y
  // c" because only the last index gets " y ".
  for (std::size_t i = 0; i < faltan.size(); ++i)
    texto += (i == 0 ? "" : i + 1 == faltan.size() ? " y " : ", ") + faltan[i];
  return texto;
}

bool TemaConEscenaCompleta(const std::string &juego, const std::string &carpetaTema) {
  std::vector<std::string> ids;
  LeerLista(carpetaTema + "\\escenas.lsc", ids);
  for (const auto &id : ids) {
    // Unsafe ids are skipped silently, before they can become part of a path.
    if (!NombreSeguro(id) || (juego == "Dorvik" && IgualesSinMayusculas(id, "final"))) continue;
    CEscena e;
    e.Cargar(carpetaTema + "\\" + id + ".scn", "Images\\");
    if (e.Id().empty()) e.PonerId(id);
    if (QueFaltaEnEscena(juego, e).empty()) return true;
  }
  return false;
}

int IndiceDeModoPlant(const std::string &modoPlant) {
  if (modoPlant == "texto") return 2;
  if (modoPlant == "audio") return 0;
  if (modoPlant == "ambos") return 1;
  return -1;
}

bool ExisteEscena(const std::string &carpetaTema, const std::string &id) {
  std::vector<std::string> ids;
  LeerLista(carpetaTema + "\\escenas.lsc", ids);
  for (const auto &e : ids)
    if (IgualesSinMayusculas(e, id)) return true;
  // Catches a scene file that the list does not name, which a new scene of the same id would
  // otherwise overwrite.
  return ExisteSinMayusculas(carpetaTema, id + ".scn");
}

bool ComprobarNombreEscena(const std::string &carpetaTema, const std::string &nombre,
                           bool esNueva, const std::string &tituloNombreVacio) {
  if (esNueva && nombre.empty()) {
    Avisar("Introduce un nombre para la escena", tituloNombreVacio);
    return false;
  }
  if (!NombreSeguro(nombre)) {
    Avisar(MensajeNombreNoValido(nombre), kTituloError);
    return false;
  }
  // Asked only for new scenes: one being saved again would find itself and be refused.
  if (esNueva && ExisteEscena(carpetaTema, nombre)) {
    Avisar("Ya existe una escena llamada '" + nombre +
               "' en este tema: elige otro nombre para la escena nueva.",
           kTituloError);
    return false;
  }
  return true;
}

CEscena LeerEscenaEditada(const std::string &carpetaTema, const std::string &nombreEscena) {
  CEscena escena;
  if (!NombreSeguro(nombreEscena)) {
    Avisar(MensajeNombreNoValido(nombreEscena), kTituloError);
    return escena;
  }
  escena.Cargar(carpetaTema + "\\" + nombreEscena + ".scn", "Images\\");
  return escena;
}

void AsegurarListaEscenas(const std::string &carpetaTema) {
  const std::string lista = carpetaTema + "\\escenas.lsc";
  struct stat st {};
  if (::stat(RutaNativa(lista).c_str(), &st) == 0) return;
  // Only a missing file may be replaced by an empty list. After another failure, such as a denied
  // permission, the list may well exist, and writing would lose its ids.
  if (errno != ENOENT) throw ErrorArchivo(lista, MotivoSistema(errno));
  EscribirArchivoAtomico(lista, "");
}

bool ElegirImagenEscena(CInteraccionEditor &ui, std::string &imagenRel, std::string &rutaOrigen) {
  // The file dialog may move the working directory; the picture goes to the Images folder of
  // the one we had, and we stay there.
  const int directorio = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string ruta;
  // The answer is kept rather than acted on at once, so that the working directory is restored
  // after a cancel too.
  const bool elegida = ui.ElegirImagen(ruta);
  if (directorio >= 0) {
    if (::fchdir(directorio) != 0) { /* nothing better to do: the paths below then fail */ }
    ::close(directorio);
  }
  if (!elegida || ruta.empty()) return false;
  try {
    std::string nombre = CopiarImagenAlBanco(ruta, "Images");
    // An empty name means the refusal has already been shown. Both output strings are set only
    // past this point, so they keep their old values on failure.
    if (nombre.empty()) return false;
    imagenRel = std::move(nombre);
    rutaOrigen = ruta;
    return true;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
}

std::string CopiarImagenAlBanco(std::string_view origen, std::string_view carpetaImagenes) {
  // origen is a path on disk (the file chooser's); the name the scene stores is content text,
  // and the copy's name on disk is made from that name, so that the scene finds it again.
  const std::string fuente(origen);
  const std::string fuenteMostrada = NombreDeDisco(fuente, '?');
  const std::size_t corte = fuente.find_last_of('/');
  const std::string nombre =
      NombreDeDisco(corte == std::string::npos ? fuente : fuente.substr(corte + 1));
  // A path ending in "/" leaves an empty name, and "." or ".." would name a folder.
  if (nombre.empty() || nombre == "." || nombre == "..")
    throw ErrorArchivo(fuenteMostrada, MotivoSistema(EINVAL));
  // Grammar characters are allowed here, since a file name is never spoken: "foto (1).jpg" is
  // accepted.
  if (!ProblemaTexto(nombre, false).empty()) {
    Avisar("El nombre del archivo de imagen '" + nombre +
               "' no se puede guardar en una escena: no puede contener comillas simples ('), "
               "\"$\", \"=\" ni saltos de l\xEDnea.",
           kTituloError);
    return {};
  }

  struct stat st_fuente {};
  if (::stat(fuente.c_str(), &st_fuente) != 0)
    throw ErrorArchivo(fuenteMostrada, MotivoSistema(errno));
  if (!S_ISREG(st_fuente.st_mode)) throw ErrorArchivo(fuenteMostrada, MotivoSistema(EINVAL));
  // The size is checked before anything is read; exactly 64 MiB still passes.
  if (st_fuente.st_size > kMaxBytesImagen) throw ErrorArchivo(fuenteMostrada, MotivoSistema(EFBIG));

  const std::string carpeta(carpetaImagenes);
  if (::mkdir(RutaNativa(carpeta).c_str(), 0755) != 0 && errno != EEXIST)
    throw ErrorArchivo(carpeta, MotivoSistema(errno));

  const std::size_t punto = nombre.find_last_of('.');
  // A dot in first place does not start an extension: ".png" would be numbered ".png_1", while
  // "a.b.jpg" gives "a.b_1.jpg".
  const bool conExtension = punto != std::string::npos && punto > 0;
  const std::string base = conExtension ? nombre.substr(0, punto) : nombre;
  const std::string extension = conExtension ? nombre.substr(punto) : std::string();

  std::string datos;
  bool leidos = false;
  // Reads the source on first use and at most once, so a picture already in the folder under its
  // own name is recognised without loading it.
  auto Datos = [&]() -> const std::string & {
    if (!leidos) {
      int error = 0;
      // A path on disk passes through RutaNativa unchanged (its UTF-8 names are kept).
      if (!LeerArchivo(fuente, datos, &error))
        throw ErrorArchivo(fuenteMostrada, MotivoSistema(error));
      leidos = true;
    }
    return datos;
  };

  // Tries the plain name, then the suffixes _1 to _9999. An identical copy met on the way is
  // reused, so choosing the same picture again does not add another file.
  for (int k = 0; k < 10000; ++k) {
    const std::string candidato = k == 0 ? nombre : base + "_" + std::to_string(k) + extension;
    const std::string enContenido = carpeta + "\\" + candidato;
    const std::string destino = RutaNativa(enContenido);
    struct stat st {};
    // lstat also sees a symbolic link whose target is gone, so that name counts as taken; the stat
    // below then fails and the next name is tried.
    if (::lstat(destino.c_str(), &st) == 0) {
      // Taken: usable only when it is the chosen picture itself or holds the same bytes.
      struct stat st_destino {};
      if (::stat(destino.c_str(), &st_destino) != 0 || !S_ISREG(st_destino.st_mode)) continue;
      // Equal device and inode mean the same file, even when reached through a link or another
      // path.
      if (st_destino.st_dev == st_fuente.st_dev && st_destino.st_ino == st_fuente.st_ino)
        return candidato;
      // Different sizes cannot hold equal bytes, so neither file is read for the comparison.
      if (st_destino.st_size != st_fuente.st_size) continue;
      std::string existente;
      if (LeerArchivo(enContenido, existente) && existente == Datos()) return candidato;
      continue;
    }
    const int fallo = EscribirArchivoNuevo(enContenido, Datos());
    if (fallo == 0) return candidato;
    if (fallo == EEXIST) continue;  // taken meanwhile: try the next name
    throw ErrorArchivo(enContenido, MotivoSistema(fallo));
  }
  // Reached only when every candidate name was taken by something else.
  throw ErrorArchivo(carpeta + "\\" + nombre, MotivoSistema(EEXIST));
}

}  // namespace quorvel
