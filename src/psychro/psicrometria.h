// Moist-air property functions at a given atmospheric pressure.
//
// Units: temperatures °C (kelvin as T + 273.16), relative humidity as a
// fraction, mixing ratio kg water / kg dry air, pressures kPa, enthalpy kJ/kg
// dry air (zero for dry air at 0 °C), specific volume m³/kg dry air.
// Every function is pure; faults throw ErroAritmetico (see erros.h).
#pragma once

#include "base/erros.h"

namespace arvent {

// Named constants of the formulas.
inline constexpr double kRazaoMolar = 0.62198;        // M_water / M_dry air
inline constexpr double kCalorLatente = 2501.0;       // kJ/kg at 0 °C
inline constexpr double kCpAr = 1.006;                // kJ/(kg·K), dry air
inline constexpr double kCpVapor = 1.775;             // kJ/(kg·K), water vapour
inline constexpr double kCpAgua = 4.186;              // kJ/(kg·K), liquid water
inline constexpr double kCoefPsicrometro = 2.411;     // kJ/(kg·K), psychrometer equation
inline constexpr double kRAr = 0.28705;               // kJ/(kg·K), dry air
inline constexpr double kRVapor = 0.46151899;         // kJ/(kg·K), water vapour
inline constexpr double kFatorVolume = 1.6078;        // ≈ kRVapor / kRAr, rounded
inline constexpr double kKelvin = 273.16;
inline constexpr double kAtmPadrao = 101.325;         // kPa

// Saturation vapour pressure (kPa) over ice for -100 <= T < 0, over water
// otherwise. The two branches do not join continuously at 0 °C.
// Throws ErroPressaoVaporSaturado when the water-branch exponential overflows
// (T above about 969.76 °C or just below -273.16 °C).
double PressaoVaporSaturado(double T /* °C */);

// Relative humidity (fraction) from vapour pressure and saturation pressure.
double UmidadeRelativa(double P /* kPa */, double PS /* kPa */);

// Partial vapour pressure (kPa) of air with mixing ratio W.
double PressaoVapor(double W /* kg/kg */, double Patm /* kPa */);

// Mixing ratio (kg/kg) of air with vapour pressure P. Throws
// ErroArInexistente when P reaches Patm (ExigeArExistente).
double UmidadeAbsoluta1(double P /* kPa */, double Patm /* kPa */);

// The one rule on which states exist: moist air exists only while its
// vapour pressure stays below the atmospheric pressure. Every state, process
// point, mixing stream, reading and equilibrium point goes through it;
// the chart's lines stop where it fails. A NaN is left to the arithmetic
// checks that follow.
bool ArExiste(double PV /* kPa */, double Patm /* kPa */);
// Throws ErroArInexistente (an ErroAritmetico) when the air does not exist.
void ExigeArExistente(double PV /* kPa */, double Patm /* kPa */);

// Psychrometer equation: mixing ratio (kg/kg) from dry bulb TS, wet bulb TH
// and the saturation mixing ratio W at TH.
double UmidadeAbsoluta2(double TS /* °C */, double TH /* °C */, double W /* kg/kg */);

// Enthalpy (kJ/kg dry air).
double Entalpia(double T /* °C */, double W /* kg/kg */);

// Dry-bulb temperature (°C) of air with enthalpy H and mixing ratio W.
double TemperaturaSeca(double H /* kJ/kg */, double W /* kg/kg */);

// Mixing ratio (kg/kg) of air at dry bulb T with enthalpy H: the line of
// constant enthalpy, inverse of Entalpia in W. Inline: every trial of the
// wet-bulb search evaluates it.
inline double UmidadeAbsolutaEntalpia(double H /* kJ/kg */, double T /* °C */) {
    return Dividir(H - kCpAr * T, kCalorLatente + kCpVapor * T);
}

// Saturation mixing ratio (kg/kg) at T: UmidadeAbsoluta1 of the saturation
// pressure. Throws ErroArInexistente where saturated air would boil.
double UmidadeAbsolutaSaturada(double T /* °C */, double Patm /* kPa */);

// Dew point (°C): inverse of a Magnus-type formula over water, used also
// below 0 °C. T is accepted and not used. Throws for P <= 0.
double TemperaturaPontoOrvalho(double P /* kPa */, double T /* °C */);

// Specific volume (m³/kg dry air).
double VolumeESpecifico(double T /* °C */, double W /* kg/kg */, double Patm /* kPa */);

// Mixing ratio (kg/kg) of air at dry bulb T with specific volume V: the line
// of constant volume, inverse of VolumeESpecifico in W.
double UmidadeAbsolutaVolume(double V /* m³/kg */, double T /* °C */, double Patm /* kPa */);

// Dry bulb (°C) of air with specific volume V and mixing ratio W: inverse of
// VolumeESpecifico in T.
double TemperaturaVolume(double V /* m³/kg */, double W /* kg/kg */, double Patm /* kPa */);

// Wet-bulb temperature (°C): the temperature at which air of enthalpy Et
// becomes saturated (relative humidity within 0.99…1) on the ladder of trial
// temperatures from TS - 0.1 down in steps of 0.1, the step halved on
// overshoot. After kMaxEnsaiosBusca trials it throws ErroAritmetico ("The
// search found no wet bulb").
// Returns the same double as that walk and throws the same errors, but
// brackets the ladder instead of walking it (BuscaEscada, busca.h).
// `iteracoes`, when given, receives the number of saturation pressures
// this call evaluated (not the number of rungs passed; the tables that the
// first call of the process builds, about 5 500 evaluations, are not
// included).
double TemperaturaUmida(double TS /* °C */, double Et /* kJ/kg */, double Patm /* kPa */,
                        int* iteracoes = nullptr);

// Saturation temperature (°C) along the line of constant specific volume Vt,
// searched downwards from TS like TemperaturaUmida (the halving ends below
// 1e-14 instead of 1e-18); `iteracoes` and the bound on the trials as for
// TemperaturaUmida.
double TemperaturaEspecifica(double TS /* °C */, double Vt /* m³/kg */, double Patm /* kPa */,
                             int* iteracoes = nullptr);

// Atmospheric pressure (kPa) at an altitude (m): exactly 101.325 at 0 m,
// otherwise the linear rule 100.9652 - 0.01064·alt (zero or negative from
// about 9.49 km up, 1000 kPa near -84.5 km down). Check the result with
// PressaoAtmosfericaAceita before computing with it.
double PressaoAtmosferica(double altitude /* m */);

// Altitude (m) whose pressure by PressaoAtmosferica is Patm (kPa): 0 for
// exactly 101.325, otherwise the linear rule solved for the altitude.
double AltitudeDaPressao(double Patm /* kPa */);

// Upper end of the pressures the program computes with (kPa, excluded). The
// wet-bulb and volume searches bracket their ladder only below it (above it
// the rounding of a trial grows with Patm and their margins no longer hold);
// far above it, near 1e16 kPa, the band the walk looks for is narrower than
// one rounding step of the temperature and no search ends. 1000 kPa, ten
// atmospheres, lies beyond any site the altitude rule is meant for (it is
// about -84.5 km) and keeps the ideal-gas formulas within their use.
inline constexpr double kPatmMaxima = 1000.0;

// Patm is one the program computes with: above 0 and below kPatmMaxima. The
// windows and arvent-cli refuse any other as invalid input, before solving.
bool PressaoAtmosfericaAceita(double Patm /* kPa */);

// Most trials a wet-bulb or volume search makes before it gives up with
// ErroAritmetico. The ladder from the highest temperature with a finite
// saturation pressure (about 969.8 °C) down to -273.16 °C holds about 12 430
// rungs, and the halving adds a few per halving of 0.1 down to 1e-18: no
// search that ends takes a fifth of this. Only one whose steps vanish in the
// rounding of the temperature reaches it.
inline constexpr int kMaxEnsaiosBusca = 100'000;

}  // namespace arvent
