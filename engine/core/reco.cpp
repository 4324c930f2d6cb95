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
#include <vector>

#include <unistd.h>

#include "captura.h"
#include "busqueda.h"
#include "estadisticas.h"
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

// Another thread ends the run by storing 0 in this plain int. Relaxed order is enough because only
// the flag's own value is used. The loop looks at it once per pass, so a stop waits until the
// current frame is finished.
bool sigue_reconociendo(RecoInfo *ri) {
  return std::atomic_ref<int>(ri->reconociendo).load(std::memory_order_relaxed) != 0;
}

// The pointers are tested before strcmp, so a run without grammar files simply counts as not
// forced. The answer is handed to the end-node searches and decides whether grammar 0 loses its
// nodes at the end.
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
    // resul_anadir drops these spellings too, but the test is needed here so that they are not
    // printed either.
    if (std::strncmp(w, "#_", 2) == 0) continue;
    if (ri->flags->parciales) {
      // Both ends count: inicio 10 and fin 14 give 5 frames, and a puntuacion of -50 prints as -10
      // per frame. The result block gets the undivided -50.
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
  // f_ stays null without a path or when opening fails, which turns escribe and the destructor
  // into no-ops. With activo at 0 the file still gets its header but no frames.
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
    // The record length is fixed: with n = 12 the thirteenth float is 0, and values past the
    // thirteenth are dropped.
    float v[13] = {};
    for (int i = 0; i < 13 && i < n; ++i) v[i] = estatico[i];
    std::fwrite(v, sizeof(float), 13, f_);
  }

 private:
  std::FILE *f_ = nullptr;
  bool activo_ = false;
};

// Input types 1 and 2 read vectors from the input descriptor instead of samples: the engine's
// own parameter file (a 4-byte header, then 13 floats per frame) or raw observations (D floats
// per frame, no header).
bool lee_vector(RecoInfo *ri, float *destino, int n, bool &cabecera_leida) {
  int fd = ri->analisis->descriptor_entrada;
  if (fd < 0) return false;
  auto leer = [&](void *p, size_t bytes) {
    size_t hecho = 0;
    // read may return fewer bytes than asked, so it is repeated until the block is whole. End of
    // input and errors both give false, and the frame loop then takes the input as ended, even
    // after part of a vector.
    while (hecho < bytes) {
      ssize_t r = ::read(fd, static_cast<char *>(p) + hecho, bytes - hecho);
      if (r <= 0) return false;
      hecho += size_t(r);
    }
    return true;
  };
  if (!cabecera_leida) {
    cabecera_leida = true;
    int cabecera;
    if (!leer(&cabecera, sizeof cabecera)) return false;
  }
  return leer(destino, sizeof(float) * size_t(n));
}

// One copy per thread: the statistics must be fetched on the thread that ran reco. A run that
// returns -1 leaves the earlier figures in place.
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
      const Lectura r = leer_muestras(ri, destino, n, &reales);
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

// Everything one recognition run holds; sized at its start.
struct Ejecucion {
  std::vector<BusquedaGramatica> busquedas;  // one per grammar (inactive ones unused)
  std::vector<float> anillo;                 // tramas_buffer slots of D floats
  std::vector<short> muestras;
  std::vector<PalabraSalida> palabras;
  std::vector<float> estatico;
};

int reco_interno(RecoInfo *ri);
int pasada(RecoInfo *ri, Ejecucion &ej, FuenteMuestras &fuente, bool en_vivo);

}  // namespace sendrel

extern "C" SENDREL_API int reco(RecoInfo *ri) try {
  return sendrel::reco_interno(ri);
}
SENDREL_CAPTURA("reco", -1)

namespace sendrel {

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

  Ejecucion ej;
  FuenteMuestras fuente;
  fuente.ri = ri;
  // Other warps (-J) are tried on the recorded samples once the utterance has been heard; not
  // on parameter input, nor on a forced alignment.
  const bool otras = tipo_entrada == 0 && !primera_es_forzada(ri) && fe->num_deformaciones() > 0;
  fuente.grabar = otras;
  const double segundos = a->duracion_max > 0 ? std::min(60.0, double(a->duracion_max)) : 60.0;
  fuente.limite = size_t((segundos + 1.0) * a->frec_muestreo * 1000.0);
  const float umbral_vad = a->umbral_vad;
  int codigo = pasada(ri, ej, fuente, true);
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
      const int c = pasada(ri, ej, fuente, false);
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

// One pass over the utterance: live from the input, or again over the recorded samples.
int pasada(RecoInfo *ri, Ejecucion &ej, FuenteMuestras &fuente, bool en_vivo) {
  AnalisisInfo *a = ri->analisis;
  RecoFlags *f = ri->flags;
  Frontal *fe = frontal_de(ri);
  const int L = fe->long_ventana(), S = fe->despl_trama();
  const int D = a->dimension > 0 ? a->dimension : fe->dimension();
  const int tipo_entrada = f->tipo_entrada;
  ej.muestras.assign(size_t(std::max(L, S)), 0);

  // First samples of the utterance.
  fe->reiniciar();
  bool cabecera_leida = false;
  if (tipo_entrada == 0) {
    int leidas = 0;
    Lectura r = fuente.leer(ej.muestras.data(), L - S, &leidas);
    if (r == Lectura::Error) {
      std::printf("Error leyendo muestras\n");
      return -1;
    }
    if (r == Lectura::Fin && leidas == 0 && L - S > 0) return -1;
    fe->cargar_inicio(ej.muestras.data());
  } else if (a->descriptor_entrada < 0) {
    return -1;
  }

  // Result blocks and searches.
  const int G = ri->num_gramaticas;
  ej.busquedas.resize(size_t(G > 0 ? G : 0));
  const bool todos = !a->hay_gramatica;
  for (int g = 0; g < G; ++g) {
    Gramatica &gr = ri->gramaticas[g];
    if (!gr.activa) continue;
    resul_reiniciar(&gr.Resul);
    ej.busquedas[g].iniciar(ri, &gr, todos);
  }
  a->contador_activos = 1;

  FicheroParametros parametros(ri);
  std::FILE *prm = nullptr;
  bool confianza = f->confianza_activa != 0;
  if (confianza) {
    prm = std::fopen("file.prm", "wb");
    if (!prm) {
      std::printf("ERROR: no puedo abrir el fichero %s, no calculamos la confianza acústica\n",
                  "file.prm");
      confianza = false;
    }
  }
  Reproduccion reproduccion(ri, S, en_vivo);

  const int B = f->tramas_buffer > 0 ? f->tramas_buffer : 1;
  ej.anillo.assign(size_t(B) * size_t(D), 0.0f);
  // Only slots that hold an observation are decoded: with raw observations (input type 2) the
  // decoder starts at once, before the ring has been filled.
  std::vector<uint8_t> escrito(size_t(B), 0);
  ej.estatico.assign(size_t(fe->num_param()) + 1, 0.0f);
  int escritura = 0, lectura = B == 1 ? 0 : 1;

  EstadoVad vad;
  int respuesta = 1;
  const double tramas_hang_over = f->periodo_trama > 0 ? f->hang_over / f->periodo_trama : 0;
  const double max_tramas = f->periodo_trama > 0 ? a->duracion_max * 1000.0 / f->periodo_trama : 0;
  const bool forzada = primera_es_forzada(ri);
  std::vector<float> filtros_cero(size_t(std::max(1, fe->num_filtros())), 0.0f);

  int tramas_leidas = 0, decodificadas = 0, contador_parcial = 0, trama_no_voz = 0;
  bool fin_entrada = false, fin_pedido = false;
  // Only the input ends the input: zeros inside a recording or a capture (digital silence) are
  // frames like any other.

  for (;;) {
    // 1. Frames read; maximum duration.
    ++tramas_leidas;
    if (a->duracion_max > 0 && tramas_leidas > max_tramas) fin_pedido = true;

    // 2. One frame of input.
    if (!fin_entrada) {
      float *slot = &ej.anillo[size_t(escritura) * size_t(D)];
      if (tipo_entrada == 0) {
        Lectura r = fuente.leer(ej.muestras.data(), S, nullptr);
        if (r == Lectura::Error) std::printf("Error leyendo muestras\n");
        if (r != Lectura::Bien) {
          fin_entrada = true;
        } else {
          fe->empujar(ej.muestras.data());
          fe->parametrizar();
          parametros.escribe(fe->vector_estatico(), fe->num_param());
          if (f->tipo_vad == VAD_SIMPLE) {
            respuesta = vad_simple(vad, a->umbral_vad, f->umbral_energia, a->tramas_silencio,
                                   fe->senal(), L);
          } else if (f->tipo_vad == VAD_FRECUENCIA) {
            const float *filtros = fe->salidas_filtros();
            respuesta = vad_frecuencia(vad, a->umbral_vad, f->umbral_energia, a->tramas_silencio,
                                       filtros ? filtros : filtros_cero.data(),
                                       filtros ? fe->num_filtros() : int(filtros_cero.size()));
          } else {
            respuesta = 1;
          }
          reproduccion.escribe(fe->nuevas(), S);
          fe->completar(slot);
        }
      } else if (tipo_entrada == 1) {
        const int n = fe->num_param();
        if (!lee_vector(ri, ej.estatico.data(), std::min(n, 13), cabecera_leida)) {
          fin_entrada = true;
        } else {
          fe->completar_con(ej.estatico.data(), slot);
          // A vector speech cannot produce: the input is not what -C 1 reads; it ends here.
          if (fe->tramas_no_voz() > 0) {
            fin_entrada = true;
            trama_no_voz = tramas_leidas;
          }
        }
      } else {
        cabecera_leida = true;  // raw observations have no header
        if (!lee_vector(ri, slot, D, cabecera_leida)) fin_entrada = true;
      }
    }

    // 3. Ring indices. Once the input has ended nothing more is written: the read index drains
    // what is left.
    if (!fin_entrada) {
      escrito[size_t(escritura)] = 1;
      escritura = (escritura + 1) % B;
    }
    lectura = (lectura + 1) % B;
    const bool vaciado = fin_entrada && lectura == escritura;
    if (vaciado) fin_pedido = true;

    // 4. Voice-activity gate.
    if (!vad.esperando) ++vad.tramas_desde_voz;
    bool decodificar;
    if (f->tipo_vad == VAD_NINGUNO) {
      vad.tramas_desde_voz = 0;
      decodificar = true;
    } else if (respuesta) {
      vad.tramas_desde_voz = 0;
      decodificar = true;
    } else {
      decodificar = !(vad.esperando || vad.tramas_desde_voz >= f->tramas_buffer);
    }
    const bool suficientes =
        tramas_leidas > a->ventana_delta + f->tramas_buffer || tipo_entrada == 2;
    if (decodificar && suficientes && !vaciado && escrito[size_t(lectura)]) {
      const float *obs = &ej.anillo[size_t(lectura) * size_t(D)];
      if (confianza && prm) std::fwrite(obs, sizeof(float), size_t(D), prm);
      reinicia_verosimilitudes(ri);
      for (int g = 0; g < G; ++g) {
        if (!ri->gramaticas[g].activa) continue;
        BusquedaGramatica &b = ej.busquedas[g];
        b.paso(obs, decodificadas);
        a->contador_activos += int(b.estados_activos());
        Resul &r = ri->gramaticas[g].Resul;
        int vivas = b.trazas_vivas();
        r.nodos_por_trama += vivas;  // running sum; averaged at the end
        if (vivas > r.max_nodos) r.max_nodos = vivas;
      }
      ++decodificadas;
      // Partial backtracking every P+1 decoded frames.
      if (++contador_parcial > f->tramas_backtracking) {
        contador_parcial = 0;
        if (f->tramas_backtracking < decodificadas) {
          for (int g = 0; g < G; ++g) {
            if (!ri->gramaticas[g].activa) continue;
            ej.busquedas[g].backtracking_parcial(ej.palabras);
            emite(ri, ri->gramaticas[g], ej.palabras);
          }
        }
      }
    }

    // 5. End conditions.
    bool alguna_viva = false, algun_final = false;
    for (int g = 0; g < G; ++g) {
      if (!ri->gramaticas[g].activa) continue;
      if (!ej.busquedas[g].sin_nodos_activos()) alguna_viva = true;
      if (ej.busquedas[g].mejor_nodo_final(forzada) >= 0) algun_final = true;
    }
    if (!alguna_viva) fin_pedido = true;
    if (!sigue_reconociendo(ri)) fin_pedido = true;

    if (f->tipo_vad != VAD_NINGUNO && respuesta && !fin_pedido) continue;
    if (fin_pedido || (vad.tramas_desde_voz > tramas_hang_over && algun_final)) break;
  }

  ultimas = EstadisticasReco{};
  ultimas.tramas_decodificadas = decodificadas;
  ultimas.estados_activos = a->contador_activos - 1;
  for (int g = 0; g < G; ++g)
    if (ri->gramaticas[g].activa) ultimas.gaussianas += ej.busquedas[g].gaussianas();

  // Every active grammar is traced back, whatever ended the loop.
  const float segundos_por_trama = float(S) * 0.0000625f;
  for (int g = 0; g < G; ++g) {
    Gramatica &gr = ri->gramaticas[g];
    if (!gr.activa) continue;
    BusquedaGramatica &b = ej.busquedas[g];
    Resul &r = gr.Resul;
    float final_sc = -10000.0f;
    bool hay_fin = b.backtracking_final(forzada, decodificadas, ej.palabras, final_sc);
    if (hay_fin) {
      emite(ri, gr, ej.palabras);
      r.probabilidad = final_sc / float(decodificadas);
      long estados = b.total_estados();
      r.actividad = estados > 0 ? float(a->contador_activos) * 100.0f /
                                      (float(decodificadas) * float(estados))
                                : 0.0f;
      r.nodos_por_trama = r.nodos_por_trama / decodificadas;
    } else {
      resul_sin_fin(&r);
      r.nodos_por_trama = 0;
    }
    r.num_tramas = decodificadas;
    r.demasiado_corta = decodificadas < a->tramas_silencio;
    r.duracion = float(tramas_leidas) * segundos_por_trama;
    r.tiempo_decoder = float(decodificadas) * segundos_por_trama;
    b.liberar();
  }
  if (prm) std::fclose(prm);
  reproduccion.cerrar();

  // An input that was not speech leaves the running mean as it was before the utterance.
  const bool no_voz = fe->tramas_no_voz() > 0;
  if (no_voz) {
    fe->restaurar_cms();
    std::printf("Error: la entrada no es voz (el vector %d tiene valores que la voz no produce); "
                "la media del cepstrum no cambia\n",
                trama_no_voz);
  }

  return no_voz ? -1 : 0;
}

}  // namespace sendrel
