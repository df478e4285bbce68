#include "estado.h"

#include "erros.h"
#include "psicrometria.h"

namespace arvent {

Estado TBSTBU(double TBS, double TBU, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.PVS = PressaoVaporSaturado(TBS);
    if (TBS == TBU) {  // saturated air
        s.UR = 1;
        s.PV = s.PVS;
        s.UA = UmidadeAbsoluta1(s.PVS, Patm);
        s.TPO = TBS;
    } else {
        const double PVSU = PressaoVaporSaturado(TBU);
        const double UASU = UmidadeAbsoluta1(PVSU, Patm);
        s.UA = UmidadeAbsoluta2(TBS, TBU, UASU);
        s.PV = PressaoVapor(s.UA, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        s.TPO = TemperaturaPontoOrvalho(s.PV, TBS);
    }
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    s.TBU = TBU;
    return s;
}

Estado TBSTPO(double TBS, double TPO, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.PVS = PressaoVaporSaturado(TBS);
    if (TBS == TPO) {
        s.PV = s.PVS;
        s.UR = 1;
        s.UA = UmidadeAbsoluta1(s.PVS, Patm);
        s.E = Entalpia(TBS, s.UA);
        s.TBU = TBS;
    } else {
        // Saturation pressure at the dew point (over ice below 0 °C).
        s.PV = PressaoVaporSaturado(TPO);
        s.UA = UmidadeAbsoluta1(s.PV, Patm);
        s.UR = Dividir(s.PV, s.PVS);
        s.E = Entalpia(TBS, s.UA);
        s.TBU = TemperaturaUmida(TBS, s.E, Patm);
    }
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    s.TPO = TPO;
    return s;
}

Estado TBSUR(double TBS, double URpct, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.UR = URpct / 100;
    s.PVS = PressaoVaporSaturado(TBS);
    s.PV = s.UR * s.PVS;
    s.UA = UmidadeAbsoluta1(s.PV, Patm);
    s.E = Entalpia(TBS, s.UA);
    s.VE = VolumeESpecifico(TBS, s.UA, Patm);
    if (s.UR == 1) {
        s.TPO = TBS;
        s.TBU = TBS;
    } else {
        s.TPO = TemperaturaPontoOrvalho(s.PV, TBS);
        s.TBU = TemperaturaUmida(TBS, s.E, Patm);
    }
    return s;
}

std::optional<std::string> RegraPontoEstado(SegundaPropriedade tipo, double TBS, double prop2) {
    switch (tipo) {
    case SegundaPropriedade::TBU:
        if (prop2 > TBS) return "auxmsgdados21";
        break;
    case SegundaPropriedade::TPO:
        if (prop2 > TBS) return "auxmsgdados22";
        break;
    case SegundaPropriedade::UR:
        if (prop2 < 0 || prop2 > 100) return "auxmsgdados32";
        break;
    case SegundaPropriedade::Nenhuma:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> RegraProcesso(Processo processo, double p12, double p21, double p13,
                                         double p22, double p23) {
    const auto fora = [](double ur) { return ur < 0 || ur > 100; };
    switch (processo) {
    case Processo::AquecimentoResfriamento:
    case Processo::UmidificacaoT:
        if (fora(p12)) return "auxmsgdados31";
        break;
    case Processo::UmidificacaoUR:
        if (fora(p12) || fora(p21)) return "auxmsgdados32";
        break;
    case Processo::Mistura:
        if (fora(p12) || fora(p22)) return "auxmsgdados32";
        if (p13 < 0 || p23 < 0) return "auxmsgdadossecado";
        break;
    case Processo::UmidificacaoRM:
        break;
    }
    return std::nullopt;
}

}  // namespace arvent
