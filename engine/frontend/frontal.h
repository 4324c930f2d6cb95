// The signal front-end as a stream: 16-bit samples in, one observation of 3N-2 values per frame
// out. Built once by reco_ini_anal with every table it needs (window, mel bins and weights, DCT,
// lifter, FFT twiddles); after that nothing is allocated per frame.
//
// Per utterance (the recognition loop drives it; see FRONTAL.md):
//   reiniciar()              rings, filter memories and the frame back to zero (CMS persists)
//   carga_inicio(L-S)       the first L-S samples of the utterance
//   per frame:
//     empujar(S samples)     DC removal (MFCC_OLD) or offset compensation (MFCC_ETSI, ROOT_MFCC)
//     parametrizar()         the static vector (vector_estatico) + frame energy and filter outputs
//     ... voice-activity decision on senal()/energia()/salidas_filtros() ...
//     completar(obs)         liftering, running mean, deltas -> D values into obs
// With input type 1 (static vectors supplied from outside) completar_con(v, obs) replaces the
// three per-frame steps; with type 2 the observation is supplied whole and the front-end is idle.
//
// Ownership: the Frontal owns the buffers that AnalisisInfo points at (senal, vector_estatico,
// media_cms, var_cms, lifter) and lives in AnalisisInfo::parametrizacion until free_speech.
// Threading: one utterance at a time, on the thread that runs the recognition.
#ifndef SENDREL_FRONTAL_H
#define SENDREL_FRONTAL_H

#include <memory>
#include <string>
#include <vector>

#include "cms.h"
#include "deltas.h"
#include "mfcc_etsi.h"
#include "mfcc_old.h"
#include "paso_bajo.h"
#include "sendrel.h"

namespace sendrel {

enum TipoParam { MFCC_OLD = 0, MFCC_ETSI = 1, ROOT_MFCC = 2 };

// The DC-removal filter of MFCC_OLD (y[n] = x[n] - x[n-1] + 0.99899·y[n-1]) and the offset
// compensation of the ETSI front-end (0.999).
constexpr double kPoloDcOld = 0.99899;
constexpr double kPoloDcEtsi = 0.999;

class Frontal {
 public:
  // Everything the front-end takes from the options. desde_opciones() reads them from the
  // context records (num_param as given; MFCC_ETSI and ROOT_MFCC use 13 whatever it says).
  struct Config {
    int tipo_param = MFCC_OLD;
    float frec_muestreo = 16;  // kHz
    float long_trama = 25;     // ms (MFCC_OLD)
    float periodo_trama = 10;  // ms (MFCC_OLD)
    int num_param = 13;
    int num_filtros = 24;
    float banda_inferior = 0;  // Hz covered by the mel filters of MFCC_OLD; 0 and 0: 0 to fs/2
    float banda_superior = 0;
    float deformacion = 1;     // vocal-tract-length warp of the mel filter centres (MFCC_OLD)
    // Other warps the recogniser may try on an utterance (MFCC_OLD; -J): their filter banks are
    // built once here, usar_deformacion switches between them.
    std::vector<float> deformaciones;
    float preenfasis = 0.97f;
    float exponente_raiz = 0.1f;
    int liftering = 0;
    float memoria_cms = 0.99f;
    int ventana_delta = 2;
    int ventana_acel = 1;
    int offset = 0;
    float paso_bajo = 0;       // Hz: the samples' low-pass cut (PasoBajo); 0: none
  };
  static Config desde_opciones(const AnalisisInfo &a, const RecoFlags &f);

  // Null, with the message to print in `error`, when the options cannot be analysed. The CMS
  // statistics start at zero (cms.ini is read by reco_ini_anal).
  static std::unique_ptr<Frontal> crear(const Config &c, std::string *error);

  int tipo() const { return c_.tipo_param; }
  int long_ventana() const { return l_; }  // L
  int despl_trama() const { return s_; }   // S
  int num_param() const { return n_; }     // N
  int dimension() const { return 3 * n_ - 2; }
  bool resta_media() const { return cms_.activa(); }

  // Start of an utterance. The CMS statistics persist, but reiniciar() notes them so that an
  // utterance whose input was not speech can leave them as they were (restaurar_cms).
  void reiniciar();
  // The first L-S samples of the utterance: MFCC_OLD places them (minus the offset) unfiltered
  // at the end of the frame; the others send them through their offset filter.
  void carga_inicio(const short *muestras);
  // S new samples (the offset is subtracted from every one).
  void empujar(const short *muestras);
  void parametrizar();
  void completar(float *observacion);
  void completar_con(const float *estatico, float *observacion);

  // The L samples of the frame after DC removal / offset compensation.
  const float *senal() const { return senal_.data(); }
  // The S newest filtered samples (for playback).
  const float *nuevas() const { return senal_.data() + (l_ - s_); }
  // The static vector as the parameterisation produced it (before liftering and CMS).
  const float *vector_estatico() const { return estatico_.data(); }
  // The warps of Config::deformaciones; usar_deformacion(i) analyses the next frames with warp
  // i, usar_deformacion(-1) with Config::deformacion again. Nothing is allocated.
  // The low-pass filter of Config::paso_bajo on the next utterances (true) or not; without one,
  // nothing. It is on from the start.
  void usar_paso_bajo(bool usar) { paso_bajo_activo_ = usar; }
  bool paso_bajo_activo() const { return paso_bajo_ && paso_bajo_activo_; }
  // The second cepstrum of the current frame as it would be without the low-pass filter, for
  // the band's test (MFCC_OLD: the frame is kept uncut beside the cut one and its c2 computed
  // again, the frame's own analysis untouched; otherwise, or with the filter off, the static
  // vector's own).
  float c2_sin_corte();
  int num_deformaciones() const { return static_cast<int>(alfas_.size()); }
  float deformacion(int i) const { return i < 0 ? c_.deformacion : alfas_[i]; }
  void usar_deformacion(int i);

  // Σ s² over the frame.
  double energia() const;
  // MFCC_OLD: ln(max(p,1)) of the M mel filters (index 0 = filter 1); null otherwise.
  const float *salidas_filtros() const;
  int num_filtros() const;

  // The largest magnitude a mean-subtracted value (a liftered cepstrum) can have for any 16-bit
  // signal with this configuration, with a margin of 2: see FRONTAL.md, "Bounds of the cepstra".
  float cota_cepstro() const { return cota_; }

  // Vectors given to completar / completar_con since reiniciar() that speech cannot produce
  // (cms.h): they did not move the running mean.
  int tramas_no_voz() const { return no_voz_; }
  // The CMS statistics back to what they were at reiniciar().
  void restaurar_cms();

  float *media_cms() { return media_.data(); }  // 2N+1 values, first 2N-2 = cms.ini
  float *var_cms() { return var_.data(); }
  float *lifter() { return lifter_.data(); }    // N-1 weights
  int bloque_cms() const { return 2 * n_ - 2; }

 private:
  Frontal(const Config &c, int l, int s, int n);
  template <typename T>
  void filtrar(const T *muestras, int cuantas, float *destino, double polo, float &x_ant,
               float &y_ant);
  // The samples through the low-pass filter when there is one, into filtradas_.
  const float *paso_bajo(const short *muestras, int cuantas);

  Config c_;
  int l_, s_, n_;
  std::unique_ptr<MfccOld> old_;
  std::vector<std::unique_ptr<MfccOld>> otras_;  // one per warp of Config::deformaciones
  std::vector<float> alfas_;
  MfccOld *activa_ = nullptr;                    // old_ or one of otras_
  std::unique_ptr<MfccEtsi> etsi_;
  std::unique_ptr<PasoBajo> paso_bajo_;  // null without -X
  std::vector<float> filtradas_;         // a call's samples through it
  bool paso_bajo_activo_ = true;
  std::vector<float> sin_corte_;          // L+1: the frame without the low-pass filter (MFCC_OLD)
  float x_ant_sin_corte_ = 0.0f, y_ant_sin_corte_ = 0.0f;
  std::vector<float> senal_;     // L+1
  std::vector<float> estatico_;  // N+1
  std::vector<float> trabajo_;   // N: liftered, mean-subtracted
  std::vector<float> media_, var_;  // 2N+1
  std::vector<float> media_inicio_, var_inicio_;  // the same at reiniciar()
  float cota_ = 0.0f;
  int no_voz_ = 0;
  std::vector<float> lifter_;    // N-1
  RestaMedia cms_;
  Deltas deltas_;
  float x_ant_ = 0.0f;    // last input sample of the filter
  float y_ant_ = 0.0f;    // last output of the filter
  float previa_ = 0.0f;   // sample before the frame (ETSI pre-emphasis)
};

// The front-end of a context (null before reco_ini_anal or after a failed one).
Frontal *frontal_de(const RecoInfo *ri);

}  // namespace sendrel

#endif
