// The engine's help text (option -h, or reco_lee_opci with no arguments). Text is
// Windows-1252, so accented letters are written as byte escapes; an escape followed by a
// letter that is also a hex digit is split into two literals ("\xed" "a").
#include <cstdio>

#include "flags.h"

namespace sendrel {

namespace {

// Each entry carries its own line breaks, since imprimir_ayuda adds none. Neighbouring literals
// with no comma between them join into one entry, which is how long lines and split escapes are
// written. A \x escape swallows all the hex digits that follow: "\xf3n" ends at the n, but "\xf1"
// directly followed by "al" would take the a as a third digit, so the literal is cut there. The
// options and defaults are plain text, not derived from analizar_opcion or valores_por_defecto, so
// a change there needs a matching edit here.
const char *const kAyuda[] = {
    // The library's functions.
    " Las funciones que componen la libreria de reconocimiento son:\n\n",
    "\treco_ini_info  ..... inicializaci\xf3n estructura RecoInfo\n",
    "\treco_lee_hmm ....... para leer los modelos de markov y fichero unidades\n",
    "\treco_lee_leng ...... para leer el fichero de vocabulario y gramatica\n",
    "\treco_ini_anal ...... para inicializar el bloque de analisis de se\xf1"
    "al\n",
    "\treco_lee_opci ...... para pasar las opciones de configuracion al reconocedor\n",
    "\treco_ini_audio ..... para inicializar el dispositivo de audio\n",
    "\treco ............... para realizar el reconocimiento\n",
    "\tanalisis_mel ....... para parametrizar un fichero de voz\n",
    "\treco_resultados .... para presentar resultados y liberar estructura resultados\n",
    "\tfree_audio ......... para liberar el dispositivo de audio\n",
    "\tfree_hmm ........... para liberar la estructura de modelos de Markov y  unidades "
    "foneticas\n",
    "\tfree_leng .......... para liberar las estructuras de vocabulario y gramatica\n",
    "\tfree_speech ........ para liberar estructuras del analisis de voz y escribir fichero "
    "cms.ini\n",
    "\tfree_flags ......... para liberar punteros de flags\n",
    "\tfree_resultados .... para liberar estructura Resul de RecoInfo\n",

    // The command-line programs built on the library.
    "\n Programas de l\xednea de comandos construidos sobre la librer\xed"
    "a:\n\n",
    "\tsendrel-param ...... parametriza un fichero de voz\n",
    "\tsendrel-g2p ........ pronunciaci\xf3n de palabras en castellano y normalizaci\xf3n de "
    "textos\n",
    "\tsendrel-reco ....... reconoce ficheros de voz\n",

    // The flags file.
    "\n Para configurar el sistema de reconocimiento se utilizar recomienda utilizar un "
    "fichero\n",
    "de configuraci\xf3n que puede tener la siguiente estructura:\n",
    "- indica que la siguiente letra es un flag y a continuaci\xf3n viene su valor\n",
    "\tcualquier linea que no comienze por - se toma como un comentario\n",
    "La extensi\xf3n recomendada para este fichero es .flg\n",
    "Ejemplo de fichero de configuraci\xf3n\n",

    // An example flags file.
    "\n# reconocimiento de ordenes habladas con una gramatica\n",
    "-L 1\n",
    "-S 1\n",
    "-t 10\n",
    "-b 100\n",
    "-B 50\n",
    "-U -50\n",
    "-s 20\n",
    "-f 16\n",
    "-M modelos/modelo.cdhmm\n",
    "-u modelos/unidades.uni\n",
    "-v lenguaje/vocabulario.voc\n",
    "-g lenguaje/ordenes.jsgf\n",
    "-a\n",
    "-C 0\n",

    // The options.
    "\n\nFlags\n\n",
    "Opcion\t\t\t\t\t\tPor Defecto\n\n",
    "-c <F / S> tipo de transcripci\xf3n autom\xe1tica (F - fonemas, S - subfonemas) \n",
    "-v <fich vocab>   fichero vocabulario\n",
    "-u <fich unidades> fichero de unidades foneticas\n",
    "-M <fich modelos>   fichero de modelos\n",
    "-g <fich gram/'aisladas'/'forzada'>\tfichero gramatica o 'aisladas' para palabras "
    "aisladas o 'forzada' para reconocer forzadof\n",
    "-f <fmues> frecuencia de muestreo en kHz     16\n",
    "-T <periodo>\tPeriodo de trama (mseg) \t10\n",
    "-p <pre. coef>  Coef. de preenfasis     \t0.97\n",
    "-N <num. param> Numero de mel-cepstrum  \t12\n",
    "-w <long>\tLongitud de trama(mseg) \t25\n",
    "-U <umbral>\tUmbral de energia (dBmax)\t-50\n",
    "-b <beam>\tUmbral del beam-search  \t100\n",
    "-B <beam_pal>Umbral del beam entre palabras  50\n",
    "-S <penal.>\tPenal. modelo acustico    \t1\n",
    "-L <penal.>  Penal. modelos de lenguaje      1\n",
    "-o <orden>\tOrden del Analisis Parametrico\t24\n",
    "-W <inf-sup>\tBanda del analisis en Hz\t0-fs/2\n",
    "-j <alfa>\tDeformacion de frecuencia (tracto vocal)\t1\n",
    "-J <a1,a2..> Deformaciones probadas en cada frase (gana la mas verosimil)\n",
    "-z <ventaja> Verosimilitud por trama que otra deformacion de -J debe sacar a la de -j\t0\n",
    "-O <offset>\tOffset a restar a la voz\t0\n",
    "-s <num.tramas> Duracion del silencio\t20\n",
    "-m <coef.> Coef. memoria calculo cms         0.99\n",
    "-k <gamma> Coef. gamma sigmoide penal        0.5\n",
    "-K <coste> Coste maximo penalizacion estados 0\n",
    "-d <desp>  Desplazamiento sigmoide           10\n",
    "-l <penal> Penalizacion inserciones          0\n",
    "-x probabilidad estado= max(gaussianas)       OFF\n",
    "-I incluir modelo de silencio al final de palabra   OFF\n",
    "-P numero de tramas para realizar el backtracking parcial (def: 25)\n",
    "-R presentar reconocimientos parciales en pantalla\n",
    "-r desactivar la presentacion de resultados\n",
    "-F fichero de configuracion de flags (.flg)\n",
    "-D directorio donde guardar fichero parametros\n",
    "-q duracion maxima de la se\xf1"
    "al en el decodificador( seg.)(0 desactivado)    0\n",
    "-y se\xf1"
    "ales Big-Endian (formato SUN/SGI)\n",
    "-a se\xf1"
    "al de voz comprimida ley A\n",
    "-C tipo de entrada 0:muestras, 1:cepstrum+energ\xed"
    "a, 2:cepstrum+de+dcep+ddcep\n",
    "-A tipo de parametrizaci\xf3n 0:MFCC_OLD, 1:MFCC_ETSI, 2:ROOT_MFCC\r (0)\n",
    "-V utililizar VAD 0:no, 1:VAD_SIMPLE, 2:VAD_frecuencia\r  (0)\n",
    "-e exponente para la parametrizaci\xf3n ROOT_MFCC  (def: 0.1)\n",
    "-i realizar liftering del cepstrum (0 OFF, 1 rampa, 2 seno)\r (def. 0)\n",
    "-t n\xfamero de tramas de buffering inicial (def. 0)\n",
    "-H tiempo de hangOver en ms.(def. 500)\n",
    "-G medida de confianza ac\xfastica (fichero gramatica confianza)\n",
    "-E escuchar la frase reconocida\n",
    "-1 tipo dispositivo audio (0: tarjeta, 1: fichero\n",

    // Where the running cepstral mean starts from.
    "El fichero de inicializacion de la media del cepstrum se tiene que\n",
    "llamar cms.ini\n",
};

}  // namespace

// Uses fputs so the bytes go out unchanged, with no format parsing, newline or character set
// conversion; a terminal must expect Windows-1252 to show the accents. The loop takes its length
// from the array, so new entries need no count or end marker. analizar_opcion calls this for a
// bare -h and then reports success, so reco_lee_opci goes on to the remaining arguments; "-hx" is
// refused and prints no help. When reco_lee_opci has no arguments, it calls this and returns -1.
void imprimir_ayuda() {
  for (const char *linea : kAyuda) std::fputs(linea, stdout);
}

}  // namespace sendrel
