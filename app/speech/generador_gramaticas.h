// The grammar writers of the three games. Before a game starts, one JSGF grammar per scene is
// written to <destino>\<id>.jsgf (Windows-1252, CR LF): it accepts the scene's correct answers
// in the forms a player may use, with any number of filler phonemes before and after, and is
// therefore also the answer key. Every word a grammar uses is appended to the game's word list,
// from which the vocabulary is written.
#ifndef QUORVEL_GENERADOR_GRAMATICAS_H
#define QUORVEL_GENERADOR_GRAMATICAS_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// "#JSGF V1.0 ISO8859-1 en;" CR LF, empty line, "grammar fsg.<id>;" CR LF, empty line,
// "public " (the scene's rule follows on the same line).
std::string CabeceraGramatica(std::string_view id);

// The filler rule <fonemas>: the 25 single-unit filler words, each weighted 0.01 and tagged
// with itself.
std::string ReglaFonemas();

// The 25 filler words in the order of the <fonemas> rule.
const std::vector<std::string> &PalabrasRelleno();

// True for a filler phoneme of the grammars' loop.
bool EsRelleno(std::string_view palabra);
// The sentence without its filler phonemes (the single units of the filler rule), words joined
// by one blank: "B esto es un perro a " gives "esto es un perro". The grammars put the fillers
// before and after the phrase only, so a word inside it spelled like one stays: "B ir a la
// cocina e " gives "ir a la cocina".
std::string SinRelleno(std::string_view frase);
// How many filler words the sentence holds (before and after its phrase).
int CuentaRelleno(std::string_view frase);

// A recognised sentence's words and its phrase among them, words desde..hasta-1: what lies
// between the fillers before and after it (the grammars put the filler loop there only), and
// then any word spelled like a filler that, with the words before it, ends one of `finales`,
// answers of two words or more whose last word is spelled so ("letra u";
// RespuestasConFinalDeRelleno): that word is the answer's own, not a filler. No phrase
// (desde == hasta) when every word is a filler.
struct FraseEntreRellenos {
  explicit FraseEntreRellenos(std::string_view frase,
                              const std::vector<std::vector<std::string>> &finales = {});
  std::string Texto() const;  // the phrase's words joined by one blank
  int Rellenos() const { return int(palabras.size() - (hasta - desde)); }
  int RellenosAntes() const { return int(desde); }
  int RellenosDespues() const { return int(palabras.size() - hasta); }
  int Ultima() const { return int(hasta) - 1; }  // the phrase's last word, -1 without one
  std::vector<std::string> palabras;
  std::size_t desde = 0, hasta = 0;
};

// The answers (one per entry, words joined by blanks) whose last word is spelled like a filler,
// as word lists, each once.
std::vector<std::vector<std::string>> RespuestasConFinalDeRelleno(
    const std::vector<std::string> &respuestas);

// Where the files generated for the theme folder `carpeta` ("Temas\Truvali\animales") go:
// the same path under the cache folder cosas\tmp ("cosas\tmp\Temas\Truvali\animales"). They
// are rewritten before every game (and the engine drops its compiled ".gram" beside each
// grammar), so they never sit among the authored content nor in a source checkout, and an
// emptied cache costs nothing.
std::string CarpetaGenerados(std::string_view carpeta);

// Writes, for one theme folder, the files the recogniser reads before a game. Only the grammar
// writers are here; the flags files and the vocabulary come with the recognition service.
class CGeneradorFicheros {
 public:
  // carpeta: the theme folder the scenes are read from; destino: where the generated files go
  // (empty: CarpetaGenerados(carpeta)), created when first written to.
  explicit CGeneradorFicheros(std::string carpeta, std::string destino = {});
  virtual ~CGeneradorFicheros() = default;

  // Each reads <carpeta>\<id>.scn, writes <destino>\<id>.jsgf and appends the grammar's words
  // to palabras. False (nothing written, the user told) when id is not a safe scene id; a file
  // that cannot be written throws ErrorArchivo.
  bool GramaticaTruvali(std::string_view id, std::vector<std::string> &palabras) const;
  bool GramaticaPemoxa(std::string_view id, std::vector<std::string> &palabras) const;
  bool GramaticaDorvik(std::string_view id, std::vector<std::string> &palabras) const;

  const std::string &Carpeta() const { return carpeta; }
  const std::string &Destino() const { return destino; }
  // Writes a generated file <destino>\<nombre>, creating the folder first. Throws ErrorArchivo.
  void EscribirGenerado(std::string_view nombre, std::string_view contenido) const;

  // The recogniser's flags files (generador_ficheros_reco.cpp). EscribirFlags reads the scene
  // ids of <carpeta>\escenas.lsc into `escenas` and writes <destino>\flags.flg with one -g line
  // per scene, in list order (grammar n is the n-th scene); EscribirFlagsUV writes
  // cosas\frasesUV.flg for this theme's vocabulary. Both take `inclinacionEstrecha` as the
  // option -Y (how many times the spectral tilt's variances grow for an utterance heard through
  // a narrow band) when it is above 1; EscribirFlags takes `pasoBajo` as the option -X (the
  // recogniser's low-pass cut of the samples, Hz) when it is above 0, on the line after it. Both
  // throw ErrorArchivo when a file cannot be written.
  void EscribirFlags(double inclinacionEstrecha = 1, double pasoBajo = 0);
  void EscribirFlagsUV(double inclinacionEstrecha = 1) const;
  const std::vector<std::string> &Escenas() const { return escenas; }
  int NumGramaticasEscritas() const { return numGramaticasEscritas; }
  // The folder both flags files take modelo_Tesu.cdhmm and subfonemas.uni from ("cosas", or a
  // learner's adapted "usuarios\ana\modelos").
  void PonerModelos(std::string carpetaModelos) { modelos = std::move(carpetaModelos); }
  const std::string &Modelos() const { return modelos; }

 private:
  std::string carpeta;
  std::string destino;
  std::vector<std::string> escenas;
  int numGramaticasEscritas = 0;
  std::string modelos = "cosas";
};

}  // namespace quorvel

#endif
