#include "psychro/modelo.h"

#include <cmath>

#include "psychro/ashrae.h"
#include "psychro/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

namespace {

// The searches take an optional count; the table holds plain functions.
double UmidaArvent(double TS, double Et, double Patm) { return TemperaturaUmida(TS, Et, Patm); }
double EspecificaArvent(double TS, double V, double Patm) {
    return TemperaturaEspecifica(TS, V, Patm);
}

const FuncoesAr kArvent = {
    ModeloAr::Arvent,
    PressaoVaporSaturado,
    PressaoVapor,
    UmidadeAbsoluta1,
    UmidadeAbsolutaSaturada,
    UmidadeAbsoluta2,
    Entalpia,
    TemperaturaSeca,
    UmidadeAbsolutaEntalpia,
    VolumeESpecifico,
    UmidadeAbsolutaVolume,
    TemperaturaVolume,
    TemperaturaPontoOrvalho,
    UmidaArvent,
    UmidaArvent,  // the search ends on saturation along the enthalpy line
    EspecificaArvent,
    CompletaTPOTBU,
    TBSTBU,
    TBSTPO,
    TBSUR,
    PressaoAtmosferica,
    AltitudeDaPressao,
};

namespace A = ashrae;

double OrvalhoAshrae(double P, double T) { return A::TemperaturaPontoOrvalho(P, T); }
double UmidaAshrae(double TS, double Et, double Patm) { return A::TemperaturaUmida(TS, Et, Patm); }
void CompletaAshrae(Estado& s) {
    if (ArSeco(s)) {
        s.TPO = kSemPontoOrvalho;
        s.TBU = A::TemperaturaUmidaArSeco(s.TBS, s.Patm);
        return;
    }
    s.TPO = A::TemperaturaPontoOrvalho(s.PV, s.TBS);
    s.TBU = A::TemperaturaUmidaUA(s.TBS, s.UA, s.TPO, s.Patm);
}
Estado TBSTBUAshrae(double TBS, double TBU, double Patm) { return A::TBSTBU(TBS, TBU, Patm); }
Estado TBSTPOAshrae(double TBS, double TPO, double Patm) { return A::TBSTPO(TBS, TPO, Patm); }
Estado TBSURAshrae(double TBS, double UR, double Patm) { return A::TBSUR(TBS, UR, Patm); }

const FuncoesAr kAshrae = {
    ModeloAr::Ashrae2017,
    A::PressaoVaporSaturado,
    A::PressaoVapor,
    A::UmidadeAbsoluta1,
    A::UmidadeAbsolutaSaturado,
    A::UmidadeAbsoluta2,
    A::Entalpia,
    A::TemperaturaSeca,
    A::UmidadeAbsolutaEntalpia,
    A::VolumeESpecifico,
    A::UmidadeAbsolutaVolume,
    A::TemperaturaVolume,
    OrvalhoAshrae,
    UmidaAshrae,
    A::SaturacaoEntalpia,
    A::SaturacaoVolume,
    CompletaAshrae,
    TBSTBUAshrae,
    TBSTPOAshrae,
    TBSURAshrae,
    A::PressaoAtmosferica,
    A::AltitudeDaPressao,
};

}  // namespace

const FuncoesAr& FuncoesDe(ModeloAr modelo) {
    return modelo == ModeloAr::Ashrae2017 ? kAshrae : kArvent;
}

// The steps of estado.cpp, function for function.
Estado EstadoSaturado(const FuncoesAr& f, double T, double Patm) {
    Estado s;
    s.TBS = T;
    s.Patm = Patm;
    s.PVS = f.PressaoVaporSaturado(T);
    s.PV = s.PVS;
    s.UR = 1;
    s.UA = f.UmidadeAbsoluta1(s.PVS, Patm);
    s.E = f.Entalpia(T, s.UA);
    s.VE = f.VolumeESpecifico(T, s.UA, Patm);
    s.TPO = T;
    s.TBU = T;
    return s;
}

Estado BaseTBSUR(const FuncoesAr& f, double TBS, double UR, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.Patm = Patm;
    s.UR = UR;
    s.PVS = f.PressaoVaporSaturado(TBS);
    s.PV = s.UR * s.PVS;
    s.UA = f.UmidadeAbsoluta1(s.PV, Patm);
    s.E = f.Entalpia(TBS, s.UA);
    s.VE = f.VolumeESpecifico(TBS, s.UA, Patm);
    return s;
}

std::optional<Estado> BaseTBSUA(const FuncoesAr& f, double TBS, double UA, double Patm) {
    Estado s;
    s.TBS = TBS;
    s.UA = UA;
    s.Patm = Patm;
    s.PVS = f.PressaoVaporSaturado(TBS);
    s.PV = f.PressaoVapor(UA, Patm);
    if (!ArExiste(s.PV, Patm)) return std::nullopt;
    s.UR = UmidadeRelativa(s.PV, s.PVS);
    s.E = f.Entalpia(TBS, UA);
    s.VE = f.VolumeESpecifico(TBS, UA, Patm);
    return s;
}

double TemperaturaUmidaTBSUR(const FuncoesAr& f, double TBS, double UR, double Patm) {
    if (f.modelo == ModeloAr::Arvent) return TemperaturaUmidaTBSUR(TBS, UR, Patm);
    Estado s = BaseTBSUR(f, TBS, UR, Patm);
    if (UR == 1) return TBS;
    f.CompletaTPOTBU(s);
    return s.TBU;
}

std::optional<AltitudeDuvidosa> ConfereAltitude(double altitude) {
    if (!std::isfinite(altitude)) return std::nullopt;
    double padrao;
    try {
        padrao = ashrae::PressaoAtmosferica(altitude);
    } catch (const ErroAritmetico&) {
        return std::nullopt;
    }
    const double propria = PressaoAtmosferica(altitude);
    if (std::abs(propria - padrao) <= kDesvioAltitude * padrao) return std::nullopt;
    return AltitudeDuvidosa{propria, padrao};
}

std::string_view NomeModelo(ModeloAr modelo) {
    return modelo == ModeloAr::Ashrae2017 ? "ashrae" : "arvent";
}

std::optional<ModeloAr> ModeloDoNome(std::string_view nome) {
    if (nome == "arvent") return ModeloAr::Arvent;
    if (nome == "ashrae") return ModeloAr::Ashrae2017;
    return std::nullopt;
}

std::string_view TituloModelo(ModeloAr modelo) {
    return modelo == ModeloAr::Ashrae2017 ? "ASHRAE 2017" : "Arvent";
}

}  // namespace arvent
