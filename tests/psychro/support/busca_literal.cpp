/*
 * Walks down from the dry bulb one trial at a time to give the reference result, while the biased
 * variants forward to BuscaEscada with a shift; the line type passed in selects enthalpy or
 * volume.
 */
#include "busca_literal.h"

namespace arvent {

namespace {

// The search as defined: one trial per step of the walk and of the halving.
template <class Linha>
double BuscaLiteral(const Linha& linha, double TS, double Patm, int* iteracoes) {
    double delta = 0.1;
    double TH = TS - delta;
    int n = 0;
    for (;;) {
        ContaEnsaio<Linha>(n);
        double PS;
        const double URel = Ensaio(linha, TH, Patm, PS);
        if (URel > 1) {
            // Stepping back before halving returns to the previous rung: from 25, a trial at 24.9
            // above 1 restores 25.0, then continues by 0.05.
            TH = TH + delta;
            delta = delta * 0.5;
        }
        if (URel < 0.99) TH = TH - delta;
        // When delta ends the search, TH has already moved back up from the last trial.
        if ((URel >= 0.99 && URel <= 1) || delta < Linha::kDeltaMinimo) break;
    }
    // Written only on a normal return; an exception leaves the caller's count untouched.
    if (iteracoes) *iteracoes = n;
    return TH;
}

}  // namespace

double TemperaturaUmidaLiteral(double TS, double Et, double Patm, int* iteracoes) {
    return BuscaLiteral(LinhaEntalpia{Et}, TS, Patm, iteracoes);
}

double TemperaturaEspecificaLiteral(double TS, double Vt, double Patm, int* iteracoes) {
    return BuscaLiteral(LinhaVolume{Vt, Patm}, TS, Patm, iteracoes);
}

double TemperaturaUmidaViesada(double TS, double Et, double Patm, double vies, int* iteracoes) {
    return BuscaEscada(LinhaEntalpia{Et}, TS, Patm, iteracoes, vies);
}

double TemperaturaEspecificaViesada(double TS, double Vt, double Patm, double vies,
                                    int* iteracoes) {
    return BuscaEscada(LinhaVolume{Vt, Patm}, TS, Patm, iteracoes, vies);
}

}  // namespace arvent
