// Model files read back through the recogniser's own readers, so what the trainer checks is
// what the recogniser will load (floors, units mapped onto shared models).
#ifndef ENTRENADOR_MODELOS_MOTOR_H
#define ENTRENADOR_MODELOS_MOTOR_H

#include <string>
#include <vector>

#include "modelos_hmm.h"

namespace entrenador {

// Reads `unidades` (.uni) and `modelos` (.cdhmm) with the engine's readers and builds one unit
// per line of the units file, with the parameters of the model that line names. False with a
// message when either file is refused or the dimension is not kDim. With `modelo_de_unidad`,
// units the units file maps onto one model share its states (as the recogniser shares them),
// and the vector receives, per unit, the first unit of its model: what escribir_unidades takes.
bool cargar_con_motor(const std::string &unidades, const std::string &modelos,
                      ConjuntoModelos &m, std::string &error,
                      std::vector<int> *modelo_de_unidad = nullptr);

}  // namespace entrenador

#endif
