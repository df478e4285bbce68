// The ASHRAE moist-air model: ASHRAE Handbook—Fundamentals 2017 (SI),
// chapter 1, equation numbers as the Handbook's. A second model beside the
// program's own (psicrometria.h, which stays the default); the functions
// keep its names and units so that both can sit behind one interface.
//
// Units: temperatures °C (kelvin as t + 273.15), relative humidity as a
// fraction, mixing ratio kg water / kg dry air, pressures kPa (the Handbook's
// Pa inside), enthalpy kJ/kg dry air (zero for dry air at 0 °C), specific
// volume m³/kg dry air. Every function is pure; faults, temperatures outside
// -100…200 °C included, throw ErroAritmetico (erros.h). The searches bound
// their trials and report the saturation pressures they evaluated through
// `avaliacoes` when given.
#pragma once

#include "psychro/estado.h"

namespace arvent::ashrae {

inline constexpr double kKelvin = 273.15;             // K at 0 °C
inline constexpr double kRazaoMolar = 0.621945;       // M_water / M_dry air, eq. 20
inline constexpr double kRAr = 0.287042;              // kJ/(kg·K), R_da = 287.042 J/(kg·K), eq. 26
inline constexpr double kFatorVolume = 1.607858;      // M_dry air / M_water, eq. 26
inline constexpr double kPontoTriplo = 0.01;          // °C: ice (eq. 5) at and below, water (eq. 6) above
inline constexpr double kPontoCongelamento = 0.0;     // °C: eq. 35 below, eq. 33 at and above
inline constexpr double kTMinima = -100.0;            // °C, validity of eqs. 5 and 6
inline constexpr double kTMaxima = 200.0;             // °C
inline constexpr double kAtmPadrao = 101.325;         // kPa at sea level, eq. 3
// Enthalpy, eq. 30: h = kCpAr·t + W·(kCalorLatente + kCpVapor·t).
inline constexpr double kCpAr = 1.006;                // kJ/(kg·K)
inline constexpr double kCalorLatente = 2501.0;       // kJ/kg at 0 °C
inline constexpr double kCpVapor = 1.86;              // kJ/(kg·K)

// Saturation vapour pressure (kPa) at T: over ice at and below the triple
// point (eq. 5), over liquid water above it (eq. 6).
double PressaoVaporSaturado(double T /* °C, -100…200 */);

// ln of the saturation pressure in Pa (eq. 5 or 6 as above) and, when
// `derivada` is given, its slope d ln p_ws / dT (1/K) from the same formula.
double LnPressaoVaporSaturado(double T /* °C, -100…200 */, double* derivada = nullptr);

// Relative humidity (fraction) from vapour pressure and saturation pressure.
double UmidadeRelativa(double P /* kPa */, double PS /* kPa */);

// Partial vapour pressure (kPa) of air with mixing ratio W (eq. 20 inverted).
double PressaoVapor(double W /* kg/kg */, double Patm /* kPa */);

// Mixing ratio (kg/kg) of air with vapour pressure P (eq. 20). Refuses a
// non-positive Patm and a vapour pressure that reaches it.
double UmidadeAbsoluta1(double P /* kPa */, double Patm /* kPa */);

// Saturation mixing ratio W_s (kg/kg) at T (eq. 20 with p_ws).
double UmidadeAbsolutaSaturado(double T /* °C */, double Patm /* kPa */);

// Psychrometric energy balance: mixing ratio (kg/kg) of air at dry bulb TS
// whose wet bulb is TH, Ws being the saturation mixing ratio at TH (eq. 33
// for TH at or above freezing, eq. 35 below).
double UmidadeAbsoluta2(double TS /* °C */, double TH /* °C */, double Ws /* kg/kg */);

// Enthalpy (kJ/kg dry air), eq. 30.
double Entalpia(double T /* °C */, double W /* kg/kg */);

// Dry bulb (°C) of air with enthalpy H and mixing ratio W (eq. 30 inverted).
double TemperaturaSeca(double H /* kJ/kg */, double W /* kg/kg */);

// Mixing ratio (kg/kg) of air at dry bulb T with enthalpy H: the line of
// constant enthalpy (eq. 30 solved for W).
double UmidadeAbsolutaEntalpia(double H /* kJ/kg */, double T /* °C */);

// Mixing ratio (kg/kg) of air at dry bulb T with specific volume V (eq. 26
// solved for W), and the dry bulb (°C) of air with V and W (eq. 26 for t).
double UmidadeAbsolutaVolume(double V /* m³/kg */, double T /* °C */, double Patm /* kPa */);
double TemperaturaVolume(double V /* m³/kg */, double W /* kg/kg */, double Patm /* kPa */);

// Where the line of constant enthalpy H (or specific volume V) through air
// at dry bulb TS meets saturation, °C within 1e-9 K: the chart's grid lines
// end there. -100 °C when the line stays below saturation down to it.
double SaturacaoEntalpia(double TS /* °C */, double H /* kJ/kg */, double Patm /* kPa */);
double SaturacaoVolume(double TS /* °C */, double V /* m³/kg */, double Patm /* kPa */);

// Dry bulb (°C) of air with mixing ratio W whose wet bulb is TH: eq. 33 or
// 35 solved for t (a line of constant wet bulb on the chart).
double TemperaturaSecaUmida(double TH /* °C */, double W /* kg/kg */, double Patm /* kPa */);

// Mixing ratio (kg/kg) of the air on the line of wet bulb TH (as
// TemperaturaSecaUmida) whose relative humidity is UR (fraction, 0…1):
// between dry air (UR 0) and saturation at TH (UR 1), by bisection to the
// last bit. The line is the path of an adiabatic humidifier.
double UmidadeAbsolutaUmidaUR(double TH /* °C */, double UR /* fraction */, double Patm /* kPa */);

// Specific volume (m³/kg dry air), eq. 26.
double VolumeESpecifico(double T /* °C */, double W /* kg/kg */, double Patm /* kPa */);

// Dew point (°C), the frost point when at or below the triple point: the
// temperature at which eq. 5 or 6 gives P, by Newton's method; never above T
// (saturated air within rounding). Refuses P <= 0 and a P whose dew point
// lies outside -100…200 °C. About 1 saturation pressure.
double TemperaturaPontoOrvalho(double P /* kPa */, double T /* °C */, int* avaliacoes = nullptr);

// Wet bulb (°C) of air at dry bulb TS with mixing ratio UA > 0 whose dew
// point TPO is known (as TemperaturaPontoOrvalho gives it for the same air):
// the root of the energy balance (UmidadeAbsoluta2) between TPO and TS,
// within 1e-6 K. Where the balance has a root both over water at or above
// 0 °C and over ice below it (dry bulb above, dew point below freezing), the
// one over ice is taken (the wick is frozen). UA = 0 is dry air
// (TemperaturaUmidaArSeco, TPO unused). TS itself for saturated air (or supersaturated,
// as for the dew point). About 3 saturation pressures, the one at TS
// included.
double TemperaturaUmidaUA(double TS /* °C */, double UA /* kg/kg */, double TPO /* °C */,
                          double Patm /* kPa */, int* avaliacoes = nullptr);

// Wet bulb (°C) of dry air at dry bulb TS: the same balance with W = 0,
// bounded below by -100 °C instead of a dew point; within 1e-9 K by
// bisection (about 40 saturation pressures).
double TemperaturaUmidaArSeco(double TS /* °C */, double Patm /* kPa */, int* avaliacoes = nullptr);

// Whether a wet bulb (°C) of this model is the one over ice (eq. 35, the
// wick frozen) or over water (eq. 33).
inline bool BulboSobreGelo(double TBU /* °C */) { return TBU < kPontoCongelamento; }

// Wet bulb (°C) of air at dry bulb TS with enthalpy Et, as the program's own
// TemperaturaUmida takes it: the mixing ratio from eq. 30, the dew point
// found first (its evaluations counted too).
double TemperaturaUmida(double TS /* °C */, double Et /* kJ/kg */, double Patm /* kPa */,
                        int* avaliacoes = nullptr);

// Atmospheric pressure (kPa) of the standard atmosphere at an altitude (m),
// eq. 3. Refuses altitudes where it reaches zero (about 44.3 km).
double PressaoAtmosferica(double altitude /* m */);
// Altitude (m) of the standard atmosphere at a pressure (kPa), eq. 3 solved
// for Z; a pressure of 0 or below has none.
double AltitudeDaPressao(double Patm /* kPa */);

// State solvers, every field of Estado filled; `avaliacoes` receives the
// saturation pressures evaluated for the whole state.
// From dry bulb and wet bulb (the typed wet bulb is kept as it is).
Estado TBSTBU(double TBS /* °C */, double TBU /* °C */, double Patm /* kPa */,
              int* avaliacoes = nullptr);
// From dry bulb and dew point (the frost point below the triple point).
Estado TBSTPO(double TBS /* °C */, double TPO /* °C */, double Patm /* kPa */,
              int* avaliacoes = nullptr);
// From dry bulb and relative humidity given in percent; 0 % is dry air (no
// dew point: TPO is kSemPontoOrvalho).
Estado TBSUR(double TBS /* °C */, double URpct /* % */, double Patm /* kPa */,
             int* avaliacoes = nullptr);

}  // namespace arvent::ashrae
