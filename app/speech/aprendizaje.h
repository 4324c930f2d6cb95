// "Aprendizaje": practice of single words and short phrases with feedback on every sound. A
// practice item is an answer of the themes' content with the picture of its scene; the learner
// hears it, repeats it, and every sound of it is marked good, doubtful or wrong from the
// verifier's phone scores. Where another phone explained a sound's frames better, it is named
// ("Dijiste /l/ en lugar de /rr/").
//
// The recognition is forced to the item: its grammar holds only the item's words with the
// filler phonemes around them, so whatever the learner says is aligned to and scored against
// what was asked. Nothing here needs a display; the window (aprendizaje_dlg) shows what the
// practice says.
#ifndef QUORVEL_APRENDIZAJE_H
#define QUORVEL_APRENDIZAJE_H

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hilo_reconocimiento.h"
#include "reconocedor.h"
#include "servicio_juego.h"
#include "verificador_uv.h"

namespace quorvel {

// A word or short phrase to practise (Windows-1252 text as the content has it) and the picture
// of the scene it answers ("Images\perro.png", "" when the scene has none).
struct ElementoPractica {
  std::string texto;
  std::string imagen;
  std::string origen;  // "Truvali\animales\perro": where it comes from
};

// The practice items of the content under carpetaTemas: the answers of every Truvali scene,
// the attribute values of every Pemoxa scene and the objects of every Dorvik scene, of every
// theme the games list, lower-cased, each text once (the first scene that has it gives the
// picture). Texts the grammar cannot hold or the converter cannot pronounce are left out.
std::vector<ElementoPractica> LeerElementosPractica(std::string_view carpetaTemas = "Temas");

// How one sound was said.
enum class Marca { Bien, Dudosa, Mal };

// A sound is marked by its goodness of pronunciation: the words of the attempt are aligned to
// their units over the frames the verifier gave them, once as asked and once with each
// one-sound variant (VariantesPractica: the sound said as another a learner is likely to say),
// and a sound's `gop` is the log-likelihood of the asked word less that of its best variant
// at that sound, per frame of the sound (negative: the other sound explains the speech
// better). Both chains use the same context-dependent units, so what a voice or a room the
// models know less well lowers on every sound largely cancels. A sound is wrong when a
// variant beats it by more than kUmbralGopMal (and that variant's sound is the one named),
// doubtful when by more than kUmbralGopDudoso; the seseo is never counted against it. A vowel
// is at most doubtful: on voices the models never heard, vowels heard as their neighbours
// ("a" as "e", "u" as "o") were most of the correct words marked wrong. A sound
// with no variant (the glides) is judged by the verifier's own phone score as below. Chosen
// with bench/aprendizaje_fonemas (README, "Aprendizaje") on synthesised mispronunciations and
// on the models' own training speakers, and reported on words and speakers it never used.
inline constexpr float kUmbralGopMal = -3.1f;
inline constexpr float kUmbralGopDudoso = -1.55f;

// How well the models fit the voice counts too. The median goodness of an attempt's sounds is
// about kGopReferencia for the speakers the models were trained on; a voice they never heard
// scores every sound lower (median about 1.4, most sounds still right), so an attempt whose
// median falls short of kGopReferencia has its sounds' goodness raised by the shortfall before
// the thresholds above, and a sound is judged against the rest of its own attempt. The median
// counts as at least kGopMedianaMinima, so a word said wholly otherwise is not excused.
inline constexpr float kGopReferencia = 5.15f;
inline constexpr float kGopMedianaMinima = 0.0f;

// Without a variant: a sound's phone score (its own model's fit to its frames minus the best
// other phone's, per frame), less half the median score of the attempt's sounds, below
// kUmbralMal is wrong when the phone that fitted better is of the same kind (a consonant for a
// consonant, a vowel or glide for a vowel); below kUmbralDudoso it is doubtful. A median below
// kMedianaMinima counts as kMedianaMinima, so a word said wholly otherwise is not excused.
// Without a variant score either (a verifier result alone) the recogniser's witness counts:
// a sound it heard as another (a one-sound variant won the grammar) is wrong when its adjusted
// score is below kUmbralVariante, else doubtful.
inline constexpr float kUmbralDudoso = -3.0f;
inline constexpr float kUmbralMal = -6.25f;
inline constexpr float kMedianaMinima = -2.0f;
inline constexpr float kUmbralVariante = -1.5f;

Marca MarcaDe(float puntuacion, float umbralDudoso = kUmbralDudoso, float umbralMal = kUmbralMal);

// A sound said the way a whole Spanish-speaking region says it is right: "z" and "ce", "ci"
// said /s/ (seseo; "ll" and "y" are one sound /y/ in the models already).
bool VarianteAdmitida(std::string_view fonema, std::string_view dicho);

// One sound of a practised word as the verifier scored it.
struct SonidoJuzgado {
  std::string fonema;      // the engine's phone ("rr", "tS", "B")
  float puntuacion = 0;
  std::string competidor;  // the phone that fitted better ("" when none did)
  Marca marca = Marca::Bien;
  std::string oido;  // the phone the recogniser heard instead (a one-sound variant won), or ""
  float gop = NAN;         // goodness against its best variant (NAN: none was scored)
  std::string sustituto;   // the phone of that variant
};

struct PalabraJuzgada {
  std::string texto;
  std::vector<SonidoJuzgado> sonidos;
  int entrada = -1;           // its entry in the verifier's vocabulary
  int inicio = 0, fin = 0;    // its frames [inicio, fin) in the verifier's observations
};

// The judgement of one attempt.
struct JuicioPractica {
  float mediana = 0;  // median phone score of the attempt
  float medianaGop = NAN;  // median goodness of its sounds against their variants (NAN: none)
  bool valido = false;  // false: nothing was heard, or the verifier could not score it
  int codigo = 0;       // the verifier's code when it failed
  // The verifier accepted the asked words as a game accepts an answer (Decision()).
  bool verificado = false;
  std::vector<PalabraJuzgada> palabras;
  // No sound marked wrong.
  bool Aceptado() const;
};

// The thresholds of the marks (defaults: the program's).
struct UmbralesMarca {
  float gopMal = kUmbralGopMal, gopDudoso = kUmbralGopDudoso;
  float gopReferencia = kGopReferencia;
  float mal = kUmbralMal, dudoso = kUmbralDudoso, variante = kUmbralVariante;
};

// Marks every sound of a valid judgement by the rules above.
void Marcar(JuicioPractica &juicio, const UmbralesMarca &umbrales = {});


// The name a learner reads for a phone of the engine: "B" is /b/, "D" /d/, "G" /g/, "J" /ñ/,
// "L" /y/, "T" /z/, "tS" /ch/, "x" /j/, "j" and "w" the glides /i/ and /u/; the others are
// their own letter ("rr" the trill, "r" the tap). Windows-1252.
std::string NombreSonido(std::string_view fonema);

// The message about an attempt (Windows-1252): "Dijiste /l/ en lugar de /rr/." for each sound
// marked wrong where another phone fitted better (the sound alone, "No se ha entendido bien
// /rr/.", when none did); "Casi: cuida /rr/." when sounds are only doubtful; "¡Muy bien!"
// when every sound is good. Nothing heard: "No se ha oído nada. Repite la palabra.".
std::string MensajePractica(const JuicioPractica &juicio);

// Judges the first sentence of a verification result against the practised words (in order,
// the filler phonemes around them skipped). Without every practised word in the sentence the
// judgement is not valid.
JuicioPractica JuzgarPractica(const ResultadoUV &resultado, const VocabularioUV &vocabulario,
                              const UnidadesUV &unidades,
                              const std::vector<std::string> &palabrasObjetivo);

// The words of a practice text as the grammar and the vocabulary hold them.
std::vector<std::string> PalabrasPractica(std::string_view texto);

// The engine phones of a (1252) word as the vocabulary gives them; empty when it has none.
std::vector<std::string> FonemasPalabra(std::string_view palabra);

// A pronunciation of a practised word with one sound said as another a learner is likely to
// say instead ("pero" for "perro": sound 2, /rr/ said /r/). Its vocabulary name is the word,
// "qx", then the sound and the confusion as letters ("perroqxca").
struct VariantePractica {
  std::string nombre;
  int palabra = 0;  // word of the practised text
  int sonido = 0;   // sound of that word
  std::string dicho;
  std::string unidades;  // its sub-phoneme units, as a vocabulary line has them
};
// The phones a learner may say for each phone (the other phones of the same manner or place).
const std::vector<std::string> &Confusiones(std::string_view fonema);
std::vector<VariantePractica> VariantesPractica(std::string_view texto);
// Scores every sound of a valid judgement against its one-sound variants (`gop`, `sustituto`)
// over the observations of the verification that gave it; the variants are those of the
// practised text, and must be words of the verifier's vocabulary (those missing are skipped).
void PuntuarVariantes(const ContextoUV &contexto, const std::vector<VariantePractica> &variantes,
                      JuicioPractica &juicio);

// How much less likely the grammar makes a variant than the word itself: a variant wins only
// when the speech fits it clearly better (0.05 let variants win on most human words; below
// 1e-8 the figures change little). Chosen with bench/aprendizaje_fonemas --peso.
inline constexpr float kPesoVariante = 1e-12f;

// The grammar of one practice item: its words in order (each word or one of its one-sound
// variants, weighted `peso`), any filler phonemes before and after. The recogniser cannot
// return another answer; the verifier is then run on the asked words themselves, so every
// sound is scored against what was asked.
std::string GramaticaPractica(std::string_view id, std::string_view texto,
                              const std::vector<VariantePractica> &variantes = {},
                              float peso = kPesoVariante);

// The letters of a written word that spell each of its n sounds: a list of n + 1 offsets
// (sound k is letters [r[k], r[k+1])) when the Spanish spelling rules account for exactly n
// sounds, else empty. A silent "h" joins the next sound; "x" between vowels spells two sounds,
// which both point at it.
struct TramoLetras {
  std::size_t inicio = 0, fin = 0;  // letters of the word (bytes of the 1252 text)
  int sonido = -1;                  // index of the sound it spells, -1 for a silent letter
};
std::vector<TramoLetras> LetrasDeSonidos(std::string_view palabra, int numSonidos);

// Where an attempt is recorded: the learner's history (and their adaptation data when the
// attempt was accepted). The profiles are wired in here.
struct IntentoPractica {
  std::string fecha;  // "2027-01-02 04:30:00", local time
  ElementoPractica elemento;
  JuicioPractica juicio;
  std::string ficheroAudio;       // the attempt's raw 16 kHz samples (cache folder)
  std::string ficheroParametros;  // the attempt's parameter file (cache folder)
};

class CRegistroPractica {
 public:
  virtual ~CRegistroPractica() = default;
  // False (and a message for the user in `error`) when it could not be recorded.
  virtual bool Registrar(const IntentoPractica &intento, std::string &error) = 0;
};

// The line of the practice history for an attempt (tab-separated, no line end): date, text,
// origin, "aceptado"/"rechazado"/"nada", then per sound "fonema:marca:puntuación[:competidor]"
// with marks b, d, m, blank-separated, words separated by " | ".
std::string LineaHistorial(const IntentoPractica &intento);

// The history kept in one file (aprendizaje.txt of the working folder until learners have
// their own folder): one LineaHistorial per attempt, appended atomically.
class CRegistroPracticaArchivo : public CRegistroPractica {
 public:
  explicit CRegistroPracticaArchivo(std::string ruta) : ruta(std::move(ruta)) {}
  bool Registrar(const IntentoPractica &intento, std::string &error) override;

 private:
  std::string ruta;
};

// The practice hears and scores with models of its own where they are installed
// (kModelosPractica: trained as the game's but without the overdriven synthetic copies, then
// frame discrimination, which tells a sound from the sound said instead better; a folder with
// its own units file); else with the game's, "cosas".
inline constexpr const char *kModelosPractica = "cosas\\practica";
std::string ModelosPractica();

// The practice session: its files (one grammar per item in cosas\tmp\Aprendizaje, the
// vocabulary, the verifier's flags), the recogniser and the verifier, one listening turn at a
// time on a worker, and the judgement of each attempt.
class CPractica {
 public:
  // pesoVariante 0: no variants in the grammars (the marks still score them over the frames).
  CPractica(std::vector<ElementoPractica> elementos, CDialogoTurno &dialogo, FuncionHablar hablar,
            std::function<void()> callar, float pesoVariante = kPesoVariante);
  ~CPractica();

  // Writes the files and loads both. False after telling the user why (Avisar).
  bool Arrancar(CProgreso *progreso);

  const std::vector<ElementoPractica> &Elementos() const { return elementos; }
  // Says item n and listens to the learner repeating it (0 when not ready).
  int Escuchar(int n, bool decirAntes = true);
  // Says the item's text without listening.
  void Decir(int n);
  void Detener() { hilo.DetenerHilo(); }
  bool TurnoVigente(int turno) const { return hilo.TurnoVigente(turno); }

  // Judges the sentence a turn on item n returned (a variant word in it marks its sound wrong,
  // and is verified as the asked word); the attempt's audio is kept in
  // AudioIntento() until the next one.
  JuicioPractica Juzgar(int n, const std::string &frase);
  const std::vector<short> &AudioIntento() const { return audio; }

  void Liberar();

  CReconocedor &Reconocedor() { return reconocedor; }
  CVerificadorUV &Verificador() { return verificador; }

  static constexpr const char *kCarpeta = "cosas\\tmp\\Aprendizaje";
  static constexpr const char *kFicheroAudio = "cosas\\tmp\\intento.raw";
  static constexpr const char *kFicheroParametros = "cosas\\tmp\\params.prm";

 private:
  std::vector<ElementoPractica> elementos;
  float pesoVariante;
  std::vector<std::vector<VariantePractica>> variantes;  // per item
  std::vector<short> audio;
  CReconocedor reconocedor;
  CVerificadorUV verificador;
  CHiloReconocimiento hilo;
};

}  // namespace quorvel

#endif
