// Any bytes as a scene file: the key/value reader, the scene loader, the list reader, the
// answer analysis and the three grammar writers must neither crash nor read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "analizador_respuestas.h"
#include "avisos.h"
#include "escena.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"

namespace {

// A folder of its own, removed when the fuzzer ends.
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

class Silencio : public quorvel::CAvisos {
 public:
  void Mostrar(const std::string &, const std::string &) override {}
};

std::string Carpeta() {
  // Files go to memory when possible: every write is flushed to disk otherwise, and the
  // fuzzer would spend its time waiting for the disk.
  static const Temporal temporal("contenido-pares");
  static const std::string carpeta = temporal.ruta;
  return carpeta;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tam) {
  static Silencio silencio;
  quorvel::PonerAvisos(&silencio);
  const std::string texto(reinterpret_cast<const char *>(datos), tam);

  const auto pares = quorvel::AnalizarPares(texto);
  if (pares.size() > quorvel::kMaxLineasPares) std::abort();
  for (const auto &p : pares)
    if (p.valor.find('\'') != std::string::npos || p.clave.find('=') != std::string::npos)
      std::abort();
  (void)quorvel::AnalizarLista(texto);

  const std::string carpeta = Carpeta();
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
