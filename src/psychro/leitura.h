// One psychrometer reading: the relative humidity of a dry- and wet-bulb
// pair, as the readings conversions compute it.
#pragma once

#include "psychro/modelo.h"

namespace arvent {

// Relative humidity (fraction) of the reading TBS, TBU (°C) at Patm (kPa)
// under the model `f`: equal bulbs are saturated air (ErroArInexistente
// where it would boil); otherwise the psychrometer equation. A wet bulb
// above the dry bulb, or one so low that the humidity comes out below 0, is
// not refused: the caller marks such a reading. Faults throw ErroAritmetico.
double URDaLeitura(const FuncoesAr& f, double TBS, double TBU, double Patm);

}  // namespace arvent
