// The capture ring: 150 buffers of one frame shift each, all queued to the device, so that the
// device can run 1.5 s (at 10 ms a buffer) ahead of a recogniser that polls at its own pace.
// A worker thread reads the device one buffer at a time into the oldest queued buffer and marks
// it done; the reader takes samples out of done buffers in order and queues each used one
// again. When no buffer is queued the device's samples are lost, as with a card whose queue
// has run dry.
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

constexpr int kBuffers = SENDREL_BUFFERS_ENTRADA;
constexpr unsigned kHecho = SENDREL_AUDIO_HECHO;
constexpr unsigned kPreparado = SENDREL_AUDIO_PREPARADO;
constexpr unsigned kEnCola = SENDREL_AUDIO_EN_COLA;

struct Captura {
  int S = 0;
  std::unique_ptr<FlujoCaptura> flujo;
  std::vector<short> datos;  // kBuffers blocks of S samples
  CabeceraAudio cabeceras[kBuffers] = {};
  std::thread hilo;
  std::mutex m;
  std::condition_variable cv;
  std::atomic<bool> salir{false};
  std::atomic<bool> parado{false};
  std::atomic<bool> terminado{false};  // the worker has ended: device failure or end of input
  std::atomic<std::int64_t> entregados{0};

  ~Captura() { cerrar(); }

  void cerrar() {
    {
      std::lock_guard<std::mutex> l(m);
      salir = true;
    }
    cv.notify_all();
    if (flujo) flujo->interrumpir();
    if (hilo.joinable()) hilo.join();
  }

  void trabajar() {
    std::vector<short> bloque(static_cast<size_t>(S));
    int w = 0;  // the next buffer the device fills: buffers are queued in index order
    bool activo = false;
    while (!salir) {
      if (parado) {
        if (activo) flujo->parar();
        activo = false;
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return salir || !parado; });
        continue;
      }
      if (!activo) {
        if (!flujo->arrancar()) break;
        activo = true;
      }
      EstadoFlujo r = flujo->leer(bloque.data(), S);
      if (salir || r != EstadoFlujo::Bien) break;
      CabeceraAudio &c = cabeceras[w];
      unsigned ind = indicadores(c);
      if ((ind & kEnCola) && !(ind & kHecho)) {
        std::memcpy(c.datos, bloque.data(), sizeof(short) * size_t(S));
        std::atomic_ref<unsigned>(c.grabados).store(c.longitud, std::memory_order_relaxed);
        pon_indicadores(c, (ind & ~kEnCola) | kHecho);
        w = (w + 1) % kBuffers;
      }
    }
    if (activo) flujo->parar();
    terminado = true;
  }
};

Registro<Captura> &registro() {
  static auto *r = new Registro<Captura>;  // never destroyed: devices may outlive main
  return *r;
}

void vaciar(DispositivoEntrada *d) {
  vaciar_anillo(d, kBuffers);
  d->iniciado = 0;
}

int falla(DispositivoEntrada *d, const char *mensaje, int codigo) {
  std::printf(mensaje, codigo);
  if (codigo == kCodigoSinMemoria) std::printf("No ha memoria disponible\n");
  std::fflush(stdout);
  vaciar(d);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return -1;
}

}  // namespace

std::int64_t buffers_entregados(DispositivoEntrada *d) {
  if (!d) return -1;
  auto c = registro().buscar(d->manejador);
  return c ? c->entregados.load() : -1;
}

}  // namespace sendrel

using sendrel::Captura;
using sendrel::registro;

extern "C" {

SENDREL_API int Inicializa_Audio_In_WIN32(DispositivoEntrada *d, int S, int kHz) try {
  constexpr const char *kErrorAbrir = "Error al abrir el dispositivo de audio A/D %d\n";
  if (!d) return -1;
  Audio_Close_In_WIN32(d);  // a record still open is reopened, not leaked
  d->formato = FormatoAudio{1, 1, unsigned(kHz) * 1000u, unsigned(kHz) * 2000u, 2, 16};
  d->id_dispositivo = -1;
  sendrel::vaciar(d);
  // The position within a buffer is 16-bit, and the rate must be one a card can have.
  if (S <= 0 || S > 32767 || kHz <= 0 || kHz > 384) return sendrel::falla(d, kErrorAbrir, -1);

  auto c = std::make_shared<Captura>();
  c->S = S;
  try {
    c->datos.assign(size_t(S) * sendrel::kBuffers, 0);
  } catch (const std::bad_alloc &) {
    return sendrel::falla(d, "Error al preparar la cabecera A/D %d\n", sendrel::kCodigoSinMemoria);
  }
  int codigo = 0;
  c->flujo = sendrel::abrir_flujo_captura(S, kHz * 1000, &codigo);
  if (!c->flujo) return sendrel::falla(d, kErrorAbrir, codigo);
  for (int i = 0; i < sendrel::kBuffers; ++i) {
    CabeceraAudio &h = c->cabeceras[i];
    h.datos = c->datos.data() + size_t(i) * size_t(S);
    h.longitud = unsigned(S) * 2u;
    h.grabados = 0;
    h.bucles = 1;
    h.indicadores = sendrel::kPreparado | sendrel::kEnCola;
    d->datos[i] = h.datos;
    d->cabeceras[i] = &h;
  }
  try {
    c->hilo = std::thread([p = c.get()] { p->trabajar(); });
  } catch (const std::system_error &) {
    return sendrel::falla(d, "Error al enviar el buffer al A/D %d\n", -1);
  }
  d->manejador = registro().anadir(c);
  d->iniciado = 1;
  return 0;
}
SENDREL_CAPTURA("Inicializa_Audio_In_WIN32", -1)

SENDREL_API int Comenzar_Audio_In_WIN32(DispositivoEntrada *d) try {
  auto c = d ? registro().buscar(d->manejador) : nullptr;
  if (!c || c->terminado) return -1;
  {
    std::lock_guard<std::mutex> l(c->m);
    c->parado = false;
  }
  c->cv.notify_all();
  d->iniciado = 1;
  return 0;
}
SENDREL_CAPTURA("Comenzar_Audio_In_WIN32", -1)

SENDREL_API int Parar_Audio_In_WIN32(DispositivoEntrada *d) try {
  auto c = d ? registro().buscar(d->manejador) : nullptr;
  if (!c || c->terminado) return -1;
  {
    std::lock_guard<std::mutex> l(c->m);
    c->parado = true;
  }
  c->cv.notify_all();
  d->iniciado = 0;
  return 0;
}
SENDREL_CAPTURA("Parar_Audio_In_WIN32", -1)

SENDREL_API int adq_senyal_WIN32(short *destino, DispositivoEntrada *d, int n) try {
  if (n == 0) return 1;
  if (!destino || !d || n < 0) return -1;
  auto c = registro().buscar(d->manejador);
  if (!c) return -1;
  const int S = c->S;
  int b = d->buffer_actual, p = d->posicion;
  if (b < 0 || b >= sendrel::kBuffers || p < 0 || p >= S) return -1;  // a record overwritten
  int hechas = 0, resultado = 1;
  while (hechas < n) {
    CabeceraAudio &h = c->cabeceras[b];
    // Wait for the device to fill the buffer. It never will once it has failed, its input has
    // ended, capture is stopped or the record is being closed: the input ends there.
    while (!(sendrel::indicadores(h) & sendrel::kHecho)) {
      if (c->terminado || c->parado || c->salir) {
        resultado = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (resultado < 0) break;
    const int k = std::min(n - hechas, S - p);
    std::memcpy(destino + hechas, h.datos + p, sizeof(short) * size_t(k));
    hechas += k;
    p += k;
    if (p == S) {
      // Used up: back to the device queue, behind every other buffer.
      std::atomic_ref<unsigned>(h.grabados).store(0, std::memory_order_relaxed);
      sendrel::pon_indicadores(h, sendrel::kPreparado | sendrel::kEnCola);
      b = (b + 1) % sendrel::kBuffers;
      p = 0;
      ++c->entregados;
    }
  }
  d->buffer_actual = short(b);
  d->posicion = short(p);
  return resultado;
}
SENDREL_CAPTURA("adq_senyal_WIN32", -1)

SENDREL_API int Audio_Close_In_WIN32(DispositivoEntrada *d) try {
  if (!d) return 0;
  if (auto c = registro().quitar(d->manejador)) c->cerrar();
  sendrel::vaciar(d);
  return 0;
}
SENDREL_CAPTURA("Audio_Close_In_WIN32", -1)

}  // extern "C"
