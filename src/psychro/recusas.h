// Why a calculation was refused before it began: inputs outside what the
// formulas accept. The windows show each reason's language text, the command
// line its English line; the model itself never words them.
#pragma once

namespace arvent {

enum class Recusa {
    TBUAcimaDaTBS,        // state: wet bulb above the dry bulb
    TPOAcimaDaTBS,        // state: dew point above the dry bulb
    UR1ForaDaFaixa,       // relative humidity of point 1 outside 0…100 % (heating/cooling,
                          // humidification to a temperature)
    URForaDaFaixa,        // a relative humidity outside 0…100 % (state, the other processes)
    VazaoNegativa,        // mixing: a negative air flow
    RazaoNaoPositiva,     // humidification to a mixing ratio: a ratio at or below zero
    Ponto1AlemSaturacao,  // … whose point 1 lies beyond saturation
    Ponto2AlemSaturacao,  // … whose point 2 would lie beyond saturation
    TBS2AbaixoDaTBU,      // humidification to a temperature below the wet bulb of point 1
    ArSecoNoModeloProprio,  // dry air (0 %) under the program's own model: no dew point
    ParSoNoAshrae,        // a wet bulb paired with other than the dry bulb, under the own model
    UAAlemSaturacao,      // a state beyond saturation (limite: the saturated ratio, g/kg)
    ParImpossivel,        // no air has the pair (a negative ratio, dew point above wet bulb)
    UANegativa,           // a mixing ratio below zero
    FatorDesvioForaDaFaixa,  // coil: a bypass factor outside 0 ≤ BF < 1
    TADPAcimaDoTPO,       // coil: an apparatus dew point not below point 1's dew point
                          // (limite: that dew point, °C)
    SaidaMaisUmida,       // coil: an outlet holding more water than the inlet
    AlvoAbaixoDoPonto1,   // steam: a target humidity below point 1's (steam only adds water)
    EfetividadeForaDaFaixa,  // evaporative cooler: an effectiveness outside 0 < ε ≤ 1
};

// A refusal and the number its text names (TBS2AbaixoDaTBU: the lowest
// target, °C; UAAlemSaturacao: the saturated mixing ratio, g/kg;
// TADPAcimaDoTPO: the dew point of point 1, °C; 0 for the others).
struct Recusado {
    Recusa motivo;
    double limite = 0;
    friend bool operator==(const Recusado&, const Recusado&) = default;
};

}  // namespace arvent
