// One recognition run: the frame loop that drives the front-end, the voice-activity gate, the
// parameter ring and the search of every active grammar, and the backtracking into each
// grammar's result block.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <strings.h>
#include <unistd.h>

#include "captura.h"
#include "busqueda.h"
#include "estadisticas.h"
#include "ficheros.h"
#include "flags.h"
#include "frontal.h"
#include "red.h"
#include "fuente_muestras.h"
#include "reproduccion.h"
#include "resultados.h"
#include "ruta_nativa.h"
#include "sendrel.h"
#include "vad.h"
#include "verosimilitud.h"

namespace sendrel {

namespace {

bool sigue_reconociendo(RecoInfo *ri) {
  return std::atomic_ref<int>(ri->reconociendo).load(std::memory_order_relaxed) != 0;
}

bool primera_es_forzada(const RecoInfo *ri) {
  const RecoFlags *f = ri->flags;
  return f->num_gramaticas_fich > 0 && f->gramaticas_fich && f->gramaticas_fich[0] &&
         std::strcmp(f->gramaticas_fich[0], "forzada") == 0;
}

const char *deletreo(const Gramatica &g, int nodo) {
  const NodoGramatica &n = g.nodos[nodo];
  if (n.palabra) return n.palabra->nombre;
  return n.etiqueta ? n.etiqueta : "";
}

// Output words go into the result block; with -R they are printed as they are found.
void emite(RecoInfo *ri, Gramatica &g, const std::vector<PalabraSalida> &palabras) {
  for (const PalabraSalida &p : palabras) {
    const char *w = deletreo(g, p.nodo);
    if (std::strncmp(w, "#_", 2) == 0) continue;
    if (ri->flags->parciales) {
      int largo = p.fin - p.inicio + 1;
      std::printf("%s<%8.4f, %d %d %d> \n", w, largo > 0 ? p.puntuacion / largo : p.puntuacion,
                  largo, p.fin, p.inicio);
    }
    const NodoGramatica &n = g.nodos[p.nodo];
    resul_anadir(&g.Resul, w, n.tags ? n.tags : "<NADA>", n.regla, p.inicio, p.fin, p.puntuacion);
  }
}

// Parameter file of the run: a 4-byte 13, then 13 floats of the static vector per frame.
class FicheroParametros {
 public:
  explicit FicheroParametros(RecoInfo *ri) {
    AdaptInfo *ad = ri->adapt;
    if (!ad || !ad->fichero_parametros || !ad->fichero_parametros[0]) return;
    f_ = abrir_fichero(ad->fichero_parametros, "wb");
    if (!f_) return;
    activo_ = ad->activo != 0;
    int trece = 13;
    std::fwrite(&trece, sizeof trece, 1, f_);
  }
  ~FicheroParametros() {
    if (f_) std::fclose(f_);
  }
  void escribe(const float *estatico, int n) {
    if (!f_ || !activo_) return;
    float v[13] = {};
    for (int i = 0; i < 13 && i < n; ++i) v[i] = estatico[i];
    std::fwrite(v, sizeof(float), 13, f_);
  }

 private:
  std::FILE *f_ = nullptr;
  bool activo_ = false;
};

// Audio of the run: the 16-bit samples read from the input, raw, in the order they came, so a
// client can play back what was said (a learner hears their own attempt). Only for sample
// input, and only when the client named a file other than "NULL".
class FicheroAudio {
 public:
  explicit FicheroAudio(RecoInfo *ri) {
    AdaptInfo *ad = ri->adapt;
    if (!ad || !ad->activo || !ad->fichero_audio || !ad->fichero_audio[0] ||
        strcasecmp(ad->fichero_audio, "NULL") == 0)
      return;
    f_ = abrir_fichero(ad->fichero_audio, "wb");
  }
  ~FicheroAudio() {
    if (f_) std::fclose(f_);
  }
  FicheroAudio(const FicheroAudio &) = delete;
  FicheroAudio &operator=(const FicheroAudio &) = delete;
  void escribe(const short *muestras, int n) {
    if (f_ && n > 0) std::fwrite(muestras, sizeof(short), size_t(n), f_);
  }

 private:
  std::FILE *f_ = nullptr;
};

// Input types 1 and 2 read vectors from the input descriptor instead of samples: the engine's
// own parameter file (a 4-byte header, then 13 floats per frame) or raw observations (D floats
// per frame, no header).
bool lee_vector(RecoInfo *ri, float *destino, int n, bool &cabecera_leida) {
  int fd = ri->analisis->descriptor_entrada;
  if (fd < 0) return false;
  auto leer = [fd](void *p, size_t bytes) { return lee_todo(fd, p, bytes) == bytes; };
  if (!cabecera_leida) {
    cabecera_leida = true;
    int cabecera;
    if (!leer(&cabecera, sizeof cabecera)) return false;
  }
  return leer(destino, sizeof(float) * size_t(n));
}

thread_local EstadisticasReco ultimas;

// Where a pass reads its samples: the input (recorded when other warps are to be tried on the
// same utterance) or, on a later pass, the recording.
// An utterance longer than `limite` samples (the maximum duration, at most a minute) is not
// recorded: the live pass stands alone, and a long file costs no more memory than a short one.
struct FuenteMuestras {
  RecoInfo *ri = nullptr;
  bool grabar = false, reproducir = false, desbordada = false;
  size_t limite = 0;
  std::vector<short> grabadas;
  size_t posicion = 0;

  Lectura leer(short *destino, int n, int *leidas) {
    if (!reproducir) {
      int reales = 0;
      const Lectura r = lee_muestras(ri, destino, n, &reales);
      if (grabar && r != Lectura::Error && !desbordada) {
        if (grabadas.size() + size_t(reales) > limite) {
          desbordada = true;
          grabadas = std::vector<short>();
        } else {
          grabadas.insert(grabadas.end(), destino, destino + reales);
        }
      }
      if (leidas) *leidas = reales;
      return r;
    }
    const int hay = int(std::min(size_t(n), grabadas.size() - posicion));
    std::copy_n(grabadas.begin() + long(posicion), hay, destino);
    std::fill(destino + hay, destino + n, short(0));
    posicion += size_t(hay);
    if (leidas) *leidas = hay;
    return hay < n ? Lectura::Fin : Lectura::Bien;
  }
  void rebobinar() {
    reproducir = true;
    posicion = 0;
  }
};

// The score a pass is judged by: the best per-frame likelihood among the active grammars that
// reached their end.
float puntuacion_pasada(const RecoInfo *ri) {
  float mejor = -1e30f;
  for (int g = 0; g < ri->num_gramaticas; ++g) {
    const Gramatica &gr = ri->gramaticas[g];
    if (gr.activa && gr.Resul.frase && std::strcmp(gr.Resul.frase, "<NO_FIN_GRAMATICA>") != 0)
      mejor = std::max(mejor, gr.Resul.probabilidad);
  }
  return mejor;
}

}  // namespace

const EstadisticasReco &estadisticas_ultima_reco() { return ultimas; }

// One pass over the utterance (live from the input, or again over the recorded samples), in the
// steps it goes through: the sizes and the first samples, the result blocks and searches, the
// ring; then the frame loop, whose steps 1 to 5 are the member functions of the same numbers;
// then the trace-back into every result block. Everything the pass holds is sized at its start.
// The records have been checked by reco_interno.
class Carrera {
 public:
  Carrera(RecoInfo *ri, FuenteMuestras &fuente, bool en_vivo)
      : ri_(ri), a_(ri->analisis), f_(ri->flags), fe_(frontal_de(ri)), fuente_(fuente),
        en_vivo_(en_vivo) {}
  ~Carrera() {
    if (prm_) std::fclose(prm_);
  }
  Carrera(const Carrera &) = delete;
  Carrera &operator=(const Carrera &) = delete;

  int ejecuta() {
    dimensiona();
    if (!lee_inicio()) return -1;
    prepara_busquedas();
    abre_salidas();
    prepara_anillo();
    for (;;) {
      cuenta_trama();                     // 1
      if (!fin_entrada_) lee_trama();      // 2
      const bool vaciado = avanza_anillo();  // 3
      decide_y_decodifica(vaciado);        // 4
      if (termina_bucle()) break;         // 5
    }
    guarda_estadisticas();
    traza_resultados();
    // The band of what was heard live decides the tilt's weight of the next utterance, and
    // whether the low-pass filter cuts it: told by the frames as they came (the cut lowers the
    // second cepstrum of a voice that fills the top band below the mark).
    if (en_vivo_ && tramas_c2_ > 0)
      a_->banda_estrecha = suma_c2_ / double(tramas_c2_) < SENDREL_C2_BANDA_ESTRECHA;
    return cierra();
  }

 private:
  void dimensiona() {
    L_ = fe_->long_ventana();
    S_ = fe_->despl_trama();
    D_ = a_->dimension > 0 ? a_->dimension : fe_->dimension();
    tipo_entrada_ = f_->tipo_entrada;
  }

  // First samples of the utterance.
  bool lee_inicio() {
    muestras_.assign(size_t(std::max(L_, S_)), 0);
    fe_->reiniciar();
    if (tipo_entrada_ == 0) {
      int leidas = 0;
      Lectura r = fuente_.leer(muestras_.data(), L_ - S_, &leidas);
      if (r == Lectura::Error) {
        std::printf("Error leyendo muestras\n");
        return false;
      }
      if (r == Lectura::Fin && leidas == 0 && L_ - S_ > 0) return false;
      audio_.emplace(ri_);
      audio_->escribe(muestras_.data(), L_ - S_);
      fe_->carga_inicio(muestras_.data());
    } else if (a_->descriptor_entrada < 0) {
      return false;
    }
    return true;
  }

  // Result blocks and searches.
  void prepara_busquedas() {
    G_ = ri_->num_gramaticas;
    busquedas_.resize(size_t(G_ > 0 ? G_ : 0));
    const bool todos = !a_->hay_gramatica;
    for (int g = 0; g < G_; ++g) {
      Gramatica &gr = ri_->gramaticas[g];
      if (!gr.activa) continue;
      resul_reiniciar(&gr.Resul);
      busquedas_[g].iniciar(ri_, &gr, todos);
    }
    a_->contador_activos = 1;
  }

  // The adaptation's parameter file, the observations for the acoustic confidence, playback.
  void abre_salidas() {
    parametros_.emplace(ri_);
    confianza_ = f_->confianza_activa != 0;
    if (confianza_) {
      prm_ = std::fopen("file.prm", "wb");
      if (!prm_) {
        std::printf("ERROR: no puedo abrir el fichero %s, no calculamos la confianza acústica\n",
                    "file.prm");
        confianza_ = false;
      }
    }
    reproduccion_.emplace(ri_, S_, en_vivo_);
  }

  void prepara_anillo() {
    B_ = f_->tramas_buffer > 0 ? f_->tramas_buffer : 1;
    anillo_.assign(size_t(B_) * size_t(D_), 0.0f);
    // Only slots that hold an observation are decoded: with raw observations (input type 2) the
    // decoder starts at once, before the ring has been filled.
    escrito_.assign(size_t(B_), 0);
    estatico_.assign(size_t(fe_->num_param()) + 1, 0.0f);
    escritura_ = 0;
    lectura_ = B_ == 1 ? 0 : 1;
    tramas_hang_over_ = f_->periodo_trama > 0 ? f_->hang_over / f_->periodo_trama : 0;
    max_tramas_ = f_->periodo_trama > 0 ? a_->duracion_max * 1000.0 / f_->periodo_trama : 0;
    forzada_ = primera_es_forzada(ri_);
    filtros_cero_.assign(size_t(std::max(1, fe_->num_filtros())), 0.0f);
    // Only the input ends the input: zeros inside a recording or a capture (digital silence) are
    // frames like any other.
  }

  // 1. Frames read; maximum duration.
  void cuenta_trama() {
    ++tramas_leidas_;
    if (a_->duracion_max > 0 && tramas_leidas_ > max_tramas_) fin_pedido_ = true;
  }

  // 2. One frame of input into the ring slot being written.
  void lee_trama() {
    float *slot = &anillo_[size_t(escritura_) * size_t(D_)];
    if (tipo_entrada_ == 0) {
      lee_muestras_trama(slot);
    } else if (tipo_entrada_ == 1) {
      const int n = fe_->num_param();
      if (!lee_vector(ri_, estatico_.data(), std::min(n, 13), cabecera_leida_)) {
        fin_entrada_ = true;
      } else {
        fe_->completar_con(estatico_.data(), slot);
        // A vector speech cannot produce: the input is not what -C 1 reads; it ends here.
        if (fe_->tramas_no_voz() > 0) {
          fin_entrada_ = true;
          trama_no_voz_ = tramas_leidas_;
        }
      }
    } else {
      cabecera_leida_ = true;  // raw observations have no header
      if (!lee_vector(ri_, slot, D_, cabecera_leida_)) fin_entrada_ = true;
    }
  }

  // Samples: the front-end analyses them, the detector classifies the frame, playback gets them.
  void lee_muestras_trama(float *slot) {
    Lectura r = fuente_.leer(muestras_.data(), S_, nullptr);
    if (r == Lectura::Error) std::printf("Error leyendo muestras\n");
    if (r != Lectura::Bien) {
      fin_entrada_ = true;
      return;
    }
    if (audio_) audio_->escribe(muestras_.data(), S_);
    fe_->empujar(muestras_.data());
    fe_->parametrizar();
    parametros_->escribe(fe_->vector_estatico(), fe_->num_param());
    if (f_->tipo_vad == VAD_SIMPLE) {
      respuesta_ = vad_simple(vad_, a_->umbral_vad, f_->umbral_energia, a_->tramas_silencio,
                              fe_->senal(), L_);
    } else if (f_->tipo_vad == VAD_FRECUENCIA) {
      const float *filtros = fe_->salidas_filtros();
      respuesta_ = vad_frecuencia(vad_, a_->umbral_vad, f_->umbral_energia, a_->tramas_silencio,
                                  filtros ? filtros : filtros_cero_.data(),
                                  filtros ? fe_->num_filtros() : int(filtros_cero_.size()));
    } else {
      respuesta_ = 1;
    }
    reproduccion_->escribe(fe_->nuevas(), S_);
    fe_->completar(slot);
    // The band's test reads the frame as it came, before the low-pass filter (with the filter
    // on, a second spectrum of the frame): only the live pass decides the band.
    if (en_vivo_ && fe_->num_param() > 2) {
      suma_c2_ += fe_->c2_sin_corte();
      ++tramas_c2_;
    }
  }

  // 3. Ring indices. Once the input has ended nothing more is written: the read index drains
  // what is left. True when it has all been drained.
  bool avanza_anillo() {
    if (!fin_entrada_) {
      escrito_[size_t(escritura_)] = 1;
      escritura_ = (escritura_ + 1) % B_;
    }
    lectura_ = (lectura_ + 1) % B_;
    const bool vaciado = fin_entrada_ && lectura_ == escritura_;
    if (vaciado) fin_pedido_ = true;
    return vaciado;
  }

  // 4. Voice-activity gate, then the frame at the read index through every active search.
  void decide_y_decodifica(bool vaciado) {
    if (!vad_.esperando) ++vad_.tramas_desde_voz;
    bool decodificar;
    if (f_->tipo_vad == VAD_NINGUNO) {
      vad_.tramas_desde_voz = 0;
      decodificar = true;
    } else if (respuesta_) {
      vad_.tramas_desde_voz = 0;
      decodificar = true;
    } else {
      decodificar = !(vad_.esperando || vad_.tramas_desde_voz >= f_->tramas_buffer);
    }
    const bool suficientes =
        tramas_leidas_ > a_->ventana_delta + f_->tramas_buffer || tipo_entrada_ == 2;
    if (decodificar && suficientes && !vaciado && escrito_[size_t(lectura_)]) decodifica_trama();
  }

  void decodifica_trama() {
    const float *obs = &anillo_[size_t(lectura_) * size_t(D_)];
    if (confianza_ && prm_) std::fwrite(obs, sizeof(float), size_t(D_), prm_);
    reinicia_verosimilitudes(ri_);
    for (int g = 0; g < G_; ++g) {
      if (!ri_->gramaticas[g].activa) continue;
      BusquedaGramatica &b = busquedas_[g];
      b.paso(obs, decodificadas_);
      a_->contador_activos += int(b.estados_activos());
      Resul &r = ri_->gramaticas[g].Resul;
      int vivas = b.trazas_vivas();
      r.nodos_por_trama += vivas;  // running sum; averaged at the end
      if (vivas > r.max_nodos) r.max_nodos = vivas;
    }
    ++decodificadas_;
    // Partial backtracking every P+1 decoded frames.
    if (++contador_parcial_ > f_->tramas_backtracking) {
      contador_parcial_ = 0;
      if (f_->tramas_backtracking < decodificadas_) {
        for (int g = 0; g < G_; ++g) {
          if (!ri_->gramaticas[g].activa) continue;
          busquedas_[g].backtracking_parcial(palabras_);
          emite(ri_, ri_->gramaticas[g], palabras_);
        }
      }
    }
  }

  // 5. End conditions: true when the loop ends.
  bool termina_bucle() {
    bool alguna_viva = false, algun_final = false;
    for (int g = 0; g < G_; ++g) {
      if (!ri_->gramaticas[g].activa) continue;
      if (!busquedas_[g].sin_nodos_activos()) alguna_viva = true;
      if (busquedas_[g].mejor_nodo_final(forzada_) >= 0) algun_final = true;
    }
    if (!alguna_viva) fin_pedido_ = true;
    if (!sigue_reconociendo(ri_)) fin_pedido_ = true;

    if (f_->tipo_vad != VAD_NINGUNO && respuesta_ && !fin_pedido_) return false;
    return fin_pedido_ || (vad_.tramas_desde_voz > tramas_hang_over_ && algun_final);
  }

  void guarda_estadisticas() {
    ultimas = EstadisticasReco{};
    ultimas.tramas_decodificadas = decodificadas_;
    ultimas.estados_activos = a_->contador_activos - 1;
    for (int g = 0; g < G_; ++g)
      if (ri_->gramaticas[g].activa) ultimas.gaussianas += busquedas_[g].gaussianas();
  }

  // Every active grammar is traced back, whatever ended the loop.
  void traza_resultados() {
    // 0.0000625 is 1/16000: durations are counted as if the signal were at 16 kHz whatever -f
    // says (an 8 kHz run reports half its real length). Clients and the printed report read them
    // that way, so the factor stays fixed rather than following the rate.
    const float segundos_por_trama = float(S_) * 0.0000625f;
    for (int g = 0; g < G_; ++g) {
      Gramatica &gr = ri_->gramaticas[g];
      if (!gr.activa) continue;
      BusquedaGramatica &b = busquedas_[g];
      Resul &r = gr.Resul;
      float final_sc = -10000.0f;
      bool hay_fin = b.backtracking_final(forzada_, decodificadas_, palabras_, final_sc);
      if (hay_fin) {
        emite(ri_, gr, palabras_);
        r.probabilidad = final_sc / float(decodificadas_);
        long estados = b.total_estados();
        r.actividad = estados > 0 ? float(a_->contador_activos) * 100.0f /
                                        (float(decodificadas_) * float(estados))
                                  : 0.0f;
        r.nodos_por_trama = r.nodos_por_trama / decodificadas_;
      } else {
        resul_sin_fin(&r);
        r.nodos_por_trama = 0;
      }
      r.num_tramas = decodificadas_;
      r.demasiado_corta = decodificadas_ < a_->tramas_silencio;
      r.duracion = float(tramas_leidas_) * segundos_por_trama;
      r.tiempo_decoder = float(decodificadas_) * segundos_por_trama;
      b.liberar();
    }
  }

  // Closes the outputs; 0, or -1 when the input was not speech.
  int cierra() {
    if (prm_) std::fclose(prm_);
    prm_ = nullptr;
    reproduccion_->cerrar();

    // An input that was not speech leaves the running mean as it was before the utterance.
    const bool no_voz = fe_->tramas_no_voz() > 0;
    if (no_voz) {
      fe_->restaurar_cms();
      std::printf("Error: la entrada no es voz (el vector %d tiene valores que la voz no produce); "
                  "la media del cepstrum no cambia\n",
                  trama_no_voz_);
    }
    return no_voz ? -1 : 0;
  }

  RecoInfo *ri_;
  AnalisisInfo *a_;
  RecoFlags *f_;
  Frontal *fe_;
  FuenteMuestras &fuente_;
  const bool en_vivo_;
  int L_ = 0, S_ = 0, D_ = 0, tipo_entrada_ = 0, G_ = 0, B_ = 1;

  std::vector<BusquedaGramatica> busquedas_;  // one per grammar (inactive ones unused)
  std::vector<float> anillo_;                 // tramas_buffer slots of D floats
  std::vector<uint8_t> escrito_;              // the ring slots that hold an observation
  std::vector<short> muestras_;
  std::vector<PalabraSalida> palabras_;
  std::vector<float> estatico_;
  std::vector<float> filtros_cero_;
  int escritura_ = 0, lectura_ = 0;
  double suma_c2_ = 0;  // the uncut frames' second cepstrum, summed over the live pass's frames
  long tramas_c2_ = 0;

  std::optional<FicheroParametros> parametros_;
  std::optional<FicheroAudio> audio_;  // sample input only
  std::optional<Reproduccion> reproduccion_;
  std::FILE *prm_ = nullptr;
  bool confianza_ = false;

  EstadoVad vad_;
  int respuesta_ = 1;
  double tramas_hang_over_ = 0, max_tramas_ = 0;
  bool forzada_ = false;
  bool cabecera_leida_ = false;
  int tramas_leidas_ = 0, decodificadas_ = 0, contador_parcial_ = 0, trama_no_voz_ = 0;
  bool fin_entrada_ = false, fin_pedido_ = false;
};

int reco_interno(RecoInfo *ri);

}  // namespace sendrel

extern "C" SENDREL_API int reco(RecoInfo *ri) try {
  return sendrel::reco_interno(ri);
}
SENDREL_CAPTURA("reco", -1)

namespace sendrel {

// With -Y K, after an utterance heard through a narrow band the models' static and delta c1
// variances count K times larger (their inverses divided by K, exactly for a power of two), and
// after one at full band they are as loaded again: through a narrow band an unheard voice's
// spectral tilt misleads the recogniser, at full band it helps. The Gaussians' constants are
// left as they are: the change is the same for every state of every model and shifts every path
// of a frame alike.
void pondera_inclinacion(RecoInfo *ri) {
  AnalisisInfo *a = ri->analisis;
  const float factor = ri->flags->inclinacion_estrecha > 1 ? ri->flags->inclinacion_estrecha : 1;
  const float objetivo = a->banda_estrecha ? factor : 1;
  const float actual = a->inclinacion_aplicada > 0 ? a->inclinacion_aplicada : 1;
  if (objetivo == actual || !ri->modelos || !ri->unidades) return;
  const float escala = actual / objetivo;
  for (int m = 0; m < ri->unidades->num_modelos; ++m) {
    const ModeloHMM &modelo = ri->modelos[m];
    if (modelo.dimension < 4) continue;
    const int delta_c1 = (modelo.dimension + 2) / 3;
    for (int s = 0; s < modelo.num_estados; ++s) {
      MezclaGauss *mezcla = modelo.estados[s].mezcla;
      if (!mezcla) continue;
      for (int g = 0; g < mezcla->num_gauss; ++g) {
        mezcla->gauss[g].inv_varianzas[0] *= escala;
        mezcla->gauss[g].inv_varianzas[delta_c1] *= escala;
      }
    }
  }
  a->inclinacion_aplicada = objetivo;
}

int reco_interno(RecoInfo *ri) {
  std::atomic_ref<int>(ri->reconociendo).store(1, std::memory_order_relaxed);
  AnalisisInfo *a = ri->analisis;
  RecoFlags *f = ri->flags;
  Frontal *fe = frontal_de(ri);
  if (!fe || !a || !f) {
    std::printf("Error: el analisis de la señal no esta inicializado\n");
    return -1;
  }
  const int tipo_entrada = f->tipo_entrada;
  // The option parser bounds these; a client may also write the records directly.
  if (f->tramas_buffer > kMaxTramasBuffer || tipo_entrada < 0 || tipo_entrada > 2) {
    std::printf("Error: opciones fuera de rango (-t %d, -C %d)\n", f->tramas_buffer, tipo_entrada);
    return -1;
  }

  pondera_inclinacion(ri);
  // Through a narrow band there is nothing above the cut but the band-pass's own residue, which
  // the telephone-band copies the models learnt from keep: such an utterance is not cut.
  fe->usar_paso_bajo(!a->banda_estrecha);
  FuenteMuestras fuente;
  fuente.ri = ri;
  // Other warps (-J) are tried on the recorded samples once the utterance has been heard; not
  // on parameter input, nor on a forced alignment.
  const bool otras = tipo_entrada == 0 && !primera_es_forzada(ri) && fe->num_deformaciones() > 0;
  fuente.grabar = otras;
  const double segundos = a->duracion_max > 0 ? std::min(60.0, double(a->duracion_max)) : 60.0;
  fuente.limite = size_t((segundos + 1.0) * a->frec_muestreo * 1000.0);
  const float umbral_vad = a->umbral_vad;
  int codigo = Carrera(ri, fuente, true).ejecuta();
  EstadisticasReco total = ultimas;
  if (codigo == 0 && otras && !fuente.desbordada && sigue_reconociendo(ri)) {
    // Each pass starts from the running mean and the VAD threshold the utterance started with;
    // the last pass run is the one that stays (result blocks, parameter file, running mean), so
    // the best is run again when it was not the last. Partial results are not printed again.
    // Whatever ends the passes (an exception too), the next utterance prints its partial
    // results and starts with -j's warp.
    struct Restaura {
      RecoFlags *f;
      Frontal *fe;
      int parciales;
      ~Restaura() {
        f->parciales = parciales;
        fe->usar_deformacion(-1);
      }
    } restaura{f, fe, f->parciales};
    f->parciales = 0;
    auto repetir = [&](int i) {
      fe->restaurar_cms();
      fe->usar_deformacion(i);
      a->umbral_vad = umbral_vad;
      fuente.rebobinar();
      const int c = Carrera(ri, fuente, false).ejecuta();
      total.tramas_decodificadas += ultimas.tramas_decodificadas;
      total.estados_activos += ultimas.estados_activos;
      total.gaussianas += ultimas.gaussianas;
      return c;
    };
    // Another warp must beat the live one by -z per frame.
    float mejor = puntuacion_pasada(ri) + a->ventaja_deformacion;
    int elegida = -1, ultima = -1;
    for (int i = 0; i < fe->num_deformaciones() && codigo == 0; ++i) {
      if (fe->deformacion(i) == fe->deformacion(-1)) continue;
      codigo = repetir(i);
      ultima = i;
      const float p = puntuacion_pasada(ri);
      if (p > mejor) {
        mejor = p;
        elegida = i;
      }
    }
    if (codigo == 0 && elegida != ultima) codigo = repetir(elegida);
    ultimas = total;
  }

  // A forced network is built anew for every utterance.
  const int G = ri->num_gramaticas;
  if (primera_es_forzada(ri) && G > 0 && ri->gramaticas[0].activa) {
    Gramatica &g0 = ri->gramaticas[0];
    libera_nodos(g0.nodos, g0.num_nodos);
    g0.nodos = nullptr;
    g0.num_nodos = 0;
  }
  return codigo;
}

}  // namespace sendrel
