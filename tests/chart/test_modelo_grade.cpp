// The chart under the ASHRAE model: grid, guide lines and read-out on that
// model's saturation curve and lines.
#include <gtest/gtest.h>

#include <cmath>

#include "psychro/ashrae.h"
#include "escala_teste.h"
#include "chart/geometry/geometria.h"
#include "chart/geometry/legivel.h"

using namespace arvent;
using namespace arvent::teste;
namespace A = arvent::ashrae;

namespace {

constexpr double P = 84.556;

EscalaGrafico EscalaAshrae() {
    ConfigEscala c;
    c.auxtempmin = -10;
    c.auxtempmax = 50;
    c.auxtempint = 5;
    c.auxrazaomin = 1;
    c.auxrazaomax = 30;
    c.auxrazaoint = 1;
    c.auxpvaporint = 1;
    c.auxurint = 10;
    c.auxentalpiaint = 10;
    c.auxvolespint = 15;
    return CalculaEscala(c, P, ModeloAr::Ashrae2017);
}

double WsAshrae(double T) { return A::UmidadeAbsolutaSaturado(T, P) * 1000; }

}  // namespace

TEST(GradeAshrae, SaturationAndItsLinesAreTheModels) {
    const EscalaGrafico e = EscalaAshrae();
    EXPECT_EQ(e.modelo, ModeloAr::Ashrae2017);
    EXPECT_DOUBLE_EQ(e.ppmax, A::PressaoVapor(0.030, P));

    const auto ur = DesenhaUR(e, P, Cor{});
    ASSERT_FALSE(ur.front().pontos.empty());
    for (const PontoSerie& q : ur.front().pontos) EXPECT_NEAR(q.y, WsAshrae(q.x), 1e-12);

    for (const Serie& s : DesenhaH(e, P, Cor{})) {
        const PontoSerie fim = s.pontos.back(), ini = s.pontos.front();
        EXPECT_NEAR(fim.y, WsAshrae(fim.x), 1e-6);
        EXPECT_NEAR(A::Entalpia(fim.x, fim.y / 1000), A::Entalpia(ini.x, ini.y / 1000), 1e-6);
    }
    for (const Serie& s : DesenhaVE(e, P, Cor{})) {
        const PontoSerie fim = s.pontos.back(), ini = s.pontos.front();
        EXPECT_NEAR(fim.y, WsAshrae(fim.x), 1e-6);
        EXPECT_NEAR(A::VolumeESpecifico(fim.x, fim.y / 1000, P),
                    A::VolumeESpecifico(ini.x, ini.y / 1000, P), 1e-9);
    }
    // Readable grid: a wet-bulb line joins the saturated point to air of
    // that very wet bulb on the bottom line.
    for (const LinhaLegivel& l : GradeLegivel(e, P)) {
        if (l.familia != Familia::BulboUmido) continue;
        const PontoSerie base = l.serie.pontos.back();
        if (base.x > 150) continue;  // far beyond the view, past the formulas' range
        const double PV = A::PressaoVapor(base.y / 1000, P);
        const double TBU = A::TemperaturaUmidaUA(base.x, base.y / 1000,
                                                 A::TemperaturaPontoOrvalho(PV, base.x), P);
        // The balance holds at the line's wet bulb; the state reads the
        // frozen wick's root instead where the air has one below 0 °C too.
        EXPECT_NEAR(A::UmidadeAbsoluta2(base.x, l.valor, WsAshrae(l.valor) / 1000), base.y / 1000,
                    1e-9);
        if (TBU < 0 && l.valor >= 0) continue;
        EXPECT_NEAR(TBU, l.valor, 1e-6);
    }
}

TEST(GradeAshrae, GuideLinesAndReadOut) {
    const EscalaGrafico e = EscalaAshrae();
    const Estado s = A::TBSUR(30, 40, P);
    const auto series = DesenhaPontoEstado(e, P, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO);
    // The wet bulb's guide reaches the model's saturation at the wet bulb.
    bool achou = false;
    for (const Serie& q : series)
        if (q.cor == Cor{255, 255, 0}) {
            EXPECT_NEAR(q.pontos.at(1).y, WsAshrae(s.TBU), 1e-12);
            achou = true;
        }
    EXPECT_TRUE(achou);

    const auto lido = CalculaGraf(30, s.UA * 1000, P, ModeloAr::Ashrae2017);
    ASSERT_TRUE(lido);
    EXPECT_NEAR(lido->UR, 0.40, 1e-12);
    EXPECT_NEAR(lido->TBU, s.TBU, 1e-6);
    EXPECT_NEAR(lido->TPO, s.TPO, 1e-6);
    const auto clicado = EstadoClicado(30, s.UA * 1000, P, ModeloAr::Ashrae2017);
    ASSERT_TRUE(clicado);
    EXPECT_NEAR(clicado->E, s.E, 1e-9);
    // The program's own read-out of the same point differs.
    EXPECT_GT(std::fabs(CalculaGraf(30, s.UA * 1000, P)->TBU - s.TBU), 0.005);
    // Above the model's saturation nothing is read.
    EXPECT_FALSE(CalculaGraf(-5, WsAshrae(-5) * 1.01, P, ModeloAr::Ashrae2017));
}
