// The coil, the steam humidifier and the evaporative cooler: their relations
// under both models, the ASHRAE results against an independent computation,
// the apparatus point found from an outlet, fog, and every refusal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "psychro/modelo.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"

using namespace arvent;

namespace {
constexpr double P0 = 101.325;

PedidoProcesso Serpentina(double TBS, double UR, double tadp, double BF, ModeloAr m = ModeloAr::Arvent) {
    PedidoProcesso p;
    p.processo = Processo::Serpentina;
    p.TBS = TBS;
    p.p12 = UR;
    p.tadp = tadp;
    p.fatorDesvio = BF;
    p.modelo = m;
    return p;
}

PedidoProcesso SerpentinaSaida(double TBS, double UR, double TBS2, double UR2, ModeloAr m = ModeloAr::Arvent) {
    PedidoProcesso p = Serpentina(TBS, UR, 0, 0, m);
    p.alternativa = 2;
    p.p21 = TBS2;
    p.p22 = UR2;
    return p;
}

// Steam to a mixing ratio (g/kg) or, with `ur`, to a relative humidity (%).
PedidoProcesso Vapor(double TBS, double UR, double alvo, bool ur, double tvapor = 100,
                     ModeloAr m = ModeloAr::Arvent) {
    PedidoProcesso p;
    p.processo = Processo::Vapor;
    p.TBS = TBS;
    p.p12 = UR;
    p.alternativa = ur ? 2 : 1;
    (ur ? p.p22 : p.p21) = alvo;
    p.tvapor = tvapor;
    p.modelo = m;
    return p;
}

PedidoProcesso Evaporativo(double TBS, double UR, double e, ModeloAr m = ModeloAr::Arvent) {
    PedidoProcesso p;
    p.processo = Processo::Evaporativo;
    p.TBS = TBS;
    p.p12 = UR;
    p.efetividade = e;
    p.modelo = m;
    return p;
}

CalculoProcesso Calcula(const PedidoProcesso& p, double Patm = P0) {
    CalculoProcesso c = CalculaProcesso(p, Patm);
    EXPECT_FALSE(c.recusa) << "refused: " << static_cast<int>(c.recusa ? c.recusa->motivo : Recusa{});
    return c;
}

const ModeloAr kModelos[] = {ModeloAr::Arvent, ModeloAr::Ashrae2017};

}  // namespace

// The references were computed with PsychroLib's functions (its saturation
// ratio and enthalpy, its dry bulb from enthalpy and ratio, its wet bulb and
// its ratio from a wet bulb) by the same relations, in a separate program.
TEST(Equipamentos, AshraeAgreesWithPsychroLib) {
    struct Caso {
        const char* nome;
        PedidoProcesso pedido;
        double Patm;
        double t2, W2, h2;  // °C, g/kg, kJ/kg
        std::optional<double> tadp, BF;
    };
    const ModeloAr A = ModeloAr::Ashrae2017;
    const Caso casos[] = {
        {"coil 27/50 at 10 °C, 0,15", Serpentina(27, 50, 10, 0.15, A), P0, 12.563875, 8.157217, 33.231081},
        {"coil 32/60 at 12 °C, 0,1", Serpentina(32, 60, 12, 0.1, A), P0, 14.030418, 9.660428, 38.527436},
        {"coil at 84,556 kPa", Serpentina(24, 45, 5, 0.3, A), 84.556, 10.725870, 7.551119, 29.826219},
        {"coil to 13 °C/90 %", SerpentinaSaida(27, 50, 13, 90, A), P0, 13, 8.385935, 34.253995, 10.510314,
         0.150230},
        {"coil to 16 °C/85 %", SerpentinaSaida(30, 55, 16, 85, A), P0, 16, 9.634501, 40.478609, 9.158662,
         0.325281},
        {"coil to 14 °C/95 % at 84,556 kPa", SerpentinaSaida(25, 60, 14, 95, A), 84.556, 14, 11.375255,
         42.829725, 12.778773, 0.099399},
        {"steam to 7 g/kg", Vapor(20, 20, 7, false, 100, A), P0, 20.600958, 7, 38.499788},
        {"steam at 110 °C to 60 %", Vapor(10, 40, 60, true, 110, A), P0, 10.296598, 4.647685, 22.071248},
        {"steam to 90 % at 84,556 kPa", Vapor(25, 30, 90, true, 100, A), 84.556, 27.394725, 25.145170,
         91.728415},
        {"evaporative 35/20, 0,85", Evaporativo(35, 20, 0.85, A), P0, 21.289834, 12.662053, 53.586772},
        {"evaporative at 90 kPa", Evaporativo(40, 10, 0.9, A), 90, 19.950775, 13.408256, 54.102088},
        {"evaporative on a frozen wick", Evaporativo(8.203, 16.17, 0.7, A), 84.556, 2.163003, 3.444744,
         10.805144},
    };
    for (const Caso& c : casos) {
        const CalculoProcesso r = Calcula(c.pedido, c.Patm);
        ASSERT_EQ(r.pontos.size(), 2u) << c.nome;
        const Estado& b = r.pontos[1];
        EXPECT_NEAR(b.TBS, c.t2, 0.01) << c.nome;
        EXPECT_NEAR(b.UA * 1000, c.W2, 0.01) << c.nome;
        EXPECT_NEAR(b.E, c.h2, 0.05) << c.nome;
        if (c.tadp) {
            ASSERT_TRUE(r.aparelho && r.fatorDesvio) << c.nome;
            EXPECT_NEAR(r.aparelho->TBS, *c.tadp, 0.01) << c.nome;
            EXPECT_NEAR(*r.fatorDesvio, *c.BF, 1e-4) << c.nome;
        }
    }
}

// Under each model the coil is the mix of bypassed inlet air and saturated
// air at the apparatus point, in the model's own enthalpy and ratios; found
// back from its outlet it gives the same apparatus point and bypass factor.
TEST(Equipamentos, CoilMixesBypassedAndSaturatedAirAndIsFoundBackFromItsOutlet) {
    struct Caso {
        double TBS, UR, tadp, BF, Patm;
    } casos[] = {{27, 50, 10, 0.15, P0}, {35, 40, 14, 0.05, P0}, {24, 60, 2, 0.4, 84.556}, {30, 70, 18, 0.25, P0}};
    for (ModeloAr m : kModelos) {
        const FuncoesAr& f = FuncoesDe(m);
        for (const Caso& c : casos) {
            const std::string nome = std::string(NomeModelo(m)) + " " + std::to_string(c.TBS) + "/" +
                                     std::to_string(c.tadp);
            const CalculoProcesso r = Calcula(Serpentina(c.TBS, c.UR, c.tadp, c.BF, m), c.Patm);
            ASSERT_TRUE(r.aparelho) << nome;
            const Estado &a = r.pontos[0], &b = r.pontos[1], &adp = *r.aparelho;
            EXPECT_FALSE(r.neblina) << nome;
            const double Ws = f.UmidadeAbsolutaSaturada(c.tadp, c.Patm);
            EXPECT_NEAR(adp.UA, Ws, 1e-15) << nome;
            EXPECT_NEAR(b.UA, Ws + c.BF * (a.UA - Ws), 1e-12) << nome;
            EXPECT_NEAR(b.E, f.Entalpia(c.tadp, Ws) + c.BF * (a.E - f.Entalpia(c.tadp, Ws)), 1e-9) << nome;
            EXPECT_NEAR(f.Entalpia(b.TBS, b.UA), b.E, 1e-9) << nome;  // point 2 is its own state

            const CalculoProcesso v = Calcula(SerpentinaSaida(c.TBS, c.UR, b.TBS, b.UR * 100, m), c.Patm);
            ASSERT_TRUE(v.aparelho && v.fatorDesvio) << nome;
            EXPECT_NEAR(v.aparelho->TBS, c.tadp, 1e-6) << nome;
            EXPECT_NEAR(*v.fatorDesvio, c.BF, 1e-6) << nome;
            EXPECT_EQ(v.aparelho->UR, 1) << nome;
        }
    }
}

TEST(Equipamentos, CoilOutletsWithAndWithoutAnApparatusPoint) {
    for (ModeloAr m : kModelos) {
        // Warmer and drier: past the outlet the line only warms and dries.
        const CalculoProcesso quente = Calcula(SerpentinaSaida(27, 50, 30, 30, m));
        EXPECT_FALSE(quente.aparelho);
        EXPECT_FALSE(quente.fatorDesvio);
        // A saturated outlet is its own apparatus point, nothing bypassed.
        const CalculoProcesso saturada = Calcula(SerpentinaSaida(27, 50, 12, 100, m));
        ASSERT_TRUE(saturada.aparelho && saturada.fatorDesvio);
        EXPECT_NEAR(saturada.aparelho->TBS, 12, 1e-6);
        EXPECT_NEAR(*saturada.fatorDesvio, 0, 1e-6);
        // Nothing bypassed from the apparatus point: point 2 is that point.
        const CalculoProcesso zero = Calcula(Serpentina(27, 50, 10, 0, m));
        EXPECT_EQ(zero.pontos[1].TBS, 10);
        EXPECT_EQ(zero.pontos[1].UR, 1);
    }
    // Cooled at the constant ratio: the line meets saturation at point 1's
    // dew point, and the bypass factor is the share of the temperature drop.
    const FuncoesAr& f = FuncoesDe(ModeloAr::Ashrae2017);
    const Estado a = f.TBSUR(27, 50, P0);
    const double ur2 = a.PV / f.PressaoVaporSaturado(20) * 100;
    const CalculoProcesso c = Calcula(SerpentinaSaida(27, 50, 20, ur2, ModeloAr::Ashrae2017));
    ASSERT_TRUE(c.aparelho && c.fatorDesvio);
    EXPECT_NEAR(c.aparelho->TBS, a.TPO, 1e-6);
    EXPECT_NEAR(*c.fatorDesvio, (20 - a.TPO) / (27 - a.TPO), 1e-6);
}

TEST(Equipamentos, CoilCondensateFollowsTheFlow) {
    PedidoProcesso p = Serpentina(27, 50, 10, 0.15);
    p.vazao = 1000;
    const CalculoProcesso r = Calcula(p);
    ASSERT_TRUE(r.cargas && r.condensado);
    const double ar = 1000 / r.pontos[0].VE;
    EXPECT_NEAR(*r.condensado, ar * (r.pontos[0].UA - r.pontos[1].UA), 1e-9);
    EXPECT_GT(*r.condensado, 3);
    EXPECT_LT(r.cargas->total, 0);
    // Other treatments condense nothing by this count.
    PedidoProcesso v = Vapor(20, 20, 7, false);
    v.vazao = 1000;
    EXPECT_FALSE(Calcula(v).condensado);
}

TEST(Equipamentos, SteamAddsTheModelsVapourEnthalpy) {
    for (ModeloAr m : kModelos) {
        const FuncoesAr& f = FuncoesDe(m);
        const double cp = m == ModeloAr::Arvent ? 1.775 : 1.86;
        for (double tv : {100.0, 130.0}) {
            EXPECT_NEAR(EntalpiaVapor(f, tv), 2501 + cp * tv, 1e-9);
            const CalculoProcesso rm = Calcula(Vapor(20, 20, 7, false, tv, m));
            const Estado &a = rm.pontos[0], &b = rm.pontos[1];
            EXPECT_EQ(b.UA, 0.007);
            EXPECT_NEAR(b.E, a.E + (b.UA - a.UA) * (2501 + cp * tv), 1e-9);
            EXPECT_GT(b.TBS, a.TBS);  // steam hotter than the air warms it a little
            EXPECT_FALSE(rm.neblina);

            const CalculoProcesso ur = Calcula(Vapor(20, 20, 65, true, tv, m));
            const Estado &c = ur.pontos[0], &d = ur.pontos[1];
            EXPECT_NEAR(d.UR, 0.65, 1e-9);
            EXPECT_LE(d.UR, 0.65);
            EXPECT_NEAR(d.E, c.E + (d.UA - c.UA) * (2501 + cp * tv), 1e-9);
            // To saturation it lands on it, never beyond.
            const Estado s = Calcula(Vapor(20, 20, 100, true, tv, m)).pontos[1];
            EXPECT_LE(s.UR, 1);
            EXPECT_NEAR(s.UR, 1, 1e-9);
        }
    }
}

TEST(Equipamentos, SteamBeyondSaturationFormsFog) {
    for (ModeloAr m : kModelos) {
        const FuncoesAr& f = FuncoesDe(m);
        const CalculoProcesso r = Calcula(Vapor(20, 50, 25, false, 100, m));
        EXPECT_TRUE(r.neblina);
        const Estado &a = r.pontos[0], &b = r.pontos[1];
        EXPECT_EQ(b.UR, 1);
        // The saturated air of the enthalpy the steam brought.
        EXPECT_NEAR(b.E, a.E + (0.025 - a.UA) * EntalpiaVapor(f, 100), 1e-6);
        EXPECT_LT(b.UA, 0.025);
    }
}

TEST(Equipamentos, EvaporativeCoolerLandsOnTheAdiabaticPathAtItsEffectiveness) {
    for (ModeloAr m : kModelos) {
        for (double e : {0.3, 0.85, 1.0}) {
            const CalculoProcesso r = Calcula(Evaporativo(35, 20, e, m));
            const Estado &a = r.pontos[0], &b = r.pontos[1];
            const double t2 = e == 1 ? a.TBU : 35 - e * (35 - a.TBU);
            EXPECT_NEAR(b.TBS, t2, 1e-12) << NomeModelo(m) << " " << e;
            // The same point as the humidification to that temperature.
            const ResultadoProcesso u = UmidificaT(35, 20, t2, P0, m);
            EXPECT_EQ(b.UA, u.p2.UA);
            EXPECT_EQ(b.E, u.p2.E);
            EXPECT_GT(b.UA, a.UA);
        }
        // Saturated air does not cool.
        const CalculoProcesso s = Calcula(Evaporativo(20, 100, 0.8, m));
        EXPECT_EQ(s.pontos[1].TBS, s.pontos[0].TBS);
        EXPECT_EQ(s.pontos[1].UA, s.pontos[0].UA);
    }
    // Under ASHRAE the wet bulb stays.
    const CalculoProcesso r = Calcula(Evaporativo(35, 20, 0.85, ModeloAr::Ashrae2017));
    EXPECT_NEAR(r.pontos[1].TBU, r.pontos[0].TBU, 1e-6);
}

TEST(Equipamentos, Refusals) {
    PedidoProcesso vazao = Serpentina(27, 50, 10, 0.1);
    vazao.vazao = -1;
    const CalculoProcesso adp = Calcula(Serpentina(27, 50, 10, 0.1));
    const double tpo1 = adp.pontos[0].TPO;
    struct Caso {
        const char* nome;
        PedidoProcesso pedido;
        Recusado recusa;
    } casos[] = {
        {"negative bypass factor", Serpentina(27, 50, 10, -0.01), {Recusa::FatorDesvioForaDaFaixa}},
        {"bypass factor of 1", Serpentina(27, 50, 10, 1), {Recusa::FatorDesvioForaDaFaixa}},
        {"apparatus at the dew point", Serpentina(27, 50, tpo1, 0.1), {Recusa::TADPAcimaDoTPO, tpo1}},
        {"apparatus above the dew point", Serpentina(27, 50, 20, 0.1), {Recusa::TADPAcimaDoTPO, tpo1}},
        {"coil inlet above 100 %", Serpentina(27, 101, 10, 0.1), {Recusa::UR1ForaDaFaixa}},
        {"coil outlet above 100 %", SerpentinaSaida(27, 50, 12, 100.5), {Recusa::URForaDaFaixa}},
        {"coil outlet wetter than its inlet", SerpentinaSaida(27, 50, 26, 60), {Recusa::SaidaMaisUmida}},
        {"negative flow", vazao, {Recusa::VazaoNegativa}},
        {"steam to a lower ratio", Vapor(20, 50, 5, false), {Recusa::AlvoAbaixoDoPonto1}},
        {"steam to a lower humidity", Vapor(20, 50, 40, true), {Recusa::AlvoAbaixoDoPonto1}},
        {"steam above 100 %", Vapor(20, 50, 101, true), {Recusa::URForaDaFaixa}},
        {"no effectiveness", Evaporativo(35, 20, 0), {Recusa::EfetividadeForaDaFaixa}},
        {"effectiveness above 1", Evaporativo(35, 20, 1.01), {Recusa::EfetividadeForaDaFaixa}},
        {"evaporative inlet below 0 %", Evaporativo(35, -1, 0.5), {Recusa::UR1ForaDaFaixa}},
    };
    for (const Caso& c : casos) {
        const CalculoProcesso r = CalculaProcesso(c.pedido, P0);
        ASSERT_TRUE(r.recusa) << c.nome;
        EXPECT_EQ(*r.recusa, c.recusa) << c.nome;
        EXPECT_TRUE(r.pontos.empty()) << c.nome;
    }
    // Dry air under the program's own model, as for the other treatments.
    EXPECT_EQ(ConfereArSeco(Evaporativo(35, 0, 0.5)), Recusado{Recusa::ArSecoNoModeloProprio});
    EXPECT_EQ(ConfereArSeco(SerpentinaSaida(27, 50, 20, 0)), Recusado{Recusa::ArSecoNoModeloProprio});
    EXPECT_FALSE(ConfereArSeco(Serpentina(27, 50, 10, 0)));
}
