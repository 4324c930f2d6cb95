// Any bytes as an action-object table: reading it for any cell count and looking pairs up
// must neither crash nor read past a buffer, and the reader keeps to the cell count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "contenido_comun_fuzz.h"
#include "rutas.h"
#include "tabla_accion_objeto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  contenido_fuzz::CallarAvisos();
  if (tam < 1) return 0;
  // The first byte chooses the cell count (up to 400, actions x objects of 20 x 20).
  const int celdas = static_cast<int>(datos[0]) * 400 / 255;
  const std::string texto(reinterpret_cast<const char *>(datos + 1), tam - 1);
  const std::string base = contenido_fuzz::Carpeta("contenido-tabla") + "/salon";
  quorvel::EscribirArchivoAtomico(base + ".pao", texto);

  const auto tabla = quorvel::LeerTablaAccionObjeto(base, celdas);
  const bool crear = tabla.size() == 1 && tabla[0].accion == quorvel::kNecesarioCrear;
  if (!crear && tabla.size() != static_cast<std::size_t>(celdas)) std::abort();

  // A few lookups (each reads the file again): the first cells and the last one.
  const std::size_t n = tabla.size();
  for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{2}, n - 1})
    if (k < n) (void)quorvel::BuscarAccionObjeto(base, tabla[k].accion, tabla[k].objeto);
  (void)quorvel::BuscarAccionObjeto(base + ".scn", "abrir", "puerta");
  return 0;
}
