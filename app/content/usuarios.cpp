/*
 * Keeps learners as folders on disk: creates, renames, deletes and lists them, remembers the
 * chosen one, and stores rounds and adaptation samples inside each folder. The folder name is the
 * learner's identity; perfil.ini repeats it, and Lista rewrites a profile that disagrees. Folders
 * appear, change name and leave the list by a single rename, and atomic file writes run inside
 * Capturar, which turns an ErrorArchivo into text for the user. Elegir only records a choice on
 * disk; PonerUsuarioActual must be called to switch the running program. Rounds go out through
 * TextoRonda and come back through AnalizarHistorial, whose result Resumir condenses.
 */
#include "usuarios.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "avisos.h"
#include "rutas.h"
#include "temas.h"
#include "texto1252.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// kElegido lies directly in raiz; the other three are joined to a learner's folder.
constexpr const char *kPerfil = "perfil.ini";
constexpr const char *kHistorial = "historial.txt";
constexpr const char *kElegido = "elegido.ini";
constexpr const char *kMuestras = "muestras";

// Joins with a backslash, the separator of content paths, so Unir("usuarios", "ana") gives
// usuarios\ana. An empty first part adds no separator. The result must pass through RutaNativa
// before an fs or rename call; the file helpers here take it unconverted.
std::string Unir(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  return std::string(a) + "\\" + std::string(b);
}

// Local time. The longest format used here yields 19 characters, well inside the 32-byte buffer.
std::string Fecha(const char *formato) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, formato, &tm);
  return b;
}

// One field of a tab-separated line: no tab or line end inside.
std::string Campo(std::string_view s) {
  // Each replaced byte becomes one blank, so the length stays the same but the original tab or
  // line end cannot be recovered on reading.
  std::string r(s);
  for (char &c : r)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return r;
}

// Keeps empty fields: "a", tab, tab, "b" gives three, and an empty line gives one empty field.
// Callers can therefore read element 0 without checking the size.
std::vector<std::string> Campos(std::string_view linea) {
  std::vector<std::string> c;
  std::size_t i = 0;
  while (true) {
    const std::size_t t = linea.find('\t', i);
    c.emplace_back(linea.substr(i, t == std::string_view::npos ? std::string_view::npos : t - i));
    if (t == std::string_view::npos) break;
    i = t + 1;
  }
  return c;
}

bool Entero(const std::string &s, int &v) {
  // Nine digits at most, so the largest value is 999999999 and the cast to int cannot overflow.
  if (s.empty() || s.size() > 9) return false;
  char *fin = nullptr;
  const long x = std::strtol(s.c_str(), &fin, 10);
  // Anything left after the digits refuses the whole field: "12x" fails instead of giving 12.
  if (*fin || x < 0) return false;
  v = static_cast<int>(x);
  return true;
}

// The value of "clave=valor" in an ini text, or false.
bool Valor(std::string_view texto, std::string_view clave, std::string &valor) {
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fin = texto.find('\n', i);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view l = texto.substr(i, fin - i);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // The byte right after the key must be '=', so looking for "nombre" passes over "nombre2=x".
    // The comparison is exact in letter case and the first matching line wins; when none matches,
    // valor keeps what it held.
    if (l.size() > clave.size() && l.substr(0, clave.size()) == clave && l[clave.size()] == '=') {
      valor = std::string(l.substr(clave.size() + 1));
      return true;
    }
    i = fin + 1;
  }
  return false;
}

// Renames a damaged file aside (never deletes it); the message for the user.
std::string ApartarDanado(const std::string &ruta) {
  const std::string nativa = RutaNativa(ruta);
  std::string destino = nativa + ".danado-" + Fecha("%Y%m%d-%H%M%S");
  // Two files set aside within the same second would share a name, so a suffix from -2 upward is
  // tried while the name is taken.
  for (int n = 2; fs::exists(destino) && n < 100; ++n)
    destino = nativa + ".danado-" + Fecha("%Y%m%d-%H%M%S") + "-" + std::to_string(n);
  if (std::rename(nativa.c_str(), destino.c_str()) != 0)
    return "El archivo '" + ruta + "' est\xE1 da\xF1" "ado y no se ha podido apartar (" +
           MotivoSistema(errno) + ").";
  return "El archivo '" + ruta + "' estaba da\xF1" "ado. Se ha guardado aparte como '" + destino +
         "' y se ha empezado de nuevo.";
}

// Written with CRLF; Valor drops the CR again when it reads a line back.
std::string TextoPerfil(const std::string &nombre, const std::string &creado) {
  return "nombre=" + nombre + "\r\ncreado=" + creado + "\r\n";
}

// "" or the message of an ErrorArchivo.
template <class F>
std::string Capturar(F &&f) {
  // Only ErrorArchivo becomes a message; any other exception passes on to the caller.
  try {
    f();
  } catch (const ErrorArchivo &e) {
    return "No se ha podido escribir el archivo:\n'" + e.Ruta() + "'\n" + e.Motivo();
  }
  return "";
}

// State shared by the whole process, written by PonerUsuarioActual. usuarioActual and
// carpetaActual are either both empty (no learner) or both set.
std::string usuarioActual;
std::string carpetaActual;
std::string recoBase;

}  // namespace

// Length is counted in bytes, which equals letters because the name is 1252 text. The label for
// "no learner" is refused in any letter case, so a real learner cannot be mistaken for it.
bool NombreUsuarioValido(std::string_view nombre) {
  return NombreSeguro(nombre) && nombre.size() <= kMaxNombreUsuario &&
         !IgualesSinMayusculas(nombre, kSinUsuario);
}

std::string MensajeNombreUsuario(std::string_view nombre) {
  // The length message appears only when length is the sole problem; a name that is also unsafe
  // gets the general message.
  if (nombre.size() > kMaxNombreUsuario && NombreSeguro(nombre))
    return "El nombre es demasiado largo: como m\xE1ximo " + std::to_string(kMaxNombreUsuario) +
           " letras.";
  return MensajeNombreNoValido(nombre);
}

CUsuarios::CUsuarios(std::string r) : raiz(std::move(r)) {}

// The empty name must give an empty path, not raiz itself: callers take "" to mean that there is
// no learner folder.
std::string CUsuarios::Carpeta(const std::string &nombre) const {
  return nombre.empty() ? std::string() : Unir(raiz, nombre);
}

// Although const, this can write to disk, since profiles are repaired while the folders are
// walked. A raiz that does not exist gives an empty list, because the iterator reports through ec
// instead of throwing.
std::vector<std::string> CUsuarios::Lista(std::vector<std::string> *avisos) const {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (fs::directory_iterator it(RutaNativa(raiz), ec), fin; !ec && it != fin; it.increment(ec)) {
    // Folder names are UTF-8 on disk; the learner's name is content text (1252).
    const std::string n = NombreDeDisco(it->path().filename().string());
    if (!NombreUsuarioValido(n) || !it->is_directory(ec)) continue;
    nombres.push_back(n);
    // The profile names its learner; one that cannot be read is set aside and written again.
    const std::string perfil = Unir(Carpeta(n), kPerfil);
    std::string texto, leido;
    int error = 0;
    const bool hay = LeerArchivo(perfil, texto, &error);
    // A profile that names its own folder needs nothing more. If folder "Ana" still holds
    // "nombre=ana", the name is found but differs, so the profile is rewritten below with its old
    // creation date.
    if (hay && Valor(texto, "nombre", leido) && leido == n) continue;
    std::string creado;
    if (hay && !Valor(texto, "nombre", leido)) {
      if (avisos) avisos->push_back(ApartarDanado(perfil));
    } else {
      Valor(texto, "creado", creado);  // renamed while a write was cut short: keep the date
    }
    const std::string m =
        Capturar([&] { EscribirArchivoAtomico(perfil, TextoPerfil(n, creado.empty() ? Fecha("%Y-%m-%d %H:%M:%S") : creado)); });
    if (!m.empty() && avisos) avisos->push_back(m);
  }
  // Order is by lowered byte value, so 'a' and 'A' sort together while an accented letter, above
  // 0x7F, comes after 'z'.
  std::sort(nombres.begin(), nombres.end(),
            [](const std::string &a, const std::string &b) { return Minusculas1252(a) < Minusculas1252(b); });
  return nombres;
}

bool CUsuarios::Existe(std::string_view nombre) const {
  // Checked before the path is built, so a string that is not a valid name never reaches the disk
  // as part of a path.
  if (!NombreUsuarioValido(nombre)) return false;
  std::error_code ec;
  return fs::is_directory(RutaNativa(Carpeta(std::string(nombre))), ec);
}

namespace {
// The learner of raiz whose name equals nombre with letter case ignored, or "".
std::string Ocupado(const CUsuarios &u, std::string_view nombre) {
  // Compares against the listed names instead of asking Existe, because "Ana" must clash with
  // "ana" even where the file system tells them apart. Calling Lista also brings its profile
  // repairs.
  for (const auto &n : u.Lista())
    if (IgualesSinMayusculas(n, nombre)) return n;
  return "";
}

std::string MensajeOcupado(std::string_view nombre) {
  return "Ya existe un usuario llamado '" + std::string(nombre) + "'.";
}
}  // namespace

std::string CUsuarios::Crear(const std::string &nombre) {
  if (!NombreUsuarioValido(nombre)) return MensajeNombreUsuario(nombre);
  if (!Ocupado(*this, nombre).empty()) return MensajeOcupado(nombre);
  std::error_code ec;
  fs::create_directories(RutaNativa(raiz), ec);
  // Made whole under a hidden name, then renamed: a learner appears with its profile or not.
  const std::string temporal = Unir(raiz, ".nuevo-" + nombre);
  // Clears what an interrupted creation may have left. It is also needed by the next step, because
  // create_directories returns false when the folder is already there.
  fs::remove_all(RutaNativa(temporal), ec);
  if (!fs::create_directories(RutaNativa(Unir(temporal, "gui")), ec))
    return "No se ha podido crear la carpeta '" + temporal + "': " + ec.message();
  std::string m = Capturar([&] {
    EscribirArchivoAtomico(Unir(temporal, kPerfil), TextoPerfil(nombre, Fecha("%Y-%m-%d %H:%M:%S")));
    // The new learner starts from the running mean of this microphone, not from nothing.
    std::string cms;
    // Optional: without a shared cms.ini the learner is still created, just without that file.
    if (LeerArchivo("gui\\cms.ini", cms)) EscribirArchivoAtomico(Unir(temporal, "gui\\cms.ini"), cms);
  });
  // The rename comes last, once every file is in place; after an earlier failure it is skipped and
  // the temporary folder is removed.
  if (m.empty() && std::rename(RutaNativa(temporal).c_str(), RutaNativa(Carpeta(nombre)).c_str()) != 0)
    m = "No se ha podido crear el usuario '" + nombre + "': " + MotivoSistema(errno);
  if (!m.empty()) {
    fs::remove_all(RutaNativa(temporal), ec);
    return m;
  }
  SincronizarCarpeta(raiz);
  return "";
}

std::string CUsuarios::Renombrar(const std::string &viejo, const std::string &nuevo) {
  if (!Existe(viejo)) return "No existe el usuario '" + viejo + "'.";
  if (!NombreUsuarioValido(nuevo)) return MensajeNombreUsuario(nuevo);
  if (viejo == nuevo) return "";
  // A clash with the learner's own old name is allowed, so "ana" can become "Ana": Ocupado returns
  // "ana", which equals viejo.
  if (const std::string o = Ocupado(*this, nuevo); !o.empty() && o != viejo) return MensajeOcupado(nuevo);
  // Must be asked before the rename: Elegido answers "" once the old folder is gone, and the
  // choice would then not follow the learner to the new name.
  const bool elegido = Elegido() == viejo;
  if (std::rename(RutaNativa(Carpeta(viejo)).c_str(), RutaNativa(Carpeta(nuevo)).c_str()) != 0)
    return "No se ha podido cambiar el nombre de '" + viejo + "': " + MotivoSistema(errno);
  SincronizarCarpeta(raiz);
  // The profile follows the folder; if it cannot be rewritten now, Lista does it later (the
  // folder's name is what names the learner).
  std::string creado, texto;
  if (LeerArchivo(Unir(Carpeta(nuevo), kPerfil), texto)) Valor(texto, "creado", creado);
  Capturar([&] { EscribirArchivoAtomico(Unir(Carpeta(nuevo), kPerfil), TextoPerfil(nuevo, creado)); });
  if (elegido) return Elegir(nuevo);
  return "";
}

std::string CUsuarios::Borrar(const std::string &nombre) {
  if (!Existe(nombre)) return "No existe el usuario '" + nombre + "'.";
  // Read before the folder moves, because afterwards Elegido would no longer report this learner.
  const bool elegido = Elegido() == nombre;
  // Out of the list at once (one rename), then removed; what cannot be removed stays hidden.
  const std::string apartado = Unir(raiz, ".borrando-" + nombre + "-" + Fecha("%Y%m%d%H%M%S"));
  if (std::rename(RutaNativa(Carpeta(nombre)).c_str(), RutaNativa(apartado).c_str()) != 0)
    return "No se ha podido borrar el usuario '" + nombre + "': " + MotivoSistema(errno);
  SincronizarCarpeta(raiz);
  std::error_code ec;
  fs::remove_all(RutaNativa(apartado), ec);
  if (elegido) return Elegir("");
  return "";
}

std::string CUsuarios::Elegido() const {
  std::string texto, nombre;
  // A missing file, a missing key and a learner whose folder has gone all give "", so callers need
  // no separate error case.
  if (!LeerArchivo(Unir(raiz, kElegido), texto) || !Valor(texto, "usuario", nombre)) return "";
  return Existe(nombre) ? nombre : "";
}

std::string CUsuarios::Elegir(const std::string &nombre) {
  // The empty name skips the existence check and is stored as "usuario=", which Elegido reads back
  // as "".
  if (!nombre.empty() && !Existe(nombre)) return "No existe el usuario '" + nombre + "'.";
  std::error_code ec;
  fs::create_directories(RutaNativa(raiz), ec);
  return Capturar([&] { EscribirArchivoAtomico(Unir(raiz, kElegido), "usuario=" + nombre + "\r\n"); });
}

const std::string &UsuarioActual() { return usuarioActual; }
std::string CarpetaUsuarioActual() { return carpetaActual; }

void PonerUsuarioActual(const std::string &nombre, const std::string &carpeta) {
  // Without a learner RECO is the shared folder: remember it to come back to.
  if (usuarioActual.empty()) {
    const char *r = std::getenv("RECO");
    std::error_code ec;
    recoBase = r ? r : fs::current_path(ec).string();
  }
  usuarioActual = carpeta.empty() ? "" : nombre;
  carpetaActual = usuarioActual.empty() ? "" : carpeta;
  std::string reco = recoBase;
  if (!carpetaActual.empty()) {
    std::error_code ec;
    // Made absolute so that RECO keeps its meaning if the working folder changes later.
    reco = fs::absolute(RutaNativa(carpetaActual), ec).string();
  }
  std::error_code ec;
  fs::create_directories(fs::path(reco) / "gui", ec);
  // RECO is set before the program starts, so this replaces the value in place; no game (and
  // so no engine) runs while the learner changes.
  setenv("RECO", reco.c_str(), 1);
}

// ---- History ----------------------------------------------------------------------------

std::string TextoRonda(const RondaHistorial &r) {
  std::string t = "ronda\t" + Campo(r.fecha) + "\t" + Campo(r.juego) + "\t" + Campo(r.tema) + "\t" +
                  std::to_string(std::max(0, r.preguntas)) + "\t" + std::to_string(std::max(0, r.puntos)) + "\n";
  for (const auto &a : r.respuestas) {
    t += "respuesta\t" + Campo(a.juicio) + "\t" + Campo(a.frase) + "\n";
    for (const auto &s : a.sonidos)
      t += "sonido\t" + Campo(s.fonema) + "\t" + Campo(s.marca) + "\t" + Campo(s.dicho) + "\n";
  }
  return t + "fin\n";
}

// A small state machine: "ronda" opens a round, "respuesta" and "sonido" attach to the newest open
// one, and "fin" closes it. Anything out of order, or with the wrong number of fields, stops the
// reading. After false, rondas may hold the rounds read so far, so the caller must discard them.
// Empty text is a valid history without rounds.
bool AnalizarHistorial(std::string_view texto, std::vector<RondaHistorial> &rondas) {
  rondas.clear();
  bool abierta = false;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fin = texto.find('\n', i);
    if (fin == std::string_view::npos) return false;  // every line ends: a cut line is damage
    const std::vector<std::string> c = Campos(texto.substr(i, fin - i));
    i = fin + 1;
    if (c[0] == "ronda" && c.size() == 6 && !abierta) {
      RondaHistorial r;
      r.fecha = c[1];
      r.juego = c[2];
      r.tema = c[3];
      if (!Entero(c[4], r.preguntas) || !Entero(c[5], r.puntos)) return false;
      rondas.push_back(std::move(r));
      abierta = true;
    } else if (c[0] == "respuesta" && c.size() == 3 && abierta) {
      // The file has the judgement before the sentence, while the struct has frase first, hence
      // the swapped indexes.
      rondas.back().respuestas.push_back({c[2], c[1], {}});
    } else if (c[0] == "sonido" && c.size() == 4 && abierta && !rondas.back().respuestas.empty()) {
      rondas.back().respuestas.back().sonidos.push_back({c[1], c[2], c[3]});
    } else if (c[0] == "fin" && c.size() == 1 && abierta) {
      abierta = false;
    } else {
      return false;
    }
  }
  // A last round without its "fin" counts as damage even if each of its lines is well formed.
  return !abierta;
}

std::vector<RondaHistorial> LeerHistorial(const std::string &carpeta, std::string *aviso) {
  std::vector<RondaHistorial> rondas;
  if (carpeta.empty()) return rondas;
  const std::string ruta = Unir(carpeta, kHistorial);
  std::string texto;
  int error = 0;
  if (!LeerArchivo(ruta, texto, &error)) {
    // A missing file is normal for a learner who has not played yet, so ENOENT gives no notice.
    if (error != ENOENT && aviso)
      *aviso = "No se ha podido leer el archivo '" + ruta + "': " + MotivoSistema(error);
    return rondas;
  }
  if (!AnalizarHistorial(texto, rondas)) {
    rondas.clear();
    const std::string m = ApartarDanado(ruta);
    if (aviso) *aviso = m;
  }
  return rondas;
}

// The round is taken by value so that its date can be filled in without touching the caller's
// copy.
std::string AnadirRonda(const std::string &carpeta, RondaHistorial ronda) {
  if (carpeta.empty()) return "";
  std::error_code ec;
  if (!fs::is_directory(RutaNativa(carpeta), ec)) return "No existe la carpeta del usuario '" + carpeta + "'.";
  if (ronda.fecha.empty()) ronda.fecha = Fecha("%Y-%m-%d %H:%M:%S");
  const std::string ruta = Unir(carpeta, kHistorial);
  // A damaged history is set aside first, so the new round never joins a file that cannot be read.
  std::string aviso;
  // Called for its effect on the file, not for the rounds. It must run before the existence test
  // below, so that once a damaged file is moved away the round starts a new one.
  LeerHistorial(carpeta, &aviso);
  std::string m = Capturar([&] {
    if (fs::exists(RutaNativa(ruta), ec))
      AnadirAlFinalAtomico(ruta, TextoRonda(ronda));
    else
      EscribirArchivoAtomico(ruta, TextoRonda(ronda));
  });
  // A notice about the old history is returned even when the round was saved, so a non-empty
  // result does not by itself mean that the round was lost.
  if (!aviso.empty()) m = aviso + (m.empty() ? "" : "\n" + m);
  return m;
}

std::string GuardarRondaActual(const RondaHistorial &ronda) {
  return AnadirRonda(carpetaActual, ronda);
}

namespace {
std::vector<std::pair<std::string, int>> MasFrecuentes(const std::map<std::string, int> &cuenta,
                                                       std::size_t maximo) {
  std::vector<std::pair<std::string, int>> v(cuenta.begin(), cuenta.end());
  // The map hands over its keys in order and the stable sort keeps that order among equal counts:
  // casa 2, gato 3, perro 2 becomes gato, casa, perro.
  std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
  if (v.size() > maximo) v.resize(maximo);
  return v;
}
}  // namespace

ResumenProgreso Resumir(const std::vector<RondaHistorial> &historial, std::size_t maximo) {
  ResumenProgreso r;
  std::map<std::string, int> palabras, sonidos;
  for (const auto &ronda : historial) {
    // A linear search over a vector, not a map, so that games stay in the order in which they were
    // first played.
    auto it = std::find_if(r.juegos.begin(), r.juegos.end(), [&](const auto &j) { return j.first == ronda.juego; });
    if (it == r.juegos.end()) it = r.juegos.insert(r.juegos.end(), {ronda.juego, {}});
    // The counter is used before it grows, so orden starts at 0 and runs across all games, not
    // within one.
    it->second.push_back({r.rondas++, ronda.fecha, ronda.puntos});
    for (const auto &a : ronda.respuestas) {
      if (a.juicio == kJuicioRechazada) {
        std::size_t i = 0;
        while (i < a.frase.size()) {
          // Runs of blanks produce no empty words: in "la  casa" the first pass takes bytes 0 to
          // 1, the second starts at byte 4. Words are lowered so that "Casa" and "casa" share one
          // count.
          const std::size_t ini = a.frase.find_first_not_of(' ', i);
          if (ini == std::string::npos) break;
          std::size_t fin = a.frase.find(' ', ini);
          if (fin == std::string::npos) fin = a.frase.size();
          ++palabras[Minusculas1252(a.frase.substr(ini, fin - ini))];
          i = fin;
        }
      }
      for (const auto &s : a.sonidos)
        if (s.marca == kMarcaMal && !s.fonema.empty()) ++sonidos[s.fonema];
    }
  }
  r.palabrasRechazadas = MasFrecuentes(palabras, maximo);
  r.sonidosMal = MasFrecuentes(sonidos, maximo);
  return r;
}

// ---- Adaptation samples -----------------------------------------------------------------

std::string GuardarMuestra(const std::string &carpeta, const std::string &frase,
                           const std::string &parametros) {
  // Without a learner folder, or with a sentence made only of blanks, there is nothing to learn
  // from, and that is not an error.
  if (carpeta.empty() || frase.find_first_not_of(' ') == std::string::npos) return "";
  std::string datos;
  int error = 0;
  if (!LeerArchivo(parametros, datos, &error))
    return "No se ha podido leer el archivo '" + parametros + "': " + MotivoSistema(error);
  const std::string dir = Unir(carpeta, kMuestras);
  std::error_code ec;
  fs::create_directories(RutaNativa(dir), ec);
  const std::string lista = Unir(dir, "muestras.txt");
  std::string texto;
  LeerArchivo(lista, texto);
  // Numbered on from the newest line (the oldest ones may have been removed); a name taken
  // already is skipped below.
  int n = 1;
  if (const std::size_t fin = texto.find_last_not_of('\n'); fin != std::string::npos) {
    const std::size_t inicio = texto.rfind('\n', fin);
    // atoi stops at the dot, so a last line starting "000012.prm" gives 12 and the search begins
    // at 13. A line without a leading number gives 1.
    n = std::max(1, std::atoi(texto.c_str() + (inicio == std::string::npos ? 0 : inicio + 1)) + 1);
  }
  std::string nombre;
  // The parameter file first, then its line: a sentence never names a missing file.
  int r = EEXIST;
  // Only a name already taken moves on to the next number; any other error ends the loop and is
  // reported. Reaching 1000000 leaves r at EEXIST, which is reported too.
  for (; r == EEXIST && n < 1000000; ++n) {
    char b[16];
    std::snprintf(b, sizeof b, "%06d.prm", n);
    nombre = b;
    r = EscribirArchivoNuevo(Unir(dir, nombre), datos);
  }
  if (r != 0) return "No se ha podido guardar la respuesta en '" + dir + "': " + MotivoSistema(r);
  const std::string linea = nombre + "\t" + Campo(frase) + "\n";
  std::string m = Capturar([&] {
    // Both tests matter: an empty texto can also mean that the list could not be read, and then
    // the existing file is appended to instead of being replaced by a single line.
    if (texto.empty() && !fs::exists(RutaNativa(lista), ec))
      EscribirArchivoAtomico(lista, linea);
    else
      AnadirAlFinalAtomico(lista, linea);
  });
  if (!m.empty()) return m;
  // The oldest answers beyond the bound: the shorter list first, then their files.
  texto += linea;
  // A cheap test that avoids splitting the list on most calls. Blank lines count here but not in
  // lineas, so the bound is tested again after the split.
  if (std::count(texto.begin(), texto.end(), '\n') <= kMaxMuestrasGuardadas) return "";
  std::vector<std::string> lineas;
  for (std::size_t i = 0, j; i < texto.size(); i = j + 1) {
    j = texto.find('\n', i);
    if (j == std::string::npos) j = texto.size();
    if (j > i) lineas.push_back(texto.substr(i, j - i));
  }
  if (static_cast<int>(lineas.size()) <= kMaxMuestrasGuardadas) return "";
  const std::size_t quitar = lineas.size() - kMaxMuestrasGuardadas;
  std::string quedan;
  for (std::size_t i = quitar; i < lineas.size(); ++i) quedan += lineas[i] + "\n";
  m = Capturar([&] { EscribirArchivoAtomico(lista, quedan); });
  if (!m.empty()) return m;
  for (std::size_t i = 0; i < quitar; ++i)
    fs::remove(RutaNativa(Unir(dir, lineas[i].substr(0, lineas[i].find('\t')))), ec);
  return "";
}

}  // namespace quorvel
