// reco_preproc_texto, reco_num2texto and the readings of number words on arbitrary bytes, with
// an exceptions dictionary taken from the input too: the part before the first byte 0x01 is
// the dictionary, the rest the text. No input may hang the passes, overflow a buffer or let
// the text grow without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "normalizacion.h"
#include "callar_errores_fuzz.h"
#include "sendrel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  const std::string todo(reinterpret_cast<const char *>(datos), n);
  const std::size_t corte = todo.find('\x01');
  const std::string dic = corte == std::string::npos ? std::string() : todo.substr(0, corte);
  const std::string texto = corte == std::string::npos ? todo : todo.substr(corte + 1);
  const std::string c_texto(texto.c_str()); // up to the first NUL, as the exports see it

  using namespace sendrel::norma;
  Diccionario d;
  interpretar_diccionario(dic, d);
  for (int modo : {0, 1}) {
    std::string s;
    preprocesar(c_texto, modo, d, s);
    // growth is bounded: dictionary work stops past 20 times the text plus 4 KiB, and spelling
    // out numbers multiplies that by at most about eleven
    const std::size_t tope = tope_para(c_texto.size() * 2); // the filter may double the text
    if (s.size() > 12 * (3 * tope + 2 * dic.size()) + 4096) std::abort();
  }

  // the exports with a buffer that is exactly as large as they say: no byte written past it
  std::vector<char> salida(c_texto.size() * 4 + 16);
  reco_preproc_texto(c_texto.c_str(), salida.data(), static_cast<int>(salida.size()), 0);
  std::vector<char> en_sitio(c_texto.begin(), c_texto.end());
  en_sitio.resize(c_texto.size() * 2 + 1, '\0');
  reco_num2texto(en_sitio.data(), static_cast<int>(en_sitio.size()));

  reco_text2numero(c_texto.c_str());
  reco_text2digito(c_texto.c_str());
  reco_text2decimal(c_texto.c_str());
  char digitos[16] = "";
  reco_text2digito_c(c_texto.c_str(), digitos, sizeof digitos);
  return 0;
}
