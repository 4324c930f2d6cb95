// The trainer's parts: WAV reading, labels, the alignment topology, the Viterbi alignment,
// re-estimation, mixture splitting, tying and the model files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "alineador.h"
#include "discriminativo.h"
#include "entrenador.h"
#include "modelos_hmm.h"
#include "frontal.h"
#include "modelos_motor.h"
#include "rasgos.h"
#include "unidades.h"
#include "wav.h"

using namespace entrenador;
namespace fs = std::filesystem;

namespace {

// Copies the bytes as they lie in memory, which is the order WAV uses when the machine is
// little-endian.
std::string le32(uint32_t v) { return std::string(reinterpret_cast<const char *>(&v), 4); }
std::string le16(uint16_t v) { return std::string(reinterpret_cast<const char *>(&v), 2); }

// Builds a 16-byte format chunk, deriving the byte rate and the frame size from the other values.
// For 16000 Hz, one channel and 16 bits they are 32000 and 2.
std::string fmt(uint16_t formato, uint16_t canales, uint32_t fr, uint16_t bits) {
  return "fmt " + le32(16) + le16(formato) + le16(canales) + le32(fr) +
         le32(fr * canales * bits / 8) + le16(canales * bits / 8) + le16(bits);
}
// extra_tam raises the declared size without adding bytes, which imitates a file that was cut
// short.
std::string datos(const std::vector<int16_t> &x, int extra_tam = 0) {
  std::string d(reinterpret_cast<const char *>(x.data()), 2 * x.size());
  return "data" + le32(static_cast<uint32_t>(d.size() + extra_tam)) + d;
}
// The RIFF size leaves out the tag and the size field itself, so it is the body plus the 4 bytes
// of "WAVE".
std::string riff(const std::string &cuerpo) { return "RIFF" + le32(4 + cuerpo.size()) + "WAVE" + cuerpo; }

TEST(Wav, DecodificaLoQuePuedeYRechazaElResto) {
  const std::vector<int16_t> x = {1, -2, 300, -32768, 32767, 0};
  struct Caso {
    const char *nombre;
    std::string bytes;
    bool ok;
    std::vector<int16_t> muestras;
  };
  const std::string lista = "LIST" + le32(3) + "abc" + std::string(1, '\0');  // odd size, padded
  std::string ext = "fmt " + le32(40) + le16(0xFFFE) + le16(1) + le32(16000) + le32(32000) +
                    le16(2) + le16(16) + le16(22) + le16(16) + le32(4) + le16(1) +
                    std::string(14, '\0');
  const std::vector<Caso> casos = {
      {"mono", riff(fmt(1, 1, 16000, 16) + datos(x)), true, x},
      {"estereo a mono", riff(fmt(1, 2, 16000, 16) + datos({100, 300, -4, -6})), true, {200, -5}},
      {"bloque impar antes de los datos", riff(fmt(1, 1, 16000, 16) + lista + datos(x)), true, x},
      {"extensible PCM", riff(ext + datos(x)), true, x},
      {"datos mas largos que el fichero", riff(fmt(1, 1, 16000, 16) + datos(x, 1000)), true, x},
      {"8 bits", riff(fmt(1, 1, 16000, 8) + datos(x)), false, {}},
      {"coma flotante", riff(fmt(3, 1, 16000, 32) + datos(x)), false, {}},
      {"datos antes de fmt", riff(datos(x) + fmt(1, 1, 16000, 16)), false, {}},
      {"fmt truncado", riff("fmt " + le32(16) + "abc"), false, {}},
      {"sin datos", riff(fmt(1, 1, 16000, 16)), false, {}},
      {"no es RIFF", "RIFX" + std::string(40, 'x'), false, {}},
      {"vacio", "", false, {}},
  };
  for (const auto &c : casos) {
    Audio a;
    std::string error;
    EXPECT_EQ(decodificar_wav(c.bytes, a, error), c.ok) << c.nombre << ": " << error;
    if (c.ok) {
      EXPECT_EQ(a.muestras, c.muestras) << c.nombre;
      EXPECT_EQ(a.frecuencia, 16000) << c.nombre;
    } else {
      EXPECT_FALSE(error.empty()) << c.nombre;
    }
  }
}

// The parameter file a game keeps of an accepted answer: static vectors of 12 cepstra and an
// energy term, rebuilt into the recogniser's observations by the verifier's reader.
TEST(Parametros, LeeElFicheroDeParametrosDelReconocedor) {
  auto fichero = [](int n, const std::vector<float> &v) {
    const int32_t cuenta = n;
    return std::string(reinterpret_cast<const char *>(&cuenta), 4) +
           std::string(reinterpret_cast<const char *>(v.data()), 4 * v.size());
  };
  std::vector<float> v(13 * 5);
  for (size_t i = 0; i < v.size(); ++i) v[i] = 0.01f * float(i % 13) + float(i / 13);
  const fs::path dir = fs::temp_directory_path() / ("prm-" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Caso {
    const char *nombre;
    std::string bytes;
    bool ok;
  };
  std::vector<float> con_nan = v;
  con_nan[7] = std::nanf("");
  const std::vector<Caso> casos = {
      {"13 por trama", fichero(13, v) + "xy", true},  // a short last record ends it
      {"10 por trama: otros modelos", fichero(10, std::vector<float>(50, 1.0f)), false},
      {"valor no finito", fichero(13, con_nan), false},
      {"sin tramas", fichero(13, {}), false},
      {"basura", "abc", false},
  };
  for (const auto &c : casos) {
    const std::string ruta = (dir / "p.prm").string();
    FILE *f = std::fopen(ruta.c_str(), "wb");
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::fclose(f);
    Rasgos r;
    std::string error;
    EXPECT_EQ(leer_parametros(ruta, r, error), c.ok) << c.nombre << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.nombre;
      continue;
    }
    ASSERT_EQ(r.tramas, 5);
    ASSERT_EQ(r.obs.size(), size_t(5 * kDim));
    for (int k = 0; k < 5; ++k) {
      // The cepstra as written minus their utterance mean (0.01·l + 2 over the five frames),
      // as the models were trained and as the verifier reads the same file.
      for (int l = 0; l < 12; ++l)
        EXPECT_NEAR(r.obs[k * kDim + l], v[k * 13 + l] - (0.01f * float(l) + 2.0f), 1e-5f);
      EXPECT_FLOAT_EQ(r.energia[k], v[k * 13 + 12]);
    }
  }
  Rasgos r;
  std::string error;
  EXPECT_FALSE(leer_parametros((dir / "no.prm").string(), r, error));
  fs::remove_all(dir);
}

// A game keeps the recogniser's parameter file of an accepted answer (the static vectors as the
// analysis gives them, before the running mean is subtracted) and the learner's adaptation
// reads it: it must give the trainer the features the trainer computes from the recording
// itself, or the adapted models learn the missing mean as their bias and no longer fit what
// the recogniser hears.
TEST(Parametros, ElFicheroDeUnaRespuestaDaLosRasgosDeSuGrabacion) {
  Audio audio;
  audio.frecuencia = 16000;
  for (int i = 0; i < 24000; ++i) {
    const double envolvente = 0.6 + 0.4 * std::sin(i * 0.0007);
    audio.muestras.push_back(int16_t(envolvente * (4000 * std::sin(i * 0.05) +
                                                   1500 * std::sin(i * 0.23) +
                                                   300 * std::sin(i * 1.9))));
  }
  Rasgos de_grabacion;
  std::string error;
  ASSERT_TRUE(calcular_rasgos(audio, de_grabacion, error)) << error;

  // The parameter file as the recogniser writes it: a 4-byte 13, then each frame's 13 static
  // values straight from the analysis.
  std::string error_fe;
  sendrel::Frontal::Config c;
  c.memoria_cms = 1.0f;
  auto fe = sendrel::Frontal::crear(c, &error_fe);
  ASSERT_TRUE(fe) << error_fe;
  const int32_t trece = 13;
  std::string bytes(reinterpret_cast<const char *>(&trece), 4);
  fe->reiniciar();
  fe->carga_inicio(audio.muestras.data());
  const int l = fe->long_ventana(), d = fe->despl_trama();
  std::vector<double> media_cruda(12, 0.0);
  int escritas = 0;
  for (size_t p = l - d; p + d <= audio.muestras.size(); p += d) {
    fe->empujar(audio.muestras.data() + p);
    fe->parametrizar();
    bytes.append(reinterpret_cast<const char *>(fe->vector_estatico()), 13 * sizeof(float));
    for (int k = 0; k < 12; ++k) media_cruda[k] += fe->vector_estatico()[k];
    ++escritas;
  }
  const fs::path dir = fs::temp_directory_path() / ("prm-grabacion-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string ruta = (dir / "respuesta.prm").string();
  FILE *f = std::fopen(ruta.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  Rasgos de_fichero;
  ASSERT_TRUE(leer_parametros(ruta, de_fichero, error)) << error;
  fs::remove_all(dir);

  ASSERT_EQ(de_fichero.tramas, de_grabacion.tramas);
  // Each cepstrum's average over the utterance: the recording's features are mean-normalised
  // (near zero), and so must the file's be, although the raw values it holds are far from it.
  double mayor_cruda = 0;
  for (int k = 0; k < 12; ++k) {
    double de_f = 0, de_g = 0;
    for (int t = 0; t < de_fichero.tramas; ++t) {
      de_f += de_fichero.obs[size_t(t) * kDim + k];
      de_g += de_grabacion.obs[size_t(t) * kDim + k];
    }
    de_f /= de_fichero.tramas, de_g /= de_grabacion.tramas;
    mayor_cruda = std::max(mayor_cruda, std::fabs(media_cruda[k] / escritas));
    EXPECT_NEAR(de_f, de_g, 0.25) << "cepstro " << k << ", sin restar la media " << media_cruda[k] / escritas;
  }
  EXPECT_GT(mayor_cruda, 2.0);  // the case shows the fault only when the raw means are large
}

// A model folder says the analysis it was trained on; the default says nothing.
TEST(Analisis, LaCarpetaDeModelosGuardaElAnalisisConElQueSeEntreno) {
  const fs::path dir = fs::temp_directory_path() / ("analisis-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  Banda telefono;
  telefono.inferior = 300, telefono.superior = 3400, telefono.filtros = 16;
  ASSERT_TRUE(escribe_analisis(dir.string(), telefono, error)) << error;
  Banda leida;
  ASSERT_TRUE(lee_analisis(dir.string(), leida, error)) << error;
  EXPECT_EQ(leida.inferior, 300.0f);
  EXPECT_EQ(leida.superior, 3400.0f);
  EXPECT_EQ(leida.filtros, 16);
  // Trained again on the default analysis: the old file goes, and reading changes nothing.
  ASSERT_TRUE(escribe_analisis(dir.string(), Banda{}, error)) << error;
  EXPECT_FALSE(fs::exists(dir / "analisis.flg"));
  Banda sin;
  sin.filtros = 20;
  ASSERT_TRUE(lee_analisis(dir.string(), sin, error));
  EXPECT_EQ(sin.filtros, 20);
  // Anything else in it is refused with a message.
  for (const char *malo : {"-g otra.jsgf\r\n", "-W3400-300\r\n", "-o 2\r\n"}) {
    std::FILE *f = std::fopen((dir / "analisis.flg").c_str(), "wb");
    std::fputs(malo, f);
    std::fclose(f);
    Banda b;
    error.clear();
    EXPECT_FALSE(lee_analisis(dir.string(), b, error)) << malo;
    EXPECT_FALSE(error.empty()) << malo;
  }
  fs::remove_all(dir);
}

TEST(Etiquetas, LasPalabrasDanLosFonemasYUnidadesQueEscribeLaAplicacion) {
  struct Caso {
    const char *palabra;
    std::vector<std::string> fonemas;
  };
  const std::vector<Caso> casos = {
      {"casa", {"k", "a", "s", "a"}},          {"cami'on", {"k", "a", "m", "j", "o", "n"}},
      {"guerra", {"G", "e", "rr", "a"}},        {"llave", {"L", "a", "B", "e"}},
      {"chocolate", {"tS", "o", "k", "o", "l", "a", "t", "e"}},
      {"ni~no", {"n", "i", "J", "o"}},
  };
  for (const auto &c : casos) {
    std::vector<std::string> f;
    std::string error;
    ASSERT_TRUE(fonemas_de_palabra(c.palabra, f, error)) << c.palabra << ": " << error;
    EXPECT_EQ(f, c.fonemas) << c.palabra;
  }
  std::vector<std::string> f;
  std::string error;
  EXPECT_FALSE(fonemas_de_palabra("gu", f, error));  // a syllable without a vowel
  EXPECT_FALSE(error.empty());

  const std::vector<std::string> casa = {"/#<k/", "/k/", "/k>a/", "/k<a/", "/a/", "/a>s/",
                                         "/a<s/", "/s/", "/s>a/", "/s<a/", "/a/", "/a>#/"};
  EXPECT_EQ(subunidades({"k", "a", "s", "a"}), casa);
}

// eSpeak NG's Latin American voices (and a human speaker may) say "c" before e/i and "z" as
// /s/; the converter spells Castilian /T/. A speaker named in --seseo is labelled with what it
// says, every other keeps the converter's phones.
TEST(Etiquetas, LosLocutoresConSeseoDicenSDondeElConversorEscribeT) {
  const fs::path dir = fs::temp_directory_path() / ("seseo-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<int16_t> x;
  for (int i = 0; i < 8000; ++i)
    x.push_back(int16_t(3000 * std::sin(i * 0.05) + 800 * std::sin(i * 0.9) + (i * 7919 % 200) - 100));
  const std::string wav = (dir / "voz.wav").string();
  {
    FILE *f = std::fopen(wav.c_str(), "wb");
    const std::string b = riff(fmt(1, 1, 16000, 16) + datos(x));
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  const std::string manifiesto = (dir / "m.tsv").string();
  {
    FILE *f = std::fopen(manifiesto.c_str(), "w");
    for (const char *locutor : {"sint:es-419+f1", "sint:es-419+f1+tel", "sint:es+f1", "tux:1"})
      std::fprintf(f, "%s\tentrenamiento\t%s\tzapato cebra casa\n", wav.c_str(), locutor);
    std::fclose(f);
  }
  Opciones op;
  op.silencioso = true;
  op.seseo = {"sint:es-419", "tux:1"};
  std::vector<Enunciado> corpus;
  std::string error;
  ASSERT_TRUE(cargar_corpus(manifiesto, op, corpus, error)) << error;
  fs::remove_all(dir);
  ASSERT_EQ(corpus.size(), 4u);
  const std::vector<std::vector<std::string>> castellano = {
      {"T", "a", "p", "a", "t", "o"}, {"T", "e", "B", "r", "a"}, {"k", "a", "s", "a"}};
  const std::vector<std::vector<std::string>> seseo = {
      {"s", "a", "p", "a", "t", "o"}, {"s", "e", "B", "r", "a"}, {"k", "a", "s", "a"}};
  EXPECT_EQ(corpus[0].fonemas, seseo);
  EXPECT_EQ(corpus[1].fonemas, seseo);  // a copy keeps its source's speech
  EXPECT_EQ(corpus[2].fonemas, castellano);
  EXPECT_EQ(corpus[3].fonemas, seseo);
}

// Every state starts from the same Gaussian, with mean 0 and variance 1, so a test can recognise
// whatever it changes afterwards.
ConjuntoModelos inventario() {
  ConjuntoModelos m;
  Gaussiana g;
  g.media.fill(0.0f);
  g.var.fill(1.0f);
  crear_inventario(m, g);
  return m;
}

TEST(Inventario, TieneCadaUnidadUnaVezConSusEstados) {
  ConjuntoModelos m = inventario();
  EXPECT_EQ(m.unidades.size(), 2u + 25u + 25u * (26u + 1u + 26u));
  struct Caso {
    const char *nombre;
    size_t estados;
  };
  for (const Caso &c : {Caso{"S", 1}, Caso{"#", 1}, Caso{"rr", 3}, Caso{"tS", 3},
                        Caso{"/#<tS/", 1}, Caso{"/rr>#/", 1}, Caso{"/x/", 1}, Caso{"/B<B/", 1}}) {
    const int u = m.buscar(c.nombre);
    ASSERT_GE(u, 0) << c.nombre;
    EXPECT_EQ(m.unidades[u].estados.size(), c.estados) << c.nombre;
  }
  EXPECT_EQ(m.buscar("/#<#/"), -1);
  EXPECT_EQ(m.buscar("b"), -1);
  for (const auto &u : m.unidades) EXPECT_LE(u.nombre.size(), 9u) << u.nombre;
}

// A model set where each state's only Gaussian sits at its own point on dimension 0.
ConjuntoModelos separado(std::vector<int> &posicion_de_estado) {
  ConjuntoModelos m = inventario();
  posicion_de_estado.assign(m.estados.size(), 0);
  for (size_t s = 0; s < m.estados.size(); ++s) {
    // Neighbouring means are 10 apart with variance 1, so a frame placed on one state's mean
    // scores 50 lower in log-likelihood on the nearest other state. That leaves a single clear
    // alignment.
    m.estados[s].gauss[0].media[0] = 10.0f * static_cast<float>(s);
    m.estados[s].gauss[0].var.fill(1.0f);
    // Staying and leaving cost the same, so the frames decide how long each state lasts.
    m.estados[s].p_bucle = 0.5f;
  }
  m.preparar();
  return m;
}

// Builds the frames of a known segmentation: n frames for each named unit, each exactly on the
// mean of its first state. The names must exist in the inventory, because the -1 of buscar is used
// as an index without a check.
std::vector<float> secuencia(const ConjuntoModelos &m, const std::vector<std::pair<std::string, int>> &tramos) {
  std::vector<float> x;
  for (const auto &[nombre, n] : tramos) {
    const int s = m.unidades[m.buscar(nombre)].estados[0];
    for (int k = 0; k < n; ++k) {
      std::vector<float> v(kDim, 0.0f);
      v[0] = m.estados[s].gauss[0].media[0];
      // Frames lie one after another in a flat vector, so frame k starts at k * kDim.
      x.insert(x.end(), v.begin(), v.end());
    }
  }
  return x;
}

TEST(Alineador, SigueLaTopologiaDePalabrasDelReconocedor) {
  std::vector<int> pos;
  ConjuntoModelos m = separado(pos);
  Grafo g = construir_grafo(m, {{"a"}, {"e"}}, Topologia::Subfonemas);
  // S, optional #, then per word: #, three units, #, optional #; then S and an optional #.
  ASSERT_EQ(g.nodos.size(), 2u + 2u * 6u + 2u);
  EXPECT_EQ(g.tramas_minimas_hasta_fin[0], 12);
  EXPECT_TRUE(g.nodos[1].opcional);
  EXPECT_FALSE(g.nodos[2].bucle);  // word-initial "#": one frame
  EXPECT_FALSE(g.nodos[6].bucle);  // word-final "#": one frame
  EXPECT_TRUE(g.nodos[7].bucle && g.nodos[7].opcional);
  EXPECT_TRUE(g.nodos[14].final && g.nodos[15].final);
  EXPECT_FALSE(g.nodos[13].final);

  Grafo f = construir_grafo(m, {{"a", "e"}}, Topologia::Fonemas);
  EXPECT_EQ(f.nodos.size(), 2u + 1u + 6u + 2u + 2u);  // three states per phone
  EXPECT_TRUE(construir_grafo(m, {{"zz"}}, Topologia::Fonemas).nodos.empty());
  EXPECT_TRUE(construir_grafo(m, {}, Topologia::Fonemas).nodos.empty());
}

TEST(Alineador, RecuperaUnaSegmentacionConocida) {
  std::vector<int> pos;
  ConjuntoModelos m = separado(pos);
  struct Caso {
    const char *nombre;
    std::vector<std::pair<std::string, int>> tramos;
    bool cabe;
  };
  const std::vector<Caso> casos = {
      {"con pausas", {{"S", 5}, {"#", 1}, {"/#<a/", 3}, {"/a/", 4}, {"/a>#/", 2}, {"#", 4},
                      {"S", 6}}, true},
      {"minimo justo", {{"S", 1}, {"#", 1}, {"/#<a/", 1}, {"/a/", 1}, {"/a>#/", 1}, {"#", 1},
                        {"S", 1}}, true},
      {"demasiado corto", {{"S", 1}, {"#", 1}, {"/#<a/", 1}, {"/a/", 1}, {"S", 2}}, false},
  };
  for (const auto &c : casos) {
    const std::vector<float> x = secuencia(m, c.tramos);
    const int t = static_cast<int>(x.size() / kDim);
    Grafo g = construir_grafo(m, {{"a"}}, Topologia::Subfonemas);
    CacheEmisiones cache;
    cache.reiniciar(t, static_cast<int>(m.estados.size()));
    Alineamiento al;
    ASSERT_EQ(alinear(m, g, x.data(), t, cache, al), c.cabe) << c.nombre;
    if (!c.cabe) continue;
    Alineamiento podado;  // the beam used for scoring keeps the best path
    ASSERT_TRUE(alinear(m, g, x.data(), t, cache, podado, false, 50.0)) << c.nombre;
    EXPECT_DOUBLE_EQ(podado.log_vero, al.log_vero) << c.nombre;
    int k = 0;
    for (const auto &[nombre, n] : c.tramos) {
      const int s = m.unidades[m.buscar(nombre)].estados[0];
      for (int i = 0; i < n; ++i, ++k) EXPECT_EQ(g.nodos[al.nodo[k]].estado, s) << c.nombre << " t=" << k;
    }
  }
}

TEST(Reestimacion, MediasVarianzasSuelosYBucles) {
  ConjuntoModelos m = inventario();
  m.var_minima.fill(0.5f);
  const int s = m.unidades[m.buscar("S")].estados[0];
  Acumuladores a(m);
  // Dimension 0 alternates 1 and 3 (mean 2, variance 1); the others are constant (floored).
  for (int t = 0; t < 40; ++t) {
    std::vector<float> x(kDim, 7.0f);
    x[0] = t % 2 ? 3.0f : 1.0f;
    a.anadir_trama(m, s, x.data());
  }
  a.anadir_visita(s, 30);  // one visit of 30 frames on a looping node: p = 29/30
  reestimar(m, a, 10);
  const Gaussiana &g = m.estados[s].gauss[0];
  EXPECT_NEAR(g.media[0], 2.0f, 1e-5);
  EXPECT_NEAR(g.var[0], 1.0f, 1e-5);
  EXPECT_NEAR(g.media[1], 7.0f, 1e-5);
  EXPECT_FLOAT_EQ(g.var[1], 0.5f);
  EXPECT_NEAR(m.estados[s].p_bucle, 29.0f / 30.0f, 1e-5);

  // A state below the minimum keeps what it had.
  const int otro = m.unidades[m.buscar("#")].estados[0];
  const Gaussiana antes = m.estados[otro].gauss[0];
  Acumuladores b(m);
  std::vector<float> x(kDim, 5.0f);
  b.anadir_trama(m, otro, x.data());
  reestimar(m, b, 10);
  EXPECT_EQ(m.estados[otro].gauss[0].media, antes.media);
}

TEST(Mezclas, SoloSeDividenDondeLosDatosLoPermiten) {
  ConjuntoModelos m = inventario();
  const int rico = m.unidades[m.buscar("a")].estados[1];
  const int pobre = m.unidades[m.buscar("e")].estados[1];
  Acumuladores a(m);
  std::vector<float> x(kDim, 0.0f);
  for (int i = 0; i < 100; ++i) a.anadir_trama(m, rico, x.data());
  for (int i = 0; i < 30; ++i) a.anadir_trama(m, pobre, x.data());
  dividir_mezclas(m, a, 4, 25);
  EXPECT_EQ(m.estados[rico].gauss.size(), 4u);
  EXPECT_EQ(m.estados[pobre].gauss.size(), 1u);
  float peso = 0;
  for (const auto &g : m.estados[rico].gauss) peso += g.peso;
  EXPECT_NEAR(peso, 1.0f, 1e-6);
  EXPECT_NE(m.estados[rico].gauss[0].media[0], m.estados[rico].gauss[1].media[0]);
}

TEST(Atado, LosContextosRarosCompartenElEstadoDeSuFonema) {
  ConjuntoModelos m = inventario();
  const auto &a = m.unidades[m.buscar("a")].estados;
  m.estados[a[0]].gauss[0].media[0] = 1.0f;
  m.estados[a[1]].gauss[0].media[0] = 2.0f;
  m.estados[a[2]].gauss[0].media[0] = 3.0f;
  std::vector<double> tramas(m.unidades.size(), 100.0);
  const int raro1 = m.buscar("/k<a/"), raro2 = m.buscar("/t<a/"), raro3 = m.buscar("/a>rr/");
  const int centro = m.buscar("/a/"), comun = m.buscar("/#<a/");
  tramas[raro1] = tramas[raro2] = tramas[raro3] = tramas[centro] = 3.0;
  m.estados[m.unidades[comun].estados[0]].gauss[0].media[0] = 9.0f;
  const std::vector<int> mapa = atar_raros(m, tramas, 10.0);
  auto media = [&](int u) { return m.estados[m.unidades[u].estados[0]].gauss[0].media[0]; };
  EXPECT_FLOAT_EQ(media(raro1), 1.0f);
  EXPECT_FLOAT_EQ(media(raro2), 1.0f);
  EXPECT_FLOAT_EQ(media(centro), 2.0f);
  EXPECT_FLOAT_EQ(media(raro3), 3.0f);
  EXPECT_FLOAT_EQ(media(comun), 9.0f);  // enough data: its own model
  EXPECT_EQ(mapa[raro2], mapa[raro1]);   // both entries of /a/ share one model
  EXPECT_EQ(mapa[mapa[raro1]], mapa[raro1]);
  EXPECT_EQ(mapa[comun], comun);
  EXPECT_EQ(mapa[m.buscar("S")], m.buscar("S"));
  EXPECT_NE(mapa[raro3], mapa[raro1]);
}

TEST(Discriminacion, LasTramasQueGanaOtroEstadoVuelvenASuEstado) {
  // Two one-state units. X's frames are bimodal (half at -2, half at 0.6), Y's lie tightly
  // around 1: the likelihood models let Y win X's frames at 0.6. Frame discrimination must
  // give more of X's own frames back to X, and keep every frame's share summing to one.
  ConjuntoModelos m;
  const int x = m.unidades[m.anadir_unidad("X", 1)].estados[0];
  const int y = m.unidades[m.anadir_unidad("Y", 1)].estados[0];
  m.var_minima.fill(0.001f);
  std::vector<float> obs;
  std::vector<int> alineado;
  auto trama = [&](int s, float v0, int t) {
    for (int d = 0; d < kDim; ++d) obs.push_back(d == 0 ? v0 : (t % 2 ? 1.0f : -1.0f));
    alineado.push_back(s);
  };
  for (int t = 0; t < 100; ++t) trama(x, t % 2 ? -2.0f : 0.6f, t / 2);
  for (int t = 0; t < 100; ++t) trama(y, t % 2 ? 0.8f : 1.2f, t / 2);
  const int n = static_cast<int>(alineado.size());
  auto alineadas = [&](Acumuladores &a) {
    for (int t = 0; t < n; ++t) a.anadir_trama(m, alineado[t], obs.data() + t * kDim);
  };
  auto ganadas = [&] {
    int bien = 0;
    for (int t = 0; t < n; ++t) {
      const float *o = obs.data() + t * kDim;
      const int gana = m.log_verosimilitud(x, o) >= m.log_verosimilitud(y, o) ? x : y;
      bien += gana == alineado[t];
    }
    return bien;
  };
  {
    Acumuladores a(m);
    alineadas(a);
    reestimar(m, a, 1.0);
  }
  const int antes = ganadas();
  ASSERT_EQ(antes, 150);  // Y wins the 50 frames at 0.6

  const Competencia c = competencia({x, y}, {100.0, 100.0});
  ASSERT_EQ(c.estados, (std::vector<int>{x, y}));
  EXPECT_NEAR(c.log_prior[0], std::log(0.5), 1e-6);
  OpcionesDiscriminativas op;
  op.tau = 10;
  std::vector<float> trabajo;
  for (int it = 0; it < 4; ++it) {
    Acumuladores num(m), den(m);
    alineadas(num);
    acumular_competencia(m, c, 1.0, obs.data(), n, den, trabajo);
    EXPECT_NEAR(den.ocupacion[x] + den.ocupacion[y], n, 0.01 * n);
    EXPECT_EQ(reestimar_discriminativo(m, c, num, den, op), 2);
  }
  EXPECT_GT(ganadas(), antes);
  for (int s : {x, y}) {
    for (int d = 0; d < kDim; ++d) EXPECT_GT(m.estados[s].gauss[0].var[d], 0.0f);
  }
}

TEST(Discriminacion, CadaModeloCompiteUnaVezConLasTramasDeQuienLoUsa) {
  // States 0 and 2 use their own models, 1 and 3 use 2's (a rare context on its phone's
  // state), 4 is never visited: three frames of 2's own, two and one of those that share it.
  const Competencia c = competencia({0, 2, 2, 2, -1}, {10.0, 2.0, 3.0, 1.0, 50.0});
  ASSERT_EQ(c.estados, (std::vector<int>{0, 2}));
  EXPECT_NEAR(c.log_prior[0], std::log(10.0 / 16.0), 1e-6);
  EXPECT_NEAR(c.log_prior[1], std::log(6.0 / 16.0), 1e-6);
}

TEST(Vtlp, CadaLugarDeEntrenamientoTieneSuDeformacionRepartidaEnElRango) {
  // Repeatable, within 1 ± 10 %, another warp for another place of the same file, and spread
  // over the whole range.
  EXPECT_EQ(deformacion_vtlp("a.wav", 3, 10), deformacion_vtlp("a.wav", 3, 10));
  EXPECT_NE(deformacion_vtlp("a.wav", 3, 10), deformacion_vtlp("a.wav", 4, 10));
  double suma = 0, menor = 2, mayor = 0;
  for (int i = 0; i < 2000; ++i) {
    const double a = deformacion_vtlp("voz/" + std::to_string(i / 2) + ".wav", i, 10);
    ASSERT_GE(a, 0.9 - 1e-6);
    ASSERT_LE(a, 1.1 + 1e-6);
    suma += a, menor = std::min(menor, a), mayor = std::max(mayor, a);
  }
  EXPECT_NEAR(suma / 2000, 1.0, 0.01);
  EXPECT_LT(menor, 0.905);
  EXPECT_GT(mayor, 1.095);
  // The features: a warp of 1 is the plain analysis, another warp other features.
  Audio audio;
  audio.frecuencia = 16000;
  for (int i = 0; i < 16000; ++i)
    audio.muestras.push_back(int16_t(3000 * std::sin(i * 0.07) + 2000 * std::sin(i * 0.31)));
  Rasgos llano, uno, otro;
  std::string error;
  Banda b;
  ASSERT_TRUE(calcular_rasgos(audio, llano, error)) << error;
  b.deformacion = 1.0f;
  ASSERT_TRUE(calcular_rasgos(audio, uno, error, b)) << error;
  b.deformacion = 1.1f;
  ASSERT_TRUE(calcular_rasgos(audio, otro, error, b)) << error;
  EXPECT_EQ(llano.obs, uno.obs);
  EXPECT_NE(llano.obs, otro.obs);
}

TEST(Ficheros, LoQueSeEscribeEsLoQueLeeElReconocedor) {
  ConjuntoModelos m = inventario();
  for (size_t s = 0; s < m.estados.size(); ++s) {
    Gaussiana g;
    for (int d = 0; d < kDim; ++d) {
      g.media[d] = 0.001f * static_cast<float>(s) - 0.37f * d;
      g.var[d] = 0.25f + 0.01f * d;
    }
    g.peso = 0.25f;
    Gaussiana h = g;
    h.peso = 0.75f;
    h.media[0] += 1.0f;
    m.estados[s].gauss = {g, h};
    m.estados[s].p_bucle = 0.6f + 0.0001f * static_cast<float>(s);
  }
  m.preparar();
  std::vector<int> mapa(m.unidades.size());
  for (size_t u = 0; u < mapa.size(); ++u) mapa[u] = static_cast<int>(u);
  const int raro = m.buscar("/B<B/");
  mapa[raro] = m.buscar("/D<B/");
  const fs::path dir = fs::temp_directory_path() / ("partes_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(escribir_modelos(m, (dir / "m.cdhmm").string(), error)) << error;
  ASSERT_TRUE(escribir_unidades(m, mapa, (dir / "m.uni").string(), error)) << error;
  ConjuntoModelos r;
  ASSERT_TRUE(cargar_con_motor((dir / "m.uni").string(), (dir / "m.cdhmm").string(), r, error))
      << error;
  ASSERT_EQ(r.unidades.size(), m.unidades.size());
  for (size_t u = 0; u < m.unidades.size(); ++u) {
    const size_t fuente = static_cast<size_t>(mapa[u]);
    ASSERT_EQ(r.unidades[u].nombre, m.unidades[u].nombre);
    ASSERT_EQ(r.unidades[u].estados.size(), m.unidades[fuente].estados.size());
    for (size_t k = 0; k < r.unidades[u].estados.size(); ++k) {
      const Estado &a = m.estados[m.unidades[fuente].estados[k]];
      const Estado &b = r.estados[r.unidades[u].estados[k]];
      EXPECT_NEAR(a.p_bucle, b.p_bucle, 1e-5) << m.unidades[u].nombre;
      ASSERT_EQ(a.gauss.size(), b.gauss.size());
      for (size_t i = 0; i < a.gauss.size(); ++i) {
        EXPECT_NEAR(a.gauss[i].peso, b.gauss[i].peso, 1e-6);
        for (int d = 0; d < kDim; ++d) {
          EXPECT_NEAR(a.gauss[i].media[d], b.gauss[i].media[d], 1e-4);
          EXPECT_NEAR(a.gauss[i].var[d], b.gauss[i].var[d], 1e-5);
        }
      }
    }
  }
  // A unit mapped onto another shares that model's parameters in the recogniser.
  std::vector<float> x(kDim, 0.3f);
  EXPECT_FLOAT_EQ(r.log_verosimilitud(r.unidades[raro].estados[0], x.data()),
                  r.log_verosimilitud(r.unidades[m.buscar("/D<B/")].estados[0], x.data()));
  fs::remove_all(dir);
}

}  // namespace
