// The start-up sequence over the example theme with the trained models, and listening turns on
// the virtual microphone (SENDREL_ENTRADA plays a WAV in real time): a spoken answer is
// recognised and delivered, silence is no answer, a stopped turn delivers nothing, a failed
// run is reported once, and repeated turns do not grow the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

#include "ayudas_servicio.h"
#include "seseo.h"
#include "texto1252.h"
#include "voz.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using pruebas::DialogoDePrueba;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

struct ProgresoAnotado : CProgreso {
  void Actualizar(int p, const std::string &t) override { pasos.emplace_back(p, t); }
  std::vector<std::pair<int, std::string>> pasos;
};

// A second Truvali theme beside "animales": its scenes (id, answer) ask "¿Qué es esto?".
void EscribirTemaTruvali(const std::string &tema,
                         const std::vector<std::pair<std::string, std::string>> &escenas) {
  EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n'" + tema + "'\r\n");
  std::string lista;
  for (const auto &[id, respuesta] : escenas) {
    lista += "'" + id + "'\r\n";
    EscribirBytes("Temas/Truvali/" + tema + "/" + id + ".scn",
                  "id = '" + id + "'\r\nimagen_rel = '" + id + ".png'\r\nmodo_plant = 'texto'\r\n"
                  "planteamiento = '\xBFQu\xE9 es esto?'\r\nacci\xF3n = '" + respuesta + "'\r\n");
  }
  EscribirBytes("Temas/Truvali/" + tema + "/escenas.lsc", lista);
}

// Resident memory of this process, in KiB.
long RssKiB() {
  std::ifstream f("/proc/self/status");
  std::string linea;
  while (std::getline(f, linea))
    if (linea.rfind("VmRSS:", 0) == 0) return std::stol(linea.substr(6));
  return -1;
}

class Turnos : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    pruebas::CopiarCosas();
    pruebas::EscribirTemaAnimales();
    setenv("RECO", raiz.c_str(), 1);
    setenv("SENDREL_SALIDA", "nulo", 1);
    ASSERT_EQ(CargarVoz(kNombreVoz), 1);
    // "perro" spoken by the voice, with a quiet lead-in and tail, is the player's answer.
    // The room's noise runs under the whole recording, as it would on a microphone.
    const std::vector<short> voz = SintetizarVoz("perro");
    ASSERT_FALSE(voz.empty());
    std::vector<short> s = pruebas::Silencio(0.5 + double(voz.size()) / 16000 + 0.6);
    for (std::size_t i = 0; i < voz.size(); ++i) s[8000 + i] = static_cast<short>(s[8000 + i] / 2 + voz[i] / 2);
    pruebas::EscribirWav(raiz / "perro.wav", s);
    pruebas::EscribirWav(raiz / "silencio.wav", pruebas::Silencio(1.5));
    pruebas::EscribirWav(raiz / "largo.wav", pruebas::Silencio(4.0));
  }
  void TearDown() override {
    servicio.reset();
    unsetenv("SENDREL_ENTRADA");
    EnCarpetaTemporal::TearDown();
  }
  void Microfono(const char *fichero) { setenv("SENDREL_ENTRADA", (raiz / fichero).c_str(), 1); }

  // A game's service with the given stand-in voice; started on the example theme.
  void Arrancar(FuncionHablar hablar = nullptr, std::function<void()> callar = nullptr) {
    servicio = std::make_unique<CServicioJuego>(TipoJuego::Truvali, "animales", dialogo,
                                                std::move(hablar), std::move(callar));
    ASSERT_TRUE(servicio->Arrancar(&progreso)) << (avisos.mensajes.empty() ? "" : avisos.mensajes[0].first);
  }

  PeticionTurno Texto(int gramatica = 0) {
    PeticionTurno p;
    p.gramatica = gramatica;
    p.modoPlant = "texto";
    return p;
  }

  DialogoDePrueba dialogo;
  ProgresoAnotado progreso;
  std::unique_ptr<CServicioJuego> servicio;
};

// Every file under a folder, by its path.
std::set<std::string> Ficheros(const std::filesystem::path &carpeta) {
  std::set<std::string> r;
  for (const auto &e : std::filesystem::recursive_directory_iterator(carpeta))
    if (!e.is_directory()) r.insert(e.path().string());
  return r;
}

TEST_F(Turnos, ArranqueDelTemaDeEjemplo) {
  const auto contenido = Ficheros("Temas");
  Arrancar();
  // Grammars, their compiled form, flags and vocabulary went to the cache, never among the
  // authored content.
  EXPECT_EQ(Ficheros("Temas"), contenido);
  for (const char *f : {"flags.flg", "vocabulario.voc", "perro.jsgf", "perro.gram", "gato.gram"})
    EXPECT_TRUE(std::filesystem::exists(std::string("cosas/tmp/Temas/Truvali/animales/") + f)) << f;
  const std::vector<std::pair<int, std::string>> pasos = {
      {10, "Inicializando ficheros"}, {20, "Creando Gram\xE1ticas"}, {30, "Creando Vocabulario"},
      {40, "Inicializando UV"}, {60, "Inicializando Reconocedor"}, {90, "Inicializando Escenario"}};
  EXPECT_EQ(progreso.pasos, pasos);
  EXPECT_EQ(servicio->Escenas(), (std::vector<std::string>{"perro", "gato"}));
  EXPECT_EQ(servicio->CodigoVerificador(), 0);
  EXPECT_EQ(servicio->CodigoReconocedor(), kRecoIniciado);
  ASSERT_EQ(servicio->Reconocedor().NumGramaticas(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(servicio->Reconocedor().Gramaticas()[i].activa, 0);
  // Grammar n is the n-th scene.
  EXPECT_NE(std::string(servicio->Reconocedor().Gramaticas()[1].nombre).find("gato"), std::string::npos);

  const std::string voc = LeerBytes("cosas/tmp/Temas/Truvali/animales/vocabulario.voc");
  EXPECT_NE(voc.find("perro /#<p/"), std::string::npos);
  EXPECT_NE(voc.find("\r\nlas /#<l/"), std::string::npos);  // the determiners come last
  EXPECT_EQ(voc.substr(voc.size() - 4), "x x ");
  // Arrancar again on a ready service changes nothing.
  EXPECT_TRUE(servicio->Arrancar(nullptr));
}

TEST_F(Turnos, SinModelosElJuegoLoDiceYNoEscucha) {
  std::filesystem::remove("cosas/modelo_Tesu.cdhmm");
  servicio = std::make_unique<CServicioJuego>(TipoJuego::Truvali, "animales", dialogo, nullptr, nullptr);
  EXPECT_FALSE(servicio->Arrancar(&progreso));
  EXPECT_EQ(servicio->CodigoReconocedor(), kRecoErrorModelos);
  ASSERT_FALSE(avisos.mensajes.empty());
  EXPECT_EQ(avisos.mensajes.back().first, MensajeSinReconocedor(kRecoErrorModelos));
  EXPECT_EQ(servicio->IniciarTurno(Texto()), 0);  // no worker for a recogniser that is not ready
  EXPECT_FALSE(dialogo.Siguiente(200ms).has_value());
}

TEST_F(Turnos, TemaConNombrePeligrosoNoEscribeNada) {
  servicio = std::make_unique<CServicioJuego>(TipoJuego::Pemoxa, "../../fuera", dialogo, nullptr, nullptr);
  EXPECT_FALSE(servicio->Arrancar(&progreso));
  EXPECT_TRUE(progreso.pasos.empty());
  EXPECT_EQ(avisos.mensajes.size(), 1u);
}

// A theme "niños" (1252 in the lists, a UTF-8 folder on disk) opens like any other: its
// generated files go to a UTF-8 folder of the cache, the engine and the verifier find them there
// through the flags, and an answer is heard. No name on disk is left in 1252 bytes.
TEST_F(Turnos, TemaConEneSeAbreYSeOye) {
  namespace fs = std::filesystem;
  const std::string ninos = "ni\xC3\xB1os";
  EscribirBytes("Temas/Truvali/temas.ltm", "'animales'\r\n'ni\xF1os'\r\n");
  fs::create_directories("Temas/Truvali/" + ninos);
  for (const char *f : {"escenas.lsc", "perro.scn", "gato.scn"})
    fs::copy_file(fs::path("Temas/Truvali/animales") / f, fs::path("Temas/Truvali/" + ninos) / f);
  servicio = std::make_unique<CServicioJuego>(TipoJuego::Truvali, "ni\xF1os", dialogo, nullptr, nullptr);
  ASSERT_TRUE(servicio->Arrancar(&progreso)) << (avisos.mensajes.empty() ? "" : avisos.mensajes[0].first);
  EXPECT_EQ(servicio->CodigoReconocedor(), kRecoIniciado);
  EXPECT_EQ(servicio->CodigoVerificador(), 0);
  ASSERT_EQ(servicio->Reconocedor().NumGramaticas(), 2);
  for (const char *f : {"flags.flg", "vocabulario.voc", "perro.jsgf", "perro.gram"})
    EXPECT_TRUE(fs::exists("cosas/tmp/Temas/Truvali/" + ninos + "/" + f)) << f;
  EXPECT_NE(LeerBytes("cosas/frasesUV.flg").find("\\Truvali\\" + ninos + "\\vocabulario.voc"),
            std::string::npos);
  // The game's recogniser and verifier weigh the spectral tilt less for narrow-band answers.
  EXPECT_NE(LeerBytes("cosas/frasesUV.flg").find("\r\n-Y 4\r\n"), std::string::npos);
  EXPECT_NE(LeerBytes("cosas/tmp/Temas/Truvali/" + ninos + "/flags.flg").find("\r\n-Y 4\r\n"),
            std::string::npos);
  // Its recogniser cuts the band above 5.5 kHz off what it hears; the verifier has no such option.
  EXPECT_NE(LeerBytes("cosas/tmp/Temas/Truvali/" + ninos + "/flags.flg").find("\r\n-X 5500\r\n"),
            std::string::npos);
  EXPECT_EQ(LeerBytes("cosas/frasesUV.flg").find("-X"), std::string::npos);
  for (const auto &e : fs::recursive_directory_iterator("."))
    EXPECT_TRUE(EsUtf8(e.path().string())) << e.path().string();

  ASSERT_TRUE(servicio->ActivarGramatica(0, true));
  Microfono("perro.wav");
  ASSERT_GT(servicio->IniciarTurno(Texto()), 0);
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_NE(fin->frase.find("perro"), std::string::npos) << fin->frase;
  EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::Aceptada);
}

TEST_F(Turnos, RespuestaHabladaSeReconoceYLlegaAlDialogo) {
  Arrancar();
  ASSERT_TRUE(servicio->ActivarGramatica(0, true));
  Microfono("perro.wav");
  const int turno = servicio->IniciarTurno(Texto());
  ASSERT_GT(turno, 0);
  std::vector<Luz> luces;
  auto fin = dialogo.EsperarFin(20s, &luces);
  ASSERT_TRUE(fin.has_value());
  EXPECT_EQ(fin->turno, turno);
  EXPECT_TRUE(servicio->TurnoVigente(turno));
  EXPECT_TRUE(fin->valido);
  EXPECT_NE(fin->frase.find("perro"), std::string::npos) << fin->frase;
  EXPECT_EQ(luces, std::vector<Luz>{Luz::Verde});  // "texto": nothing spoken, straight to green
  // Verified against the parameter file of this very run.
  const Juicio j = servicio->Juzgar(fin->frase);
  EXPECT_NE(j, Juicio::SinRespuesta);
  EXPECT_EQ(servicio->Verificador().Verificar(), 0);  // judged by the verifier, not waved through
  EXPECT_EQ(servicio->Verificador().Decision(), j);
  EXPECT_EQ(LeerBytes("cosas/tmp/frase.gui"), "1\n" + fin->frase);
  EXPECT_GT(std::filesystem::file_size("cosas/tmp/params.prm"), 4u);
}

// A sentence the verifier turns away is verified once more with its words that have /T/ said
// as /s/ (a learner with seseo says the answer right); what is wrong stays wrong that way too,
// and a sentence without /T/ is not verified again. ("perro" said on the scene of "una cebra";
// the voice's own /s/ and /T/ both pass as /T/, so its right answers need no second look.)
TEST_F(Turnos, UnaFraseRechazadaSeVerificaOtraVezConSeseo) {
  EscribirTemaTruvali("rayas", {{"cebra", "una cebra"}, {"pato", "una pato"}});
  servicio = std::make_unique<CServicioJuego>(TipoJuego::Truvali, "rayas", dialogo, nullptr, nullptr);
  ASSERT_TRUE(servicio->Arrancar(nullptr));
  const std::string voc = LeerBytes("cosas/tmp/Temas/Truvali/rayas/vocabulario.voc");
  EXPECT_EQ(voc.rfind(LineasSeseo({"una cebra"}), 0), 0u) << voc;  // first, before the words
  ASSERT_TRUE(servicio->ActivarGramatica(0, true));
  Microfono("perro.wav");
  ASSERT_GT(servicio->IniciarTurno(Texto()), 0);
  ASSERT_TRUE(dialogo.EsperarFin(20s).has_value());

  EscribirFraseVerificacion("una cebra ");
  ASSERT_EQ(servicio->Verificador().Verificar(), 0);
  ASSERT_EQ(servicio->Verificador().Decision(), Juicio::Rechazada);
  EXPECT_EQ(servicio->Juzgar("una cebra "), Juicio::Rechazada);
  EXPECT_EQ(LeerBytes("cosas/tmp/frase.gui"), "1\nuna cebraqxs");
  EXPECT_EQ(servicio->Juzgar("una pato "), Juicio::Rechazada);
  EXPECT_EQ(LeerBytes("cosas/tmp/frase.gui"), "1\nuna pato ");
}

// The theme's answer "letra u" ends in a word spelled like a filler: after "la letra" that "u"
// is the answer's (kept, and the word the verifier judges), after another answer a filler.
TEST_F(Turnos, LaLetraUEsDeLaRespuestaYTrasOtraEsRelleno) {
  EscribirTemaTruvali("letras", {{"u", "letra u"}, {"o", "o"}, {"trofeo", "trofeo"}});
  servicio = std::make_unique<CServicioJuego>(TipoJuego::Truvali, "letras", dialogo, nullptr, nullptr);
  ASSERT_TRUE(servicio->Arrancar(nullptr));
  const FraseEntreRellenos letra = servicio->Frase("B la letra u n o ");
  EXPECT_EQ(letra.Texto(), "la letra u");
  EXPECT_EQ(letra.hasta, 4u);
  EXPECT_EQ(servicio->Frase("un trofeo u n r ").Texto(), "un trofeo");
  // A one-word answer so spelled is the answer's after its determiner.
  EXPECT_EQ(servicio->Frase("e la o n ").Texto(), "la o");
  EXPECT_EQ(servicio->Frase("un trofeo o ").Texto(), "un trofeo");
  servicio->Juzgar("la letra u o ");
  ASSERT_FALSE(servicio->Ronda().respuestas.empty());
  EXPECT_EQ(servicio->Ronda().respuestas.back().frase, "la letra u");
}

// A sentence the verifier cannot check is no answer: before, a lost parameter file made every
// sentence score.
TEST_F(Turnos, VerificacionFallidaNoPuntua) {
  Arrancar();
  ASSERT_TRUE(servicio->ActivarGramatica(0, true));
  Microfono("perro.wav");
  ASSERT_GT(servicio->IniciarTurno(Texto()), 0);
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  ASSERT_NE(fin->frase.find("perro"), std::string::npos) << fin->frase;
  std::filesystem::remove("cosas/tmp/params.prm");
  EXPECT_EQ(servicio->AvisoPendiente(), "");
  EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::SinRespuesta) << fin->frase;
  // The verifier fails as it failed inside the judgement (the sentence file is there now).
  const int codigo = servicio->Verificador().Verificar();
  EXPECT_NE(codigo, 0);
  // The player is told once, with the verifier's code; later failures say nothing more.
  EXPECT_EQ(servicio->AvisoPendiente(), MensajeVerificacionFallida(codigo));
  EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::SinRespuesta);
  EXPECT_EQ(servicio->AvisoPendiente(), "");
  EXPECT_TRUE(avisos.mensajes.empty());  // and the verifier that loaded was not reported
}

TEST_F(Turnos, SilencioNoEsRespuesta) {
  Arrancar();
  servicio->ActivarGramatica(1, true);
  Microfono("silencio.wav");
  ASSERT_GT(servicio->IniciarTurno(Texto(1)), 0);
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::SinRespuesta) << fin->frase;
}

TEST_F(Turnos, EscuchaFallidaSeAvisaUnaVez) {
  Arrancar();
  servicio->ActivarGramatica(0, true);
  setenv("SENDREL_ENTRADA", (raiz / "no_existe.wav").c_str(), 1);
  ASSERT_GT(servicio->IniciarTurno(Texto()), 0);
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_FALSE(fin->valido);
  // A grammar number outside the table is the same: no sentence.
  ASSERT_GT(servicio->IniciarTurno(Texto(7)), 0);
  fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_FALSE(fin->valido);
}

TEST_F(Turnos, TurnoDetenidoNoEntregaNadaYElSiguienteEscucha) {
  Arrancar();
  servicio->ActivarGramatica(0, true);
  Microfono("largo.wav");
  const int detenido = servicio->IniciarTurno(Texto());
  ASSERT_GT(detenido, 0);
  std::this_thread::sleep_for(400ms);  // listening by now
  servicio->DetenerHilo();
  EXPECT_FALSE(servicio->TurnoVigente(detenido));
  // Only its green light may have come; never an end of turn.
  while (auto e = dialogo.Siguiente(1500ms)) EXPECT_FALSE(std::holds_alternative<FinTurno>(*e));

  // The device is free again at once: the next turn hears the answer.
  Microfono("perro.wav");
  const int siguiente = servicio->IniciarTurno(Texto());
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_EQ(fin->turno, siguiente);
  EXPECT_NE(fin->frase.find("perro"), std::string::npos);
}

TEST_F(Turnos, ParadaDuranteLaVozYResultadoYaEnviado) {
  // A voice that speaks until it is silenced: the stop comes before the worker reaches the
  // recogniser and must be honoured there.
  std::atomic<bool> callado{false};
  Arrancar([&](const std::string &) {
             while (!callado.load()) std::this_thread::sleep_for(5ms);
             return 1;
           },
           [&] { callado.store(true); });
  servicio->ActivarGramatica(0, true);
  Microfono("perro.wav");
  PeticionTurno p = Texto();
  p.modoPlant = "audio";
  p.texto = "\xBFQu\xE9 es esto?";
  const int turno = servicio->IniciarTurno(p);
  auto e = dialogo.Siguiente(2s);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(std::get<DialogoDePrueba::Luz_>(*e).luz, Luz::Roja);
  servicio->DetenerHilo();
  EXPECT_FALSE(dialogo.Siguiente(1s).has_value());  // not even the green light
  EXPECT_FALSE(servicio->TurnoVigente(turno));

  // A result already queued when the stop comes is stale for the dialog.
  callado.store(true);
  const int otro = servicio->IniciarTurno(Texto());
  auto fin = dialogo.EsperarFin(20s);
  ASSERT_TRUE(fin.has_value());
  EXPECT_TRUE(servicio->TurnoVigente(otro));
  servicio->DetenerHilo();
  EXPECT_FALSE(servicio->TurnoVigente(fin->turno));
}

TEST_F(Turnos, ErrorAlHablarSeAvisaSinReconocer) {
  Arrancar([](const std::string &) -> int { throw std::runtime_error("sin salida de audio"); });
  servicio->ActivarGramatica(0, true);
  Microfono("perro.wav");
  const int turno = servicio->IniciarTurno([] {
    PeticionTurno p;
    p.modoPlant = "ambos";
    return p;
  }());
  std::optional<DialogoDePrueba::Error_> error;
  while (auto e = dialogo.Siguiente(3s)) {
    EXPECT_FALSE(std::holds_alternative<FinTurno>(*e));
    if (auto *err = std::get_if<DialogoDePrueba::Error_>(&*e)) error = *err;
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->turno, turno);
  EXPECT_EQ(error->texto, kMensajeErrorHilo);
  EXPECT_EQ(error->titulo, "Error");
}

TEST_F(Turnos, DiezTurnosSeguidosNoCrecen) {
  Arrancar();
  servicio->ActivarGramatica(0, true);
  Microfono("perro.wav");
  long despuesDelSegundo = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_GT(servicio->IniciarTurno(Texto()), 0);
    auto fin = dialogo.EsperarFin(20s);
    ASSERT_TRUE(fin.has_value()) << "turno " << i;
    EXPECT_TRUE(fin->valido);
    // Every turn hears the answer: nothing a turn or its verification leaves behind spoils
    // the next one.
    EXPECT_NE(fin->frase.find("perro"), std::string::npos) << "turno " << i << ": " << fin->frase;
    EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::Aceptada) << "turno " << i;
    if (i == 1) despuesDelSegundo = RssKiB();
  }
  const long al_final = RssKiB();
  std::printf("RSS tras el segundo turno %ld KiB, tras el decimo %ld KiB\n", despuesDelSegundo, al_final);
  EXPECT_LT(al_final - despuesDelSegundo, 2048);
}

// Questions take turns with their own grammars, as a round does, and the answers are short:
// "gato" said briskly has no 21 voiced frames in a row (the t cuts it), and is still heard.
TEST_F(Turnos, CadaPreguntaConSuGramaticaYRespuestaBreve) {
  Arrancar();
  const std::vector<short> voz = SintetizarVoz("gato");
  ASSERT_FALSE(voz.empty());
  std::vector<short> s = pruebas::Silencio(0.5 + double(voz.size()) / 16000 + 0.6);
  for (std::size_t i = 0; i < voz.size(); ++i) s[8000 + i] = static_cast<short>(s[8000 + i] / 2 + voz[i] / 2);
  pruebas::EscribirWav(raiz / "gato.wav", s);
  for (int k = 0; k < 4; ++k) {
    const int g = k % 2;
    const std::string palabra = g == 0 ? "perro" : "gato";
    servicio->ActivarGramatica(g, true);
    Microfono((palabra + ".wav").c_str());
    ASSERT_GT(servicio->IniciarTurno(Texto(g)), 0);
    auto fin = dialogo.EsperarFin(20s);
    ASSERT_TRUE(fin.has_value()) << k;
    EXPECT_NE(fin->frase.find(palabra), std::string::npos) << k << ": " << fin->frase;
    EXPECT_EQ(servicio->Juzgar(fin->frase), Juicio::Aceptada) << k;
  }
}

// A benchmark reads recordings from files through the game's own context, as fast as the
// engine goes; "" goes back to the capture device.
TEST_F(Turnos, ReconocerDeUnFichero) {
  Arrancar();
  const std::string wav = LeerBytes(raiz / "perro.wav");
  ASSERT_GT(wav.size(), 44u);
  pruebas::EscribirBytes(raiz / "perro.raw", wav.substr(44));
  servicio->ActivarGramatica(0, true);
  ASSERT_TRUE(servicio->Reconocedor().LeerDeFichero((raiz / "perro.raw").string()));
  const ResultadoReco r = servicio->Reconocedor().Reconocer(0);
  EXPECT_TRUE(r.valido);
  EXPECT_NE(r.frase.find("perro"), std::string::npos) << r.frase;
  EXPECT_TRUE(servicio->Reconocedor().LeerDeFichero(""));
  EXPECT_FALSE(servicio->Reconocedor().LeerDeFichero(std::string(5000, 'x')));
}

}  // namespace
}  // namespace quorvel
