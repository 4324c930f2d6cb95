/*
 * Validates the analysis options, builds the chosen cepstral analyser with its buffers, and turns
 * blocks of samples into observations. Samples go through an optional low-pass filter and, in most
 * cases, a one-pole DC filter into a sliding frame; an analyser reduces the frame to a static
 * vector, and liftering, mean subtraction and the delta rings finish the job. Filters, frame and
 * rings carry state between calls, so blocks must arrive in order after a reset. The C entry
 * points create the object, publish its buffers in the context record and save the running means
 * on release.
 */
#include "captura.h"
#include "frontal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace sendrel {

namespace {

constexpr int kNumParamMax = 128;
constexpr int kFiltrosMax = 512;
constexpr int kVentanaMax = 16;

// Both values travel as doubles, so integer arguments need a %.0f style format. A format with one
// conversion ignores b, and text beyond 255 characters is cut.
std::string texto(const char *formato, double a, double b = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, formato, a, b);
  return buf;
}

}  // namespace

Frontal::Config Frontal::desde_opciones(const AnalisisInfo &a, const RecoFlags &f) {
  Config c;
  c.tipo_param = f.tipo_param;
  c.frec_muestreo = a.frec_muestreo;
  c.long_trama = f.long_trama;
  c.periodo_trama = f.periodo_trama;
  c.num_param = a.num_param;
  c.num_filtros = a.num_filtros;
  c.banda_inferior = a.banda_inferior;
  c.banda_superior = a.banda_superior;
  c.deformacion = a.deformacion;
  // The second condition keeps the read inside the fixed array even if the count in the record is
  // larger.
  for (int i = 0; i < a.num_deformaciones && i < SENDREL_MAX_DEFORMACIONES; ++i)
    c.deformaciones.push_back(a.deformaciones[i]);
  c.preenfasis = a.preenfasis;
  c.exponente_raiz = a.exponente_raiz;
  c.liftering = f.liftering;
  c.memoria_cms = a.memoria_cms;
  c.ventana_delta = a.ventana_delta;
  c.ventana_acel = a.ventana_acel;
  c.offset = a.offset;
  c.paso_bajo = a.paso_bajo;
  return c;
}

// cms_ receives raw pointers into media_ and var_, so those vectors must be declared before it in
// the class, as members are initialised in declaration order. n must be at least 2 for lifter_ to
// have an element.
Frontal::Frontal(const Config &c, int l, int s, int n)
    : c_(c), l_(l), s_(s), n_(n),
      senal_(l + 1, 0.0f), estatico_(n + 1, 0.0f), trabajo_(n, 0.0f),
      media_(2 * n + 1, 0.0f), var_(2 * n + 1, 0.0f), media_inicio_(2 * n + 1, 0.0f),
      var_inicio_(2 * n + 1, 0.0f), lifter_(n - 1, 1.0f),
      cms_(media_.data(), var_.data(), n - 1, c.memoria_cms),
      deltas_(n, c.ventana_delta, c.ventana_acel) {}

// Rejects bad options before the object exists: the analyser and the optional low-pass filter are
// built first as locals, so each early return frees whatever was already made. Only when nothing
// can be refused any more are they moved into the new Frontal.
std::unique_ptr<Frontal> Frontal::crear(const Config &c, std::string *error) {
  std::string e;
  if (c.tipo_param < MFCC_OLD || c.tipo_param > ROOT_MFCC) {
    *error = texto("    ERROR:   Tipo de parametrizacion no previsto: %.0f\n", c.tipo_param);
    return nullptr;
  }
  if (!std::isfinite(c.frec_muestreo) || c.frec_muestreo <= 0.0f || c.frec_muestreo > 1000.0f) {
    *error = texto("    ERROR:   Frecuencia de muestreo no valida: %g kHz\n", c.frec_muestreo);
    return nullptr;
  }
  if (c.ventana_delta < 1 || c.ventana_delta > kVentanaMax || c.ventana_acel < 1 ||
      c.ventana_acel > kVentanaMax) {
    *error = texto("    ERROR:   Ventanas de deltas no validas: %.0f y %.0f\n", c.ventana_delta,
                   c.ventana_acel);
    return nullptr;
  }
  if (!std::isfinite(c.memoria_cms) || c.memoria_cms < 0.0f) {
    *error = texto("    ERROR:   Memoria de la media del cepstrum no valida: %g\n", c.memoria_cms);
    return nullptr;
  }

  std::unique_ptr<MfccOld> old;
  std::vector<std::unique_ptr<MfccOld>> otras;
  std::unique_ptr<MfccEtsi> etsi;
  int l, s, n;
  if (c.tipo_param == MFCC_OLD) {
    // Frame length and shift in samples, from the products in single precision.
    const float lf = c.long_trama * c.frec_muestreo;
    // At 16 kHz, 25 ms and 10 ms give 400 and 160 samples; the casts below drop any fraction. The
    // range test is written as a negation so that NaN fails it, and sf <= lf keeps l - s from
    // going negative.
    const float sf = c.periodo_trama * c.frec_muestreo;
    if (!(lf >= 2.0f && lf <= 1e6f) || !(sf >= 1.0f && sf <= lf)) {
      *error = texto("    ERROR:   Longitud (%g) o desplazamiento (%g) de trama no validos\n", lf,
                     sf);
      return nullptr;
    }
    l = static_cast<int>(lf);
    s = static_cast<int>(sf);
    n = c.num_param;
    if (n < 2 || n > kNumParamMax) {
      *error = texto("    ERROR:   Numero de parametros no valido: %.0f\n", n);
      return nullptr;
    }
    if (c.num_filtros < 1 || c.num_filtros > kFiltrosMax) {
      *error = texto("    ERROR:   Numero de filtros no valido: %.0f\n", c.num_filtros);
      return nullptr;
    }
    if (!std::isfinite(c.preenfasis)) {
      *error = "    ERROR:   Coeficiente de preenfasis no valido\n";
      return nullptr;
    }
    // The rate is in kHz, so times 500 is half the sampling rate in Hz: 8000 for 16 kHz. An upper
    // limit of 0 skips the comparison with the lower one.
    if (!std::isfinite(c.banda_inferior) || !std::isfinite(c.banda_superior) ||
        c.banda_inferior < 0.0f || c.banda_superior < 0.0f ||
        (c.banda_superior > 0.0f && c.banda_superior <= c.banda_inferior) ||
        c.banda_superior > c.frec_muestreo * 500.0f ||
        c.banda_inferior >= c.frec_muestreo * 500.0f) {
      *error = texto("    ERROR:   Banda de analisis no valida: %g-%g Hz\n", c.banda_inferior,
                     c.banda_superior);
      return nullptr;
    }
    old = MfccOld::crear(l, c.frec_muestreo * 1000.0, c.num_filtros, n, c.preenfasis, &e,
                         c.banda_inferior, c.banda_superior, c.deformacion);
    if (!old) {
      *error = e;
      return nullptr;
    }
    // One bank per warp, in the order of c.deformaciones, so that index i means the same warp in
    // otras_ and alfas_. A single bank that cannot be built makes the whole creation fail.
    for (float alfa : c.deformaciones) {
      otras.push_back(MfccOld::crear(l, c.frec_muestreo * 1000.0, c.num_filtros, n, c.preenfasis,
                                     &e, c.banda_inferior, c.banda_superior, alfa));
      if (!otras.back()) {
        *error = e;
        return nullptr;
      }
    }
  } else {
    const bool raiz = c.tipo_param == ROOT_MFCC;
    if (raiz && !(std::isfinite(c.exponente_raiz) && c.exponente_raiz > 0.0f)) {
      *error = texto("    ERROR:   Exponente de ROOT_MFCC no valido: %g\n", c.exponente_raiz);
      return nullptr;
    }
    etsi = MfccEtsi::crear(c.frec_muestreo, raiz, c.exponente_raiz, &e);
    if (!etsi) {
      *error = e;
      return nullptr;
    }
    // Here the frame geometry comes from the analyser; long_trama, periodo_trama and num_param of
    // the configuration are not used.
    l = etsi->geom().long_ventana;
    s = etsi->geom().despl_trama;
    n = MfccEtsi::kNumParam;
  }

  std::unique_ptr<PasoBajo> paso_bajo;
  if (c.paso_bajo != 0.0f) {
    // The largest block is either the l - s samples of carga_inicio or the s samples of empujar:
    // for 400 and 160 that is 240. filtradas_ gets the same size.
    paso_bajo = PasoBajo::crear(c.paso_bajo, c.frec_muestreo * 1000.0, std::max(l - s, s), &e);
    if (!paso_bajo) {
      *error = e;
      return nullptr;
    }
  }

  std::unique_ptr<Frontal> f(new Frontal(c, l, s, n));
  if (paso_bajo) {
    f->filtradas_.assign(size_t(std::max(l - s, s)), 0.0f);
    f->paso_bajo_ = std::move(paso_bajo);
    if (old) f->sin_corte_.assign(size_t(l + 1), 0.0f);
  }
  f->old_ = std::move(old);
  // activa_ is a non-owning pointer that stays null for the ETSI types, so code using it must test
  // old_ first.
  f->activa_ = f->old_.get();
  if (f->old_) {
    f->otras_ = std::move(otras);
    f->alfas_ = c.deformaciones;
  }
  f->etsi_ = std::move(etsi);

  // Lifter weights over the P = N-1 cepstra: ramp sqrt(i+1), or sine (1 + ⌊P/2⌋·sin(iπ/(P-1)))/P.
  const int p = n - 1;
  // Starting at 1 means that weights below 1 never tighten the bound. With p = 12 the ramp reaches
  // sqrt(12), about 3.46, while the sine weights stay at or below 7/12 and leave the 1 in place.
  double lifter_max = 1.0;
  for (int i = 0; i < p; ++i) {
    if (c.liftering == 1) {
      f->lifter_[i] = static_cast<float>(std::sqrt(i + 1.0));
    } else if (c.liftering == 2) {
      // The test on p avoids dividing by zero when there is a single cepstrum.
      const double seno = p > 1 ? std::sin(i * 3.14159265358979323846 / (p - 1)) : 0.0;
      f->lifter_[i] = static_cast<float>((1.0 + (p / 2) * seno) / p);
    }
    if (c.liftering > 0) lifter_max = std::max(lifter_max, std::fabs(double(f->lifter_[i])));
  }

  // Bound of the cepstra (FRONTAL.md, "Bounds of the cepstra"). A sample is at most 32768 away
  // from the offset; the DC or offset filter at most doubles it (twice more for the unfiltered
  // start of MFCC_OLD: 4), pre-emphasis at most doubles it again, the window never raises it. A
  // spectral magnitude is at most L times that, a filter sums at most F/2+1 magnitudes.
  // The low-pass filter's output is at most the sum of its coefficients' magnitudes times the
  // largest sample.
  const double ganancia = f->paso_bajo_ ? f->paso_bajo_->ganancia_maxima() : 1.0;
  // The factor 8 is the 4 of the filter times the 2 of pre-emphasis. With no offset and no
  // low-pass filter this gives 262144.
  const double muestra = 8.0 * (32768.0 * ganancia + std::fabs(double(c.offset)));
  double cota;
  if (f->old_) {
    // For example, a 400-sample frame, a 512-point FFT and 24 filters give 257·400·262144, about
    // 2.7e10, whose logarithm is near 24. The bound is then about 166, or 333 after the margin
    // with no liftering.
    const double filtro = (f->old_->tamano_fft() / 2.0 + 1.0) * l * muestra;
    const int m = c.num_filtros;
    cota = std::sqrt(2.0 / m) * m * std::log(filtro);  // outputs are ln(max(sum, 1)) >= 0
  } else {
    const double filtro = (f->etsi_->geom().tamano_fft / 2.0 + 1.0) * l * muestra;
    const int m = MfccEtsi::kCanales;
    if (c.tipo_param == ROOT_MFCC)
      cota = m * std::pow(filtro, double(c.exponente_raiz)) / MfccEtsi::kDivisorRaiz;
    else
      cota = m * std::max(-MfccEtsi::kSuelo, std::log(filtro));
  }
  cota *= 2.0 * lifter_max;  // a margin of 2
  // A large root exponent can push the bound past the range of a float; that case, and NaN, which
  // fails the comparison, become infinity.
  f->cota_ = cota < 3e38 ? static_cast<float>(cota) : INFINITY;
  f->cms_.fijar_cota(f->cota_);
  return f;
}

// Must run before carga_inicio, or the new utterance would inherit filter memory and rings from
// the last one. The warp chosen by usar_deformacion and the low-pass switch are left as they are.
void Frontal::reiniciar() {
  // Copies into buffers sized at construction: nothing is allocated per utterance, and the
  // statistics keep their addresses (AnalisisInfo points at them).
  std::copy(media_.begin(), media_.end(), media_inicio_.begin());
  std::copy(var_.begin(), var_.end(), var_inicio_.begin());
  no_voz_ = 0;
  std::fill(senal_.begin(), senal_.end(), 0.0f);
  std::fill(estatico_.begin(), estatico_.end(), 0.0f);
  deltas_.reiniciar();
  x_ant_ = 0.0f;
  y_ant_ = 0.0f;
  previa_ = 0.0f;
  if (paso_bajo_) paso_bajo_->reiniciar();
  // The vector is empty unless MFCC_OLD runs with a low-pass filter, in which case this does
  // nothing.
  std::fill(sin_corte_.begin(), sin_corte_.end(), 0.0f);
  x_ant_sin_corte_ = 0.0f;
  y_ant_sin_corte_ = 0.0f;
}

// Needs an earlier reiniciar(): until then the saved copies hold the zeros of construction and
// would wipe the current statistics.
void Frontal::restaurar_cms() {
  std::copy(media_inicio_.begin(), media_inicio_.end(), media_.begin());
  std::copy(var_inicio_.begin(), var_inicio_.end(), var_.begin());
}

// The result lives in filtradas_ and is overwritten by the next call, so it must be consumed
// first. paso_bajo_ must exist and cuantas must fit the size set in crear.
const float *Frontal::paso_bajo(const short *muestras, int cuantas) {
  paso_bajo_->filtrar(muestras, cuantas, filtradas_.data());
  return filtradas_.data();
}

template <typename T>
void Frontal::filtrar(const T *muestras, int cuantas, float *destino, double polo,
                      float &x_ant_f, float &y_ant_f) {
  // With pole 0.999, zero memory and no offset, the inputs 100 and 100 give 100 and then 99.9: a
  // constant level decays away. The memories are passed by reference so that the cut and uncut
  // frames can each keep their own.
  double x_ant = x_ant_f, y_ant = y_ant_f;
  for (int i = 0; i < cuantas; ++i) {
    const double x = static_cast<double>(muestras[i]) - c_.offset;
    const double y = x - x_ant + polo * y_ant;
    destino[i] = static_cast<float>(y);
    x_ant = x;
    // Feeds back the rounded float rather than the double y, so the recursion continues
    // identically when empujar picks up the last output from the frame buffer.
    y_ant = destino[i];
  }
  x_ant_f = static_cast<float>(x_ant);
  y_ant_f = static_cast<float>(y_ant);
}

void Frontal::carga_inicio(const short *muestras) {
  // The samples go to the end of the frame because the first empujar shifts everything down by s_.
  // With 400 and 160 they are written at 160 to 399 and end up at 0 to 239. When l_ equals s_
  // there is nothing to load.
  float *dst = senal_.data() + s_;
  const int cuantas = l_ - s_;
  if (paso_bajo_activo()) {
    const float *x = paso_bajo(muestras, cuantas);
    if (old_) {
      for (int i = 0; i < cuantas; ++i) {
        dst[i] = static_cast<float>(static_cast<double>(x[i]) - c_.offset);
        sin_corte_[size_t(s_ + i)] = static_cast<float>(static_cast<double>(muestras[i]) - c_.offset);
      }
    } else {
      filtrar(x, cuantas, dst, kPoloDcEtsi, x_ant_, y_ant_);
    }
  } else if (old_) {
    for (int i = 0; i < cuantas; ++i)
      dst[i] = static_cast<float>(static_cast<double>(muestras[i]) - c_.offset);
  } else {
    filtrar(muestras, cuantas, dst, kPoloDcEtsi, x_ant_, y_ant_);
  }
}

void Frontal::empujar(const short *muestras) {
  float *s = senal_.data();
  const int queda = l_ - s_;
  // Must be read before the shift overwrites it: the next frame starts at s[s_], so this is the
  // sample just before it.
  previa_ = s[s_ - 1];
  // Source and destination may overlap; copying forwards is valid because the destination starts
  // earlier.
  std::copy(s + s_, s + l_, s);
  // The filter's previous output is the sample just before the new ones in the frame: on the
  // first frame of MFCC_OLD that is the last of the unfiltered first samples.
  if (queda > 0) y_ant_ = s[queda - 1];
  const double polo = old_ ? kPoloDcOld : kPoloDcEtsi;
  if (paso_bajo_activo()) {
    filtrar(paso_bajo(muestras, s_), s_, s + queda, polo, x_ant_, y_ant_);
    if (old_) {  // the same frame uncut, with its own filter memory
      float *u = sin_corte_.data();
      std::copy(u + s_, u + l_, u);
      if (queda > 0) y_ant_sin_corte_ = u[queda - 1];
      // Filters the raw samples again with the same pole, so the two frames differ only by the
      // low-pass filter.
      filtrar(muestras, s_, u + queda, polo, x_ant_sin_corte_, y_ant_sin_corte_);
    }
  } else {
    filtrar(muestras, s_, s + queda, polo, x_ant_, y_ant_);
  }
}

float Frontal::c2_sin_corte() {
  // With n_ below 3 there is no second cepstrum to recompute. The fallback reads the result of the
  // last parametrizar(), so that must have run for this frame.
  if (!paso_bajo_activo() || !old_ || n_ < 3) return estatico_[1];
  return activa_->segundo_cepstro(sin_corte_.data());
}

void Frontal::usar_deformacion(int i) {
  if (!old_) return;
  // An index out of range on either side, not just -1, selects the base bank.
  activa_ = i >= 0 && i < num_deformaciones() ? otras_[i].get() : old_.get();
}

void Frontal::parametrizar() {
  if (old_)
    activa_->calcular(senal_.data(), estatico_.data());
  else
    etsi_->calcular(senal_.data(), previa_, estatico_.data());
}

void Frontal::completar(float *observacion) { completar_con(estatico_.data(), observacion); }

void Frontal::completar_con(const float *estatico, float *observacion) {
  // Works in trabajo_, so the caller's vector, often estatico_ itself, keeps its values before
  // liftering.
  float *t = trabajo_.data();
  const int p = n_ - 1;
  if (c_.liftering > 0)
    for (int i = 0; i < p; ++i) t[i] = estatico[i] * lifter_[i];
  else
    std::copy(estatico, estatico + p, t);
  // The energy term takes no lifter weight, and cms_ was built for n_ - 1 values.
  t[p] = estatico[p];
  // A vector refused by the running mean is only counted; it still enters the delta rings, so an
  // observation is written for every call and the timing of the stream holds.
  if (!cms_.aplicar(t, t)) ++no_voz_;
  deltas_.empujar(t, observacion);
}

// Reads the bank active now: after usar_deformacion, run parametrizar() before asking for the
// energy or the filter outputs.
double Frontal::energia() const { return old_ ? activa_->energia() : etsi_->energia(); }

const float *Frontal::salidas_filtros() const {
  return old_ ? activa_->salidas_filtros() : nullptr;
}

// old_ can answer for every warp because all banks are built with the same filter count.
int Frontal::num_filtros() const { return old_ ? old_->num_filtros() : 0; }

Frontal *frontal_de(const RecoInfo *ri) {
  if (!ri || !ri->analisis) return nullptr;
  return static_cast<Frontal *>(ri->analisis->parametrizacion);
}

}  // namespace sendrel

namespace {

// Clears the record's pointers along with the object because they point into its buffers. Deleting
// a null front-end does nothing, so it can be called on a record that has none.
void soltar_frontal(AnalisisInfo *a) {
  delete static_cast<sendrel::Frontal *>(a->parametrizacion);
  a->parametrizacion = nullptr;
  a->senal = nullptr;
  a->vector_estatico = nullptr;
  a->media_cms = nullptr;
  a->var_cms = nullptr;
  a->lifter = nullptr;
}

}  // namespace

extern "C" {

SENDREL_API int reco_ini_anal(RecoInfo *ri) try {
  using sendrel::Frontal;
  if (!ri || !ri->analisis || !ri->flags) return -1;
  AnalisisInfo *a = ri->analisis;
  // A second call sets everything up again from the options and cms.ini; the ring of silence
  // frames is only extended once.
  const bool primera_vez = a->parametrizacion == nullptr;
  if (!primera_vez) soltar_frontal(a);

  try {
    std::string error;
    // f owns the front-end until release(), so the error returns below destroy it and leave the
    // record's pointers null.
    std::unique_ptr<Frontal> f = Frontal::crear(Frontal::desde_opciones(*a, *ri->flags), &error);
    if (!f) {
      std::fputs(error.c_str(), stdout);
      return -1;
    }
    const int n = f->num_param();
    int d = 3 * n - 2;
    if (ri->modelos && ri->unidades && ri->unidades->num_modelos > 0) {
      // Models fix the dimension the recogniser expects, so a mismatch is refused here: with n =
      // 13 they must have 37 values.
      d = ri->modelos[0].dimension;
      if (d != 3 * n - 2) {
        std::printf("    ERROR:   Los modelos tienen dimension %d y la parametrizacion da %d\n", d,
                    3 * n - 2);
        return -1;
      }
    }
    // Must follow crear, which supplies both the arrays to fill and the bound passed along with
    // them.
    sendrel::lee_cms(sendrel::ruta_cms(), f->media_cms(), f->var_cms(), f->bloque_cms(),
                      f->cota_cepstro());
    if (!f->resta_media())
      std::printf("No se utiliza la sustracci\xc1n de la media del cepstrum\n");

    // Writes back the values really in use, since the ETSI types may replace the requested
    // parameter count, length and shift.
    a->num_param = n;
    a->long_ventana = f->long_ventana();
    a->despl_trama = f->despl_trama();
    a->dimension = d;
    a->senal = const_cast<float *>(f->senal());
    a->vector_estatico = const_cast<float *>(f->vector_estatico());
    a->media_cms = f->media_cms();
    a->var_cms = f->var_cms();
    a->lifter = f->lifter();
    a->parametrizacion = f.release();
    if (primera_vez) a->tramas_silencio += ri->flags->tramas_buffer;
    return 1;
  } catch (const std::bad_alloc &) {
    std::printf("    ERROR:   Memory allocation error occured!\r\n");
    return -1;
  }
}
SENDREL_CAPTURA("reco_ini_anal", -1)

SENDREL_API int free_speech(RecoInfo *ri) try {
  if (!ri || !ri->analisis) return 1;
  AnalisisInfo *a = ri->analisis;
  // The statistics must be written before soltar_frontal destroys the arrays that hold them.
  if (sendrel::Frontal *f = sendrel::frontal_de(ri))
    sendrel::escribe_cms(sendrel::ruta_cms(), f->media_cms(), f->var_cms(), f->bloque_cms(),
                          f->cota_cepstro());
  soltar_frontal(a);
  // Devices a client left open go with the record that holds them (closing a closed one is
  // harmless).
  Audio_Close_In_WIN32(&a->dispositivo_entrada);
  Audio_Close_Out_WIN32(&a->dispositivo_salida);
  // std::free runs no destructors, so the front-end has to be deleted beforehand. Clearing the
  // pointer afterwards makes a second call return 1 at once.
  std::free(a);
  ri->analisis = nullptr;
  return 1;
}
SENDREL_CAPTURA("free_speech", -1)

}  // extern "C"
