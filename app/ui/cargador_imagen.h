// The picture loader every window that shows pictures owns: a file cropped to the place's
// aspect ratio and scaled to exactly its size, as a bitmap for a picture control.
#ifndef QUORVEL_CARGADOR_IMAGEN_H
#define QUORVEL_CARGADOR_IMAGEN_H

#include <wx/bitmap.h>

#include <string_view>

namespace quorvel {

class CCargadorImagen {
 public:
  // The picture at ruta as an ancho x alto bitmap; an invalid bitmap (IsOk() false) when the
  // file is missing, unreadable or not a JPEG, GIF, BMP or PNG by its extension.
  wxBitmap CargarImagen(std::string_view ruta, int ancho, int alto) const;
};

}  // namespace quorvel

#endif
