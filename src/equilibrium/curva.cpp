/*
 * Walks the chart's temperature range, asks the evaluator for the equilibrium humidity at each
 * step and turns it into a mixing ratio, then makes the collected points a drawable line.
 */
#include "equilibrium/curva.h"

#include "equilibrium/evaluator/avaliador.h"
#include "equilibrium/cores.h"
#include "base/erros.h"
#include "psychro/modelo.h"
#include "psychro/psicrometria.h"

namespace arvent {

// 20 % wet basis gives 20 / 80 = 0.25.
double TeorBaseSeca(double ui) { return Dividir(ui, 100 - ui); }

CurvaEquilibrio CalculaCurva(std::string_view coeficientes, double ui, const EscalaGrafico& e,
                             double Patm) {
    const FuncoesAr& f = FuncoesDe(e.modelo);
    CurvaEquilibrio c;
    c.ui1 = TeorBaseSeca(ui);
    // 5 °C steps whatever the grid's temperature interval.
    for (double i = e.Tmin; i <= e.Tmax; i += 5) {
        try {
            const double URE = AvaliaURE(coeficientes, i, c.ui1).valor;
            const double PV = URE * f.PressaoVaporSaturado(i);
            // Tested before the mixing ratio is computed, as none exists at such a pressure.
            if (!ArExiste(PV, Patm)) {
                c.semAr = ParadaSemAr{i, URE, PV};
                break;
            }
            c.pontos.push_back({i, URE, f.UmidadeAbsoluta1(PV, Patm) * 1000});
        } catch (...) {
            c.erro = std::current_exception();
            c.Terro = i;
            break;
        }
        // Both other exits have left the loop by now, so back() is the point just added.
        if (c.pontos.back().URE > 1) {
            c.acimaDaSaturacao = true;
            break;
        }
    }
    return c;
}

Serie SerieDaCurva(const CurvaEquilibrio& c, int n) {
    Serie s;
    s.cor = CorRGB(cor.at(static_cast<size_t>(n)));
    s.largura = 2;
    s.profundidade = 1;
    // The flag is set only after a point was added, so the subtraction cannot wrap: 8 points leave
    // 7.
    const size_t validos = c.pontos.size() - (c.acimaDaSaturacao ? 1 : 0);
    for (size_t k = 0; k < validos; ++k) s.pontos.push_back({c.pontos[k].T, c.pontos[k].W});
    return s;
}

}  // namespace arvent
