// The speaking voice: loads the Spanish voice, plays through the engine's playback device
// (captured here by the virtual one, SENDREL_SALIDA), returns once played, can be silenced.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ayudas_contenido.h"
#include "voz.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Reloj = std::chrono::steady_clock;

// Samples of a 16-bit mono WAV written by the virtual playback device.
std::size_t MuestrasWav(const std::filesystem::path &p) {
  const std::string b = pruebas::LeerBytes(p);
  return b.size() > 44 ? (b.size() - 44) / 2 : 0;
}

using Voz = pruebas::EnCarpetaTemporal;

TEST_F(Voz, HablaPorLaSalidaYEsperaAQueSeOiga) {
  ASSERT_EQ(CargarVoz(kNombreVoz), 1);
  EXPECT_EQ(CargarVoz(kNombreVoz), 1);  // once for the whole program
  EXPECT_TRUE(VozCargada());

  const std::string texto = "\xBFQu\xE9 es esto?";  // ¿Qué es esto?
  const std::size_t esperadas = SintetizarVoz(texto).size();
  ASSERT_GT(esperadas, 8000u);  // at least half a second of speech
  setenv("SENDREL_SALIDA", (raiz / "voz.wav").c_str(), 1);
  const auto inicio = Reloj::now();
  EXPECT_EQ(Hablar(texto), 1);
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  unsetenv("SENDREL_SALIDA");
  // Everything was played, and Hablar did not return before it could have been heard.
  const std::size_t oidas = MuestrasWav(raiz / "voz.wav");
  EXPECT_GE(oidas, esperadas);
  EXPECT_LT(oidas, esperadas + 1600);
  EXPECT_GE(segundos, 0.9 * double(esperadas) / 16000);
}

TEST_F(Voz, TextoVacioYSilenciar) {
  ASSERT_EQ(CargarVoz(kNombreVoz), 1);
  setenv("SENDREL_SALIDA", (raiz / "nada.wav").c_str(), 1);
  EXPECT_EQ(Hablar(""), 1);
  EXPECT_FALSE(std::filesystem::exists(raiz / "nada.wav"));  // returned before opening anything

  // A long prompt silenced from another thread stops well before its end.
  const std::string largo =
      "Esta es una frase bastante larga que el sintetizador tarda varios segundos en decir, "
      "con pausas, comas y muchas palabras para que dure.";
  const double duracion = double(SintetizarVoz(largo).size()) / 16000;
  ASSERT_GT(duracion, 4.0);
  std::thread t([] {
    std::this_thread::sleep_for(500ms);
    Callar();
  });
  const auto inicio = Reloj::now();
  EXPECT_EQ(Hablar(largo), 1);
  const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
  t.join();
  unsetenv("SENDREL_SALIDA");
  EXPECT_LT(segundos, duracion / 2) << "de " << duracion << " s";
  EXPECT_LT(MuestrasWav(raiz / "nada.wav"), std::size_t(duracion * 16000 / 2));
}

TEST(TextoVoz, PlanteamientoVisible) {
  ASSERT_EQ(CargarVoz(kNombreVoz), 1);
  // With a voice only an audio-only question is hidden.
  EXPECT_FALSE(PlanteamientoVisible("audio"));
  EXPECT_TRUE(PlanteamientoVisible("ambos"));
  EXPECT_TRUE(PlanteamientoVisible("texto"));
  EXPECT_TRUE(PlanteamientoVisible(""));
}

}  // namespace
}  // namespace quorvel
