// Virtual devices for machines without a sound card (tests, CI, demos). Capture plays a speech
// file in real time: one buffer per buffer period measured on the steady clock, then a second
// of silence, then the end of the input, which the ring reports as a failed capture. Playback
// takes one buffer per buffer period, like a card, and writes it to a file or nowhere.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "audio_dispositivo.h"
#include "frontal_wav.h"
#include "ruta_nativa.h"

namespace sendrel {

namespace {

using Reloj = std::chrono::steady_clock;

// Time taken by `muestras` samples at `frecuencia` Hz.
Reloj::duration duracion(std::int64_t muestras, int frecuencia) {
  return std::chrono::duration_cast<Reloj::duration>(
      std::chrono::nanoseconds(muestras * 1000000000LL / frecuencia));
}

// The WAV header is looked for in the first bytes of the file only.
constexpr std::size_t kMaxCabecera = 1 << 20;

class CapturaVirtual : public FlujoCaptura {
 public:
  CapturaVirtual(std::FILE *f, std::uint64_t bytes, int frecuencia)
      : f_(f), restantes_(bytes), frecuencia_(frecuencia),
        silencio_(std::int64_t(kSegundosSilencioVirtual * frecuencia)) {}
  ~CapturaVirtual() override { std::fclose(f_); }

  bool arrancar() override {
    // After a stop the clock starts again from now: the samples of the pause are not owed.
    inicio_ = Reloj::now();
    entregadas_ = 0;
    return true;
  }
  void parar() override {}

  EstadoFlujo leer(short *destino, int n) override {
    if (restantes_ == 0 && silencio_ <= 0) return EstadoFlujo::Fin;
    entregadas_ += n;
    {
      std::unique_lock<std::mutex> l(m_);
      cv_.wait_until(l, inicio_ + duracion(entregadas_, frecuencia_),
                     [this] { return interrumpido_; });
      if (interrumpido_) return EstadoFlujo::Fin;
    }
    int hechas = 0;
    if (restantes_ > 0) {
      unsigned char bloque[8192];
      while (hechas < n && restantes_ >= 2) {
        std::size_t pedir = std::min<std::uint64_t>({restantes_, sizeof bloque,
                                                     std::uint64_t(n - hechas) * 2});
        pedir &= ~std::size_t(1);
        std::size_t leidos = std::fread(bloque, 1, pedir, f_);
        for (std::size_t i = 0; i + 1 < leidos; i += 2)
          destino[hechas++] = short(std::uint16_t(bloque[i] | (bloque[i + 1] << 8)));
        restantes_ -= leidos;
        if (leidos < pedir) restantes_ = 0;  // the file became shorter, or cannot be read
      }
      if (restantes_ < 2) restantes_ = 0;  // a trailing odd byte is no sample
    }
    if (hechas < n) {
      std::fill(destino + hechas, destino + n, short(0));
      silencio_ -= n - hechas;
    }
    return EstadoFlujo::Bien;
  }

  void interrumpir() override {
    std::lock_guard<std::mutex> l(m_);
    interrumpido_ = true;
    cv_.notify_all();
  }

 private:
  std::FILE *f_;
  std::uint64_t restantes_;  // bytes of samples not read yet
  int frecuencia_;
  std::int64_t silencio_;  // samples of silence still to give after the file
  Reloj::time_point inicio_ = Reloj::now();
  std::int64_t entregadas_ = 0;  // samples given since inicio_
  std::mutex m_;
  std::condition_variable cv_;
  bool interrumpido_ = false;
};

class ReproduccionVirtual : public FlujoReproduccion {
 public:
  ReproduccionVirtual(std::FILE *f, bool wav, int frecuencia)
      : f_(f), wav_(wav), frecuencia_(frecuencia) {}
  ~ReproduccionVirtual() override {
    if (!f_) return;
    if (wav_) escribir_cabecera();
    std::fclose(f_);
  }

  bool abrir() {
    if (f_ && wav_) return escribir_cabecera();
    return true;
  }

  EstadoFlujo escribir(const short *muestras, int n) override {
    // The card plays the buffer after whatever it still holds; the call returns once it has.
    Reloj::time_point ahora = Reloj::now();
    if (libre_ < ahora) libre_ = ahora;
    libre_ += duracion(n, frecuencia_);
    if (f_) {
      std::vector<unsigned char> bytes(std::size_t(n) * 2);
      for (int i = 0; i < n; ++i) {
        std::uint16_t v = std::uint16_t(muestras[i]);
        bytes[2 * std::size_t(i)] = static_cast<unsigned char>(v & 0xff);
        bytes[2 * std::size_t(i) + 1] = static_cast<unsigned char>(v >> 8);
      }
      if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) return EstadoFlujo::Error;
      bytes_datos_ += bytes.size();
    }
    std::this_thread::sleep_until(libre_);
    return EstadoFlujo::Bien;
  }

  void drenar() override {
    if (f_) std::fflush(f_);
  }

 private:
  bool escribir_cabecera() {
    const std::uint32_t datos = std::uint32_t(std::min<std::uint64_t>(bytes_datos_, 0xffffffffu - 36));
    unsigned char h[kBytesCabeceraWav];
    escribe_cabecera_wav(h, frecuencia_, datos);
    long pos = std::ftell(f_);
    if (std::fseek(f_, 0, SEEK_SET) != 0) return false;
    bool bien = std::fwrite(h, 1, sizeof h, f_) == sizeof h;
    if (pos > 0) std::fseek(f_, pos, SEEK_SET);
    return bien;
  }

  std::FILE *f_;
  bool wav_;
  int frecuencia_;
  std::uint64_t bytes_datos_ = 0;
  Reloj::time_point libre_ = Reloj::now();
};

bool termina_en_wav(const std::string &s) {
  if (s.size() < 4) return false;
  std::string fin = s.substr(s.size() - 4);
  for (char &c : fin) c = char(std::tolower(static_cast<unsigned char>(c)));
  return fin == ".wav";
}

}  // namespace

std::unique_ptr<FlujoCaptura> abrir_captura_virtual(const std::string &fichero, int /*S*/,
                                                    int frecuencia, int *codigo) {
  const std::string ruta = ruta_nativa(fichero.c_str());
  struct stat st{};
  const bool existe = ::stat(ruta.c_str(), &st) == 0;
  if (!existe || !S_ISREG(st.st_mode)) {
    *codigo = existe ? EINVAL : errno;
    std::fprintf(stderr, "SENDREL_ENTRADA: %s no es un fichero que se pueda leer\n",
                 fichero.c_str());
    return nullptr;
  }
  std::FILE *f = abrir_fichero(fichero.c_str(), "rb");
  if (!f) {
    *codigo = errno;
    std::fprintf(stderr, "SENDREL_ENTRADA: no se puede abrir %s\n", fichero.c_str());
    return nullptr;
  }
  std::vector<unsigned char> cabecera(std::min<std::size_t>(kMaxCabecera, std::size_t(st.st_size)));
  cabecera.resize(std::fread(cabecera.data(), 1, cabecera.size(), f));
  std::uint64_t inicio = 0, bytes = std::uint64_t(st.st_size);
  if (es_wav(cabecera.data(), cabecera.size())) {
    FormatoWav fw;
    std::string error;
    if (!lee_cabecera_wav(cabecera.data(), cabecera.size(), &fw, &error)) {
      std::fprintf(stderr, "SENDREL_ENTRADA: %s: WAV no valido: %s\n", fichero.c_str(),
                   error.c_str());
      std::fclose(f);
      *codigo = EINVAL;
      return nullptr;
    }
    if (fw.canales != 1 || fw.bits != 16 || fw.frecuencia != frecuencia) {
      std::fprintf(stderr,
                   "SENDREL_ENTRADA: %s tiene %d canales de %d bits a %d Hz; se espera 1 canal "
                   "de 16 bits a %d Hz\n",
                   fichero.c_str(), fw.canales, fw.bits, fw.frecuencia, frecuencia);
      std::fclose(f);
      *codigo = EINVAL;
      return nullptr;
    }
    inicio = fw.inicio;
    // The declared size of the data, cut to what the file holds (a file written while
    // recording may declare nothing or too much).
    const unsigned char *p = cabecera.data() + fw.inicio - 4;
    std::uint64_t declarados = std::uint64_t(p[0]) | (std::uint64_t(p[1]) << 8) |
                               (std::uint64_t(p[2]) << 16) | (std::uint64_t(p[3]) << 24);
    bytes = std::min<std::uint64_t>(declarados, std::uint64_t(st.st_size) - inicio);
  }
  if (std::fseek(f, long(inicio), SEEK_SET) != 0) {
    *codigo = errno;
    std::fclose(f);
    return nullptr;
  }
  return std::make_unique<CapturaVirtual>(f, bytes, frecuencia);
}

std::unique_ptr<FlujoReproduccion> abrir_reproduccion_virtual(const std::string &fichero,
                                                              int frecuencia, int *codigo) {
  if (fichero == "nulo") return std::make_unique<ReproduccionVirtual>(nullptr, false, frecuencia);
  std::FILE *f = abrir_fichero(fichero.c_str(), "wb");
  if (!f) {
    *codigo = errno;
    std::fprintf(stderr, "SENDREL_SALIDA: no se puede escribir %s\n", fichero.c_str());
    return nullptr;
  }
  auto r = std::make_unique<ReproduccionVirtual>(f, termina_en_wav(fichero), frecuencia);
  if (!r->abrir()) {
    *codigo = EIO;
    std::fprintf(stderr, "SENDREL_SALIDA: no se puede escribir %s\n", fichero.c_str());
    return nullptr;
  }
  return r;
}

}  // namespace sendrel
