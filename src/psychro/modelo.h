// The moist-air model a calculation uses: the program's own (psicrometria.h,
// the default) or the ASHRAE 2017 one (ashrae.h). Processes, chart and
// readings reach the formulas through the model's table of functions, so
// both models share every walk and search step (but for the humidifications
// and the mixing, which under ASHRAE follow the Handbook: processos.h); the
// program's own table points at its own functions, whose results stay bit
// for bit what they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "psychro/estado.h"

namespace arvent {

enum class ModeloAr { Arvent, Ashrae2017 };

// The property functions of one model, in the units of psicrometria.h.
struct FuncoesAr {
    ModeloAr modelo;
    double (*PressaoVaporSaturado)(double T);
    double (*PressaoVapor)(double W, double Patm);
    double (*UmidadeAbsoluta1)(double P, double Patm);
    double (*UmidadeAbsolutaSaturada)(double T, double Patm);
    // Mixing ratio from dry bulb, wet bulb and the saturation ratio at it.
    double (*UmidadeAbsoluta2)(double TS, double TH, double Ws);
    double (*Entalpia)(double T, double W);
    double (*TemperaturaSeca)(double H, double W);
    double (*UmidadeAbsolutaEntalpia)(double H, double T);
    double (*VolumeESpecifico)(double T, double W, double Patm);
    double (*UmidadeAbsolutaVolume)(double V, double T, double Patm);
    double (*TemperaturaVolume)(double V, double W, double Patm);
    double (*TemperaturaPontoOrvalho)(double P, double T);
    // Wet bulb of air at dry bulb TS with enthalpy Et.
    double (*TemperaturaUmida)(double TS, double Et, double Patm);
    // Where the line of constant enthalpy (volume) from TS meets saturation.
    double (*SaturacaoEntalpia)(double TS, double H, double Patm);
    double (*SaturacaoVolume)(double TS, double V, double Patm);
    // Adds dew point and wet bulb to a state from its TBS, UA, PV, E, Patm.
    void (*CompletaTPOTBU)(Estado& s);
    // Wet bulb of air at dry bulb TBS and relative humidity UR (fraction).
    double (*TemperaturaUmidaTBSUR)(double TBS, double UR, double Patm);
    // Dry bulb where the line of wet bulb TH reaches the mixing ratio W
    // (kg/kg), the saturation at TH existing.
    double (*TemperaturaSecaUmida)(double TH, double W, double Patm);
    Estado (*TBSTBU)(double TBS, double TBU, double Patm);
    Estado (*TBSTPO)(double TBS, double TPO, double Patm);
    Estado (*TBSUR)(double TBS, double URpct, double Patm);
    // The model's rule from altitude (m) to pressure (kPa).
    double (*PressaoAtmosferica)(double altitude);
    // The same rule back from pressure (kPa) to altitude (m).
    double (*AltitudeDaPressao)(double Patm);
};

const FuncoesAr& FuncoesDe(ModeloAr modelo);

// The state helpers of estado.h under a model (the same steps).
Estado EstadoSaturado(const FuncoesAr& f, double T, double Patm);
Estado BaseTBSUR(const FuncoesAr& f, double TBS, double UR /* fraction */, double Patm);
std::optional<Estado> BaseTBSUA(const FuncoesAr& f, double TBS, double UA, double Patm);
double TemperaturaUmidaTBSUR(const FuncoesAr& f, double TBS, double UR /* fraction */,
                             double Patm);

// The program's own altitude rule is a straight line fitted near the ground;
// high up (and well below sea level) it strays from the standard atmosphere
// of the ASHRAE model. The two pressures (kPa) at an altitude (m) when they
// differ by more than kDesvioAltitude of the standard one; nothing when they
// agree or the standard atmosphere has no pressure there.
inline constexpr double kDesvioAltitude = 0.02;
struct AltitudeDuvidosa {
    double propria;  // the program's own rule
    double padrao;   // the standard atmosphere
};
std::optional<AltitudeDuvidosa> ConfereAltitude(double altitude);

// One model the program offers, in the order the window lists them.
struct DefinicaoModelo {
    ModeloAr modelo;
    std::string_view nome;    // the command line's word: "arvent"
    std::string_view titulo;  // as the window, reports and workbooks name it: "Arvent"
    std::string_view ini;     // its value of arvent.ini's [Modelo] Modelo: "0"
    const FuncoesAr& funcoes;
    // The program's own model goes unsaid in reports and workbooks.
    bool nomeadoNosRelatorios;
    // The site field may hold the atmospheric pressure instead of the altitude.
    bool pressaoDigitavel;
    // Its altitude rule strays from the standard atmosphere high up: a
    // note says so where it does (ConfereAltitude).
    bool confereAltitude;
};

const std::vector<DefinicaoModelo>& TabelaModelos();
const DefinicaoModelo& DefinicaoDe(ModeloAr modelo);
// The model of an arvent.ini value; nothing for another.
std::optional<ModeloAr> ModeloDoIni(std::string_view valor);

// "arvent" and "ashrae", the command line's words; nothing for another.
std::string_view NomeModelo(ModeloAr modelo);
std::optional<ModeloAr> ModeloDoNome(std::string_view nome);
// The command line's words joined by `separador`, in the table's order.
std::string NomesModelos(std::string_view separador);
// "Arvent" and "ASHRAE 2017", as reports and workbooks name the model.
std::string_view TituloModelo(ModeloAr modelo);

}  // namespace arvent
