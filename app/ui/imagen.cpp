/*
 * Turns an image file into RGB pixels of an exact size. CargarImagenRGB picks the decoder from the
 * extension, loads the file, cuts it as CalcularRecorte says, scales the cut and converts it to 24
 * bits before copying the rows. Cutting before scaling is what keeps the proportions. A failed
 * load, cut, scaling or conversion returns nothing, and the Bitmap holders free what was made up
 * to then.
 */
#include "imagen.h"

#include <FreeImage.h>

#include <cctype>
#include <memory>
#include <string>

#include "rutas.h"

namespace quorvel {

Recorte CalcularRecorte(int W, int H, int ancho, int alto) {
  Recorte r{0, 0, W, H};
  // A size that is zero or negative keeps the whole picture and avoids dividing by zero below.
  if (W <= 0 || H <= 0 || ancho <= 0 || alto <= 0) return r;
  const double objetivo = double(ancho) / double(alto);
  const double propia = double(W) / double(H);
  if (objetivo == propia) return r;
  if (objetivo > propia) {  // relatively taller: rows off the top and the bottom
    // A 300 x 400 picture for a square target has objetivo 1, so t = (400 - 300) / 2 = 50 and rows
    // 50 to 349 stay.
    const int t = static_cast<int>((H - W / objetivo) / 2);
    r.arriba = t;
    r.abajo = H - t;
  } else {
    // A 400 x 300 picture for a square gives s = 50. Truncation can leave a pixel over: 101 x 100
    // gives s = 0, and the scaling absorbs the extra column.
    const int s = static_cast<int>((W - objetivo * H) / 2);
    r.izquierda = s;
    r.derecha = W - s;
  }
  return r;
}

FormatoImagen FormatoDeRuta(std::string_view ruta) {
  if (ruta.size() < 3) return FormatoImagen::Ninguno;
  std::string ext;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // accented 1252 letters can be in a plain char.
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
  // A static local runs its initialiser once, however many pictures are loaded.
  static const bool hecho = [] {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char *) {});
    return true;
  }();
  (void)hecho;
}

}  // namespace

std::optional<ImagenRGB> CargarImagenRGB(std::string_view ruta, int ancho, int alto) {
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
  const Recorte r = CalcularRecorte(W, H, ancho, alto);
  Bitmap recortada(FreeImage_Copy(original.get(), r.izquierda, r.arriba, r.derecha, r.abajo));
  if (!recortada) return std::nullopt;
  Bitmap escalada(FreeImage_Rescale(recortada.get(), ancho, alto, FILTER_BILINEAR));
  if (!escalada) return std::nullopt;
  // The copy below reads three bytes per pixel, so palette and 32-bit pictures must be brought to
  // that layout first.
  Bitmap rgb(FreeImage_ConvertTo24Bits(escalada.get()));
  if (!rgb) return std::nullopt;

  ImagenRGB imagen;
  imagen.ancho = ancho;
  imagen.alto = alto;
  imagen.rgb.resize(static_cast<std::size_t>(ancho) * alto * 3);
  for (int y = 0; y < alto; ++y) {
    // FreeImage keeps rows from the bottom, pixels in the machine's BGR order.
    const BYTE *fila = FreeImage_GetScanLine(rgb.get(), alto - 1 - y);
    // Rows are packed with no padding here, while FreeImage pads its own, hence one pointer per
    // row on each side instead of a single block copy.
    std::uint8_t *destino = imagen.rgb.data() + static_cast<std::size_t>(y) * ancho * 3;
    for (int x = 0; x < ancho; ++x) {
      destino[3 * x + 0] = fila[3 * x + FI_RGBA_RED];
      destino[3 * x + 1] = fila[3 * x + FI_RGBA_GREEN];
      destino[3 * x + 2] = fila[3 * x + FI_RGBA_BLUE];
    }
  }
  return imagen;
}

}  // namespace quorvel
