// The two flags files written before a game: the engine's <destino>\flags.flg and the
// verifier's cosas\frasesUV.flg. Paths inside them keep the Windows form (".\cosas\..."), which
// both readers accept, with the names as they are on disk (a theme "niños" in UTF-8): the engine
// and the verifier open them as they stand.
#include <algorithm>

#include "avisos.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"
#include "temas.h"

namespace quorvel {

namespace {
constexpr const char *kFin = "\r\n";

// A generated file's path as the flags name it: ".\" and the path on disk, with '\'.
std::string RutaEnFlags(const std::string &ruta) {
  std::string r = RutaNativa(ruta);
  std::replace(r.begin(), r.end(), '/', '\\');
  return ".\\" + r;
}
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
  for (const char *linea : {"# flags", "-c S", "-l 8", "-t 30", "-b 125", "-B 125", "-U 5",
                            "-s 20", "-f 16", "", "-M .\\cosas\\modelo_Tesu.cdhmm", "",
                            "-u .\\cosas\\subfonemas.uni", ""})
    t += std::string(linea) + kFin;
  for (const auto &id : escenas) t += "-g " + RutaEnFlags(destino + "\\" + id + ".jsgf") + kFin + kFin;
  t += "-v " + RutaEnFlags(destino + "\\vocabulario.voc") + kFin + kFin;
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
       {std::string("-s .\\cosas\\modelo_Tesu.cdhmm"), std::string("-h .\\cosas\\modelo_Tesu.cdhmm"),
        std::string("-u .\\cosas\\subfonemas.uni"), "-v " + RutaEnFlags(destino + "\\vocabulario.voc"),
        std::string("-r .\\cosas\\tmp\\frase.gui"), std::string("-p .\\cosas\\tmp\\lista_params.gui")})
    t += linea + kFin;
  EscribirArchivoAtomico("cosas\\frasesUV.flg", t);
}

}  // namespace quorvel
