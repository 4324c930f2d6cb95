// Whole recognitions with arbitrary option values (issue 19): the input is a flags file and an
// utterance. Its lines up to the first empty line are option lines, added to the flags of a tiny
// model (option letters and values of any kind: numbers out of range, garbage, nan, switches with
// values, every input type, parameterisation and detector); the rest are the bytes of the
// utterance (samples, or vectors with -C 1 and -C 2), at most two seconds of them. Whatever the
// options say, either the engine refuses them with a message or it initialises and recognises
// the utterance twice in a row, and then:
//   - nothing crashes, leaks or throws out of an exported function, and each run is short;
//   - the sentence is "<NO_FIN_GRAMATICA>" or words of the grammar;
//   - the running mean is still one that speech can produce (no run poisons the next one), and
//     the cms.ini saved at the end is read back by the next session.
// Paths are the tiny model's own: option lines naming files (-v -u -M -g -G -D -F) are dropped,
// except -g aisladas. The sound card and playback are never opened (the tool's -1 1, no -E).
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "callar_errores_fuzz.h"
#include "cms.h"
#include "frontal.h"
#include "modelo_diminuto_fuzz.h"
#include "sendrel.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxMuestras = 64000;  // two seconds at 16 kHz

struct Carpeta {
  fs::path dir;
  std::string base, flags, entrada;
  Carpeta() {
    // In memory when possible: cms.ini is flushed to disk at the end of every session, and the
    // fuzzer would spend its time waiting for the disk.
    for (const char *raiz : {"/dev/shm", "/tmp"}) {
      std::string plantilla = std::string(raiz) + "/fuzz_reco_flags_XXXXXX";
      if (mkdtemp(plantilla.data())) {
        dir = plantilla;
        break;
      }
    }
    if (dir.empty()) std::abort();
    fs::create_directory(dir / "gui");
    setenv("RECO", dir.c_str(), 1);
    auto escribe = [&](const char *n, const std::string &t) {
      std::ofstream(dir / n, std::ios::binary) << t;
      return (dir / n).string();
    };
    // Two "vowels" a and o far apart, and silence, with 37-value observations.
    base = "-u " + escribe("u.uni", "S S\n# #\na a\no o\n") + "\n-M " +
           escribe("m.cdhmm", modelo_diminuto_fuzz(4)) + "\n-v " + escribe("v.voc", "aa a\noo o\n") + "\n-g " +
           escribe("g.jsgf", "#JSGF V1.0;\ngrammar g;\npublic <f> = ( aa | oo )+ [aa];\n") +
           "\n-c F\n-1 1\n";
    flags = (dir / "f.flg").string();
    entrada = (dir / "voz.raw").string();
    // The engine prints every option and result; the fuzzer does not need them.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  }
  ~Carpeta() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

bool es_palabra_de_la_gramatica(const std::string &w) { return w == "aa" || w == "oo"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t n) {
  static Carpeta c;
  const std::string todo(reinterpret_cast<const char *>(datos), n);
  size_t corte = todo.find("\n\n");
  const std::string opciones = todo.substr(0, corte);
  std::string voz = corte == std::string::npos ? std::string() : todo.substr(corte + 2);
  if (voz.size() > 2 * kMaxMuestras) voz.resize(2 * kMaxMuestras);

  // The fuzzed option lines, without paths (see above).
  std::string flags = c.base;
  std::istringstream lineas(opciones);
  for (std::string l; std::getline(lineas, l);) {
    std::string sin_blancos;
    for (char ch : l)
      if (ch != ' ') sin_blancos.push_back(ch);
    if (sin_blancos.size() >= 2 && sin_blancos[0] == '-' &&
        std::strchr("vuMgGDF", sin_blancos[1]) && sin_blancos[1] != '\0' &&
        sin_blancos != "-gaisladas")
      continue;
    flags += l + "\n";
  }
  std::ofstream(c.flags, std::ios::binary) << flags;
  std::ofstream(c.entrada, std::ios::binary) << voz;
  fs::remove(c.dir / "gui" / "cms.ini");

  RecoInfo ri{};
  const int inicio = inicializar_reconocedor(c.flags.c_str(), &ri);
  if (inicio == 1) {
    // As the command-line tool does: the utterance comes from the file, nothing is played back.
    ri.analisis->dispositivo = 1;
    ri.flags->escuchar = 0;
    sendrel::Frontal *fe = sendrel::frontal_de(&ri);
    if (!fe) std::abort();
    // Each frame costs about a transform of the window. A ten-second window moved one sample at
    // a time is a configuration the engine honours, but hours of work for two seconds of samples:
    // such runs are left out so that every run stays within the fuzzer's time per input.
    const double tramas = double(voz.size() / 2) / fe->despl_trama();
    const int veces = ri.flags->tipo_entrada == 0 && tramas * fe->long_ventana() > 1e7 ? 0 : 2;
    for (int vez = 0; vez < veces; ++vez) {
      std::snprintf(ri.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", c.entrada.c_str());
      reco_ini_audio(&ri);
      const int r = reco(&ri);
      free_audio(&ri);
      if (r != 0 && r != -1) std::abort();
      for (int g = 0; r == 0 && g < ri.num_gramaticas; ++g) {
        const char *frase = ri.gramaticas[g].Resul.frase;
        if (!ri.gramaticas[g].activa || !frase) continue;
        if (std::strcmp(frase, "<NO_FIN_GRAMATICA>") == 0) continue;
        std::istringstream in(frase);
        for (std::string w; in >> w;)
          if (!es_palabra_de_la_gramatica(w)) std::abort();
      }
      // No run leaves a mean that speech cannot produce.
      if (!sendrel::medias_de_voz(fe->media_cms(), fe->bloque_cms(), fe->cota_cepstro()) ||
          !sendrel::segunda_de_voz(fe->var_cms(), fe->bloque_cms(), fe->cota_cepstro()))
        std::abort();
    }
    free_resultados(&ri);
  }
  // Whatever was loaded before a failure is released too (cms.ini is written when the front-end
  // was set up).
  liberar_reconocedor(&ri);

  // What was saved is read back by the next session, as the same configuration left it.
  if (inicio == 1 && fs::exists(c.dir / "gui" / "cms.ini")) {
    RecoInfo otra{};
    if (inicializar_reconocedor(c.flags.c_str(), &otra) == 1) {
      sendrel::Frontal *fe = sendrel::frontal_de(&otra);
      std::vector<float> media(fe->media_cms(), fe->media_cms() + fe->bloque_cms());
      if (!sendrel::lee_cms((c.dir / "gui" / "cms.ini").string(), media.data(),
                             fe->var_cms(), fe->bloque_cms(), fe->cota_cepstro()))
        std::abort();
    }
    liberar_reconocedor(&otra);
  }
  return 0;
}
