// The installer's sequence: wait, install the voice, wait, install the speech interface, wait,
// close. The dialog is a thin view over ControladorBrontal; everything it shows and every box
// it opens comes from here, so the sequence is tested without a display.
#ifndef BRONTAL_INSTALADOR_H
#define BRONTAL_INSTALADOR_H

#include <string>

#include "ejecutor.h"

namespace brontal {

// Texts of the installer (UTF-8).
namespace textos {
inline constexpr const char *kTitulo = "Brontal";
inline constexpr const char *kCabecera =
    "Instalación de:\n\n\tSintetizador de voz Lernout and Hauspie TTS3000\n\n"
    "\tMicrosoft Speech API 4.0 (SAPI 4.0a)";
inline constexpr const char *kInstalandoTTS = "Instalando Lernout and Hauspie TTS3000";
inline constexpr const char *kTTSCorrecto =
    "Lernout and Hauspie TTS3000 se ha instalado correctamente";
inline constexpr const char *kTTSFallo =
    "Lernout and Hauspie TTS3000 no se ha instalado correctamente";
inline constexpr const char *kInstalandoSAPI = "Instalando Microsoft Speech API 4.0";
inline constexpr const char *kSAPICorrecto = "Microsoft Speech API 4.0 se ha instalado correctamente";
inline constexpr const char *kSAPIFallo = "Microsoft Speech API 4.0 no se ha instalado correctamente";
inline constexpr const char *kFinalCorrecto =
    "La instalación del sintetizador de voz terminó correctamente";
inline constexpr const char *kFinalFallo = "El sintetizador de voz no pudo instalarse";
inline constexpr const char *kTituloError = "Error en la instalación";
inline constexpr const char *kErrorTTS =
    "No se ha podido instalar el sintetizador de voz L&H TTS3000.\n"
    "La aplicación no podrá sintetizar voz.";
inline constexpr const char *kErrorSAPI =
    "No se ha podido instalar Microsoft Speech API SAPI 4.0.\n"
    "La aplicación no podrá sintetizar voz.";
inline constexpr const char *kTituloAviso = "Error en la instalación del sintetizador de voz";
inline constexpr const char *kAviso =
    "El sintetizador de voz no se instaló correctamente.\n"
    "La aplicación no podrá sintetizar voz";
}  // namespace textos

// The two setup programs, run one after the other from the working directory.
inline constexpr const char *kProgramaTTS = "lhttsspe.exe";
inline constexpr const char *kProgramaSAPI = "spchapi.exe";

// Every wait of the sequence lasts this long.
inline constexpr int kEsperaMs = 2000;

// What the controller asks of its window.
class VistaBrontal {
 public:
  virtual ~VistaBrontal() = default;
  // Shows the three lines and repaints the window at once.
  virtual void MostrarValores(const std::string &lineaTTS, const std::string &lineaSAPI,
                              const std::string &lineaFinal) = 0;
  virtual void IniciarTemporizador(int id, int ms) = 0;
  virtual void PararTemporizador(int id) = 0;
  // Runs the program without blocking the window; when it ends, the view calls
  // ControladorBrontal::ProgramaTerminado with the same id from the window thread.
  virtual void EjecutarPrograma(int id, const std::string &programa) = 0;
  // Modal boxes: an error box and a warning box.
  virtual void CajaError(const std::string &titulo, const std::string &texto) = 0;
  virtual void CajaAviso(const std::string &titulo, const std::string &texto) = 0;
  // Ends the dialog: with OK when `correcto`, with Cancel otherwise.
  virtual void Cerrar(bool correcto) = 0;
};

class ControladorBrontal {
 public:
  enum class Estado {
    esperando1,
    instalando_voz,
    esperando2,
    instalando_sapi,
    esperando3,
    cerrado,
  };

  explicit ControladorBrontal(VistaBrontal &vista) : vista_(vista) {}

  // Dialog initialisation: first line, values shown, timer 1.
  void Inicializar();

  // A timer fired. False for an id the sequence does not know or does not expect now (the
  // window gives it its default handling).
  bool Temporizador(int id);

  // The program started by timer `id` ended (or could not start).
  void ProgramaTerminado(int id, const ResultadoPrograma &resultado);

  // True while a setup program runs: the window must not close then.
  bool Ocupado() const { return estado_ == Estado::instalando_voz || estado_ == Estado::instalando_sapi; }

  Estado estado() const { return estado_; }
  bool correcto() const { return correcto_; }
  const std::string &lineaTTS() const { return lineaTTS_; }
  const std::string &lineaSAPI() const { return lineaSAPI_; }
  const std::string &lineaFinal() const { return lineaFinal_; }

 private:
  void MostrarValores() { vista_.MostrarValores(lineaTTS_, lineaSAPI_, lineaFinal_); }

  VistaBrontal &vista_;
  Estado estado_ = Estado::esperando1;
  bool correcto_ = true;
  std::string lineaTTS_;
  std::string lineaSAPI_;
  std::string lineaFinal_;
};

}  // namespace brontal

#endif
