// Pictures for the windows: where a picture goes in its place (whole, centred), the extension
// test and the loading and scaling of real files onto the background.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "imagen.h"

namespace quorvel {
namespace {

TEST(Encaje, TablaDeCasos) {
  struct Caso {
    int W, H, ancho, alto;
    Encaje esperado;
  };
  const std::vector<Caso> casos = {
      // A square picture in a tall place: full width, (229 - 200) / 2 = 14 rows above.
      {400, 400, 200, 229, {0, 14, 200, 200}},
      // Same ratio: the whole place.
      {700, 432, 350, 216, {0, 0, 350, 216}},
      // A square picture in a wide place: full height, centred.
      {400, 400, 200, 100, {50, 0, 100, 100}},
      // A tall picture in a wide place: 300 rows scaled to 216, width 100 * 216 / 300 = 72.
      {100, 300, 350, 216, {139, 0, 72, 216}},
      // The dog of the bundled theme (320 x 131) in a game's picture place.
      {320, 131, 425, 375, {0, 101, 425, 173}},
      // A sliver still gets one pixel.
      {1000, 1, 50, 50, {0, 24, 50, 1}},
      {1, 1, 200, 229, {0, 14, 200, 200}},
  };
  for (const auto &c : casos)
    EXPECT_EQ(CalcularEncaje(c.W, c.H, c.ancho, c.alto), c.esperado)
        << c.W << "x" << c.H << " -> " << c.ancho << "x" << c.alto;
}

TEST(Encaje, Extensiones) {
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

TEST_F(Carga, EnteraCentradaSobreElFondo) {
  std::filesystem::create_directories("Images");
  PintarPrueba("Images/cuadro.png", FIF_PNG);
  const ColorFondo fondo{10, 200, 30};
  const auto im = CargarImagenRGB("Images\\cuadro.png", 200, 229, fondo);
  ASSERT_TRUE(im.has_value());
  EXPECT_EQ(im->ancho, 200);
  EXPECT_EQ(im->alto, 229);
  ASSERT_EQ(im->rgb.size(), 200u * 229 * 3);
  auto pixel = [&](int x, int y) { return &im->rgb[(static_cast<std::size_t>(y) * 200 + x) * 3]; };
  // The picture is 200 x 200 from row 14: above and below it, the background.
  for (int y : {0, 13, 214, 228})
    for (int x : {0, 100, 199}) {
      EXPECT_EQ(pixel(x, y)[0], 10) << x << "," << y;
      EXPECT_EQ(pixel(x, y)[1], 200) << x << "," << y;
    }
  // Nothing of the picture is cut: both red side bands are there, the middle is blue.
  EXPECT_GT(pixel(2, 114)[0], 200);
  EXPECT_GT(pixel(197, 114)[0], 200);
  EXPECT_GT(pixel(100, 114)[2], 200);
  EXPECT_LT(pixel(100, 114)[0], 40);
}

TEST_F(Carga, LoTransparenteMuestraElFondo) {
  FIBITMAP *b = FreeImage_Allocate(20, 20, 32);
  for (unsigned y = 0; y < 20; ++y) {
    BYTE *fila = FreeImage_GetScanLine(b, y);
    for (unsigned x = 0; x < 20; ++x) {
      fila[4 * x + FI_RGBA_RED] = 255;
      fila[4 * x + FI_RGBA_GREEN] = 0;
      fila[4 * x + FI_RGBA_BLUE] = 0;
      fila[4 * x + FI_RGBA_ALPHA] = x < 10 ? 0 : 255;  // left half transparent
    }
  }
  FreeImage_SetTransparent(b, TRUE);
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, "alfa.png", 0));
  FreeImage_Unload(b);
  const auto im = CargarImagenRGB("alfa.png", 20, 20, {0, 0, 255});
  ASSERT_TRUE(im.has_value());
  EXPECT_EQ(im->rgb[10 * 60 + 3 * 2 + 2], 255);  // left: the blue background
  EXPECT_EQ(im->rgb[10 * 60 + 3 * 2 + 0], 0);
  EXPECT_EQ(im->rgb[10 * 60 + 3 * 17 + 0], 255);  // right: the red picture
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
