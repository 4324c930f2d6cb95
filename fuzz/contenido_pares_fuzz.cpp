// Any bytes as a scene file: the key/value reader, the scene loader, the list reader, the
// answer analysis and the three grammar writers must neither crash nor read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "analizador_respuestas.h"
#include "contenido_comun_fuzz.h"
#include "escena.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  contenido_fuzz::CallarAvisos();
  const std::string texto(reinterpret_cast<const char *>(datos), tam);

  const auto pares = quorvel::AnalizarPares(texto);
  if (pares.size() > quorvel::kMaxLineasPares) std::abort();
  for (const auto &p : pares)
    if (p.valor.find('\'') != std::string::npos || p.clave.find('=') != std::string::npos)
      std::abort();
  (void)quorvel::AnalizarLista(texto);

  const std::string &carpeta = contenido_fuzz::Carpeta("contenido-pares");
  quorvel::EscribirArchivoAtomico(carpeta + "/e.scn", texto);
  if (quorvel::LeerPares(carpeta + "\\e.scn").size() != pares.size()) std::abort();
  std::vector<std::string> lista;
  quorvel::LeerLista(carpeta + "/e.scn", lista);

  quorvel::CEscena escena;
  escena.Cargar(carpeta + "/e.scn", "Images\\");
  if (escena.NumAcciones() > quorvel::kMaxEntradasEscena ||
      escena.NumObjetos() > quorvel::kMaxEntradasEscena)
    std::abort();
  quorvel::CAnalizadorRespuestas analizador(escena);
  for (int k : {-1, 0, escena.NumAcciones() - 1, escena.NumAcciones()})
    (void)analizador.Posibilidades(k);
  analizador.ClasificarAtributos();
  (void)analizador.BuscarAtributo(texto.substr(0, 64));

  // The writers read the scene by id; "e" is a safe id.
  quorvel::CGeneradorFicheros generador(carpeta);
  std::vector<std::string> palabras;
  try {
    generador.GramaticaTruvali("e", palabras);
    generador.GramaticaPemoxa("e", palabras);
    generador.GramaticaDorvik("e", palabras);
  } catch (const quorvel::ErrorArchivo &) {
  }
  return 0;
}
