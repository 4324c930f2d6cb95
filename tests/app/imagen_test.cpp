// Pictures for the windows: the centred crop to the target's aspect ratio, the extension test
// and the loading, cropping and scaling of real files.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "imagen.h"

namespace quorvel {
namespace {

TEST(Recorte, TablaDeCasos) {
  struct Caso {
    int W, H, ancho, alto;
    Recorte esperado;
  };
  const std::vector<Caso> casos = {
      // 200/229 = 0.873...: s = (400 - 0.873 * 400) / 2 = 25.3, truncated to 25.
      {400, 400, 200, 229, {25, 0, 375, 400}},
      // Same ratio: the whole picture.
      {700, 432, 350, 216, {0, 0, 700, 432}},
      // A wide target on a square picture: rows off the top and bottom, t = (400 - 400/2) / 2.
      {400, 400, 200, 100, {0, 100, 400, 300}},
      // A tall picture for a wide place.
      {100, 300, 350, 216, {0, 119, 100, 181}},
      {1, 1, 200, 229, {0, 0, 1, 1}},
  };
  for (const auto &c : casos)
    EXPECT_EQ(CalcularRecorte(c.W, c.H, c.ancho, c.alto), c.esperado)
        << c.W << "x" << c.H << " -> " << c.ancho << "x" << c.alto;
}

TEST(Recorte, Extensiones) {
  const std::vector<std::pair<const char *, FormatoImagen>> casos = {
      {"Images\\perro.JPG", FormatoImagen::Jpeg}, {"a.jpg", FormatoImagen::Jpeg},
      {"a.Gif", FormatoImagen::Gif},              {"a.bmp", FormatoImagen::Bmp},
      {"a.png", FormatoImagen::Png},              {"a.jpeg", FormatoImagen::Ninguno},
      {"a.tif", FormatoImagen::Ninguno},          {"pg", FormatoImagen::Ninguno},
      {"", FormatoImagen::Ninguno},               {"xpng", FormatoImagen::Png},
  };
  for (const auto &[ruta, formato] : casos) EXPECT_EQ(FormatoDeRuta(ruta), formato) << ruta;
}

using Carga = pruebas::EnCarpetaTemporal;

// A 400 x 400 picture whose 25 leftmost and 25 rightmost columns are red, the rest blue.
void PintarPrueba(const char *ruta, FREE_IMAGE_FORMAT formato) {
  FIBITMAP *b = FreeImage_Allocate(400, 400, 24);
  for (unsigned y = 0; y < 400; ++y) {
    BYTE *fila = FreeImage_GetScanLine(b, y);
    for (unsigned x = 0; x < 400; ++x) {
      const bool rojo = x < 25 || x >= 375;
      fila[3 * x + FI_RGBA_RED] = rojo ? 255 : 0;
      fila[3 * x + FI_RGBA_GREEN] = 0;
      fila[3 * x + FI_RGBA_BLUE] = rojo ? 0 : 255;
    }
  }
  ASSERT_TRUE(FreeImage_Save(formato, b, ruta, 0));
  FreeImage_Unload(b);
}

TEST_F(Carga, RecortaCentradoYEscalaAlTamanoPedido) {
  std::filesystem::create_directories("Images");
  PintarPrueba("Images/cuadro.png", FIF_PNG);
  const auto im = CargarImagenRGB("Images\\cuadro.png", 200, 229);
  ASSERT_TRUE(im.has_value());
  EXPECT_EQ(im->ancho, 200);
  EXPECT_EQ(im->alto, 229);
  ASSERT_EQ(im->rgb.size(), 200u * 229 * 3);
  // The red side bands are exactly what the crop removes: every pixel is blue.
  for (std::size_t i = 0; i < im->rgb.size(); i += 3) {
    ASSERT_LT(im->rgb[i], 40) << "pixel " << i / 3;
    ASSERT_GT(im->rgb[i + 2], 215) << "pixel " << i / 3;
  }
  // Without a crop (same ratio) the bands stay: the first column is red.
  const auto entera = CargarImagenRGB("Images\\cuadro.png", 100, 100);
  ASSERT_TRUE(entera.has_value());
  EXPECT_GT(entera->rgb[0], 200);
}

TEST_F(Carga, ExtensionesYFicherosQueNoSeCargan) {
  PintarPrueba("mayus.JPG", FIF_JPEG);
  EXPECT_TRUE(CargarImagenRGB("mayus.JPG", 50, 50).has_value());
  std::filesystem::copy_file("mayus.JPG", "largo.jpeg");
  EXPECT_FALSE(CargarImagenRGB("largo.jpeg", 50, 50).has_value());
  EXPECT_FALSE(CargarImagenRGB("no_existe.png", 50, 50).has_value());
  pruebas::EscribirBytes("roto.png", "\x89PNG\r\n\x1a\nesto no es una imagen");
  EXPECT_FALSE(CargarImagenRGB("roto.png", 50, 50).has_value());
  // A PNG file named .gif is read as GIF and refused, not guessed.
  std::filesystem::copy_file("mayus.JPG", "falso.gif");
  EXPECT_FALSE(CargarImagenRGB("falso.gif", 50, 50).has_value());
  EXPECT_FALSE(CargarImagenRGB("mayus.JPG", 0, 50).has_value());
}

}  // namespace
}  // namespace quorvel
