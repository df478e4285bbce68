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

EscalaGrafico CalculaEscala(const ConfigEscala& c, double Patm) {
    EscalaGrafico e;
    e.Tmin = c.auxtempmin;
    e.Tmax = c.auxtempmax;
    e.sizet = c.auxtempint;
    e.sizep = c.auxpvaporint;
    e.Wmin = c.auxrazaomin;
    e.Wmax = c.auxrazaomax;
    e.ppmax = PressaoVapor(e.Wmax / 1000, Patm);
    e.ppmin = PressaoVapor(e.Wmin / 1000, Patm);
    e.sizew = c.auxrazaoint;
    e.sizeUR = c.auxurint;
    e.sizeh = c.auxentalpiaint;
    e.sizeV = c.auxvolespint;
    return e;
}

bool EscalaValida(const EscalaGrafico& e) {
    return e.Tmin < e.Tmax && e.sizet > 0 && e.sizep > 0 && e.Wmin < e.Wmax && e.sizew > 0 &&
           e.sizeUR > 0 && e.sizeh > 0 && e.sizeV > 0;
}

std::optional<Recusa> RegraProcesso(Processo processo, double p12, double p21, double p13,
                                    double p22, double p23) {
    const auto fora = [](double ur) { return ur < 0 || ur > 100; };
    switch (processo) {
    case Processo::AquecimentoResfriamento:
    case Processo::UmidificacaoT:
        if (fora(p12)) return Recusa::UR1ForaDaFaixa;
        break;
    case Processo::UmidificacaoUR:
        if (fora(p12) || fora(p21)) return Recusa::URForaDaFaixa;
        break;
    case Processo::Mistura:
        if (fora(p12) || fora(p22)) return Recusa::URForaDaFaixa;
        if (p13 < 0 || p23 < 0) return Recusa::VazaoNegativa;
        break;
    case Processo::UmidificacaoRM:
        break;
    }
    return std::nullopt;
}

}  // namespace arvent
