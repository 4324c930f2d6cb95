/*
 * Sends every message through one process-wide sink pointer, which starts at a console object and
 * can be swapped; the sink is not owned.
 */
#include "avisos.h"

#include <cstdio>

namespace quorvel {

namespace {

class AvisosConsola final : public CAvisos {
 public:
  void Mostrar(const std::string &texto, const std::string &titulo) override {
    std::fprintf(stderr, "[%s] %s\n", titulo.c_str(), texto.c_str());
  }
};

AvisosConsola avisos_consola;
CAvisos *avisos_actuales = &avisos_consola;

}  // namespace

CAvisos *PonerAvisos(CAvisos *avisos) {
  CAvisos *anterior = avisos_actuales;
  // Null becomes the console sink, so Avisar can dereference the pointer unchecked.
  avisos_actuales = avisos ? avisos : &avisos_consola;
  return anterior;
}

void Avisar(const std::string &texto, const std::string &titulo) {
  avisos_actuales->Mostrar(texto, titulo);
}

// The base is initialised first, so its text is built before the strings are moved.
ErrorArchivo::ErrorArchivo(std::string ruta, std::string motivo)
    : std::runtime_error("'" + ruta + "': " + motivo), ruta_(std::move(ruta)),
      motivo_(std::move(motivo)) {}

}  // namespace quorvel
