/*
 * Advances a state machine one step whenever a timer fires or a setup program reports its end.
 * Such a call counts only if its id and estado_ match, so a late or repeated one changes nothing.
 * correcto_ starts true, is cleared when either program fails, and decides the final line, the
 * warning box and how the dialog closes.
 */
#include "instalador.h"

namespace brontal {

void ControladorBrontal::Inicializar() {
  correcto_ = true;
  lineaTTS_ = textos::kInstalandoTTS;
  lineaSAPI_.clear();
  lineaFinal_.clear();
  estado_ = Estado::esperando1;
  MostrarValores();
  vista_.IniciarTemporizador(1, kEsperaMs);
}

bool ControladorBrontal::Temporizador(int id) {
  if (id == 1 && estado_ == Estado::esperando1) {
    vista_.PararTemporizador(1);
    estado_ = Estado::instalando_voz;
    vista_.EjecutarPrograma(1, kProgramaTTS);
    return true;
  }
  if (id == 2 && estado_ == Estado::esperando2) {
    vista_.PararTemporizador(2);
    estado_ = Estado::instalando_sapi;
    vista_.EjecutarPrograma(2, kProgramaSAPI);
    return true;
  }
  if (id == 3 && estado_ == Estado::esperando3) {
    vista_.PararTemporizador(3);
    // Set before the box and the close, so a repeated timer 3 falls through to false.
    estado_ = Estado::cerrado;
    if (!correcto_) vista_.CajaAviso(textos::kTituloAviso, textos::kAviso);
    vista_.Cerrar(correcto_);
    return true;
  }
  return false;
}

void ControladorBrontal::ProgramaTerminado(int id, const ResultadoPrograma &resultado) {
  const bool ok = resultado.Correcto();
  if (id == 1 && estado_ == Estado::instalando_voz) {
    if (ok) {
      lineaTTS_ = textos::kTTSCorrecto;
    } else {
      // The box opens while estado_ is still instalando_voz, so Ocupado stays true until it is
      // answered.
      vista_.CajaError(textos::kTituloError, textos::kErrorTTS);
      correcto_ = false;
      lineaTTS_ = textos::kTTSFallo;
    }
    // A failed voice does not stop the speech interface: both programs are always tried.
    lineaSAPI_ = textos::kInstalandoSAPI;
    MostrarValores();
    estado_ = Estado::esperando2;
    vista_.IniciarTemporizador(2, kEsperaMs);
  } else if (id == 2 && estado_ == Estado::instalando_sapi) {
    if (ok) {
      lineaSAPI_ = textos::kSAPICorrecto;
    } else {
      vista_.CajaError(textos::kTituloError, textos::kErrorSAPI);
      correcto_ = false;
      lineaSAPI_ = textos::kSAPIFallo;
    }
    lineaFinal_ = correcto_ ? textos::kFinalCorrecto : textos::kFinalFallo;
    MostrarValores();
    estado_ = Estado::esperando3;
    vista_.IniciarTemporizador(3, kEsperaMs);
  }
}

}  // namespace brontal
