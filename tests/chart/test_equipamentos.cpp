// The chart's drawing of the coil, the steam humidifier and the evaporative
// cooler: where each path runs and the coil's apparatus point.
#include <gtest/gtest.h>

#include <string>

#include "chart/geometry/geometria.h"
#include "psychro/modelo.h"
#include "psychro/pedidos.h"

using namespace arvent;

namespace {

constexpr double P0 = 101.325;
constexpr Cor kAco{0x46, 0x82, 0xB4};

// Builds a coil request from an inlet state, an apparatus temperature and a bypass factor, and
// solves it at P0. Relative humidity goes in as a percentage (60), the bypass factor as a fraction
// (0.2); fields not set here keep the request's defaults.
CalculoProcesso Serpentina(double TBS, double UR, double tadp, double BF, ModeloAr m) {
    PedidoProcesso p;
    p.processo = Processo::Serpentina;
    p.TBS = TBS;
    p.p12 = UR;
    p.tadp = tadp;
    p.fatorDesvio = BF;
    p.modelo = m;
    return CalculaProcesso(p, P0);
}

}  // namespace

// Runs under both air models, since the enthalpy and saturation functions used for checking must
// belong to the model that solved and drew the process.
TEST(DesenhoEquipamento, CoilRunsOnItsLineUpToTheMarkedApparatusPoint) {
    for (ModeloAr m : {ModeloAr::Arvent, ModeloAr::Ashrae2017}) {
        const FuncoesAr& f = FuncoesDe(m);
        const CalculoProcesso r = Serpentina(32, 60, 8, 0.2, m);
        // Fatal on purpose: the next line dereferences the optional, and a, b and adp are
        // references into r, not copies.
        ASSERT_TRUE(r.aparelho);
        const Estado &a = r.pontos[0], &b = r.pontos[1], &adp = *r.aparelho;
        const DesenhoEquipamento d = DesenhaEquipamento(Processo::Serpentina, r, kAco, "ADP", m);
        ASSERT_EQ(d.series.size(), 3u);
        const Serie &caminho = d.series[0], &resto = d.series[1], &marca = d.series[2];
        // From point 1 to point 2, the arrow along it.
        EXPECT_EQ(caminho.pontos.front().x, a.TBS);
        // The ends must equal the solved states exactly, so they are compared without a tolerance.
        // The state holds mixing ratio in kg/kg and the chart plots g/kg, hence the factor of
        // 1000.
        EXPECT_EQ(caminho.pontos.back().x, b.TBS);
        EXPECT_EQ(caminho.pontos.back().y, b.UA * 1000);
        EXPECT_EQ(d.seta.size(), caminho.pontos.size());
        EXPECT_EQ(caminho.cor, kAco);
        EXPECT_EQ(caminho.profundidade, 1);
        // Every point of both stretches is a mixture of point 1 and the
        // apparatus air: on the straight line in enthalpy and mixing ratio.
        const auto naReta = [&](const PontoSerie& q) {
            // Takes s, the fraction of the way to the apparatus point, from the mixing ratio alone
            // (0 at point 1, 1 at the apparatus), then requires the enthalpy recomputed from the
            // plotted point to sit at that same fraction. It divides by the difference in mixing
            // ratio, so the inlet must not have the apparatus air's moisture.
            const double W = q.y / 1000, E = f.Entalpia(q.x, W);
            const double s = (W - a.UA) / (adp.UA - a.UA);
            EXPECT_NEAR(E, a.E + s * (adp.E - a.E), 1e-9) << NomeModelo(m);
        };
        for (const PontoSerie& q : caminho.pontos) naReta(q);
        for (const PontoSerie& q : resto.pontos) naReta(q);
        EXPECT_LT(resto.largura, caminho.largura);
        // The thinner stretch takes over exactly where the process path stops, leaving no gap at
        // point 2.
        EXPECT_EQ(resto.pontos.front().x, b.TBS);
        EXPECT_EQ(resto.pontos.back().x, adp.TBS);
        // The apparatus point, marked and labelled, on the saturation curve.
        ASSERT_EQ(marca.pontos.size(), 1u);
        EXPECT_TRUE(marca.marcador);
        EXPECT_EQ(marca.rotulo, "ADP");
        EXPECT_EQ(marca.pontos[0].x, 8);
        EXPECT_NEAR(marca.pontos[0].y, f.UmidadeAbsolutaSaturada(8, P0) * 1000, 1e-12);
    }
}

TEST(DesenhoEquipamento, WithoutAnApparatusPointTheCoilEndsAtPoint2AndTheOthersAreStraight) {
    PedidoProcesso p;
    p.processo = Processo::Serpentina;
    // This alternative gives an outlet at 30 °C from an inlet at 27 °C, and the result carries no
    // apparatus point, so only the process path is left to draw.
    p.alternativa = 2;
    p.TBS = 27;
    p.p12 = 50;
    p.p21 = 30;
    p.p22 = 30;
    const CalculoProcesso sem = CalculaProcesso(p, P0);
    ASSERT_FALSE(sem.aparelho);
    const DesenhoEquipamento d = DesenhaEquipamento(Processo::Serpentina, sem, kAco, "ADP");
    ASSERT_EQ(d.series.size(), 1u);
    EXPECT_EQ(d.series[0].pontos.back().x, 30);

    PedidoProcesso v;
    v.processo = Processo::Vapor;
    v.TBS = 20;
    v.p12 = 20;
    v.p21 = 7;
    PedidoProcesso e;
    e.processo = Processo::Evaporativo;
    e.TBS = 35;
    e.p12 = 20;
    e.efetividade = 0.8;
    // Steam and evaporative requests share one set of checks: a single two-point segment joining
    // the solved states, with an arrow path of two points as well.
    for (const PedidoProcesso& q : {v, e}) {
        const CalculoProcesso r = CalculaProcesso(q, P0);
        const DesenhoEquipamento s = DesenhaEquipamento(q.processo, r, kAco, "ADP");
        ASSERT_EQ(s.series.size(), 1u);
        ASSERT_EQ(s.series[0].pontos.size(), 2u);
        EXPECT_EQ(s.series[0].pontos[0].x, r.pontos[0].TBS);
        EXPECT_EQ(s.series[0].pontos[1].x, r.pontos[1].TBS);
        EXPECT_EQ(s.series[0].pontos[1].y, r.pontos[1].UA * 1000);
        EXPECT_EQ(s.seta.size(), 2u);
    }
}
