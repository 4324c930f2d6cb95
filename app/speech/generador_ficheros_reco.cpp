// The two flags files written before a game: the engine's <destino>\flags.flg and the
// verifier's cosas\frasesUV.flg. Paths inside them keep the Windows form (".\cosas\..."), which
// both readers accept.
#include "avisos.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"
#include "temas.h"

namespace quorvel {

namespace {
constexpr const char *kFin = "\r\n";
}  // namespace

void CGeneradorFicheros::EscribirFlags() {
  escenas.clear();
  std::vector<std::string> leidas;
  LeerLista(carpeta + "\\escenas.lsc", leidas);
  // A scene id becomes a path in the flags file and a grammar name; one that is not a safe
  // name is left out (and reported) so that grammar n is still the n-th scene kept here.
  for (auto &id : leidas) {
    if (NombreSeguro(id))
      escenas.push_back(std::move(id));
    else
      Avisar(MensajeNombreNoValido(id), "Error");
  }

  std::string t;
  for (const std::string &linea :
       {std::string("# flags"), std::string("-c S"), std::string("-l 8"), std::string("-t 30"),
        std::string("-b 125"), std::string("-B 125"), std::string("-U 5"), std::string("-s 20"),
        std::string("-f 16"), std::string(), "-M .\\" + modelos + "\\modelo_Tesu.cdhmm", std::string(),
        "-u .\\" + modelos + "\\subfonemas.uni", std::string()})
    t += linea + kFin;
  for (const auto &id : escenas) t += "-g .\\" + destino + "\\" + id + ".jsgf" + kFin + kFin;
  t += "-v .\\" + destino + "\\vocabulario.voc" + kFin + kFin;
  for (const char *linea :
       {"-I", "# reconoce de microfono (NT)", "-1 0", "#reconoce de fichero (NT)", "#-1 1", "-r",
        "#duracion maxima del reconocedor (0 desactivado)", "-q 5", "-A 0",
        "# usar VAD simple (1) VAD frecuencia (2)", "-V 2", "#-E"})
    t += std::string(linea) + kFin;

  EscribirGenerado("flags.flg", t);
  numGramaticasEscritas = static_cast<int>(escenas.size());
}

void CGeneradorFicheros::EscribirFlagsUV() const {
  std::string t;
  for (const std::string &linea :
       {"-s .\\" + modelos + "\\modelo_Tesu.cdhmm", "-h .\\" + modelos + "\\modelo_Tesu.cdhmm",
        "-u .\\" + modelos + "\\subfonemas.uni", "-v .\\" + destino + "\\vocabulario.voc",
        std::string("-r .\\cosas\\tmp\\frase.gui"), std::string("-p .\\cosas\\tmp\\lista_params.gui")})
    t += linea + kFin;
  EscribirArchivoAtomico("cosas\\frasesUV.flg", t);
}

}  // namespace quorvel
