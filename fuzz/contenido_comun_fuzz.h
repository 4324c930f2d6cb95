// What the content fuzz targets share: message boxes that say nothing, and a folder of their
// own for the files they write, removed when the fuzzer ends.
#ifndef ZUVELA_FUZZ_CONTENIDO_COMUN_H
#define ZUVELA_FUZZ_CONTENIDO_COMUN_H

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "avisos.h"

namespace contenido_fuzz {

// Every message box of the content layer is silently dismissed.
inline void CallarAvisos() {
  struct Silencio : quorvel::CAvisos {
    void Mostrar(const std::string &, const std::string &) override {}
  };
  static Silencio silencio;
  quorvel::PonerAvisos(&silencio);
}

// The folder of this fuzzer, made on first use. Files go to memory when possible: every write
// is flushed to disk otherwise, and the fuzzer would spend its time waiting for the disk.
inline const std::string &Carpeta(const char *nombre) {
  struct Temporal {
    explicit Temporal(const char *nombre) {
      for (const char *raiz : {"/dev/shm", "/tmp"}) {
        std::string plantilla = std::string(raiz) + "/" + nombre + "-XXXXXX";
        if (::mkdtemp(plantilla.data())) {
          ruta = plantilla;
          return;
        }
      }
      std::abort();
    }
    ~Temporal() {
      std::error_code ec;
      std::filesystem::remove_all(ruta, ec);
    }
    std::string ruta;
  };
  static const Temporal temporal(nombre);
  return temporal.ruta;
}

}  // namespace contenido_fuzz

#endif
