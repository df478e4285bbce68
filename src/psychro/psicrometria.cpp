/*
 * Converts between the properties of moist air by closed formulas, keeping no state between calls.
 * A temperature gives a saturation pressure, a vapour pressure gives a mixing ratio, and
 * temperature with mixing ratio gives enthalpy and volume; several other functions solve those
 * same formulas for a different variable. A vapour pressure becomes a mixing ratio only after
 * ExigeArExistente accepts it.
 */
#include "psychro/psicrometria.h"

#include <cmath>

#include "base/erros.h"

namespace arvent {

double PressaoVaporSaturado(double T) {
    // Temperatures below -100 °C take the water branch too. Approaching 0 °C from below, a tends
    // to 1 and the result to 101.325·10^-2.2196, about 0.611 kPa.
    if (T >= -100.0 && T < 0.0) {
        const double a = kKelvin / (T + kKelvin);
        const double z = -9.096936 * (a - 1) - 3.56654 * std::log10(a) + 0.876817 * (1 - 1 / a) -
                         2.2195983;
        return kAtmPadrao * std::pow(10.0, z);
    }
    const double x = 0.65 - 0.01 * T;
    const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x, x6 = x5 * x, x7 = x6 * x;
    double S = -741.9242 - 29.721 * x;
    S = S - 11.55286 * x2;
    S = S - 0.8685635 * x3;
    S = S + 0.01094098 * x4;
    S = S + 0.439993 * x5;
    S = S + 0.2520658 * x6;
    S = S + 0.05218684 * x7;
    const double z = (374.136 - T) * Dividir(0.01, T + kKelvin) * S;
    // Guarded step: its own error, shown as `auxmsgpressaovsat`.
    const double ez = std::exp(z);
    const double r = (22087837.0 * ez + 1000.0 * 0.001412 * std::exp(0.0386 * T)) / 1000.0;
    if (!std::isfinite(ez) || !std::isfinite(r))
        throw ErroPressaoVaporSaturado("Saturation vapour pressure overflows at this temperature");
    return r;
}

double UmidadeRelativa(double P, double PS) { return Dividir(P, PS); }

double PressaoVapor(double W, double Patm) { return Dividir(Patm * W, kRazaoMolar + W); }

bool ArExiste(double PV, double Patm) { return !(PV >= Patm); }

void ExigeArExistente(double PV, double Patm) {
    if (!ArExiste(PV, Patm)) throw ErroArInexistente(PV, Patm);
}

bool PressaoAtmosfericaAceita(double Patm) { return Patm > 0.0 && Patm < kPatmMaxima; }

double UmidadeAbsoluta1(double P, double Patm) {
    // Must precede the division: P equal to Patm makes the divisor zero, and a larger P makes the
    // ratio negative.
    ExigeArExistente(P, Patm);
    return Dividir(kRazaoMolar * P, Patm - P);
}

// kCoefPsicrometro equals kCpAgua - kCpVapor, so with TS = TH numerator and denominator cancel and
// saturated air gets back exactly its W; change the three together.
double UmidadeAbsoluta2(double TS, double TH, double W) {
    return Dividir((kCalorLatente - kCoefPsicrometro * TH) * W - kCpAr * (TS - TH),
                   kCalorLatente + kCpVapor * TS - kCpAgua * TH);
}

double Entalpia(double T, double W) {
    return Finito((kCpVapor * T + kCalorLatente) * W + kCpAr * T, "enthalpy");
}

double TemperaturaSeca(double H, double W) {
    return Dividir(H - kCalorLatente * W, kCpVapor * W + kCpAr);
}

double UmidadeAbsolutaSaturada(double T, double Patm) {
    return UmidadeAbsoluta1(PressaoVaporSaturado(T), Patm);
}

double TemperaturaPontoOrvalho(double P, double /*T*/) {
    // The factor 10 turns kPa into hPa. For P = 1 kPa, L = 1 and the result is -50.8095 / -7.2859,
    // about 6.97 °C.
    const double L = Log10(10.0 * P);
    return Dividir(186.4905 - 237.3 * L, L - 8.2859);
}

double VolumeESpecifico(double T, double W, double Patm) {
    return Finito((kFatorVolume * W + 1) * Dividir(kRAr * (T + kKelvin), Patm), "specific volume");
}

double UmidadeAbsolutaVolume(double V, double T, double Patm) {
    return (Dividir(V * Patm, kRAr * (T + kKelvin)) - 1) / kFatorVolume;
}

double TemperaturaVolume(double V, double W, double Patm) {
    return Dividir(V * Patm, kRAr * (1 + kFatorVolume * W)) - kKelvin;
}

double PressaoAtmosferica(double altitude) {
    if (altitude == 0.0) return kAtmPadrao;
    return Finito(100.9652 - 0.01064 * altitude, "atmospheric pressure");
}

double AltitudeDaPressao(double Patm) {
    // Mirrors the exact case of PressaoAtmosferica; the linear rule alone would put 101.325 kPa at
    // about -33.8 m.
    if (Patm == kAtmPadrao) return 0.0;
    return Finito((100.9652 - Patm) / 0.01064, "altitude");
}

}  // namespace arvent
