#include "cargador_imagen.h"

#include <wx/image.h>
#include <wx/settings.h>

#include <cstring>

#include "imagen.h"

namespace quorvel {

wxBitmap CCargadorImagen::CargarImagen(std::string_view ruta, int ancho, int alto) const {
  const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const auto imagen = CargarImagenRGB(ruta, ancho, alto, {c.Red(), c.Green(), c.Blue()});
  if (!imagen) return wxBitmap();
  // wxImage takes ownership of a malloc'ed buffer.
  auto *datos = static_cast<unsigned char *>(std::malloc(imagen->rgb.size()));
  if (!datos) return wxBitmap();
  std::memcpy(datos, imagen->rgb.data(), imagen->rgb.size());
  wxImage w(imagen->ancho, imagen->alto, datos, false);
  return wxBitmap(w);
}

}  // namespace quorvel
