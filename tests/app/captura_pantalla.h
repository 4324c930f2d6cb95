// Pictures of the windows for the README, taken under Xvfb: a rectangle of the screen read
// straight from the X server. (wxScreenDC under GTK 3 keeps giving the first picture it read,
// so a second capture in the same program showed the window as it was at the first.)
#ifndef ZUVELA_TESTS_CAPTURA_PANTALLA_H
#define ZUVELA_TESTS_CAPTURA_PANTALLA_H

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's macros that clash with names in wx and gtest.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
#undef Always

namespace quorvel::pruebas {

// Where pictures go: QUORVEL_CAPTURAS, a relative folder taken from where the program started
// (the tests then work in temporary folders, where "docs" is nowhere), or "" when unset.
inline const std::string kCarpetaInicial = std::filesystem::current_path().string();
inline std::string CarpetaCapturas() {
  const char *c = std::getenv("QUORVEL_CAPTURAS");
  if (!c || !*c) return {};
  const std::filesystem::path p(c);
  return (p.is_absolute() ? p : std::filesystem::path(kCarpetaInicial) / p).string();
}

// Position of a channel in a pixel, from its mask (0xFF0000 -> 16).
inline int DesplazamientoDeMascara(unsigned long mascara) {
  int d = 0;
  while (mascara && !(mascara & 1)) {
    mascara >>= 1;
    ++d;
  }
  return d;
}

// Saves the part r of the X screen as a PNG file. False when the display or the file fails.
inline bool GuardarPantalla(const wxRect &r, const std::string &ruta) {
  Display *x = XOpenDisplay(nullptr);
  if (!x) return false;
  XImage *img = XGetImage(x, DefaultRootWindow(x), r.x, r.y, static_cast<unsigned>(r.width),
                          static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
  bool hecho = false;
  if (img) {
    wxImage im(r.width, r.height);
    const int dr = DesplazamientoDeMascara(img->red_mask);
    const int dg = DesplazamientoDeMascara(img->green_mask);
    const int db = DesplazamientoDeMascara(img->blue_mask);
    for (int f = 0; f < r.height; ++f)
      for (int c = 0; c < r.width; ++c) {
        const unsigned long p = XGetPixel(img, c, f);
        im.SetRGB(c, f, static_cast<unsigned char>((p & img->red_mask) >> dr),
                  static_cast<unsigned char>((p & img->green_mask) >> dg),
                  static_cast<unsigned char>((p & img->blue_mask) >> db));
      }
    XDestroyImage(img);
    hecho = im.SaveFile(ruta, wxBITMAP_TYPE_PNG);
  }
  XCloseDisplay(x);
  return hecho;
}

}  // namespace quorvel::pruebas

#endif
