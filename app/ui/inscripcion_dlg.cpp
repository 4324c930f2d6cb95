/*
 * Leads the user through a list of words to record: Mostrar presents a word and starts listening,
 * FinDeTurno judges what was heard, and Siguiente moves on until Fin. The inscripcion object holds
 * the position and the kept count; the window keeps the last verdict and the display. Each
 * listening turn has a number, so results from an abandoned turn can be told apart and dropped.
 * Arrancar must succeed before the buttons do anything, since their handlers check listo.
 */
#include "inscripcion_dlg.h"

#include "progreso_dlg.h"
#include "texto_wx.h"
#include "voz.h"

namespace quorvel {

CInscripcionDlg::CInscripcionDlg(wxWindow *padre, std::vector<ElementoPractica> palabras, std::string carpeta,
                                 CInscripcion::FuncionAdaptar adaptar)
    : CVentanaPalabra(padre, wxID_ANY, De1252("Grabar palabras de adaptaci\xF3n")),
      inscripcion(std::move(carpeta), std::move(palabras), turno, VozDelPrograma(), [] { Callar(); },
                  std::move(adaptar)),
      temporizador(this) {
  avance = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(560, -1),
                            wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  avance->SetFont(FuenteJuego(20, wxFONTWEIGHT_BOLD, wxFONTFAMILY_SWISS));
  oirModelo = new wxButton(this, wxID_ANY, "Escuchar la palabra");
  repetir = new wxButton(this, wxID_ANY, "Repetir");
  siguiente = new wxButton(this, wxID_ANY, "Siguiente");
  // The predicate lets the base window ask whether a turn is still current, and the second
  // callback delivers the end of a turn to FinDeTurno.
  Componer(avance, {oirModelo, repetir, siguiente}, [this](int t) { return inscripcion.TurnoVigente(t); },
           [this](FinTurno f) { FinDeTurno(f); });
  oirModelo->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OirModelo(); });
  repetir->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Repetir(); });
  siguiente->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Siguiente(); });
  // The timer started after a kept word acts exactly as a click on "Siguiente".
  Bind(wxEVT_TIMER, [this](wxTimerEvent &) { Siguiente(); });
}

CInscripcionDlg::~CInscripcionDlg() {
  // The timer and the sound stop first, so that no automatic advance starts a new word during the
  // teardown.
  temporizador.Stop();
  Callar();
  // Leaving with a word kept adapts to it as the end of the words would; the worker goes
  // before the window its events are queued to.
  inscripcion.Terminar();
  inscripcion.Practica().Liberar();
}

void CInscripcionDlg::Arrancar() {
  // The flag is set before any check, so a second call does nothing even if the first one failed.
  if (arrancado) return;
  arrancado = true;
  if (inscripcion.CarpetaUsuario().empty()) {
    PonerMensaje(kMensajeInscripcionSinUsuario);
    MostrarMensaje(this, kMensajeInscripcionSinUsuario, "Grabar palabras", wxOK | wxICON_INFORMATION);
    return;
  }
  {
    // The inner block destroys the progress window before the outcome is shown.
    VentanaProgreso progreso(this);
    listo = inscripcion.Arrancar(progreso.Dialogo());
  }
  if (!listo) {
    PonerMensaje("No se pueden grabar palabras: el reconocedor no est\xE1 disponible.");
    return;
  }
  Mostrar();
}

void CInscripcionDlg::PonerAvance() {
  const int n = inscripcion.Guardadas();
  textoAvance = inscripcion.Terminada()
                    ? std::string("Terminado")
                    : TextoAvanceInscripcion(inscripcion.Actual(), inscripcion.Total());
  // The singular is for exactly 1: " \xB7 1 guardada", but " \xB7 0 guardadas" and " \xB7 2
  // guardadas".
  textoAvance += " \xB7 " + std::to_string(n) + (n == 1 ? " guardada" : " guardadas");
  PonerTexto(avance, textoAvance);
}

// Clears the previous word's verdict and draws the new word unmarked before listening starts,
// which comes last so that the window is ready when the turn begins.
void CInscripcionDlg::Mostrar() {
  juzgado = false;
  ultimo = {};
  const ElementoPractica &e = inscripcion.Palabra();
  imagen.Mostrar(cargador, e.imagen);
  palabra->Poner(e.texto, nullptr);
  PonerAvance();
  PonerMensaje("Escucha y repite.");
  for (wxButton *b : {oirModelo, repetir, siguiente}) b->Enable();
  inscripcion.Escuchar(true);
}

void CInscripcionDlg::FinDeTurno(const FinTurno &fin) {
  // Ends of turns arrive as queued events, so one may come after the user has pressed a button or
  // finished the list; judging it would credit the wrong word.
  if (!inscripcion.TurnoVigente(fin.turno) || inscripcion.Terminada()) return;
  LuzRoja();
  // A failed turn is not judged: juzgado stays false and no timer starts, so the user decides
  // whether to repeat or go on.
  if (!fin.valido) {
    PonerMensaje(kMensajeFalloEscucha);
    return;
  }
  std::string error;
  ultimo = inscripcion.Juzgar(fin.frase, error);
  juzgado = true;
  palabra->Poner(inscripcion.Palabra().texto, &ultimo);
  // Judging may have kept the word, so the count is refreshed before the message.
  PonerAvance();
  if (inscripcion.Guardada()) {
    PonerMensaje("\xA1Muy bien! Palabra guardada.");
    // One shot: after pausa the next word comes by itself, unless a button stops the timer first.
    temporizador.StartOnce(pausa);
  } else {
    // Every sound fine but the word not heard well enough to learn from.
    const std::string motivo = ultimo.valido && ultimo.Aceptado() && !ultimo.verificado
                                   ? "No se ha o\xED" "do bien la palabra."
                                   : MensajePractica(ultimo);
    PonerMensaje(motivo + "\nPulsa Repetir para decirla otra vez o Siguiente para pasar a otra.");
  }
  Layout();
  // The error box is modal, so it comes last, with the verdict already on screen behind it.
  if (!error.empty()) MostrarMensaje(this, error, "Error", wxOK | wxICON_ERROR);
}

void CInscripcionDlg::Fin() {
  for (wxButton *b : {oirModelo, repetir, siguiente}) b->Disable();
  PonerAvance();
  const int n = inscripcion.Guardadas();
  // With n = 3 the text reads "Has terminado: 3 palabras guardadas para adaptar el reconocedor a
  // tu voz."; 0 takes the other sentence.
  PonerMensaje(n > 0 ? "Has terminado: " + std::to_string(n) +
                           (n == 1 ? " palabra guardada" : " palabras guardadas") +
                           " para adaptar el reconocedor a tu voz."
                     : std::string("Has terminado sin guardar ninguna palabra."));
}

void CInscripcionDlg::OirModelo() {
  if (!listo || inscripcion.Terminada()) return;
  // A pending automatic advance would replace the word while its model is being played.
  temporizador.Stop();
  inscripcion.Detener();
  inscripcion.Decir();
}

void CInscripcionDlg::Repetir() {
  if (!listo || inscripcion.Terminada()) return;
  temporizador.Stop();
  Callar();
  // Back to the unjudged state, with the word redrawn without the marks of the last attempt; the
  // position in the list does not change.
  juzgado = false;
  palabra->Poner(inscripcion.Palabra().texto, nullptr);
  PonerMensaje("Repite.");
  inscripcion.Escuchar(false);
}

void CInscripcionDlg::Siguiente() {
  if (!listo || inscripcion.Terminada()) return;
  // Needed when a click comes during the pause after a kept word: the timer would otherwise fire
  // as well and skip a second word.
  temporizador.Stop();
  Callar();
  if (inscripcion.Siguiente())
    Mostrar();
  else
    Fin();
}

}  // namespace quorvel
