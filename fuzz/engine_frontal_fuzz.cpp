// Any bytes as a speech file (WAV header or raw samples) through the header reader and the whole
// front-end stream, with the parameterisation and a few options taken from the first bytes.
// Every observation must stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontal.h"
#include "frontal_wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t n) {
  if (n < 2) return 0;
  sendrel::Frontal::Config c;
  c.tipo_param = datos[0] % 3;
  static const float frecuencias[] = {8, 11, 16, 22};
  c.frec_muestreo = frecuencias[(datos[0] >> 2) % 4];
  c.liftering = (datos[0] >> 4) % 3;
  c.memoria_cms = (datos[0] & 0x40) ? 1.0f : 0.99f;
  c.num_param = 2 + datos[1] % 30;
  c.num_filtros = 1 + (datos[1] >> 3) % 40;
  c.offset = (datos[1] & 0x80) ? 1000 : 0;
  datos += 2;
  n -= 2;

  std::vector<short> muestras;
  sendrel::FormatoWav f;
  std::string error;
  if (sendrel::es_wav(datos, n)) {
    if (!sendrel::lee_cabecera_wav(datos, n, &f, &error)) return 0;
    if (f.inicio > n || f.bytes > n - f.inicio) std::abort();
    muestras = sendrel::muestras_16(datos + f.inicio, f.bytes, false);
  } else {
    muestras = sendrel::muestras_16(datos, n, (n & 1) != 0);
  }

  auto fr = sendrel::Frontal::crear(c, &error);
  if (!fr) return 0;
  const size_t l = fr->long_ventana(), s = fr->despl_trama();
  muestras.resize(std::max(muestras.size(), l), 0);
  std::vector<float> obs(fr->dimension());
  fr->reiniciar();
  fr->carga_inicio(muestras.data());
  for (size_t p = l - s; p + s <= muestras.size(); p += s) {
    fr->empujar(muestras.data() + p);
    fr->parametrizar();
    fr->completar(obs.data());
    for (float v : obs)
      if (!std::isfinite(v)) std::abort();
  }
  return 0;
}
