// The wet-bulb and constant-volume searches step by step, as they are
// defined: the reference that TemperaturaUmida and TemperaturaEspecifica
// (psicrometria.h) must match to the bit, and the fast ones with their
// estimates moved, for tests of the bracketing. For tests and benchmarks
// only; the program calls the functions of psicrometria.h.
#pragma once

#include "psychro/busca.h"

namespace arvent {

// delta = 0.1, TH = TS - delta; each trial computes the relative humidity air
// on the line would have at TH; below 0.99 TH -= delta, above 1 TH += delta
// and delta halves; stops inside 0.99…1 or when delta < 1e-18 (1e-14 for the
// volume line). `iteracoes`, when given, receives the number of trials, one
// saturation pressure each (71 for 25 °C / 50 % at 101.325 kPa).
double TemperaturaUmidaLiteral(double TS /* °C */, double Et /* kJ/kg */, double Patm /* kPa */,
                               int* iteracoes = nullptr);
double TemperaturaEspecificaLiteral(double TS /* °C */, double Vt /* m³/kg */,
                                    double Patm /* kPa */, int* iteracoes = nullptr);

// The fast searches with every estimate of the crossing moved `vies` °C down
// the ladder (up when negative): however wrong the estimate, the result must
// not change, only the evaluations made.
double TemperaturaUmidaViesada(double TS /* °C */, double Et /* kJ/kg */,
                               double Patm /* kPa */, double vies /* °C */,
                               int* iteracoes = nullptr);
double TemperaturaEspecificaViesada(double TS /* °C */, double Vt /* m³/kg */,
                                    double Patm /* kPa */, double vies /* °C */,
                                    int* iteracoes = nullptr);

}  // namespace arvent
