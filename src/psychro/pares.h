// A state from any two of its properties, beyond the dry bulb with a wet
// bulb, dew point or relative humidity (PedidoEstado). Each pair is solved to
// the state whose own properties give both inputs back; pairs that no air
// has are refused (recusas.h) before anything is shown.
#pragma once

#include <optional>

#include "psychro/modelo.h"
#include "psychro/pedidos.h"
#include "psychro/recusas.h"

namespace arvent {

// The two inputs, in the order the values are given.
enum class ParEstado {
    TBS_UA,   // dry bulb, mixing ratio
    TBS_E,    // dry bulb, enthalpy
    TBS_VE,   // dry bulb, specific volume
    TPO_UR,   // dew point, relative humidity
    E_UA,     // enthalpy, mixing ratio
    E_UR,     // enthalpy, relative humidity
    TBU_UR,   // wet bulb, relative humidity (ASHRAE model only)
    TBU_TPO,  // wet bulb, dew point (ASHRAE model only)
    TBU_UA,   // wet bulb, mixing ratio (ASHRAE model only)
};

// The wet-bulb pairs: the program's own wet bulb is a stepping search along
// the enthalpy line, which has no clean inverse, so only the ASHRAE model
// takes them.
bool ParDaTBU(ParEstado par);

// The values in the model's units: °C, UR as a fraction, UA in kg/kg, E in
// kJ/kg dry air, VE in m³/kg dry air.
struct PedidoPar {
    ParEstado par = ParEstado::TBS_UA;
    double a = 0, b = 0;
    ModeloAr modelo = ModeloAr::Arvent;
};

// What can be refused before the pressure is known: a relative humidity
// outside 0…1 (URForaDaFaixa), a negative mixing ratio (UANegativa), a
// dew point above the wet bulb or dry air asked by its dew point
// (ParImpossivel), a wet-bulb pair or dry air under the program's own model
// (ParSoNoAshrae, ArSecoNoModeloProprio).
std::optional<Recusado> ConferePar(const PedidoPar& p);

// The state at `Patm` (kPa), or the refusal: ConferePar's, then a state
// beyond saturation (UAAlemSaturacao), a pair that asks for a negative
// mixing ratio (ParImpossivel) or for dry air under the own model.
CalculoEstado CalculaPar(const PedidoPar& p, double Patm);

}  // namespace arvent
