// The content shipped in datos/: every theme of every game starts with the shipped models (all
// its words can be pronounced and its grammars load), every scene shows a picture that is
// there, the closing scenes can be shown, and the windows' own pictures exist.
#include <gtest/gtest.h>

#include "ayudas_servicio.h"
#include "concordancia.h"
#include "escena.h"
#include "imagen.h"
#include "pares.h"
#include "texto1252.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Works on a copy of the shipped content in the temporary folder, so the relative "Temas\\" and
// "Images\\" paths resolve there and the source tree is not written to.
class ContenidoIncluido : public pruebas::EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    const fs::path datos = fs::path(ZUVELA_FUENTES) / "datos";
    fs::copy(datos / "Temas", "Temas", fs::copy_options::recursive);
    fs::copy(datos / "Images", "Images", fs::copy_options::recursive);
    pruebas::CopiarCosas();
    setenv("RECO", raiz.c_str(), 1);
  }
};

// Drops the service's events: the test looks only at the state the service has after starting.
struct Nulo : CDialogoTurno {
  void CambiarLuz(int, Luz) override {}
  void TurnoTerminado(FinTurno) override {}
  void ErrorTurno(int, std::string, std::string) override {}
};

TEST_F(ContenidoIncluido, CadaTemaArrancaConLosModelos) {
  for (TipoJuego juego : {TipoJuego::Truvali, TipoJuego::Pemoxa, TipoJuego::Dorvik}) {
    const std::string nombre = NombreJuego(juego);
    std::vector<std::string> temas;
    // Stops here if the list cannot be read, since a loop over no themes would pass without
    // checking anything.
    ASSERT_EQ(LeerLista("Temas\\" + nombre + "\\temas.ltm", temas), 1) << nombre;
    for (const auto &tema : temas) {
      // Declared before the service that is given a reference to it, so it is destroyed after it.
      Nulo dialogo;
      CServicioJuego servicio(juego, tema, dialogo, nullptr, nullptr);
      ASSERT_TRUE(servicio.Arrancar(nullptr)) << nombre << "/" << tema;
      EXPECT_EQ(servicio.CodigoVerificador(), 0) << nombre << "/" << tema;
      EXPECT_GE(servicio.Escenas().size(), 5u) << nombre << "/" << tema;
      // One grammar per listed scene, "final" included.
      EXPECT_EQ(servicio.Reconocedor().NumGramaticas(), int(servicio.Escenas().size()));
      for (const auto &id : servicio.Escenas()) {
        CEscena e;
        e.Cargar("Temas\\" + nombre + "\\" + tema + "\\" + id + ".scn", "Images\\");
        // The id inside the file must match the list entry that gave the file its name.
        EXPECT_EQ(e.Id(), id);
        // A closing scene inside a theme is excused only from the checks below; its id and its
        // grammar have already been counted.
        if (id == "final") continue;
        EXPECT_FALSE(e.Planteamiento().empty()) << id;
        EXPECT_GT(e.NumAcciones(), 0) << id;
        EXPECT_TRUE(CargarImagenRGB(e.Imagen(), 64, 64).has_value()) << e.Imagen();
      }
    }
  }
  // The text after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(avisos.mensajes.empty()) << avisos.mensajes.front().first;
}

TEST_F(ContenidoIncluido, LosValoresConcuerdanConSuFruta) {
  std::vector<std::string> temas;
  ASSERT_EQ(LeerLista("Temas\\Pemoxa\\temas.ltm", temas), 1);
  // Guards against an empty pass: with no values read, the loops would succeed without comparing
  // anything.
  int comprobados = 0;
  for (const auto &tema : temas) {
    std::vector<std::string> ids;
    ASSERT_EQ(LeerLista("Temas\\Pemoxa\\" + tema + "\\escenas.lsc", ids), 1) << tema;
    for (const auto &id : ids) {
      CEscena e;
      e.Cargar("Temas\\Pemoxa\\" + tema + "\\" + id + ".scn", "Images\\");
      for (int i = 0; i < e.NumAcciones(); ++i) {
        // The scene id serves as the noun, and the action and value at the same index as attribute
        // and adjective. For "uvas", "color", "morado" the result would be a message about number;
        // an empty one means no disagreement was found.
        EXPECT_EQ(ProblemaConcordancia(id, e.Accion(i), e.Valor(i)), "") << tema << "/" << id;
        ++comprobados;
      }
    }
  }
  EXPECT_GT(comprobados, 0);
}

TEST_F(ContenidoIncluido, LasPalabrasQueSeMuestranLlevanSusTildes) {
  // What the games show in capitals (Dorvik's objects and actions, Pemoxa's values) is spelled
  // as a Spanish teacher would: none of these words without its accent.
  const std::vector<std::string> sinTilde = {"arbol", "sofa", "television", "salon", "jardin",
                                             "limon", "platano", "cajon", "acido", "lampara"};
  // Relies on a comparison that ignores case but tells accented letters from plain ones; otherwise
  // the correct spelling would fail too.
  auto revisar = [&](const std::string &ruta, const std::vector<std::string> &palabras) {
    for (const auto &p : palabras)
      for (const auto &mal : sinTilde) EXPECT_FALSE(IgualesSinMayusculas(p, mal)) << ruta << ": " << p;
  };
  // Themes are named by hand, so a new one is not checked until it is added. The first pair spells
  // out its type because the braced ones after it take theirs from it.
  for (const auto &[juego, tema] : {std::pair<std::string, std::string>{"Dorvik", "casa"},
                                    {"Pemoxa", "frutas"}, {"Truvali", "animales"}}) {
    std::vector<std::string> ids;
    ASSERT_EQ(LeerLista("Temas\\" + juego + "\\" + tema + "\\escenas.lsc", ids), 1);
    for (const auto &id : ids) {
      CEscena e;
      const std::string ruta = "Temas\\" + juego + "\\" + tema + "\\" + id + ".scn";
      e.Cargar(ruta, "Images\\");
      // All three lists are checked for each game, whichever of them its scenes fill.
      revisar(ruta, e.Acciones());
      revisar(ruta, e.Valores());
      revisar(ruta, e.Objetos());
    }
  }
}

TEST_F(ContenidoIncluido, EscenasDeCierreEImagenesDeLasVentanas) {
  // These two files lie directly in the game's folder, above the themes, so the walk through the
  // theme lists does not reach them.
  for (const char *ruta : {"Temas\\Truvali\\final.scn", "Temas\\Pemoxa\\final.scn"}) {
    CEscena e;
    e.Cargar(ruta, "Images\\");
    EXPECT_EQ(e.Id(), "final") << ruta;
    EXPECT_FALSE(e.Planteamiento().empty()) << ruta;
    EXPECT_GT(e.NumAcciones(), 0) << ruta;
    EXPECT_TRUE(CargarImagenRGB(e.Imagen(), 425, 375).has_value()) << ruta;
  }
  // Pictures named here by hand, because the scene checks load only those that a scene mentions.
  for (const char *imagen : {"aprender.png", "editor.png", "Image1.png", "Image2.png", "Image3.png",
                             "semaforoVERDE.jpg", "semaforoROJO.jpg", "icono_int.png", "flecha_next.png"})
    EXPECT_TRUE(CargarImagenRGB(std::string("Images\\") + imagen, 100, 100).has_value()) << imagen;
}

}  // namespace
}  // namespace quorvel
