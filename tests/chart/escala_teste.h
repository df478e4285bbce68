// Scale shared by the chart geometry tests: the program's default settings.
#pragma once

#include "chart/geometry/escala.h"
#include "psychro/psicrometria.h"

namespace arvent::teste {

inline constexpr double P0 = 101.325;

inline EscalaGrafico EscalaPadrao(double Patm = P0) {
    EscalaGrafico e;
    e.Tmin = 10;
    e.Tmax = 100;
    e.Wmin = 0;
    e.Wmax = 35;
    e.sizet = 5;
    e.sizep = 1;
    e.sizew = 1;
    e.sizeUR = 10;
    e.sizeh = 10;
    e.sizeV = 15;
    e.ppmin = PressaoVapor(e.Wmin / 1000, Patm);
    e.ppmax = PressaoVapor(e.Wmax / 1000, Patm);
    return e;
}

}  // namespace arvent::teste
