// The capture and playback rings over the virtual devices: a capture file played in real time,
// a playback file written by a device paced like a card. Live recognition through the capture
// ring must match recognition of the same file, end at once when `reconociendo` is cleared, and
// -E must play the processed signal without losing a sample.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio_dispositivo.h"
#include "modelo_diminuto.h"
#include "frontal.h"
#include "fuente_muestras.h"
#include "sendrel.h"

namespace fs = std::filesystem;

namespace {

constexpr int S = 160;  // 10 ms at 16 kHz

// A signal where every sample tells its position, so a lost or repeated buffer shows.
std::vector<short> rampa(int n) {
  std::vector<short> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[size_t(i)] = short(std::uint16_t(i * 13 + 5));
  return s;
}

std::string bytes_de(const std::vector<short> &s) {
  return std::string(reinterpret_cast<const char *>(s.data()), s.size() * sizeof(short));
}

std::string cabecera_wav(size_t bytes, int frec, int canales = 1, int bits = 16) {
  std::string h = "RIFF";
  auto u32 = [&](uint32_t v) { h.append(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](uint16_t v) { h.append(reinterpret_cast<const char *>(&v), 2); };
  u32(uint32_t(36 + bytes));
  h += "WAVEfmt ";
  u32(16), u16(1), u16(uint16_t(canales)), u32(uint32_t(frec));
  u32(uint32_t(frec * canales * bits / 8)), u16(uint16_t(canales * bits / 8)), u16(uint16_t(bits));
  h += "data";
  u32(uint32_t(bytes));
  return h;
}

std::vector<short> muestras_de(const std::string &bytes) {
  std::vector<short> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/audio_prueba_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    unsetenv("SENDREL_ENTRADA");
    unsetenv("SENDREL_SALIDA");
  }
  void TearDown() override {
    Audio_Close_In_WIN32(&entrada_);
    Audio_Close_Out_WIN32(&salida_);
    unsetenv("SENDREL_ENTRADA");
    unsetenv("SENDREL_SALIDA");
    fs::remove_all(dir_);
  }
  std::string ruta(const std::string &n) { return (dir_ / n).string(); }
  std::string escribe(const std::string &n, const std::string &contenido) {
    std::ofstream(ruta(n), std::ios::binary) << contenido;
    return ruta(n);
  }
  std::string lee(const std::string &n) {
    std::ifstream f(ruta(n), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Opens the capture ring on a virtual capture file.
  int abre_captura(const std::string &fichero, int s = S, int khz = 16) {
    setenv("SENDREL_ENTRADA", fichero.c_str(), 1);
    return Inicializa_Audio_In_WIN32(&entrada_, s, khz);
  }

  fs::path dir_;
  DispositivoEntrada entrada_{};
  DispositivoSalida salida_{};
};

TEST_F(Audio, AnilloDeCapturaDeBuffersDe160MuestrasA16kHz) {
  ASSERT_EQ(abre_captura(escribe("r.raw", bytes_de(rampa(1600)))), 0);
  EXPECT_EQ(entrada_.formato.tipo, 1);
  EXPECT_EQ(entrada_.formato.canales, 1);
  EXPECT_EQ(entrada_.formato.muestras_segundo, 16000u);
  EXPECT_EQ(entrada_.formato.bytes_segundo, 32000u);
  EXPECT_EQ(entrada_.formato.alineamiento, 2);
  EXPECT_EQ(entrada_.formato.bits_muestra, 16);
  EXPECT_EQ(entrada_.id_dispositivo, -1);
  EXPECT_EQ(entrada_.iniciado, 1);
  EXPECT_EQ(entrada_.buffer_actual, 0);
  EXPECT_EQ(entrada_.posicion, 0);
  for (int i = 0; i < SENDREL_BUFFERS_ENTRADA; ++i) {
    ASSERT_NE(entrada_.cabeceras[i], nullptr);
    EXPECT_EQ(entrada_.cabeceras[i]->datos, entrada_.datos[i]);
    EXPECT_EQ(entrada_.cabeceras[i]->longitud, 320u);  // 160 samples of 2 bytes
    EXPECT_EQ(entrada_.cabeceras[i]->bucles, 1u);
    if (i > 0) {
      EXPECT_EQ(entrada_.datos[i] - entrada_.datos[i - 1], S);
    }
  }
}

// Requests of any size are served in order from the ring; each used buffer goes back to the
// device, so a capture longer than the ring runs on without a gap.
TEST_F(Audio, LasPeticionesAbarcanVariosBuffersYElAnilloDaLaVuelta) {
  const std::vector<short> senal = rampa(160 * 190);
  ASSERT_EQ(abre_captura(escribe("r.raw", bytes_de(senal))), 0);
  struct Paso {
    int n, buffer, posicion;
  } pasos[] = {
      {400, 2, 80},     // 2.5 buffers: two whole ones and half of the third
      {80, 3, 0},       // the rest of the third
      {0, 3, 0},        // nothing asked, nothing taken
      {1, 3, 1},
      {159, 4, 0},
      {160 * 146, 150 % 150, 0},  // up to the end of the ring: 149 wraps to 0
      {160 * 30 + 7, 30, 7},      // and round again
  };
  size_t hechas = 0;
  for (const Paso &p : pasos) {
    std::vector<short> v(size_t(p.n) + 1, short(-1));
    ASSERT_EQ(adq_senyal_WIN32(v.data(), &entrada_, p.n), 1) << p.n;
    EXPECT_EQ(entrada_.buffer_actual, p.buffer) << p.n;
    EXPECT_EQ(entrada_.posicion, p.posicion) << p.n;
    ASSERT_TRUE(std::equal(v.begin(), v.begin() + p.n, senal.begin() + long(hechas))) << p.n;
    EXPECT_EQ(v[size_t(p.n)], short(-1)) << "written past the request of " << p.n;
    hechas += size_t(p.n);
    if (p.n == 400) {
      // The two used buffers are back with the device; the one being read is still ours.
      for (int b : {0, 1})
        EXPECT_TRUE(entrada_.cabeceras[b]->indicadores &
                    (SENDREL_AUDIO_EN_COLA | SENDREL_AUDIO_HECHO));
      EXPECT_EQ(entrada_.cabeceras[2]->indicadores & (SENDREL_AUDIO_EN_COLA | SENDREL_AUDIO_HECHO),
                SENDREL_AUDIO_HECHO);
    }
  }
  EXPECT_EQ(sendrel::buffers_entregados(&entrada_), 180);
}

// After its file the virtual capture gives a second of silence, then ends as a failed capture.
TEST_F(Audio, LaCapturaVirtualDeUnWavDaSusMuestrasLuegoSilencioYLuegoElFin) {
  const std::vector<short> senal = rampa(1000);  // not a whole number of buffers
  std::string wav = escribe("r.wav", cabecera_wav(2000, 16000) + bytes_de(senal));
  ASSERT_EQ(abre_captura(wav), 0);
  std::vector<short> v(1000);
  ASSERT_EQ(adq_senyal_WIN32(v.data(), &entrada_, 1000), 1);
  EXPECT_EQ(v, senal);
  long ceros = 0;
  std::vector<short> b(S);
  int r;
  while ((r = adq_senyal_WIN32(b.data(), &entrada_, S)) == 1) {
    for (short x : b) ASSERT_EQ(x, 0);
    ceros += S;
    ASSERT_LT(ceros, 16000 * 3) << "the silence does not end";
  }
  EXPECT_EQ(r, -1);
  EXPECT_GE(ceros, 16000 - 1000 % S);
  EXPECT_LE(ceros, 16000 + S);
  EXPECT_EQ(adq_senyal_WIN32(b.data(), &entrada_, S), -1);  // and stays ended
  EXPECT_EQ(adq_senyal_WIN32(b.data(), &entrada_, 0), 1);
}

// A stopped capture hands out what it had recorded and then reports the end instead of waiting
// for ever; started again it goes on where the file was.
TEST_F(Audio, ParaYVuelveAEmpezar) {
  const std::vector<short> senal = rampa(16000);
  ASSERT_EQ(abre_captura(escribe("r.raw", bytes_de(senal))), 0);
  // Something recorded first (however slowly a loaded machine gets there).
  for (int i = 0; i < 5000 && !(std::atomic_ref<unsigned>(entrada_.cabeceras[1]->indicadores).load() &
                                SENDREL_AUDIO_HECHO);
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(Parar_Audio_In_WIN32(&entrada_), 0);
  EXPECT_EQ(entrada_.iniciado, 0);
  std::vector<short> b(S);
  size_t hechas = 0;
  while (adq_senyal_WIN32(b.data(), &entrada_, S) == 1) {
    ASSERT_TRUE(std::equal(b.begin(), b.end(), senal.begin() + long(hechas)));
    hechas += S;
    ASSERT_LT(hechas, senal.size());
  }
  EXPECT_GE(hechas, size_t(2 * S));  // two buffers at least had been recorded
  EXPECT_EQ(Comenzar_Audio_In_WIN32(&entrada_), 0);
  EXPECT_EQ(entrada_.iniciado, 1);
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(adq_senyal_WIN32(b.data(), &entrada_, S), 1);
    ASSERT_TRUE(std::equal(b.begin(), b.end(), senal.begin() + long(hechas)));
    hechas += S;
  }
}

TEST_F(Audio, CerrarNoHaceDanoDosVecesEnUnaCopiaNiEnUnRegistroNuncaAbierto) {
  DispositivoEntrada nunca{};
  EXPECT_EQ(Audio_Close_In_WIN32(&nunca), 0);
  EXPECT_EQ(Audio_Close_In_WIN32(nullptr), 0);
  DispositivoSalida nunca_salida{};
  EXPECT_EQ(Audio_Close_Out_WIN32(&nunca_salida), 0);

  ASSERT_EQ(abre_captura(escribe("r.raw", bytes_de(rampa(3200)))), 0);
  DispositivoEntrada copia = entrada_;
  EXPECT_EQ(Audio_Close_In_WIN32(&entrada_), 0);
  EXPECT_EQ(entrada_.manejador, nullptr);
  EXPECT_EQ(entrada_.iniciado, 0);
  EXPECT_EQ(Audio_Close_In_WIN32(&entrada_), 0);
  EXPECT_EQ(Audio_Close_In_WIN32(&copia), 0);  // its handle is no longer open
  short b[S];
  EXPECT_EQ(adq_senyal_WIN32(b, &copia, S), -1);
  EXPECT_EQ(adq_senyal_WIN32(b, &entrada_, S), -1);
  EXPECT_EQ(Comenzar_Audio_In_WIN32(&entrada_), -1);
  EXPECT_EQ(Parar_Audio_In_WIN32(&entrada_), -1);

  // Opening a record that is still open reopens it, from the start of the file.
  ASSERT_EQ(abre_captura(ruta("r.raw")), 0);
  ASSERT_EQ(abre_captura(ruta("r.raw")), 0);
  ASSERT_EQ(adq_senyal_WIN32(b, &entrada_, S), 1);
  EXPECT_EQ(b[0], rampa(1)[0]);
}

// Every failure to open prints the device message, waits a second and returns -1 with the
// record left closed. (Each case costs that second, so the table stays short.)
TEST_F(Audio, CapturaQueNoSePuedeAbrir) {
  struct Caso {
    std::string fichero;
    int s, khz;
  } casos[] = {
      {ruta("no_existe.raw"), S, 16},
      {escribe("ocho.wav", cabecera_wav(320, 8000) + std::string(320, '\1')), S, 16},
      {escribe("estereo.wav", cabecera_wav(640, 16000, 2) + std::string(640, '\1')), S, 16},
      {escribe("bien.raw", std::string(640, '\1')), 0, 16},       // no buffer size
      {escribe("bien2.raw", std::string(640, '\1')), 40000, 16},  // past a 16-bit position
  };
  for (const Caso &c : casos) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int r = abre_captura(c.fichero, c.s, c.khz);
    std::string salida = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, -1) << c.fichero;
    EXPECT_EQ(salida.rfind("Error al abrir el dispositivo de audio A/D ", 0), 0u) << salida;
    EXPECT_EQ(entrada_.manejador, nullptr);
    short b[S];
    EXPECT_EQ(adq_senyal_WIN32(b, &entrada_, S), -1);
  }
}

// With no virtual device and no sound card (CI), both devices fail to open as specified.
// A machine with a card opens them instead, and the case does not apply.
TEST_F(Audio, SinTarjetaDeSonido) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int r = Inicializa_Audio_In_WIN32(&entrada_, S, 16);
  std::string salida = testing::internal::GetCapturedStdout();
  std::string errores = testing::internal::GetCapturedStderr();
  if (r == 0) GTEST_SKIP() << "this machine has a capture device";
  EXPECT_EQ(r, -1);
  EXPECT_EQ(salida.rfind("Error al abrir el dispositivo de audio A/D ", 0), 0u) << salida;
  EXPECT_EQ(errores.find("ALSA lib"), std::string::npos) << errores;

  testing::internal::CaptureStdout();
  r = Inicializa_Audio_Out_WIN32(&salida_, S, 16);
  salida = testing::internal::GetCapturedStdout();
  if (r == 0) GTEST_SKIP() << "this machine has a playback device";
  EXPECT_EQ(r, -1);
  EXPECT_EQ(salida.rfind("Error al abrir el dispositivo de audio D/A ", 0), 0u) << salida;
  short b[S] = {};
  EXPECT_EQ(esc_senyal_WIN32(b, &salida_, S), -1);
}

// Playback into a file reproduces the signal sample for sample, whatever the sizes written,
// the last partial buffer included; writing far ahead of the device waits for it (with the
// overrun message) and drops nothing; closing waits until everything has been played.
TEST_F(Audio, LaReproduccionEnUnFicheroReproduceLaSenal) {
  const std::vector<short> senal = rampa(160 * 25 + 37);
  struct Caso {
    std::string nombre;
    bool wav;
  } casos[] = {{"salida.raw", false}, {"salida.wav", true}};
  for (const Caso &c : casos) {
    setenv("SENDREL_SALIDA", ruta(c.nombre).c_str(), 1);
    ASSERT_EQ(Inicializa_Audio_Out_WIN32(&salida_, S, 16), 0);
    EXPECT_EQ(salida_.formato.muestras_segundo, 16000u);
    EXPECT_EQ(salida_.cabeceras[9]->longitud, 320u);
    testing::internal::CaptureStdout();
    size_t hechas = 0;
    for (int n : {100, 333, 160 * 20, 7}) {  // 20 buffers at once overrun the ring of 10
      ASSERT_EQ(esc_senyal_WIN32(senal.data() + hechas, &salida_, n), 1);
      hechas += size_t(n);
    }
    ASSERT_EQ(esc_senyal_WIN32(senal.data() + hechas, &salida_, int(senal.size() - hechas)), 1);
    std::string avisos = testing::internal::GetCapturedStdout();
    EXPECT_NE(avisos.find("Saturacion en el buffer de audio D/A\n"), std::string::npos);
    EXPECT_EQ(Audio_Close_Out_WIN32(&salida_), 0);
    EXPECT_EQ(salida_.manejador, nullptr);
    EXPECT_EQ(Audio_Close_Out_WIN32(&salida_), 0);

    std::string fichero = lee(c.nombre);
    if (c.wav) {
      ASSERT_GE(fichero.size(), 44u);
      EXPECT_EQ(fichero.substr(0, 44), cabecera_wav(senal.size() * 2, 16000));
      fichero = fichero.substr(44);
    }
    EXPECT_EQ(muestras_de(fichero), senal) << c.nombre;
  }
}

TEST_F(Audio, ReproduccionANingunSitioYAUnSitioQueNoSePuedeEscribir) {
  setenv("SENDREL_SALIDA", "nulo", 1);
  ASSERT_EQ(Inicializa_Audio_Out_WIN32(&salida_, S, 16), 0);
  std::vector<short> b(S * 3, 100);
  EXPECT_EQ(esc_senyal_WIN32(b.data(), &salida_, int(b.size())), 1);
  EXPECT_EQ(Audio_Close_Out_WIN32(&salida_), 0);
  EXPECT_FALSE(fs::exists("nulo"));

  setenv("SENDREL_SALIDA", dir_.c_str(), 1);  // a folder
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Inicializa_Audio_Out_WIN32(&salida_, S, 16), -1);
  std::string salida = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(salida.rfind("Error al abrir el dispositivo de audio D/A ", 0), 0u) << salida;
  EXPECT_EQ(esc_senyal_WIN32(b.data(), &salida_, S), -1);
}

// ---------------------------------------------------------------------------------------------
// Live recognition with the tiny model of modelo_diminuto.h.

using namespace modelo_diminuto;

struct Resultado {
  int retorno = -2;
  std::string frase, salida;
  std::vector<int> inicios;
  int tramas = 0;
  float probabilidad = 0;
};

class RecoVivo : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    setenv("RECO", dir_.c_str(), 1);
    fs::create_directory(dir_ / "gui");  // where cms.ini is written
    Sonidos s;
    a_ = s.a;
    o_ = s.o;
    sil_ = s.sil;
    escribe("m.cdhmm", s.modelos());
    escribe("u.uni", Sonidos::unidades());
    escribe("v.voc", Sonidos::vocabulario());
  }
  void TearDown() override {
    if (iniciado_) liberar_reconocedor(&ri_);
    Audio::TearDown();
  }
  void inicia(const std::string &extra) {
    std::string f = escribe(
        "f.flg", Sonidos::flags_base(ruta("u.uni"), ruta("m.cdhmm"), ruta("v.voc")) + extra);
    testing::internal::CaptureStdout();
    int r = inicializar_reconocedor(f.c_str(), &ri_);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 1);
    iniciado_ = true;
  }
  // One utterance with the context's input: the file of `fichero` (-1 1) or the capture device.
  Resultado reconoce(const std::string &fichero, int dispositivo) {
    ri_.analisis->dispositivo = dispositivo;
    if (dispositivo == 1)
      std::snprintf(ri_.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", fichero.c_str());
    else
      setenv("SENDREL_ENTRADA", fichero.c_str(), 1);
    Resultado res;
    testing::internal::CaptureStdout();
    reco_ini_audio(&ri_);
    res.retorno = reco(&ri_);
    free_audio(&ri_);
    res.salida = testing::internal::GetCapturedStdout();
    const Resul &r = ri_.gramaticas[0].Resul;
    if (r.frase) res.frase = r.frase;
    for (int i = 0; i < r.num_palabras; ++i) res.inicios.push_back(r.inicios[i]);
    res.tramas = r.num_tramas;
    res.probabilidad = r.probabilidad;
    return res;
  }
  // One utterance of the file `fichero`, which must be heard as `banda_estrecha`.
  void oye_con_banda(const std::string &fichero, int banda_estrecha) {
    const Resultado r = reconoce(fichero, 1);
    ASSERT_EQ(r.retorno, 0) << r.salida;
    EXPECT_EQ(ri_.analisis->banda_estrecha, banda_estrecha);
  }
  void termina() {
    liberar_reconocedor(&ri_);
    iniciado_ = false;
  }

  RecoInfo ri_{};
  bool iniciado_ = false;
  std::vector<short> a_, o_, sil_;
};

// The same utterance from the capture device and from its file gives the same words at the
// same frames. Without a detector a capture ends only where its input ends: the device's second
// of digital silence after the file is signal like any other (zeros no longer end an utterance,
// issue 19), and this tiny model has no word for it, so the maximum duration ends both runs at
// the end of the file's samples (the capture also decodes the file's last, partial frame, which
// the device's silence completes and the file's end drops); with the energy detector both runs
// end on the hang-over inside the file, alike in every respect.
TEST_F(RecoVivo, LaCapturaReconoceComoElFichero) {
  struct Caso {
    std::string flags;
    int tramas_de_mas;
  } casos[] = {{"-q 1.79\n", 1}, {"-V 1\n-U 45\n-H 200\n", 0}};
  std::string f = escribe("o.raw", bytes_de(une({sil_, o_, sil_})));
  for (const Caso &c : casos) {
    inicia(c.flags);
    Resultado de_fichero = reconoce(f, 1);
    Resultado en_vivo = reconoce(f, 0);
    ASSERT_EQ(de_fichero.retorno, 0) << de_fichero.salida;
    ASSERT_EQ(en_vivo.retorno, 0) << en_vivo.salida;
    EXPECT_EQ(de_fichero.frase, "oo ") << c.flags;
    EXPECT_EQ(en_vivo.frase, de_fichero.frase) << c.flags;
    EXPECT_EQ(en_vivo.inicios, de_fichero.inicios) << c.flags;
    EXPECT_EQ(en_vivo.tramas, de_fichero.tramas + c.tramas_de_mas) << c.flags;
    if (c.tramas_de_mas == 0) {
      EXPECT_EQ(en_vivo.probabilidad, de_fichero.probabilidad) << c.flags;
    }
    liberar_reconocedor(&ri_);
    iniciado_ = false;
  }
}

// Harmonics of 150 Hz up to 5400 Hz falling as 1/h²: a full band (mean c2 about -1.8) with
// nothing above 5.5 kHz, which a cut there leaves full band.
std::vector<short> ancha_bajo_el_corte(double segundos) {
  std::vector<short> s;
  for (int i = 0; i < int(segundos * 16000); ++i) {
    double t = i / 16000.0, v = 0;
    for (int h = 1; h * 150 <= 5400; ++h) v += std::sin(2 * M_PI * h * 150 * t + h) / (h * h);
    s.push_back(short(6000 * v));
  }
  return s;
}

std::vector<short> banda_telefonica(double segundos) {
  // Harmonics of 150 Hz from 300 to 3300 Hz only: nothing at either end of the mel axis.
  std::vector<short> s;
  for (int i = 0; i < int(segundos * 16000); ++i) {
    double t = i / 16000.0, v = 0;
    for (int h = 2; h * 150 <= 3300; ++h) v += std::sin(2 * M_PI * h * 150 * t + h);
    s.push_back(short(1500 * v));
  }
  return s;
}

// With -Y 4, the utterance after one heard through a narrow band is decoded with the models'
// static and delta c1 variances four times larger, and the one after a full-band utterance with
// them as loaded, to the bit. The band is the utterance's own: the mean of its second cepstrum
// before the running mean. Without -Y the models never change.
TEST_F(RecoVivo, TrasUnaFraseDeBandaEstrechaLaInclinacionPesaMenos) {
  const std::string ancha = escribe("ancha.raw", bytes_de(une({sil_, o_, sil_})));
  const std::string estrecha = escribe("estrecha.raw", bytes_de(banda_telefonica(1.8)));
  for (const bool con_y : {true, false}) {
    SCOPED_TRACE(con_y ? "-Y 4" : "sin -Y");
    inicia(con_y ? "-Y 4\n" : "");
    // The inverse variances of c1 and its delta (dimensions 0 and 13) of every Gaussian.
    auto inclinacion = [&] {
      std::vector<float> v;
      for (int m = 0; m < ri_.unidades->num_modelos; ++m)
        for (int e = 0; e < ri_.modelos[m].num_estados; ++e) {
          const MezclaGauss *mezcla = ri_.modelos[m].estados[e].mezcla;
          for (int g = 0; g < mezcla->num_gauss; ++g)
            for (int d : {0, 13, 1}) v.push_back(mezcla->gauss[g].inv_varianzas[d]);
        }
      return v;
    };
    const std::vector<float> cargadas = inclinacion();
    std::vector<float> cuarto = cargadas;
    for (size_t i = 0; i < cuarto.size(); ++i)
      if (i % 3 != 2) cuarto[i] /= 4;  // c1 and its delta; c2 (the third) as it was
    const struct Paso {
      const std::string &fichero;
      int banda_estrecha;            // what the utterance was heard as
      bool pesadas;                  // the tilt weighed a quarter while it was decoded
    } pasos[] = {{ancha, 0, false}, {estrecha, 1, false}, {ancha, 0, con_y}, {ancha, 0, false},
                 {estrecha, 1, false}, {estrecha, 1, con_y}};
    int n = 0;
    for (const Paso &p : pasos) {
      SCOPED_TRACE("frase " + std::to_string(++n));
      oye_con_banda(p.fichero, p.banda_estrecha);
      EXPECT_EQ(inclinacion(), p.pesadas ? cuarto : cargadas);
    }
    termina();
  }
}

// With -X the recogniser cuts the band above the cut off what it hears, except after an
// utterance heard through a narrow band: there the next one is heard as it comes.
TEST_F(RecoVivo, TrasUnaFraseDeBandaEstrechaNoSeCortaLaSiguiente) {
  // Two full bands: one with nothing above the cut, and one that fills the top band, whose
  // second cepstrum the cut would take below the band's mark (the test reads the frames uncut).
  const std::string ancha = escribe("ancha.raw", bytes_de(ancha_bajo_el_corte(1.8)));
  const std::string llena = escribe("llena.raw", bytes_de(une({sil_, o_, sil_})));
  const std::string estrecha = escribe("estrecha.raw", bytes_de(banda_telefonica(1.8)));
  for (const bool con_x : {true, false}) {
    SCOPED_TRACE(con_x ? "-X 5500" : "sin -X");
    inicia(con_x ? "-X 5500\n" : "");
    const sendrel::Frontal *fe = sendrel::frontal_de(&ri_);
    EXPECT_EQ(fe->paso_bajo_activo(), con_x);  // a session starts as full band
    const struct Paso {
      const std::string &fichero;
      int banda_estrecha;  // what the utterance was heard as; the next one is cut unless 1
    } pasos[] = {{ancha, 0}, {estrecha, 1}, {estrecha, 1}, {ancha, 0}, {llena, 0}, {llena, 0},
                 {estrecha, 1}, {llena, 0}};
    int n = 0;
    for (const Paso &p : pasos) {
      SCOPED_TRACE("frase " + std::to_string(++n));
      oye_con_banda(p.fichero, p.banda_estrecha);
      // reco sets it at the start of the next utterance; the state it leaves is this one's.
      EXPECT_EQ(fe->paso_bajo_activo(), con_x && (n == 1 || pasos[n - 2].banda_estrecha == 0));
    }
    termina();
  }
}

// Zeros inside a live capture (a muted microphone, a digital gap) end nothing: the run goes on
// until what really ends it, here the maximum duration (issue 19; three zero frames used to end
// the utterance at the gap). The beams are wide open: this tiny model has no word for zeros, and
// a search whose paths all leave the beam ends the run too.
TEST_F(RecoVivo, ElSilencioDigitalDentroDeUnaCapturaNoTerminaNada) {
  inicia("-q 1.5\n-b 1000000\n-B 1000000\n");
  const std::string f =
      escribe("hueco.raw", bytes_de(une({sil_, std::vector<short>(8000, 0), sil_})));
  Resultado r = reconoce(f, 0);
  EXPECT_EQ(r.retorno, 0) << r.salida;
  EXPECT_GE(r.tramas, 140) << r.salida;  // 1.5 s of frames, the zeros' included
}

TEST_F(RecoVivo, SinDispositivoLaEjecucionFallaConElMensajeDeLectura) {
  inicia("");
  // A capture file that cannot be opened stands for a machine without a card.
  Resultado r = reconoce(ruta("no_hay.raw"), 0);
  EXPECT_EQ(r.retorno, -1);
  EXPECT_NE(r.salida.find("Error al abrir el dispositivo de audio A/D"), std::string::npos);
  EXPECT_NE(r.salida.find("Error leyendo muestras\n"), std::string::npos) << r.salida;
}

// Clearing `reconociendo` from another thread ends a live run within a frame (counted in
// buffers taken from the ring, not in time), and the device opens again at once.
TEST_F(RecoVivo, BorrarReconociendoTerminaLaEjecucionYElDispositivoSeReabre) {
  inicia("");
  std::vector<short> larga;
  for (int k = 0; k < 6; ++k) larga = une({larga, sil_, a_});
  std::string f = escribe("larga.raw", bytes_de(larga));
  ri_.analisis->dispositivo = 0;
  setenv("SENDREL_ENTRADA", f.c_str(), 1);
  testing::internal::CaptureStdout();
  reco_ini_audio(&ri_);
  DispositivoEntrada *d = &ri_.analisis->dispositivo_entrada;
  int retorno = -2;
  std::thread hilo([&] { retorno = reco(&ri_); });
  while (sendrel::buffers_entregados(d) < 30) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::atomic_ref<int>(ri_.reconociendo).store(0);
  const std::int64_t al_cortar = sendrel::buffers_entregados(d);
  hilo.join();
  const std::int64_t al_terminar = sendrel::buffers_entregados(d);
  free_audio(&ri_);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(retorno, 0);
  EXPECT_LE(al_terminar - al_cortar, 1);
  EXPECT_LT(ri_.gramaticas[0].Resul.num_tramas, int(larga.size()) / S / 2);

  // Reopened at once, the device plays its file from the start again.
  testing::internal::CaptureStdout();
  reco_ini_audio(&ri_);
  testing::internal::GetCapturedStdout();
  std::vector<short> b(S);
  ASSERT_EQ(adq_senyal_WIN32(b.data(), d, S), 1);
  EXPECT_TRUE(std::equal(b.begin(), b.end(), larga.begin()));
  free_audio(&ri_);
  EXPECT_EQ(d->manejador, nullptr);
}

TEST_F(RecoVivo, LiberarElContextoCierraUnDispositivoQueQuedoAbierto) {
  inicia("");
  ri_.analisis->dispositivo = 0;
  setenv("SENDREL_ENTRADA", escribe("a.raw", bytes_de(a_)).c_str(), 1);
  reco_ini_audio(&ri_);
  DispositivoEntrada copia = ri_.analisis->dispositivo_entrada;
  ASSERT_EQ(sendrel::buffers_entregados(&copia), 0);
  testing::internal::CaptureStdout();
  liberar_reconocedor(&ri_);
  testing::internal::GetCapturedStdout();
  iniciado_ = false;
  EXPECT_EQ(sendrel::buffers_entregados(&copia), -1);
}

// -E: every frame's S newest DC-filtered samples, truncated to 16 bits, reach the playback
// device in order, and the device has played them all when reco returns.
TEST_F(RecoVivo, ReproduccionDeLaSenalProcesada) {
  inicia("-E\n");
  std::vector<short> senal = une({sil_, a_, sil_});
  std::string f = escribe("a.raw", bytes_de(senal));
  setenv("SENDREL_SALIDA", ruta("eco.raw").c_str(), 1);
  Resultado r = reconoce(f, 1);
  ASSERT_EQ(r.retorno, 0);
  EXPECT_EQ(r.frase, "aa ");

  // The same front-end, run by hand over the same samples.
  sendrel::Frontal::Config c;
  c.memoria_cms = 1.0f;
  std::string error;
  auto fe = sendrel::Frontal::crear(c, &error);
  ASSERT_TRUE(fe) << error;
  const int L = fe->long_ventana();
  std::vector<short> esperado;
  fe->reiniciar();
  fe->carga_inicio(senal.data());
  for (size_t p = size_t(L - S); p + S <= senal.size(); p += S) {
    fe->empujar(senal.data() + p);
    fe->parametrizar();
    for (int i = 0; i < S; ++i) {
      float v = std::clamp(fe->nuevas()[i], -32768.0f, 32767.0f);
      esperado.push_back(short(v));
    }
  }
  std::vector<short> eco = muestras_de(lee("eco.raw"));
  EXPECT_EQ(eco.size(), esperado.size());
  EXPECT_TRUE(eco == esperado);
}

}  // namespace

// A file or a pipe is read ahead in blocks: whatever sizes the frames ask for, and however the
// writer of a pipe splits its bytes, every sample comes out once and in order, a read that
// runs past the end gives what there was and zeros, and a trailing odd byte is dropped.
TEST(EntradaPorDescriptor, CadaMuestraUnaVezYEnOrdenSeaComoSeaLaLectura) {
  const std::vector<short> senal = rampa(9000);
  std::string bytes(reinterpret_cast<const char *>(senal.data()), senal.size() * sizeof(short));
  bytes += '\x7f';  // half a sample at the end
  const std::vector<int> pedidos = {160, 1, 3000, 77, 4096, 160, 2000, 5000};
  auto lee_todo_en_trozos = [&](RecoInfo &ri, int ley_a) {
    ri.flags->ley_a = ley_a;
    std::vector<short> leidas;
    sendrel::Lectura ultima = sendrel::Lectura::Bien;
    for (size_t k = 0; ultima == sendrel::Lectura::Bien; ++k) {
      const int n = pedidos[k % pedidos.size()];
      std::vector<short> trozo(size_t(n), short(1));
      int reales = -1;
      ultima = sendrel::lee_muestras(&ri, trozo.data(), n, &reales);
      EXPECT_GE(reales, 0);
      leidas.insert(leidas.end(), trozo.begin(), trozo.begin() + reales);
      for (int i = reales; i < n; ++i) EXPECT_EQ(trozo[size_t(i)], 0) << "relleno tras el fin";
      if (ultima == sendrel::Lectura::Bien) {
        EXPECT_EQ(reales, n);
      }
    }
    EXPECT_EQ(ultima, sendrel::Lectura::Fin);
    return leidas;
  };
  const fs::path dir = fs::temp_directory_path() / ("adelanto-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string fichero = (dir / "senal.raw").string();
  std::ofstream(fichero, std::ios::binary) << bytes;

  RecoInfo ri{};
  ASSERT_EQ(reco_ini_info(&ri), 0);
  ri.analisis->dispositivo = 1;
  std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", fichero.c_str());
  // 16-bit samples from a file, twice (opening it again starts from its beginning).
  for (int vez = 0; vez < 2; ++vez) {
    ASSERT_EQ(reco_ini_audio(&ri), 0);
    EXPECT_EQ(lee_todo_en_trozos(ri, 0), senal) << "vez " << vez;
  }
  // A-law: one byte per sample, the odd byte included.
  ASSERT_EQ(reco_ini_audio(&ri), 0);
  const std::vector<short> alaw = lee_todo_en_trozos(ri, 1);
  ASSERT_EQ(alaw.size(), bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 997)
    EXPECT_EQ(alaw[i], sendrel::alaw_a_lineal(static_cast<unsigned char>(bytes[i])));
  free_audio(&ri);

  // A pipe written in pieces of 7 bytes by another thread.
  ASSERT_EQ(reco_ini_pipe(&ri), 0);
  ri.reconociendo = 1;  // the read end stays open when the writer ends
  std::thread escritor([&] {
    for (size_t p = 0; p < bytes.size(); p += 7)
      reco_write_pipe(&ri, bytes.data() + p, int(std::min<size_t>(7, bytes.size() - p)));
    reco_fin_pipe(&ri);
  });
  EXPECT_EQ(lee_todo_en_trozos(ri, 0), senal);
  escritor.join();
  ri.reconociendo = 0;
  free_audio(&ri);
  liberar_reconocedor(&ri);
  fs::remove_all(dir);
}
