/*
 * Checks the basic moist-air formulas against reference values, against each other as inverse
 * pairs, and at inputs where they must raise an error. Temperatures are in °C, pressures in kPa,
 * mixing ratios in kg/kg and enthalpies in kJ/kg. The two step-by-step searches are also held to
 * their exact number of trials, so a changed step or starting point shows even when the result
 * still agrees.
 */
#include <gtest/gtest.h>

#include "busca_literal.h"
#include "base/erros.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {
constexpr double P0 = 101.325;
}

TEST(PressaoVaporSaturado, BothBranchesAgainstReferenceValues) {
    // Each case has its own tolerance because the pressures run from about 1e-6 to 100 kPa.
    struct { double T; double kPa; double tol; } casos[] = {
        {20, 2.3420, 1e-4},   {25, 3.1734, 1e-4},   {0, 0.61236, 1e-5},
        {-0.0001, 0.61110, 1e-5}, {-10, 0.25988, 1e-5}, {-40, 0.01284, 1e-5},
        {100, 101.423, 1e-3}, {-100, 1.40e-6, 0.01e-6},
    };
    for (const auto& c : casos) EXPECT_NEAR(PressaoVaporSaturado(c.T), c.kPa, c.tol) << c.T;
}

TEST(PressaoVaporSaturado, BranchesDoNotJoinAtZeroAndMinus100) {
    // The gap is 0.61236 - 0.61110, about 0.00126 kPa. Smoothing the joint would change results
    // near freezing and fail here.
    EXPECT_GT(PressaoVaporSaturado(0.0) - PressaoVaporSaturado(-1e-9), 0.001);
    // Just below -100 °C the value is some 25 times the 1.40e-6 kPa found at -100 °C itself.
    EXPECT_NEAR(PressaoVaporSaturado(-100.0000001), 3.44e-5, 0.01e-5);  // water branch again
}

TEST(PressaoVaporSaturado, GuardedOverflowHasItsOwnError) {
    EXPECT_THROW(PressaoVaporSaturado(1000), ErroPressaoVaporSaturado);
    EXPECT_THROW(PressaoVaporSaturado(-274.0), ErroPressaoVaporSaturado);
    // Together with the throw at 1000 °C this brackets the upper limit from both sides.
    EXPECT_NO_THROW(PressaoVaporSaturado(960));
    // Exactly at the kelvin offset the division faults before the guarded step.
    EXPECT_THROW(PressaoVaporSaturado(-273.16), ErroAritmetico);
}

TEST(Propriedades, Air25C50Percent) {
    const double PV = 0.5 * PressaoVaporSaturado(25);
    EXPECT_NEAR(PV, 1.58672, 1e-5);
    const double W = UmidadeAbsoluta1(PV, P0);
    EXPECT_NEAR(W, 0.0098950, 1e-7);
    const double H = Entalpia(25, W);
    EXPECT_NEAR(H, 50.336, 1e-3);
    EXPECT_NEAR(VolumeESpecifico(25, W, P0), 0.85811, 1e-5);
    EXPECT_NEAR(TemperaturaPontoOrvalho(PV, 25), 13.886, 1e-3);
    EXPECT_NEAR(TemperaturaSeca(H, W), 25, 1e-12);
    EXPECT_NEAR(PressaoVapor(W, P0), PV, 1e-12);  // inverse pair
    EXPECT_DOUBLE_EQ(UmidadeRelativa(PV, PressaoVaporSaturado(25)), 0.5);
}

TEST(Propriedades, PsychrometerEquation) {
    // The arguments are dry bulb, wet bulb and the saturated mixing ratio at the wet bulb.
    const double W = UmidadeAbsoluta2(25, 18, UmidadeAbsoluta1(PressaoVaporSaturado(18), P0));
    EXPECT_NEAR(W, 0.010038, 1e-6);
    EXPECT_NEAR(PressaoVapor(W, P0) / PressaoVaporSaturado(25), 0.5071, 1e-4);
}

// The search as defined; the fast one must match it (test_busca.cpp).
TEST(TemperaturaUmida, WalksDownInTenthsAndCountsTrials) {
    struct { double TS; double UR; double TBU; int iteracoes; } casos[] = {
        {25, 0.5, 17.9, 71},
        {0.5, 0.999, 0.5, 2},  // first trial overshoots, steps back to TS
    };
    // 25 °C down to 17.9 °C is 7.1 K, or 71 steps of 0.1 K with one trial each.
    for (const auto& c : casos) {
        const double W = UmidadeAbsoluta1(c.UR * PressaoVaporSaturado(c.TS), P0);
        int n = 0;
        const double tbu = TemperaturaUmidaLiteral(c.TS, Entalpia(c.TS, W), P0, &n);
        // Repeated steps of 0.1 gather rounding error, so exact equality would fail.
        EXPECT_NEAR(tbu, c.TBU, 1e-9) << c.TS;
        EXPECT_EQ(n, c.iteracoes) << c.TS;
    }
}

TEST(TemperaturaEspecifica, EndsConstantVolumeLineOnSaturation) {
    int n = 0;
    const double T = TemperaturaEspecificaLiteral(25, VolumeESpecifico(25, 0.005, P0), P0, &n);
    EXPECT_NEAR(T, 20.35, 0.005);
    EXPECT_EQ(n, 49);
}

TEST(PressaoAtmosferica, AltitudeRule) {
    // Above zero the line is 100.9652 - 0.01064 × altitude: 1000 m gives 90.3252. Zero itself
    // gives 101.325, which is why 0.0001 m already drops by about 0.36 kPa. Negative altitudes use
    // the same line.
    struct { double alt; double kPa; } casos[] = {
        {0, 101.325}, {1000, 90.3252}, {650, 94.0492}, {-100, 102.0292}, {0.0001, 100.9652},
    };
    for (const auto& c : casos) EXPECT_NEAR(PressaoAtmosferica(c.alt), c.kPa, 1e-4) << c.alt;
    // At this altitude, about 9489 m, the line reaches zero pressure.
    EXPECT_LE(PressaoAtmosferica(100.9652 / 0.01064), 1e-9);
}

TEST(Falhas, ArithmeticFaultsAreErrorsNotNaN) {
    EXPECT_THROW(TemperaturaPontoOrvalho(0, 20), ErroAritmetico);
    EXPECT_THROW(TemperaturaPontoOrvalho(-0.1, 20), ErroAritmetico);
    // Vapour pressure equal to total pressure leaves no dry air to divide by.
    EXPECT_THROW(UmidadeAbsoluta1(P0, P0), ErroAritmetico);
    // This ratio makes the heat capacity term 1.006 + 1.775 W vanish, and the temperature is
    // divided by it.
    EXPECT_THROW(TemperaturaSeca(10, -1.006 / 1.775), ErroAritmetico);
    // No pressure (about 9.49 km and above): the search walks down into a fault.
    EXPECT_ANY_THROW(TemperaturaUmida(25, 50, 0.0));
}

// The line formulas undo Entalpia and VolumeESpecifico, over ice and water,
// dry and humid air, at sea level and up a mountain.
TEST(Linhas, InverseFormulasUndoEnthalpyAndVolume) {
    struct { double T, W, Patm; } casos[] = {
        {25, 0.010, P0}, {-20, 0.0005, P0}, {60, 0.0, 70.1}, {80, 0.2, 90.3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.T);
        const double H = Entalpia(c.T, c.W), V = VolumeESpecifico(c.T, c.W, c.Patm);
        // Each inverse gets back one quantity from the other two, which are passed unchanged.
        EXPECT_NEAR(UmidadeAbsolutaEntalpia(H, c.T), c.W, 1e-12);
        EXPECT_NEAR(UmidadeAbsolutaVolume(V, c.T, c.Patm), c.W, 1e-12);
        EXPECT_NEAR(TemperaturaVolume(V, c.W, c.Patm), c.T, 1e-9);
    }
    EXPECT_EQ(UmidadeAbsolutaSaturada(25, P0), UmidadeAbsoluta1(PressaoVaporSaturado(25), P0));
    // Saturation pressure already exceeds 101.325 kPa at 100 °C, so at 101 °C no room is left for
    // air.
    EXPECT_THROW(UmidadeAbsolutaSaturada(101, P0), ErroArInexistente);
}
