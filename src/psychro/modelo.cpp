/*
 * Gathers each moist-air model's functions in one table of pointers and finds a model by
 * enumerator, command line word or arvent.ini value. Callers take a table from FuncoesDe and hand
 * it to the state helpers, which run the same steps whichever model it holds. Small wrappers give
 * some functions the exact signature the table asks for. The base helpers leave dew point and wet
 * bulb unset, for the table's CompletaTPOTBU to add.
 */
#include "psychro/modelo.h"

#include <cmath>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "psychro/psicrometria.h"

namespace arvent {

namespace {

// The searches take an optional count; the table holds plain functions.
double UmidaArvent(double TS, double Et, double Patm) { return TemperaturaUmida(TS, Et, Patm); }
double EspecificaArvent(double TS, double V, double Patm) {
    return TemperaturaEspecifica(TS, V, Patm);
}
double UmidaTBSURArvent(double TBS, double UR, double Patm) { return TemperaturaUmidaTBSUR(TBS, UR, Patm); }
// The program's own wet bulb lies on the enthalpy line through saturation,
// which is straight in T at fixed W. The saturation ratio goes through g/kg
// as the chart holds it, so that the line starts where saturation is drawn.
double SecaUmidaArvent(double TH, double W, double Patm) {
    const double Ws = UmidadeAbsoluta1(PressaoVaporSaturado(TH), Patm) * 1000;
    const double h = Entalpia(TH, Ws / 1000);
    // Two points of the line, at 0 and 1 °C, give its start a and its slope b - a per degree. With
    // a = 25, b = 26 and h = 45, say, T is (45 - 25) / (26 - 25) = 20.
    const double a = Entalpia(0.0, W), b = Entalpia(1.0, W);
    return Dividir(h - a, b - a);
}

// The entries are matched to FuncoesAr by position alone. Many share a signature, so two swapped
// entries would still compile and give wrong numbers.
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
    UmidaTBSURArvent,
    SecaUmidaArvent,
    TBSTBU,
    TBSTPO,
    TBSUR,
    PressaoAtmosferica,
    AltitudeDaPressao,
};

namespace A = ashrae;

double OrvalhoAshrae(double P, double T) { return A::TemperaturaPontoOrvalho(P, T); }
double UmidaAshrae(double TS, double Et, double Patm) { return A::TemperaturaUmida(TS, Et, Patm); }
// Needs TBS, UA, PV and Patm already set. Dry air is dealt with first because it has no dew point;
// otherwise the dew point must come before the wet bulb, whose function takes it as an argument.
void CompletaAshrae(Estado& s) {
    if (ArSeco(s)) {
        s.TPO = kSemPontoOrvalho;
        s.TBU = A::TemperaturaUmidaArSeco(s.TBS, s.Patm);
        return;
    }
    s.TPO = A::TemperaturaPontoOrvalho(s.PV, s.TBS);
    s.TBU = A::TemperaturaUmidaUA(s.TBS, s.UA, s.TPO, s.Patm);
}
double UmidaTBSURAshrae(double TBS, double UR, double Patm) {
    // Reaches the table through FuncoesDe because kAshrae, which points at this function, is
    // defined further down.
    const FuncoesAr& f = FuncoesDe(ModeloAr::Ashrae2017);
    Estado s = BaseTBSUR(f, TBS, UR, Patm);
    // Saturated air returns its dry bulb exactly, with no search. The base state is built before
    // this test, so an error thrown while building it reaches the caller at UR 1 too.
    if (UR == 1) return TBS;
    f.CompletaTPOTBU(s);
    return s.TBU;
}
Estado TBSTBUAshrae(double TBS, double TBU, double Patm) { return A::TBSTBU(TBS, TBU, Patm); }
Estado TBSTPOAshrae(double TBS, double TPO, double Patm) { return A::TBSTPO(TBS, TPO, Patm); }
Estado TBSURAshrae(double TBS, double UR, double Patm) { return A::TBSUR(TBS, UR, Patm); }

// Wet bulb and the end of the enthalpy line on saturation are two functions here, where kArvent
// uses one for both.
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
    UmidaTBSURAshrae,
    A::TemperaturaSecaUmida,
    TBSTBUAshrae,
    TBSTPOAshrae,
    TBSURAshrae,
    A::PressaoAtmosferica,
    A::AltitudeDaPressao,
};

}  // namespace

// The first row is also what DefinicaoDe falls back on, so the order matters beyond the window's
// list. Each row refers to its function table without copying it; both tables last as long as the
// program.
const std::vector<DefinicaoModelo>& TabelaModelos() {
    static const std::vector<DefinicaoModelo> tabela = {
        {ModeloAr::Arvent, "arvent", "Arvent", "0", kArvent, false, false, true},
        {ModeloAr::Ashrae2017, "ashrae", "ASHRAE 2017", "1", kAshrae, true, true, false},
    };
    return tabela;
}

const DefinicaoModelo& DefinicaoDe(ModeloAr modelo) {
    for (const DefinicaoModelo& d : TabelaModelos())
        if (d.modelo == modelo) return d;
    return TabelaModelos().front();
}

// The text is compared whole: "0" finds the first model, "00" or "0 " finds nothing.
std::optional<ModeloAr> ModeloDoIni(std::string_view valor) {
    for (const DefinicaoModelo& d : TabelaModelos())
        if (d.ini == valor) return d.modelo;
    return std::nullopt;
}

const FuncoesAr& FuncoesDe(ModeloAr modelo) { return DefinicaoDe(modelo).funcoes; }

// The steps of estado.cpp, function for function.
Estado EstadoSaturado(const FuncoesAr& f, double T, double Patm) {
    // Humidity, dew point and wet bulb are set outright and not worked back from the pressures, so
    // UR is exactly 1 and both temperatures equal T to the last bit.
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

// Goes from humidity to vapour pressure to mixing ratio, on which enthalpy and volume depend: UR
// 0.5 with PVS 2.34 kPa gives PV 1.17 kPa.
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
    // The vapour pressure is tested before humidity, enthalpy and volume are worked out from it. A
    // UR above 1 is not refused here; DeTBSUA in pares.cpp checks for that.
    if (!ArExiste(s.PV, Patm)) return std::nullopt;
    s.UR = UmidadeRelativa(s.PV, s.PVS);
    s.E = f.Entalpia(TBS, UA);
    s.VE = f.VolumeESpecifico(TBS, UA, Patm);
    return s;
}

double TemperaturaUmidaTBSUR(const FuncoesAr& f, double TBS, double UR, double Patm) {
    return f.TemperaturaUmidaTBSUR(TBS, UR, Patm);
}

std::optional<AltitudeDuvidosa> ConfereAltitude(double altitude) {
    // A NaN would fail the comparison below and be reported as a deviation.
    if (!std::isfinite(altitude)) return std::nullopt;
    double padrao;
    try {
        padrao = ashrae::PressaoAtmosferica(altitude);
    } catch (const ErroAritmetico&) {
        return std::nullopt;
    }
    const double propria = PressaoAtmosferica(altitude);
    // The band is a share of the standard pressure, its edge counting as agreement: at 80 kPa it
    // is 1.6 kPa, so 81.5 passes and 82 is reported.
    if (std::abs(propria - padrao) <= kDesvioAltitude * padrao) return std::nullopt;
    return AltitudeDuvidosa{propria, padrao};
}

std::string_view NomeModelo(ModeloAr modelo) { return DefinicaoDe(modelo).nome; }

std::optional<ModeloAr> ModeloDoNome(std::string_view nome) {
    for (const DefinicaoModelo& d : TabelaModelos())
        if (d.nome == nome) return d.modelo;
    return std::nullopt;
}

std::string NomesModelos(std::string_view separador) {
    std::string r;
    for (const DefinicaoModelo& d : TabelaModelos()) {
        // The separator goes in from the second name on, so "|" gives "arvent|ashrae" with none at
        // either end.
        if (!r.empty()) r += separador;
        r += d.nome;
    }
    return r;
}

std::string_view TituloModelo(ModeloAr modelo) { return DefinicaoDe(modelo).titulo; }

}  // namespace arvent
