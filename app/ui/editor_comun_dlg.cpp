/*
 * Each question opens a modal dialog on the stack over padre, and its result code becomes the
 * answer. For the entry, picture and cell questions, true means the caller's variables now hold
 * what the user accepted. AbrirEditorEscena reports nothing back, so its caller has to look at the
 * stored content itself.
 */
#include "editor_comun_dlg.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "anadir_respuesta_dlg.h"
#include "editor_accion_objeto_dlg.h"
#include "editor_escenas_dlg.h"
#include "editor_escenas_dorvik_dlg.h"
#include "texto1252.h"
#include "texto_wx.h"

namespace quorvel {

const char *const kFiltroImagenes =
    "Archivos de Imagen soportados(*.bmp;*.gif;*.jpg;*.png)|*.bmp;*.gif;*.jpg;*.png|"
    "Mapa de bits (*.bmp)|*.bmp|Archivos GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png";

bool CInteraccionWx::PedirEntrada(const std::string &tipo, std::string &texto, std::string &valor) {
  CAnadirRespuestaDlg d(padre, tipo, texto, valor);
  // Leaving before the assignments keeps the caller's texto and valor as they were on Cancel.
  if (d.ShowModal() != wxID_OK) return false;
  texto = d.Texto();
  valor = d.Valor();
  return true;
}

bool CInteraccionWx::Confirmar(const std::string &pregunta) {
  wxMessageDialog d(padre, De1252(EnvolverTexto(pregunta, 72)), De1252("Confirmaci\xF3n"),
                    wxYES_NO | wxICON_QUESTION);
  d.SetYesNoLabels(De1252("S\xED"), "No");
  // Any result other than Yes counts as a refusal.
  return d.ShowModal() == wxID_YES;
}

bool CInteraccionWx::ElegirImagen(std::string &ruta) {
  wxFileDialog d(padre, "Elegir Imagen", wxEmptyString, wxEmptyString, kFiltroImagenes,
                 wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (d.ShowModal() != wxID_OK) return false;
  // The path as the file system spells it, so that the copy finds the file.
  ruta = std::string(d.GetPath().fn_str());
  // An empty path counts as no choice; unlike on Cancel, ruta has already been overwritten here.
  return !ruta.empty();
}

bool CInteraccionWx::EditarCelda(const std::string &carpetaTema, const std::string &idEscena,
                                 DatosCelda &celda) {
  CEditorAccionObjetoDlg d(padre, celda.tipo, celda.mensaje, carpetaTema, idEscena);
  if (d.ShowModal() != wxID_OK) return false;
  celda = {d.Tipo(), d.Mensaje()};
  return true;
}

void CInteraccionWx::AbrirEditorEscena(const std::string &juego, const std::string &tema,
                                       const std::string &idEscena, bool esNueva) {
  // Dorvik has its own window; any other name goes to the shared one, which needs the game passed
  // on. Neither gets a ui, so each asks its questions over itself, not over padre.
  if (juego == "Dorvik") {
    CEditorEscenasDorvikDlg d(padre, tema, idEscena, esNueva);
    d.ShowModal();
  } else {
    CEditorEscenasDlg d(padre, juego, tema, idEscena, esNueva);
    d.ShowModal();
  }
}

}  // namespace quorvel
