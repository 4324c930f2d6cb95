// The playback ring: 10 buffers of S samples. The writer fills the current buffer and queues it
// when full; a worker thread hands the queued buffers to the device in order and marks each one
// done once the device has taken it. A writer that gets 10 buffers ahead of the device waits
// for it: nothing is ever dropped or overwritten while queued. Closing queues the last partial
// buffer and waits until the device has played everything.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "captura.h"
#include "audio_dispositivo.h"
#include "sendrel.h"

namespace sendrel {

namespace {

constexpr int kBuffers = SENDREL_BUFFERS_SALIDA;
constexpr unsigned kHecho = SENDREL_AUDIO_HECHO;
constexpr unsigned kPreparado = SENDREL_AUDIO_PREPARADO;
constexpr unsigned kEnCola = SENDREL_AUDIO_EN_COLA;
bool pendiente(CabeceraAudio &c) {
  unsigned ind = indicadores(c);
  return (ind & kEnCola) && !(ind & kHecho);
}

struct Reproduccion {
  int S = 0;
  std::unique_ptr<FlujoReproduccion> flujo;
  std::vector<short> datos;  // kBuffers blocks of S samples
  CabeceraAudio cabeceras[kBuffers] = {};
  std::thread hilo;
  std::mutex m;
  std::condition_variable cv;
  bool salir = false;                  // under m: play what is queued, then end
  std::atomic<bool> terminado{false};  // the worker has ended
  std::atomic<bool> fallo{false};      // the device failed

  ~Reproduccion() { cerrar(); }

  void encolar(CabeceraAudio &h) {
    {
      std::lock_guard<std::mutex> l(m);
      pon_indicadores(h, kPreparado | kEnCola);
    }
    cv.notify_all();
  }

  void cerrar() {
    {
      std::lock_guard<std::mutex> l(m);
      salir = true;
    }
    cv.notify_all();
    if (hilo.joinable()) hilo.join();
  }

  void trabajar() {
    int r = 0;  // buffers are queued, and so played, in index order
    for (;;) {
      CabeceraAudio &h = cabeceras[r];
      {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return salir || pendiente(h); });
        if (!pendiente(h)) break;  // closing, and everything queued has been played
      }
      const int n = int(h.longitud / 2);
      if (flujo->escribir(h.datos, n) != EstadoFlujo::Bien) {
        fallo = true;
        break;
      }
      pon_indicadores(h, (indicadores(h) & ~kEnCola) | kHecho);
      r = (r + 1) % kBuffers;
    }
    if (!fallo) flujo->drenar();
    terminado = true;
  }
};

Registro<Reproduccion> &registro() {
  static auto *r = new Registro<Reproduccion>;  // never destroyed: devices may outlive main
  return *r;
}

void vaciar(DispositivoSalida *d) { vaciar_anillo(d, kBuffers); }

int falla(DispositivoSalida *d, int codigo) {
  std::printf("Error al abrir el dispositivo de audio D/A %d\n", codigo);
  if (codigo == kCodigoSinMemoria) std::printf("No ha memoria disponible\n");
  std::fflush(stdout);
  vaciar(d);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return -1;
}

}  // namespace

}  // namespace sendrel

using sendrel::Reproduccion;
using sendrel::registro;

extern "C" {

SENDREL_API int Inicializa_Audio_Out_WIN32(DispositivoSalida *d, int S, int kHz) try {
  if (!d) return -1;
  Audio_Close_Out_WIN32(d);  // a record still open is closed (played out) first
  d->formato = FormatoAudio{1, 1, unsigned(kHz) * 1000u, unsigned(kHz) * 2000u, 2, 16};
  d->id_dispositivo = -1;
  sendrel::vaciar(d);
  if (S <= 0 || S > 32767 || kHz <= 0 || kHz > 384) return sendrel::falla(d, -1);

  auto r = std::make_shared<Reproduccion>();
  r->S = S;
  try {
    r->datos.assign(size_t(S) * sendrel::kBuffers, 0);
  } catch (const std::bad_alloc &) {
    return sendrel::falla(d, sendrel::kCodigoSinMemoria);
  }
  int codigo = 0;
  r->flujo = sendrel::abrir_flujo_reproduccion(S, kHz * 1000, &codigo);
  if (!r->flujo) return sendrel::falla(d, codigo);
  for (int i = 0; i < sendrel::kBuffers; ++i) {
    CabeceraAudio &h = r->cabeceras[i];
    h.datos = r->datos.data() + size_t(i) * size_t(S);
    h.longitud = unsigned(S) * 2u;
    h.bucles = 1;
    d->datos[i] = h.datos;
    d->cabeceras[i] = &h;
  }
  try {
    r->hilo = std::thread([p = r.get()] { p->trabajar(); });
  } catch (const std::system_error &) {
    return sendrel::falla(d, -1);
  }
  d->manejador = registro().anadir(r);
  return 0;
}
SENDREL_CAPTURA("Inicializa_Audio_Out_WIN32", -1)

SENDREL_API int esc_senyal_WIN32(const short *muestras, DispositivoSalida *d, int n) try {
  if (n == 0) return 1;
  if (!muestras || !d || n < 0) return -1;
  auto r = registro().buscar(d->manejador);
  if (!r) return -1;
  const int S = r->S;
  int b = d->buffer_actual, p = d->posicion;
  if (b < 0 || b >= sendrel::kBuffers || p < 0 || p >= S) return -1;  // a record overwritten
  int hechas = 0, resultado = 1;
  while (hechas < n) {
    CabeceraAudio &h = r->cabeceras[b];
    if (p == 0) {
      // The buffer to fill is still queued: every buffer is, and the device is behind.
      bool avisado = false;
      while (sendrel::pendiente(h) && !r->terminado) {
        if (!avisado) {
          std::printf("Saturacion en el buffer de audio D/A\n");
          avisado = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (r->fallo || r->terminado) {
        resultado = -1;
        break;
      }
      sendrel::pon_indicadores(h, 0);  // done with by the device: unprepared and reset
    }
    const int k = std::min(n - hechas, S - p);
    std::memcpy(h.datos + p, muestras + hechas, sizeof(short) * size_t(k));
    hechas += k;
    p += k;
    if (p == S) {
      h.longitud = unsigned(S) * 2u;
      r->encolar(h);
      b = (b + 1) % sendrel::kBuffers;
      p = 0;
    }
  }
  d->buffer_actual = short(b);
  d->posicion = short(p);
  return resultado;
}
SENDREL_CAPTURA("esc_senyal_WIN32", -1)

SENDREL_API int Audio_Close_Out_WIN32(DispositivoSalida *d) try {
  if (!d) return 0;
  if (auto r = registro().quitar(d->manejador)) {
    // The last samples written go out too, in a buffer of their own length.
    const int b = d->buffer_actual, p = d->posicion;
    if (b >= 0 && b < sendrel::kBuffers && p > 0 && p < r->S && !r->terminado) {
      CabeceraAudio &h = r->cabeceras[b];
      h.longitud = unsigned(p) * 2u;
      r->encolar(h);
    }
    r->cerrar();
  }
  sendrel::vaciar(d);
  return 0;
}
SENDREL_CAPTURA("Audio_Close_Out_WIN32", -1)

}  // extern "C"
