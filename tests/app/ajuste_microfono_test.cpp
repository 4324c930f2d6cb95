// The microphone tool: level and volume arithmetic, the mixer steps over a mixer held in
// memory, the level-meter thread over a scripted source and over the engine's capture device
// fed by a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "ajuste_microfono.h"
#include "ayudas_contenido.h"
#include "mezclador_alsa.h"
#include "sendrel.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;
using Mensaje = std::pair<std::string, std::string>;

TEST(NivelMicrofono, PosicionDeLaBarra) {
  struct Caso {
    int pico, nivel, barra;
  };
  // The level is 115 - 3n, with n the whole decibels below 32768, and the bar is that level held
  // to 0..100. A peak of 460 lies 37.05 dB down, so n = 37 and the level is 115 - 111 = 4; 18000
  // lies 5.2 dB down and gives 100.
  const Caso casos[] = {
      {16384, 97, 97},   // -6.02 dB: n = 6
      {32767, 115, 100}, // shown as full
      {32768, 115, 100},
      {0, 0, 0},         // silence: an empty bar, no logarithm of zero
      {-5, 0, 0},
      {1, 115 - 3 * 90, 0},  // -90.3 dB: far below the bar
      {460, 115 - 3 * 37, 4},
      {18000, 115 - 3 * 5, 100},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.pico);
    EXPECT_EQ(NivelEntrada(c.pico), c.nivel);
    EXPECT_EQ(PosicionBarra(NivelEntrada(c.pico)), c.barra);
  }
  const short muestras[] = {3, -32768, 100, 32767};
  // The magnitude of -32768 is 32768, which does not fit in a short, so the peak has to be
  // computed and returned in a wider type.
  EXPECT_EQ(PicoMuestras(muestras, 4), 32768);
  EXPECT_EQ(PicoMuestras(muestras, 1), 3);
  EXPECT_EQ(PicoMuestras(muestras, 0), 0);
}

TEST(NivelMicrofono, VolumenYDeslizador) {
  // The slider runs against the volume, 655 units a step: 32768 / 655 is 50, and 100 - 50 = 50.
  // Volumes outside the range stop at the ends, so -3 gives 100 and 70000 gives 0.
  const std::pair<long, int> aSlider[] = {{32768, 50}, {0, 100}, {65535, 0}, {65500, 0},
                                          {655, 99},   {-3, 100}, {70000, 0}};
  for (auto [v, s] : aSlider) EXPECT_EQ(SliderDeVolumen(v), s) << v;
  // The way back is (100 - slider) * 655, so the loudest value is 65500, not 65535, and a round
  // trip may lose a little: 32768 becomes 50 and then 32750.
  const std::pair<int, long> aVolumen[] = {{50, 32750}, {0, 65500}, {100, 0}, {-1, 65500}, {101, 0}};
  for (auto [s, v] : aVolumen) EXPECT_EQ(VolumenDeSlider(s), v) << s;
  // The word may stand anywhere in the name, as "Mic" or "mic", but a name all in capitals does
  // not match.
  for (const char *n : {"Mic", "Front Mic", "micro", "Rear Mic Boost"}) EXPECT_TRUE(EsElementoMicrofono(n)) << n;
  for (const char *n : {"MIC", "MICROFONO", "Line", ""}) EXPECT_FALSE(EsElementoMicrofono(n)) << n;
}

// A mixer held in memory: items with optional volume, mute and on/off controls.
class CMezcladorMemoria : public CMezclador {
 public:
  // SetUp fills this by position, so the order of the fields matters. Mute and on/off start at 1
  // so that the 0 written by PrepararLinea can be seen.
  struct Linea {
    bool conVolumen = true;
    bool escribible = true;
    unsigned volumen = 0;
    bool conSilencio = false;
    int silencio = 1;
    bool conOnOff = false;
    int onOff = 1;
  };
  int dispositivos = 1;
  bool abre = true;
  bool conSelector = true;
  std::vector<std::string> orden;
  std::map<std::string, Linea> lineas;
  bool conAmplificacion = true;
  int amplificacion = 0;
  // abiertas goes up with each successful Abrir and down with each Cerrar; the tests expect 0
  // after every operation, which shows that no path leaves the mixer open.
  int abiertas = 0, aperturas = 0;

  int NumDispositivos() override { return dispositivos; }
  bool Abrir() override {
    // A refused opening leaves the counters alone, so a caller that still called Cerrar would
    // drive abiertas to -1.
    if (!abre || dispositivos == 0) return false;
    ++abiertas;
    ++aperturas;
    return true;
  }
  void Cerrar() override { --abiertas; }
  bool ElementosSelector(std::vector<std::string> &items) override {
    // The list may only be asked for inside exactly one open; a missing or a nested opening fails
    // the test here.
    EXPECT_EQ(abiertas, 1);
    if (!conSelector) return false;
    items = orden;
    return true;
  }
  bool LeerVolumen(const std::string &item, unsigned &v) override {
    // Indexing the map creates a default line for an unknown name, with a readable volume of 0. A
    // -1 for an item such as "MIC" therefore comes from the name filter, not from a missing line.
    auto &l = lineas[item];
    if (!l.conVolumen) return false;
    v = l.volumen;
    return true;
  }
  bool EscribirVolumen(const std::string &item, unsigned v) override {
    auto &l = lineas[item];
    // A line with escribible false can still be read, which lets a test fail the write alone.
    if (!l.conVolumen || !l.escribible) return false;
    l.volumen = v;
    return true;
  }
  void PrepararLinea(const std::string &item) override {
    auto &l = lineas[item];
    // Only controls the line has are cleared; "Front Mic" has no on/off control, so its onOff
    // stays 1.
    if (l.conSilencio) l.silencio = 0;
    if (l.conOnOff) l.onOff = 0;
  }
  bool LeerAmplificacion(int &v) override {
    if (!conAmplificacion) return false;
    v = amplificacion;
    return true;
  }
  bool EscribirAmplificacion(int v) override {
    if (!conAmplificacion) return false;
    amplificacion = v;
    return true;
  }
};

class AjusteMicrofono : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    // "Line" comes first and "Front Mic" has no volume, so a search for the microphone volume must
    // pass over both to reach "Mic".
    m.orden = {"Line", "Front Mic", "Mic"};
    m.lineas["Line"] = {true, true, 1000, true, 1, true, 1};
    m.lineas["Front Mic"] = {false, true, 0, true, 1, false, 1};
    m.lineas["Mic"] = {true, true, 32768, true, 1, true, 1};
  }
  CMezcladorMemoria m;
};

TEST_F(AjusteMicrofono, VolumenMicrofono) {
  EXPECT_EQ(VolumenMicrofono(m, -1), 32768);  // the first microphone item with a volume
  // A volume out of range, like -1, only reads: the stored 32768 comes back and nothing is
  // written.
  EXPECT_EQ(VolumenMicrofono(m, 70000), 32768);
  EXPECT_EQ(VolumenMicrofono(m, 32750), 32750);
  EXPECT_EQ(m.lineas["Mic"].volumen, 32750u);
  EXPECT_EQ(m.lineas["Line"].volumen, 1000u);
  EXPECT_EQ(m.abiertas, 0);

  // From here each case breaks one more step, and each gives -1 until the devices run out.
  m.lineas["Mic"].escribible = false;
  EXPECT_EQ(VolumenMicrofono(m, 100), -1);
  m.orden = {"MIC", "Line"};  // capitals only: no microphone item
  EXPECT_EQ(VolumenMicrofono(m, -1), -1);
  m.conSelector = false;
  EXPECT_EQ(VolumenMicrofono(m, -1), -1);
  m.abre = false;
  EXPECT_EQ(VolumenMicrofono(m, -1), -1);
  m.dispositivos = 0;
  // No mixer device at all gives 0, which callers can tell from the -1 of a mixer that fails.
  EXPECT_EQ(VolumenMicrofono(m, -1), 0);
  EXPECT_EQ(VolumenMicrofono(m, 500), 0);
  EXPECT_EQ(m.abiertas, 0);
}

TEST_F(AjusteMicrofono, InicializarDeslizadorYAmplificacion) {
  m.amplificacion = 1;
  CAjusteMicrofono a(m);
  a.Inicializar();
  EXPECT_TRUE(a.VolumenHabilitado());
  EXPECT_EQ(a.Aviso(), "");
  EXPECT_EQ(a.Volumen(), 50);
  EXPECT_EQ(a.Amplificacion(), 1);
  EXPECT_TRUE(a.AmplificacionHabilitada());
  // Microphone lines unmuted and their on/off cleared; the line input left alone.
  EXPECT_EQ(m.lineas["Mic"].silencio, 0);
  EXPECT_EQ(m.lineas["Mic"].onOff, 0);
  EXPECT_EQ(m.lineas["Front Mic"].silencio, 0);
  EXPECT_EQ(m.lineas["Line"].silencio, 1);
  EXPECT_EQ(m.lineas["Line"].onOff, 1);
  EXPECT_EQ(m.abiertas, 0);

  a.SoltarSlider(50);
  EXPECT_EQ(m.lineas["Mic"].volumen, 32750u);
  a.ClicAmplificacion(0);
  EXPECT_EQ(m.amplificacion, 0);
  EXPECT_TRUE(avisos.mensajes.empty());

  m.lineas["Mic"].escribible = false;
  a.SoltarSlider(10);
  EXPECT_EQ(avisos.mensajes,
            (std::vector<Mensaje>{{"No se ha podido acceder al control de volumen del microfono", "Error"}}));
  EXPECT_EQ(m.abiertas, 0);
}

TEST_F(AjusteMicrofono, SinMezcladorNiMicrofono) {
  // No mixer device: said from the start, nothing to set (slider and check box off), and
  // nothing asked of the mixer afterwards.
  m.dispositivos = 0;
  CAjusteMicrofono a(m);
  a.Inicializar();
  EXPECT_FALSE(a.VolumenHabilitado());
  EXPECT_FALSE(a.AmplificacionHabilitada());
  EXPECT_EQ(a.Aviso(), kSinMezclador);
  EXPECT_TRUE(avisos.mensajes.empty());
  a.SoltarSlider(30);
  EXPECT_TRUE(avisos.mensajes.empty());
  EXPECT_EQ(m.aperturas, 0);

  // A mixer that cannot be opened: message and the check box disabled.
  avisos.mensajes.clear();
  m.dispositivos = 1;
  m.abre = false;
  CAjusteMicrofono b(m);
  b.Inicializar();
  EXPECT_FALSE(b.VolumenHabilitado());
  EXPECT_FALSE(b.AmplificacionHabilitada());
  EXPECT_EQ(b.Aviso(), kSinVolumenMicrofono);
  EXPECT_EQ(avisos.mensajes.size(), 1u);

  // No boost control: the check box is disabled; no microphone in capitals-only names.
  avisos.mensajes.clear();
  m.abre = true;
  m.conAmplificacion = false;
  m.orden = {"MICROFONO"};
  CAjusteMicrofono c(m);
  c.Inicializar();
  EXPECT_FALSE(c.AmplificacionHabilitada());
  EXPECT_FALSE(c.VolumenHabilitado());
  EXPECT_EQ(c.Aviso(), kSinVolumenMicrofono);
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST(AjusteMicrofonoTextos, LaEntradaQueMideLaBarra) {
  EXPECT_EQ(TextoEntrada(true, nullptr), "");
  EXPECT_EQ(TextoEntrada(true, ""), "");
  EXPECT_EQ(TextoEntrada(true, "/tmp/hola.wav"), "Entrada: micr\xF3" "fono virtual, el fichero /tmp/hola.wav.");
  EXPECT_NE(TextoEntrada(false, nullptr).find("No se ha podido abrir el micr\xF3" "fono"), std::string::npos);
  EXPECT_NE(TextoEntrada(false, "/no/hay.wav").find("SENDREL_ENTRADA=/no/hay.wav"), std::string::npos);
}

TEST(MedidorNivel, PublicaCadaLecturaYTerminaCuandoFallaLaEntrada) {
  std::mutex cerrojo;
  std::vector<int> publicados;
  const int picos[] = {16384, 0, 32767, 100};
  int lecturas = 0;
  CMedidorNivel medidor;
  medidor.Iniciar(
      [&](short *b, int n) {
        EXPECT_EQ(n, kMuestrasNivel);
        // The fifth read fails, and that is what ends the thread; Parar is not needed for it.
        if (lecturas == 4) return false;
        std::fill(b, b + n, short(0));
        // One sample in the middle of a silent block carries the peak, so looking only at the
        // first samples would miss it.
        b[n / 2] = static_cast<short>(std::min(picos[lecturas], 32767));
        ++lecturas;
        return true;
      },
      [&](int v) {
        std::lock_guard<std::mutex> g(cerrojo);
        publicados.push_back(v);
      });
  // Waits for the thread to end by itself, at most 500 times 2 ms, about a second.
  for (int i = 0; i < 500 && medidor.Activo(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  medidor.Parar();
  // Read without the lock because the thread has ended. The peak of 100 is 50.3 dB down, so 115 -
  // 150 is negative and shows as 0; the last 0 is the empty bar published after the failed read.
  EXPECT_EQ(publicados, (std::vector<int>{97, 0, 100, 0, 0}));
}

TEST(MedidorNivel, PararEsperaAlHilo) {
  // Both are declared outside the inner block because the reading lambda holds references to them
  // and must not outlive them.
  std::atomic<int> leyendo{0};
  std::atomic<bool> vivo{true};
  {
    CMedidorNivel medidor;
    medidor.Iniciar(
        [&](short *b, int n) {
          ++leyendo;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          std::fill(b, b + n, short(1000));
          return vivo.load();
        },
        [](int) {});
    while (leyendo.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    medidor.Parar();
    EXPECT_FALSE(medidor.Activo());
    const int tras = leyendo.load();
    // Three times the 20 ms of one read, so a thread still running would have raised the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(leyendo.load(), tras);  // nothing reads after Parar returned
    medidor.Parar();                  // harmless twice
  }
  vivo = false;
}

// Writes a mono 16 kHz WAV of a tone of the given amplitude.
void EscribirTono(const std::string &ruta, int muestras, double amplitud) {
  std::FILE *f = std::fopen(ruta.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The bytes go out in the machine's own order, which matches the WAV format only on a
  // little-endian machine.
  auto u32 = [&](unsigned v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](unsigned short v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 36 of headers plus 2 per sample, 16036 for
  // 8000 samples.
  u32(36 + muestras * 2);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // PCM, one channel, 16000 samples a second, 32000 bytes a second, 2 bytes a frame, 16 bits a
  // sample.
  u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
  std::fwrite("data", 1, 4, f);
  u32(muestras * 2);
  for (int i = 0; i < muestras; ++i) {
    short s = static_cast<short>(amplitud * std::sin(i * 0.3));
    std::fwrite(&s, 2, 1, f);
  }
  std::fclose(f);
}

// The bar positions the meter posts while the engine's virtual microphone plays `wav` to its
// end (in real time), and how long that took. The device is closed only once the thread ended.
std::vector<int> MedirFichero(const std::string &wav, double &segundos) {
  ::setenv("SENDREL_ENTRADA", wav.c_str(), 1);
  DispositivoEntrada audio{};
  std::vector<int> publicados;
  EXPECT_EQ(Inicializa_Audio_In_WIN32(&audio, 160, 16), 0);
  std::mutex cerrojo;
  CMedidorNivel medidor;
  const auto inicio = std::chrono::steady_clock::now();
  medidor.Iniciar([&](short *b, int n) { return adq_senyal_WIN32(b, &audio, n) == 1; },
                  [&](int v) {
                    std::lock_guard<std::mutex> g(cerrojo);
                    publicados.push_back(v);
                  });
  for (int i = 0; i < 1000 && medidor.Activo(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  medidor.Parar();
  Audio_Close_In_WIN32(&audio);
  ::unsetenv("SENDREL_ENTRADA");
  return publicados;
}

TEST_F(AjusteMicrofono, MedidorSobreLaCapturaDelMotor) {
  // Half a second of a tone at half scale (-6 dB: bar 97), then the input ends.
  const std::string wav = (raiz / "tono.wav").string();
  EscribirTono(wav, 8000, 16384.0);
  double segundos = 0;
  const std::vector<int> publicados = MedirFichero(wav, segundos);
  ASSERT_GE(publicados.size(), 5u);
  EXPECT_EQ(publicados.front(), 97);
  EXPECT_EQ(publicados.back(), 0);  // the input ended: an empty bar
}

// The bar follows real speech through the virtual microphone: silent before and after the
// words, above two thirds of the bar on them (datos/muestras/hola.wav, "hola, cómo estás").
TEST_F(AjusteMicrofono, MedidorSobreVozDelMicrofonoVirtual) {
  double segundos = 0;
  const std::vector<int> publicados =
      MedirFichero(std::string(ZUVELA_FUENTES) + "/datos/muestras/hola.wav", segundos);
  // 2.7 s of recording and 1 s of silence, read in real time, 50 ms a reading.
  EXPECT_GT(segundos, 3.0);
  ASSERT_GE(publicados.size(), 60u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(publicados[i], 0) << i;  // before "hola"
  EXPECT_GE(*std::max_element(publicados.begin(), publicados.end()), 90);
  const auto altos = std::count_if(publicados.begin(), publicados.end(), [](int v) { return v >= 40; });
  EXPECT_GE(altos, 15);  // most of the 1.4 s of words, not one click
  EXPECT_EQ(publicados.back(), 0);
}

TEST(MezcladorAlsa, SinTarjetaNoHayMezclador) {
  CMezcladorAlsa alsa;
  if (alsa.NumDispositivos() > 0) GTEST_SKIP() << "this machine has a sound card";
  EXPECT_FALSE(alsa.Abrir());
  std::vector<std::string> items;
  EXPECT_FALSE(alsa.ElementosSelector(items));
  unsigned v = 0;
  EXPECT_FALSE(alsa.LeerVolumen("Mic", v));
  int a = 0;
  EXPECT_FALSE(alsa.LeerAmplificacion(a));
  EXPECT_EQ(VolumenMicrofono(alsa, -1), 0);
  CAjusteMicrofono ajuste(alsa);
  ajuste.Inicializar();
  EXPECT_FALSE(ajuste.VolumenHabilitado());
  EXPECT_EQ(ajuste.Aviso(), kSinMezclador);
}

}  // namespace
}  // namespace quorvel
