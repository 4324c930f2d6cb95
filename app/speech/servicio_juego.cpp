#include "servicio_juego.h"

#include <algorithm>
#include <thread>
#include <cstdio>
#include <mutex>

#include "adaptacion_usuario.h"
#include "avisos.h"
#include "generador_gramaticas.h"
#include "rutas.h"
#include "seseo.h"
#include "temas.h"
#include "vocabulario.h"

namespace quorvel {

const char *NombreJuego(TipoJuego juego) {
  switch (juego) {
    case TipoJuego::Truvali: return "Truvali";
    case TipoJuego::Pemoxa: return "Pemoxa";
    case TipoJuego::Dorvik: return "Dorvik";
  }
  return "";
}

const std::vector<std::string> &DeterminantesTruvali() {
  static const std::vector<std::string> d = {"un", "unos", "una", "unas", "el", "la", "los", "las"};
  return d;
}

bool TienePalabraConFonemas(const std::string &frase) {
  if (frase == kNoFinGramatica) return false;
  const auto palabras = PalabrasDeTexto(frase);
  return std::any_of(palabras.begin(), palabras.end(),
                     [](const std::string &p) { return !EsRelleno(p); });
}

std::string MensajeSinReconocedor(int codigo) {
  return "No se ha podido iniciar el reconocedor de voz (c\xF3" "digo " + std::to_string(codigo) +
         ").\nEl juego no podr\xE1 escuchar las respuestas.";
}

std::string MensajeSinVerificador(int codigo) {
  return "No se ha podido cargar el verificador de respuestas (c\xF3" "digo " +
         std::to_string(codigo) +
         ").\nSe dar\xE1 por buena cualquier respuesta que el reconocedor encaje.";
}

std::string MensajeVerificacionFallida(int codigo) {
  return "No se ha podido comprobar la respuesta (c\xF3" "digo " + std::to_string(codigo) +
         ").\nLas respuestas que no se puedan comprobar no contar\xE1n.";
}

CServicioJuego::CServicioJuego(TipoJuego j, std::string t, CDialogoTurno &dialogo,
                               FuncionHablar hablar, std::function<void()> callar,
                               std::string usuario)
    : juego(j),
      tema(std::move(t)),
      carpetaUsuario(std::move(usuario)),
      carpeta(std::string("Temas\\") + NombreJuego(j) + "\\" + tema),
      hilo(reconocedor, dialogo, std::move(hablar), std::move(callar)) {}

CServicioJuego::~CServicioJuego() { Liberar(); }

bool CServicioJuego::Arrancar(CProgreso *progreso) {
  auto actualizar = [&](int p, const char *tarea) {
    if (progreso) progreso->Actualizar(p, tarea);
  };
  if (reconocedor.Inicializado()) return true;
  if (!NombreSeguro(tema)) {
    Avisar(MensajeNombreNoValido(tema), "Error");
    return false;
  }
  try {
    CGeneradorFicheros generador(carpeta);
    // A learner whose models were adapted is heard and verified with them.
    if (TieneModelosAdaptados(carpetaUsuario)) modelos = CarpetaModelosUsuario(carpetaUsuario);
    generador.PonerModelos(modelos);
    actualizar(10, "Inicializando ficheros");
    generador.EscribirFlags(kInclinacionBandaEstrecha, kPasoBajoHz);
    generador.EscribirFlagsUV(kInclinacionBandaEstrecha);
    escenas = generador.Escenas();

    actualizar(20, "Creando Gram\xE1ticas");
    palabras.clear();
    for (const auto &id : escenas) {
      switch (juego) {
        case TipoJuego::Truvali: generador.GramaticaTruvali(id, palabras); break;
        case TipoJuego::Pemoxa: generador.GramaticaPemoxa(id, palabras); break;
        case TipoJuego::Dorvik: generador.GramaticaDorvik(id, palabras); break;
      }
    }

    actualizar(30, "Creando Vocabulario");
    if (juego == TipoJuego::Truvali)
      palabras.insert(palabras.end(), DeterminantesTruvali().begin(), DeterminantesTruvali().end());
    // The /s/ entries are verified only (no grammar names them).
    generador.EscribirGenerado("vocabulario.voc", LineasSeseo(palabras) + TextoVocabulario(palabras));
    // A Truvali answer of one word spelled like a filler ("o") is told from the filler after
    // its determiner ("la o").
    std::vector<std::string> respuestas = palabras;
    if (juego == TipoJuego::Truvali)
      for (const std::string &p : palabras)
        if (EsRelleno(p))
          for (const std::string &d : DeterminantesTruvali()) respuestas.push_back(d + " " + p);
    finalesRelleno = RespuestasConFinalDeRelleno(respuestas);
    palabras.clear();
  } catch (const ErrorArchivo &e) {
    Avisar("No se ha podido escribir el archivo:\n'" + e.Ruta() + "'\n" + e.Motivo(), "Error");
    return false;
  }

  // The verifier and the engine read their models independently (two libraries, two
  // contexts): the verifier loads on a helper thread while the engine loads here, which takes
  // the longer of the two off the start-up instead of their sum.
  actualizar(40, "Inicializando UV");
  // A background adaptation never swaps the models while they are being read.
  std::lock_guard<std::mutex> cerrojo(CerrojoModelos());
  std::thread cargaUV([this] { codigoVerificador = verificador.Inicializar("cosas\\frasesUV.flg"); });

  actualizar(60, "Inicializando Reconocedor");
  codigoReconocedor = reconocedor.Inicializar(CarpetaGenerados(carpeta) + "\\flags.flg", 0);
  cargaUV.join();

  if (verificador.Inicializado())
    reconocedor.PrepararAdaptacion("cosas\\tmp\\params.prm", "cosas\\tmp\\snd.esv");

  actualizar(90, "Inicializando Escenario");
  reconocedor.DesactivarGramaticas();

  if (!reconocedor.Inicializado()) {
    Avisar(MensajeSinReconocedor(codigoReconocedor), "Error");
    return false;
  }
  // Without its verifier the game still plays, but the player is told why any sentence the
  // recogniser fits into the grammar now counts.
  if (!verificador.Inicializado()) Avisar(MensajeSinVerificador(codigoVerificador), "Aviso");
  return true;
}

void CServicioJuego::Decir(const std::string &texto) {
  PeticionTurno p;
  p.texto = texto;
  p.modoPlant = "audio";
  p.soloHablar = true;
  hilo.Iniciar(std::move(p));
}

void CServicioJuego::DesactivarGramatica(int n) {
  if (Gramatica *g = reconocedor.Gramaticas(); g && n >= 0 && n < reconocedor.NumGramaticas())
    g[n].activa = 0;
}

Juicio CServicioJuego::Juzgar(const std::string &frase) {
  const FraseEntreRellenos f = Frase(frase);
  const Juicio j = JuzgarFrase(frase, f);
  if (frase == kNoFinGramatica) return j;
  const char *nombre = j == Juicio::Aceptada ? kJuicioAceptada
                       : j == Juicio::Rechazada ? kJuicioRechazada
                                                : kJuicioSinRespuesta;
  const std::string palabras = f.Texto();
  ronda.respuestas.push_back({palabras, nombre, {}});
  // Only answers the verifier accepted teach the adaptation: their words are known, and the
  // parameter file of this turn is the one the verifier has just read.
  if (j == Juicio::Aceptada && verificador.Inicializado() && !carpetaUsuario.empty())
    if (const std::string m = GuardarMuestra(carpetaUsuario, palabras, "cosas\\tmp\\params.prm"); !m.empty())
      std::fprintf(stderr, "%s\n", m.c_str());
  return j;
}

Juicio CServicioJuego::JuzgarFrase(const std::string &frase, const FraseEntreRellenos &f) {
  if (!TienePalabraConFonemas(frase) || f.Rellenos() > kMaxRellenoRespuesta ||
      std::max(f.RellenosAntes(), f.RellenosDespues()) > kMaxRellenoLado)
    return Juicio::SinRespuesta;
  // The verifier judges the phrase's last word, never a filler after it.
  const int ultima = f.Ultima();
  if (!verificador.Inicializado()) return Juicio::Aceptada;
  try {
    EscribirFraseVerificacion(frase);
  } catch (const ErrorArchivo &) {
    return Juicio::Aceptada;
  }
  // A sentence the verifier could not check (its phones do not fit the frames the recogniser
  // gave them, the parameter file is missing) is not taken as an answer: scoring it would
  // reward whatever the recogniser forced into the grammar.
  if (const int codigo = verificador.Verificar(); codigo != 0) {
    if (!verificacionAvisada) avisoPendiente = MensajeVerificacionFallida(codigo);
    verificacionAvisada = true;
    return Juicio::SinRespuesta;
  }
  Juicio j = verificador.Decision(ultima);
  // A sentence turned away is heard once more as said with seseo, the same frames against the
  // /s/ entries of its words.
  if (j == Juicio::Rechazada)
    if (const std::string s = FraseSeseo(frase); !s.empty()) {
      try {
        EscribirFraseVerificacion(s);
      } catch (const ErrorArchivo &) {
        return j;
      }
      if (verificador.Verificar() == 0 && verificador.Decision(ultima) == Juicio::Aceptada) j = Juicio::Aceptada;
    }
  // The sentence has a real word; if the verifier's vocabulary gives it no phones (a word
  // whose pronunciation could not be found) it cannot be judged and stands.
  return j == Juicio::SinRespuesta ? Juicio::Aceptada : j;
}

void CServicioJuego::CerrarRonda(int preguntas, int puntos) {
  if (rondaCerrada || carpetaUsuario.empty()) return;
  rondaCerrada = true;
  if (preguntas == 0 && ronda.respuestas.empty()) return;
  // A game without questions or score (Dorvik) counts its answers and 10 per accepted one.
  if (preguntas < 0) preguntas = static_cast<int>(ronda.respuestas.size());
  if (puntos < 0)
    puntos = 10 * static_cast<int>(std::count_if(ronda.respuestas.begin(), ronda.respuestas.end(),
                                                  [](const RespuestaHistorial &r) { return r.juicio == kJuicioAceptada; }));
  if (preguntas == 0) return;
  ronda.juego = NombreJuego(juego);
  ronda.tema = tema;
  ronda.preguntas = preguntas;
  ronda.puntos = puntos;
  if (const std::string m = AnadirRonda(carpetaUsuario, ronda); !m.empty()) Avisar(m, "Error");
  AdaptadorFondo().Pedir(carpetaUsuario);
}

void CServicioJuego::Liberar() {
  hilo.DetenerHilo();
  reconocedor.Liberar();
  verificador.Liberar();
}

}  // namespace quorvel
