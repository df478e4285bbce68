#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/erros.h"
#include "escala_teste.h"
#include "chart/geometry/geometria.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr Cor kNavy{0, 0, 128}, kVermelho{255, 0, 0}, kPurpura{128, 0, 128},
    kMarrom{128, 0, 0}, kAmarelo{255, 255, 0}, kAqua{0, 255, 255}, kVerde{0, 128, 0};

std::vector<Cor> Cores(const std::vector<Serie>& series) {
    std::vector<Cor> c;
    for (const auto& s : series) c.push_back(s.cor);
    return c;
}

void EsperaPontos(const Serie& s, const std::vector<PontoSerie>& esperado, double tol = 1e-9) {
    ASSERT_EQ(s.pontos.size(), esperado.size());
    for (size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_NEAR(s.pontos[i].x, esperado[i].x, tol) << "point " << i;
        EXPECT_NEAR(s.pontos[i].y, esperado[i].y, tol) << "point " << i;
    }
}

std::vector<Serie> Desenha(const EscalaGrafico& e, double Patm, bool tracos, bool curvaUR,
                           const Estado& s) {
    return DesenhaPontoEstado(e, Patm, tracos, curvaUR, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU,
                              s.TPO);
}

}  // namespace

// The guide lines of 25 °C / 50 %, at sea level on the default scale and at
// 1000 m on a scale whose interval and bottom line differ, so that a guide
// built from the wrong scale value or pressure shows.
TEST(PontoEstado, GuideLinesThroughThePoint) {
    struct Caso {
        const char* nome;
        double Patm;
        double Wmin, Tmax, sizet;
        size_t pontosCurva;  // 0,02 °C rungs by repeated addition
    } casos[] = {
        {"default scale, sea level", P0, 0, 100, 5, 4501},
        // The rung meant as 60 overshoots it: the curve stops one short.
        {"1000 m, Wmin 2, Tmax 60, sizet 2", PressaoAtmosferica(1000), 2, 60, 2, 2500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EscalaGrafico e = EscalaPadrao(c.Patm);
        e.Wmin = c.Wmin;
        e.Tmax = c.Tmax;
        e.sizet = c.sizet;
        const Estado s = TBSUR(25, 50, c.Patm);
        const double W = s.UA * 1000;
        const auto series = Desenha(e, c.Patm, true, true, s);

        ASSERT_EQ(Cores(series), (std::vector<Cor>{kNavy, kVermelho, kPurpura, kMarrom, kAmarelo,
                                                   kAqua, kVerde, kCorTeal}));
        for (const auto& serie : series) {
            EXPECT_EQ(serie.largura, serie.cor == kVermelho ? 3 : 2);
            EXPECT_EQ(serie.profundidade, 1);
            EXPECT_EQ(serie.marcador, serie.cor == kCorTeal);
            EXPECT_TRUE(serie.rotulo.empty());
        }

        EsperaPontos(series[0], {{25, e.Wmin}, {25, W}});

        // Relative-humidity curve: 50 % all along, 0,02 °C apart.
        const auto& curva = series[1].pontos;
        ASSERT_EQ(curva.size(), c.pontosCurva);
        EXPECT_EQ(curva.front().x, e.Tmin);
        for (size_t k = 0; k < curva.size(); k += 250)
            EXPECT_NEAR(PressaoVapor(curva[k].y / 1000, c.Patm) / PressaoVaporSaturado(curva[k].x),
                        0.5, 1e-9);
        EXPECT_NEAR(curva[750].x, 25, 1e-9);  // through the point
        EXPECT_NEAR(curva[750].y, W, 1e-6);

        // Enthalpy guide: right edge to 10 °C below the wet bulb (17,9 °C).
        const auto& h = series[2].pontos;
        ASSERT_EQ(h.size(), 2u);
        EXPECT_EQ(h[0].x, e.Tmax);
        EXPECT_NEAR(h[1].x, s.TBU - 10, 1e-12);
        for (const auto& p : h) EXPECT_NEAR(Entalpia(p.x, p.y / 1000), s.E, 1e-9);

        // Volume guide: bottom line, point, 3 × sizet g/kg above it, point.
        const auto& v = series[3].pontos;
        ASSERT_EQ(v.size(), 4u);
        const double ys[] = {e.Wmin, W, W + 3 * c.sizet, W};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(v[k].y, ys[k], 1e-12) << k;
            EXPECT_NEAR(VolumeESpecifico(v[k].x, v[k].y / 1000, c.Patm), s.VE, 1e-12) << k;
        }
        EXPECT_NEAR(v[1].x, 25, 1e-9);

        // Wet bulb: point, saturation at the wet bulb, bottom line, back up.
        const auto& u = series[4].pontos;
        ASSERT_EQ(u.size(), 4u);
        EXPECT_EQ(u[0].x, 25);
        EXPECT_EQ(u[0].y, W);
        for (size_t k = 1; k < 4; ++k) EXPECT_EQ(u[k].x, s.TBU);
        EXPECT_EQ(u[2].y, e.Wmin);
        EXPECT_EQ(u[1].y, u[3].y);
        EXPECT_NEAR(PressaoVapor(u[1].y / 1000, c.Patm) / PressaoVaporSaturado(s.TBU), 1, 1e-12);

        EsperaPontos(series[5], {{25, W}, {s.TPO, W}, {s.TPO, e.Wmin}, {s.TPO, W}});
        EsperaPontos(series[6], {{25, W}, {e.Tmax, W}});
        EsperaPontos(series[7], {{25, W}});
    }
}

TEST(PontoEstado, SeriesPerSwitch) {
    struct Caso {
        bool tracos, curvaUR;
        std::vector<Cor> cores;
    } casos[] = {
        {false, true, {kVermelho, kCorTeal}},  // guides off: curve and marker only
        {false, false, {kCorTeal}},
        {true, false, {kNavy, kPurpura, kMarrom, kAmarelo, kAqua, kVerde, kCorTeal}},
    };
    const EscalaGrafico e = EscalaPadrao();
    const Estado s = TBSUR(25, 50, P0);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "guides " << c.tracos << ", curve " << c.curvaUR);
        const auto series = Desenha(e, P0, c.tracos, c.curvaUR, s);
        EXPECT_EQ(Cores(series), c.cores);
        EXPECT_TRUE(series.back().marcador);
        EsperaPontos(series.back(), {{25, s.UA * 1000}});
    }
}

TEST(PontoEstado, SaturatedPointCollapsesWetBulbAndDewPointGuides) {
    const EscalaGrafico e = EscalaPadrao();
    const Estado s = TBSUR(20, 100, P0);
    ASSERT_EQ(s.UR, 1);
    const double W = s.UA * 1000;
    const auto series = Desenha(e, P0, true, true, s);
    ASSERT_EQ(series.size(), 8u);

    // The curve through the point is the saturation curve (left of the
    // boiling point, where it leaves the view).
    for (const auto& p : series[1].pontos) {
        if (p.x < 99.9) {
            EXPECT_NEAR(PressaoVapor(p.y / 1000, P0) / PressaoVaporSaturado(p.x), 1, 1e-9)
                << p.x;
        }
    }

    for (const Serie* guia : {&series[4], &series[5]}) {  // wet bulb, dew point
        ASSERT_EQ(guia->pontos.size(), 4u);
        for (const auto& p : guia->pontos) EXPECT_EQ(p.x, 20);
        EXPECT_NEAR(guia->pontos[1].y, W, 1e-9);
        EXPECT_EQ(guia->pontos[2].y, e.Wmin);
    }
}

TEST(PontoEstado, FaultsReachTheCaller) {
    const EscalaGrafico e = EscalaPadrao();
    const Estado s = TBSUR(25, 50, P0);
    // Wet bulb saturated at the atmosphere's own pressure: the mixing ratio
    // divides by zero, guides or not.
    const double Patm = PressaoVaporSaturado(s.TBU);
    for (bool tracos : {true, false})
        EXPECT_THROW(DesenhaPontoEstado(e, Patm, tracos, false, s.UA, s.TBS, s.UR, s.E, s.VE,
                                        s.TBU, s.TPO),
                     ErroAritmetico)
            << tracos;
}

TEST(PontoNumerado, MarkerLabelAndProcessPathStyle) {
    const Serie p = DesenhaPontoEstado2(0.0099, 25, "2");
    EXPECT_EQ(p.cor, kCorTeal);
    EXPECT_TRUE(p.marcador);
    EXPECT_EQ(p.largura, 2);
    EXPECT_EQ(p.profundidade, 1);
    EXPECT_EQ(p.rotulo, "2");
    EsperaPontos(p, {{25, 9.9}});

    const Serie c = CaminhoProcesso(Cor{0, 0, 255}, {{25, 9.9}, {40, 9.9}, {30, 12}});
    EXPECT_EQ(c.cor, (Cor{0, 0, 255}));
    EXPECT_FALSE(c.marcador);
    EXPECT_EQ(c.largura, 2);
    EXPECT_EQ(c.profundidade, 1);
    EXPECT_TRUE(c.rotulo.empty());
    EsperaPontos(c, {{25, 9.9}, {40, 9.9}, {30, 12}}, 0);
}

TEST(PontoNumerado, OnlyPointThreeOfAMixingCarriesTheSuffix) {
    struct { int ponto; bool mistura; const char* rotulo; } casos[] = {
        {3, true, "3 (mix)"}, {3, false, "3"}, {2, true, "2"},
        {1, true, "1"},       {4, true, "4"},  {13, true, "13"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RotuloPonto(c.ponto, c.mistura, " (mix)"), c.rotulo)
            << c.ponto << " " << c.mistura;
}
