#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "base/erros.h"
#include "escala_teste.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// Relative humidity (fraction) of a chart point (°C, g/kg).
double URNoPonto(const PontoSerie& p, double Patm) {
    return PressaoVapor(p.y / 1000, Patm) / PressaoVaporSaturado(p.x);
}

bool MesmosPontos(const Serie& a, const Serie& b) {
    if (a.pontos.size() != b.pontos.size()) return false;
    for (size_t i = 0; i < a.pontos.size(); ++i)
        if (a.pontos[i].x != b.pontos[i].x || a.pontos[i].y != b.pontos[i].y) return false;
    return true;
}

}  // namespace

TEST(Grade, WholeGridIsTheFiveFamiliesInDrawingOrderInGridStyle) {
    const EscalaGrafico e = EscalaPadrao();
    const auto grade = GradeCompleta(e, P0);

    std::vector<Serie> esperado;
    for (auto familia : {DesenhaVE, DesenhaH, DesenhaUR, DesenhaT, DesenhaW}) {
        const auto linhas = familia(e, P0, Cor{1, 2, 3});
        ASSERT_FALSE(linhas.empty());
        esperado.insert(esperado.end(), linhas.begin(), linhas.end());
    }
    ASSERT_EQ(grade.size(), esperado.size());
    for (size_t i = 0; i < grade.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(MesmosPontos(grade[i], esperado[i]));
        EXPECT_EQ(grade[i].cor, kCorGrade);
        EXPECT_EQ(grade[i].largura, 1);
        EXPECT_FALSE(grade[i].marcador);
        EXPECT_EQ(grade[i].profundidade, 0);
        EXPECT_TRUE(grade[i].rotulo.empty());
    }
    // Each family draws in the colour it is given.
    for (const auto& s : DesenhaT(e, P0, Cor{9, 8, 7})) EXPECT_EQ(s.cor, (Cor{9, 8, 7}));
}

TEST(Grade, RelativeHumidityCurvesPerInterval) {
    struct Caso {
        double sizeUR;
        std::vector<double> curvas;  // %
    } casos[] = {
        {10, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
        {15, {100, 85, 70, 55, 40, 25, 10}},
        {30, {100, 70, 40, 10}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sizeUR);
        EscalaGrafico e = EscalaPadrao();
        e.sizeUR = c.sizeUR;
        const auto curvas = DesenhaUR(e, P0, kCorGrade);
        ASSERT_EQ(curvas.size(), c.curvas.size());
        for (size_t i = 0; i < curvas.size(); ++i) {
            const auto& p = curvas[i].pontos;
            // One per 0,1 °C over 10…100 °C; saturated air at 100 °C would
            // boil (101,42 kPa): the 100 % curve stops a rung before.
            const bool saturada = c.curvas[i] == 100;
            ASSERT_EQ(p.size(), saturada ? 900u : 901u);
            EXPECT_EQ(p.front().x, e.Tmin);
            EXPECT_NEAR(p.back().x, saturada ? 99.9 : e.Tmax, 1e-9);
            for (size_t k : {0u, 150u, 600u})
                EXPECT_NEAR(URNoPonto(p[k], P0) * 100, c.curvas[i], 1e-9) << "point " << k;
        }
    }
}

// The 0,1 °C ladder is built by repeated addition: over some ranges the last
// rung overshoots the right edge by a hair and is not drawn.
TEST(Grade, RelativeHumidityLadderIsRepeatedAddition) {
    struct Caso { double Tmin, Tmax; size_t pontos; } casos[] = {
        {10, 100, 901},
        {0, 50, 500},    // the rung meant as 50 lands at 50,0000000000004
        {-10, 50, 600},
        {20, 80, 601},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Tmin << "..." << c.Tmax);
        EscalaGrafico e = EscalaPadrao();
        e.Tmin = c.Tmin;
        e.Tmax = c.Tmax;
        e.sizeUR = 50;
        // At twice the sea-level pressure no curve stops short for boiling.
        for (const auto& curva : DesenhaUR(e, 2 * P0, kCorGrade))
            EXPECT_EQ(curva.pontos.size(), c.pontos);
    }
}

TEST(Grade, MixingRatioLinesStartWhereTheWalkStops) {
    const EscalaGrafico e = EscalaPadrao();
    const auto linhas = DesenhaW(e, P0, kCorGrade);
    ASSERT_EQ(linhas.size(), 36u);  // 0, 1, …, 35 g/kg
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = linhas[i].pontos;
        ASSERT_EQ(p.size(), 2u);
        const double W = static_cast<double>(i);
        EXPECT_EQ(p[0].y, W);
        EXPECT_EQ(p[1].x, e.Tmax);
        EXPECT_EQ(p[1].y, W);
        const double PV = PressaoVapor(W / 1000, P0);
        const double T0 = p[0].x;
        // On the 0,1 °C ladder down from Tmax.
        const double rungs = (e.Tmax - T0) / 0.1;
        EXPECT_NEAR(rungs, std::round(rungs), 1e-6);
        // The rung above still exceeded the partial pressure, and it lay
        // above Tmin: the walk went on from there.
        EXPECT_GT(PressaoVaporSaturado(T0 + 0.1), PV);
        EXPECT_GT(T0 + 0.1, e.Tmin);
        // It stopped either at saturation or at the first rung at or below Tmin.
        EXPECT_TRUE(PressaoVaporSaturado(T0) <= PV || T0 <= e.Tmin);
    }
    // Dry air never saturates: the bottom line starts at the first rung at or
    // below Tmin. The rung meant as 10 lies a hair above it, so that is 9,9.
    EXPECT_NEAR(linhas[0].pontos[0].x, 9.9, 1e-9);
    // A dew point below Tmin (2 g/kg: about -9 °C) also stops at the edge.
    EXPECT_NEAR(linhas[2].pontos[0].x, 9.9, 1e-9);
    // Dew points in range: 10 g/kg about 14,0 °C, 30 g/kg about 31,6 °C.
    EXPECT_NEAR(linhas[10].pontos[0].x, 14.0, 0.11);
    EXPECT_LE(PressaoVaporSaturado(linhas[10].pontos[0].x), PressaoVapor(0.010, P0));
    EXPECT_GT(linhas[30].pontos[0].x, 31);
    EXPECT_LT(linhas[30].pontos[0].x, 32);

    // From 70 °C the ladder lands exactly on 40 °C: a rung at Tmin ends the walk.
    EscalaGrafico estreita = e;
    estreita.Tmin = 40;
    estreita.Tmax = 70;
    EXPECT_EQ(DesenhaW(estreita, P0, kCorGrade)[0].pontos[0].x, 40);
}

TEST(Grade, DryBulbLinesRiseToSaturationUncut) {
    const EscalaGrafico e = EscalaPadrao();
    const auto linhas = DesenhaT(e, P0, kCorGrade);
    ASSERT_EQ(linhas.size(), 19u);  // 10, 15, …, 100 °C
    for (size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = linhas[i].pontos;
        ASSERT_EQ(p.size(), 2u);
        const double T = e.Tmin + 5.0 * static_cast<double>(i);
        EXPECT_EQ(p[0].x, T);
        EXPECT_EQ(p[0].y, e.Wmin);
        EXPECT_EQ(p[1].x, T);
        if (T < 100) { EXPECT_NEAR(URNoPonto(p[1], P0), 1, 1e-12); }
    }
    EXPECT_GT(linhas[6].pontos[1].y, e.Wmax);  // 40 °C: about 49 g/kg, not cut
    // At 100 °C the saturation pressure exceeds the atmosphere's: no mixing
    // ratio saturates the air, and the line runs to the top.
    EXPECT_EQ(linhas.back().pontos[1].y, e.Wmax);
}

// The enthalpy and volume lines: one step right of Tmin, each from the
// bottom line to saturation, the last being the first whose bottom value
// reaches the top right corner's.
TEST(Grade, EnthalpyAndVolumeFamiliesStartAndStop) {
    struct Familia {
        const char* nome;
        std::function<std::vector<Serie>(const EscalaGrafico&, double, Cor)> desenha;
        std::function<double(double T, double W, double Patm)> valor;  // W kg/kg
        double passo;
        size_t linhas;
    };
    const EscalaGrafico e = EscalaPadrao();
    const Familia familias[] = {
        {"enthalpy", DesenhaH, [](double T, double W, double) { return Entalpia(T, W); },
         e.sizeh, 19},  // 20 … 200 °C
        {"volume", DesenhaVE, [](double T, double W, double P) { return VolumeESpecifico(T, W, P); },
         e.sizeV, 8},  // 25 … 130 °C
    };
    for (double Patm : {P0, PressaoAtmosferica(1000)}) {
        for (const auto& f : familias) {
            SCOPED_TRACE(testing::Message() << f.nome << " at " << Patm << " kPa");
            const auto linhas = f.desenha(e, Patm, kCorGrade);
            if (Patm == P0) { EXPECT_EQ(linhas.size(), f.linhas); }
            ASSERT_FALSE(linhas.empty());
            const double canto = f.valor(e.Tmax, e.Wmax / 1000, Patm);
            for (size_t i = 0; i < linhas.size(); ++i) {
                SCOPED_TRACE(i);
                const auto& p = linhas[i].pontos;
                ASSERT_EQ(p.size(), 2u);
                EXPECT_NEAR(p[0].x, e.Tmin + f.passo * static_cast<double>(i + 1), 1e-9);
                EXPECT_EQ(p[0].y, e.Wmin);
                const double v = f.valor(p[0].x, e.Wmin / 1000, Patm);
                if (i + 1 < linhas.size()) {
                    EXPECT_LT(v, canto);
                } else {
                    EXPECT_GE(v, canto);
                }
                // Top end on saturation, on the line within the search's
                // 0,99…1 humidity band.
                EXPECT_NEAR(URNoPonto(p[1], Patm), 1, 1e-9);
                EXPECT_NEAR(f.valor(p[1].x, p[1].y / 1000, Patm) / v, 1, 0.025);
                EXPECT_LT(p[1].x, p[0].x);
            }
        }
    }
}

TEST(Grade, FaultsReachTheCaller) {
    EscalaGrafico quente = EscalaPadrao();
    quente.Tmax = 1000;
    EXPECT_THROW(GradeCompleta(quente, P0), ErroPressaoVaporSaturado);
}

// The mixing-ratio lines start exactly where the literal 0,1 °C walk down
// from Tmax stops, on scales across the ice branch, below -100 °C (walked
// literally) and at altitude.
TEST(Grade, MixingRatioLineStartsMatchTheLiteralWalk) {
    struct { int tmin, tmax; double patm; } escalas[] = {
        {10, 100, P0}, {-30, 50, P0}, {-100, 20, P0}, {-120, 10, P0}, {0, 60, 94.0492},
        {-5, 5, 70.0}, {40, 70, P0}, {20, 95, 84.0}, {-40, 0, P0},
    };
    for (const auto& c : escalas) {
        EscalaGrafico e = EscalaPadrao();
        e.Tmin = c.tmin;
        e.Tmax = c.tmax;
        e.Wmax = 60;
        e.sizew = 0.25;
        for (const Serie& s : DesenhaW(e, c.patm, kCorGrade)) {
            const double PV = PressaoVapor(s.pontos[0].y / 1000, c.patm);
            double T = e.Tmax;
            while (T > e.Tmin && PressaoVaporSaturado(T) > PV) T = T - 0.1;
            ASSERT_EQ(s.pontos[0].x, T) << c.tmin << ".." << c.tmax << " W " << s.pontos[0].y;
        }
    }
}

// Every relative-humidity curve, the state point's among them, stops at the
// last rung whose vapour pressure stays below Patm (the next would reach
// it), rising all the way; dry-bulb lines whose saturated air would boil run
// to the top.
TEST(Grade, LinesStopWhereTheAirWouldBoil) {
    struct Caso {
        const char* nome;
        double Patm, Tmin, Tmax;
        double URponto;  // % of the state point at 25 °C
    } casos[] = {
        {"sea level", P0, 10, 100, 90},
        {"2000 m", PressaoAtmosferica(2000), 10, 100, 90},
        {"the atmosphere at 20 °C saturation", PressaoVaporSaturado(20), 20, 30, 50},
    };
    const auto verifica = [](const Serie& s, double UR, double Patm, double passo, double Tmax) {
        for (size_t k = 0; k < s.pontos.size(); ++k) {
            EXPECT_TRUE(std::isfinite(s.pontos[k].y));
            EXPECT_LT(UR * PressaoVaporSaturado(s.pontos[k].x), Patm);
            if (k > 0) { EXPECT_GT(s.pontos[k].y, s.pontos[k - 1].y); }
        }
        const double proximo = s.pontos.empty() ? 0 : s.pontos.back().x + passo;
        if (!s.pontos.empty() && proximo <= Tmax) {
            EXPECT_GE(UR * PressaoVaporSaturado(proximo), Patm);
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EscalaGrafico e = EscalaPadrao(c.Patm);
        e.Tmin = c.Tmin;
        e.Tmax = c.Tmax;
        const auto curvas = DesenhaUR(e, c.Patm, kCorGrade);
        for (size_t i = 0; i < curvas.size(); ++i) {
            SCOPED_TRACE(100 - 10 * static_cast<int>(i));
            verifica(curvas[i], (100 - 10.0 * static_cast<double>(i)) / 100, c.Patm, 0.1, e.Tmax);
        }
        for (const Serie& s : DesenhaT(e, c.Patm, kCorGrade)) {
            SCOPED_TRACE(s.pontos[0].x);
            if (PressaoVaporSaturado(s.pontos[0].x) >= c.Patm) {
                EXPECT_EQ(s.pontos[1].y, e.Wmax);
            } else {
                EXPECT_NEAR(URNoPonto(s.pontos[1], c.Patm), 1, 1e-9);
            }
        }
        // The state point's own curve.
        const Estado p = TBSUR(25, c.URponto, c.Patm);
        const auto serie = DesenhaPontoEstado(e, c.Patm, true, true, p.UA, p.TBS, p.UR, p.E, p.VE,
                                              p.TBU, p.TPO);
        const auto vermelha = std::find_if(serie.begin(), serie.end(), [](const Serie& s) {
            return s.cor == Cor{255, 0, 0};
        });
        ASSERT_NE(vermelha, serie.end());
        verifica(*vermelha, p.UR, c.Patm, 0.02, e.Tmax);
    }
    // At 2000 m the 90 % curve used to run on to 100 °C through negative
    // ratios: a vertical line across the chart.
    const double P2000 = PressaoAtmosferica(2000);
    const auto curva90 = DesenhaUR(EscalaPadrao(P2000), P2000, kCorGrade)[1];
    EXPECT_NEAR(curva90.pontos.back().x, 96.2, 1e-6);
}
