// The chart's scale: the integer settings the user keeps and the values the
// geometry lays its lines out on.
#pragma once

#include <optional>
#include <vector>

#include "psychro/modelo.h"

namespace arvent {

// Integer chart scale settings as the user keeps them.
struct ConfigEscala {
    int auxtempmin = 0, auxtempmax = 0, auxtempint = 0;
    int auxrazaomin = 0, auxrazaomax = 0, auxrazaoint = 0;
    int auxpvaporint = 0, auxurint = 0, auxentalpiaint = 0, auxvolespint = 0;
    bool exibirtracospontoestado = false;
    bool estiloLegivel = false;  // "ESTILO": 1 the readable chart, else the classic one
};

// Chart scale values a calculation works with.
struct EscalaGrafico {
    double Tmin = 0, Tmax = 0, sizet = 0, sizep = 0;
    double Wmin = 0, Wmax = 0, ppmin = 0, ppmax = 0;  // g/kg, kPa
    double sizew = 0, sizeUR = 0, sizeh = 0, sizeV = 0;
    ModeloAr modelo = ModeloAr::Arvent;  // the moist-air model the chart is drawn in
};

// Scale values from the settings at the pressure of the calculation.
EscalaGrafico CalculaEscala(const ConfigEscala& config, double Patm /* kPa */,
                            ModeloAr modelo = ModeloAr::Arvent);

// The ten integer settings, in the order escala.ini keeps them.
enum class AjusteEscala {
    TempMin, TempMax, TempInt, RazaoMin, RazaoMax, RazaoInt, PVaporInt, URInt, EntalpiaInt, VolEspInt
};
// A setting that breaks the rule of a usable scale: with `maior`, the low
// end of a range that is not below its high end; without, an interval that
// is not above 0.
struct FalhaEscala {
    AjusteEscala ajuste;
    std::optional<AjusteEscala> maior;
    bool operator==(const FalhaEscala&) const = default;
};
// Every break of the rule (TEMPMIN < TEMPMAX, RAZAMIN < RAZAMAX, every
// interval above 0), in the settings' order; none when the scale is usable.
// The settings as kept and the values drawn with answer alike.
std::vector<FalhaEscala> FalhasDaEscala(const ConfigEscala& config);
std::vector<FalhaEscala> FalhasDaEscala(const EscalaGrafico& escala);
// The scale is usable: no break of the rule.
bool EscalaValida(const EscalaGrafico& escala);

}  // namespace arvent
