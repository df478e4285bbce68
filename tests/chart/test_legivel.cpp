#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "escala_teste.h"
#include "chart/geometry/legivel.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// A plot area like the window's at 1000 × 560 and at a small picture.
struct Vista {
    const char* nome;
    EscalaGrafico e;
    double Patm;
    Retangulo area;
};

MapaPixels Mapa(const EscalaGrafico& e, const Retangulo& a) {
    const double sx = (a.x1 - a.x0) / (e.Tmax - e.Tmin);
    const double sy = -(a.y1 - a.y0) / (e.Wmax - e.Wmin);
    return {a.x0 - sx * e.Tmin, sx, a.y1 - sy * e.Wmin, sy};
}

// A font of 6 px per character (the µ of m³ counts as two bytes, so the
// boxes are a little wider than needed: harmless for the test).
std::pair<double, double> Mede(const std::string& t) { return {6.0 * t.size() + 4, 13}; }

std::vector<Vista> Vistas() {
    EscalaGrafico fria = EscalaPadrao();
    fria.Tmin = -10;
    fria.Tmax = 40;
    fria.Wmax = 20;
    fria.sizet = 2;
    fria.sizeUR = 20;
    fria.sizeh = 5;
    fria.sizeV = 5;
    fria.ppmax = PressaoVapor(fria.Wmax / 1000, P0);
    const double P1500 = PressaoAtmosferica(1500);
    EscalaGrafico alta = EscalaPadrao(P1500);
    alta.Tmax = 60;
    alta.Wmin = 2;
    alta.ppmin = PressaoVapor(alta.Wmin / 1000, P1500);
    return {
        {"default scale, window size", EscalaPadrao(), P0, {44, 14, 947, 520}},
        {"default scale, small picture", EscalaPadrao(), P0, {40, 10, 360, 240}},
        {"-10…40 °C, 20 g/kg", fria, P0, {44, 14, 947, 520}},
        {"1500 m, 10…60 °C, 2…35 g/kg", alta, P1500, {44, 14, 947, 520}},
    };
}

}  // namespace

TEST(EstiloLegivel, EveryFamilyContrastsThreeToOneWithTheBackground) {
    for (Familia f : {Familia::Volume, Familia::Entalpia, Familia::BulboUmido,
                      Familia::UmidadeRelativa, Familia::Temperatura, Familia::Mistura,
                      Familia::Saturacao})
        EXPECT_GE(RazaoContraste(CorLegivel(f), kFundoLegivel), 3.0) << static_cast<int>(f);
    // The ratio itself: black on white is 21, the classic grid on its grey 1,08.
    EXPECT_NEAR(RazaoContraste({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(RazaoContraste(kCorGrade, {225, 225, 225}), 1.08, 0.01);
    // Enthalpy and volume lines can be told apart by colour.
    EXPECT_FALSE(CorLegivel(Familia::Entalpia) == CorLegivel(Familia::Volume));
}

TEST(EstiloLegivel, RoundStepsAndLabelTexts) {
    struct {
        double aproximado, passo;
    } passos[] = {{10.06, 10}, {0.0425, 0.05}, {0.013, 0.01}, {3.3, 2.5}, {7.6, 10}, {1.4, 1}};
    for (const auto& c : passos) EXPECT_DOUBLE_EQ(PassoRedondo(c.aproximado), c.passo) << c.aproximado;
    EXPECT_EQ(TextoRotulo(Familia::UmidadeRelativa, 40, 10), "40 %");
    EXPECT_EQ(TextoRotulo(Familia::Entalpia, 60, 10), "60 kJ/kg");
    EXPECT_EQ(TextoRotulo(Familia::Entalpia, 62.5, 2.5), "62,5 kJ/kg");
    EXPECT_EQ(TextoRotulo(Familia::Volume, 0.9, 0.05), "0,90 m³/kg");
    EXPECT_EQ(TextoRotulo(Familia::BulboUmido, 20, 5), "20 °C");
}

// The readable grid on the default scale: round values, lines that meet
// saturation where the property functions say, the saturation curve last.
TEST(EstiloLegivel, GridLinesSitOnTheirValues) {
    const EscalaGrafico e = EscalaPadrao();
    const auto linhas = GradeLegivel(e, P0);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back().familia, Familia::Saturacao);
    std::map<Familia, std::vector<double>> valores;
    for (const auto& l : linhas) {
        valores[l.familia].push_back(l.valor);
        const auto& a = l.serie.pontos.front();
        const auto& b = l.serie.pontos.back();
        switch (l.familia) {
        case Familia::Entalpia:
            EXPECT_NEAR(Entalpia(a.x, a.y / 1000), l.valor, 1e-9);
            // the saturation search ends within 1 % of saturation
            EXPECT_NEAR(Entalpia(b.x, b.y / 1000), l.valor, 0.01 * l.valor);
            break;
        case Familia::Volume:
            EXPECT_NEAR(VolumeESpecifico(a.x, a.y / 1000, P0), l.valor, 1e-12);
            break;
        case Familia::BulboUmido:  // from saturation at the wet bulb down to the bottom line
            EXPECT_DOUBLE_EQ(a.x, l.valor);
            EXPECT_NEAR(a.y, UmidadeAbsoluta1(PressaoVaporSaturado(l.valor), P0) * 1000, 1e-9);
            EXPECT_DOUBLE_EQ(b.y, e.Wmin);
            break;
        default: break;
        }
    }
    EXPECT_EQ(valores[Familia::UmidadeRelativa],
              (std::vector<double>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(valores[Familia::Entalpia].front(), 20);  // 10 °C dry air is 10,06 kJ/kg
    EXPECT_NEAR(valores[Familia::Volume].front(), 0.85, 1e-12);
    EXPECT_EQ(valores[Familia::BulboUmido].front(), 10);
    EXPECT_EQ(valores[Familia::Temperatura].size(), 19u);  // 10, 15, …, 100
}

// Plain geometry: the boxes lie inside the plot area, overlap no other box
// and no end of a line inside the area; every labelled family is present on
// the default scale at the window's size.
TEST(EstiloLegivel, LabelsNeverOverlapEachOtherTheEndsOrTheAxes) {
    for (const Vista& v : Vistas()) {
        SCOPED_TRACE(v.nome);
        const auto linhas = GradeLegivel(v.e, v.Patm);
        const MapaPixels m = Mapa(v.e, v.area);
        const auto postos = PosicionaRotulos(linhas, m, v.area, Mede);
        ASSERT_FALSE(postos.empty());
        for (size_t i = 0; i < postos.size(); ++i) {
            const Retangulo& c = postos[i].caixa;
            EXPECT_TRUE(c.Dentro(v.area)) << postos[i].texto;
            for (size_t j = i + 1; j < postos.size(); ++j)
                EXPECT_FALSE(c.Cruza(postos[j].caixa)) << postos[i].texto << " / " << postos[j].texto;
            for (const auto& l : linhas)
                for (const auto& p : {l.serie.pontos.front(), l.serie.pontos.back()}) {
                    const double x = m.X(p.x), y = m.Y(p.y);
                    if (x < v.area.x0 || x > v.area.x1 || y < v.area.y0 || y > v.area.y1) continue;
                    EXPECT_FALSE(x > c.x0 && x < c.x1 && y > c.y0 && y < c.y1)
                        << postos[i].texto << " covers a line end at " << x << ", " << y;
                }
        }
        if (std::string(v.nome) == "default scale, window size") {
            std::set<Familia> familias;
            std::set<std::string> textos;
            for (const auto& p : postos) {
                familias.insert(p.familia);
                textos.insert(p.texto);
            }
            EXPECT_EQ(familias, (std::set<Familia>{Familia::UmidadeRelativa, Familia::BulboUmido,
                                                   Familia::Entalpia, Familia::Volume}));
            for (const char* t : {"10 %", "50 %", "90 %", "60 kJ/kg", "0,90 m³/kg", "20 °C"})
                EXPECT_TRUE(textos.count(t)) << t;
        }
    }
}

// Crowding: on a tiny area labels are left out rather than overlapped.
TEST(EstiloLegivel, LabelsThatDoNotFitAreLeftOut) {
    const EscalaGrafico e = EscalaPadrao();
    const auto linhas = GradeLegivel(e, P0);
    const Retangulo grande{44, 14, 947, 520}, pequena{10, 10, 130, 80};
    const size_t nGrande = PosicionaRotulos(linhas, Mapa(e, grande), grande, Mede).size();
    const auto postos = PosicionaRotulos(linhas, Mapa(e, pequena), pequena, Mede);
    EXPECT_LT(postos.size(), nGrande / 2);
    for (size_t i = 0; i < postos.size(); ++i)
        for (size_t j = i + 1; j < postos.size(); ++j) EXPECT_FALSE(postos[i].caixa.Cruza(postos[j].caixa));
}
