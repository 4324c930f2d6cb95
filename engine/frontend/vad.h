// Voice-activity detection and the end-of-utterance gate of the frame loop.
//
// Two detectors classify each frame: VAD_SIMPLE on the energy of the analysed frame, and
// VAD_frecuencia on the mel filter outputs of MFCC_OLD with a threshold learnt from the first
// three frames (noise floor plus -U dB) that relaxes during quiet frames. Each answers 1 for speech
// (or a pause short enough to belong to it) and 0 otherwise. All state is per utterance, except the
// dB threshold, which lives in AnalisisInfo and is zeroed when the input is opened.
#ifndef SENDREL_VAD_H
#define SENDREL_VAD_H

#include "sendrel.h"

namespace sendrel {

enum TipoVad { VAD_NINGUNO = 0, VAD_SIMPLE = 1, VAD_FRECUENCIA = 2 };

struct EstadoVad {
  int esperando = 1;        // no speech found yet
  int voz_iniciada = 0;     // the detector has seen the start of speech
  int tramas_sin_voz = 0;   // learning frames, then unvoiced frames since the last voiced one
  int trama_sonora = 0;     // the current frame is above the threshold
  int contador_voz = 0;     // VAD_frecuencia: voiced frames of the run that may start speech
  int hueco = 0;            // VAD_frecuencia: unvoiced frames in a row inside that run
  int tramas_desde_voz = 0; // frames since the detector last answered "speech"
  double acumulador = 0;    // VAD_frecuencia: noise energy of the learning frames
};

// Energy in dB of the mean power of n samples; -1e10 for (near) digital silence.
double energia_db(const float *s, int n);

// VAD_SIMPLE on the L samples of the analysed frame (after DC removal).
int vad_simple(EstadoVad &e, float &umbral_vad, float umbral_energia, int tramas_silencio,
               const float *senal, int L);

// VAD_frecuencia on the M logged mel filter outputs (ln(max(p,1))) of MFCC_OLD, index 0 = filter 1.
int vad_frecuencia(EstadoVad &e, float &umbral_vad, float umbral_energia, int tramas_silencio,
                   const float *filtros_log, int M);

}  // namespace sendrel

#endif
