// The chart widget in inch-pound units: the axes' ticks at round IP values
// placed on the chart's own °C and g/kg coordinates, their texts and the
// titles in IP, in both styles; SI as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "chart/GraficoPsicrometrico.h"
#include "escala_teste.h"
#include "psychro/grandezas.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr SistemaUnidades IP = SistemaUnidades::IP;

// Each tick's text is the IP value of its position, a round number.
void ConfereMarcas(const QCPAxis* eixo, Dimensao d, double passoMinimo) {
    const auto ticks = eixo->tickVector();
    const auto textos = eixo->tickVectorLabels();
    ASSERT_GE(ticks.size(), 3);
    ASSERT_EQ(ticks.size(), textos.size());
    for (int i = 0; i < ticks.size(); ++i) {
        bool ok = false;
        const double v = QString(textos[i]).replace(',', '.').toDouble(&ok);
        ASSERT_TRUE(ok) << textos[i].toStdString();
        EXPECT_NEAR(DeSI(d, IP, ticks[i]), v, 1e-9 * std::max(1.0, std::fabs(v))) << textos[i].toStdString();
        EXPECT_NEAR(v / passoMinimo, std::round(v / passoMinimo), 1e-9) << textos[i].toStdString();
    }
}

}  // namespace

TEST(GraficoIP, AxesAndTitlesInIPBothStyles) {
    for (bool legivel : {false, true}) {
        SCOPED_TRACE(legivel ? "readable" : "classic");
        GraficoPsicrometrico g;
        g.resize(1000, 560);
        g.DefinirEstilo(legivel);
        g.DefinirUnidades(IP);
        g.DesenharGrade(EscalaPadrao(), P0, QStringLiteral("Temperatura de bulbo seco (ºC)"),
                        QStringLiteral("Razão de mistura (g/kg)"),
                        QStringLiteral("Pressão parcial de vapor (kPa)"));
        g.replot();
        EXPECT_EQ(g.Unidades(), IP);
        EXPECT_EQ(g.xAxis->label(), QStringLiteral("Temperatura de bulbo seco (ºF)"));
        EXPECT_EQ(g.yAxis2->label(), QStringLiteral("Razão de mistura (gr/lb)"));
        EXPECT_EQ(g.yAxis->label(), QStringLiteral("Pressão parcial de vapor (psia)"));
        // The chart's range is the scale's, in °C and g/kg, whatever the units.
        EXPECT_DOUBLE_EQ(g.xAxis->range().lower, 10);
        EXPECT_DOUBLE_EQ(g.xAxis->range().upper, 100);
        ConfereMarcas(g.xAxis, Dimensao::Temperatura, legivel ? 10 : 5);
        ConfereMarcas(g.yAxis2, Dimensao::RazaoMistura, 10);
        ConfereMarcas(g.yAxis, Dimensao::Pressao, 0.1);
        if (legivel) {  // every 10 °F from 50 to 210
            EXPECT_EQ(g.xAxis->tickVectorLabels().front(), QStringLiteral("50"));
            EXPECT_EQ(g.xAxis->tickVectorLabels().back(), QStringLiteral("210"));
            EXPECT_EQ(g.xAxis->tickVector().size(), 17);
            EXPECT_FALSE(g.RotulosPostos().empty());
            for (const RotuloPosto& r : g.RotulosPostos())
                for (const char* si : {"kJ/kg", "m³/kg", "°C"})
                    EXPECT_EQ(r.texto.find(si), std::string::npos) << r.texto;
        }

        // Back in SI: the ticks, titles and labels of before.
        g.TrocarUnidades(SistemaUnidades::SI);
        g.replot();
        EXPECT_EQ(g.xAxis->label(), QStringLiteral("Temperatura de bulbo seco (ºC)"));
        EXPECT_EQ(g.yAxis->label(), QStringLiteral("Pressão parcial de vapor (kPa)"));
        GraficoPsicrometrico si;
        si.resize(1000, 560);
        si.DefinirEstilo(legivel);
        si.DesenharGrade(EscalaPadrao(), P0, QStringLiteral("Temperatura de bulbo seco (ºC)"),
                         QStringLiteral("Razão de mistura (g/kg)"),
                         QStringLiteral("Pressão parcial de vapor (kPa)"));
        si.replot();
        for (auto eixos : {std::pair(g.xAxis, si.xAxis), std::pair(g.yAxis, si.yAxis),
                           std::pair(g.yAxis2, si.yAxis2)}) {
            EXPECT_EQ(eixos.first->tickVector(), eixos.second->tickVector());
            EXPECT_EQ(eixos.first->tickVectorLabels(), eixos.second->tickVectorLabels());
        }
        EXPECT_EQ(g.NumeroSeries(), si.NumeroSeries());
        if (legivel) {
            ASSERT_EQ(g.RotulosPostos().size(), si.RotulosPostos().size());
            for (size_t i = 0; i < si.RotulosPostos().size(); ++i)
                EXPECT_EQ(g.RotulosPostos()[i].texto, si.RotulosPostos()[i].texto);
        }
    }
}

// A change of style keeps the units of what is drawn; points keep their
// place, in chart units.
TEST(GraficoIP, StyleChangeKeepsTheUnits) {
    GraficoPsicrometrico g;
    g.resize(800, 500);
    g.DefinirUnidades(IP);
    g.DesenharGrade(EscalaPadrao(), P0, QStringLiteral("T (ºC)"), QStringLiteral("W (g/kg)"),
                    QStringLiteral("P (kPa)"));
    g.Adicionar(DesenhaPontoEstado2(0.010, 25, "1"));
    const int classicas = g.NumeroSeries();
    g.TrocarEstilo(true);
    g.replot();
    EXPECT_TRUE(g.Legivel());
    EXPECT_EQ(g.Unidades(), IP);
    EXPECT_EQ(g.xAxis->label(), QStringLiteral("T (ºF)"));
    EXPECT_NE(g.NumeroSeries(), classicas);
    bool comBtu = false;
    for (const RotuloPosto& r : g.RotulosPostos()) comBtu |= r.texto.find("Btu/lb") != std::string::npos;
    EXPECT_TRUE(comBtu);
    const QPointF px = g.GraficoParaPixel(25, 10);
    EXPECT_NEAR(g.PixelParaGrafico(px).x(), 25, 1e-9);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Before any grid, the empty chart's axes already show the units chosen:
// a window started in IP shows °F, gr/lb and psia, not an SI frame.
TEST(GraficoIP, EmptyChartTakesTheUnitsAtOnce) {
    GraficoPsicrometrico g;
    g.resize(800, 500);
    g.DefinirEscala(EscalaPadrao());
    g.DefinirTitulos(QStringLiteral("T (ºC)"), QStringLiteral("W (g/kg)"), QStringLiteral("P (kPa)"));
    g.TrocarUnidades(IP);
    g.replot();
    EXPECT_EQ(g.NumeroSeries(), 0);
    EXPECT_EQ(g.xAxis->label(), QStringLiteral("T (ºF)"));
    EXPECT_EQ(g.yAxis2->label(), QStringLiteral("W (gr/lb)"));
    EXPECT_EQ(g.yAxis->label(), QStringLiteral("P (psia)"));
    ConfereMarcas(g.xAxis, Dimensao::Temperatura, 1);
    g.TrocarUnidades(SistemaUnidades::SI);
    g.replot();
    EXPECT_EQ(g.xAxis->label(), QStringLiteral("T (ºC)"));
    EXPECT_EQ(g.xAxis->tickVectorLabels().front(), QStringLiteral("20"));
}
