// State points: the full state of an air sample from its dry bulb and one
// second property, and the input rules the windows apply before solving.
#pragma once

#include <limits>
#include <optional>

#include "psychro/recusas.h"

namespace arvent {

// Complete state of a sample, in the model's units.
struct Estado {
    double TBS = 0;   // dry bulb, °C
    double TBU = 0;   // wet bulb, °C
    double TPO = 0;   // dew point, °C (kSemPontoOrvalho for dry air)
    double UR = 0;    // relative humidity, fraction
    double UA = 0;    // mixing ratio, kg/kg
    double Patm = 0;  // kPa
    double PVS = 0;   // saturation vapour pressure at TBS, kPa
    double PV = 0;    // partial vapour pressure, kPa
    double E = 0;     // enthalpy, kJ/kg dry air
    double VE = 0;    // specific volume, m³/kg dry air
};

// The dew point of dry air, which has none: minus infinity, so that every
// comparison with a temperature says "below". Shown as "—" (ArSeco).
inline constexpr double kSemPontoOrvalho = -std::numeric_limits<double>::infinity();
// Dry air (no water vapour): its TPO is kSemPontoOrvalho. Only the ASHRAE
// model computes it; the program's own refuses it.
inline bool ArSeco(const Estado& e) { return e.UA == 0 && e.PV == 0; }

// State from dry bulb and wet bulb (the typed wet bulb is kept as it is).
Estado TBSTBU(double TBS /* °C */, double TBU /* °C */, double Patm /* kPa */);
// State from dry bulb and dew point.
Estado TBSTPO(double TBS /* °C */, double TPO /* °C */, double Patm /* kPa */);
// State from dry bulb and relative humidity given in percent.
Estado TBSUR(double TBS /* °C */, double URpct /* % */, double Patm /* kPa */);

// Returns the saturated state at dry bulb T (°C) and Patm (kPa): PV = PVS,
// UR = 1, dew point and wet bulb equal to T. Throws ErroArInexistente where
// saturated air would boil.
Estado EstadoSaturado(double T /* °C */, double Patm /* kPa */);

// Returns the state given dry bulb TBS (°C), relative humidity UR (fraction)
// and Patm (kPa), all of it but the dew point and the wet bulb (TPO and TBU
// stay 0; CompletaTPOTBU, or a caller's own rule for saturated air, adds
// them): PVS, PV = UR·PVS, UA, E, VE.
Estado BaseTBSUR(double TBS /* °C */, double UR /* fraction */, double Patm /* kPa */);

// Returns the state given dry bulb TBS (°C) and mixing ratio UA (kg/kg) at
// Patm (kPa), all of it but the dew point and the wet bulb: PVS, PV, UR, E,
// VE; nothing where such air would not exist (ArExiste).
std::optional<Estado> BaseTBSUA(double TBS /* °C */, double UA /* kg/kg */, double Patm /* kPa */);

// Adds the dew point and the wet bulb (°C) to a state from its PV, TBS, E and
// Patm. Throws for PV <= 0 (the dew point's logarithm).
void CompletaTPOTBU(Estado& s);

// Returns the wet bulb (°C) given dry bulb TBS (°C), relative humidity UR
// (fraction) and Patm (kPa); saturated air (UR = 1) takes its dry bulb.
double TemperaturaUmidaTBSUR(double TBS /* °C */, double UR /* fraction */, double Patm /* kPa */);

// Which second property the user typed.
enum class SegundaPropriedade { Nenhuma, TBU, TPO, UR };

// Range rule of a state point's inputs: the refusal (TBUAcimaDaTBS,
// TPOAcimaDaTBS, URForaDaFaixa) or nothing. Equal values pass (wet bulb =
// dry bulb, relative humidity 0 or 100).
std::optional<Recusa> RegraPontoEstado(SegundaPropriedade tipo, double TBS, double prop2);

// Process list items, in the order of the window's list.
enum class Processo {
    AquecimentoResfriamento = 0,
    UmidificacaoUR = 1,
    UmidificacaoRM = 2,
    UmidificacaoT = 3,
    Mistura = 4,
    Serpentina = 5,   // cooling and dehumidifying coil
    Vapor = 6,        // steam humidification
    Evaporativo = 7,  // evaporative cooler
};

// Range rule of a process's inputs, as the window reads them for the process
// (the mixing: p12, p22 relative humidities in %, p13, p23 air flows in m³/h).
// Returns UR1ForaDaFaixa / URForaDaFaixa for a relative humidity outside
// 0…100 %, VazaoNegativa for a negative air flow, or nothing.
std::optional<Recusa> RegraProcesso(Processo processo, double p12, double p21,
                                    double p13 = 0, double p22 = 0, double p23 = 0);

}  // namespace arvent
