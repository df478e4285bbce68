#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "base/erros.h"
#include "escala_teste.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// Mixing ratio (g/kg) at which air of dry bulb T has relative humidity ur.
double WComUR(double T, double ur, double Patm = P0) {
    return UmidadeAbsoluta1(ur * PressaoVaporSaturado(T), Patm) * 1000;
}

// A point (°C, g/kg) whose relative humidity comes out exactly 1: scan the
// mixing ratios around the curve one representable step at a time.
PontoSerie PontoSaturadoExato(double Patm = P0) {
    for (double T = 20; T < 30; T += 0.25) {
        const double PVS = PressaoVaporSaturado(T);
        double W = WComUR(T, 1, Patm) * (1 - 1e-14);
        for (int i = 0; i < 256; ++i, W = std::nextafter(W, 1e9)) {
            const double ur = PressaoVapor(W / 1000, Patm) / PVS;
            if (ur == 1) return {T, W};
            if (ur > 1) break;
        }
    }
    ADD_FAILURE() << "no exactly saturated point found";
    return {20, WComUR(20, 1, Patm)};
}

void EsperaMesmoEstado(const Estado& a, const Estado& b) {
    EXPECT_DOUBLE_EQ(a.TBS, b.TBS);
    EXPECT_DOUBLE_EQ(a.TBU, b.TBU);
    EXPECT_DOUBLE_EQ(a.TPO, b.TPO);
    EXPECT_DOUBLE_EQ(a.UR, b.UR);
    EXPECT_DOUBLE_EQ(a.UA, b.UA);
    EXPECT_DOUBLE_EQ(a.Patm, b.Patm);
    EXPECT_DOUBLE_EQ(a.PVS, b.PVS);
    EXPECT_DOUBLE_EQ(a.PV, b.PV);
    EXPECT_DOUBLE_EQ(a.E, b.E);
    EXPECT_DOUBLE_EQ(a.VE, b.VE);
}

}  // namespace

// Under the cursor the read-out gives the same state as the solver does for
// that dry bulb and mixing ratio.
TEST(CalculaGraf, StateInsideTheChartMatchesTheSolver) {
    for (double Patm : {P0, PressaoAtmosferica(1000)}) {
        SCOPED_TRACE(Patm);
        const Estado ref = TBSUR(25, 50, Patm);
        const auto s = CalculaGraf(25, ref.UA * 1000, Patm);
        ASSERT_TRUE(s.has_value());
        EXPECT_DOUBLE_EQ(s->TBS, 25);
        EXPECT_NEAR(s->UA, ref.UA, 1e-15);
        EXPECT_NEAR(s->UR, 0.5, 1e-12);
        EXPECT_NEAR(s->TBU, ref.TBU, 1e-9);
        EXPECT_NEAR(s->TPO, ref.TPO, 1e-9);
        EXPECT_NEAR(s->E, ref.E, 1e-9);
        EXPECT_NEAR(s->VE, ref.VE, 1e-12);
        EXPECT_NEAR(s->PV, ref.PV, 1e-12);
        EXPECT_EQ(s->PVS, ref.PVS);
        EXPECT_EQ(s->Patm, Patm);
    }
    const auto s = CalculaGraf(25, WComUR(25, 0.5), P0);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->TBU, 17.9, 1e-9);
    EXPECT_NEAR(s->TPO, 13.886, 1e-3);
    EXPECT_NEAR(s->E, 50.336, 1e-3);
    EXPECT_NEAR(s->VE, 0.85811, 1e-5);
}

TEST(CalculaGraf, SaturatedBandAndRefusals) {
    struct Caso {
        const char* nome;
        double T, ur;
        bool estado;
    } casos[] = {
        {"just below saturation", 20, 0.999, true},
        {"on saturation", 20, 1.0, true},
        {"0,05 % above", 20, 1.0005, true},
        {"0,09 % above", 20, 1.0009, true},
        {"0,11 % above", 20, 1.0011, false},
        {"far above", 20, 1.3, false},
        {"dry air", 20, 0, false},
        {"below the bottom line", 20, -0.1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const double W = WComUR(c.T, c.ur);
        const auto s = CalculaGraf(c.T, W, P0);
        ASSERT_EQ(s.has_value(), c.estado);
        if (!s) continue;
        EXPECT_NEAR(s->UR, c.ur, 1e-9);
        EXPECT_DOUBLE_EQ(s->UA, W / 1000);
        if (c.ur > 1) {  // saturated: wet bulb and dew point at the dry bulb
            EXPECT_EQ(s->TBU, c.T);
            EXPECT_EQ(s->TPO, c.T);
        } else {
            EXPECT_LE(s->TBU, c.T);
            EXPECT_LT(s->TPO, c.T + 0.1);
        }
    }
    // Exactly on the curve the state is saturated too.
    const PontoSerie sat = PontoSaturadoExato();
    const auto s = CalculaGraf(sat.x, sat.y, P0);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->UR, 1);
    EXPECT_EQ(s->TBU, sat.x);
    EXPECT_EQ(s->TPO, sat.x);
}

TEST(EstadoClicado, PicksOnlyStrictlyBetweenDryAndSaturated) {
    struct Caso {
        const char* nome;
        double T, W;
        bool estado;
    } casos[] = {
        {"25 °C, 50 %", 25, WComUR(25, 0.5), true},
        {"just below saturation", 20, WComUR(20, 0.999), true},
        {"outside the view, still unsaturated", 5, 2, true},
        {"on saturation", PontoSaturadoExato().x, PontoSaturadoExato().y, false},
        {"inside the read-out's saturated band", 20, WComUR(20, 1.0005), false},
        {"far above", 20, WComUR(20, 1.3), false},
        {"dry air", 20, 0, false},
        {"below the bottom line", 20, -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto s = EstadoClicado(c.T, c.W, P0);
        ASSERT_EQ(s.has_value(), c.estado);
        if (!s) continue;
        // Below saturation, picking and the read-out agree.
        const auto leitura = CalculaGraf(c.T, c.W, P0);
        ASSERT_TRUE(leitura.has_value());
        EsperaMesmoEstado(*s, *leitura);
    }
}

TEST(Leitura, FaultsReachTheCaller) {
    // Overflow of the saturation pressure keeps its own error type.
    EXPECT_THROW(CalculaGraf(1000, 5, P0), ErroPressaoVaporSaturado);
    EXPECT_THROW(EstadoClicado(1000, 5, P0), ErroPressaoVaporSaturado);
    // A mixing ratio of -621,98 g/kg makes the vapour pressure divide by zero.
    EXPECT_THROW(CalculaGraf(25, -621.98, P0), ErroAritmetico);
    EXPECT_THROW(EstadoClicado(25, -621.98, P0), ErroAritmetico);
    // Absolute zero in kelvin of the formulas: division by zero.
    EXPECT_THROW(CalculaGraf(-273.16, 1, P0), ErroAritmetico);
}

// Where the air would not exist the read-out and the pick show nothing; air
// hotter than saturated air could be, but dry enough, still reads.
TEST(Leitura, NothingWhereTheAirWouldNotExist) {
    const double P2000 = PressaoAtmosferica(2000);
    struct Caso {
        const char* nome;
        double T, W, Patm;
        bool estado;
    } casos[] = {
        {"above the boiling point, 20 g/kg", 96, 20, P2000, true},
        {"vapour pressure rounds to the atmosphere's", 150, 1e20, P0, false},
        {"the same at 2000 m", 96, 1e20, P2000, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CalculaGraf(c.T, c.W, c.Patm).has_value(), c.estado);
        EXPECT_EQ(EstadoClicado(c.T, c.W, c.Patm).has_value(), c.estado);
    }
}
