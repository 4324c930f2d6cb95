// The sound card through PortAudio blocking streams on the default input and output device
// (ALSA, or PulseAudio/PipeWire through ALSA, on a normal desktop). PortAudio is initialised
// for every open device and terminated with it, so a card plugged in later is found at the
// next open; its initialisation and stream opening are not thread-safe, so they run under one
// lock.
#include <dlfcn.h>
#include <portaudio.h>

#include <mutex>

#include "audio_dispositivo.h"

namespace sendrel {

namespace {

std::mutex &cerrojo_portaudio() {
  static std::mutex m;
  return m;
}

// ALSA and JACK print every failed probe of a machine without a card on standard error; the
// failure itself reaches the caller as PortAudio's error code.
void alsa_callado(const char *, int, const char *, int, const char *, ...) {}
void jack_callado(const char *) {}

// The handlers are found at run time: the libraries are PortAudio's own dependencies, and
// whichever of them is missing simply has nothing to silence.
void silenciar_bibliotecas() {
  static std::once_flag una_vez;
  std::call_once(una_vez, [] {
    using ManejadorAlsa = void (*)(const char *, int, const char *, int, const char *, ...);
    using ManejadorJack = void (*)(const char *);
    if (void *f = ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
      reinterpret_cast<int (*)(ManejadorAlsa)>(f)(alsa_callado);
    if (void *f = ::dlsym(RTLD_DEFAULT, "jack_set_error_function"))
      reinterpret_cast<void (*)(ManejadorJack)>(f)(jack_callado);
    if (void *f = ::dlsym(RTLD_DEFAULT, "jack_set_info_function"))
      reinterpret_cast<void (*)(ManejadorJack)>(f)(jack_callado);
  });
}

// One stream with its own PortAudio initialisation.
class Flujo {
 public:
  // Opens the default device for input (entrada) or output. `codigo` gets PortAudio's error.
  bool abrir(bool entrada, int S, int frecuencia, int *codigo) {
    std::lock_guard<std::mutex> l(cerrojo_portaudio());
    silenciar_bibliotecas();
    PaError e = Pa_Initialize();
    if (e != paNoError) {
      *codigo = e;
      return false;
    }
    iniciado_ = true;
    e = Pa_OpenDefaultStream(&flujo_, entrada ? 1 : 0, entrada ? 0 : 1, paInt16, frecuencia,
                             static_cast<unsigned long>(S), nullptr, nullptr);
    if (e != paNoError) {
      flujo_ = nullptr;
      *codigo = e;
      return false;
    }
    return true;
  }
  ~Flujo() {
    std::lock_guard<std::mutex> l(cerrojo_portaudio());
    if (flujo_) {
      if (Pa_IsStreamActive(flujo_) == 1) Pa_AbortStream(flujo_);
      Pa_CloseStream(flujo_);
    }
    if (iniciado_) Pa_Terminate();
  }
  PaStream *flujo() const { return flujo_; }
  bool arrancar() {
    if (Pa_IsStreamStopped(flujo_) != 1) return true;
    return Pa_StartStream(flujo_) == paNoError;
  }
  void parar() {
    if (Pa_IsStreamStopped(flujo_) == 0) Pa_StopStream(flujo_);
  }

 private:
  PaStream *flujo_ = nullptr;
  bool iniciado_ = false;
};

class CapturaPortAudio : public FlujoCaptura {
 public:
  bool abrir(int S, int frecuencia, int *codigo) { return f_.abrir(true, S, frecuencia, codigo); }
  bool arrancar() override { return f_.arrancar(); }
  void parar() override { f_.parar(); }
  EstadoFlujo leer(short *destino, int n) override {
    PaError e = Pa_ReadStream(f_.flujo(), destino, static_cast<unsigned long>(n));
    // An overflow means samples were lost before these; these are still good.
    if (e == paNoError || e == paInputOverflowed) return EstadoFlujo::Bien;
    return EstadoFlujo::Error;  // the device failed or was unplugged
  }

 private:
  Flujo f_;
};

class ReproduccionPortAudio : public FlujoReproduccion {
 public:
  bool abrir(int S, int frecuencia, int *codigo) { return f_.abrir(false, S, frecuencia, codigo); }
  EstadoFlujo escribir(const short *muestras, int n) override {
    if (!f_.arrancar()) return EstadoFlujo::Error;
    PaError e = Pa_WriteStream(f_.flujo(), muestras, static_cast<unsigned long>(n));
    // An underflow is a gap already heard; the samples given now are taken.
    if (e == paNoError || e == paOutputUnderflowed) return EstadoFlujo::Bien;
    return EstadoFlujo::Error;
  }
  // Stopping a stream (unlike aborting it) returns once everything written has been played.
  void drenar() override { f_.parar(); }

 private:
  Flujo f_;
};

}  // namespace

std::unique_ptr<FlujoCaptura> abrir_captura_portaudio(int S, int frecuencia, int *codigo) {
  auto c = std::make_unique<CapturaPortAudio>();
  if (!c->abrir(S, frecuencia, codigo)) return nullptr;
  return c;
}

std::unique_ptr<FlujoReproduccion> abrir_reproduccion_portaudio(int S, int frecuencia,
                                                                int *codigo) {
  auto r = std::make_unique<ReproduccionPortAudio>();
  if (!r->abrir(S, frecuencia, codigo)) return nullptr;
  return r;
}

}  // namespace sendrel
