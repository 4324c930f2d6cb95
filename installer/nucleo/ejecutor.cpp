#include "ejecutor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char **environ;

namespace brontal {

ResultadoPrograma EjecutorProcesos::Ejecutar(const std::string &programa) {
  ResultadoPrograma r;
  // A name with a slash would reach outside the working directory; the two setup programs are
  // bare names, so anything else cannot be started.
  if (programa.empty() || programa.find('/') != std::string::npos) return r;

  const std::string ruta = "./" + programa;
  std::vector<char> nombre(programa.begin(), programa.end());
  nombre.push_back('\0');
  char *argv[] = {nombre.data(), nullptr};

  posix_spawn_file_actions_t acciones;
  if (posix_spawn_file_actions_init(&acciones) != 0) return r;
  // Nothing of ours but the standard descriptors reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&acciones, 3);

  pid_t pid = -1;
  int error = posix_spawn(&pid, ruta.c_str(), &acciones, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (error != 0) return r;  // no_arranca

  int estado = 0;
  pid_t fin;
  do {
    fin = waitpid(pid, &estado, 0);
  } while (fin == -1 && errno == EINTR);

  if (fin == pid && WIFEXITED(estado)) {
    r.tipo = ResultadoPrograma::Tipo::terminado;
    r.codigo = WEXITSTATUS(estado);
  } else {
    r.tipo = ResultadoPrograma::Tipo::codigo_ilegible;
  }
  return r;
}

}  // namespace brontal
