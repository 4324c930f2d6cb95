// Small window pieces the three game dialogs share: the fonts, picture places that keep their
// size whether or not a picture loads, labels that change only when their text does, and the
// voice the workers speak with.
#ifndef QUORVEL_JUEGO_DLG_COMUN_H
#define QUORVEL_JUEGO_DLG_COMUN_H

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/generic/statbmpg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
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

// A line of question or answer text of Truvali and Pemoxa, centred across the window. It is as
// high as its font from the start, so the layout gives it its row while it is still empty; a
// text too wide for the line is shown in a smaller font, and one too wide even then is wrapped
// over more rows (the line grows and the window is laid out again, so it never covers the
// picture).
class LineaJuego {
 public:
  LineaJuego(wxWindow *padre, int id, int altoFuente = 30)
      : control(new wxStaticText(padre, id, "", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE)),
        altoFuente(altoFuente) {
    control->SetFont(FuenteJuego(altoFuente));
    altoFila = AltoTexto(" ");
    control->SetMinSize(wxSize(-1, altoFila));
  }
  wxStaticText *Control() const { return control; }

  // The width the layout gives the line.
  void PonerAncho(int a) {
    ancho = a;
    control->SetMinSize(wxSize(ancho, control->GetMinSize().GetHeight()));
  }

  // Shows the 1252 text; true when the line's height changed (the window must be laid out again).
  bool Poner(std::string_view texto) {
    const wxString nuevo = De1252(texto);
    if (nuevo == puesto) return false;
    puesto = nuevo;
    // The largest font, down to kAltoMinimo, at which the text fits on one row.
    int alto = altoFuente;
    control->SetFont(FuenteJuego(alto));
    while (ancho > 0 && alto > kAltoMinimo && AnchoTexto(nuevo) > ancho) {
      alto = std::max(kAltoMinimo, alto - 2);
      control->SetFont(FuenteJuego(alto));
    }
    control->SetLabel(nuevo);
    if (ancho > 0 && AnchoTexto(nuevo) > ancho) control->Wrap(ancho);
    const int antes = control->GetMinSize().GetHeight();
    // Never lower than a row of the full font: a smaller font does not move the picture.
    const int despues = std::max(altoFila, AltoTexto(control->GetLabel()));
    control->SetMinSize(wxSize(ancho > 0 ? ancho : -1, despues));
    return despues != antes;
  }
 private:
  static constexpr int kAltoMinimo = 16;
  int AnchoTexto(const wxString &t) const {
    wxClientDC dc(control);
    dc.SetFont(control->GetFont());
    return dc.GetMultiLineTextExtent(t).GetWidth();
  }
  // The height of the text's rows, at least one (an empty text has the height of one row).
  int AltoTexto(const wxString &t) const {
    wxClientDC dc(control);
    dc.SetFont(control->GetFont());
    return dc.GetMultiLineTextExtent(t.empty() ? wxString(" ") : t).GetHeight();
  }

  wxStaticText *control;
  int altoFuente;
  int altoFila = 0;  // one row at altoFuente
  int ancho = 0;
  wxString puesto;
};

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
