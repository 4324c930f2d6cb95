// Running a command-line tool from a test through the shell.
#ifndef ZUVELA_TESTS_ORDEN_PRUEBA_H
#define ZUVELA_TESTS_ORDEN_PRUEBA_H

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace prueba_orden {

struct Salida {
  int estado = -1;  // the exit status; -1 when the line could not run or ended by a signal
  std::string texto;
};

// Runs a shell command line and returns what it wrote on standard output (the line's own
// redirections decide where standard error goes) and its exit status.
inline Salida EjecutarOrden(const std::string &orden) {
  Salida s;
  FILE *p = popen(orden.c_str(), "r");
  if (!p) return s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.texto.append(buf, n);
  const int st = pclose(p);
  s.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return s;
}

}  // namespace prueba_orden

#endif
