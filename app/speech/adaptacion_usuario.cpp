/*
 * Adapts a learner's models by running the trainer as a child process and swapping its output into
 * the learner's folder. Pedir queues a learner's folder, and one worker thread takes the folders
 * in order and calls AdaptarUsuario. That call reads the sample list, writes a manifest, waits for
 * the trainer and puts the new models in place when the exit code and the files agree. hijoEnCurso
 * carries the running child's pid from that call to the destructor. CerrojoModelos() is taken for
 * the swap alone, so the long training does not block a game that is loading models.
 */
#include "adaptacion_usuario.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "avisos.h"
#include "rutas.h"
#include "vocabulario.h"

extern char **environ;

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Pid of the trainer being waited for, 0 when there is none. It is atomic because the worker
// writes it and the destructor reads it from another thread; one value is enough since
// AdaptarUsuario runs one adaptation at a time.
std::atomic<pid_t> hijoEnCurso{0};

std::string Unir(const std::string &a, const char *b) { return a + "\\" + b; }

bool Existe(const std::string &ruta) {
  std::error_code ec;
  return fs::exists(RutaNativa(ruta), ec);
}

// The count of samples the last adaptation saw (adaptacion.txt's first line "muestras=N").
int MuestrasUltimaVez(const std::string &carpeta) {
  // The answer -1 means no count was recorded. It cannot equal the n it is compared with, which is
  // at least kMinMuestrasAdaptacion by then, so the adaptation goes ahead.
  std::string t;
  if (!LeerArchivo(Unir(carpeta, "adaptacion.txt"), t) || t.rfind("muestras=", 0) != 0) return -1;
  return std::atoi(t.c_str() + 9);
}

}  // namespace

std::string CarpetaModelosUsuario(const std::string &carpeta) { return Unir(carpeta, "modelos"); }

bool TieneModelosAdaptados(const std::string &carpeta) {
  if (carpeta.empty()) return false;
  const std::string m = CarpetaModelosUsuario(carpeta);
  return Existe(Unir(m, "modelo_Tesu.cdhmm")) && Existe(Unir(m, "subfonemas.uni"));
}

std::mutex &CerrojoModelos() {
  static std::mutex m;
  return m;
}

std::string ProgramaEntrenador() {
  if (const char *p = std::getenv("QUORVEL_ENTRENADOR"); p && *p) return p;
  std::error_code ec;
  const fs::path yo = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "sendrel-entrenar" : (yo.parent_path() / "sendrel-entrenar").string();
}

EstadoAdaptacion AdaptarUsuario(const std::string &carpeta, const std::string &programa,
                                std::string &informe, const std::string &modelosBase) {
  // One adaptation at a time (they share the learner's work files).
  static std::mutex una;
  std::lock_guard<std::mutex> turno(una);
  informe.clear();
  // The samples: "NNNNNN.prm<TAB>words" lines, the newest kMaxMuestrasAdaptacion of them.
  std::string texto;
  LeerArchivo(Unir(carpeta, "muestras\\muestras.txt"), texto);
  std::vector<std::pair<std::string, std::string>> muestras;
  for (std::size_t i = 0; i < texto.size();) {
    std::size_t fin = texto.find('\n', i);
    if (fin == std::string::npos) fin = texto.size();
    const std::string linea = texto.substr(i, fin - i);
    i = fin + 1;
    const std::size_t tab = linea.find('\t');
    // A line without a tab, or with nothing before it, names no parameter file. Samples whose file
    // is gone are left out too, so n counts the usable ones.
    if (tab == std::string::npos || tab == 0) continue;
    const std::string prm = Unir(carpeta, "muestras") + "\\" + linea.substr(0, tab);
    if (Existe(prm)) muestras.emplace_back(prm, linea.substr(tab + 1));
  }
  const int n = static_cast<int>(muestras.size());
  if (n < kMinMuestrasAdaptacion) {
    informe = std::to_string(n) + " respuestas aceptadas; hacen falta " +
              std::to_string(kMinMuestrasAdaptacion) + " para adaptar los modelos.";
    return EstadoAdaptacion::PocasMuestras;
  }
  // Compared before the list is trimmed: with 230 samples the recorded count is 230, so sample 231
  // still brings a new adaptation although 200 are used either way.
  if (MuestrasUltimaVez(carpeta) == n) return EstadoAdaptacion::SinCambios;
  if (n > kMaxMuestrasAdaptacion) muestras.erase(muestras.begin(), muestras.end() - kMaxMuestrasAdaptacion);

  // The manifest: path, set, speaker, words in the converter's spelling; one in five held back.
  std::error_code ec;
  std::string manifiesto;
  for (std::size_t k = 0; k < muestras.size(); ++k) {
    std::string palabras, w;
    for (std::size_t i = 0; i <= muestras[k].second.size(); ++i) {
      // The loop goes one step past the end and reads a blank there, so the last word is closed by
      // the same code as the others; repeated blanks give an empty w and are skipped.
      const char c = i < muestras[k].second.size() ? muestras[k].second[i] : ' ';
      if (c != ' ') { w += c; continue; }
      if (w.empty()) continue;
      NormalizarPalabra(w);
      palabras += (palabras.empty() ? "" : " ") + w;
      w.clear();
    }
    // k % 5 == 4 holds back samples 4, 9, 14 and so on: of 10 samples, 8 train and 2 evaluate.
    // Absolute paths keep the manifest independent of the folder it is read from.
    manifiesto += fs::absolute(RutaNativa(muestras[k].first), ec).string() + "\t" +
                  (k % 5 == 4 ? "evaluacion" : "entrenamiento") + "\tusuario\t" + palabras + "\n";
  }
  const std::string rutaManifiesto = Unir(carpeta, "adaptacion.lst");
  const std::string nuevos = Unir(carpeta, "modelos.nuevo");
  try {
    EscribirArchivoAtomico(rutaManifiesto, manifiesto);
  } catch (const ErrorArchivo &e) {
    informe = "No se ha podido escribir '" + e.Ruta() + "': " + e.Motivo();
    return EstadoAdaptacion::Error;
  }
  // Files left by an earlier run would otherwise pass the check for a complete set after the
  // trainer ends.
  fs::remove_all(RutaNativa(nuevos), ec);

  // The trainer, its output captured in a file; a fixed argument vector, no shell.
  const std::string salida = RutaNativa(Unir(carpeta, "adaptacion.log"));
  const std::string base = RutaNativa(modelosBase), lista = RutaNativa(rutaManifiesto),
                    destino = RutaNativa(nuevos);
  // posix_spawn takes non-const pointers, hence the casts. They point into programa and the named
  // strings above, which must live until the spawn returns.
  std::vector<char *> argv = {const_cast<char *>(programa.c_str()), const_cast<char *>("adaptar"),
                              const_cast<char *>(base.c_str()), const_cast<char *>(lista.c_str()),
                              const_cast<char *>(destino.c_str()), nullptr};
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  // Order matters: descriptor 1 is opened on the log first, then 2 is made a copy of it, so output
  // and errors land in the same file, which becomes informe.
  posix_spawn_file_actions_addopen(&acciones, 1, salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&acciones, 1, 2);
  pid_t hijo = 0;
  const int r = posix_spawn(&hijo, programa.c_str(), &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (r != 0) {
    informe = "No se ha podido ejecutar '" + programa + "': " + MotivoSistema(r);
    return EstadoAdaptacion::Error;
  }
  hijoEnCurso = hijo;
  int estado = 0;
  // A signal can interrupt the wait without the child having ended, so EINTR waits again.
  while (waitpid(hijo, &estado, 0) < 0 && errno == EINTR) {
  }
  hijoEnCurso = 0;
  LeerArchivo(Unir(carpeta, "adaptacion.log"), informe);
  // A child ended by a signal, as when the destructor stops it, gives -1 and so ends as Error.
  const int codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;

  EstadoAdaptacion resultado = EstadoAdaptacion::Error;
  const bool completos = Existe(Unir(nuevos, "modelo_Tesu.cdhmm")) && Existe(Unir(nuevos, "subfonemas.uni"));
  if (codigo == 0 && completos) {
    const std::string actuales = RutaNativa(CarpetaModelosUsuario(carpeta));
    std::lock_guard<std::mutex> cerrojo(CerrojoModelos());
    // With a set already there the two folders trade places in one step, and the old one ends up
    // in destino, to be deleted below. The first time there is nothing to exchange, so a plain
    // rename does.
    int hecho;
    if (fs::exists(actuales, ec))
      hecho = renameat2(AT_FDCWD, destino.c_str(), AT_FDCWD, actuales.c_str(), RENAME_EXCHANGE);
    else
      hecho = std::rename(destino.c_str(), actuales.c_str());
    if (hecho == 0) {
      SincronizarCarpeta(carpeta);
      resultado = EstadoAdaptacion::Adaptada;
    } else {
      informe += "No se han podido poner los modelos adaptados: " + MotivoSistema(errno) + "\n";
    }
  } else if (codigo == 1) {
    resultado = EstadoAdaptacion::SinMejora;
  }
  fs::remove_all(destino, ec);  // the new set that was refused, or the old one swapped out
  // An Error records no count, so the next request tries again with the same samples; a refused
  // set is recorded and waits for the count to change. Failing to write this file costs no more
  // than a repeated run.
  if (resultado != EstadoAdaptacion::Error) {
    try {
      EscribirArchivoAtomico(Unir(carpeta, "adaptacion.txt"), "muestras=" + std::to_string(n) + "\n" + informe);
    } catch (const ErrorArchivo &) {
    }
  }
  return resultado;
}

// fin is set and the queue emptied under m before the trainer is signalled, so the worker, once
// its wait for the child returns, finds fin and leaves instead of taking another folder.
CAdaptadorFondo::~CAdaptadorFondo() {
  {
    std::lock_guard<std::mutex> l(m);
    fin = true;
    pendientes.clear();
  }
  cv.notify_all();
  if (const pid_t h = hijoEnCurso.load(); h > 0) kill(h, SIGTERM);
  if (hilo.joinable()) hilo.join();
}

// A folder already waiting is not queued twice. One being adapted has left the queue, so it can be
// asked for again and its newer samples get their own run. The thread starts with the first
// request.
void CAdaptadorFondo::Pedir(const std::string &carpeta) {
  if (carpeta.empty()) return;
  std::lock_guard<std::mutex> l(m);
  for (const auto &p : pendientes)
    if (p == carpeta) return;
  pendientes.push_back(carpeta);
  if (!hilo.joinable()) hilo = std::thread([this] { Trabajar(); });
  cv.notify_all();
}

void CAdaptadorFondo::Esperar() {
  std::unique_lock<std::mutex> l(m);
  cv.wait(l, [this] { return pendientes.empty() && !ocupado; });
}

EstadoAdaptacion CAdaptadorFondo::UltimoEstado() {
  std::lock_guard<std::mutex> l(m);
  return ultimo;
}

void CAdaptadorFondo::Trabajar() {
  std::unique_lock<std::mutex> l(m);
  while (true) {
    cv.wait(l, [this] { return fin || !pendientes.empty(); });
    if (fin) return;
    const std::string carpeta = pendientes.front();
    pendientes.pop_front();
    ocupado = true;
    // The lock is released while the trainer runs so that Pedir and UltimoEstado do not wait for
    // it; ocupado tells Esperar that work goes on although the queue may be empty.
    l.unlock();
    std::string informe;
    const EstadoAdaptacion e = AdaptarUsuario(carpeta, ProgramaEntrenador(), informe);
    if (e == EstadoAdaptacion::Error) std::fprintf(stderr, "adaptacion de %s: %s\n", carpeta.c_str(), informe.c_str());
    l.lock();
    ocupado = false;
    ultimo = e;
    cv.notify_all();
  }
}

CAdaptadorFondo &AdaptadorFondo() {
  static CAdaptadorFondo a;
  return a;
}

}  // namespace quorvel
