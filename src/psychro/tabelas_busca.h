// The tables behind the searches' estimates (busca.cpp): made by the
// build (gera_tabelas_busca, from the functions below), so that no process
// spends its first state making them. Internal to the searches.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "psychro/busca.h"

namespace arvent::busca {

// The stretch of the ladder whose trials can be skipped (see busca.cpp).
inline constexpr double kFaixaTopo = 400.0;
inline constexpr double kFaixaBase = -100.0;

// ln PS at whole degrees over the stretch, for the estimates only: linear
// interpolation between them stays within about 1e-5 of the formula, which
// puts the estimated crossing within a few hundredths of a rung. With it,
// bounds on the slope of ln PS that let a trial tell its neighbours' side.
struct TabelaLnPS {
    double gelo[101];  // -100 … 0 °C
    double agua[401];  // 0 … 400 °C
    double invc[129], lnc[129];  // 1 / c and ln c, c = 1 + i/128
    double incMin[500], incMax[500];  // per degree from -100 °C

    // ln x for the estimates only (x > 0 finite and normal): within 1e-12 of
    // std::log, far below the table's 1e-5, without a division. The trials
    // never see it, so the searches' results do not depend on it.
    double Ln(double x) const {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        const int e = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
        const std::uint64_t mantissa = bits & 0x000FFFFFFFFFFFFFULL;
        const double m = std::bit_cast<double>(mantissa | 0x3FF0000000000000ULL);  // [1, 2)
        const auto i = static_cast<int>((mantissa + (1ULL << 44)) >> 45);         // nearest 1 + i/128
        const double r = m * invc[i] - 1;  // |r| <= 1/256
        return e * 0.6931471805599453 + lnc[i] + r * (1 - r * (0.5 - r * (1.0 / 3 - r * 0.25)));
    }
    // ln PS and its slope per kelvin at T, extrapolated beyond the nodes.
    void Valor(double T, double& lnPS, double& inclinacao) const {
        const bool eGelo = T < 0;
        const double* v = eGelo ? gelo : agua;
        const double x = eGelo ? T + 100.0 : T;
        const int ultimo = eGelo ? 99 : 399;
        const int i = x <= 0 ? 0 : (x >= ultimo ? ultimo : static_cast<int>(x));
        inclinacao = v[i + 1] - v[i];
        lnPS = v[i] + (x - i) * inclinacao;
    }
    // Bounds on the slope of ln PS (per kelvin) over [T, T + 0.1] for T in
    // [-100, 400], and within the degree below; across 0 °C only the lower
    // bound holds (the jump to the water branch only adds to the rise).
    void Inclinacoes(double T, double& minima, double& maxima) const {
        int i = static_cast<int>(T - kFaixaBase);
        i = i < 0 ? 0 : (i > 499 ? 499 : i);
        minima = incMin[i];
        maxima = incMax[i];
    }
};

// Temperature at which the tested humidity reaches 0.99, with the mixing
// ratio exact and ln PS from the table shifted by `correcao` (the gap the
// nearest trial showed). Newton from T, safeguarded by bisection inside
// (b, a), where the model tests below 0.99 at a and above at b.
template <class Linha>
[[gnu::always_inline]] inline double EstimaCruzamento(const TabelaLnPS& tabela, const Linha& linha, double Patm,
                                                      double correcao, double T, double a, double b) {
    const double alvo = tabela.Ln(0.99 / Patm) + correcao;
    for (int i = 0; i < 12; ++i) {
        // The line's mixing ratio as N/D: 0.62198 + U = M/D, so the tested
        // humidity's logarithm and its Newton step need one division only.
        double N, D, dN, dD, lnPS, inclinacao;
        linha.Modelo(T, N, D, dN, dD);
        double Tn;
        if (!(N > 0)) {  // dry by the model: far above the crossing
            a = T;
            Tn = 0.5 * (a + b);
        } else {
            tabela.Valor(T, lnPS, inclinacao);
            const double M = kRazaoMolar * D + N, NM = N * M;
            const double q = tabela.Ln(N) - tabela.Ln(M) - alvo - lnPS;
            if (q < 0) a = T; else b = T;
            Tn = T - q * NM / (kRazaoMolar * (dN * D - N * dD) - inclinacao * NM);
            if (!(Tn < a && Tn > b)) Tn = 0.5 * (a + b);
        }
        // Converging quadratically: after a step this short the error is far smaller.
        if (std::fabs(Tn - T) < 0.15) return Tn;
        T = Tn;
    }
    return T;
}

// The first estimate for the enthalpy line: the model's crossing, tabulated
// over the line's enthalpy and ln Patm and interpolated bilinearly, lands
// within a few hundredths of a kelvin of it over most of the table, close
// enough to name the rung without Newton's two or three steps down from the
// dry bulb (about one state in a hundred then needs a further trial). Only an
// estimate: the trials decide the rung, so the searches' results never
// depend on it.
struct TabelaInicio {
    static constexpr double kEMin = -100.0, kPassoE = 2.0;
    static constexpr int kNE = 251;  // -100 … 400 kJ/kg
    static constexpr double kLnPMin = 3.2188758248682006, kPassoLnP = 0.1;  // ln 25 kPa
    static constexpr int kNP = 17;  // 25 … 124 kPa

    double t[kNP][kNE];

    // The tabulated crossing for the line Et at Patm (lnP = ln Patm), or NaN
    // outside the table.
    double Inicio(double Et, double lnP) const {
        const double x = (Et - kEMin) * (1 / kPassoE), y = (lnP - kLnPMin) * (1 / kPassoLnP);
        if (!(x >= 0 && x < kNE - 1 && y >= 0 && y < kNP - 1)) return NAN;
        const int i = static_cast<int>(x), j = static_cast<int>(y);
        const double fx = x - i, fy = y - j;
        const double a = t[j][i] + fx * (t[j][i + 1] - t[j][i]);
        const double b = t[j + 1][i] + fx * (t[j + 1][i + 1] - t[j + 1][i]);
        return a + fy * (b - a);
    }
};

// The tables the program carries, as the build made them.
const TabelaLnPS& TabelaCompilada();
const TabelaInicio& InicioCompilado();

// The tables made from the formula (5 504 saturation pressures, about
// 0.2 ms; the second from the first): what the build runs, and what the
// tests compare the carried tables with.
void FazTabelaLnPS(TabelaLnPS& tabela);
void FazTabelaInicio(const TabelaLnPS& lnPS, TabelaInicio& tabela);

}  // namespace arvent::busca
