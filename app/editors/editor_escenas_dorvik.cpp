/*
 * Holds the logic of two editors: one for a Dorvik scene with its actions, objects and table of
 * replies, and one that works out the type and message of a single cell. In the scene editor,
 * Iniciar reads the scene and Inicializar loads the table and records the fingerprint used to
 * detect changes. Each handler then updates the list in escena and the table together: additions
 * extend the table, renames relabel cells in place, and deletions rebuild it by looking up the old
 * texts. That lookup works only while the texts in the cells equal those in the lists.
 */
#include "editor_escenas_dorvik.h"

#include "listas.h"
#include "pares.h"
#include "temas.h"

namespace quorvel {

namespace {

// Stored in the cell as its message and compared by exact text in
// CEditorAccionObjeto::Inicializar. If the wording changes, cells saved with the old one open as
// custom messages.
constexpr const char *kNoPuedesHacerEso = "No puedes hacer eso";

// The reply given to any pair nobody has edited; the cell editor opens it as option 0.
CeldaAccionObjeto CeldaNueva(const std::string &accion, const std::string &objeto) {
  return {accion, objeto, kTipoMensaje, kMensajeNoPasaNada};
}

// The index of the last cell holding exactly this action and object, or -1.
int UltimaCelda(const std::vector<CeldaAccionObjeto> &tabla, const std::string &accion,
                const std::string &objeto) {
  int hallada = -1;
  // Runs to the end without a break so that the last match wins. Two actions with the same text
  // give several matching cells: with matches at 1 and 4 the result is 4.
  for (std::size_t k = 0; k < tabla.size(); ++k)
    if (tabla[k].accion == accion && tabla[k].objeto == objeto) hallada = static_cast<int>(k);
  return hallada;
}

}  // namespace

void CEditorEscenasDorvik::Iniciar(const std::string &tema, const std::string &nombreEscena,
                                   bool nueva) {
  carpetaTema = "Temas\\Dorvik\\" + tema;
  esNueva = nueva ? 1 : 0;
  escena = CEscena();
  // Cleared here because CargarDelDisco returns at once for a new scene and would leave the cells
  // of the scene edited before.
  tabla.clear();
  numCeldas = 0;
  nombre.clear();
  planteamiento.clear();
  imagenRel.clear();
  modo = kModoPorDefecto;
  if (nueva) return;
  nombre = nombreEscena;
  escena = LeerEscenaEditada(carpetaTema, nombreEscena);
  imagenRel = escena.ImagenRel();
}

// The fingerprint follows the load, so default cells added for pairs the file lacked are part of
// the starting state and closing straight away asks nothing.
void CEditorEscenasDorvik::Inicializar() {
  CargarDelDisco();
  huellaGuardada = Huella();
}

// The prefixes a, o and c keep the lists apart: without them, an entry moved from the end of the
// actions to the start of the objects could leave the same string. Action abrir and object puerta
// give the lines "a abrir" and "o puerta", followed by their cell.
std::string CEditorEscenasDorvik::Huella() const {
  std::string h = nombre + '\n' + imagenRel + '\n' + std::to_string(modo) + '\n' + planteamiento;
  for (const auto &a : escena.Acciones()) h += "\na " + a;
  for (const auto &o : escena.Objetos()) h += "\no " + o;
  for (const auto &c : tabla) h += "\nc " + c.accion + '\t' + c.objeto + '\t' + c.tipo + '\t' + c.mensaje;
  return h;
}

bool CEditorEscenasDorvik::HayCambios() const { return Huella() != huellaGuardada; }

bool CEditorEscenasDorvik::PuedeCerrar(CInteraccionEditor &ui) {
  return !HayCambios() || ui.Confirmar(kCerrarSinGuardar);
}

void CEditorEscenasDorvik::CargarDelDisco() {
  if (esNueva) return;
  // A mode the buttons cannot show starts as the usual one, so one button is always chosen.
  modo = IndiceDeModoPlant(escena.ModoPlant());
  if (modo < 0) modo = kModoPorDefecto;
  planteamiento = escena.Planteamiento();
  const int na = escena.NumAcciones(), no = escena.NumObjetos();
  numCeldas = na * no;
  // Starts with blank cells, which the loop at the end recognises as unfilled. Two actions and
  // three objects make 6 of them.
  tabla.assign(static_cast<std::size_t>(numCeldas), CeldaAccionObjeto());
  // The name becomes part of a file path, so one that NombreSeguro refuses is not used for
  // reading; the table then gets default cells throughout.
  if (numCeldas > 0 && NombreSeguro(nombre)) {
    std::vector<CeldaAccionObjeto> leida =
        LeerTablaAccionObjeto(carpetaTema + "\\" + nombre, numCeldas);
    // A single cell with this marker as its action and no object means that the table has to be
    // created, and the blank table is kept. The test on the object tells the marker from a real
    // cell of a scene with one action and one object.
    if (leida.size() == 1 && leida[0].accion == kNecesarioCrear && leida[0].objeto.empty()) {
      Avisar("Se proceder\xE1 a crear el archivo de acciones", kTituloAplicacion);
    } else {
      // Makes the size match the lists whatever the file held. If 4 cells are read where 2 x 3 are
      // expected, cells 4 and 5 become blank and are filled below as pairs (1, 1) and (1, 2);
      // surplus cells are cut off.
      leida.resize(static_cast<std::size_t>(numCeldas));
      tabla = std::move(leida);
    }
  }
  // Every pair has its cell before anything is edited or saved: pairs the file did not hold
  // get what the editor gives any new cell.
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < no; ++j) {
      CeldaAccionObjeto &c = tabla[static_cast<std::size_t>(i * no + j)];
      // Only a wholly blank cell is replaced; one with any field set stays as it was read.
      if (c.accion.empty() && c.objeto.empty() && c.tipo.empty() && c.mensaje.empty())
        c = CeldaNueva(escena.Accion(i), escena.Objeto(j));
    }
}

std::string CEditorEscenasDorvik::RutaImagenMostrada() const {
  return imagenRel.empty() ? std::string() : "Images\\" + imagenRel;
}

// The noun in que completes the message, so actions and objects share one limit and one text.
// Callers test it before prompting.
bool CEditorEscenasDorvik::PuedeAnadir(int cuenta, const char *que) {
  if (cuenta >= kMaxEntradasEscena) {
    Avisar(std::string("Una escena admite como m\xE1ximo 20 ") + que +
               ": borra alguna antes de a\xF1" "adir otra.",
           kTituloInformacion);
    return false;
  }
  return true;
}

// Callers pass "Dorvik1" for an action and "Dorvik2" for an object. valor exists only because
// PedirEntrada needs a third argument, and it is dropped.
bool CEditorEscenasDorvik::PedirEntradaValida(CInteraccionEditor &ui, const std::string &tipo,
                                              std::string &texto) {
  // Actions and objects are the words of the game's commands.
  std::string valor;
  while (ui.PedirEntrada(tipo, texto, valor))
    if (ComprobarEntrada(texto)) return true;
  return false;
}

bool CEditorEscenasDorvik::AnadirAccion(CInteraccionEditor &ui) {
  if (!PuedeAnadir(escena.NumAcciones(), "acciones")) return false;
  nuevaEntrada.clear();
  if (!PedirEntradaValida(ui, "Dorvik1", nuevaEntrada)) return false;
  // An addition the scene refuses must return before the table grows, or the two would no longer
  // match.
  if (!escena.AgregarAccion(nuevaEntrada)) return false;
  // One more row at the end: the new action with every object.
  for (int j = 0; j < escena.NumObjetos(); ++j)
    tabla.push_back(CeldaNueva(nuevaEntrada, escena.Objeto(j)));
  // Rows lie one after another, so appending moves no existing cell: with 2 actions and 3 objects
  // the new action has index 2 and its cells are 6, 7 and 8. With no objects nothing is added.
  numCeldas += escena.NumObjetos();
  return true;
}

bool CEditorEscenasDorvik::AnadirObjeto(CInteraccionEditor &ui) {
  if (!PuedeAnadir(escena.NumObjetos(), "objetos")) return false;
  nuevaEntrada.clear();
  if (!PedirEntradaValida(ui, "Dorvik2", nuevaEntrada)) return false;
  // Read before AgregarObjeto, because the old table is still laid out with this width when its
  // cells are copied below.
  const int viejos = escena.NumObjetos();
  if (!escena.AgregarObjeto(nuevaEntrada)) return false;
  // One more column: every row keeps its cells and gains the new object's.
  std::vector<CeldaAccionObjeto> nueva;
  nueva.reserve(tabla.size() + static_cast<std::size_t>(escena.NumAcciones()));
  for (int i = 0; i < escena.NumAcciones(); ++i) {
    // Each row after the first shifts, so the table is built anew. Going from 3 to 4 objects, cell
    // (0, 3) takes position 3 and the old cell (1, 0) moves from 3 to 4.
    for (int j = 0; j < viejos; ++j) nueva.push_back(tabla[static_cast<std::size_t>(i * viejos + j)]);
    nueva.push_back(CeldaNueva(escena.Accion(i), nuevaEntrada));
  }
  tabla = std::move(nueva);
  numCeldas += escena.NumAcciones();
  return true;
}

bool CEditorEscenasDorvik::EditarAccion(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumAcciones()) return false;
  nuevaEntrada = escena.Accion(sel);
  if (!PedirEntradaValida(ui, "Dorvik1", nuevaEntrada)) return false;
  escena.PonerAccion(sel, nuevaEntrada);
  const int no = escena.NumObjetos();
  // Relabels the row by position, so its types and messages survive the rename. With 3 objects,
  // row 1 is cells 3 to 5. Leaving the old text here would make later lookups by text miss these
  // cells.
  for (int j = 0; j < no; ++j) tabla[static_cast<std::size_t>(sel * no + j)].accion = nuevaEntrada;
  return true;
}

bool CEditorEscenasDorvik::EditarObjeto(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumObjetos()) return false;
  nuevaEntrada = escena.Objeto(sel);
  if (!PedirEntradaValida(ui, "Dorvik2", nuevaEntrada)) return false;
  escena.PonerObjeto(sel, nuevaEntrada);
  const int no = escena.NumObjetos();
  // A column is one cell per row, no positions apart: object 2 of 3 in a scene with two actions is
  // cells 2 and 5.
  for (int i = 0; i < escena.NumAcciones(); ++i)
    tabla[static_cast<std::size_t>(i * no + sel)].objeto = nuevaEntrada;
  return true;
}

// Call it after the entry has left escena and while tabla still holds the old cells. Positions no
// longer agree at that point, so each remaining pair finds its old cell by text; a pair without
// one keeps the default reply.
void CEditorEscenasDorvik::ReconstruirTabla() {
  const int na = escena.NumAcciones(), no = escena.NumObjetos();
  std::vector<CeldaAccionObjeto> nueva;
  nueva.reserve(static_cast<std::size_t>(na * no));
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < no; ++j) {
      CeldaAccionObjeto c = CeldaNueva(escena.Accion(i), escena.Objeto(j));
      const int k = UltimaCelda(tabla, c.accion, c.objeto);
      if (k >= 0) {
        c.tipo = tabla[static_cast<std::size_t>(k)].tipo;
        c.mensaje = tabla[static_cast<std::size_t>(k)].mensaje;
      }
      nueva.push_back(std::move(c));
    }
  tabla = std::move(nueva);
  numCeldas = na * no;
}

bool CEditorEscenasDorvik::BorrarAccion(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumAcciones()) return false;
  if (!ui.Confirmar("\xBFSeguro que quieres borrar la acci\xF3n seleccionada?")) return false;
  // The list must shrink first, since ReconstruirTabla takes the new dimensions from it. Deleting
  // the last action leaves an empty table.
  escena.EliminarAccion(sel);
  ReconstruirTabla();
  return true;
}

bool CEditorEscenasDorvik::BorrarObjeto(CInteraccionEditor &ui, int sel) {
  if (sel < 0 || sel >= escena.NumObjetos()) return false;
  if (!ui.Confirmar("\xBFSeguro que quieres borrar el objeto seleccionado?")) return false;
  escena.EliminarObjeto(sel);
  ReconstruirTabla();
  return true;
}

// The dialog works on a copy of the cell's type and message, so cancelling it or failing a text
// check leaves the table untouched.
bool CEditorEscenasDorvik::EditarCelda(CInteraccionEditor &ui, int selAccion, int selObjeto) {
  if (selAccion < 0 || selAccion >= escena.NumAcciones() || selObjeto < 0 ||
      selObjeto >= escena.NumObjetos())
    return false;
  const std::string accion = escena.Accion(selAccion), objeto = escena.Objeto(selObjeto);
  DatosCelda datos;
  const int k = UltimaCelda(tabla, accion, objeto);
  if (k >= 0) datos = {tabla[static_cast<std::size_t>(k)].tipo, tabla[static_cast<std::size_t>(k)].mensaje};
  if (!ui.EditarCelda(carpetaTema, nombre, datos)) return false;
  if (!ComprobarTexto(datos.tipo, false) || !ComprobarTexto(datos.mensaje, false)) return false;
  // Writes every cell with these texts, not just the one found, so duplicate pairs give the same
  // reply whichever of them is looked up.
  for (auto &c : tabla)
    if (c.accion == accion && c.objeto == objeto) {
      c.tipo = datos.tipo;
      c.mensaje = datos.mensaje;
    }
  return true;
}

bool CEditorEscenasDorvik::ElegirImagen(CInteraccionEditor &ui) {
  return ElegirImagenEscena(ui, imagenRel, rutaImagenOrigen);
}

bool CEditorEscenasDorvik::Guardar() {
  if (!ComprobarNombreEscena(carpetaTema, nombre, esNueva, kTituloAplicacion)) return false;
  if (!ComprobarTexto(planteamiento, true)) return false;
  // The fields go into a copy used only for the completeness check; a refused save leaves escena
  // as it was.
  CEscena editada = escena;
  editada.PonerId(nombre);
  editada.PonerImagenRel(imagenRel);
  editada.PonerModoPlant(ModoPlantDeIndice(modo));
  editada.PonerPlanteamiento(planteamiento);
  const std::string falta = QueFaltaEnEscena("Dorvik", editada);
  if (!falta.empty()) {
    Avisar("Para guardar la escena falta " + falta + ".", kTituloError);
    return false;
  }
  try {
    if (esNueva) AsegurarListaEscenas(carpetaTema);
    // The table first: a scene listed without its table would answer nothing to any command.
    GuardarTablaAccionObjeto(carpetaTema + "\\" + nombre, escena, tabla);
    const bool guardada =
        GuardarEscenaDorvik(carpetaTema, nombre, imagenRel, modo, planteamiento,
                            escena.NumAcciones(), escena.Acciones(), escena.NumObjetos(),
                            escena.Objetos(), esNueva != 0);
    // Only a completed save becomes the new reference for HayCambios.
    if (guardada) huellaGuardada = Huella();
    return guardada;
  } catch (const ErrorArchivo &e) {
    Avisar(MensajeErrorArchivo(e), kTituloError);
    return false;
  }
}

// ---------------------------------------------------------------------------------------------

void CEditorAccionObjeto::Iniciar(std::string tipoCelda, std::string mensajeCelda,
                                  std::string carpeta, std::string id) {
  tipo = std::move(tipoCelda);
  mensaje = std::move(mensajeCelda);
  carpetaTema = std::move(carpeta);
  idEscena = std::move(id);
}

void CEditorAccionObjeto::Inicializar() {
  // The type is tested before the texts because the message of a scene change is a scene id, which
  // must not be taken for a reply.
  if (tipo == kTipoCambio) {
    opcion = 3;
  } else if (mensaje == kMensajeNoPasaNada) {
    opcion = 0;
  } else if (mensaje == kNoPuedesHacerEso) {
    opcion = 1;
  } else {
    opcion = 2;
    mensajePropio = mensaje;
  }
  escenas.clear();
  LeerLista(carpetaTema + "\\escenas.lsc", escenas);
  // Has to come before the search below: the index found there, and the one later passed to
  // Aceptar, refer to this cleaned and sorted order.
  DepurarLista(escenas, true);  // the combo box shows them sorted
  // Stays -1 when the message matches no listed scene, so the combo box starts with nothing
  // chosen.
  escenaSeleccionada = -1;
  for (std::size_t i = 0; i < escenas.size(); ++i)
    if (escenas[i] == mensaje) {
      escenaSeleccionada = static_cast<int>(i);
      break;
    }
}

// Turns the chosen option into the cell's type and message. Every refusal returns before either is
// assigned, so the dialog can stay open with the previous values intact.
bool CEditorAccionObjeto::Aceptar(const std::string &texto, int escenaElegida) {
  switch (opcion) {
    case 0:
      tipo = kTipoMensaje;
      mensaje = kMensajeNoPasaNada;
      return true;
    case 1:
      tipo = kTipoMensaje;
      mensaje = kNoPuedesHacerEso;
      return true;
    case 2:
      if (!ComprobarTexto(texto, false)) return false;
      mensajePropio = texto;
      tipo = kTipoMensaje;
      mensaje = texto;
      return true;
    case 3:
      if (escenaElegida < 0 || escenaElegida >= static_cast<int>(escenas.size())) {
        Avisar("Elige en la lista la escena a la que se pasa.", kTituloError);
        return false;
      }
      escenaSeleccionada = escenaElegida;
      tipo = kTipoCambio;
      // For a scene change the message field carries the id of the target scene instead of a text
      // to say.
      mensaje = escenas[static_cast<std::size_t>(escenaElegida)];
      return true;
    // Reached while opcion is still -1, before Inicializar or ElegirOpcion has set it, or with a
    // number outside 0 to 3.
    default:
      Avisar("Elige una de las opciones.", kTituloError);
      return false;
  }
}

}  // namespace quorvel
