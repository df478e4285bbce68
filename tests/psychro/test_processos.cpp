/*
 * Runs the moist-air processes (heating or cooling, humidifying, mixing) at one fixed pressure and
 * compares the resulting point with the entry point. Expected values are rebuilt from the basic
 * psychrometric functions instead of being typed in, so the tests follow any change of those
 * formulas. Relative humidities go in as percentages and come back as fractions; mixing ratios go
 * in as g/kg and come back as kg/kg. Exact equality marks values that must be carried over or set
 * to the target, a tolerance those that are recomputed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/erros.h"
#include "base/numeros.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"

using namespace arvent;

namespace {
// Sea-level pressure in kPa, the unit the vapour pressures use as well.
constexpr double P0 = 101.325;
}

TEST(AqueceResfria, HeatingKeepsTheMixingRatio) {
    const auto r = AqueceResfria(25, 50, 35, P0);
    EXPECT_FALSE(r.condensa);
    // No water enters or leaves above the dew point, so both values must match to the last bit.
    EXPECT_EQ(r.p2.UA, r.p1.UA);
    EXPECT_EQ(r.p2.TPO, r.p1.TPO);
    EXPECT_EQ(r.p2.TBS, 35);
    // Vapour pressure stays at about 1.587 kPa while saturation pressure rises with temperature,
    // so the fraction drops from 0.5 to about 0.28.
    EXPECT_NEAR(r.p2.UR, r.p1.PV / PressaoVaporSaturado(35), 1e-15);
    EXPECT_GT(r.p2.TBU, r.p1.TBU);
}

TEST(AqueceResfria, SensibleCoolingAboveTheDewPoint) {
    const auto r = AqueceResfria(25, 50, 15, P0);  // dew point 13,89
    EXPECT_FALSE(r.condensa);
    EXPECT_EQ(r.p2.UA, r.p1.UA);
}

TEST(AqueceResfria, CondensesAtAndBelowTheDewPoint) {
    // Only point 1 is wanted here; the 30 °C target merely heats and has no part in the check.
    const auto p1 = AqueceResfria(25, 50, 30, P0).p1;
    // The first target is the dew point itself: equality already counts as condensing.
    for (double alvo : {p1.TPO, p1.TPO - 1}) {
        const auto r = AqueceResfria(25, 50, alvo, P0);
        EXPECT_TRUE(r.condensa) << alvo;
        EXPECT_EQ(r.p2.UR, 1);
        EXPECT_EQ(r.p2.TPO, alvo);
        EXPECT_EQ(r.p2.TBU, alvo);
        EXPECT_DOUBLE_EQ(r.p2.UA, UmidadeAbsoluta1(PressaoVaporSaturado(alvo), P0));
    }
}

TEST(CaminhoCondensacao, FollowsSaturationInTenths) {
    const double tpo = AqueceResfria(25, 50, 30, P0).p1.TPO;
    EXPECT_EQ(CaminhoCondensacao(tpo, tpo, P0).size(), 1u);  // single point at TBS2
    const auto c = CaminhoCondensacao(tpo - 1, tpo, P0);
    // One degree in tenths gives 10 or 11 points, depending on how the additions round, so only
    // the lower bound is fixed.
    ASSERT_GE(c.size(), 10u);
    EXPECT_EQ(c.front().x, tpo - 1);
    EXPECT_LE(c.back().x, tpo);
    // One more step would pass the dew point; together with the line above this pins where the
    // path ends.
    EXPECT_GT(c.back().x + 0.1, tpo);
    // The path's y is in g/kg, hence the factor 1000.
    EXPECT_NEAR(c.back().y, UmidadeAbsoluta1(PressaoVaporSaturado(c.back().x), P0) * 1000, 1e-12);
}

TEST(UmidificaUR, HumidifiesAlongConstantEnthalpy) {
    const auto r = UmidificaUR(35, 30, 60, P0);
    EXPECT_EQ(r.p2.E, r.p1.E);
    EXPECT_EQ(r.p2.TBU, r.p1.TBU);
    EXPECT_EQ(r.p2.UR, 0.6);  // the target, not the reached value
    EXPECT_LT(r.p2.TBS, r.p1.TBS);
    // The search stopped at the first 0,1 g/kg step that reached the target.
    const double antes = r.p2.UA - 0.0001;
    EXPECT_LT(PressaoVapor(antes, P0) / PressaoVaporSaturado(TemperaturaSeca(r.p2.E, antes)), 0.6);
    EXPECT_GE(r.p2.PV / r.p2.PVS, 0.6);
}

TEST(UmidificaUR, TargetEqualToPoint1TakesOneDryingStep) {
    const auto r = UmidificaUR(25, 50, 50, P0);
    // An equal target still moves one step of 0.0001 kg/kg, and towards drier air, while the shown
    // humidity stays at the target.
    EXPECT_NEAR(r.p1.UA - r.p2.UA, 0.0001, 1e-15);
    EXPECT_EQ(r.p2.UR, 0.5);
}

TEST(UmidificaT, TargetEqualToPoint1TakesOneDryingStep) {
    const auto r = UmidificaT(25, 50, 25, P0);
    EXPECT_NEAR(r.p1.UA - r.p2.UA, 0.0001, 1e-15);
    EXPECT_EQ(r.p2.TBS, 25);
}

TEST(UmidificaT, CoolsToTheTargetTemperature) {
    const auto r = UmidificaT(35, 30, 25, P0);
    EXPECT_EQ(r.p2.TBS, 25);
    EXPECT_GT(r.p2.UA, r.p1.UA);
    // TBS shows the target, but E and UA belong to the step where the search ended: at or below 25
    // °C there, still above it one step earlier.
    EXPECT_LE(TemperaturaSeca(r.p2.E, r.p2.UA), 25);
    EXPECT_GT(TemperaturaSeca(r.p2.E, r.p2.UA - 0.0001), 25);
    EXPECT_NEAR(r.p2.UR, r.p2.PV / PressaoVaporSaturado(25), 1e-15);
}

TEST(UmidificaT, MinimumTargetIsTheWetBulb) {
    // Comparing text with two decimals leaves out the rounding noise of the wet-bulb value.
    EXPECT_EQ(FormataFixo(MinimoTBSUmidificaT(25, 50, P0), 2), "17,90");
    // Saturated air has its wet bulb at the dry bulb, so it cannot be cooled this way at all.
    EXPECT_EQ(MinimoTBSUmidificaT(20, 100, P0), 20);
}

TEST(UmidificaRM, DirectAlongConstantEnthalpy) {
    const auto r = UmidificaRM(35, 8, 12, P0);
    // No stepping here: 12 g/kg becomes exactly 0.012 kg/kg and the temperature follows from the
    // enthalpy.
    EXPECT_EQ(r.p2.UA, 0.012);
    EXPECT_EQ(r.p2.E, r.p1.E);
    EXPECT_DOUBLE_EQ(r.p2.TBS, TemperaturaSeca(r.p1.E, 0.012));
}

TEST(UmidificaRM, ThreeRefusals) {
    // Zero is refused like a negative ratio. In the 30 and 31 g/kg case both points are too wet,
    // and point 1 is the one reported.
    struct { double tbs, rm1, rm2; Recusa motivo; } casos[] = {
        {25, 0, 10, Recusa::RazaoNaoPositiva}, {25, 10, -1, Recusa::RazaoNaoPositiva},
        {25, 30, 31, Recusa::Ponto1AlemSaturacao},  // 30 g/kg is beyond saturation at 25 °C
        {25, 8, 25, Recusa::Ponto2AlemSaturacao},
    };
    for (const auto& c : casos) {
        try {
            UmidificaRM(c.tbs, c.rm1, c.rm2, P0);
            ADD_FAILURE() << static_cast<int>(c.motivo) << " expected";
        } catch (const RecusaUmidificaRM& e) {
            EXPECT_EQ(e.motivo(), c.motivo);
        }
    }
}

TEST(UmidificaRM, ExactlySaturatedPoint2MovesToTheWetBulb) {
    // Bisect for the target mixing ratio (g/kg) that saturates point 2, then
    // walk a few ulps for one whose relative humidity is 1 to the last bit;
    // try several points 1 until one has such a target.
    auto ur2 = [](double TBS, double RM1, double rm2) {
        try {
            return UmidificaRM(TBS, RM1, rm2, P0).p2.UR;
        } catch (const RecusaUmidificaRM&) {
            // A refused target counts as above saturation, so the bisection lowers its upper end.
            return 2.0;
        }
    };
    // A negative rm2 means that no target has been found yet, and it keeps both loops going.
    double TBS = 0, RM1 = 0, rm2 = -1;
    for (int caso = 0; caso < 200 && rm2 < 0; ++caso) {
        TBS = 20 + caso % 20;
        // The temperature cycles through 20 to 39 °C and the ratio grows by 0.1 every 20 cases:
        // caso 45 gives 25 °C and 5.2 g/kg.
        RM1 = 5 + 0.1 * (caso / 20);
        double lo = RM1, hi = 60;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (ur2(TBS, RM1, mid) < 1 ? lo : hi) = mid;
        }
        // lo is the side still below saturation, so the walk goes upwards from there.
        double w = lo;
        for (int k = 0; k < 64 && rm2 < 0; ++k, w = std::nextafter(w, 100.0))
            if (ur2(TBS, RM1, w) == 1.0) rm2 = w;
    }
    ASSERT_GT(rm2, 0) << "no target gives exactly 100 %";
    const auto r = UmidificaRM(TBS, RM1, rm2, P0);
    // At exactly 100 % point 2 is rebuilt as saturated air at point 1's wet bulb, and its UA no
    // longer comes from the target.
    EXPECT_EQ(r.p2.TBS, r.p1.TBU);
    EXPECT_EQ(r.p2.TPO, r.p1.TBU);
    EXPECT_EQ(r.p2.PV, r.p2.PVS);
    EXPECT_DOUBLE_EQ(r.p2.UA, UmidadeAbsoluta1(PressaoVaporSaturado(r.p1.TBU), P0));
}

TEST(MisturaFluxos, EqualStreamsAndFlows) {
    const auto r = MisturaFluxos(25, 50, 1000, 25, 50, 1000, P0);
    EXPECT_DOUBLE_EQ(r.p3.TBS, 25);
    EXPECT_DOUBLE_EQ(r.p3.UA, r.p1.UA);
    EXPECT_FALSE(r.neblina);
    EXPECT_NEAR(r.vazao, 2000, 1e-9);
}

TEST(MisturaFluxos, EqualVolumesGiveArithmeticMeans) {
    // Streams of equal specific volume: the mass flows are equal too.
    const auto a = MisturaFluxos(20, 80, 500, 30, 40, 500, P0);
    // The weight is taken from the mass flows returned, not assumed to be one half.
    const double w = a.fluxo1 / (a.fluxo1 + a.fluxo2);
    EXPECT_DOUBLE_EQ(a.p3.TBS, (1 - w) * 30 + w * 20);
    EXPECT_NEAR(a.p3.E, (1 - w) * a.p2.E + w * a.p1.E, 1e-12);
    EXPECT_FALSE(a.neblina);
    EXPECT_DOUBLE_EQ(a.p3.UR, a.p3.PV / a.p3.PVS);
}

TEST(MisturaFluxos, ZeroFlowGivesTheOtherStream) {
    const auto r = MisturaFluxos(25, 50, 0, 35, 30, 1200, P0);
    EXPECT_DOUBLE_EQ(r.p3.TBS, 35);
    EXPECT_DOUBLE_EQ(r.p3.UA, r.p2.UA);
    EXPECT_NEAR(r.vazao, 1200, 1e-9);
}

TEST(MisturaFluxos, BothFlowsZeroIsAFault) {
    // The total flow divides the weighted sums; zero must raise an error and not yield NaN.
    EXPECT_THROW(MisturaFluxos(25, 50, 0, 35, 30, 0, P0), ErroAritmetico);
}

TEST(MisturaFluxos, FogMovesTheMixtureOntoSaturationAtItsEnthalpy) {
    // Cold saturated air with hot saturated air: the straight mix is supersaturated.
    const auto r = MisturaFluxos(5, 100, 1000, 45, 100, 1000, P0);
    ASSERT_TRUE(r.neblina);
    EXPECT_EQ(r.p3.UR, 1);
    EXPECT_EQ(r.p3.PV, r.p3.PVS);
    const double EREF = (r.fluxo1 * r.p1.E + r.fluxo2 * r.p2.E) / (r.fluxo1 + r.fluxo2);
    // On the 0,01 °C grid the neighbours are no closer to the mixed enthalpy.
    auto Esat = [](double T) { return Entalpia(T, UmidadeAbsoluta1(PressaoVaporSaturado(T), P0)); };
    const double d = std::fabs(r.p3.E - EREF);
    EXPECT_LE(d, std::fabs(Esat(r.p3.TBS + 0.01) - EREF));
    EXPECT_LE(d, std::fabs(Esat(r.p3.TBS - 0.01) - EREF) + 1e-12);
    // Condensing water releases heat, so the fogged mixture ends warmer than the plain weighted
    // mean.
    EXPECT_GT(r.p3.TBS, (r.fluxo1 * 5 + r.fluxo2 * 45) / (r.fluxo1 + r.fluxo2));
    EXPECT_EQ(r.p3.TBU, r.p3.TBS);
}
