/*
 * Runs the practice window: it shows a word with its picture, listens to the learner, colours
 * letters and sounds by their marks and records the attempt. CVentanaPalabra holds the shared
 * layout and routes the turn's events; CAprendizajeDlg drives CPractica through Arrancar, Mostrar,
 * FinDeTurno and the buttons. Each event carries a turn number, and those of a turn no longer
 * current are ignored. Playback of the learner's attempt has its own thread, which must be stopped
 * and joined before another starts or the window goes.
 */
#include "aprendizaje_dlg.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include "progreso_dlg.h"
#include "texto_wx.h"
#include "voz.h"

#include "usuarios.h"

namespace quorvel {

namespace {

// The worse of two marks.
Marca Peor(Marca a, Marca b) { return int(a) > int(b) ? a : b; }

std::string FechaLocal() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%d %H:%M:%S", &tm);
  return b;
}

// The learner's history and adaptation data: one round of one question per attempt, 10 points
// when every sound was good; an accepted attempt is kept for adapting to the learner's voice.
class CRegistroPracticaUsuario : public CRegistroPractica {
 public:
  // Fills one history round from the attempt and saves it first; the voice sample follows only if
  // that worked. Returns false with the reason in error when either save fails.
  bool Registrar(const IntentoPractica &i, std::string &error) override {
    RondaHistorial ronda;
    ronda.juego = "Aprendizaje";
    // origen is juego\tema\escena.
    const auto a = i.elemento.origen.find('\\'), b = i.elemento.origen.rfind('\\');
    // "juego\tema\escena" gives "tema", the part between the first and last backslash. With one
    // backslash or none, a equals b and the whole origin is kept.
    ronda.tema = a != b ? i.elemento.origen.substr(a + 1, b - a - 1) : i.elemento.origen;
    ronda.preguntas = 1;
    // An invalid judgement starts as false, so it earns no points whatever its sounds say; after
    // that, a single doubtful or bad sound is enough to lose the 10 points.
    bool todoBien = i.juicio.valido;
    RespuestaHistorial r;
    r.frase = i.elemento.texto;
    // Validity is tested first, so an attempt that could not be judged is stored as no answer and
    // not as a rejection.
    r.juicio = !i.juicio.valido ? kJuicioSinRespuesta : i.juicio.Aceptado() ? kJuicioAceptada : kJuicioRechazada;
    for (const auto &p : i.juicio.palabras)
      for (const auto &s : p.sonidos) {
        todoBien = todoBien && s.marca == Marca::Bien;
        r.sonidos.push_back({s.fonema,
                             s.marca == Marca::Bien ? kMarcaBien : s.marca == Marca::Dudosa ? kMarcaDudoso : kMarcaMal,
                             s.competidor});
      }
    ronda.puntos = todoBien ? 10 : 0;
    ronda.respuestas.push_back(std::move(r));
    error = GuardarRondaActual(ronda);
    if (error.empty() && i.juicio.Aceptado() && !CarpetaUsuarioActual().empty())
      error = GuardarMuestra(CarpetaUsuarioActual(), i.elemento.texto, i.ficheroParametros);
    return error.empty();
  }
};

std::unique_ptr<CRegistroPractica> RegistroDelPrograma() {
  return std::make_unique<CRegistroPracticaUsuario>();
}

}  // namespace

wxColour ColorMarca(Marca m) {
  switch (m) {
    case Marca::Bien: return wxColour(0, 150, 0);
    case Marca::Dudosa: return wxColour(230, 130, 0);
    case Marca::Mal: return wxColour(220, 0, 0);
  }
  // Reached only by a value outside the three enumerators.
  return *wxBLACK;
}

CPalabraMarcada::CPalabraMarcada(wxWindow *padre)
    : wxPanel(padre, 1030, wxDefaultPosition, wxSize(560, 110)) {
  // wxAutoBufferedPaintDC needs this style: the background is not erased separately, and Pintar
  // must fill the whole panel itself, which also avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, [this](wxPaintEvent &) { Pintar(); });
}

// The judgement is copied, so the caller's object need not outlive the call. A null or invalid one
// leaves the word unjudged, drawn in black and without a sounds line.
void CPalabraMarcada::Poner(const std::string &t, const JuicioPractica *j) {
  texto = t;
  juzgada = j && j->valido;
  juicio = j ? *j : JuicioPractica{};
  Refresh();
}

// Builds both lines as coloured pieces first and draws them afterwards, because centring needs the
// total width.
void CPalabraMarcada::Pintar() {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  const wxSize tam = GetClientSize();

  // Pieces of the word line and of the sounds line, each with its colour.
  std::vector<std::pair<std::string, wxColour>> letras, sonidos;
  const std::vector<std::string> palabras = PalabrasPractica(texto);
  for (std::size_t w = 0; w < palabras.size(); ++w) {
    if (w) letras.push_back({" ", *wxBLACK});
    // The judgement may hold fewer words than the text; the words beyond its end are drawn as
    // unjudged.
    const PalabraJuzgada *pj = juzgada && w < juicio.palabras.size() ? &juicio.palabras[w] : nullptr;
    const auto tramos = pj ? LetrasDeSonidos(palabras[w], int(pj->sonidos.size())) : std::vector<TramoLetras>{};
    if (tramos.empty()) {
      // No letter spans: a judged word is drawn whole in dark grey, since its marks cannot be
      // placed on letters, though its sounds still appear below. An unjudged word is black.
      letras.push_back({palabras[w], pj ? wxColour(60, 60, 60) : *wxBLACK});
    } else {
      for (std::size_t k = 0; k < tramos.size(); ++k) {
        // Two sounds of one letter ("x") are one piece in the worse colour.
        if (k > 0 && tramos[k].inicio == tramos[k - 1].inicio) continue;
        // Starts from the best mark and takes the worst of the sounds that share this starting
        // letter. If none of the spans has a sound, muda stays true and the letters are drawn
        // light grey.
        Marca m = Marca::Bien;
        bool muda = true;
        for (const auto &t : tramos)
          if (t.inicio == tramos[k].inicio && t.sonido >= 0) {
            m = Peor(m, pj->sonidos[std::size_t(t.sonido)].marca);
            muda = false;
          }
        letras.push_back({palabras[w].substr(tramos[k].inicio, tramos[k].fin - tramos[k].inicio),
                          muda ? wxColour(150, 150, 150) : ColorMarca(m)});
      }
    }
    if (pj) {
      if (w) sonidos.push_back({"   ", *wxBLACK});
      for (std::size_t k = 0; k < pj->sonidos.size(); ++k)
        sonidos.push_back({(k ? " " : "") + NombreSonido(pj->sonidos[k].fonema), ColorMarca(pj->sonidos[k].marca)});
    }
  }
  // Measures the pieces in the font they are drawn with, then draws them one after another from
  // the centred start. A line wider than the panel starts at 0 and loses its right end only.
  auto linea = [&](const std::vector<std::pair<std::string, wxColour>> &piezas, int alto, int y) {
    dc.SetFont(FuenteJuego(alto, wxFONTWEIGHT_BOLD, wxFONTFAMILY_SWISS));
    int ancho = 0;
    for (const auto &p : piezas) ancho += dc.GetTextExtent(De1252(p.first)).GetWidth();
    int x = std::max(0, (tam.GetWidth() - ancho) / 2);
    for (const auto &p : piezas) {
      dc.SetTextForeground(p.second);
      const wxString s = De1252(p.first);
      dc.DrawText(s, x, y);
      x += dc.GetTextExtent(s).GetWidth();
    }
  };
  linea(letras, 56, 4);
  linea(sonidos, 24, 74);
}

CVentanaPalabra::CVentanaPalabra(wxWindow *padre, int id, const wxString &titulo)
    : wxDialog(padre, id, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      turno(this),
      imagen(this, 1026, 360, 300),
      luz(this, 1058, 60, 60) {
  palabra = new CPalabraMarcada(this);
  mensaje = new wxStaticText(this, 1031, "", wxDefaultPosition, wxSize(560, -1),
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  mensaje->SetFont(FuenteJuego(22));
}

// Lays out the window and connects the turn's events; the derived constructor calls it once its
// buttons exist. vigente tells whether a turn number is still current, and alTerminar receives the
// end of a turn unfiltered, so it has to make that check itself.
void CVentanaPalabra::Componer(wxWindow *arriba, std::initializer_list<wxButton *> lista,
                               std::function<bool(int)> vigente, std::function<void(FinTurno)> alTerminar) {
  auto *medio = new wxBoxSizer(wxHORIZONTAL);
  medio->Add(imagen.Control(), 0, wxALL, 6);
  medio->Add(luz.Control(), 0, wxALL | wxALIGN_TOP, 6);
  auto *botones = new wxBoxSizer(wxHORIZONTAL);
  for (wxButton *b : lista) botones->Add(b, 0, wxALL, 4);
  botones->AddStretchSpacer();
  botones->Add(new wxButton(this, wxID_CANCEL, "Cerrar"), 0, wxALL, 4);
  auto *caja = new wxBoxSizer(wxVERTICAL);
  if (arriba) caja->Add(arriba, 0, wxEXPAND | wxALL, 6);
  caja->Add(medio, 0, wxALIGN_CENTRE);
  caja->Add(palabra, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  caja->Add(mensaje, 0, wxEXPAND | wxALL, 6);
  caja->Add(botones, 0, wxEXPAND | wxALL, 4);
  SetSizerAndFit(caja);
  CentreOnParent();
  // The buttons stay disabled until a word is shown, so a failed start leaves only "Cerrar"
  // usable.
  for (wxButton *b : lista) b->Disable();

  // An event of a turn already replaced is dropped here, so it cannot change the light shown for
  // the present word.
  turno.alCambiarLuz = [this, vigente](int t, Luz l) {
    if (vigente(t)) luz.Mostrar(cargador, l == Luz::Roja ? "Images\\semaforoROJO.jpg" : "Images\\semaforoVERDE.jpg");
  };
  turno.alTerminar = std::move(alTerminar);
  turno.alFallar = [this, vigente](int t, std::string texto, std::string titulo) {
    if (vigente(t)) MostrarMensaje(this, texto, titulo);
  };
}

// Arrancar runs before the modal loop begins, so the first word, or the message that practice is
// impossible, is already set when the loop starts.
int CVentanaPalabra::ShowModal() {
  Arrancar();
  return wxDialog::ShowModal();
}

void CVentanaPalabra::PonerMensaje(const std::string &t) {
  textoMensaje = t;
  PonerTexto(mensaje, t);
}

// The base class is built first, so turno exists when practica receives it. The elements are
// shuffled in place, if asked, and then moved into practica; the parameter is not to be used
// afterwards. Without a register, the program's own one is made.
CAprendizajeDlg::CAprendizajeDlg(wxWindow *padre, std::vector<ElementoPractica> elementos, bool barajar,
                                 std::unique_ptr<CRegistroPractica> r)
    : CVentanaPalabra(padre, 140, "Aprendizaje"),
      practica(
          [&] {
            if (barajar)
              std::shuffle(elementos.begin(), elementos.end(),
                           std::mt19937(unsigned(std::chrono::steady_clock::now().time_since_epoch().count())));
            return std::move(elementos);
          }(),
          turno, VozDelPrograma(), [] { Callar(); }),
      registro(r ? std::move(r) : RegistroDelPrograma()) {
  oirModelo = new wxButton(this, 1032, "Escuchar la palabra");
  oirIntento = new wxButton(this, 1033, De1252("O\xEDr mi intento"));
  repetir = new wxButton(this, 1034, "Repetir");
  siguiente = new wxButton(this, 1035, "Siguiente");
  Componer(nullptr, {oirModelo, oirIntento, repetir, siguiente},
           [this](int t) { return practica.TurnoVigente(t); }, [this](FinTurno f) { FinDeTurno(f); });
  oirModelo->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OirModelo(); });
  oirIntento->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OirIntento(); });
  repetir->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Repetir(); });
  siguiente->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Siguiente(); });
}

CAprendizajeDlg::~CAprendizajeDlg() {
  // A std::thread destroyed while still joinable ends the program, so playback is stopped and
  // joined first.
  PararSonido();
  // The worker goes before the window its events are queued to.
  practica.Liberar();
}

void CAprendizajeDlg::Arrancar() {
  // A second call does nothing, so showing the window again neither restarts practica nor goes
  // back to the first word.
  if (arrancado) return;
  arrancado = true;
  {
    // The inner block destroys the progress window before the first word or the failure message
    // appears.
    VentanaProgreso progreso(this);
    listo = practica.Arrancar(progreso.Dialogo());
  }
  if (!listo) {
    PonerMensaje("No se puede practicar: el reconocedor no est\xE1 disponible.");
    return;
  }
  Mostrar(0);
}

// n must be a valid index into the elements. The state of the previous attempt is cleared before
// listening starts, so no old colours or judgement remain beside the new word.
void CAprendizajeDlg::Mostrar(int n) {
  actual = n;
  juzgado = false;
  ultimo = {};
  const ElementoPractica &e = practica.Elementos()[std::size_t(n)];
  imagen.Mostrar(cargador, e.imagen);
  palabra->Poner(e.texto, nullptr);
  PonerMensaje("Escucha y repite.");
  oirIntento->Disable();
  for (wxButton *b : {oirModelo, repetir, siguiente}) b->Enable();
  turnoActual = practica.Escuchar(n, true);
}

void CAprendizajeDlg::FinDeTurno(const FinTurno &fin) {
  // The learner may have pressed a button while this event was queued; without the check, an old
  // sentence would be judged against the word now shown.
  if (!practica.TurnoVigente(fin.turno)) return;
  LuzRoja();
  // A failed turn is neither judged nor recorded; the buttons remain usable, so the learner can
  // repeat or go on.
  if (!fin.valido) {
    PonerMensaje(kMensajeFalloEscucha);
    return;
  }
  ultimo = practica.Juzgar(actual, fin.frase);
  juzgado = true;
  palabra->Poner(practica.Elementos()[std::size_t(actual)].texto, &ultimo);
  PonerMensaje(MensajePractica(ultimo));
  // Enabled only when the attempt left audio to play.
  oirIntento->Enable(!practica.AudioIntento().empty());
  Layout();

  IntentoPractica intento;
  intento.fecha = FechaLocal();
  intento.elemento = practica.Elementos()[std::size_t(actual)];
  intento.juicio = ultimo;
  intento.ficheroAudio = CPractica::kFicheroAudio;
  intento.ficheroParametros = CPractica::kFicheroParametros;
  std::string error;
  // A failed save is reported, but the judgement stays on screen and practice goes on.
  if (registro && !registro->Registrar(intento, error)) MostrarMensaje(this, error, "Error", wxOK | wxICON_ERROR);
}

void CAprendizajeDlg::PararSonido() {
  // The order matters: Callar makes the playback loop end early, while joining first would hold
  // the window until the whole recording had been played.
  Callar();
  if (reproduccion.joinable()) reproduccion.join();
}

void CAprendizajeDlg::OirModelo() {
  if (!listo) return;
  PararSonido();
  practica.Detener();
  practica.Decir(actual);
}

void CAprendizajeDlg::OirIntento() {
  if (!listo) return;
  practica.Detener();
  PararSonido();
  // The thread gets its own copy of the samples, so a later attempt cannot change them while they
  // play. PararSonido must come first, because assigning to a thread that is still joinable ends
  // the program.
  reproduccion = std::thread([muestras = practica.AudioIntento()] { ReproducirMuestras(muestras); });
}

// Listens again to the same word, clearing its colours first. The old turn's number is replaced,
// and a new end of turn will be judged and recorded as a separate attempt.
void CAprendizajeDlg::Repetir() {
  if (!listo) return;
  PararSonido();
  juzgado = false;
  palabra->Poner(practica.Elementos()[std::size_t(actual)].texto, nullptr);
  PonerMensaje("Repite.");
  turnoActual = practica.Escuchar(actual, false);
}

void CAprendizajeDlg::Siguiente() {
  if (!listo) return;
  PararSonido();
  practica.Detener();
  // Wraps round after the last word: with 3 elements, index 2 gives (2 + 1) % 3 = 0. The listo
  // check above keeps this from running when the start failed.
  Mostrar((actual + 1) % int(practica.Elementos().size()));
}

}  // namespace quorvel
