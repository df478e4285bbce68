// The loads of a treatment from the flow of its inlet air.
#include <gtest/gtest.h>

#include "psychro/estado.h"
#include "psychro/pedidos.h"

namespace arvent {
namespace {

constexpr double P = 101.325;

PedidoProcesso Pedido(Processo processo, double TBS, double p12, double p21, std::optional<double> vazao,
                      ModeloAr modelo = ModeloAr::Arvent) {
    PedidoProcesso p;
    p.processo = processo;
    p.TBS = TBS;
    p.p12 = p12;
    p.p21 = p21;
    p.vazao = vazao;
    p.modelo = modelo;
    return p;
}

TEST(Cargas, HeatingShowsItsKilowatts) {
    // 1 000 m³/h heated from 20 to 30 °C at 50 %: m = Q / v1 of dry air,
    // all of the heat sensible.
    for (const ModeloAr m : {ModeloAr::Arvent, ModeloAr::Ashrae2017}) {
        const CalculoProcesso c =
            CalculaProcesso(Pedido(Processo::AquecimentoResfriamento, 20, 50, 30, 1000, m), P);
        ASSERT_TRUE(c.cargas);
        const Estado& a = c.pontos[0];
        const Estado& b = c.pontos[1];
        const double ar = 1000 / a.VE;
        EXPECT_DOUBLE_EQ(c.cargas->arSeco, ar);
        EXPECT_NEAR(c.cargas->total, ar * (b.E - a.E) / 3600, 1e-12);
        EXPECT_NEAR(c.cargas->total, 3.37, 0.01);  // about 1 190 kg/h × 10,2 kJ/kg
        EXPECT_EQ(c.cargas->agua, 0);
        EXPECT_EQ(c.cargas->latente, 0);
        EXPECT_EQ(c.cargas->fcs, 1.0);
    }
}

TEST(Cargas, WaterAndItsLatentHeat) {
    // Cooling below the dew point: condensate leaves, latent heat negative.
    const CalculoProcesso f = CalculaProcesso(Pedido(Processo::AquecimentoResfriamento, 20, 50, 5, 1000), P);
    ASSERT_TRUE(f.condensa);
    const Cargas& c = *f.cargas;
    EXPECT_NEAR(c.agua, c.arSeco * (f.pontos[1].UA - f.pontos[0].UA), 1e-12);
    EXPECT_LT(c.agua, 0);
    EXPECT_NEAR(c.latente, c.agua * 2501 / 3600, 1e-12);
    EXPECT_NEAR(c.sensivel + c.latente, c.total, 1e-12);
    EXPECT_GT(*c.fcs, 0);
    EXPECT_LT(*c.fcs, 1);
    // The program's own humidifier keeps the enthalpy: kg/h of water, no
    // total, no ratio. Under ASHRAE the water brings its little enthalpy.
    const CalculoProcesso u = CalculaProcesso(Pedido(Processo::UmidificacaoRM, 30, 8, 12, 2000), P);
    EXPECT_NEAR(u.cargas->agua, u.cargas->arSeco * 0.004, 1e-12);
    EXPECT_EQ(u.cargas->total, 0);
    EXPECT_FALSE(u.cargas->fcs);
    const CalculoProcesso v =
        CalculaProcesso(Pedido(Processo::UmidificacaoRM, 30, 8, 12, 2000, ModeloAr::Ashrae2017), P);
    EXPECT_NEAR(v.cargas->total, v.cargas->agua * 4.186 * v.pontos[0].TBU / 3600, 1e-9);
}

TEST(Cargas, OnlyWhenAskedAndNeverForANegativeFlow) {
    EXPECT_FALSE(CalculaProcesso(Pedido(Processo::AquecimentoResfriamento, 20, 50, 30, std::nullopt), P).cargas);
    const CalculoProcesso r = CalculaProcesso(Pedido(Processo::UmidificacaoUR, 20, 50, 80, -1), P);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->motivo, Recusa::VazaoNegativa);
    // The mixing's flows are its own fields.
    PedidoProcesso m = Pedido(Processo::Mistura, 20, 50, 30, 500);
    m.p13 = 1000;
    m.p22 = 40;
    m.p23 = 1000;
    EXPECT_FALSE(CalculaProcesso(m, P).cargas);
}

}  // namespace
}  // namespace arvent
