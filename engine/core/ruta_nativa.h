// Paths in flags files, vocabularies and grammars are written the Windows way
// (".\cosas\modelo_Tesu.cdhmm"). Every file the engine opens goes through here, so that
// content written on Windows works unchanged.
#ifndef SENDREL_RUTA_NATIVA_H
#define SENDREL_RUTA_NATIVA_H

#include <cstdio>
#include <string>

namespace sendrel {

// The path with every '\' turned into '/'.
std::string ruta_nativa(const char *ruta);

// fopen of ruta_nativa(ruta); null for a null or empty path.
std::FILE *abrir_fichero(const char *ruta, const char *modo);

}  // namespace sendrel

#endif
