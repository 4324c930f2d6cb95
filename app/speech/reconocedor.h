// One engine context for one game: initialisation from the theme's flags file, one
// recognition run per turn, and the release when the game closes.
#ifndef QUORVEL_RECONOCEDOR_H
#define QUORVEL_RECONOCEDOR_H

#include <string>
#include <string_view>
#include <vector>

#include "sendrel.h"

namespace quorvel {

// Codes of CReconocedor::Inicializar.
inline constexpr int kRecoIniciado = 1;
inline constexpr int kRecoErrorFlags = 401;      // the flags file
inline constexpr int kRecoErrorModelos = 402;    // units or acoustic models
inline constexpr int kRecoErrorLenguaje = 403;   // vocabulary or grammars
inline constexpr int kRecoErrorConfianza = 404;  // confidence grammar
inline constexpr int kRecoErrorAnalisis = 405;   // front-end (parameterisation, cms.ini, D)

// What one recognition run gave. `valido` is false when nothing was recognised: the context is
// not initialised, the grammar number is outside the table, or the input could not be read
// (no capture device). `frase` holds the grammar's sentence otherwise: the words of the best
// path, filler phonemes included, each followed by one blank, or "<NO_FIN_GRAMATICA>".
struct ResultadoReco {
  bool valido = false;
  std::string frase;
  float probabilidad = -10000.0f;
  float duracion = 0.0f;
};

inline constexpr const char *kNoFinGramatica = "<NO_FIN_GRAMATICA>";

class CReconocedor {
 public:
  CReconocedor();
  virtual ~CReconocedor();
  CReconocedor(const CReconocedor &) = delete;
  CReconocedor &operator=(const CReconocedor &) = delete;

  // Loads the flags file, the models, the front-end, the grammars and vocabulary (and the
  // confidence grammar when the flags ask for it). 1, or 401..405; after a failure everything
  // loaded so far is released again and the recogniser stays uninitialised. Call Liberar
  // before initialising again. ficheroFlags is a content path (1252, RutaNativa).
  int Inicializar(std::string_view ficheroFlags, int modoAdaptacion);

  // Asks the engine to write the parameter vectors of every run to ficheroParametros (read
  // back by the verifier). An audio name "NULL" (any case) passes no audio name.
  void PrepararAdaptacion(std::string_view ficheroParametros, std::string_view ficheroAudio);

  // The grammar table (null before initialisation); a game sets `activa` of grammar n while
  // no recognition runs.
  Gramatica *Gramaticas() { return reco.gramaticas; }
  int NumGramaticas() const { return inicializado ? reco.num_gramaticas : 0; }
  // Sets `activa` of grammar n; with exclusiva every other grammar is switched off. False for
  // a number outside the table.
  bool ActivarGramatica(int n, bool exclusiva);
  void DesactivarGramaticas();

  // One utterance from the input the flags name (normally the capture device), decoded with
  // the active grammars; the sentence of grammar n. Blocks until the utterance ends, at most
  // the flags' maximum duration, or until Cortar is called from another thread.
  ResultadoReco Reconocer(int n);

  // Makes the next utterances come from a file of raw 16-bit samples instead of the capture
  // device, read as fast as the recogniser goes (benchmarks); "" goes back to the device.
  // False when not initialised or the path does not fit the engine's field.
  bool LeerDeFichero(const std::string &ruta);

  // Sets up the front-end again with the mel filter centres warped by `alfa` (the engine's -j;
  // 1: no warp), the warps `otras` tried on every utterance as well (-J; the likeliest pass
  // wins, by `ventaja` per frame over `alfa`'s: -z), and the running cepstral mean read back from cms.ini. False, with the front-end as
  // it was, when not initialised or the engine refuses the warps.
  bool Deformar(float alfa, const std::vector<float> &otras = {}, float ventaja = 0.0f);

  // From any thread: ends a running Reconocer at the next frame. Harmless when none runs.
  void Cortar();

  // Releases everything (the running cepstral mean is saved to cms.ini so the next game
  // starts from it). Harmless when not initialised.
  void Liberar();

  bool Inicializado() const { return inicializado != 0; }
  const std::string &FicheroFlags() const { return ficheroFlags; }

 private:
  void LiberarParcial();

  int modoAdaptacion = 0;
  std::string ficheroAudio;
  std::string ficheroParametros;
  int audioUsado = 0;
  int inicializado = 0;
  std::string ficheroFlags;
  RecoInfo reco{};
};

}  // namespace quorvel

#endif
