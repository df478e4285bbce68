/*
 * Takes the mixing ratio from the two bulbs, then divides its vapour pressure by saturation at the
 * dry bulb.
 */
#include "psychro/leitura.h"

#include "psychro/psicrometria.h"

namespace arvent {

double URDaLeitura(const FuncoesAr& f, double TBS, double TBU, double Patm) {
    const double PVS = f.PressaoVaporSaturado(TBS);
    // Only exactly equal bulbs skip the equation, giving 1 without rounding.
    if (TBS == TBU) {
        ExigeArExistente(PVS, Patm);  // saturated air that would boil
        return 1;
    }
    const double UA = f.UmidadeAbsoluta2(TBS, TBU, f.UmidadeAbsoluta1(f.PressaoVaporSaturado(TBU), Patm));
    return UmidadeRelativa(f.PressaoVapor(UA, Patm), PVS);
}

}  // namespace arvent
