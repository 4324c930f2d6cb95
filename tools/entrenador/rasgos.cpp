/*
 * Produces observation matrices, either by running the recogniser's front-end over audio or by
 * rebuilding them from a parameter file, and keeps the analysis options beside the models. Audio
 * goes through the front-end twice: one pass averages the cepstra, the other starts from that
 * average and fills the observations. The options file holds only what differs from the default,
 * so its absence is a normal state for both writer and reader.
 */
#include "rasgos.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "interno_uv.h"

#include <cmath>

#include "flags.h"
#include "frontal.h"
#include "ruta_nativa.h"

namespace entrenador {
namespace {

sendrel::Frontal::Config configuracion(float memoria, const Banda &banda) {
  sendrel::Frontal::Config c;  // MFCC_OLD, 16 kHz, 25/10 ms, 13 parameters, 24 filters
  c.tipo_param = sendrel::MFCC_OLD;
  c.num_param = 13;
  c.memoria_cms = memoria;
  c.banda_inferior = banda.inferior;
  c.banda_superior = banda.superior;
  c.num_filtros = banda.filtros;
  c.deformacion = banda.deformacion;
  return c;
}

// Runs the stream over the whole utterance; `por_trama` sees the front-end after each frame.
template <typename F>
int recorrer(sendrel::Frontal &fe, const std::vector<int16_t> &x, F por_trama) {
  // Frames are whole windows only, and leftover samples at the end are dropped. With 400-sample
  // windows every 160, p starts at 240, so the first push completes samples 0 to 399; 16000
  // samples give 98 frames and 399 give none.
  const int l = fe.long_ventana(), s = fe.despl_trama();
  if (static_cast<int>(x.size()) < l) return 0;
  fe.reiniciar();
  fe.carga_inicio(x.data());
  int tramas = 0;
  for (size_t p = l - s; p + s <= x.size(); p += s) {
    fe.empujar(x.data() + p);
    fe.parametrizar();
    por_trama(fe);
    ++tramas;
  }
  return tramas;
}

}  // namespace

bool calcular_rasgos(const Audio &audio, Rasgos &r, std::string &error, const Banda &banda) {
  r = Rasgos{};
  if (audio.frecuencia != 16000) {
    error = "se esperan 16000 muestras por segundo, no " + std::to_string(audio.frecuencia);
    return false;
  }
  std::string err;
  auto previo = sendrel::Frontal::crear(configuracion(1.0f, banda), &err);
  // Differs from the first front-end only in the mean's memory, so both passes cut the same n
  // frames and the second cannot write past the n rows reserved in obs.
  auto fe = sendrel::Frontal::crear(configuracion(0.99f, banda), &err);
  if (!previo || !fe || fe->dimension() != kDim) {
    error = "no se puede preparar el analisis: " + err;
    return false;
  }
  // Warm start of the running mean: the mean of this utterance's raw cepstra.
  const int ncep = fe->num_param() - 1;
  std::vector<double> media(ncep, 0.0);
  const int n = recorrer(*previo, audio.muestras, [&](sendrel::Frontal &f) {
    for (int k = 0; k < ncep; ++k) media[k] += f.vector_estatico()[k];
  });
  if (n < 10) {
    error = "enunciado demasiado corto";
    return false;
  }
  // Set before recorrer calls reiniciar, so the warm start relies on reiniciar leaving this mean
  // in place.
  for (int k = 0; k < ncep; ++k) fe->media_cms()[k] = static_cast<float>(media[k] / n);

  r.obs.resize(static_cast<size_t>(n) * kDim);
  std::vector<float> energia;
  energia.reserve(n);
  int t = 0;
  bool finito = true;
  recorrer(*fe, audio.muestras, [&](sendrel::Frontal &f) {
    float *o = r.obs.data() + static_cast<size_t>(t) * kDim;
    f.completar(o);
    for (int d = 0; d < kDim; ++d) {
      // The magnitude limit catches huge values that are still finite, which isfinite alone would
      // let through.
      if (!std::isfinite(o[d]) || std::fabs(o[d]) > 1e4f) finito = false;
    }
    // Adding 1 keeps the logarithm finite at zero energy, which gives 0 dB; an energy of 999 gives
    // 30 dB.
    energia.push_back(static_cast<float>(10.0 * std::log10(f.energia() + 1.0)));
    ++t;
  });
  if (!finito) {
    // Digital silence gives a log energy of -1e10 and deltas to match; such audio would
    // wreck every variance it touches.
    error = "valores no finitos (silencio digital?)";
    return false;
  }
  // The observation describes the frame two steps back (centre of the delta window).
  r.energia.resize(n);
  // Observations 0, 1 and 2 all take the energy of frame 0; observation 5 takes that of frame 3.
  for (int i = 0; i < n; ++i) r.energia[i] = energia[std::max(0, i - 2)];
  r.tramas = n;
  return true;
}

// Fills r only once the file has passed both checks, so a refused file leaves it untouched,
// whereas calcular_rasgos clears it at the start.
bool leer_parametros(const std::string &ruta, Rasgos &r, std::string &error) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    error = "no se puede abrir " + ruta;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int n = 0;
  std::vector<float> estaticos;
  if (vesquil::analiza_parametros(bytes, n, estaticos) != VESQUIL_OK) {
    error = "fichero de parametros no valido: " + ruta;
    return false;
  }
  // n static values make 3n - 2 observation values, so 13 are needed for 37; the message inverts
  // this as (37 + 2) / 3.
  if (3 * n - 2 != kDim) {
    error = ruta + ": " + std::to_string(n) + " parametros por trama, los modelos esperan " +
            std::to_string((kDim + 2) / 3);
    return false;
  }
  r.tramas = static_cast<int>(estaticos.size() / n);
  r.obs.assign(static_cast<size_t>(r.tramas) * kDim, 0.0f);
  r.energia.assign(r.tramas, 0.0f);
  vesquil::reconstruye_observaciones(estaticos.data(), r.tramas, n, true, r.obs.data(),
                                     r.energia.data());
  return true;
}

// The analysis a model folder was trained on, as recogniser options (none: the default).
constexpr const char *kAnalisis = "/analisis.flg";

bool escribe_analisis(const std::string &carpeta, const Banda &b, std::string &error) {
  const std::string ruta = carpeta + kAnalisis;
  // The warp plays no part here and is not written. Removing the file matters when a folder is
  // reused: lee_analisis would otherwise apply the previous models' options.
  if (b.inferior == 0 && b.superior == 0 && b.filtros == Banda{}.filtros) {
    std::remove(ruta.c_str());
    return true;
  }
  char texto[96];
  int n = 0;
  // Each option gets its own line, and n is where the next one is appended: a 300-3400 band with
  // 16 filters gives two lines, the default band with 16 filters just "-o 16".
  if (b.inferior != 0 || b.superior != 0)
    n += std::snprintf(texto + n, sizeof texto - size_t(n), "-W%g-%g\r\n", double(b.inferior),
                       double(b.superior));
  if (b.filtros != Banda{}.filtros)
    n += std::snprintf(texto + n, sizeof texto - size_t(n), "-o %d\r\n", b.filtros);
  FILE *f = sendrel::abrir_fichero(ruta.c_str(), "wb");
  const bool ok = f && std::fputs(texto, f) >= 0;
  // fclose runs even when fputs failed, so the handle is released, and its result reports buffered
  // data that could not be written.
  if (!f || std::fclose(f) != 0 || !ok) {
    error = "no se puede escribir " + ruta;
    return false;
  }
  return true;
}

bool lee_analisis(const std::string &carpeta, Banda &b, std::string &error) {
  const std::string ruta = carpeta + kAnalisis;
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return true;
  bool ok = true;
  // getline leaves the carriage return that the writer puts before each newline, hence the
  // trimming. Options are stored in b as they are read, so a bad later line fails with the earlier
  // ones already applied.
  for (std::string l; ok && std::getline(f, l);) {
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
    if (l.empty()) continue;
    if (l.rfind("-W", 0) == 0) {
      ok = sendrel::lee_banda(l.c_str() + 2, &b.inferior, &b.superior);
    } else if (l.rfind("-o", 0) == 0) {
      char *fin = nullptr;
      const long v = std::strtol(l.c_str() + 2, &fin, 10);
      // strtol skips the space after "-o" and yields 0 when no number follows, which the lower
      // limit of 4 rejects.
      ok = fin && !*fin && v >= 4 && v <= 64;
      if (ok) b.filtros = int(v);
    } else {
      ok = false;
    }
  }
  if (!ok) error = ruta + ": opcion de analisis no valida";
  return ok;
}

}  // namespace entrenador
