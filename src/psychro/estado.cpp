/*
 * Builds moist-air states from the dry bulb and one second property, and holds the range rules for
 * typed inputs. The solvers reach vapour pressure and mixing ratio by different routes, then
 * derive enthalpy and volume from the mixing ratio; the wet-bulb search comes after the enthalpy
 * it takes. Saturated input skips both searches, since dew point and wet bulb then equal the dry
 * bulb. No solver here applies the range rules, so callers do that first.
 */
#include "psychro/estado.h"

#include "base/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

Estado EstadoSaturado(double T, double Patm) {
    Estado s;
    s.TBS = T;
    s.Patm = Patm;
    s.PVS = PressaoVaporSaturado(T);
    s.PV = s.PVS;
    s.UR = 1;
    s.UA = UmidadeAbsoluta1(s.PVS, Patm);
    s.E = Entalpia(T, s.UA);
    s.VE = VolumeESpecifico(T, s.UA, Patm);
    s.TPO = T;
    s.TBU = T;
    return s;
}

Estado BaseTBSUR(double TBS, double UR, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.UR = UR;
    s.PVS = PressaoVaporSaturado(TBS);
    s.PV = s.UR * s.PVS;
    s.UA = UmidadeAbsoluta1(s.PV, Patm);
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    return s;
}

std::optional<Estado> BaseTBSUA(double TBS, double UA, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.UA = UA;
    s.Patm = Patm;
    s.PVS = PressaoVaporSaturado(TBS);
    s.PV = PressaoVapor(UA, Patm);
    // Tested before UR, E and VE are derived, so a caller gets an empty result here instead of a
    // state with meaningless values.
    if (!ArExiste(s.PV, Patm)) return std::nullopt;
    s.UR = UmidadeRelativa(s.PV, s.PVS);
    s.E = Entalpia(TBS, UA);
    s.VE = VolumeESpecifico(TBS, UA, Patm);
    return s;
}

// PV and E must already be filled, as BaseTBSUR and BaseTBSUA leave them; a state still holding
// its zero defaults would fail on PV.
void CompletaTPOTBU(Estado& s) {
    s.TPO = TemperaturaPontoOrvalho(s.PV, s.TBS);
    s.TBU = TemperaturaUmida(s.TBS, s.E, s.Patm);
}

double TemperaturaUmidaTBSUR(double TBS, double UR, double Patm) {
    const double PV = UR * PressaoVaporSaturado(TBS);
    const double E = Entalpia(TBS, UmidadeAbsoluta1(PV, Patm));
    // E is computed even when UR is 1, so an error raised on the way to it still reaches the
    // caller at saturation.
    return UR == 1 ? TBS : TemperaturaUmida(TBS, E, Patm);
}

Estado TBSTBU(double TBS, double TBU, double Patm) {
    Estado s;
    if (TBS == TBU) {
        s = EstadoSaturado(TBS, Patm);
    } else {
        s.TBS = TBS;
        s.Patm = Patm;
        s.PVS = PressaoVaporSaturado(TBS);
        // Runs the other way from the other solvers: the mixing ratio comes first, from saturation
        // at the wet bulb, and PV is derived back from it. No wet-bulb search is needed.
        s.UA = UmidadeAbsoluta2(TBS, TBU, UmidadeAbsolutaSaturada(TBU, Patm));
        s.PV = PressaoVapor(s.UA, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        s.TPO = TemperaturaPontoOrvalho(s.PV, TBS);
        s.E = Entalpia(TBS, s.UA);
        s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    }
    s.TBU = TBU;  // as typed
    return s;
}

Estado TBSTPO(double TBS, double TPO, double Patm) {
    Estado s;
    if (TBS == TPO) {
        s = EstadoSaturado(TBS, Patm);
    } else {
        s.TBS = TBS;
        s.Patm = Patm;
        s.PVS = PressaoVaporSaturado(TBS);
        // Saturation pressure at the dew point (over ice below 0 °C).
        s.PV = PressaoVaporSaturado(TPO);
        s.UA = UmidadeAbsoluta1(s.PV, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        s.E = Entalpia(TBS, s.UA);
        s.TBU = TemperaturaUmida(TBS, s.E, Patm);
        s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    }
    s.TPO = TPO;  // as typed
    return s;
}

Estado TBSUR(double TBS, double URpct, double Patm) {
    Estado s = BaseTBSUR(TBS, URpct / 100, Patm);
    // Exact comparison works for typed saturation, as 100 / 100 is exactly 1. At 0 % PV is 0, and
    // CompletaTPOTBU throws.
    if (s.UR == 1) {
        s.TPO = TBS;
        s.TBU = TBS;
    } else {
        CompletaTPOTBU(s);
    }
    return s;
}

std::optional<Recusa> RegraPontoEstado(SegundaPropriedade tipo, double TBS, double prop2) {
    switch (tipo) {
    case SegundaPropriedade::TBU:
        if (prop2 > TBS) return Recusa::TBUAcimaDaTBS;
        break;
    case SegundaPropriedade::TPO:
        if (prop2 > TBS) return Recusa::TPOAcimaDaTBS;
        break;
    case SegundaPropriedade::UR:
        if (prop2 < 0 || prop2 > 100) return Recusa::URForaDaFaixa;
        break;
    case SegundaPropriedade::Nenhuma:
        break;
    }
    return std::nullopt;
}

std::optional<Recusa> RegraProcesso(Processo processo, double p12, double p21, double p13,
                                    double p22, double p23) {
    // Takes percent, not the fraction that Estado holds; 0 and 100 themselves pass.
    const auto fora = [](double ur) { return ur < 0 || ur > 100; };
    switch (processo) {
    case Processo::AquecimentoResfriamento:
    case Processo::UmidificacaoT:
    case Processo::Serpentina:
    case Processo::Vapor:
    case Processo::Evaporativo:
        if (fora(p12)) return Recusa::UR1ForaDaFaixa;
        break;
    case Processo::UmidificacaoUR:
        if (fora(p12) || fora(p21)) return Recusa::URForaDaFaixa;
        break;
    case Processo::Mistura:
        // Humidities are tested before flows, so with both wrong the humidity refusal is the one
        // returned. A flow of zero passes.
        if (fora(p12) || fora(p22)) return Recusa::URForaDaFaixa;
        if (p13 < 0 || p23 < 0) return Recusa::VazaoNegativa;
        break;
    case Processo::UmidificacaoRM:
        break;
    }
    return std::nullopt;
}

}  // namespace arvent
