/*
 * Keeps one scene's state while it is edited and writes it out once it is complete. Iniciar resets
 * the members and reads an existing scene, then Inicializar fills the fields to show and records a
 * fingerprint of them. The handlers change the entries inside escena, while name, picture, mode
 * and prompt live in separate members that are laid over a copy when the whole scene is needed.
 * Comparing the current fingerprint with the recorded one decides whether closing asks first, so
 * Inicializar has to run after Iniciar and before any edit.
 */
#include "editor_escenas.h"

#include "analizador_respuestas.h"
#include "temas.h"

namespace quorvel {

void CEditorEscenas::Iniciar(const std::string &juegoElegido, const std::string &tema,
                             const std::string &nombreEscena, bool nueva) {
  carpetaTema = "Temas\\" + juegoElegido + "\\" + tema;
  juego = juegoElegido;
  esNueva = nueva ? 1 : 0;
  escena = CEscena();
  nombre.clear();
  planteamiento.clear();
  imagenRel.clear();
  modo = kModoPorDefecto;
  // A new scene stops here with blank fields. For an existing one only the name, scene and picture
  // are set below; mode and prompt wait for Inicializar.
  if (nueva) return;
  nombre = nombreEscena;
  escena = LeerEscenaEditada(carpetaTema, nombreEscena);
  imagenRel = escena.ImagenRel();
}

void CEditorEscenas::Inicializar() {
  tituloLista = EsPemoxa() ? "Lista de Atributos:Valor" : "Lista de Respuestas:";
  if (!esNueva) {
    // A mode the buttons cannot show starts as the usual one, so one button is always chosen.
    modo = IndiceDeModoPlant(escena.ModoPlant());
    if (modo < 0) modo = kModoPorDefecto;
    planteamiento = escena.Planteamiento();
  }
  // Taken after the mode was normalised, so replacing a mode the buttons cannot show does not
  // count as a change by the user.
  huellaGuardada = Huella();
}

// One field per line, then one line per entry with a tab before its value, so the order of the
// entries counts too. Name e1, picture p.bmp, mode 0, prompt Hola and the pair color/rojo give the
// lines e1, p.bmp, 0, Hola and color, tab, rojo.
std::string CEditorEscenas::Huella() const {
  std::string h = nombre + '\n' + imagenRel + '\n' + std::to_string(modo) + '\n' + planteamiento;
  for (int i = 0; i < escena.NumAcciones(); ++i) h += '\n' + escena.Accion(i) + '\t' + escena.Valor(i);
  return h;
}

bool CEditorEscenas::HayCambios() const { return Huella() != huellaGuardada; }

bool CEditorEscenas::PuedeCerrar(CInteraccionEditor &ui) {
  return !HayCambios() || ui.Confirmar(kCerrarSinGuardar);
}

// Starts from a copy so that the entries come along; escena itself keeps the name, mode and prompt
// it was read with, which may be out of date during editing.
CEscena CEditorEscenas::EscenaEditada() const {
  CEscena e = escena;
  e.PonerId(nombre);
  e.PonerImagenRel(imagenRel);
  e.PonerModoPlant(ModoPlantDeIndice(modo));
  e.PonerPlanteamiento(planteamiento);
  return e;
}

std::string CEditorEscenas::RutaImagenMostrada() const {
  return imagenRel.empty() ? std::string() : "Images\\" + imagenRel;
}

// Line i is entry i, which lets the handlers use the selected line directly as an index.
std::vector<std::string> CEditorEscenas::LineasLista() const {
  std::vector<std::string> lineas;
  for (int i = 0; i < escena.NumAcciones(); ++i)
    lineas.push_back(EsPemoxa() ? escena.Accion(i) + ": " + escena.Valor(i) : escena.Accion(i));
  return lineas;
}

// Both strings are passed in and out, so a refused entry is offered again as typed. They may be
// altered even when the user cancels, which is why callers pass scratch members and copy them into
// the scene only on true.
bool CEditorEscenas::PedirEntradaValida(CInteraccionEditor &ui, std::string &texto,
                                        std::string &valor) {
  // The answers and the values become words of the game's grammar.
  while (ui.PedirEntrada(juego, texto, valor)) {
    if (ComprobarEntrada(texto) && (!EsPemoxa() || ComprobarEntrada(valor))) return true;
  }
  return false;
}

bool CEditorEscenas::Anadir(CInteraccionEditor &ui) {
  // Tested before the prompt so that nobody types an entry that cannot be added.
  if (escena.NumAcciones() >= kMaxEntradasEscena) {
    // The literal is split after \xF1 because a hex escape takes every hex digit that follows, and
    // the a and d of "adir" would be read as part of it.
    Avisar("Una escena admite como m\xE1ximo 20 entradas: borra alguna antes de a\xF1" "adir otra.",
           kTituloInformacion);
    return false;
  }
  nuevaRespuesta.clear();
  nuevoValor.clear();
  if (!PedirEntradaValida(ui, nuevaRespuesta, nuevoValor)) return false;
  return escena.AgregarAccion(nuevaRespuesta, EsPemoxa() ? nuevoValor : std::string());
}

bool CEditorEscenas::Editar(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumAcciones()) return false;
  nuevaRespuesta = escena.Accion(sel);
  nuevoValor = EsPemoxa() ? escena.Valor(sel) : std::string();
  if (!PedirEntradaValida(ui, nuevaRespuesta, nuevoValor)) return false;
  escena.PonerAccion(sel, nuevaRespuesta);
  if (EsPemoxa()) escena.PonerValor(sel, nuevoValor);
  return true;
}

bool CEditorEscenas::Borrar(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumAcciones()) return false;
  if (!ui.Confirmar("\xBFSeguro que quieres borrar la respuesta seleccionada?")) return false;
  escena.EliminarAccion(sel);
  return true;
}

bool CEditorEscenas::ElegirImagen(CInteraccionEditor &ui) {
  return ElegirImagenEscena(ui, imagenRel, rutaImagenOrigen);
}

// All checks come before the first write, so a refused scene leaves the disk as it was.
bool CEditorEscenas::Guardar() {
  if (!ComprobarNombreEscena(carpetaTema, nombre, esNueva, kTituloError)) return false;
  // The prompt is spoken, and its words lead the accepted answers in the grammar.
  if (!ComprobarTexto(planteamiento, true)) return false;
  const std::string falta = QueFaltaEnEscena(juego, EscenaEditada());
  if (!falta.empty()) {
    Avisar("Para guardar la escena falta " + falta + ".", kTituloError);
    return false;
  }
  try {
    if (esNueva) AsegurarListaEscenas(carpetaTema);
    const bool guardada =
        EsPemoxa() ? GuardarEscenaPemoxa(carpetaTema, nombre, imagenRel, modo, planteamiento,
                                         escena.NumAcciones(), escena.Acciones(),
                                         escena.Valores(), esNueva != 0)
                   : GuardarEscenaTruvali(carpetaTema, nombre, imagenRel, modo, planteamiento,
                                          escena.NumAcciones(), escena.Acciones(), esNueva != 0);
    // The fingerprint moves only after a successful write; after a failure the edits still count
    // as unsaved and PuedeCerrar keeps asking.
    if (guardada) huellaGuardada = Huella();
    return guardada;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
}

void CEditorEscenas::MostrarPosibilidades(int sel) {
  if (!PosibilidadesVisible() || sel < 0 || sel >= escena.NumAcciones()) return;
  // Built anew from escena on each call, so it sees entries that have not been saved yet.
  CAnalizadorRespuestas analizador(escena);
  Avisar(analizador.Posibilidades(sel), "Opciones");
}

}  // namespace quorvel
