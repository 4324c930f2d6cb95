// Where the program works. Every path the program uses is relative to its working folder
// (Temas\, Images\, cosas\, cosas\tmp\, gui\cms.ini). Started from a build tree it works in the
// folder it was started in, which `make run` has prepared. Installed, it finds its read-only data
// beside itself (<prefix>/share/quorvel) and works in the user's own folder, which the first start
// fills:
//   Temas/, Images/       copied, because the editors change them;
//   cosas/<model files>   links to the installed ones: the models are read in place, and a newer
//                         package is used at once;
//   cosas/tmp             a link to the user's cache folder (the recogniser's per-answer files);
//   gui/cms.ini           written by the engine (RECO is the working folder).
#ifndef QUORVEL_CARPETA_TRABAJO_H
#define QUORVEL_CARPETA_TRABAJO_H

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

struct CarpetasPrograma {
  std::filesystem::path datos;    // installed, read-only
  std::filesystem::path trabajo;  // the user's content and profile
  std::filesystem::path cache;    // what can be thrown away at any time
};

// The installed data folder of the program at `programa`: QUORVEL_DATOS when set, otherwise
// <folder of programa>/<relativa> when it holds Temas/ and cosas/; empty when there is none (a
// program in a build tree).
std::filesystem::path CarpetaDatosInstalada(const std::filesystem::path &programa,
                                            std::string_view relativa);

// The user's working folder: QUORVEL_TRABAJO, else $XDG_DATA_HOME/quorvel, else
// ~/.local/share/quorvel (an XDG variable that is not an absolute path is ignored, as the XDG
// rules say). Empty when there is no home folder to put it in.
std::filesystem::path CarpetaTrabajoUsuario();

// The user's cache folder: $XDG_CACHE_HOME/quorvel, else ~/.cache/quorvel; empty without a home.
std::filesystem::path CarpetaCacheUsuario();

// Makes c.trabajo ready to work in from c.datos (see the top of this file). Content is copied
// when the working folder has none yet, or was filled from another version of the data (`version`
// is recorded in .copiado): only files that are missing are copied, each one whole or not at all,
// so what the user changed or added is never touched. A model file the user put in cosas/ in
// place of a link is theirs and is kept; so is a real cosas/tmp folder. Returns "" or a message
// for the user saying what could not be done.
std::string PrepararCarpetaTrabajo(const CarpetasPrograma &c, std::string_view version);

// At start-up. When the running program is an installed one (it has an installed data folder,
// see CarpetaDatosInstalada), prepares the user's working folder and makes it the working
// directory; what fails is told to the user. From a build tree nothing changes. False only when
// there is no working folder to go into.
bool EntrarEnCarpetaTrabajo(std::string_view relativa, std::string_view version);

}  // namespace quorvel

#endif
