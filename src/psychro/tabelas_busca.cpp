// The searches' tables made from the formula: run by the build, which
// writes them into the program (gera_tabelas_busca.cpp), and by the tests.
#include "psychro/tabelas_busca.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "psychro/psicrometria.h"

namespace arvent::busca {

namespace {

// The mean slope over each tenth of a degree, sampled over a degree and
// the tenth after it; each bound is widened by twice the largest change
// between neighbouring means. Inside a branch the slope is smooth, so
// over a tenth it strays from its mean by about one such change (a
// tenth of its derivative, at most 2.4e-4 per kelvin near -100 °C).
// The tenth just below 0 °C ends at the ice branch's limit.
void FazInclinacoes(TabelaLnPS& t) {
    constexpr int kAmostras = 5002;  // -100 … 400.1 °C
    std::vector<double> ln(kAmostras);
    for (int j = 0; j < kAmostras; ++j) ln[j] = std::log(PressaoVaporSaturado(kFaixaBase + j / 10.0));
    const auto media = [&](int j) {
        const double topo = j + 1 == 1000 ? t.gelo[100] : ln[j + 1];
        return (topo - ln[j]) / ((kFaixaBase + (j + 1) / 10.0) - (kFaixaBase + j / 10.0));
    };
    for (int i = 0; i < 500; ++i) {
        double minimo = INFINITY, maximo = -INFINITY, variacao = 0;
        for (int j = 10 * i; j <= 10 * i + 10; ++j) {
            const double m = media(j);
            minimo = std::min(minimo, m);
            maximo = std::max(maximo, m);
            if (j > 10 * i) variacao = std::max(variacao, std::fabs(m - media(j - 1)));
        }
        t.incMin[i] = minimo - 2 * variacao - 1e-7;
        t.incMax[i] = maximo + 2 * variacao + 1e-7;
    }
}

double Converge(const TabelaLnPS& lnPS, const LinhaEntalpia& linha, double Patm, double T) {
    const double a = kFaixaTopo, b = kFaixaBase - 1;
    return EstimaCruzamento(lnPS, linha, Patm, 0, T < a && T > b ? T : 0.5 * (a + b), a, b);
}

}  // namespace

void FazTabelaLnPS(TabelaLnPS& t) {
    // The ice branch's last node is its limit at 0 °C from below.
    for (int i = 0; i <= 100; ++i) t.gelo[i] = std::log(PressaoVaporSaturado(i == 100 ? -1e-9 : i - 100.0));
    for (int i = 0; i <= 400; ++i) t.agua[i] = std::log(PressaoVaporSaturado(i));
    for (int i = 0; i <= 128; ++i) {
        const double c = 1 + i / 128.0;
        t.invc[i] = 1 / c;
        t.lnc[i] = std::log(c);
    }
    FazInclinacoes(t);
}

void FazTabelaInicio(const TabelaLnPS& lnPS, TabelaInicio& t) {
    for (int j = 0; j < TabelaInicio::kNP; ++j) {
        const double Patm = std::exp(TabelaInicio::kLnPMin + j * TabelaInicio::kPassoLnP);
        double T = TabelaInicio::kEMin / kCpAr;
        for (int i = 0; i < TabelaInicio::kNE; ++i) {
            const LinhaEntalpia linha{TabelaInicio::kEMin + i * TabelaInicio::kPassoE};
            // Newton from the neighbour's crossing; twice, so that the node
            // is converged.
            for (int k = 0; k < 2; ++k) T = Converge(lnPS, linha, Patm, T);
            t.t[j][i] = T;
        }
    }
}

}  // namespace arvent::busca
