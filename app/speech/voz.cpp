/*
 * Loads one eSpeak NG voice and turns Windows-1252 text into 16 kHz samples, which are either
 * returned or played. Until CargarVoz has succeeded, synthesis gives no samples. The text is
 * converted to UTF-8, eSpeak NG hands its audio to Recibir piece by piece, and the collected
 * samples are resampled before ReproducirVoz gets them. mutexVoz guards the load state and the
 * synthesizer but not the playback; callar is atomic, so Callar can interrupt either phase without
 * waiting for the lock.
 */
#include "voz.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>

#include "texto1252.h"
#include "voz_salida.h"

namespace quorvel {

namespace {

constexpr int kFrecuenciaSalida = 16000;

std::mutex mutexVoz;  // eSpeak NG keeps global state: one synthesis at a time
int estadoCarga = -1;  // -1 not tried, 0 no voice, 1 ready
std::atomic<bool> callar{false};

struct Captura {
  std::vector<short> *muestras;
};

// Called by eSpeak NG during synthesis; a nonzero return makes it stop. The events' user_data is
// the Captura given to espeak_ng_Synthesize, and a null wav carries no samples to add.
int Recibir(short *wav, int n, espeak_EVENT *eventos) {
  if (callar.load()) return 1;  // stops the synthesis
  if (wav && n > 0 && eventos) {
    auto *c = static_cast<Captura *>(eventos->user_data);
    if (c) c->muestras->insert(c->muestras->end(), wav, wav + n);
  }
  return 0;
}

// Band-limited resampling to the playback rate: each output sample is a Hann-windowed sinc
// interpolation whose cut-off lies below both Nyquist frequencies, so that the voice's upper
// band does not fold back into the recogniser's range.
std::vector<short> Remuestrear(const std::vector<short> &x, int de, int a) {
  if (de == a || x.empty()) return x;
  constexpr int kMedia = 16;  // taps on each side
  // From 22050 to 16000 Hz this is 0.9 * 16000 / 2 / 22050, about 0.327 cycles per input sample,
  // or 7200 Hz: below the 8000 Hz limit of the output.
  const double corte = 0.9 * std::min(de, a) / 2.0 / de;  // cycles per input sample
  const std::size_t n = static_cast<std::size_t>(std::floor(double(x.size()) * a / de));
  std::vector<short> y(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) * de / a;
    const long centro = static_cast<long>(std::floor(t));
    double suma = 0;
    // 32 taps around t: d stays within -16 and 16, where the Hann window falls to zero.
    for (long k = centro - kMedia + 1; k <= centro + kMedia; ++k) {
      // Positions outside the input count as silence.
      if (k < 0 || k >= static_cast<long>(x.size())) continue;
      const double d = t - double(k);
      const double arg = 2.0 * M_PI * corte * d;
      // sin(x)/x tends to 1 at zero; the test avoids dividing zero by zero when t falls on an
      // input sample.
      const double sinc = std::abs(arg) < 1e-9 ? 1.0 : std::sin(arg) / arg;
      const double hann = 0.5 + 0.5 * std::cos(M_PI * d / kMedia);
      suma += x[static_cast<std::size_t>(k)] * 2.0 * corte * sinc * hann;
    }
    // The interpolation can overshoot the input's peaks, so the sum is limited before it is
    // narrowed to 16 bits.
    y[i] = static_cast<short>(std::lround(std::clamp(suma, -32768.0, 32767.0)));
  }
  return y;
}

// Synthesis under the voice's lock.
std::vector<short> Sintetizar(std::string_view texto) {
  std::vector<short> muestras;
  std::lock_guard<std::mutex> l(mutexVoz);
  if (estadoCarga != 1) return muestras;
  const std::string utf8 = Utf8De1252(texto);
  Captura c{&muestras};
  // The size counts the terminating null. The last argument comes back to Recibir as user_data, so
  // c and muestras must outlive the synthesis.
  espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                       espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &c);
  espeak_ng_Synchronize();
  return Remuestrear(muestras, espeak_ng_GetSampleRate(), kFrecuenciaSalida);
}

// "espa" stops short of the ñ, so the test does not depend on how that letter is encoded. "es"
// alone must match whole and "es-" only at the start, so that other names containing "es" are not
// taken for Spanish.
bool PideEspanol(std::string_view nombre) {
  std::string n;
  for (char c : nombre) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n.find("spanish") != std::string::npos || n.find("espa") != std::string::npos ||
         n == "es" || n.rfind("es-", 0) == 0;
}

}  // namespace

int CargarVoz(std::string_view nombre) {
  std::lock_guard<std::mutex> l(mutexVoz);
  if (estadoCarga >= 0) return estadoCarga;
  // Failure is recorded before the first attempt, so each early return below leaves 0 behind and
  // later calls do not try again.
  estadoCarga = 0;
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT contexto = nullptr;
  if (espeak_ng_Initialize(&contexto) != ENS_OK) {
    if (contexto) espeak_ng_ClearErrorContext(&contexto);
    return 0;
  }
  if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return 0;
  espeak_SetSynthCallback(Recibir);
  const std::string voz = PideEspanol(nombre) ? std::string("es") : std::string(nombre);
  if (voz.empty() || espeak_ng_SetVoiceByName(voz.c_str()) != ENS_OK) return 0;
  estadoCarga = 1;
  return 1;
}

bool VozCargada() {
  std::lock_guard<std::mutex> l(mutexVoz);
  return estadoCarga == 1;
}

std::vector<short> SintetizarVoz(std::string_view texto) {
  callar.store(false);
  return Sintetizar(texto);
}

int Hablar(std::string_view texto) {
  if (!VozCargada()) return 0;
  if (texto.empty()) return 1;
  callar.store(false);
  const std::vector<short> muestras = Sintetizar(texto);
  // Tested before the empty check: a speech cut during synthesis may have no samples, yet it
  // counts as done, not as failed.
  if (callar.load()) return 1;
  if (muestras.empty()) return 0;
  return ReproducirVoz(muestras, kFrecuenciaSalida, callar) ? 1 : 0;
}

int ReproducirMuestras(const std::vector<short> &muestras) {
  if (muestras.empty()) return 1;
  callar.store(false);
  return ReproducirVoz(muestras, kFrecuenciaSalida, callar) ? 1 : 0;
}

void Callar() { callar.store(true); }

bool PlanteamientoVisible(std::string_view modoPlant) {
  return modoPlant != "audio" || !VozCargada();
}

}  // namespace quorvel
