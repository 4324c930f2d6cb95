// The short enrolment without a display: the words it asks for (from the bundled themes,
// always the same, many sounds), and real attempts through the shipped recogniser and
// verifier with the virtual microphone: a word said right is kept in the learner's samples
// like an accepted game answer, a wrong one is not, the learner's adaptation is asked for once
// at the end, and "Sin usuario" is refused.
#include "inscripcion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include "ayudas_servicio.h"
#include "usuarios.h"
#include "voz.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pruebas::LeerBytes;

std::set<std::string> Sonidos(const std::vector<ElementoPractica> &elementos) {
  std::set<std::string> r;
  for (const auto &e : elementos)
    for (const auto &p : PalabrasPractica(e.texto))
      for (const auto &f : FonemasPalabra(p)) r.insert(f);
  return r;
}

class Inscripcion : public pruebas::EnCarpetaTemporal {};

TEST_F(Inscripcion, PalabrasDeLosTemasConMuchosSonidosSiempreLasMismas) {
  fs::copy(fs::path(ZUVELA_FUENTES) / "datos" / "Temas", "Temas", fs::copy_options::recursive);
  const std::vector<ElementoPractica> todas = LeerElementosPractica();
  const std::vector<ElementoPractica> elegidas = PalabrasInscripcion(todas);
  ASSERT_EQ(int(elegidas.size()), kPalabrasInscripcion);
  std::vector<ElementoPractica> palabrasSolas;
  for (const auto &e : todas)
    if (PalabrasPractica(e.texto).size() == 1) palabrasSolas.push_back(e);
  std::string lista;
  for (const auto &e : elegidas) {
    lista += e.texto + " ";
    EXPECT_EQ(PalabrasPractica(e.texto).size(), 1u) << e.texto;  // the themes have words enough
    EXPECT_FALSE(e.imagen.empty()) << e.texto;                   // shown with its scene's picture
  }
  std::printf("%s\n", lista.c_str());
  // Every sound of the themes' words is asked for; the first words of the content, as read,
  // leave some out.
  const std::set<std::string> cubiertos = Sonidos(elegidas);
  EXPECT_EQ(cubiertos, Sonidos(palabrasSolas)) << lista;
  const std::vector<ElementoPractica> primeras(palabrasSolas.begin(), palabrasSolas.begin() + kPalabrasInscripcion);
  EXPECT_LT(Sonidos(primeras).size(), cubiertos.size());
  // The same words in the same order whatever order the content was read in.
  std::vector<ElementoPractica> alReves(todas.rbegin(), todas.rend());
  const auto otra = PalabrasInscripcion(alReves);
  ASSERT_EQ(otra.size(), elegidas.size());
  for (std::size_t k = 0; k < otra.size(); ++k) EXPECT_EQ(otra[k].texto, elegidas[k].texto) << k;

  // Phrases only when the words run out; never more than there are; nothing from nothing.
  const std::vector<ElementoPractica> pocas = {{"la puerta", "", ""}, {"perro", "", ""}, {"gato", "", ""}};
  const auto tres = PalabrasInscripcion(pocas, 20);
  ASSERT_EQ(tres.size(), 3u);
  EXPECT_EQ(tres[2].texto, "la puerta");
  EXPECT_TRUE(PalabrasInscripcion({}, 15).empty());
  EXPECT_EQ(TextoAvanceInscripcion(2, 15), "Palabra 3 de 15");
}

TEST_F(Inscripcion, SinUsuarioRechazadaSinTocarNada) {
  pruebas::DialogoDePrueba dialogo;
  int pedidas = 0;
  CInscripcion i("", {{"perro", "", "a"}}, dialogo, nullptr, nullptr, [&](const std::string &) { ++pedidas; });
  EXPECT_FALSE(i.Arrancar(nullptr));
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(avisos.mensajes[0].first, kMensajeInscripcionSinUsuario);
  EXPECT_EQ(i.Escuchar(), 0);
  i.Terminar();
  EXPECT_EQ(pedidas, 0);
  EXPECT_FALSE(fs::exists(kCarpetaUsuarios));
  EXPECT_FALSE(fs::exists("cosas"));  // not even the practice's files were written
}

// Real turns: "perro" said right is kept; asked "gato", the learner says "perro" (not kept),
// then repeats it right (kept); the end asks for the adaptation once.
class InscripcionReal : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    pruebas::CopiarCosas();
    setenv("RECO", raiz.c_str(), 1);
    setenv("SENDREL_SALIDA", "nulo", 1);
    ASSERT_EQ(CargarVoz(kNombreVoz), 1);
    ASSERT_EQ(usuarios.Crear("ana"), "");
    PonerUsuarioActual("ana", usuarios.Carpeta("ana"));  // the learner's running mean
  }
  void TearDown() override {
    PonerUsuarioActual("", "");
    unsetenv("SENDREL_ENTRADA");
    EnCarpetaTemporal::TearDown();
  }
  void Microfono(const std::string &palabra) {
    const std::vector<short> voz = SintetizarVoz(palabra);
    ASSERT_FALSE(voz.empty());
    std::vector<short> s = pruebas::Silencio(0.4 + double(voz.size()) / 16000 + 0.6);
    for (std::size_t i = 0; i < voz.size(); ++i) s[6400 + i] = static_cast<short>(s[6400 + i] / 2 + voz[i] / 2);
    const fs::path f = raiz / ("mic" + std::to_string(++turnos) + ".wav");
    pruebas::EscribirWav(f, s);
    setenv("SENDREL_ENTRADA", f.c_str(), 1);
  }
  // One attempt at the current word: whether it was kept.
  bool Intento(CInscripcion &i, const std::string &dicho) {
    Microfono(dicho);
    EXPECT_GT(i.Escuchar(false), 0);
    const auto fin = dialogo.EsperarFin(20s);
    EXPECT_TRUE(fin && fin->valido);
    if (!fin || !fin->valido) return false;
    std::string error;
    const JuicioPractica j = i.Juzgar(fin->frase, error);
    EXPECT_EQ(error, "");
    std::printf("%s por %s: %s%s\n", dicho.c_str(), i.Palabra().texto.c_str(), MensajePractica(j).c_str(),
                j.verificado ? "" : " (no verificada)");
    return i.Guardada();
  }
  CUsuarios usuarios;
  pruebas::DialogoDePrueba dialogo;
  int turnos = 0;
};

TEST_F(InscripcionReal, GuardaLasAceptadasYAdaptaUnaVezAlFinal) {
  const std::string carpeta = usuarios.Carpeta("ana");
  std::vector<std::string> pedidas;
  CInscripcion i(carpeta, {{"perro", "Images\\perro.png", "Truvali\\animales\\perro"},
                           {"gato", "Images\\gato.png", "Truvali\\animales\\gato"}},
                 dialogo, nullptr, nullptr, [&](const std::string &c) { pedidas.push_back(c); });
  ASSERT_TRUE(i.Arrancar(nullptr)) << (avisos.mensajes.empty() ? "" : avisos.mensajes[0].first);
  EXPECT_TRUE(Intento(i, "perro"));
  // Kept as a game keeps an accepted answer: the attempt's parameter file and its word.
  EXPECT_EQ(LeerBytes("usuarios/ana/muestras/muestras.txt"), "000001.prm\tperro\n");
  EXPECT_EQ(LeerBytes("usuarios/ana/muestras/000001.prm"), LeerBytes("cosas/tmp/params.prm"));
  ASSERT_TRUE(i.Siguiente());
  EXPECT_EQ(i.Palabra().texto, "gato");
  EXPECT_FALSE(Intento(i, "perro"));
  EXPECT_TRUE(Intento(i, "gato"));
  EXPECT_EQ(i.Guardadas(), 2);
  EXPECT_EQ(LeerBytes("usuarios/ana/muestras/muestras.txt"), "000001.prm\tperro\n000002.prm\tgato\n");
  EXPECT_TRUE(pedidas.empty());  // nothing adapted while the words are being said
  // Past the last word the enrolment ends and the adaptation is asked for, once.
  EXPECT_FALSE(i.Siguiente());
  EXPECT_TRUE(i.Terminada());
  i.Terminar();
  EXPECT_FALSE(i.Siguiente());
  EXPECT_EQ(i.Escuchar(), 0);
  EXPECT_EQ(pedidas, std::vector<std::string>{carpeta});
  EXPECT_TRUE(avisos.mensajes.empty()) << avisos.mensajes[0].first;
}

}  // namespace
}  // namespace quorvel
