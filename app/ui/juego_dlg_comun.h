// Small window pieces the three game dialogs share: the fonts, picture places that keep their
// size whether or not a picture loads, labels that change only when their text does, and the
// voice the workers speak with.
#ifndef QUORVEL_JUEGO_DLG_COMUN_H
#define QUORVEL_JUEGO_DLG_COMUN_H

#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/generic/statbmpg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <string>
#include <string_view>

#include "cargador_imagen.h"
#include "hilo_reconocimiento.h"
#include "juego_comun.h"
#include "texto_wx.h"
#include "voz.h"

namespace quorvel {

// A font of the given height in pixels (normal weight, Roman family unless another is asked).
inline wxFont FuenteJuego(int altoPixeles, wxFontWeight peso = wxFONTWEIGHT_NORMAL,
                          wxFontFamily familia = wxFONTFAMILY_ROMAN, const char *nombre = nullptr) {
  wxFontInfo info(wxSize(0, altoPixeles));
  info.Family(familia).Weight(peso);
  if (nombre) info.FaceName(nombre);
  return wxFont(info);
}

// A picture place of a fixed size; an empty path or a picture that does not load leaves it
// blank. The path is the content form ("Images\perro.png").
class LugarImagen {
 public:
  LugarImagen(wxWindow *padre, int id, int ancho, int alto)
      : control(new wxGenericStaticBitmap(padre, id, wxNullBitmap, wxDefaultPosition,
                                          wxSize(ancho, alto))),
        ancho(ancho),
        alto(alto) {}

  void Mostrar(const CCargadorImagen &cargador, const std::string &ruta) {
    if (ruta == actual) return;
    actual = ruta;
    wxBitmap b = ruta.empty() ? wxBitmap() : cargador.CargarImagen(ruta, ancho, alto);
    valida = b.IsOk();
    if (!valida) {
      // Blank, and the place keeps its size.
      wxImage i(ancho, alto);
      const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
      i.SetRGB(wxRect(0, 0, ancho, alto), c.Red(), c.Green(), c.Blue());
      b = wxBitmap(i);
    }
    control->SetBitmap(b);
  }
  wxGenericStaticBitmap *Control() const { return control; }
  // A picture was loaded and is shown.
  bool TieneImagen() const { return valida; }

 private:
  wxGenericStaticBitmap *control;
  int ancho, alto;
  std::string actual = "\x01";  // nothing shown yet
  bool valida = false;
};

// Sets a label's 1252 text only when it changed (no flicker at every tick).
inline void PonerTexto(wxStaticText *t, std::string_view texto) {
  const wxString nuevo = De1252(texto);
  if (t->GetLabel() != nuevo) t->SetLabel(nuevo);
}

// A line of question or answer text of Truvali and Pemoxa: centred, 30 pixels high, its width
// set by the layout.
inline wxStaticText *LineaJuego(wxWindow *padre, int id) {
  auto *t = new wxStaticText(padre, id, "", wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  t->SetFont(FuenteJuego(30));
  return t;
}

// The colour an answer is shown in, by the name the rules give ("verde", "rojo").
inline wxColour ColorRespuesta(const std::string &nombre) {
  return nombre == kVerde ? wxColour(0, 205, 0) : wxColour(255, 0, 0);
}

// The rules' 100 ms timer, started (unless it runs) or stopped.
inline void PonerTemporizador(wxTimer &t, bool activo) {
  if (activo && !t.IsRunning())
    t.Start(100);
  else if (!activo)
    t.Stop();
}

// The voice as the workers use it.
inline FuncionHablar VozDelPrograma() {
  return [](const std::string &texto) { return Hablar(texto); };
}

}  // namespace quorvel

#endif
