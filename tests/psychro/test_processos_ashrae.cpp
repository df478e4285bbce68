// The ASHRAE model's processes, wet bulb near freezing and dry air against
// PsychroLib, and the own model's humidification that must not pass
// saturation.
#include <gtest/gtest.h>

#include <cmath>

#include "psychro/ashrae.h"
#include "base/erros.h"
#include "psychro/estado.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"

namespace arvent {
namespace {

namespace A = ashrae;
constexpr ModeloAr kAshrae = ModeloAr::Ashrae2017;

// Reference states from PsychroLib C (2.x, SI, its ASHRAE 2017 functions:
// GetHumRatioFromRelHum, GetMoistAirVolume, GetMoistAirEnthalpy,
// GetTDryBulbFromEnthalpyAndHumRatio, GetTWetBulbFromHumRatio and
// GetHumRatioFromTWetBulb, the line of a wet bulb solved by bisection on the
// last), printed to 6 decimals by a throwaway program.
struct Referencia {
    double t, Wgkg, h, twb, ur;  // °C, g/kg, kJ/kg, °C, %
};

// Agreement asked of the processes: 0,01 K, 0,01 g/kg, 0,05 kJ/kg. PsychroLib's
// wet-bulb bisection stops within a few 1e-4 K, which is what is left.
void Concorda(const Estado& e, const Referencia& r) {
    EXPECT_NEAR(e.TBS, r.t, 0.01);
    EXPECT_NEAR(e.UA * 1000, r.Wgkg, 0.01);
    EXPECT_NEAR(e.E, r.h, 0.05);
    EXPECT_NEAR(e.TBU, r.twb, 0.01);
    EXPECT_NEAR(e.UR * 100, r.ur, 0.01);
}

TEST(ProcessosAshrae, MixingConservesWaterAndEnthalpy) {
    struct Caso {
        double t1, ur1, q1, t2, ur2, q2, Patm;
        Referencia mistura;
    } casos[] = {
        // The streams bring 17,37 g/kg: a mixture at 97 %, no fog.
        {39.78, 62.88, 1089, -1.3, 13.58, 648, 101.325, {23.146331, 17.373631, 67.484633, 22.798080, 97.111477}},
        {35, 60, 1000, 5, 80, 1500, 59.0, {16.318327, 18.500692, 63.248003, 15.327567, 91.840814}},
        {30, 20, 2000, -10, 70, 500, 84.556, {21.064079, 5.191786, 34.378530, 10.540564, 28.028284}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Patm);
        const ResultadoMistura m = MisturaFluxos(c.t1, c.ur1, c.q1, c.t2, c.ur2, c.q2, c.Patm, kAshrae);
        Concorda(m.p3, c.mistura);
        EXPECT_FALSE(m.neblina);
        // The mixture's own state, point for point.
        const Estado proprio = A::TBSUR(m.p3.TBS, m.p3.UR * 100, c.Patm);
        EXPECT_NEAR(m.p3.TPO, proprio.TPO, 1e-6);
        EXPECT_NEAR(m.p3.VE, proprio.VE, 1e-12);
    }
    // Fog: the saturated point of the mixed enthalpy, and the water that
    // does not fit is gone.
    const ResultadoMistura f = MisturaFluxos(40, 90, 1000, 0, 90, 1000, 101.325, kAshrae);
    EXPECT_TRUE(f.neblina);
    const double E = (f.fluxo1 * f.p1.E + f.fluxo2 * f.p2.E) / (f.fluxo1 + f.fluxo2);
    EXPECT_NEAR(f.p3.E, E, 1e-6);
    EXPECT_EQ(f.p3.UR, 1);
    EXPECT_LT(f.p3.UA, (f.fluxo1 * f.p1.UA + f.fluxo2 * f.p2.UA) / (f.fluxo1 + f.fluxo2));
}

TEST(ProcessosAshrae, HumidifiersFollowTheWetBulbLine) {
    struct Caso {
        Processo processo;
        double t1, x1, x2, Patm;  // dry bulb, RH % (mixing ratio g/kg), target
        Referencia p2;
    } casos[] = {
        // Point 2 shows its own wet bulb, 29,76 °C, and its own enthalpy.
        {Processo::UmidificacaoRM, 48.32, 19.8, 2.84, 98.036, {89.681664, 2.84, 97.796329, 29.762626, 0.642712}},
        {Processo::UmidificacaoRM, 35, 6, 12, 101.325, {20.468346, 12.0, 51.060010, 18.078249, 79.666510}},
        {Processo::UmidificacaoUR, 35, 20, 70, 101.325, {22.686591, 12.078484, 53.540676, 18.870393, 70}},
        {Processo::UmidificacaoUR, -19.63, 48.52, 82.96, 101.325, {-20.187445, 0.516869, -19.035288, -20.443843, 82.96}},
        // Near freezing: the frozen wick's line.
        {Processo::UmidificacaoUR, 8.203, 16.17, 90, 84.556, {0.221328, 4.139040, 10.576100, -0.425568, 90}},
        {Processo::UmidificacaoT, 35, 20, 25, 101.325, {25, 11.114638, 53.464540, 18.870393, 56.132631}},
        {Processo::UmidificacaoT, 5, 30, 1, 70.0, {1, 3.759895, 10.416490, -1.734842, 64.016421}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << c.t1 << " " << c.x2);
        PedidoProcesso p;
        p.processo = c.processo;
        p.TBS = c.t1;
        p.p12 = c.x1;
        p.p21 = c.x2;
        p.modelo = kAshrae;
        const CalculoProcesso r = CalculaProcesso(p, c.Patm);
        ASSERT_FALSE(r.recusa);
        Concorda(r.pontos[1], c.p2);
        // Every shown value is point 2's own.
        const Estado& b = r.pontos[1];
        const Estado proprio = A::TBSTPO(b.TBS, b.TPO, c.Patm);
        EXPECT_NEAR(b.UA, proprio.UA, 1e-9);
        EXPECT_NEAR(b.TBU, proprio.TBU, 1e-6);
        EXPECT_NEAR(b.UR, proprio.UR, 1e-9);
    }
}

TEST(ProcessosAshrae, WetBulbNearFreezingIsTheFrozenWicks) {
    // 8,203 °C, 16,17 %, 84,556 kPa: PsychroLib -0,425568 over ice; the
    // root over water, 0,10 °C, is not the one taken.
    const Estado s = A::TBSUR(8.203, 16.17, 84.556);
    EXPECT_NEAR(s.TBU, -0.425568, 0.001);
    EXPECT_TRUE(A::BulboSobreGelo(s.TBU));
    EXPECT_FALSE(A::BulboSobreGelo(A::TBSUR(8.203, 60, 84.556).TBU));
}

TEST(ProcessosAshrae, DryAirHasNoDewPoint) {
    // PsychroLib at 25 °C, 101 325 Pa: h 25,150 kJ/kg, v 0,844625 m³/kg,
    // wet bulb 8,2714 °C (its smallest W, 1e-7, makes the last digits).
    const Estado s = A::TBSUR(25, 0, 101.325);
    EXPECT_TRUE(ArSeco(s));
    EXPECT_EQ(s.TPO, kSemPontoOrvalho);
    EXPECT_NEAR(s.E, 25.15, 1e-12);
    EXPECT_NEAR(s.VE, 0.844625, 1e-6);
    EXPECT_NEAR(s.TBU, 8.271403, 0.001);
    // The balance holds at that wet bulb with W = 0.
    EXPECT_NEAR(A::UmidadeAbsoluta2(25, s.TBU, A::UmidadeAbsolutaSaturado(s.TBU, 101.325)), 0, 1e-9);
    // Heating dry air does not condense; mixing with it dries.
    const ResultadoProcesso q = AqueceResfria(25, 0, 5, 101.325, kAshrae);
    EXPECT_FALSE(q.condensa);
    EXPECT_TRUE(ArSeco(q.p2));
    const ResultadoMistura m = MisturaFluxos(25, 0, 1000, 25, 50, 1000, 101.325, kAshrae);
    EXPECT_NEAR(m.p3.UA, m.p2.UA * m.fluxo2 / (m.fluxo1 + m.fluxo2), 1e-15);
}

// A caller that cannot show a missing dew point does not get dry air: it
// fails as before, with nothing made.
TEST(ProcessosAshrae, DryAirOnlyForCallersThatShowIt) {
    PedidoEstado e{SegundaPropriedade::UR, 25, 0, kAshrae};
    EXPECT_THROW(CalculaEstado(e, 101.325), ErroAritmetico);
    e.aceitaArSeco = true;
    EXPECT_TRUE(ArSeco(CalculaEstado(e, 101.325).estado));
    PedidoProcesso p;
    p.processo = Processo::AquecimentoResfriamento;
    p.TBS = 25;
    p.p21 = 30;
    p.modelo = kAshrae;
    EXPECT_THROW(CalculaProcesso(p, 101.325), ErroAritmetico);
    p.aceitaArSeco = true;
    EXPECT_TRUE(ArSeco(CalculaProcesso(p, 101.325).pontos[1]));
}

TEST(ProcessosAshrae, OwnModelRefusesDryAirAndPointsToAshrae) {
    PedidoEstado e{SegundaPropriedade::UR, 25, 0, ModeloAr::Arvent};
    EXPECT_EQ(ConfereArSeco(e), Recusado{Recusa::ArSecoNoModeloProprio});
    e.modelo = kAshrae;
    EXPECT_FALSE(ConfereArSeco(e));
    PedidoProcesso p;
    p.processo = Processo::Mistura;
    p.TBS = 20;
    p.p12 = 50;
    p.p13 = 100;
    p.p21 = 30;
    p.p22 = 0;
    p.p23 = 100;
    EXPECT_EQ(ConfereArSeco(p), Recusado{Recusa::ArSecoNoModeloProprio});
    p.processo = Processo::UmidificacaoUR;
    p.p21 = 0;
    EXPECT_EQ(ConfereArSeco(p), Recusado{Recusa::ArSecoNoModeloProprio});
    p.processo = Processo::UmidificacaoRM;  // takes mixing ratios
    EXPECT_FALSE(ConfereArSeco(p));
}

// The program's own humidification to a relative humidity: in cold air one
// 0,0001 kg/kg step passes saturation; that step is shortened onto the
// target, and point 2 shows what it is.
TEST(ProcessosProprio, HumidifyingToAHumidityNeverPassesSaturation) {
    const ResultadoProcesso r = UmidificaUR(-19.63, 48.52, 82.96, 101.325);
    const Estado& b = r.p2;
    const double ur = b.PV / b.PVS;
    EXPECT_NEAR(ur, 0.8296, 1e-9);
    EXPECT_EQ(b.UR, ur);
    EXPECT_GE(b.TBS, b.TBU);
    EXPECT_EQ(b.E, r.p1.E);
    // A step that does not pass saturation keeps the Part's overshoot: the
    // target shown, the point a little beyond it, the wet bulb of point 1.
    const ResultadoProcesso q = UmidificaUR(30, 30, 80, 101.325);
    EXPECT_EQ(q.p2.UR, 0.80);
    EXPECT_GE(q.p2.PV / q.p2.PVS, 0.80);
    EXPECT_EQ(q.p2.TBU, q.p1.TBU);
}

}  // namespace
}  // namespace arvent
