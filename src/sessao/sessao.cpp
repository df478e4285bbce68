#include "sessao/sessao.h"

#include "psychro/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

std::optional<double> Sessao::PressaoDoCampo(double valor) const {
    double P = valor;
    if (!(modelo == ModeloAr::Ashrae2017 && entradaPressao)) {
        try {
            P = FuncoesDe(modelo).PressaoAtmosferica(valor);
        } catch (const ErroAritmetico&) {
            return std::nullopt;  // above the standard atmosphere
        }
    }
    if (!PressaoAtmosfericaAceita(P)) return std::nullopt;
    return P;
}

void Sessao::IncrementaPonto() {
    pto = pto + 1;
    incrementa = false;
}

void Sessao::NumeraTratamento() {
    if (pto == 0) {
        pto = 1;
        incrementa = false;
    } else if (pto >= 1 && incrementa) {
        IncrementaPonto();
    }
}

void Sessao::Encadeia(const Estado& b) {
    TBSant = b.TBS;
    URant = b.UR * 100;
    RMant = b.UA * 1000;
}

void Sessao::RecomecaCadeia() {
    tp = pto2 = pto = 0;
    TBSant = URant = RMant = -1000;
    // As when the analysis was chosen: a mixing left behind would clear the
    // next treatment's points.
    iant = 0;
    incrementa = true;
}

}  // namespace arvent
