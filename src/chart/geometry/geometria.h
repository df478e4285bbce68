// The psychrometric chart as plain data: grid lines, state-point guide
// lines and numbered points, and the state under a chart position. Points
// are (dry bulb °C, mixing ratio g/kg); the widget maps them onto its axes.
// Everything follows the moist-air model of the scale (EscalaGrafico::modelo)
// or the one given; the lines walk the same ladders under both models.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/geometry/escala.h"
#include "base/erros.h"
#include "psychro/estado.h"
#include "psychro/grandezas.h"
#include "psychro/modelo.h"
#include "psychro/pedidos.h"

namespace arvent {

struct Cor {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Cor&, const Cor&) = default;
};

inline constexpr Cor kCorGrade{235, 236, 201};
inline constexpr Cor kCorTeal{0, 128, 128};

struct PontoSerie {
    double x;  // dry bulb, °C
    double y;  // mixing ratio, g/kg
};

// One line of the chart: its points joined in order.
struct Serie {
    Cor cor;
    int largura = 1;          // pen width, pixels
    bool marcador = false;    // circle marker of half-size 5 px at each point
    int profundidade = 0;     // 0 grid, 1 points and processes (drawn above)
    std::string rotulo;       // label next to the (single) point; empty: none
    std::string legenda;      // its name in the chart's legend; empty: not in it
    std::vector<PontoSerie> pontos;
};

// The five grid families, each one series per line, in drawing order. The
// relative-humidity curves stop where their vapour pressure would reach Patm;
// a dry-bulb line whose saturated air would boil runs up to Wmax.
std::vector<Serie> DesenhaVE(const EscalaGrafico& e, double Patm, Cor cor);
std::vector<Serie> DesenhaH(const EscalaGrafico& e, double Patm, Cor cor);
std::vector<Serie> DesenhaUR(const EscalaGrafico& e, double Patm, Cor cor);
std::vector<Serie> DesenhaT(const EscalaGrafico& e, double Patm, Cor cor);
std::vector<Serie> DesenhaW(const EscalaGrafico& e, double Patm, Cor cor);

// Dry bulb where the constant-mixing-ratio line of partial pressure PV (kPa)
// starts: the first rung of the 0,1 °C ladder down from Tmax at or below
// Tmin or no longer above saturation. `avaliacoes` receives the saturation
// pressures evaluated to find it.
double InicioLinhaW(const EscalaGrafico& e, double PV, int* avaliacoes = nullptr);

// The whole grid in the grid colour: volume, enthalpy, relative humidity,
// temperature, then mixing-ratio lines (later ones lie over earlier ones).
std::vector<Serie> GradeCompleta(const EscalaGrafico& e, double Patm);

// ---- the chart in other units ----
//
// The chart keeps its coordinates (°C, g/kg) in every system; another system
// changes which lines are drawn: those of round values of its own units.

// T (°C) where the line W = const reaches a value of a property linear in T
// at fixed W (enthalpy, specific volume).
template <class F>
double TemperaturaComValor(F propriedade, double alvo) {
    const double a = propriedade(0.0), b = propriedade(1.0);
    return Dividir(alvo - a, b - a);
}

// Spacing of the inch-pound grid, in its units.
struct PassosIP {
    double temperatura = 5;  // °F, dry and wet bulb
    double entalpia = 5;     // Btu/lb
    double volume = 0.5;     // ft³/lb
    double mistura = 10;     // gr/lb
    double marcasT = 10;     // °F, the readable style's dry-bulb ticks
};
// The inch-pound spacing for a scale: fixed but for the mixing ratio and the
// dry-bulb ticks, each the smallest round step (1, 2 or 5 times a power of
// ten) not below the scale's interval in IP units, so that they are never
// denser than in SI.
PassosIP PassosDaGradeIP(const EscalaGrafico& e);

// The multiples of `passo` from `de` to `ate` (both in the units of the
// system, both ends included), each written k · passo.
std::vector<double> ValoresRedondos(double de, double ate, double passo);

// One grid line of each straight family at a value given in chart units
// (°C, g/kg, kJ/kg, m³/kg), drawn as the families above draw theirs:
// dry bulb up to saturation, mixing ratio from saturation to the right edge,
// enthalpy and volume from the bottom line up to saturation.
Serie LinhaT(const EscalaGrafico& e, double Patm, double T, Cor cor);
Serie LinhaW(const EscalaGrafico& e, double Patm, double W, Cor cor);
Serie LinhaH(const EscalaGrafico& e, double Patm, double H, Cor cor);
Serie LinhaVE(const EscalaGrafico& e, double Patm, double V, Cor cor);

// A straight family at round values of system `s` over the scale: the value
// in `s`'s units, and its line. Dry bulb and mixing ratio within the axes;
// enthalpy and volume for every value between the bottom left and the top
// right corners.
struct LinhaValor {
    double valor;
    Serie serie;
};
std::vector<LinhaValor> LinhasT(const EscalaGrafico& e, double Patm, SistemaUnidades s, double passo, Cor cor);
std::vector<LinhaValor> LinhasW(const EscalaGrafico& e, double Patm, SistemaUnidades s, double passo, Cor cor);
std::vector<LinhaValor> LinhasH(const EscalaGrafico& e, double Patm, SistemaUnidades s,
                                       double passo, Cor cor);
std::vector<LinhaValor> LinhasVE(const EscalaGrafico& e, double Patm, SistemaUnidades s,
                                     double passo, Cor cor);

// The whole grid of system `s`, in the order of GradeCompleta: in SI that
// grid itself; in IP volume every 0,5 ft³/lb, enthalpy every 5 Btu/lb, the
// relative-humidity curves of the scale, dry bulb every 5 °F and mixing ratio
// at the round gr/lb step of PassosDaGradeIP.
std::vector<Serie> GradeCompleta(const EscalaGrafico& e, double Patm, SistemaUnidades s);

// A state point of the state-point analysis with its guide lines.
// `tracos`: the guide-lines setting; `curvaUR`: draw the relative-humidity
// curve through the point (state-point analysis or equilibrium active).
// UA kg/kg, UR fraction, H kJ/kg, VE m³/kg.
std::vector<Serie> DesenhaPontoEstado(const EscalaGrafico& e, double Patm, bool tracos,
                                      bool curvaUR, double UA, double TBS, double UR, double H,
                                      double VE, double TBU, double TPO);

// A numbered point (processes, picking): a teal marker with its label.
Serie DesenhaPontoEstado2(double UA /* kg/kg */, double TBS, std::string rotulo);

// Label of a numbered point: its number, with `sufixoMistura` appended to
// point 3 when the mixing of two streams is the selected process.
std::string RotuloPonto(int ponto, bool misturaSelecionada, const std::string& sufixoMistura);

// A straight process path in its colour, at depth 1.
Serie CaminhoProcesso(Cor cor, std::vector<PontoSerie> pontos);

// The drawing of an answered coil, steam humidification or evaporative
// cooler: the series to add (depth 1) and the path its arrow follows, from
// point 1 to point 2. The coil's path is its straight line in enthalpy and
// mixing ratio (sampled, so it lies where its mixtures of bypassed and
// saturated air lie), continued thinner past point 2 up to the apparatus
// point, which carries a marker in `cor` labelled `rotuloAparelho`; without
// an apparatus point the path ends at point 2. The others are straight from
// point 1 to point 2.
struct DesenhoEquipamento {
    std::vector<Serie> series;
    std::vector<PontoSerie> seta;
};
DesenhoEquipamento DesenhaEquipamento(Processo processo, const CalculoProcesso& r, Cor cor,
                                      std::string rotuloAparelho, ModeloAr modelo = ModeloAr::Arvent);

// The state under the mouse (chart read-out). Nothing when the position is
// above the saturation curve by more than 0,1 %, at or below 0 % relative
// humidity, or where the air would not exist (ArExiste). Between 100 % and 100,1 % the state is saturated (dew point and
// wet bulb equal to the dry bulb). T °C, W g/kg.
std::optional<Estado> CalculaGraf(double T, double W, double Patm,
                                  ModeloAr modelo = ModeloAr::Arvent);

// The state picked by a click: nothing on or above saturation, at 0 % or
// where the air would not exist.
std::optional<Estado> EstadoClicado(double T, double W, double Patm,
                                    ModeloAr modelo = ModeloAr::Arvent);

}  // namespace arvent
