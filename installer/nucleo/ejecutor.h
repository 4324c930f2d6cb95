// Running one outside setup program from the working directory and waiting for its end.
#ifndef BRONTAL_EJECUTOR_H
#define BRONTAL_EJECUTOR_H

#include <string>

namespace brontal {

// How a setup program ended.
struct ResultadoPrograma {
  enum class Tipo {
    terminado,        // it ran and ended with `codigo`
    no_arranca,       // it could not be started (missing, not executable, ...)
    codigo_ilegible,  // it ran but no exit code can be read (killed by a signal, lost)
  };
  Tipo tipo = Tipo::no_arranca;
  int codigo = 0;  // exit code when `tipo` is terminado

  // Only a program that ran and ended with 0 succeeded; a code that cannot be read is a
  // failure like any other.
  bool Correcto() const { return tipo == Tipo::terminado && codigo == 0; }
};

// Starts a setup program and waits for it. Implementations may block for as long as the
// program runs; the dialog calls them on a worker thread.
class Ejecutor {
 public:
  virtual ~Ejecutor() = default;
  virtual ResultadoPrograma Ejecutar(const std::string &programa) = 0;
};

// The real one: starts "./NAME" from the working directory with the bare name as its only
// argument (PATH is never searched), passes on the environment and the three standard
// descriptors but no other open descriptor, and waits without a time limit.
class EjecutorProcesos : public Ejecutor {
 public:
  ResultadoPrograma Ejecutar(const std::string &programa) override;
};

}  // namespace brontal

#endif
