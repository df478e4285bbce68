// The ASHRAE model against the Handbook's published values, its round trips,
// and its searches against plain bisection on the same relations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "psychro/ashrae.h"
#include "base/erros.h"

using namespace arvent;
namespace A = arvent::ashrae;

namespace {

constexpr double P0 = 101.325;

// Plain bisection, for reference results.
double Bissecao(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (lo + hi);
        if (f(m) <= 0) lo = m; else hi = m;
    }
    return 0.5 * (lo + hi);
}

// Residual of the energy balance at a trial wet bulb x (kg/kg).
double Residuo(double t, double W, double x, double Patm) {
    return A::UmidadeAbsoluta2(t, x, A::UmidadeAbsolutaSaturado(x, Patm)) - W;
}

// The wet bulb by bisection on the balance, over ice below 0 °C whenever
// the balance has a root there, else over water at or above 0 °C.
double UmidaReferencia(double t, double W, double Patm) {
    const auto f = [&](double x) { return Residuo(t, W, x, Patm); };
    double lo = -100, hi = t;
    if (t > 0) {
        // The frozen wick first: eq. 35 just below 0 °C (midpoints stay
        // below 0) when it has a root under it, else eq. 33 above.
        if (f(-1e-12) > 0) hi = -1e-12; else lo = 0;
    }
    return Bissecao(f, lo, hi);
}

}  // namespace

TEST(AshraeSaturacao, PublishedTable3) {
    struct { double t, Pa, ppm, absPa; } casos[] = {
        {-60, 1.08, 0, 0.01},   {-20, 103.24, 300, 0},  {-5, 401.74, 300, 0},
        {5, 872.6, 300, 0},     {25, 3169.7, 300, 0},   {50, 12351.3, 300, 0},
        {100, 101418.0, 300, 0}, {150, 476101.4, 300, 0},
    };
    for (const auto& c : casos) {
        const double Pa = A::PressaoVaporSaturado(c.t) * 1000;
        const double tol = c.absPa > 0 ? c.absPa : c.Pa * c.ppm * 1e-6;
        EXPECT_NEAR(Pa, c.Pa, tol) << c.t << " °C";
    }
}

TEST(AshraeSaturacao, PublishedTable2AtSeaLevel) {
    struct { double t, Ws, tolWpct, hs, tolHpct; } casos[] = {
        {-50, 0.0000243, 1, -50222, 1}, {-20, 0.0006373, 1, -18542, 1},
        {-5, 0.0024863, 0.5, 1164, 3},  {5, 0.005425, 0.5, 18639, 1},
        {25, 0.020173, 0.5, 76504, 1},  {50, 0.086863, 1, 275353, 1},
        {85, 0.838105, 2, 2307539, 1},
    };
    for (const auto& c : casos) {
        const double Ws = A::UmidadeAbsolutaSaturado(c.t, P0);
        EXPECT_NEAR(Ws, c.Ws, c.Ws * c.tolWpct / 100) << c.t << " °C";
        EXPECT_NEAR(A::Entalpia(c.t, Ws) * 1000, c.hs, std::fabs(c.hs) * c.tolHpct / 100)
            << c.t << " °C";
    }
}

TEST(AshraeSaturacao, DryAirAt25) {
    // Table 2's dry-air values come from real-gas data; eqs. 30 and 26 are
    // within 100 and 400 ppm of them.
    EXPECT_NEAR(A::Entalpia(25, 0), 25.148, 25.148 * 5e-4);
    EXPECT_NEAR(A::VolumeESpecifico(25, 0, P0), 0.8443, 0.8443 * 5e-4);
}

TEST(AshraeSaturacao, TriplePointJoinsAndRises) {
    // The two formulas meet at 0.01 °C within a few parts per billion.
    const double abaixo = A::PressaoVaporSaturado(0.01);
    const double acima = A::PressaoVaporSaturado(std::nextafter(0.01, 1.0));
    EXPECT_NEAR(acima / abaixo, 1.0, 1e-8);
    // Strictly rising over the whole range, across the triple point too.
    double anterior = 0;
    for (double t = -100; t <= 200; t += 0.005) {
        const double p = A::PressaoVaporSaturado(t);
        ASSERT_GT(p, anterior) << t;
        anterior = p;
    }
    // The slope the searches use is the formula's own.
    for (double t : {-80.0, -20.0, -0.5, 0.5, 30.0, 150.0}) {
        double d;
        A::LnPressaoVaporSaturado(t, &d);
        const double h = 1e-4;
        const double numerica =
            (A::LnPressaoVaporSaturado(t + h) - A::LnPressaoVaporSaturado(t - h)) / (2 * h);
        EXPECT_NEAR(d, numerica, 1e-7) << t;
    }
}

TEST(AshraeOrvalho, InvertsTheSaturationFunction) {
    for (double t : {-20.0, 5.0, 50.0})  // the published round trips
        EXPECT_NEAR(A::TemperaturaPontoOrvalho(A::PressaoVaporSaturado(t), 100), t, 1e-3) << t;
    // And exactly, to the solver's tolerance, over the whole range and
    // right at the triple point.
    double pior = 0;
    for (double t = -99.9; t < 200; t += 0.37) {
        const double r = A::TemperaturaPontoOrvalho(A::PressaoVaporSaturado(t), 200);
        pior = std::max(pior, std::fabs(r - t));
    }
    for (double t : {0.0, 0.0099, 0.01, 0.0101, 0.02})
        pior = std::max(pior, std::fabs(A::TemperaturaPontoOrvalho(A::PressaoVaporSaturado(t), 200) - t));
    EXPECT_LT(pior, 1e-7);
}

TEST(AshraeOrvalho, NeverAboveTheDryBulb) {
    const double p = A::PressaoVaporSaturado(20);
    EXPECT_EQ(A::TemperaturaPontoOrvalho(p * (1 + 1e-12), 20), 20);
    EXPECT_LT(A::TemperaturaPontoOrvalho(p, 25), 25);
}

TEST(AshraeUmida, PublishedRoundTrips) {
    struct { double t, tu, Pa, W; } casos[] = {
        {30, 25, 95461, 0.0192281},  // over water, eq. 33
        {-1, -5, 95461, 0.00120400}, // over ice, eq. 35
    };
    for (const auto& c : casos) {
        const double P = c.Pa / 1000;
        const double W = A::UmidadeAbsoluta2(c.t, c.tu, A::UmidadeAbsolutaSaturado(c.tu, P));
        EXPECT_NEAR(W, c.W, c.W * 3e-4) << c.t;
        const double tpo = A::TemperaturaPontoOrvalho(A::PressaoVapor(W, P), c.t);
        EXPECT_NEAR(A::TemperaturaUmidaUA(c.t, W, tpo, P), c.tu, 1e-6) << c.t;
        EXPECT_NEAR(A::TemperaturaUmida(c.t, A::Entalpia(c.t, W), P), c.tu, 1e-6) << c.t;
    }
}

// The search against bisection over states from -30 to 60 °C and from dry
// to saturated, at four pressures, straddling 0 °C included; and the
// residual of the balance, in kelvin, at the result.
TEST(AshraeUmida, WithinAMicrokelvinOfTheBalance) {
    double pior = 0, piorResiduo = 0;
    for (double Patm : {101.325, 95.461, 84.556, 70.0})
        for (double t = -30; t <= 60; t += 2.5)
            for (double ur : {0.02, 0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95, 0.999}) {
                const double pv = ur * A::PressaoVaporSaturado(t);
                const double W = A::UmidadeAbsoluta1(pv, Patm);
                const double tpo = A::TemperaturaPontoOrvalho(pv, t);
                const double tu = A::TemperaturaUmidaUA(t, W, tpo, Patm);
                const double ref = UmidaReferencia(t, W, Patm);
                ASSERT_TRUE(tu >= tpo && tu <= t) << t << " " << ur;
                pior = std::max(pior, std::fabs(tu - ref));
                const double h = 1e-4;
                if (std::fabs(tu) > 2 * h) {
                    const double inclinacao =
                        (Residuo(t, W, tu + h, Patm) - Residuo(t, W, tu - h, Patm)) / (2 * h);
                    piorResiduo = std::max(piorResiduo,
                                           std::fabs(Residuo(t, W, tu, Patm) / inclinacao));
                }
            }
    EXPECT_LT(pior, 1e-6);
    EXPECT_LT(piorResiduo, 1e-6);
}

TEST(AshraeUmida, NearFreezingTakesTheRootOverIce) {
    // At 4 °C the balance over water and over ice both have roots for a
    // band of humidities; the frozen wick's (over ice) wins wherever eq. 35
    // has one, i.e. up to the air whose ice wet bulb reaches 0 °C.
    const double t = 4;
    const double W0 = A::UmidadeAbsoluta2(t, -1e-12, A::UmidadeAbsolutaSaturado(0, P0));
    for (double W : {W0 * 0.999, W0 * 1.001}) {
        const double tpo = A::TemperaturaPontoOrvalho(A::PressaoVapor(W, P0), t);
        const double tu = A::TemperaturaUmidaUA(t, W, tpo, P0);
        EXPECT_NEAR(tu, UmidaReferencia(t, W, P0), 1e-6) << W;
        EXPECT_EQ(tu >= 0, W > W0) << W;
        EXPECT_EQ(A::BulboSobreGelo(tu), W < W0) << W;
    }
    // Air whose water root also exists (its water wet bulb 0 °C) reads over ice.
    const double Wa = A::UmidadeAbsoluta2(t, 0, A::UmidadeAbsolutaSaturado(0, P0));
    ASSERT_LT(Wa, W0);
    const double tu = A::TemperaturaUmidaUA(
        t, Wa, A::TemperaturaPontoOrvalho(A::PressaoVapor(Wa, P0), t), P0);
    EXPECT_LT(tu, 0);
    EXPECT_NEAR(Residuo(t, Wa, tu, P0), 0, 1e-9);
}

TEST(AshraeUmida, DryBulbAboveBoiling) {
    // p_ws at 150 °C is far above the atmosphere; the air itself is not.
    const Estado s = A::TBSUR(150, 5, P0);
    EXPECT_GT(s.TBU, s.TPO);
    EXPECT_LT(s.TBU, 100);
    EXPECT_NEAR(Residuo(150, s.UA, s.TBU, P0), 0, 1e-9);
}

TEST(AshraePressao, StandardAtmosphere) {
    EXPECT_DOUBLE_EQ(A::PressaoAtmosferica(0), 101.325);
    EXPECT_NEAR(A::PressaoAtmosferica(1500), 84.556, 5e-4);
    EXPECT_GT(A::PressaoAtmosferica(-400), 101.325);
    EXPECT_THROW(A::PressaoAtmosferica(45000), ErroAritmetico);
}

TEST(AshraeEstado, ExampleFigures) {
    // 40 °C / 20 %: 21.12 °C at 85.005 kPa (the program's own 1500 m), a
    // little lower at the standard atmosphere's 84.556 kPa.
    EXPECT_NEAR(A::TBSUR(40, 20, 85.005).TBU, 21.12, 0.005);
    EXPECT_NEAR(A::TBSUR(40, 20, A::PressaoAtmosferica(1500)).TBU, 21.097, 0.005);
    // 5 °C / 30 %: the frost point, over ice.
    EXPECT_NEAR(A::TBSUR(5, 30, P0).TPO, -9.92, 0.01);
}

// The three solvers describe the same air whichever second property is given.
TEST(AshraeEstado, SolversAgree) {
    struct { double tbs, ur, patm; } casos[] = {
        {25, 50, 101.325}, {40, 20, 84.556}, {5, 30, 101.325}, {-10, 60, 95.0},
        {2, 80, 101.325},  {60, 5, 70.0},    {-25, 95, 101.325},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tbs);
        int n = 0;
        const Estado a = A::TBSUR(c.tbs, c.ur, c.patm, &n);
        EXPECT_GT(n, 0);
        EXPECT_EQ(a.Patm, c.patm);
        EXPECT_DOUBLE_EQ(a.PVS, A::PressaoVaporSaturado(c.tbs));
        EXPECT_DOUBLE_EQ(a.E, A::Entalpia(c.tbs, a.UA));
        EXPECT_DOUBLE_EQ(a.VE, A::VolumeESpecifico(c.tbs, a.UA, c.patm));
        for (const Estado& b : {A::TBSTBU(c.tbs, a.TBU, c.patm), A::TBSTPO(c.tbs, a.TPO, c.patm)}) {
            EXPECT_NEAR(b.UR, a.UR, 1e-9);
            EXPECT_NEAR(b.UA, a.UA, 1e-11);
            EXPECT_NEAR(b.PV, a.PV, 1e-9);
            EXPECT_NEAR(b.TPO, a.TPO, 1e-6);
            EXPECT_NEAR(b.TBU, a.TBU, 1e-6);
            EXPECT_NEAR(b.E, a.E, 1e-8);
            EXPECT_NEAR(b.VE, a.VE, 1e-11);
            EXPECT_DOUBLE_EQ(b.PVS, a.PVS);
        }
    }
}

// Faster searches may not move the answers: 2 000 states (dry bulb
// -40…60 °C, a fifth of them near freezing, five pressures) with the dew
// point and wet bulb this model gave when the table was written.
TEST(AshraeEstado, AnswersKeptWithinATenthOfANanokelvin) {
    std::ifstream f(ARVENT_DADOS_PSICRO "/ashrae_estados.txt");
    ASSERT_TRUE(f) << "missing the table of recorded states";
    std::string linha;
    int n = 0;
    double maxTPO = 0, maxTBU = 0;
    while (std::getline(f, linha)) {
        if (linha.empty() || linha[0] == '#') continue;
        std::istringstream l(linha);
        double tbs, ur, patm, tpo, tbu;
        ASSERT_TRUE(l >> tbs >> ur >> patm >> tpo >> tbu) << linha;
        const Estado s = A::TBSUR(tbs, ur, patm);
        maxTPO = std::max(maxTPO, std::fabs(s.TPO - tpo));
        maxTBU = std::max(maxTBU, std::fabs(s.TBU - tbu));
        EXPECT_NEAR(s.TPO, tpo, 1e-10) << linha;
        EXPECT_NEAR(s.TBU, tbu, 1e-10) << linha;
        EXPECT_NEAR(A::TBSTPO(tbs, tpo, patm).TBU, tbu, 1e-10) << linha;
        ++n;
    }
    EXPECT_EQ(n, 2000);
    std::ostringstream desvio;
    desvio << std::scientific << maxTPO << ' ' << maxTBU;
    RecordProperty("max_drift_dew_point_wet_bulb_K", desvio.str());
}

TEST(AshraeEstado, SaturatedAir) {
    for (const Estado& s : {A::TBSUR(20, 100, P0), A::TBSTBU(20, 20, P0), A::TBSTPO(20, 20, P0)}) {
        EXPECT_EQ(s.UR, 1);
        EXPECT_EQ(s.TBU, 20);
        EXPECT_EQ(s.TPO, 20);
        EXPECT_EQ(s.PV, s.PVS);
    }
}

TEST(AshraeEstado, Refusals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(A::PressaoVaporSaturado(-100.001), ErroAritmetico);
    EXPECT_THROW(A::PressaoVaporSaturado(200.001), ErroAritmetico);
    EXPECT_THROW(A::PressaoVaporSaturado(nan), ErroAritmetico);
    EXPECT_NO_THROW(A::PressaoVaporSaturado(-100));
    EXPECT_NO_THROW(A::PressaoVaporSaturado(200));
    EXPECT_THROW(A::TBSUR(210, 1, P0), ErroAritmetico);
    EXPECT_THROW(A::TBSTPO(25, -101, P0), ErroAritmetico);
    // Vapour pressure at or above the atmosphere's.
    EXPECT_THROW(A::UmidadeAbsoluta1(P0, P0), ErroAritmetico);
    EXPECT_THROW(A::TBSUR(100, 100, 84.556), ErroAritmetico);
    EXPECT_THROW(A::TBSTBU(99, 98, 84.556), ErroAritmetico);
    // Non-positive pressure.
    for (double p : {0.0, -1.0, nan}) {
        EXPECT_THROW(A::TBSUR(25, 50, p), ErroAritmetico) << p;
        EXPECT_THROW(A::TBSTPO(25, 10, p), ErroAritmetico) << p;
        EXPECT_THROW(A::TBSTBU(25, 18, p), ErroAritmetico) << p;
        EXPECT_THROW(A::VolumeESpecifico(25, 0.01, p), ErroAritmetico) << p;
    }
    // Air whose dew point is below -100 °C has none in the formulas' range
    // (dry air itself is a state of its own: AshraeArSeco).
    EXPECT_THROW(A::TBSUR(-30, 0.001, P0), ErroAritmetico);
    // A wet bulb too low for the dry bulb asks for a negative mixing ratio.
    EXPECT_THROW(A::TBSTBU(40, 5, P0), ErroAritmetico);
}
