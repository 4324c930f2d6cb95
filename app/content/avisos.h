// How the content and phrase code talks to the user without knowing about windows.
// Messages that the program shows in a message box go through one CAvisos sink: the window
// layer installs one that opens the box, tests install one that records what was said.
// File errors that only the window layer can report (a scene that cannot be written) travel
// up as ErrorArchivo, carrying the path and the system's reason.
#ifndef QUORVEL_AVISOS_H
#define QUORVEL_AVISOS_H

#include <stdexcept>
#include <string>

namespace quorvel {

// Caption of the boxes captioned with the application's title ("¡Zuvela!", 1252 bytes).
inline constexpr const char *kTituloAplicacion = "\xA1Zuvela!";

class CAvisos {
 public:
  virtual ~CAvisos() = default;
  // Shows texto in a box with an OK button and the given caption (1252 bytes both).
  virtual void Mostrar(const std::string &texto, const std::string &titulo) = 0;
};

// Installs the sink used from now on (null restores the default, which writes to stderr).
// Set once at start-up, before any worker thread runs; returns the previous sink.
CAvisos *PonerAvisos(CAvisos *avisos);

// Sends a message to the installed sink.
void Avisar(const std::string &texto, const std::string &titulo);

// A content file could not be read, created, written, renamed or deleted.
class ErrorArchivo : public std::runtime_error {
 public:
  ErrorArchivo(std::string ruta, std::string motivo);
  const std::string &Ruta() const { return ruta_; }
  const std::string &Motivo() const { return motivo_; }

 private:
  std::string ruta_;
  std::string motivo_;
};

}  // namespace quorvel

#endif
