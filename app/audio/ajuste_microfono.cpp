/*
 * Measures how loud the microphone is, and sets its recording volume and boost through an abstract
 * mixer. The meter thread turns each block of samples into a peak, a level and a clamped bar
 * position, which it publishes. The settings side depends on Inicializar running first, because
 * SoltarSlider writes nothing until a volume has been found. The mixer is opened for one operation
 * and closed after it, so no handle is held between user actions.
 */
#include "ajuste_microfono.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "avisos.h"

namespace quorvel {

namespace {

constexpr const char *kSinControles = "No se pudieron obtener los controles de audio";

}  // namespace

int PicoMuestras(const short *muestras, int n) {
  int pico = 0;
  for (int i = 0; i < n; ++i) pico = std::max(pico, std::abs(static_cast<int>(muestras[i])));
  return pico;
}

int NivelEntrada(int pico) {
  // Silence has no attenuation in dB at all: the bar is empty.
  if (pico <= 0) return 0;
  // A peak of 16384 is 6.02 dB down, truncated to 6, giving 97; a peak of 1 gives 90 and so -155,
  // which PosicionBarra turns into 0.
  const double atenuacion = -20.0 * std::log10(static_cast<double>(pico) / 32768.0);
  const int n = static_cast<int>(std::trunc(atenuacion));
  return 115 - 3 * n;
}

int PosicionBarra(int nivel) { return std::clamp(nivel, 0, 100); }

int SliderDeVolumen(long volumen) {
  // 32768 / 655 is 50, so position 50; 65535 / 655 is still 100, so position 0.
  return std::clamp(100 - static_cast<int>(std::clamp(volumen, 0L, 65535L) / 655), 0, 100);
}

long VolumenDeSlider(int posicion) { return 65500L - 655L * std::clamp(posicion, 0, 100); }

bool EsElementoMicrofono(const std::string &nombre) {
  return nombre.find("mic") != std::string::npos || nombre.find("Mic") != std::string::npos;
}

long VolumenMicrofono(CMezclador &mezclador, long valor) {
  if (mezclador.NumDispositivos() <= 0) return 0;
  if (!mezclador.Abrir()) return -1;
  long resultado = -1;
  std::vector<std::string> items;
  if (mezclador.ElementosSelector(items)) {
    const bool leer = valor < 0 || valor > 65535;
    for (const auto &item : items) {
      if (!EsElementoMicrofono(item)) continue;
      unsigned v = 0;
      if (leer) {
        if (mezclador.LeerVolumen(item, v)) {
          resultado = v;
          break;
        }
      } else if (mezclador.EscribirVolumen(item, static_cast<unsigned>(valor))) {
        // The mixer may round to its own steps, so the value read back is preferred; if that read
        // fails, the requested one is returned, since the write succeeded.
        resultado = mezclador.LeerVolumen(item, v) ? static_cast<long>(v) : valor;
        break;
      }
    }
  }
  mezclador.Cerrar();
  return resultado;
}

std::string TextoEntrada(bool abierta, const char *virtual_) {
  const bool esVirtual = virtual_ && *virtual_;
  // The literals are split after \xF3 because a hex escape swallows any hex digits that follow,
  // and the f of "fono" is one.
  if (!abierta)
    return esVirtual ? "No se ha podido abrir el micr\xF3" "fono virtual (SENDREL_ENTRADA=" +
                           std::string(virtual_) + "): la barra no se mover\xE1."
                     : std::string("No se ha podido abrir el micr\xF3" "fono: la barra no se "
                                   "mover\xE1. Comprueba que est\xE1 conectado.");
  return esVirtual ? "Entrada: micr\xF3" "fono virtual, el fichero " + std::string(virtual_) + "."
                   : std::string();
}

void CAjusteMicrofono::Inicializar() {
  volumenHabilitado = false;
  aviso.clear();
  if (mezclador.NumDispositivos() <= 0) {
    // Nothing to set: said at once, rather than after the first move of the slider.
    aviso = kSinMezclador;
    amplificacionHabilitada = false;
    return;
  }

  // The microphone lines of the recording selector are unmuted; any failure skips the rest.
  if (mezclador.Abrir()) {
    std::vector<std::string> items;
    if (mezclador.ElementosSelector(items))
      for (const auto &item : items)
        if (EsElementoMicrofono(item)) mezclador.PrepararLinea(item);
    mezclador.Cerrar();
  }

  if (!mezclador.Abrir()) {
    Avisar(kSinControles, "Error");
    amplificacionHabilitada = false;
  } else {
    int v = 0;
    if (mezclador.LeerAmplificacion(v))
      amplificacion = v ? 1 : 0;
    else
      amplificacionHabilitada = false;
    mezclador.Cerrar();
  }

  // VolumenMicrofono opens and closes the mixer itself. -1 lies outside 0..65535 and so asks for a
  // read.
  const long v = VolumenMicrofono(mezclador, -1);
  if (v != -1) {
    volumenHabilitado = true;
    volumen = SliderDeVolumen(v);
  } else {
    aviso = kSinVolumenMicrofono;
  }
}

void CAjusteMicrofono::SoltarSlider(int posicion) {
  volumen = std::clamp(posicion, 0, 100);
  if (!volumenHabilitado) return;  // nothing to write to (the window has said why)
  if (VolumenMicrofono(mezclador, VolumenDeSlider(volumen)) == -1)
    Avisar("No se ha podido acceder al control de volumen del microfono", "Error");
}

void CAjusteMicrofono::ClicAmplificacion(int valor) {
  amplificacion = valor ? 1 : 0;
  if (mezclador.NumDispositivos() <= 0 || !mezclador.Abrir()) {
    Avisar(kSinControles, "Error");
    return;
  }
  int actual = 0;
  if (mezclador.LeerAmplificacion(actual)) mezclador.EscribirAmplificacion(amplificacion);
  mezclador.Cerrar();
}

void CMedidorNivel::Iniciar(Lector leer, Publicador publicar, std::function<void()> alTerminar) {
  // Assigning to a std::thread that is still joinable ends the program, so the old one is joined
  // first.
  Parar();
  // Set before the thread exists, or its loop could end at once.
  activo.store(1);
  hilo = std::thread([this, leer = std::move(leer), publicar = std::move(publicar),
                      alTerminar = std::move(alTerminar)] {
    std::vector<short> muestras(kMuestrasNivel);
    while (activo.load()) {
      if (!leer(muestras.data(), kMuestrasNivel)) {
        publicar(0);  // no input any more: an empty bar, not a frozen one
        if (alTerminar) alTerminar();
        break;
      }
      publicar(PosicionBarra(NivelEntrada(PicoMuestras(muestras.data(), kMuestrasNivel))));
    }
    activo.store(0);
  });
}

void CMedidorNivel::Parar() {
  activo.store(0);
  // The flag is tested only between reads, so this waits for a leer in progress. It also joins a
  // thread that ended by itself. The callbacks must not call it: the thread would be joining
  // itself.
  if (hilo.joinable()) hilo.join();
}

}  // namespace quorvel
