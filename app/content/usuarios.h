// Learners. Each learner has a folder usuarios\<nombre>\ under the working folder:
//   perfil.ini        "nombre=<nombre>" and "creado=<fecha>"; a file that cannot be read back
//                     is set aside (renamed perfil.ini.danado-<fecha>) and written again;
//   historial.txt     every round of every game and every practice attempt (see RondaHistorial);
//   gui\cms.ini       the learner's running cepstral mean (the engine reads $RECO\gui\cms.ini,
//                     and RECO is the learner's folder while the learner is chosen);
//   modelos\          the models adapted to the learner (modelo_Tesu.cdhmm, subfonemas.uni),
//                     used by the recogniser and the verifier when present;
//   muestras\         what the adaptation learns from: per accepted answer the recogniser's
//                     parameter file (NNNNNN.prm) and its sentence (in muestras.txt).
// usuarios\elegido.ini remembers the chosen learner for the next start. "Sin usuario" (the
// empty name) is the shared profile of a program without learners: gui\cms.ini and cosas\ of
// the working folder, and no history.
// Every file is written whole or not at all (temporary file and rename). Nothing here needs a
// display; texts are 1252 bytes like the rest of the content.
#ifndef QUORVEL_USUARIOS_H
#define QUORVEL_USUARIOS_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline constexpr const char *kSinUsuario = "Sin usuario";
inline constexpr const char *kCarpetaUsuarios = "usuarios";
inline constexpr std::size_t kMaxNombreUsuario = 40;

// Judgement words of the history.
inline constexpr const char *kJuicioAceptada = "aceptada";
inline constexpr const char *kJuicioRechazada = "rechazada";
inline constexpr const char *kJuicioSinRespuesta = "sin_respuesta";
// Marks of a sound in a practice attempt.
inline constexpr const char *kMarcaBien = "bien";
inline constexpr const char *kMarcaDudoso = "dudoso";
inline constexpr const char *kMarcaMal = "mal";

// One sound of a practice attempt: its phone, its mark, and the phone the verifier's competitor
// says was said instead ("" when it says none).
struct SonidoHistorial {
  std::string fonema;
  std::string marca;  // kMarcaBien, kMarcaDudoso or kMarcaMal
  std::string dicho;
};

// One answer: the sentence heard (or the word practised) and its judgement; `sonidos` only for
// practice attempts.
struct RespuestaHistorial {
  std::string frase;
  std::string juicio;  // kJuicioAceptada, kJuicioRechazada or kJuicioSinRespuesta
  std::vector<SonidoHistorial> sonidos;
};

// One round of a game ("Truvali", "Pemoxa", "Dorvik") or one practice attempt ("Aprendizaje":
// tema the theme the word comes from, preguntas 1, puntos 10 when every sound was good, else 0,
// one respuesta with the word and its sounds).
struct RondaHistorial {
  std::string fecha;  // "2027-01-02 04:30:00", local time; AnadirRonda fills it when empty
  std::string juego;
  std::string tema;
  int preguntas = 0;
  int puntos = 0;
  std::vector<RespuestaHistorial> respuestas;
};

// The learners of one working folder (raiz: its usuarios folder).
class CUsuarios {
 public:
  explicit CUsuarios(std::string raiz = kCarpetaUsuarios);

  // Names of the learners, sorted. A learner folder whose perfil.ini is damaged is still
  // listed (its file set aside and rewritten); what was set aside is added to `avisos`.
  std::vector<std::string> Lista(std::vector<std::string> *avisos = nullptr) const;
  bool Existe(std::string_view nombre) const;

  // Each returns "" or the message for the user (nothing changed then).
  // A name must be a safe name (letters, digits, '_' and '-', not starting with '-', at most
  // kMaxNombreUsuario), not "Sin usuario", and not taken (letter case ignored).
  std::string Crear(const std::string &nombre);
  std::string Renombrar(const std::string &viejo, const std::string &nuevo);
  // Removes the learner's folder and everything in it; when it was the chosen one, "Sin
  // usuario" is chosen.
  std::string Borrar(const std::string &nombre);

  // The chosen learner remembered in elegido.ini ("" = Sin usuario, also when the remembered
  // one no longer exists).
  std::string Elegido() const;
  // Remembers `nombre` ("" = Sin usuario) as chosen.
  std::string Elegir(const std::string &nombre);

  // The learner's folder ("usuarios\ana"), "" for Sin usuario.
  std::string Carpeta(const std::string &nombre) const;
  const std::string &Raiz() const { return raiz; }

 private:
  std::string raiz;
};

// The message for a refused learner name (caption "Error").
std::string MensajeNombreUsuario(std::string_view nombre);
// True when `nombre` may name a learner (safe name, not too long, not "Sin usuario").
bool NombreUsuarioValido(std::string_view nombre);

// ---- The learner the program is using now (set by the main window) ----------------------

// "" for Sin usuario.
const std::string &UsuarioActual();
// The folder of the current learner, "" for Sin usuario.
std::string CarpetaUsuarioActual();
// Makes `nombre` current: the engine's RECO points at the learner's folder (so gui\cms.ini is
// theirs) or back at the working folder for Sin usuario. Only while no game runs.
void PonerUsuarioActual(const std::string &nombre, const std::string &carpeta);

// ---- History ----------------------------------------------------------------------------

// Appends a round to the learner folder's historial.txt. "" or the message for the user.
std::string AnadirRonda(const std::string &carpetaUsuario, RondaHistorial ronda);
// Appends to the current learner's history; does nothing (returns "") for Sin usuario.
std::string GuardarRondaActual(const RondaHistorial &ronda);

// Reads the learner's history, oldest first. A file that does not parse is set aside
// (renamed historial.txt.danado-<fecha>, never deleted), `aviso` says so, and the history
// starts empty.
std::vector<RondaHistorial> LeerHistorial(const std::string &carpetaUsuario,
                                          std::string *aviso = nullptr);

// The text of the history file, and its reader (false on a line that does not parse).
std::string TextoRonda(const RondaHistorial &ronda);
bool AnalizarHistorial(std::string_view texto, std::vector<RondaHistorial> &rondas);

// What the progress window shows: each game's rounds in order (date, score), the words of
// rejected answers and the sounds marked wrong in practice, most frequent first (at most
// `maximo` of each; ties in alphabetical order).
struct ResumenProgreso {
  struct Punto {
    int orden;  // position of the round in the whole history
    std::string fecha;
    int puntos;
  };
  std::vector<std::pair<std::string, std::vector<Punto>>> juegos;  // in order of first play
  int rondas = 0;
  std::vector<std::pair<std::string, int>> palabrasRechazadas;
  std::vector<std::pair<std::string, int>> sonidosMal;
};
ResumenProgreso Resumir(const std::vector<RondaHistorial> &historial, std::size_t maximo = 8);

// ---- Adaptation samples -----------------------------------------------------------------

// Answers kept per learner: twice the newest ones an adaptation uses, so the folder stops
// growing (about 8 KB an answer) while a held-back share still has fresh answers to come from.
inline constexpr int kMaxMuestrasGuardadas = 400;

// Keeps an accepted answer for the adaptation: copies the recogniser's parameter file of the
// turn into the learner's muestras\ and records the sentence (words only); beyond
// kMaxMuestrasGuardadas the oldest answers go (the list is rewritten first, then their files
// are removed, so a line never names a missing file). "" or a message; does nothing for an
// empty folder (Sin usuario).
std::string GuardarMuestra(const std::string &carpetaUsuario, const std::string &frase,
                           const std::string &ficheroParametros);

}  // namespace quorvel

#endif
