/*
 * sendrel.h: the exported C interface of the Spanish speech recogniser Sendrel.
 *
 * Every export takes the engine context RecoInfo first. The client allocates the RecoInfo
 * record and keeps it for the life of a recogniser; the library allocates, owns and releases
 * everything that hangs off it (the free_ operations). Messages are printed on standard output.
 *
 * Threading: one context serves one recognition at a time. The only field another thread may
 * touch while a recognition runs is `reconociendo` (clear it to end the utterance at the next
 * frame); access it atomically (std::atomic_ref<int> or __atomic builtins).
 *
 * Scores are base-10 logarithms; -10000 marks no result, -1e10 an impossible value.
 * All text is Windows-1252.
 */
#ifndef SENDREL_H
#define SENDREL_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(SENDREL_CONSTRUYENDO)
#define SENDREL_API __attribute__((visibility("default")))
#else
#define SENDREL_API
#endif

/* Size of every owned path buffer of the flags. */
#define SENDREL_LONG_RUTA 1024
/* Longest option value the parser takes; longer values are cut to this many characters. */
#define SENDREL_LONG_VALOR 255

typedef struct Gramatica Gramatica; /* a recognition network with its result block */

/* ---------------------------------------------------------------------------------------------
 * Acoustic models
 * ------------------------------------------------------------------------------------------- */

/* Units table: unit name (as used in transcriptions) to model. */
typedef struct TablaUnidades {
  int num_unidades;          /* lines read from the units file */
  int num_modelos;           /* models in the model file */
  char (*nombre_unidad)[10]; /* first column: unit name, at most 9 characters */
  char (*nombre_modelo)[10]; /* second column: name of the model that realises the unit */
  int *indice_modelo;        /* index of the unit's model in the model array, -1 if none */
  /* Set by the model loader: */
  float *caches;             /* every model state's likelihood cell, one contiguous block, so
                                resetting them all before a frame is one fill */
  int num_caches;            /* cells in caches (total number of model states) */
} TablaUnidades;

/* One diagonal Gaussian of a mixture. */
typedef struct GaussianaDiag {
  float *medias;        /* D means */
  float *inv_varianzas; /* D reciprocals of the floored variances */
} GaussianaDiag;

/* Mixture of diagonal Gaussians of one model state. */
typedef struct MezclaGauss {
  int num_gauss;         /* K */
  int dimension;         /* D */
  float *log_pesos;      /* K log10 weights */
  float *pesos;          /* K weights after the floor */
  GaussianaDiag *gauss;  /* K Gaussians (means and inverse variances share one block) */
  /* Per-Gaussian constants, computed once at load time with the floored variances: */
  double *cte_gauss;     /* K values 1 / ((2 pi)^(D/2) sqrt(prod var)) */
  float *log_cte_gauss;  /* K values log10(cte_gauss) */
  double *ln_cte_gauss;  /* K values ln(cte_gauss): the summed likelihood takes
                            exp(ln_cte - d/2), one exp per Gaussian with no overflow */
} MezclaGauss;

/* One state of a unit model. */
typedef struct EstadoHMM {
  MezclaGauss *mezcla; /* the state's mixture */
  float *cache;        /* the state's log-likelihood for the current frame; -1e10 = not computed */
  float *trans;        /* n log10 transition values from this state; -1e10 where the file has 0 */
} EstadoHMM;

/* A unit model. */
typedef struct ModeloHMM {
  char nombre[20];    /* name after UNIDAD, at most 19 characters */
  int num_estados;    /* n */
  int dimension;      /* D */
  EstadoHMM *estados; /* n states */
} ModeloHMM;

/* ---------------------------------------------------------------------------------------------
 * Context, options and front-end state
 * ------------------------------------------------------------------------------------------- */

/* Parameter-file output of a recognition run. */
typedef struct AdaptInfo {
  int activo;               /* non-zero: write the per-frame parameter vectors */
  char *fichero_parametros; /* parameter file name (owned by the client) */
  char *fichero_audio;      /* stored, not read (owned by the client) */
} AdaptInfo;

/* Option values (flags file or argument list). Strings are owned 1024-byte buffers unless
 * said otherwise. */
typedef struct RecoFlags {
  char *fichero_vocabulario; /* -v vocabulary file */
  char *fichero_unidades;    /* -u units file */
  char **gramaticas_fich;    /* -g grammar files, "aisladas" or "forzada"; one buffer each */
  char *fichero_modelos;     /* -M acoustic model file */
  char *fichero_flags;       /* -F / the flags file read */
  char *dir_parametros;      /* -D directory for parameter files (allocated when given) */
  char *fichero_confianza;   /* -G confidence grammar (allocated when given) */
  float long_trama;          /* -w frame length, ms */
  int silencio_final;        /* -I silence model at the end of every word */
  float umbral_energia;      /* -U energy threshold of the voice-activity detector, dB */
  float periodo_trama;       /* -T frame period, ms */
  int parciales;             /* -R print partial recognitions */
  int presentar_resultados;  /* -r clears it: print the results report */
  int tramas_backtracking;   /* -P period of the partial backtracking, frames */
  float penal_insercion;     /* -l word insertion penalty */
  int suma_gaussianas;       /* -x clears it: state likelihood sums its Gaussians */
  float gamma_sigmoide;      /* -k slope of the sigmoid state penalty */
  float coste_max_estados;   /* -K maximum cost of the sigmoid penalty; 0 disables it */
  float desp_sigmoide;       /* -d shift of the sigmoid */
  float sigmoide_cero;       /* 1/(1+e^d), derived from -d */
  int escuchar;              /* -E play back the processed signal */
  int ley_a;                 /* -a input samples are A-law bytes */
  int tipo_entrada;          /* -C 0 samples, 1 cepstrum+energy, 2 full observations */
  int tipo_param;            /* -A 0 MFCC_OLD, 1 MFCC_ETSI, 2 ROOT_MFCC */
  int tipo_vad;              /* -V 0 none, 1 VAD_SIMPLE, 2 VAD_frecuencia */
  int liftering;             /* -i 0 off, 1 ramp, 2 sine */
  int subfonemas;            /* -c 0 phonemes (F), 1 sub-phonemes (S) */
  int num_gramaticas_fich;   /* number of -g entries */
  int tramas_buffer;         /* -t adds to it: frames held in the parameter ring */
  float hang_over;           /* -H hang-over time, ms */
  int confianza_activa;      /* set by -G */
} RecoFlags;

/* Front-end, CMS and (later) decoder-wide and audio state. */
typedef struct AnalisisInfo {
  /* configuration (see the flags) */
  int dispositivo;          /* -1 0 sound card, 1 file or pipe */
  float frec_muestreo;      /* -f kHz */
  int big_endian;           /* -y */
  int offset;               /* -O subtracted from every sample */
  int hay_gramatica;        /* set by -g */
  float memoria_cms;        /* -m memory of the running cepstral mean; >= 1 switches it off */
  int beam;                 /* -b state beam */
  int beam_palabra;         /* -B beam between words */
  float peso_acustico;      /* -S */
  float peso_lenguaje;      /* -L */
  float duracion_max;       /* -q maximum signal duration, s; 0 disables */
  int ventana_delta;        /* half window of the deltas (2) */
  int ventana_acel;         /* half window of the accelerations (1) */
  int num_param;            /* -N static vector length N (cepstra + energy) */
  int num_filtros;          /* -o mel filters of MFCC_OLD */
  float preenfasis;         /* -p */
  int tramas_silencio;      /* -s frames of silence that end an utterance */
  float exponente_raiz;     /* -e exponent of ROOT_MFCC */
  int descriptor_entrada;   /* input descriptor (file or pipe), -1 when none */
  char fichero_entrada[SENDREL_LONG_RUTA]; /* input file name */

  /* front-end */
  float *senal;             /* L+1 floats: the frame being analysed */
  float *vector_estatico;   /* N+1 floats: the static vector of the current frame */
  float *media_cms;         /* 2N+1 floats: running cepstral mean (first 2N-2 = cms.ini) */
  float *var_cms;           /* 2N+1 floats: second statistic (saved, never applied) */
  float *lifter;            /* N-1 lifter weights */
  int long_ventana;         /* L, frame length in samples */
  int despl_trama;          /* S, frame shift in samples */
  void *parametrizacion;    /* tables of the parameterisation in use (owned, opaque) */
  int dimension;            /* D required by the models (3N-2) */
} AnalisisInfo;

/* The engine context. Allocated by the client; the library fills every field it reads. */
typedef struct RecoInfo {
  Gramatica *gramaticas;   /* recognition grammars, num_gramaticas records */
  Gramatica *confianza;    /* confidence grammar, null when none is loaded */
  RecoFlags *flags;        /* option values */
  ModeloHMM *modelos;      /* unit models */
  AnalisisInfo *analisis;  /* front-end, CMS, decoder-wide and audio state */
  TablaUnidades *unidades; /* unit name to model map */
  int num_gramaticas;      /* entries in gramaticas */
  int reconociendo;        /* 1 while a recognition runs; clear it to end the utterance */
  AdaptInfo *adapt;        /* parameter-file output; null after reco_ini_info */
} RecoInfo;

/* ---------------------------------------------------------------------------------------------
 * Context life cycle
 * ------------------------------------------------------------------------------------------- */

/* Allocates `analisis` and `flags` with their defaults; no grammars. Returns 0.
 * `adapt` is not touched. */
SENDREL_API int reco_ini_info(RecoInfo *ri);

/* As reco_ini_info, but keeps `confianza` as the client left it and allocates `adapt` with
 * `activo` set and both names null. Returns 0. */
SENDREL_API int reco_ini_info_adapt(RecoInfo *ri, int activo);

/* Stores the three values in `adapt` (only after reco_ini_info_adapt). The strings are not
 * copied: the client keeps them alive. */
SENDREL_API void set_adapt(RecoInfo *ri, int activo, char *fichero_parametros,
                           char *fichero_audio);

/* Creates the context, reads the flags file, the models, sets up the front-end and loads the
 * language. Returns 1, or -1 (context), -2 (flags), -3 (models), -4 (grammars),
 * -5 (confidence grammar). What was loaded before a failure stays allocated. */
SENDREL_API int inicializar_reconocedor(const char *fichero_flags, RecoInfo *ri);

/* Releases everything inicializar_reconocedor loaded (writes cms.ini). Returns 0. */
SENDREL_API int liberar_reconocedor(RecoInfo *ri);

/* Releases the front-end and writes the running cepstral statistics to cms.ini. Returns 1. */
SENDREL_API int free_speech(RecoInfo *ri);

/* Releases the option values and path buffers. Returns 1. */
SENDREL_API int free_flags(RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Options
 * ------------------------------------------------------------------------------------------- */

/* Reads a flags file. Returns 0, or 1 when the file cannot be opened (the options keep their
 * values) or a line holds a bad option (reading stops there). */
SENDREL_API int reco_lee_fichflags(RecoInfo *ri, const char *fichero);

/* Reads options from an argument list ("-b100"). With no arguments prints the help text and
 * returns -1; otherwise returns 1 (bad options are reported and skipped). */
SENDREL_API int reco_lee_opci(int argc, char **argv, RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Acoustic models and front-end
 * ------------------------------------------------------------------------------------------- */

/* Reads the units file (-u) and the model file (-M). Returns 0, or -1 with a message
 * (missing, malformed or inconsistent files; nothing is left allocated). */
SENDREL_API int reco_lee_hmm(RecoInfo *ri);

/* Releases the models and the units table. Returns 0. */
SENDREL_API int free_hmm(RecoInfo *ri);

/* Sets up the parameterisation, reads cms.ini, builds the lifter and takes D from the models
 * (call after reco_lee_hmm). Returns 1, or -1 with a message when the parameterisation cannot
 * be used or the models' dimension is not 3N-2. */
SENDREL_API int reco_ini_anal(RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Grammars
 * ------------------------------------------------------------------------------------------- */

/* Loads grammars into new slots at the end of the table: with `gramatica` null, the -g paths not
 * loaded yet; otherwise that grammar file (or, with `forzada` non-zero, that text to force).
 * `vocabulario` non-null replaces the -v vocabulary first. Returns 1, or 0 on failure. */
SENDREL_API int reco_lee_leng(RecoInfo *ri, const char *gramatica, const char *vocabulario,
                              int forzada);

/* Releases grammar `indice`, or every grammar and the table with -1. Returns 0, or -1 for an
 * index that names no grammar. */
SENDREL_API int free_leng(RecoInfo *ri, int indice);

/* Loads the confidence grammar (`fichero` non-null replaces -G). Returns 1, 0 on failure, -1
 * when one is already loaded. */
SENDREL_API int reco_lee_conf(RecoInfo *ri, const char *fichero);

/* Releases the confidence grammar, if any. Returns 0. Safe after free_flags. */
SENDREL_API int free_conf(RecoInfo *ri);

#ifdef __cplusplus
}
#endif

#endif /* SENDREL_H */
