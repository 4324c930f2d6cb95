#include "dorvik_dlg.h"

#include <wx/sizer.h>

#include "progreso_dlg.h"

namespace quorvel {

// Members are built in the order of the class: turno before servicio, servicio before motor, motor
// before juego, as each one takes the one before. juego receives *this while the label pointers
// are still unset, so nothing may call Refrescar() until the body below has created the controls.
CDorvikDlg::CDorvikDlg(wxWindow *padre, const std::string &tema)
    : wxDialog(padre, 149, De1252("\xA1" "Dorvik!"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      turno(this),
      servicio(TipoJuego::Dorvik, tema, turno, VozDelPrograma(), [] { Callar(); }),
      motor(servicio),
      juego(tema, motor, *this),
      imagen(this, 1026, 605, 450),
      luz(this, 1059, 60, 60) {
  mensaje = new wxStaticText(this, 1025, "", wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  mensaje->SetFont(FuenteJuego(20));
  const wxFont etiquetas =
      FuenteJuego(13, wxFONTWEIGHT_BOLD, wxFONTFAMILY_DEFAULT, "Verdana");
  for (int i = 0; i < kEtiquetasAcciones; ++i) {
    acciones[i] = new wxStaticText(this, 1047 + i, "", wxDefaultPosition, wxSize(120, -1),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    acciones[i]->SetFont(etiquetas);
  }
  for (int i = 0; i < kEtiquetasObjetos; ++i) {
    // The ids are not consecutive: i = 0 gives 1058 and i = 1 gives 1061, which steps over 1059,
    // the id of the light.
    objetos[i] = new wxStaticText(this, i == 0 ? 1058 : 1060 + i, "", wxDefaultPosition,
                                  wxSize(90, -1), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    objetos[i]->SetFont(etiquetas);
  }
  objetivo = new wxButton(this, 1056, "");
  objetivo->SetBitmap(cargador.CargarImagen("Images\\icono_int.png", 41, 41));
  botonAcciones = new wxButton(this, 1055, "Acciones");
  botonObjetos = new wxButton(this, 1057, "Objetos");

  auto *arriba = new wxBoxSizer(wxHORIZONTAL);
  arriba->Add(objetivo, 0, wxALL, 4);
  arriba->Add(mensaje, 1, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  auto *columna = new wxBoxSizer(wxVERTICAL);
  columna->Add(botonAcciones, 0, wxALL | wxEXPAND, 4);
  for (auto *a : acciones) columna->Add(a, 0, wxALL | wxEXPAND, 4);
  auto *medio = new wxBoxSizer(wxHORIZONTAL);
  medio->Add(imagen.Control(), 0, wxALL, 4);
  medio->Add(columna, 0, wxEXPAND);
  auto *fila = new wxBoxSizer(wxHORIZONTAL);
  fila->Add(botonObjetos, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  for (auto *o : objetos) fila->Add(o, 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  fila->AddStretchSpacer();
  fila->Add(luz.Control(), 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  fila->Add(new wxButton(this, wxID_OK, "Salir"), 0, wxALL | wxALIGN_CENTRE_VERTICAL, 4);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  caja->Add(arriba, 0, wxEXPAND);
  caja->Add(medio, 1, wxEXPAND);
  caja->Add(fila, 0, wxEXPAND);
  SetSizer(caja);
  SetMinClientSize(ConvertDialogToPixels(wxSize(528, 362)));
  Fit();
  CentreOnParent();

  // These handlers run on the dialog's thread. The turn number goes along so that an event of a
  // stopped turn can be told from a current one.
  turno.alCambiarLuz = [this](int t, Luz l) { juego.CambioDeLuz(t, l); };
  turno.alTerminar = [this](FinTurno f) { juego.FinDeTurno(f); };
  turno.alFallar = [this](int t, std::string texto, std::string titulo) {
    juego.ErrorDeTurno(t, texto, titulo);
  };
  botonAcciones->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Acciones(); });
  botonObjetos->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Objetos(); });
  objetivo->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { juego.Objetivo(); });
}

CDorvikDlg::~CDorvikDlg() {
  servicio.Liberar();
  servicio.CerrarRonda(-1, -1);
}

void CDorvikDlg::Arrancar() {
  if (arrancado) return;
  // Set before the work starts, so a second call, such as the one from ShowModal() after a direct
  // Arrancar(), does nothing.
  arrancado = true;
  {
    // The inner block destroys the progress window before the game starts and can show messages of
    // its own.
    VentanaProgreso progresoVentana(this);
    servicio.Arrancar(progresoVentana.Dialogo());
  }
  juego.Empezar(servicio.Escenas());
}

int CDorvikDlg::ShowModal() {
  Arrancar();
  // An incomplete first scene closes the game before it is shown.
  if (juego.Cerrado()) return wxID_OK;
  return wxDialog::ShowModal();
}

// Redraws the whole window from p and keeps no state between calls, so the order of earlier
// refreshes doesn't matter.
void CDorvikDlg::Refrescar(const PantallaDorvik &p) {
  PonerTexto(mensaje, p.textoMensaje);
  mensaje->Show(p.mensajeVisible);
  for (int i = 0; i < kEtiquetasAcciones; ++i) {
    PonerTexto(acciones[i], p.acciones[i]);
    acciones[i]->Show(p.accionesVisibles);
  }
  for (int i = 0; i < kEtiquetasObjetos; ++i) {
    PonerTexto(objetos[i], p.objetos[i]);
    objetos[i]->Show(p.objetosVisibles);
  }
  imagen.Mostrar(cargador, p.imagen);
  luz.Mostrar(cargador, p.luz == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg");
  // On the closing screen the light and the game's three buttons go away, while "Salir" is left as
  // it is so the player can still leave.
  const bool controles = !p.cierre;
  luz.Control()->Show(controles);
  objetivo->Show(controles);
  botonAcciones->Show(controles);
  botonObjetos->Show(controles);
  // Hidden controls give up their place in the sizers, so the positions have to be worked out
  // again after the Show() calls.
  Layout();
}

void CDorvikDlg::Mensaje(const std::string &texto, const std::string &titulo) {
  MostrarMensaje(this, texto, titulo);
}

void CDorvikDlg::Cerrar() {
  // In the modal loop the end is queued, so the game code that asked for it returns first. Before
  // the loop, as when the first scene fails inside Arrancar(), there is nothing to end, and
  // ShowModal() finds out through Cerrado().
  if (IsModal())
    CallAfter([this] { EndModal(wxID_OK); });
  else
    Hide();
}

}  // namespace quorvel
