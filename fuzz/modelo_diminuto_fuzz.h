// The tiny acoustic model of the whole-recognition fuzz targets: silence ("S", "#") and two
// "vowels" a and o far apart, one state of two Gaussians each, 37-value observations, every
// variance `varianza`. Its units file is "S S\n# #\na a\no o\n".
#ifndef ZUVELA_FUZZ_MODELO_DIMINUTO_H
#define ZUVELA_FUZZ_MODELO_DIMINUTO_H

#include <sstream>
#include <string>

inline std::string modelo_diminuto_fuzz(float varianza) {
  std::ostringstream m;
  const char *nombres[] = {"S", "#", "a", "o"};
  const float medias[] = {0, 0, 3, -3};
  m << "CDHMM 1\nDIMENSION 37\nMODELOS 4\n";
  for (int u = 0; u < 4; ++u) {
    m << "UNIDAD " << nombres[u] << "\nTRANS 1\n0.7\nESTADO 0\nMEZCLAS 2\nPESOS_C 0.5 0.5\nMEDIAS_C";
    for (int k = 0; k < 74; ++k) m << ' ' << medias[u] + (k >= 37 ? 0.5f : 0.0f);
    m << "\nVAR_C";
    for (int k = 0; k < 74; ++k) m << ' ' << varianza;
    m << "\n";
  }
  return m.str();
}

#endif
