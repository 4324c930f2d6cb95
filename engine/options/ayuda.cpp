// The engine's help text (option -h, or reco_lee_opci with no arguments). Text is
// Windows-1252, so accented letters are written as byte escapes; an escape followed by a
// letter that is also a hex digit is split into two literals ("\xed" "a").
#include <cstdio>

#include "flags.h"

namespace sendrel {

namespace {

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

    // The options: their lines come from the option table.
    "\n\nFlags\n\n",
    "Opcion\t\t\t\t\t\tPor Defecto\n\n",
};

const char *const kAyudaFinal[] = {
    // Where the running cepstral mean starts from.
    "El fichero de inicializacion de la media del cepstrum se tiene que\n",
    "llamar cms.ini\n",
};

}  // namespace

void imprimir_ayuda() {
  for (const char *linea : kAyuda) std::fputs(linea, stdout);
  size_t n = 0;
  const Opcion *opciones = tabla_opciones(&n);
  for (size_t i = 0; i < n; ++i)
    if (opciones[i].ayuda) std::fputs(opciones[i].ayuda, stdout);
  for (const char *linea : kAyudaFinal) std::fputs(linea, stdout);
}

}  // namespace sendrel
