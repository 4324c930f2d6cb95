// Pictures for the windows, without a display: a file loaded with FreeImage, cropped, centred,
// to the aspect ratio of the place it is shown in and scaled bilinearly to exactly that size.
// The window layer turns the pixels into a bitmap (cargador_imagen.h).
#ifndef QUORVEL_IMAGEN_H
#define QUORVEL_IMAGEN_H

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// The part of a W x H picture kept for a target of ancho x alto: the centred rectangle with
// the target's aspect ratio (offsets truncated to whole pixels).
struct Recorte {
  int izquierda = 0, arriba = 0, derecha = 0, abajo = 0;  // [izquierda, derecha) x [arriba, abajo)
  bool operator==(const Recorte &) const = default;
};
Recorte CalcularRecorte(int W, int H, int ancho, int alto);

enum class FormatoImagen { Ninguno, Jpeg, Gif, Bmp, Png };
// From the last three characters of the path, ignoring case ("jpg", "gif", "bmp", "png").
FormatoImagen FormatoDeRuta(std::string_view ruta);

// ancho x alto pixels, 3 bytes each (red, green, blue), rows from the top.
struct ImagenRGB {
  int ancho = 0, alto = 0;
  std::vector<std::uint8_t> rgb;
};

// The picture at ruta (content paths with '\' work), cropped and scaled to ancho x alto.
// Nothing when the extension is not one of the four, the file is missing or unreadable, or a
// size is not positive.
std::optional<ImagenRGB> CargarImagenRGB(std::string_view ruta, int ancho, int alto);

}  // namespace quorvel

#endif
