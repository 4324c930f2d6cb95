// The audio devices behind the capture and playback rings: the default PortAudio input and
// output, or the virtual devices that the environment chooses (SENDREL_ENTRADA,
// SENDREL_SALIDA). A device here is a plain blocking stream of samples; the rings, their worker
// threads and the exported operations are built on top of it (audio_dispositivo_entrada.cpp,
// audio_dispositivo_salida.cpp).
#ifndef SENDREL_AUDIO_DISPOSITIVO_H
#define SENDREL_AUDIO_DISPOSITIVO_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "sendrel.h"

namespace sendrel {

enum class EstadoFlujo {
  Bien,   // the samples were read or written
  Fin,    // the input has ended for good (virtual capture after its silence)
  Error,  // the device failed or disappeared
};

// A capture stream: blocking reads of whole buffers, at the pace of the device. Every call is
// made from the capture ring's worker thread, except construction and destruction.
class FlujoCaptura {
 public:
  virtual ~FlujoCaptura() = default;
  virtual bool arrancar() = 0;  // starts (or resumes) the flow of samples
  virtual void parar() = 0;     // stops it; samples arriving while stopped are lost
  virtual EstadoFlujo leer(short *destino, int n) = 0;
  // Wakes a read that is waiting for its time (the virtual device); the next read may then
  // return at once. Called from another thread while the ring closes.
  virtual void interrumpir() {}
};

// A playback stream: blocking writes that return once the device has taken the samples, and a
// drain that returns once they have been played. Used by the playback ring's worker thread.
class FlujoReproduccion {
 public:
  virtual ~FlujoReproduccion() = default;
  virtual EstadoFlujo escribir(const short *muestras, int n) = 0;
  virtual void drenar() = 0;
};

// Opens the capture device for buffers of S samples at `frecuencia` Hz: the virtual one when
// SENDREL_ENTRADA names a file, the default input otherwise. Null with the device's error code
// in `codigo` (and an explanation on standard error for the virtual device).
std::unique_ptr<FlujoCaptura> abrir_flujo_captura(int S, int frecuencia, int *codigo);

// Opens the playback device: the virtual one when SENDREL_SALIDA is set, the default output
// otherwise.
std::unique_ptr<FlujoReproduccion> abrir_flujo_reproduccion(int S, int frecuencia, int *codigo);

// The devices themselves.
std::unique_ptr<FlujoCaptura> abrir_captura_portaudio(int S, int frecuencia, int *codigo);
std::unique_ptr<FlujoReproduccion> abrir_reproduccion_portaudio(int S, int frecuencia,
                                                                int *codigo);
// Virtual capture: the samples of a 16-bit mono WAV at `frecuencia` Hz or of a raw
// little-endian 16-bit file, one buffer per buffer period, then `segundos_silencio` of
// silence, then the end of the input.
std::unique_ptr<FlujoCaptura> abrir_captura_virtual(const std::string &fichero, int S,
                                                    int frecuencia, int *codigo);
// Virtual playback, paced like a sound card: into a WAV file (name ending in ".wav"), a raw
// file of 16-bit little-endian samples (any other name) or nowhere (`fichero` "nulo").
std::unique_ptr<FlujoReproduccion> abrir_reproduccion_virtual(const std::string &fichero,
                                                              int frecuencia, int *codigo);

// The open rings, by the opaque handle kept in their record. A record is only ever trusted
// through this table, so closing twice, closing a copy of a record or a record that was never
// opened finds nothing and does nothing. A reader holds its ring alive while it waits, so a
// ring closed under it ends the wait instead of freeing memory the reader uses.
template <class Anillo> class Registro {
 public:
  void *anadir(std::shared_ptr<Anillo> a) {
    std::lock_guard<std::mutex> l(m_);
    void *clave = a.get();
    anillos_[clave] = std::move(a);
    return clave;
  }
  std::shared_ptr<Anillo> buscar(void *clave) {
    std::lock_guard<std::mutex> l(m_);
    auto it = anillos_.find(clave);
    return it == anillos_.end() ? nullptr : it->second;
  }
  std::shared_ptr<Anillo> quitar(void *clave) {
    std::lock_guard<std::mutex> l(m_);
    auto it = anillos_.find(clave);
    if (it == anillos_.end()) return nullptr;
    auto a = std::move(it->second);
    anillos_.erase(it);
    return a;
  }

 private:
  std::mutex m_;
  std::unordered_map<void *, std::shared_ptr<Anillo>> anillos_;
};

// A buffer header's state flags (SENDREL_AUDIO_*), shared between the worker thread and the
// client: read with acquire, written with release, so the samples travel with them.
inline unsigned indicadores(CabeceraAudio &c) {
  return std::atomic_ref<unsigned>(c.indicadores).load(std::memory_order_acquire);
}
inline void pon_indicadores(CabeceraAudio &c, unsigned v) {
  std::atomic_ref<unsigned>(c.indicadores).store(v, std::memory_order_release);
}

// A failed opening leaves the record empty: no buffers, no handle, nothing in progress.
template <class Dispositivo> void vaciar_anillo(Dispositivo *d, int buffers) {
  for (int i = 0; i < buffers; ++i) {
    d->datos[i] = nullptr;
    d->cabeceras[i] = nullptr;
  }
  d->manejador = nullptr;
  d->buffer_actual = 0;
  d->posicion = 0;
}

// The error code of an opening that ran out of memory ("No ha memoria disponible").
constexpr int kCodigoSinMemoria = 7;

// Buffers the reader has taken from an open capture ring since it was opened; -1 when the
// record is not open. (For tests and tools that follow a capture from outside.)
std::int64_t buffers_entregados(DispositivoEntrada *d);

// Seconds of silence the virtual capture gives after its file before the input ends.
constexpr double kSegundosSilencioVirtual = 1.0;

}  // namespace sendrel

#endif
