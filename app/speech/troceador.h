// Splits a text into the pieces between separators (one blank by default).
// "uno dos tres" gives uno, dos, tres; a text without any separator gives no piece at all;
// a text ending in the separator gives a last, empty piece ("esto es " gives esto, es, "");
// two separators in a row give an empty piece.
#ifndef QUORVEL_TROCEADOR_H
#define QUORVEL_TROCEADOR_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class CTroceador {
 public:
  explicit CTroceador(std::string_view texto);

  // An empty separator would never consume anything; it is ignored.
  void PonerSeparador(std::string_view separador);

  // 1 while pieces remain.
  int QuedanTrozos() const;

  // The next piece. Asked with no separator left it shows "Error al procesar. Por favor
  // inténtalo de nuevo." and returns "", and the next call returns the whole rest.
  std::string SiguienteTrozo();

  // Every piece of texto split at blanks, in order.
  static std::vector<std::string> Trozos(std::string_view texto);

 private:
  std::string texto;
  std::string resto;       // the text not yet consumed starts at resto[desde]
  std::size_t desde = 0;   // (kept as an offset so that splitting a long text stays linear)
  std::string separador;
  int ultimoPendiente;
};

}  // namespace quorvel

#endif
