// The microphone tool without its window: the input-level arithmetic, the recording volume and
// the microphone boost over a mixer (CMezclador; the program uses ALSA's simple mixer), and the
// level-meter thread.
//
// The mixer is seen the way the tool needs it: a recording destination with a source selector
// whose items are lines; an item counts as a microphone when its name contains "mic" or "Mic";
// a line may have a volume (read and written as one value 0..65535), a mute and an on/off
// control; the microphone source line has the boost (an on/off control). Mixer device 0 is
// opened and closed around each operation.
#ifndef QUORVEL_AJUSTE_MICROFONO_H
#define QUORVEL_AJUSTE_MICROFONO_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

// Samples read per level reading: 50 ms at 16 kHz.
inline constexpr int kMuestrasNivel = 800;

// The largest absolute sample value (32768 for -32768); 0 for none.
int PicoMuestras(const short *muestras, int n);

// The bar position for a peak: the attenuation a = -20 log10(p / 32768) dB truncated toward zero
// to n, and 115 - 3 n. Full from about -5 dB up, 3 points per dB, empty below about -38 dB.
// Silence (p <= 0) gives 0, an empty bar. Not clamped: 32767 gives 115.
int NivelEntrada(int pico);
// The level clamped to the bar's range 0..100.
int PosicionBarra(int nivel);

// The slider position (0 at the top, 100 at the bottom) for a mixer volume 0..65535:
// 100 - volume / 655, kept within 0..100.
int SliderDeVolumen(long volumen);
// The volume written for a slider position: 65500 - 655 * position (the top 65500, the
// bottom 0).
long VolumenDeSlider(int posicion);

// True for a selector item whose name contains "mic" or "Mic".
bool EsElementoMicrofono(const std::string &nombre);

class CMezclador {
 public:
  virtual ~CMezclador() = default;
  // How many mixer devices the system has (0: none at all).
  virtual int NumDispositivos() = 0;
  // Opens / closes mixer device 0.
  virtual bool Abrir() = 0;
  virtual void Cerrar() = 0;
  // The items of the recording destination's source selector. False when the destination or
  // its selector cannot be found or read.
  virtual bool ElementosSelector(std::vector<std::string> &items) = 0;
  // The volume of an item's line, 0..65535; false when the line has no volume control or it
  // cannot be read / written.
  virtual bool LeerVolumen(const std::string &item, unsigned &volumen) = 0;
  virtual bool EscribirVolumen(const std::string &item, unsigned volumen) = 0;
  // Makes an item's line record: its mute control to 0 (not muted) and its on/off control to
  // 0, each only if the line has it. Failures are silent.
  virtual void PrepararLinea(const std::string &item) = 0;
  // The on/off control of the microphone source line (the boost): false when the line or the
  // control cannot be found or read / written.
  virtual bool LeerAmplificacion(int &valor) = 0;
  virtual bool EscribirAmplificacion(int valor) = 0;
};

// With a value outside 0..65535: the volume of the first microphone item that has one. With a
// value inside: writes it to the first microphone item whose write succeeds and answers the
// value read back. -1 when the mixer cannot be opened or no item qualifies; 0 when the system
// has no mixer device at all.
long VolumenMicrofono(CMezclador &mezclador, long valor);

// What the window says when the system has no mixer at all, or a mixer without a microphone
// volume (the slider and, without a mixer, the check box are then disabled).
inline constexpr const char *kSinMezclador =
    "No hay mezclador de sonido: el volumen y la amplificaci\xF3n del micr\xF3" "fono se ajustan en "
    "la configuraci\xF3n de sonido del sistema.";
inline constexpr const char *kSinVolumenMicrofono =
    "El mezclador de sonido no tiene control de volumen del micr\xF3" "fono: aj\xFAstalo en la "
    "configuraci\xF3n de sonido del sistema.";

// What the window says about the input the bar measures. abierta: the capture device opened;
// virtual: the file the engine's virtual microphone plays (SENDREL_ENTRADA), or null.
std::string TextoEntrada(bool abierta, const char *virtual_);
// ... and once the input has ended (a virtual microphone's file played to its end, a device
// that failed).
inline constexpr const char *kEntradaTerminada =
    "La entrada de audio ha terminado: cierra y vuelve a abrir esta ventana para medir otra vez.";

// What the tool's dialog does with the mixer; every message goes through Avisar, except the
// lasting ones the window shows itself (Aviso()). The level meter does not depend on the
// mixer: it runs whenever the capture device opens.
class CAjusteMicrofono {
 public:
  explicit CAjusteMicrofono(CMezclador &m) : mezclador(m) {}
  // Prepares the recording source, reads the boost and the volume.
  void Inicializar();
  // The slider was released at this position (0 the top, the loudest): the volume is written.
  void SoltarSlider(int posicion);
  // The boost check box was clicked: its new value is written.
  void ClicAmplificacion(int valor);

  // A microphone volume was found: the slider works.
  bool VolumenHabilitado() const { return volumenHabilitado; }
  // Slider position, 0 (top, 65500) .. 100 (bottom, 0).
  int Volumen() const { return volumen; }
  int Amplificacion() const { return amplificacion; }
  bool AmplificacionHabilitada() const { return amplificacionHabilitada; }
  // kSinMezclador, kSinVolumenMicrofono or "" (all there), from the start.
  const std::string &Aviso() const { return aviso; }

 private:
  CMezclador &mezclador;
  bool volumenHabilitado = false;
  int volumen = 0;
  int amplificacion = 0;
  bool amplificacionHabilitada = true;
  std::string aviso;
};

// The level-meter thread: reads 800 samples at a time and hands each bar position (already
// clamped to 0..100) to a publisher, until stopped or until the input fails. The publisher
// runs on the thread: it must only post the value (never touch a window or wait for the
// window's thread). Parar() returns once the thread has ended, so the capture device may be
// closed right after it.
class CMedidorNivel {
 public:
  // Reads n samples into the buffer; false when the input failed or ended.
  using Lector = std::function<bool(short *, int)>;
  using Publicador = std::function<void(int)>;

  CMedidorNivel() = default;
  CMedidorNivel(const CMedidorNivel &) = delete;
  CMedidorNivel &operator=(const CMedidorNivel &) = delete;
  ~CMedidorNivel() { Parar(); }

  // Starts the thread (a running one is stopped first). alTerminar, when given, runs on the
  // thread after the last value when the input failed or ended (not after Parar); the same rule
  // as for the publisher holds.
  void Iniciar(Lector leer, Publicador publicar, std::function<void()> alTerminar = nullptr);
  // Clears the flag and waits for the thread. Harmless when none runs.
  void Parar();
  // True while the thread runs its loop.
  bool Activo() const { return activo.load(); }

 private:
  std::atomic<int> activo{0};
  std::thread hilo;
};

}  // namespace quorvel

#endif
