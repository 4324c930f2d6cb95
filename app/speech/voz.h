// The speaking voice: one Spanish eSpeak NG voice for the whole program, loaded once by the
// main window; the game workers speak their prompts with it, one at a time. Speech is played
// through the engine's playback device (the sound card, or the virtual one SENDREL_SALIDA
// names) and Hablar returns once it has been played.
#ifndef QUORVEL_VOZ_H
#define QUORVEL_VOZ_H

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The voice mode the main window asks for.
inline constexpr const char *kNombreVoz = "Adult Male #1 Spanish (L&H)";

// Loads the synthesizer with the Spanish voice the name asks for (a name that mentions Spanish
// or "es" gives eSpeak NG's Spanish male voice; any other name is tried as an eSpeak NG voice
// name). 1 when the voice is ready, 0 when there is none. Later calls return the first answer.
int CargarVoz(std::string_view nombre);

// True once CargarVoz has succeeded.
bool VozCargada();

// Speaks a Windows-1252 text and returns once it has been played: 1, or 0 when there is no
// voice or the text could not be spoken. An empty text returns 1 at once. Callar (from any
// thread) cuts the speech short; Hablar then returns 1 early.
int Hablar(std::string_view texto);
void Callar();

// Plays 16 kHz samples (a learner's recorded attempt) through the same playback device and
// returns once they have been played: 1, or 0 when the device cannot be opened. Callar cuts it
// short too. Empty samples return 1 at once.
int ReproducirMuestras(const std::vector<short> &muestras);

// The samples the voice would speak for a text, at 16 kHz (what Hablar plays). Empty without a
// voice. For tests and the benchmarks.
std::vector<short> SintetizarVoz(std::string_view texto);

// Whether a question must be shown as text: always, unless its prompt mode is "audio" and the
// voice can speak it (without a voice an audio-only question would be neither shown nor heard).
bool PlanteamientoVisible(std::string_view modoPlant);

}  // namespace quorvel

#endif
