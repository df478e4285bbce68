// The wet-bulb and constant-volume searches' ladder: the trial temperatures
// walked down from the dry bulb, the two lines they search along, one trial,
// and the bracketing search that returns the walk's result without walking.
// TemperaturaUmida and TemperaturaEspecifica (psicrometria.h) are its two
// uses in the program.
#pragma once

#include "base/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

// The rung m steps below r on the searches' ladder: r with 0.1 subtracted m
// times in double precision, every rounding included, in a few operations
// per binade instead of m subtractions.
double DesceDegraus(double r, long m);

// Bounds on the slope of ln PressaoVaporSaturado (per kelvin) that the
// searches rely on to tell a trial's side without making it: over
// [T, T + 0.1] for T in [-100, 400), within its degree; across 0 °C only
// `minima` holds.
void InclinacoesLnPS(double T /* °C */, double& minima, double& maxima);

// Each trial asks what relative humidity air at TH would need to stay on the
// line; the lines differ only in that mixing ratio. `Umidade` is the exact
// one (checked arithmetic, used for the trials); `Modelo` is the same
// formula unchecked as N/D with the slopes of both, used for estimates.
// `kDeltaMinimo` ends the halving of the step.
struct LinhaEntalpia {
    static constexpr const char* kSemResultado = "The search found no wet bulb";
    static constexpr double kDeltaMinimo = 1e-18;
    double Et;  // kJ/kg
    double Umidade(double TH) const { return UmidadeAbsolutaEntalpia(Et, TH); }
    void Modelo(double TH, double& N, double& D, double& dN, double& dD) const {
        N = Et - kCpAr * TH;
        D = kCpVapor * TH + kCalorLatente;
        dN = -kCpAr;
        dD = kCpVapor;
    }
};

struct LinhaVolume {
    static constexpr const char* kSemResultado =
        "The search found no saturation temperature on the line of constant specific volume";
    static constexpr double kDeltaMinimo = 1e-14;
    double Vt, Patm;  // m³/kg, kPa
    double Umidade(double TH) const {
        return Dividir(Vt * Patm - kRAr * (TH + kKelvin), kRVapor * (TH + kKelvin));
    }
    void Modelo(double TH, double& N, double& D, double& dN, double& dD) const {
        N = Vt * Patm - kRAr * (TH + kKelvin);
        D = kRVapor * (TH + kKelvin);
        dN = -kRAr;
        dD = kRVapor;
    }
};

// One trial: the relative humidity the line asks for at TH; PS receives the
// saturation pressure at TH. Every search runs this very expression, so that
// their results agree to the bit.
template <class Linha>
[[gnu::always_inline]] inline double Ensaio(const Linha& linha, double TH, double Patm, double& PS) {
    const double UAbs = linha.Umidade(TH);
    PS = PressaoVaporSaturado(TH);
    return Dividir(Patm * UAbs, (kRazaoMolar + UAbs) * PS);
}

// Counts a trial; past kMaxEnsaiosBusca the search has stalled (its step
// lost in the rounding of the temperature) and gives up.
template <class Linha>
void ContaEnsaio(int& n) {
    if (++n > kMaxEnsaiosBusca) throw ErroAritmetico(Linha::kSemResultado);
}

// The search as defined walks: delta = 0.1, TH = TS - delta; each trial
// below 0.99 steps TH down by delta, above 1 steps it back up and halves
// delta; it stops inside 0.99…1 or when delta < kDeltaMinimo. This one
// returns the same double and throws the same errors, bracketing the ladder
// instead of walking it, and telling from a trial on which side of the band
// the trials next to it fall, without making them, wherever the bounds on
// the saturation pressure's growth (InclinacoesLnPS) leave no doubt.
// `iteracoes`, when given, receives the trials made.
// `vies` (°C) moves every estimate of the crossing down the ladder (up when
// negative): the program passes 0; tests of the bracketing pass others,
// which must change the trials made, never the result.
template <class Linha>
double BuscaEscada(const Linha& linha, double TS, double Patm, int* iteracoes, double vies = 0);

extern template double BuscaEscada(const LinhaEntalpia&, double, double, int*, double);
extern template double BuscaEscada(const LinhaVolume&, double, double, int*, double);

}  // namespace arvent
