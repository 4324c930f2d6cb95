// The two flags files written before a game: the engine's <destino>\flags.flg and the
// verifier's cosas\frasesUV.flg. Paths inside them keep the Windows form (".\cosas\..."), which
// both readers accept, with the names as they are on disk (a theme "niños" in UTF-8): the engine
// and the verifier open them as they stand.
#include <algorithm>
#include <cstdio>

#include "avisos.h"
#include "generador_gramaticas.h"
#include "pares.h"
#include "rutas.h"
#include "temas.h"

namespace quorvel {

namespace {
constexpr const char *kFin = "\r\n";

// "<opcion> <valor>" as a flags line when the value is above `sinEfecto` (the value that changes
// nothing), else nothing: "-Y <factor>" above 1 (the recogniser's and the verifier's option
// alike), "-X <hertz>" above 0.
std::string LineaOpcional(const char *opcion, double valor, double sinEfecto) {
  if (!(valor > sinEfecto)) return {};
  char linea[48];
  std::snprintf(linea, sizeof linea, "%s %g", opcion, valor);
  return std::string(linea) + kFin;
}

// A generated file's path as the flags name it: ".\" and the path on disk, with '\'.
std::string RutaEnFlags(const std::string &ruta) {
  std::string r = RutaNativa(ruta);
  std::replace(r.begin(), r.end(), '/', '\\');
  return ".\\" + r;
}
// Models trained on another analysis than the recogniser's default (the telephone band, other
// filters) say so in their folder's analisis.flg; its band (-W) and filter (-o) options go into
// the flags, and nothing else it might hold.
std::string OpcionesDeAnalisis(const std::string &modelos) {
  std::string texto, t;
  if (!LeerArchivo(modelos + "\\analisis.flg", texto)) return t;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fin = texto.find('\n', inicio);
    if (fin == std::string::npos) fin = texto.size();
    std::string linea = texto.substr(inicio, fin - inicio);
    while (!linea.empty() && (linea.back() == '\r' || linea.back() == ' ')) linea.pop_back();
    if (linea.rfind("-W", 0) == 0 || linea.rfind("-o", 0) == 0) t += linea + kFin;
    inicio = fin + 1;
  }
  return t;
}
}  // namespace

void CGeneradorFicheros::EscribirFlags(double inclinacionEstrecha, double pasoBajo) {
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

  // The insertion penalty is 4 rather than 8: a filler phone is a word, so with the fillers'
  // own weight (generador_gramaticas.cpp) it sets what a phone of the filler loop costs against
  // the answer's words; chosen with that weight on held-out human speakers.
  std::string t;
  for (const std::string &linea :
       {std::string("# flags"), std::string("-c S"), std::string("-l 4"), std::string("-t 30"),
        std::string("-b 125"), std::string("-B 125"), std::string("-U 5"), std::string("-s 20"),
        std::string("-f 16"), std::string(), "-M " + RutaEnFlags(modelos + "\\modelo_Tesu.cdhmm"),
        std::string(), "-u " + RutaEnFlags(modelos + "\\subfonemas.uni"), std::string()})
    t += linea + kFin;
  t += OpcionesDeAnalisis(modelos);
  for (const auto &id : escenas) t += "-g " + RutaEnFlags(destino + "\\" + id + ".jsgf") + kFin + kFin;
  t += "-v " + RutaEnFlags(destino + "\\vocabulario.voc") + kFin + kFin;
  for (const char *linea :
       {"-I", "# reconoce de microfono (NT)", "-1 0", "#reconoce de fichero (NT)", "#-1 1", "-r",
        "#duracion maxima del reconocedor (0 desactivado)", "-q 5", "-A 0",
        "# usar VAD simple (1) VAD frecuencia (2)", "-V 2", "#-E"})
    t += std::string(linea) + kFin;
  t += LineaOpcional("-Y", inclinacionEstrecha, 1);
  t += LineaOpcional("-X", pasoBajo, 0);

  EscribirGenerado("flags.flg", t);
  numGramaticasEscritas = static_cast<int>(escenas.size());
}

void CGeneradorFicheros::EscribirFlagsUV(double inclinacionEstrecha) const {
  std::string t;
  for (const std::string &linea :
       {"-s " + RutaEnFlags(modelos + "\\modelo_Tesu.cdhmm"),
        "-h " + RutaEnFlags(modelos + "\\modelo_Tesu.cdhmm"),
        "-u " + RutaEnFlags(modelos + "\\subfonemas.uni"),
        "-v " + RutaEnFlags(destino + "\\vocabulario.voc"),
        std::string("-r .\\cosas\\tmp\\frase.gui"), std::string("-p .\\cosas\\tmp\\lista_params.gui")})
    t += linea + kFin;
  t += LineaOpcional("-Y", inclinacionEstrecha, 1);
  EscribirArchivoAtomico("cosas\\frasesUV.flg", t);
}

}  // namespace quorvel
