// The installer's window: a thin wx view over ControladorBrontal.
#ifndef BRONTAL_DLG_H
#define BRONTAL_DLG_H

#include <wx/wx.h>

#include <memory>
#include <thread>

#include "instalador.h"

class CBrontalDlg : public wxDialog, public brontal::VistaBrontal {
 public:
  // `respuestaAutomatica`: boxes are not shown but answered at once, and every box, every set
  // of lines shown and the way the dialog closes are written to standard output (for tests
  // and unattended runs; see README.md).
  // `captura`: when not empty, a picture of the window as it stands at the end of the sequence
  // is saved there (PNG), for the documentation.
  CBrontalDlg(std::unique_ptr<brontal::Ejecutor> ejecutor, bool respuestaAutomatica,
              const wxString &captura = wxString());
  ~CBrontalDlg() override;

  // brontal::VistaBrontal
  void MostrarValores(const std::string &lineaTTS, const std::string &lineaSAPI,
                      const std::string &lineaFinal) override;
  void IniciarTemporizador(int id, int ms) override;
  void PararTemporizador(int id) override;
  void EjecutarPrograma(int id, const std::string &programa) override;
  void CajaError(const std::string &titulo, const std::string &texto) override;
  void CajaAviso(const std::string &titulo, const std::string &texto) override;
  void Cerrar(bool correcto) override;

 private:
  void OnTimer(wxTimerEvent &evento);
  void OnProgramaTerminado(wxThreadEvent &evento);
  void OnClose(wxCloseEvent &evento);
  void OnCancelar(wxCommandEvent &evento);
  void Registrar(const wxString &linea);
  void Capturar();

  std::unique_ptr<brontal::Ejecutor> ejecutor_;
  bool respuestaAutomatica_;
  brontal::ControladorBrontal controlador_;
  wxIcon icono_;
  wxStaticText *lineaTTS_ = nullptr;    // static 1000
  wxStaticText *lineaSAPI_ = nullptr;   // static 1001
  wxStaticText *lineaFinal_ = nullptr;  // static 1002
  wxTimer temporizadores_[3];           // timers 1, 2 and 3
  std::thread trabajador_;              // waits for the running setup program
  wxString captura_;
};

#endif
