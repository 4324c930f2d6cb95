// Pictures for the windows, without a display: a file loaded with FreeImage, scaled bilinearly
// to fit whole the place it is shown in and centred on the place's background colour, so that no
// part of the picture (the dog's head, the answer a question is about) is ever cut away. The
// window layer turns the pixels into a bitmap (cargador_imagen.h).
#ifndef QUORVEL_IMAGEN_H
#define QUORVEL_IMAGEN_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// Where a W x H picture goes in a place of ancho x alto: the largest rectangle with the
// picture's own aspect ratio that fits (at least one pixel each way), centred (offsets
// truncated to whole pixels); the rest of the place is background.
struct Encaje {
  int x = 0, y = 0, ancho = 0, alto = 0;
  bool operator==(const Encaje &) const = default;
};
Encaje CalcularEncaje(int W, int H, int ancho, int alto);

// A background colour (red, green, blue).
struct ColorFondo {
  std::uint8_t r = 240, g = 240, b = 240;
};

enum class FormatoImagen { Ninguno, Jpeg, Gif, Bmp, Png };
// From the last three characters of the path, ignoring case ("jpg", "gif", "bmp", "png").
FormatoImagen FormatoDeRuta(std::string_view ruta);

// ancho x alto pixels, 3 bytes each (red, green, blue), rows from the top.
struct ImagenRGB {
  int ancho = 0, alto = 0;
  std::vector<std::uint8_t> rgb;
};

// The picture at ruta (content paths with '\' work) as ancho x alto pixels: the whole picture
// scaled to fit and centred on `fondo`, which also shows through its transparent parts.
// Nothing when the extension is not one of the four, the file is missing or unreadable, or a
// size is not positive.
std::optional<ImagenRGB> CargarImagenRGB(std::string_view ruta, int ancho, int alto,
                                         ColorFondo fondo = {});

}  // namespace quorvel

#endif
