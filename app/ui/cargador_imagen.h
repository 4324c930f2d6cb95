// The picture loader every window that shows pictures owns: the whole file scaled to fit the
// place and centred on the window's background, as a bitmap for a picture control.
#ifndef QUORVEL_CARGADOR_IMAGEN_H
#define QUORVEL_CARGADOR_IMAGEN_H

#include <wx/bitmap.h>

#include <string_view>

namespace quorvel {

class CCargadorImagen {
 public:
  // The picture at ruta as an ancho x alto bitmap, the space it leaves in the colour of a
  // dialog's background; an invalid bitmap (IsOk() false) when the file is missing, unreadable
  // or not a JPEG, GIF, BMP or PNG by its extension.
  wxBitmap CargarImagen(std::string_view ruta, int ancho, int alto) const;
};

}  // namespace quorvel

#endif
