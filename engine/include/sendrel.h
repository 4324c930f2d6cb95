/*
 * sendrel.h: the exported C interface of the Spanish speech recogniser Sendrel.
 *
 * Every export takes the engine context RecoInfo first. The client allocates the RecoInfo
 * record and keeps it for the life of a recogniser; the library allocates, owns and releases
 * everything that hangs off it (the free_ operations). Messages are printed on standard output.
 * No exception ever leaves an export: what is thrown inside (an exhausted memory) is reported
 * and gives the function's failure value.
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
#define SENDREL_MAX_DEFORMACIONES 8 /* warps -J may list */
#define SENDREL_ADELANTO_ENTRADA 4096 /* bytes of read-ahead of the input descriptor */
/* An utterance whose static vectors (before the running mean) have a mean second cepstrum below
 * this was heard through a narrow band, as a telephone or a cheap headset gives it: that
 * cepstrum weighs the mel axis's two ends against its middle, and a band-pass empties both
 * ends (listening turns of synthetic training voices: -1.6 to 0.6 as recorded, -8.5 to -4.4
 * through a 300-3400 Hz band). The verifier tells the band by the same mark. */
#define SENDREL_C2_BANDA_ESTRECHA (-4.0)
/* Longest option value the parser takes (a path fills a whole buffer); longer values are
 * refused, never cut: a cut path names another file. */
#define SENDREL_LONG_VALOR (SENDREL_LONG_RUTA - 1)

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
  char *fichero_audio;      /* raw 16-bit samples of each run read from the input (sample input
                               only; null, "" or "NULL": none; owned by the client) */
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
  float inclinacion_estrecha; /* -Y the variance factor of the spectral tilt (static and delta
                                 c1) after an utterance heard through a narrow band; 1: off */
} RecoFlags;

/* ---------------------------------------------------------------------------------------------
 * Audio devices
 *
 * Capture and playback keep a ring of buffers of S samples each (150 for capture, 10 for
 * playback). A worker thread of the device fills (or plays) the buffers queued to it and marks
 * each one done; the engine polls the done flags, so no callback ever runs in the client.
 * The device is the default PortAudio input or output, or a virtual one chosen by the
 * environment: SENDREL_ENTRADA names a WAV or raw 16-bit file that capture plays in real time,
 * SENDREL_SALIDA names the file playback writes to ("nulo": nowhere).
 * ------------------------------------------------------------------------------------------- */

#define SENDREL_BUFFERS_ENTRADA 150 /* capture ring: 1.5 s of slack at 10 ms per buffer */
#define SENDREL_BUFFERS_SALIDA 10   /* playback ring */

/* Bits of CabeceraAudio.indicadores. */
#define SENDREL_AUDIO_HECHO 1u     /* the device has filled (or played) the buffer */
#define SENDREL_AUDIO_PREPARADO 2u /* the buffer is ready to be queued */
#define SENDREL_AUDIO_EN_COLA 16u  /* the buffer waits in the device queue */

/* Wave format of a device: always PCM, mono, 16 bits. */
typedef struct FormatoAudio {
  unsigned short tipo;           /* 1: PCM */
  unsigned short canales;        /* 1 */
  unsigned int muestras_segundo; /* kHz x 1000 */
  unsigned int bytes_segundo;    /* kHz x 2000 */
  unsigned short alineamiento;   /* 2 bytes per sample frame */
  unsigned short bits_muestra;   /* 16 */
} FormatoAudio;

/* One buffer of a device ring. The device's worker thread and the engine both write
 * `indicadores` and `grabados`: access them atomically (__atomic builtins or
 * std::atomic_ref). */
typedef struct CabeceraAudio {
  short *datos;             /* the data block (S samples) */
  unsigned int longitud;    /* bytes in the block: S x 2 (less for a last partial playback
                               buffer) */
  unsigned int grabados;    /* bytes the device recorded into it (capture) */
  unsigned int indicadores; /* SENDREL_AUDIO_* bits */
  unsigned int bucles;      /* 1 */
} CabeceraAudio;

/* Capture device. Give Inicializa_Audio_In_WIN32 a zero-filled record (or one closed before);
 * the engine embeds one in AnalisisInfo. Buffers and headers belong to the device and are
 * released by Audio_Close_In_WIN32. One thread uses a record at a time. */
typedef struct DispositivoEntrada {
  FormatoAudio formato;                               /* format of the samples */
  short *datos[SENDREL_BUFFERS_ENTRADA];              /* the data blocks */
  CabeceraAudio *cabeceras[SENDREL_BUFFERS_ENTRADA];  /* their headers */
  void *manejador;     /* the open device (opaque); null when closed */
  int id_dispositivo;  /* -1: the system's default input */
  short buffer_actual; /* buffer being read, 0..149 */
  short posicion;      /* samples already taken from it */
  int iniciado;        /* 1 while capture runs */
} DispositivoEntrada;

/* Playback device, the same shape with 10 buffers. */
typedef struct DispositivoSalida {
  FormatoAudio formato;                              /* format of the samples */
  short *datos[SENDREL_BUFFERS_SALIDA];              /* the data blocks */
  CabeceraAudio *cabeceras[SENDREL_BUFFERS_SALIDA];  /* their headers */
  void *manejador;     /* the open device (opaque); null when closed */
  int id_dispositivo;  /* -1: the system's default output */
  short buffer_actual; /* buffer being filled, 0..9 */
  short posicion;      /* samples already put into it */
} DispositivoSalida;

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
  float banda_inferior;     /* -W band the mel filters of MFCC_OLD cover, Hz (0 0: 0 to fs/2) */
  float banda_superior;
  float deformacion;        /* -j vocal-tract-length warp of the mel filter centres (1: none) */
  float deformaciones[SENDREL_MAX_DEFORMACIONES]; /* -J warps tried on every utterance */
  int num_deformaciones;    /* 0: only -j */
  float ventaja_deformacion; /* -z per-frame likelihood another warp of -J must win by over -j's */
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

  /* decoder-wide state of a recognition run */
  float umbral_vad;         /* threshold of the voice-activity detector, dB (0 when input opens) */
  int contador_activos;     /* active word states summed over the decoded frames */
  int descriptor_pipe;      /* write end of the sample pipe, -1 when none */

  /* audio devices (sound card input, -E playback) */
  DispositivoEntrada dispositivo_entrada; /* capture, opened by reco_ini_audio with -1 0 */
  DispositivoSalida dispositivo_salida;   /* playback of the processed signal (-E) */

  /* read-ahead of the input descriptor (file or pipe): the input is read in blocks of what is
   * there, and bytes read but not yet taken stay here for the next frame or utterance; emptied
   * whenever the descriptor is opened or closed */
  unsigned char adelanto[SENDREL_ADELANTO_ENTRADA];
  int adelanto_inicio;      /* first byte not yet taken */
  int adelanto_fin;         /* end of the bytes read */
  int banda_estrecha;       /* the last utterance was heard through a narrow band (the mean of
                               its second cepstrum below SENDREL_C2_BANDA_ESTRECHA) */
  float inclinacion_aplicada; /* the factor the models' tilt variances carry now (0 or 1: as
                                 loaded) */
  float paso_bajo;          /* -X low-pass cut of the samples before the analysis, Hz (0: none);
                               an utterance after one heard through a narrow band is not cut */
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

/* Releases the front-end and writes the running cepstral statistics to cms.ini (never values that
 * speech cannot produce: the old file then stays). Returns 1. */
SENDREL_API int free_speech(RecoInfo *ri);

/* Releases the option values and path buffers. Returns 1. */
SENDREL_API int free_flags(RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Options
 * ------------------------------------------------------------------------------------------- */

/* Reads a flags file. Returns 0, or 1 when the file cannot be read (missing, a folder, a device,
 * over 1 MB; the options keep their values) or a line holds a bad option (reading stops there):
 * an unknown letter, a value that is not a number of the option's kind or lies outside what the
 * engine can honour, a value after an option that takes none, a value over SENDREL_LONG_VALOR
 * characters, an option line over 4096 characters. Each refusal prints why. */
SENDREL_API int reco_lee_fichflags(RecoInfo *ri, const char *fichero);

/* Reads options from an argument list ("-b100"). With no arguments prints the help text and
 * returns -1; otherwise returns 1, or 0 when an argument was refused (as by reco_lee_fichflags;
 * each refusal is reported and skipped, the other arguments are applied). */
SENDREL_API int reco_lee_opci(int argc, char **argv, RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Acoustic models and front-end
 * ------------------------------------------------------------------------------------------- */

/* Reads the units file (-u) and the model file (-M). Returns 0, or -1 with a message
 * (missing, a folder or a device, malformed — a version other than "CDHMM 1", a transition
 * probability outside [0, 1] — or inconsistent files; nothing is left allocated). */
SENDREL_API int reco_lee_hmm(RecoInfo *ri);

/* Releases the models and the units table. Returns 0. */
SENDREL_API int free_hmm(RecoInfo *ri);

/* Sets up the parameterisation, reads cms.ini, builds the lifter and takes D from the models
 * (call after reco_lee_hmm). Returns 1, or -1 with a message when the parameterisation cannot
 * be used or the models' dimension is not 3N-2. A cms.ini whose means speech cannot produce is
 * refused with a message: the means start at zero. */
SENDREL_API int reco_ini_anal(RecoInfo *ri);

/* ---------------------------------------------------------------------------------------------
 * Recognition runs
 * ------------------------------------------------------------------------------------------- */

/* Opens the input of the next utterance: the capture device (-1 0) or, with -1 1, the file named
 * in analisis->fichero_entrada (or the sample pipe when reco_ini_pipe made one). Zeroes the
 * detector threshold. Returns 0 (a failure shows as a failed first read in reco). */
SENDREL_API int reco_ini_audio(RecoInfo *ri);

/* Closes the capture device or the input descriptor. Returns 0; harmless twice. */
SENDREL_API int free_audio(RecoInfo *ri);

/* Recognises one utterance with every active grammar and fills each one's Resul (the previous
 * result is released first). Blocks; `reconociendo` may be cleared from another thread to end
 * the utterance at the next frame. Only the end of the input (or of a capture) ends the input:
 * digital silence (runs of zero samples) inside a recording or a capture is signal like any
 * other. Returns 0, or -1 when the first samples cannot be read (no Resul is touched), when the
 * options are out of range, or when the input was not speech (input type 1 gave a vector that no
 * speech can produce: the utterance ends there, its results are filled, and the running cepstral
 * mean is put back as it was before the utterance). Never throws: an exhausted memory is
 * reported and gives -1, as in every exported function. */
SENDREL_API int reco(RecoInfo *ri);

/* Opens the input, recognises, prints the report of the best grammar, releases the results.
 * Returns the best grammar's index, or -1. The caller closes the input with free_audio. */
SENDREL_API int reconocer(RecoInfo *ri);

/* Thread entry (a pthread start routine taking the context): opens the input, recognises and
 * closes the input. */
SENDREL_API void *_reconocedor(void *ri);

/* Prints the results report: of the best active grammar (selector non-zero) or of every active
 * grammar (0). Returns 1. */
SENDREL_API int reco_resultados(RecoInfo *ri, int selector);

/* Releases the result arrays of every active grammar. Returns the number of grammars. */
SENDREL_API int free_resultados(RecoInfo *ri);

/* Sample pipe: create it (its read end becomes the input; set -1 1 first), write samples into
 * it from another thread (returns the bytes written), and close it (the write end always; the
 * read end unless a recognition is still reading it). */
SENDREL_API int reco_ini_pipe(RecoInfo *ri);
SENDREL_API int reco_write_pipe(RecoInfo *ri, const char *datos, int bytes);
SENDREL_API int reco_fin_pipe(RecoInfo *ri);

/* Acoustic confidence (-G) of the words of grammar `indice`'s result, from "file.prm". Returns 0
 * (also when -G is off), or -1 when the file cannot be read. */
SENDREL_API int reco_verifica(RecoInfo *ri, int indice);

/* ---------------------------------------------------------------------------------------------
 * Audio device operations (the records are described above)
 * ------------------------------------------------------------------------------------------- */

/* Opens the capture device for buffers of S samples at kHz x 1000 Hz, queues all 150 buffers
 * and starts capture. Returns 0, or -1 after printing "Error al abrir el dispositivo de audio
 * A/D %d" (and waiting one second). A record still open is closed first. */
SENDREL_API int Inicializa_Audio_In_WIN32(DispositivoEntrada *d, int S, int kHz);

/* Start and stop capture (samples arriving while stopped are not recorded). Return 0, or -1
 * for a record that is not open or a device that has failed. */
SENDREL_API int Comenzar_Audio_In_WIN32(DispositivoEntrada *d);
SENDREL_API int Parar_Audio_In_WIN32(DispositivoEntrada *d);

/* Copies the next n samples of the capture into `destino`, waiting in 1 ms steps for the
 * device to fill the buffers; a request may span several buffers. Returns 1, or -1 when the
 * record is not open, the device failed or its input ended, or capture is stopped with no
 * recorded buffer left. n = 0 returns 1 at once. */
SENDREL_API int adq_senyal_WIN32(short *destino, DispositivoEntrada *d, int n);

/* Stops and closes the capture device and releases its buffers. Harmless on a closed record. */
SENDREL_API int Audio_Close_In_WIN32(DispositivoEntrada *d);

/* Opens the playback device for buffers of S samples at kHz x 1000 Hz. Returns 0, or -1 after
 * printing "Error al abrir el dispositivo de audio D/A %d" (and waiting one second). */
SENDREL_API int Inicializa_Audio_Out_WIN32(DispositivoSalida *d, int S, int kHz);

/* Plays n samples: fills the current buffer and queues each full one. When the ring is full
 * it prints "Saturacion en el buffer de audio D/A" and waits in 10 ms steps; nothing is
 * dropped. Returns 1, or -1 when the record is not open or the device failed. */
SENDREL_API int esc_senyal_WIN32(const short *muestras, DispositivoSalida *d, int n);

/* Queues what is left in the current buffer, waits until everything queued has been played,
 * closes the device and releases the buffers. Harmless on a closed record. */
SENDREL_API int Audio_Close_Out_WIN32(DispositivoSalida *d);

/* ---------------------------------------------------------------------------------------------
 * Grammars
 * ------------------------------------------------------------------------------------------- */

/* Longest word spelling and arc label, in bytes with the terminator. */
#define SENDREL_LONG_PALABRA 400
/* Most unit positions of one word (its alternatives and boundary units included). */
#define SENDREL_MAX_POSICIONES 400

/* One state of a compiled word model. The decoder enters a word at state 0 and leaves it from
 * one of its `finales`. */
typedef struct EstadoPalabra {
  double *cte_gauss;       /* K Gaussian constants (shared with the model state's mixture) */
  float *log_cte_gauss;    /* K log10 of them (shared with the mixture) */
  float *pesos;            /* K linear weights (shared with the mixture) */
  float *log_pesos;        /* K log10 weights (shared with the mixture) */
  float **medias;          /* K pointers to the mean vectors (owned array, shared vectors) */
  float **inv_varianzas;   /* K pointers to the inverse-variance vectors (owned array) */
  int *sucesores;          /* word states reachable from this one, itself included, ascending */
  float *log_trans;        /* log10 probability of each of those transitions */
  float *verosimilitud;    /* the model state's likelihood cell, shared by every word using it */
  int num_sucesores;       /* length of sucesores and log_trans */
  EstadoHMM *estado;       /* the model state this word state realises (borrowed) */
  MezclaGauss *mezcla;     /* its mixture (borrowed): the likelihood kernels take it whole */
} EstadoPalabra;

/* One vocabulary word with its compiled model. */
typedef struct PalabraVoc {
  char nombre[SENDREL_LONG_PALABRA]; /* spelling exactly as read (case and accents kept) */
  char (*unidades)[10];    /* unit names, one per position, boundary units included */
  int *num_gaussianas;     /* per word state: Gaussians of the model state it uses */
  int num_unidades;        /* unit positions */
  int num_estados;         /* word states: the state counts of the positions' models added up */
  EstadoPalabra *info_estados; /* num_estados states (after compilation) */
  int *finales;            /* word states the word may end in */
  int num_finales;         /* 1, or 2 with option -I */
  void *matriz_unidades;   /* unit-level transitions while loading (internal form); null once
                              the word is compiled */
} PalabraVoc;

/* A grammar's own vocabulary. Entries 0 and 1 are always "#_<ini>" and "#_<fin>". */
typedef struct Vocabulario {
  PalabraVoc *palabras;    /* num_palabras words */
  int num_palabras;
} Vocabulario;

/* One arc of a recognition network. */
typedef struct Sucesor {
  const char *etiqueta;    /* label of the target node: the target's own etiqueta (borrowed;
                              arcs are matched to their target by label, so the two are one
                              text, and a copy per arc would make a game grammar's filler loop
                              cost 400 bytes for each of its thousands of arcs) */
  int instancia;           /* occurrence number of the target node */
  float log_prob;          /* log10(prob) once linked (-1e10 for probability 0) */
  float prob;              /* transition probability (linear) */
  int indice;              /* index of the target node, set by linking */
} Sucesor;

/* A bigram of a statistical language model, kept at its first unit. */
typedef struct Bigrama {
  int indice;              /* node of the following unit */
  float log_prob;          /* log10 bigram probability */
  float peso_backoff;      /* log10 back-off weight of the pair */
  int reservado;           /* always 0 */
} Bigrama;

/* A trigram (a, b, c), kept at its middle unit b. */
typedef struct Trigrama {
  int anterior;            /* node of the first unit a */
  int siguiente;           /* node of the third unit c */
  float log_prob;          /* log10 trigram probability */
} Trigrama;

/* One node of a recognition network: one occurrence of a word. */
typedef struct NodoGramatica {
  char *etiqueta;          /* the word as written ("<ini>" and "<fin>" mark start and end) */
  char *tags;              /* tag text, "<NADA>" when none */
  char *regla;             /* JSGF public rule (copy of the label in finite-state and bigram
                              networks); null in the built-in isolated-word and forced ones */
  int instancia;           /* occurrence number ((etiqueta, instancia) is unique) */
  float prob_unigrama;     /* bigram networks: log10 unigram probability */
  float peso_backoff;      /* bigram networks: log10 back-off weight */
  int num_bigramas;
  int num_trigramas;
  Bigrama *bigramas;       /* bigram networks: num_bigramas entries */
  Trigrama *trigramas;     /* bigram networks: num_trigramas entries (trigrams with this
                              node in the middle) */
  int num_sucesores;
  Sucesor *sucesores;      /* outgoing arcs */
  float peso;              /* node weight (finite-state file or JSGF weight) */
  struct PalabraVoc *palabra; /* this node's word in the grammar's own vocabulary (borrowed) */
} NodoGramatica;

/* Per-utterance result of one grammar, filled by the decoder. Pointers are null or owned by the
 * engine; releasing them leaves them null. */
typedef struct Resul {
  char *frase;             /* recognised sentence: spellings, one blank after each;
                              "<NO_FIN_GRAMATICA>" when no end node was reached. The buffer
                              holds at least 16384 bytes and grows with the sentence, which is
                              never cut: read it as a string, never write into it */
  char *tags;              /* tags of the output words, one blank after each (grows the same) */
  char *reglas;            /* rule of each output word, one blank after each (grows the same) */
  float probabilidad;      /* best final score per decoded frame; -10000 when no result */
  float duracion;          /* seconds of signal read */
  float actividad;         /* percentage of active states */
  float tiempo_decoder;    /* seconds of signal decoded */
  int nodos_por_trama;     /* average live word links per decoded frame */
  int max_nodos;           /* most live word links */
  int *inicios;            /* start frame of each output word */
  int *fines;              /* end frame of each output word */
  float *prob_palabras;    /* score of each output word */
  char **palabras;         /* spelling of each output word */
  char **tags_palabras;    /* tags of each output word */
  char **reglas_palabras;  /* rule of each output word */
  int num_palabras;        /* output words */
  int num_tramas;          /* decoded frames */
  int demasiado_corta;     /* 1 when fewer frames were decoded than tramas_silencio */
  int reloj_inicio;        /* processor clock (ms) at the start of the run */
  float *confianzas;       /* acoustic confidence of each output word (-G) */
  float confianza_frase;   /* acoustic confidence of the sentence (-G) */
} Resul;

/* One grammar slot: a recognition network with its own vocabulary and result block. */
struct Gramatica {
  char nombre[SENDREL_LONG_PALABRA]; /* grammar name (empty for the isolated-word network) */
  Vocabulario vocabulario; /* this grammar's words */
  NodoGramatica *nodos;    /* the network; node 0 is the start node "<ini>" */
  int num_nodos;
  char tipo[16];           /* "JSGF", "FSG" or "SLM": how the decoder advances it */
  int activa;              /* 1: decoded (the client may set and clear it) */
  struct Resul Resul;      /* result of the last utterance */
};

/* Loads grammars into new slots at the end of the table: with `gramatica` null, the -g paths not
 * loaded yet; otherwise that grammar file (or, with `forzada` non-zero, that text to force).
 * `vocabulario` non-null replaces the -v vocabulary first. Returns 1, or 0 on failure (with a
 * message): a grammar or a named vocabulary that cannot be read (missing, a folder, a device), a
 * JSGF grammar with a construct left open or not valid, an empty rule, no public rule. */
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

/* Index of the first grammar named `nombre` (exact, case-sensitive), or -2. */
SENDREL_API int numero_gramatica(RecoInfo *ri, const char *nombre);

/* Prepares slot `g` for forced recognition: the table grows to g+1 slots (num_gramaticas is not
 * changed), and the slot gets the special words and the words of the -v vocabulary, compiled.
 * Returns 1, or -1 when the vocabulary cannot be read. */
SENDREL_API int reco_lee_vocabulario(RecoInfo *ri, int g);

/* Releases the vocabulary of slot `g` (the nodes and the slot stay, their words are unset).
 * Returns 0, or -1 for a slot that does not exist. */
SENDREL_API int free_vocabulario(RecoInfo *ri, int g);

/* Builds in slot 0 the network that accepts exactly `texto` (words separated by blanks or line
 * ends) over the vocabulary reco_lee_vocabulario prepared; words missing from it are
 * transcribed and compiled at once. Sets num_gramaticas to 1. Returns 1, or -1 (no prepared
 * vocabulary, no words, or a word that cannot be used). */
SENDREL_API int reco_forza_grama(RecoInfo *ri, int no_usado, const char *texto);

/* Releases the network of slot `g` (its vocabulary stays) and decrements num_gramaticas.
 * Returns 0, or -1 for a slot without a network. */
SENDREL_API int free_forza_grama(RecoInfo *ri, int g);

/* Language-model score of `texto` with grammar `g`: a newly allocated pair {log10 probability,
 * perplexity} that the caller releases with free(). A bigram grammar ("SLM") scores the text
 * ((-10000, 10000) when a word is unknown), printing every conditional probability when
 * `imprimir` is set; a finite-state grammar gives the placeholder (0, words) or (-1e10, 1).
 * Both print the "<LM FRASE>" lines. Null for any other grammar, or an index out of range. */
SENDREL_API float *reco_probmodlen(const char *texto, RecoInfo *ri, int g, int imprimir);

/* ---------------------------------------------------------------------------------------------
 * Pronunciation and text normalisation
 *
 * The converter reads lowercase ASCII with "'a".."'u" for accented vowels and "~n", "~u" for
 * n-tilde and u-diaeresis. Each of the three returns a newly allocated text that the caller
 * owns and releases with free(), or null after printing a message on the error stream. All
 * calls in this section keep no state between calls and are thread-safe.
 * ------------------------------------------------------------------------------------------- */

/* Phonemes of a Spanish text, one blank apart; every blank or punctuation run of the text
 * becomes one blank ("casa" -> "k a s a"). */
SENDREL_API char *paltofon(const char *texto);

/* The list mapped onto the phoneme units: N->n, b->B, d->D, g->G, z->s, "jj"->L. */
SENDREL_API char *fontofon(const char *fonemas);

/* Sub-phoneme units "/L<P/ /P/ /P>R/ " of every phoneme P (word edges are "#"). Null when the
 * list holds no phoneme. */
SENDREL_API char *fontosub(const char *fonemas);

/* Normalises `entrada` into `salida` (room for `tam_salida` bytes with the terminator):
 * lowercase, converter spelling, no punctuation but . / : @, exceptions of "excepciones.txt"
 * (current directory) applied; modo 0 spells numbers and times out, any other value deletes
 * the digits. Returns 1, or -1 (and an empty `salida` when it has room) for null arguments or
 * a result that does not fit. */
SENDREL_API int reco_preproc_texto(const char *entrada, char *salida, int tam_salida, int modo);

/* Spells out the numbers and times of `texto` in place (the buffer holds `tam` bytes) and
 * applies the exceptions dictionary. Returns 1, or -1 (text unchanged) when the result does not
 * fit or an argument is null. */
SENDREL_API int reco_num2texto(char *texto, int tam);

/* Value of a cardinal written in words ("dos mil trescientos" -> 2300); words that are not
 * numbers count 0. Saturates at the int range. */
SENDREL_API int reco_text2numero(const char *texto);

/* The number formed by a sequence of digit words ("cero siete" -> 7), or -1 when a word is
 * not a digit, there is none, or the number does not fit in an int. */
SENDREL_API int reco_text2digito(const char *texto);

/* Appends the digits of a sequence of digit words to the string `salida` (room for `tam`
 * bytes in all), leading zeros kept. Returns 1, -1 when a word is not a digit or there is none,
 * -2 when `salida` is null, -3 when the digits do not fit (`salida` is then unchanged). */
SENDREL_API int reco_text2digito_c(const char *texto, char *salida, int tam);

/* Value of a decimal number in words: the words before "coma", "con" or "punto" are the whole
 * part, the words after it the fraction ("tres coma cero cinco" -> 3.05). */
SENDREL_API double reco_text2decimal(const char *texto);

#ifdef __cplusplus
}
#endif

#endif /* SENDREL_H */
