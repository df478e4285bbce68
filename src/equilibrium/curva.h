// An equilibrium curve as plain data: the air states in equilibrium with a
// product at one moisture content, one per 5 °C of the chart's temperature
// range. The equilibrium window and arvent-cli both draw from it.
#pragma once

#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "psychro/estado.h"
#include "chart/geometry/geometria.h"

namespace arvent {

struct PontoCurva {
    double T;    // dry bulb, °C
    double URE;  // equilibrium relative humidity, decimal fraction
    double W;    // mixing ratio, g/kg
};

// Where a curve stops because the air in equilibrium would not exist: its
// vapour pressure URE·PVS(T) reaches the atmospheric pressure.
struct ParadaSemAr {
    double T;    // dry bulb, °C
    double URE;  // decimal fraction
    double PV;   // kPa
};

struct CurvaEquilibrio {
    double ui1 = 0;  // the moisture content, decimal dry basis
    // In order from Tmin. When acimaDaSaturacao is set, the last one has
    // URE > 1 and the curve stops there.
    std::vector<PontoCurva> pontos;
    bool acimaDaSaturacao = false;
    // Set when the curve stopped where the air would not exist; that point
    // has no mixing ratio and is not in `pontos`.
    std::optional<ParadaSemAr> semAr;
    // The fault that ended the curve early (the points before it stay), and
    // the temperature it happened at; null when the curve ran its course.
    std::exception_ptr erro;
    double Terro = 0;
};

// Moisture content in % wet basis as a decimal fraction on dry basis:
// ui / (100 − ui). Throws ErroAritmetico for 100.
double TeorBaseSeca(double ui /* % w.b. */);

// The curve of a product whose stored equation text is `coeficientes`, at
// moisture content ui (% w.b.): for T from e.Tmin in steps of 5 while
// T ≤ e.Tmax under the scale's model, URE by the evaluator, PV = URE·PVS(T), W = UmidadeAbsoluta1(PV)
// in g/kg; the curve stops at a point above saturation (acimaDaSaturacao)
// or where PV reaches Patm (semAr). Faults of a point are kept in `erro`,
// not thrown; only the conversion of ui throws (TeorBaseSeca).
CurvaEquilibrio CalculaCurva(std::string_view coeficientes, double ui /* % w.b. */,
                             const EscalaGrafico& e, double Patm /* kPa */);

// The curve's line as the equilibrium window draws it: colour cor[n] (n from
// 1 to 25), width 2, above the grid; a point above saturation is left out.
Serie SerieDaCurva(const CurvaEquilibrio& c, int n);

}  // namespace arvent
