#include "juego_dorvik.h"

#include <algorithm>

#include "reconocedor.h"
#include "tabla_accion_objeto.h"
#include "temas.h"
#include "texto1252.h"
#include "troceador.h"
#include "voz.h"

namespace quorvel {

namespace {

// The entries longest first (equal lengths keep the scene's order).
std::vector<std::string> PorLongitud(const std::vector<std::string> &v) {
  std::vector<std::string> r = v;
  std::stable_sort(r.begin(), r.end(),
                   [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
  return r;
}

}  // namespace

std::string MensajeEscenaDorvikIncompleta(std::string_view id) {
  return "Falta alg\xFAn par\xE1metro de la escena " + std::string(id) + ". No se cargar\xE1 el juego";
}

std::string MensajeEscenaSinGramatica(std::string_view id) {
  return "La escena " + std::string(id) +
         " no est\xE1 en la lista de escenas del tema, as\xED que no se puede escuchar en ella.";
}

std::pair<std::string, std::string> SepararOrden(const CEscena &escena, std::string_view frase) {
  const std::string limpia = SinRelleno(frase);
  const std::vector<std::string> objetos = PorLongitud(escena.Objetos());
  std::optional<std::pair<std::string, std::string>> parcial;
  for (const std::string &accion : PorLongitud(escena.Acciones())) {
    if (accion.empty() || limpia.size() <= accion.size() + 1 || limpia[accion.size()] != ' ' ||
        !IgualesSinMayusculas(std::string_view(limpia).substr(0, accion.size()), accion))
      continue;
    const std::string resto = limpia.substr(accion.size() + 1);
    for (const std::string &objeto : objetos)
      if (IgualesSinMayusculas(resto, objeto)) return {accion, objeto};
    if (!parcial) parcial.emplace(accion, resto);
  }
  if (parcial) return *parcial;
  CTroceador troceador(limpia);
  std::string accion = troceador.SiguienteTrozo();
  std::string objeto = troceador.SiguienteTrozo();
  return {accion, objeto};
}

CJuegoDorvik::CJuegoDorvik(std::string t, CMotorJuego &m, CVistaDorvik &v)
    : tema(std::move(t)),
      motor(m),
      vista(v),
      planteamientoVisible([](const std::string &modo) { return PlanteamientoVisible(modo); }) {}

void CJuegoDorvik::PonerPlanteamientoVisible(std::function<bool(const std::string &)> regla) {
  planteamientoVisible = std::move(regla);
}

std::string CJuegoDorvik::RutaEscena(std::string_view id) const {
  return "Temas\\Dorvik\\" + tema + "\\" + std::string(id);
}

void CJuegoDorvik::Refrescar() {
  pantalla.textoMensaje = Mayusculas1252(textoMensaje);
  vista.Refrescar(pantalla);
}

void CJuegoDorvik::Empezar(std::vector<std::string> escenas) {
  listaEscenas = std::move(escenas);
  pantalla.accionesVisibles = pantalla.objetosVisibles = true;
  CargarYMostrar("inicial");
}

void CJuegoDorvik::CargarYMostrar(const std::string &id) {
  CEscena escena;
  // The id comes from a content file: one that is not a safe name is refused before it can
  // name a path outside the theme (it then counts as a missing scene).
  if (NombreSeguro(id))
    escena.Cargar(RutaEscena(id) + ".scn", "Images\\");
  else
    vista.Mensaje(MensajeNombreNoValido(id), "Error");
  MostrarEscena(escena);
}

void CJuegoDorvik::MostrarEscena(const CEscena &escena) {
  if (cerrado) return;
  const bool esFinal = escena.Id() == kIdCierre;
  if (!esFinal && (escena.NumAcciones() == 0 || escena.Planteamiento().empty())) {
    motor.DetenerHilo();
    vista.Mensaje(MensajeEscenaDorvikIncompleta(escena.Id()), kTituloEscenaIncompleta);
    cerrado = true;
    vista.Cerrar();
    return;
  }
  escenaActual = escena;
  pantalla.acciones.fill({});
  pantalla.objetos.fill({});
  textoMensaje = escena.Planteamiento();
  pantalla.mensajeVisible = true;
  if (esFinal) {
    motor.DetenerHilo();
    pantalla.cierre = true;
    pantalla.imagen = escena.Imagen();
    Refrescar();
    return;  // the game has ended; the player leaves with "Salir"
  }

  // The grammar of this scene: the last entry of the list with its id. Grammars of the scenes
  // visited before stay on.
  conGramatica = false;
  bool enLista = false;
  for (int i = static_cast<int>(listaEscenas.size()) - 1; i >= 0; --i) {
    if (listaEscenas[i] == escena.Id()) {
      indiceEscena = i;
      enLista = true;
      // False only when the recogniser could not start (the user has been told already).
      conGramatica = motor.ActivarGramatica(i, false);
      break;
    }
  }
  modoPlant = escena.ModoPlant();
  pantalla.mensajeVisible = planteamientoVisible(modoPlant);
  for (int i = 0; i < kEtiquetasAcciones && i < escena.NumAcciones(); ++i)
    pantalla.acciones[i] = Mayusculas1252(escena.Accion(i));
  for (int i = 0; i < kEtiquetasObjetos - 1 && i < escena.NumObjetos(); ++i)
    pantalla.objetos[i] = Mayusculas1252(escena.Objeto(i));
  if (escena.NumObjetos() > kEtiquetasObjetos - 1) pantalla.objetos[kEtiquetasObjetos - 1] = "...";
  pantalla.imagen = "Images\\" + escena.ImagenRel();
  pantalla.luz = Luz::Roja;
  Refrescar();
  if (!enLista) {
    // Listening with another scene's grammar would answer commands of that scene here.
    motor.DetenerHilo();
    vista.Mensaje(MensajeEscenaSinGramatica(escena.Id()), "Error");
    return;
  }
  Escuchar();
}

void CJuegoDorvik::Escuchar() {
  if (!conGramatica || pantalla.cierre || cerrado) return;
  if (observadorTurno) observadorTurno();
  PeticionTurno p;
  p.gramatica = indiceEscena;
  p.texto = textoMensaje;
  p.modoPlant = modoPlant;
  p.esperaTrasHablarMs = 1000;
  motor.IniciarTurno(std::move(p));
}

void CJuegoDorvik::CambioDeLuz(int turno, Luz luz) {
  if (!motor.TurnoVigente(turno) || pantalla.cierre || cerrado) return;
  pantalla.luz = luz;
  vista.Refrescar(pantalla);
}

void CJuegoDorvik::FinDeTurno(const FinTurno &fin) {
  if (!motor.TurnoVigente(fin.turno) || pantalla.cierre || cerrado) return;
  pantalla.luz = Luz::Roja;
  if (!fin.valido) {
    Refrescar();
    if (!escuchaFallida) vista.Mensaje(kMensajeFalloEscucha, "Error");
    escuchaFallida = true;
    return;
  }
  switch (motor.Juzgar(fin.frase)) {
    case Juicio::SinRespuesta:
      textoMensaje = kNoHeEntendido;
      // A verifier that could not check the sentence says so once; nothing is heard meanwhile.
      if (const std::string aviso = motor.AvisoPendiente(); !aviso.empty())
        vista.Mensaje(aviso, "Error");
      break;
    case Juicio::Rechazada:
      textoMensaje = kNoMeSirve;
      break;
    case Juicio::Aceptada: {
      const auto [accion, objeto] = SepararOrden(escenaActual, fin.frase);
      ResultadoAccionObjeto r;
      if (NombreSeguro(escenaActual.Id()))
        r = BuscarAccionObjeto(RutaEscena(escenaActual.Id()), accion, objeto);
      if (IgualesSinMayusculasAscii(r.tipo, kTipoCambio)) {
        CargarYMostrar(r.mensaje);
        return;
      }
      textoMensaje = r.mensaje;  // empty for a pair that is not in the table
      break;
    }
  }
  Refrescar();
  Escuchar();
}

void CJuegoDorvik::ErrorDeTurno(int turno, const std::string &texto, const std::string &titulo) {
  if (!motor.TurnoVigente(turno) || cerrado) return;
  vista.Mensaje(texto, titulo);
}

void CJuegoDorvik::Acciones() {
  pantalla.accionesVisibles = !pantalla.accionesVisibles;
  vista.Refrescar(pantalla);
}

void CJuegoDorvik::Objetos() {
  pantalla.objetosVisibles = !pantalla.objetosVisibles;
  vista.Refrescar(pantalla);
}

void CJuegoDorvik::Objetivo() {
  CEscena inicial;
  inicial.Cargar(RutaEscena("inicial") + ".scn", "Images\\");
  // Nothing is heard behind the box: the turn stops, and a new one (the scene's text said
  // again) starts when the box is closed.
  motor.DetenerHilo();
  vista.Mensaje(inicial.Planteamiento(), kTituloObjetivo);
  if (!escuchaFallida) Escuchar();
}

}  // namespace quorvel
