/*
 * vesquil.h: the exported C interface of the utterance verifier Vesquil.
 *
 * Vesquil checks a sentence that the recogniser has already returned against the speech it
 * came from: it rebuilds the observation vectors from the parameter file the recogniser wrote,
 * aligns the whole utterance to the sentence (forced Viterbi alignment) to find the word
 * boundaries, and scores every word and every phone. A phone's score says by how much its own
 * model explains its frames better than the best of all the other phones (negative: another
 * phone fits better, and its name is given).
 *
 * Ownership: the caller allocates the ContextoUV record (zero-filled) and keeps it from
 * inicializa_UV to libera_UV; the library allocates, owns and releases everything that hangs
 * off it. The result of a verification is released with libera_resultado (or, if the caller
 * never does, by the next calcula_confidencia or by libera_UV).
 *
 * Threading: one context serves one call at a time; different contexts may be used from
 * different threads.
 *
 * Return codes: 0 success; 601 units file, 602 flags file, 603 model set -h, 604 model set -s,
 * 605 verification vocabulary, 606 phone indices of the vocabulary (inicializa_UV) or forced
 * alignment (calcula_confidencia), 607 sentence file, 608 parameter list or parameter file,
 * 609 word or phone scoring. Messages are printed on standard output.
 *
 * Likelihoods are natural logarithms, transitions base-10 logarithms. All text is
 * Windows-1252.
 */
#ifndef VESQUIL_H
#define VESQUIL_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VESQUIL_CONSTRUYENDO)
#define VESQUIL_API __attribute__((visibility("default")))
#else
#define VESQUIL_API
#endif

/* Size of every text field of the configuration. */
#define VESQUIL_LONG_CAMPO 2000
/* Size of a unit-name slot (a name of at most 9 characters). */
#define VESQUIL_LONG_UNIDAD 10
/* Size of a model name (at most 19 characters). */
#define VESQUIL_LONG_MODELO 20
/* Size of a word text (at most 199 characters). */
#define VESQUIL_LONG_PALABRA 200
/* Size of a competitor name (at most 4 characters). */
#define VESQUIL_LONG_COMPETIDOR 5
/* Most units in the units file, unit names of a vocabulary word, words of a sentence and frames
 * of an utterance. */
#define VESQUIL_MAX_UNIDADES 2000
#define VESQUIL_MAX_UNIDADES_PALABRA 400
#define VESQUIL_MAX_PALABRAS_FRASE 2500
#define VESQUIL_MAX_TRAMAS 10000

/* Return codes. */
#define VESQUIL_OK 0
#define VESQUIL_ERROR_UNIDADES 601
#define VESQUIL_ERROR_FLAGS 602
#define VESQUIL_ERROR_MODELOS_H 603
#define VESQUIL_ERROR_MODELOS_S 604
#define VESQUIL_ERROR_VOCABULARIO 605
#define VESQUIL_ERROR_FONEMAS 606
#define VESQUIL_ERROR_ALINEAMIENTO 606
#define VESQUIL_ERROR_FRASES 607
#define VESQUIL_ERROR_PARAMETROS 608
#define VESQUIL_ERROR_PUNTUACION 609

/* Options of the flags file. */
typedef struct ConfigUV {
  char fichero_hmm[VESQUIL_LONG_CAMPO];         /* -h: the model set used for scoring */
  char fichero_hmm2[VESQUIL_LONG_CAMPO];        /* -s: second model set (loaded, not used) */
  char opcion_b[VESQUIL_LONG_CAMPO];            /* -b: stored, not used */
  char fichero_frases[VESQUIL_LONG_CAMPO];      /* -r: the sentence file */
  char opcion_f[VESQUIL_LONG_CAMPO];            /* -f: stored, not used */
  char fichero_vocabulario[VESQUIL_LONG_CAMPO]; /* -v: the verification vocabulary */
  char fichero_unidades[VESQUIL_LONG_CAMPO];    /* -u: the units file */
  char fichero_lista_param[VESQUIL_LONG_CAMPO]; /* -p: the list of parameter files */
  char opcion_c[VESQUIL_LONG_CAMPO];            /* -c: stored, not used */
  float ganancia;                               /* -g: slope of the confidence (default 1) */
  float umbral;                                 /* -t: centre of the confidence (default 0) */
  float opcion_a;                               /* -A: stored, not used (default 0) */
  float inclinacion_estrecha;                   /* -Y: the variance factor of the spectral tilt
                                                   (static and delta c1) for an utterance heard
                                                   through a narrow band; 1 or less: off
                                                   (default 1) */
} ConfigUV;

/* Parameter reader state: what the last parameter file gave. */
typedef struct ParametrosUV {
  int long_trama;          /* frame length in samples: 400 */
  int desplazamiento;      /* frame shift in samples: 160 */
  int ventana_delta;       /* half-window of the deltas: 2 */
  int ventana_aceleracion; /* half-window of the accelerations: 1 */
  int num_estaticos;       /* static values per frame, from the file header (13) */
  float *energias;         /* energy term (last static value) of every frame */
  float *observaciones;    /* num_observaciones rows of `dimension` floats, one per frame */
  int num_observaciones;   /* frames of the utterance */
  int dimension;           /* observation size: 3 * num_estaticos - 2 (37) */
  FILE *lista;             /* the open parameter-list file (null until the first verification) */
} ParametrosUV;

/* One Gaussian of a mixture. */
typedef struct GaussianaUV {
  double log_cte;       /* ln w - 1/2 sum ln var - D ln(2 pi)/2 */
  double peso;          /* w, floored at 0.0001 */
  double *media;        /* D means */
  double *inv_varianza; /* D inverse variances (variances floored at 0.00001) */
} GaussianaUV;

/* The mixture of one state. */
typedef struct MezclaUV {
  int num_gauss;      /* K */
  GaussianaUV *gauss; /* K Gaussians */
} MezclaUV;

/* One state of a model. */
typedef struct EstadoUV {
  MezclaUV mezcla;   /* the state's mixture */
  double *trans;     /* n values: log10 of the transition to each state of the model */
  double auto_trans; /* log10 p_ii */
  double salida;     /* log10 (1 - p_ii); -1e10 when the state cannot be left */
} EstadoUV;

/* The model of one unit; num_estados is 0 when the model file has no model for the unit. */
typedef struct ModeloUV {
  char nombre[VESQUIL_LONG_MODELO]; /* the UNIDAD name of the model file */
  int num_estados;                  /* n */
  int dimension;                    /* D */
  EstadoUV *estados;                /* n states */
} ModeloUV;

/* Units table. */
typedef struct UnidadesUV {
  int num_unidades;                      /* names read */
  char (*nombres)[VESQUIL_LONG_UNIDAD];  /* unit names (every "b" written "B") */
} UnidadesUV;

/* One line of the verification vocabulary. */
typedef struct PalabraUV {
  char texto[VESQUIL_LONG_PALABRA];       /* the word */
  char (*unidades)[VESQUIL_LONG_UNIDAD];  /* its unit names (longer names are cut to 9) */
  int num_unidades;                       /* number of unit names */
  int num_fonemas;                        /* num_unidades / 3 */
  int *indices_unidades;                  /* unit index of every unit name */
  int *indices_fonemas;                   /* per phone, the unit index of its central phone */
} PalabraUV;

typedef struct VocabularioUV {
  PalabraUV *palabras; /* one per non-empty line, in file order */
  int num_palabras;
} VocabularioUV;

/* Name of the phone that beat a phone (or its own name). */
typedef char NombreFonemaUV[VESQUIL_LONG_COMPETIDOR];

/* Result of one verification; index order [sentence][word][phone]. */
typedef struct ResultadoUV {
  int **palabras;                    /* vocabulary index of each word */
  int **fronteras;                   /* num_palabras + 1 frame numbers: word i spans frames
                                        fronteras[i] .. fronteras[i+1]-1 */
  char ***textos;                    /* text of each word */
  int *num_palabras;                 /* words of each sentence */
  int num_frases;                    /* sentences */
  float **puntuaciones;              /* score of each word */
  float **confianzas;                /* confidence of each word, 1 / (1 + e^(-g (score - t))) */
  float ***puntuaciones_fonema;      /* per phone (num_fonemas of the word) its score */
  NombreFonemaUV ***competidores;    /* per phone, the phone that beat it, or its own name */
  float **bucles;                    /* per word, its own alignment minus the best free
                                        sequence of phones over its frames, ln per frame
                                        (below 0: some sequence of phones explains them
                                        better than the word's own units) */
} ResultadoUV;

typedef struct TrabajoUV TrabajoUV; /* work area of the sentence model and the alignment */

/* The verification context, allocated by the caller. */
typedef struct ContextoUV {
  ConfigUV *config;          /* options of the flags file */
  ResultadoUV *resultado;    /* result of the last successful verification, or null */
  ParametrosUV param;        /* parameter reader state */
  ModeloUV *modelos_h;       /* model set -h: one record per unit, at the unit's index */
  ModeloUV *modelos_s;       /* model set -s: the same layout, loaded and not used */
  UnidadesUV unidades;       /* units table */
  VocabularioUV vocabulario; /* verification vocabulary */
  TrabajoUV *trabajo;        /* work area (library-private) */
} ContextoUV;

/*
 * Reads the flags file and loads, in order, the units (601), the model set -h (603), the model
 * set -s (604), the vocabulary (605) and the phone indices of the vocabulary (606); a flags file
 * that cannot be opened gives 602. Returns 0 on success. On failure nothing stays allocated and
 * the context must not be used (libera_UV on it is harmless). Every field of the context is
 * overwritten: release a loaded context with libera_UV before loading it again.
 */
VESQUIL_API int inicializa_UV(ContextoUV *contexto, const char *fichero_flags);

/*
 * Verifies the sentences of the sentence file against the next parameter file(s) of the list.
 * Returns 0 and sets contexto->resultado to a new result, or a code 606-609 and sets it to null
 * (nothing to release).
 */
VESQUIL_API int calcula_confidencia(ContextoUV *contexto);

/*
 * Releases a result made by calcula_confidencia. `palabras` is the vocabulary's word array
 * (not needed, may be null). A result that was already released (or null) is ignored.
 */
VESQUIL_API void libera_resultado(ResultadoUV *resultado, PalabraUV *palabras);

/*
 * Releases everything the context holds: a result not yet released, the vocabulary, both model
 * sets, the units table, the parameter state, the work area and the configuration.
 */
VESQUIL_API void libera_UV(ContextoUV *contexto);

#ifdef __cplusplus
}
#endif

#endif
