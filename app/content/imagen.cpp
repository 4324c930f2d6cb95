#include "imagen.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "rutas.h"

namespace quorvel {

Encaje CalcularEncaje(int W, int H, int ancho, int alto) {
  if (W <= 0 || H <= 0 || ancho <= 0 || alto <= 0) return {0, 0, std::max(ancho, 0), std::max(alto, 0)};
  Encaje e{0, 0, ancho, alto};
  // Compare W/H with ancho/alto in integers: the side that limits the scale keeps its size.
  if (static_cast<long long>(W) * alto > static_cast<long long>(H) * ancho) {  // wider: bands above and below
    e.alto = std::max(1, static_cast<int>(static_cast<long long>(H) * ancho / W));
    e.y = (alto - e.alto) / 2;
  } else if (static_cast<long long>(W) * alto < static_cast<long long>(H) * ancho) {  // taller
    e.ancho = std::max(1, static_cast<int>(static_cast<long long>(W) * alto / H));
    e.x = (ancho - e.ancho) / 2;
  }
  return e;
}

FormatoImagen FormatoDeRuta(std::string_view ruta) {
  if (ruta.size() < 3) return FormatoImagen::Ninguno;
  std::string ext;
  for (char c : ruta.substr(ruta.size() - 3))
    ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "jpg") return FormatoImagen::Jpeg;
  if (ext == "gif") return FormatoImagen::Gif;
  if (ext == "bmp") return FormatoImagen::Bmp;
  if (ext == "png") return FormatoImagen::Png;
  return FormatoImagen::Ninguno;
}

namespace {

struct Liberador {
  void operator()(FIBITMAP *b) const {
    if (b) FreeImage_Unload(b);
  }
};
using Bitmap = std::unique_ptr<FIBITMAP, Liberador>;

FREE_IMAGE_FORMAT FormatoFreeImage(FormatoImagen f) {
  switch (f) {
    case FormatoImagen::Jpeg: return FIF_JPEG;
    case FormatoImagen::Gif: return FIF_GIF;
    case FormatoImagen::Bmp: return FIF_BMP;
    case FormatoImagen::Png: return FIF_PNG;
    case FormatoImagen::Ninguno: break;
  }
  return FIF_UNKNOWN;
}

// FreeImage reports its errors through a callback; without one it prints nothing.
void Inicializar() {
  static const bool hecho = [] {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char *) {});
    return true;
  }();
  (void)hecho;
}

}  // namespace

std::optional<ImagenRGB> CargarImagenRGB(std::string_view ruta, int ancho, int alto,
                                         ColorFondo fondo) {
  const FormatoImagen formato = FormatoDeRuta(ruta);
  if (formato == FormatoImagen::Ninguno || ancho <= 0 || alto <= 0) return std::nullopt;
  // A picture larger than this is not one a window shows; refusing it keeps a damaged or
  // hostile file from asking for gigabytes.
  constexpr long long kMaxPixeles = 100LL * 1000 * 1000;
  if (static_cast<long long>(ancho) * alto > kMaxPixeles) return std::nullopt;
  Inicializar();
  const std::string nativa = RutaNativa(ruta);
  Bitmap original(FreeImage_Load(FormatoFreeImage(formato), nativa.c_str(), 0));
  if (!original) return std::nullopt;
  const int W = static_cast<int>(FreeImage_GetWidth(original.get()));
  const int H = static_cast<int>(FreeImage_GetHeight(original.get()));
  if (W <= 0 || H <= 0) return std::nullopt;
  // A picture with transparency is laid on the background first (FreeImage composites 32-bit
  // pictures only); the others are scaled as they are.
  if (FreeImage_IsTransparent(original.get())) {
    Bitmap rgba(FreeImage_ConvertTo32Bits(original.get()));
    if (!rgba) return std::nullopt;
    RGBQUAD color{};
    color.rgbRed = fondo.r;
    color.rgbGreen = fondo.g;
    color.rgbBlue = fondo.b;
    Bitmap compuesta(FreeImage_Composite(rgba.get(), FALSE, &color, nullptr));
    if (!compuesta) return std::nullopt;
    original = std::move(compuesta);
  }
  const Encaje e = CalcularEncaje(W, H, ancho, alto);
  Bitmap escalada(FreeImage_Rescale(original.get(), e.ancho, e.alto, FILTER_BILINEAR));
  if (!escalada) return std::nullopt;
  Bitmap rgb(FreeImage_ConvertTo24Bits(escalada.get()));
  if (!rgb) return std::nullopt;

  ImagenRGB imagen;
  imagen.ancho = ancho;
  imagen.alto = alto;
  imagen.rgb.resize(static_cast<std::size_t>(ancho) * alto * 3);
  for (std::size_t i = 0; i < imagen.rgb.size(); i += 3) {
    imagen.rgb[i] = fondo.r;
    imagen.rgb[i + 1] = fondo.g;
    imagen.rgb[i + 2] = fondo.b;
  }
  for (int y = 0; y < e.alto; ++y) {
    // FreeImage keeps rows from the bottom, pixels in the machine's BGR order.
    const BYTE *fila = FreeImage_GetScanLine(rgb.get(), e.alto - 1 - y);
    std::uint8_t *destino =
        imagen.rgb.data() + (static_cast<std::size_t>(e.y + y) * ancho + e.x) * 3;
    for (int x = 0; x < e.ancho; ++x) {
      destino[3 * x + 0] = fila[3 * x + FI_RGBA_RED];
      destino[3 * x + 1] = fila[3 * x + FI_RGBA_GREEN];
      destino[3 * x + 2] = fila[3 * x + FI_RGBA_BLUE];
    }
  }
  return imagen;
}

}  // namespace quorvel
