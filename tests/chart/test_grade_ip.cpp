// The chart in inch-pound units: its coordinates stay °C and g/kg, its lines
// move to round values of °F, gr/lb, Btu/lb and ft³/lb.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "escala_teste.h"
#include "chart/geometry/geometria.h"
#include "chart/geometry/legivel.h"
#include "psychro/grandezas.h"
#include "psychro/psicrometria.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr SistemaUnidades IP = SistemaUnidades::IP;

double EmIP(Dimensao d, double v) { return DeSI(d, IP, v); }

// `v` is a whole multiple of `passo`.
bool Multiplo(double v, double passo) { return std::fabs(v / passo - std::round(v / passo)) < 1e-9; }

bool MesmosPontos(const Serie& a, const Serie& b) {
    if (a.pontos.size() != b.pontos.size()) return false;
    for (size_t i = 0; i < a.pontos.size(); ++i)
        if (a.pontos[i].x != b.pontos[i].x || a.pontos[i].y != b.pontos[i].y) return false;
    return true;
}

}  // namespace

TEST(GradeIP, RoundValuesAndSteps) {
    EXPECT_EQ(ValoresRedondos(50, 70, 5), (std::vector<double>{50, 55, 60, 65, 70}));
    EXPECT_EQ(ValoresRedondos(50.0000000001, 69.9999999999, 5), (std::vector<double>{50, 55, 60, 65, 70}));
    EXPECT_EQ(ValoresRedondos(51, 54, 5), std::vector<double>{});
    EXPECT_EQ(ValoresRedondos(-12, 3, 5), (std::vector<double>{-10, -5, 0}));
    // Mixing-ratio lines never denser than the scale's interval asks for.
    struct {
        double sizew, passo;  // g/kg, gr/lb
    } casos[] = {{1, 10}, {0.5, 5}, {2, 20}, {5, 50}, {0.1, 1}};
    for (const auto& c : casos) {
        EscalaGrafico e = EscalaPadrao();
        e.sizew = c.sizew;
        EXPECT_DOUBLE_EQ(PassosDaGradeIP(e).mistura, c.passo) << c.sizew;
    }
}

// Each straight family at its round IP values, turned back into chart
// units: the 50 °F line at 10 °C, the 70 gr/lb line at 10 g/kg, an enthalpy
// line's bottom end where the air has a multiple of 5 Btu/lb, a volume
// line's where it has a multiple of 0,5 ft³/lb; both under each model.
TEST(GradeIP, ClassicLinesSitAtRoundIPValues) {
    for (ModeloAr modelo : {ModeloAr::Arvent, ModeloAr::Ashrae2017}) {
        SCOPED_TRACE(static_cast<int>(modelo));
        EscalaGrafico e = EscalaPadrao();  // 10…100 °C (50…212 °F), 0…35 g/kg (0…245 gr/lb)
        e.modelo = modelo;
        const FuncoesAr& f = FuncoesDe(modelo);
        const PassosIP p = PassosDaGradeIP(e);

        const auto T = LinhasT(e, P0, IP, p.temperatura, kCorGrade);
        ASSERT_EQ(T.size(), 33u);  // 50, 55, …, 210 °F
        EXPECT_EQ(T.front().valor, 50);
        EXPECT_NEAR(T.front().serie.pontos.front().x, 10, 1e-12);
        EXPECT_EQ(T.back().valor, 210);
        for (const auto& l : T) {
            EXPECT_NEAR(EmIP(Dimensao::Temperatura, l.serie.pontos.front().x), l.valor, 1e-9);
            EXPECT_TRUE(Multiplo(l.valor, 5)) << l.valor;
        }

        const auto W = LinhasW(e, P0, IP, p.mistura, kCorGrade);
        ASSERT_EQ(W.size(), 25u);  // 0, 10, …, 240 gr/lb
        EXPECT_NEAR(W[7].serie.pontos.front().y, 10, 1e-12);  // 70 gr/lb
        EXPECT_EQ(W[7].serie.pontos.back().x, e.Tmax);

        const auto H = LinhasH(e, P0, IP, p.entalpia, kCorGrade);
        ASSERT_FALSE(H.empty());
        // The corners bound the values: 10 °C dry air has 12,0 Btu/lb.
        EXPECT_EQ(H.front().valor, 15);
        EXPECT_LE(ParaSI(Dimensao::Entalpia, IP, H.back().valor), f.Entalpia(e.Tmax, e.Wmax / 1000));
        for (const auto& l : H) {
            EXPECT_TRUE(Multiplo(l.valor, 5)) << l.valor;
            const auto& a = l.serie.pontos.front();
            const auto& b = l.serie.pontos.back();
            EXPECT_EQ(a.y, e.Wmin);
            EXPECT_NEAR(EmIP(Dimensao::Entalpia, f.Entalpia(a.x, a.y / 1000)), l.valor, 1e-9);
            const double hb = f.Entalpia(b.x, b.y / 1000);  // within 1 % of saturation, on the line
            EXPECT_NEAR(hb, ParaSI(Dimensao::Entalpia, IP, l.valor), 0.01 * hb);
        }

        const auto V = LinhasVE(e, P0, IP, p.volume, kCorGrade);
        ASSERT_FALSE(V.empty());
        for (const auto& l : V) {
            EXPECT_TRUE(Multiplo(l.valor, 0.5)) << l.valor;
            const auto& a = l.serie.pontos.front();
            EXPECT_NEAR(EmIP(Dimensao::Volume, f.VolumeESpecifico(a.x, a.y / 1000, P0)), l.valor, 1e-9);
        }
        EXPECT_EQ(V.front().valor, 13);  // 10 °C dry air: 12,9 ft³/lb

        // The whole grid: those families in the classic order and colour,
        // the relative-humidity curves as in SI; SI is the SI grid itself.
        const auto grade = GradeCompleta(e, P0, IP);
        const auto UR = DesenhaUR(e, P0, kCorGrade);
        ASSERT_EQ(grade.size(), V.size() + H.size() + UR.size() + T.size() + W.size());
        EXPECT_TRUE(MesmosPontos(grade[0], V[0].serie));
        EXPECT_TRUE(MesmosPontos(grade[V.size()], H[0].serie));
        EXPECT_TRUE(MesmosPontos(grade[V.size() + H.size()], UR[0]));
        EXPECT_TRUE(MesmosPontos(grade.back(), W.back().serie));
        for (const auto& s : grade) EXPECT_EQ(s.cor, kCorGrade);
        const auto si = GradeCompleta(e, P0, SistemaUnidades::SI), antes = GradeCompleta(e, P0);
        ASSERT_EQ(si.size(), antes.size());
        for (size_t i = 0; i < si.size(); ++i) EXPECT_TRUE(MesmosPontos(si[i], antes[i])) << i;
    }
}

// The readable IP grid: values in IP units on round steps (wet bulb every
// 5 °F from saturation), and labels that say so.
TEST(GradeIP, ReadableLinesAndLabelsInIP) {
    const EscalaGrafico e = EscalaPadrao();
    const auto linhas = GradeLegivel(e, P0, IP);
    std::map<Familia, std::vector<double>> valores;
    for (const auto& l : linhas) {
        valores[l.familia].push_back(l.valor);
        const auto& a = l.serie.pontos.front();
        switch (l.familia) {
        case Familia::BulboUmido:
            EXPECT_TRUE(Multiplo(l.valor, 5)) << l.valor;
            EXPECT_NEAR(EmIP(Dimensao::Temperatura, a.x), l.valor, 1e-9);
            EXPECT_NEAR(a.y, UmidadeAbsoluta1(PressaoVaporSaturado(a.x), P0) * 1000, 1e-9);
            break;
        case Familia::Entalpia:
            EXPECT_TRUE(Multiplo(l.valor, 5)) << l.valor;
            EXPECT_NEAR(EmIP(Dimensao::Entalpia, Entalpia(a.x, a.y / 1000)), l.valor, 1e-9);
            break;
        case Familia::Volume: EXPECT_TRUE(Multiplo(l.valor, 0.5)) << l.valor; break;
        case Familia::Temperatura:
            EXPECT_NEAR(EmIP(Dimensao::Temperatura, a.x), l.valor, 1e-9);
            break;
        case Familia::Mistura: EXPECT_NEAR(EmIP(Dimensao::RazaoMistura, a.y), l.valor, 1e-9); break;
        default: break;
        }
    }
    EXPECT_EQ(valores[Familia::UmidadeRelativa],
              (std::vector<double>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(valores[Familia::BulboUmido].front(), 50);
    EXPECT_EQ(valores[Familia::Temperatura].size(), 33u);
    EXPECT_EQ(valores[Familia::Mistura].size(), 25u);
    EXPECT_EQ(linhas.back().familia, Familia::Saturacao);

    EXPECT_EQ(TextoRotulo(Familia::Entalpia, 25, 5, IP), "25 Btu/lb");
    EXPECT_EQ(TextoRotulo(Familia::Volume, 13.5, 0.5, IP), "13,5 ft³/lb");
    EXPECT_EQ(TextoRotulo(Familia::BulboUmido, 60, 5, IP), "60 °F");
    EXPECT_EQ(TextoRotulo(Familia::UmidadeRelativa, 40, 10, IP), "40 %");

    // Placed at the window's size: every labelled family shows, in IP units.
    const Retangulo area{44, 14, 947, 520};
    const double sx = (area.x1 - area.x0) / (e.Tmax - e.Tmin), sy = -(area.y1 - area.y0) / (e.Wmax - e.Wmin);
    const MapaPixels mapa{area.x0 - sx * e.Tmin, sx, area.y1 - sy * e.Wmin, sy};
    const auto postos = PosicionaRotulos(
        linhas, mapa, area, [](const std::string& t) { return std::pair<double, double>(6.0 * t.size() + 4, 13); },
        IP);
    std::map<Familia, int> por;
    for (const auto& r : postos) {
        ++por[r.familia];
        const char* unidade = r.familia == Familia::Entalpia ? " Btu/lb"
                              : r.familia == Familia::Volume ? " ft³/lb"
                              : r.familia == Familia::BulboUmido ? " °F"
                                                                 : " %";
        EXPECT_NE(r.texto.find(unidade), std::string::npos) << r.texto;
        for (const auto& o : postos)
            if (&o != &r) {
                EXPECT_FALSE(r.caixa.Cruza(o.caixa)) << r.texto << " / " << o.texto;
            }
    }
    for (Familia f : {Familia::UmidadeRelativa, Familia::BulboUmido, Familia::Entalpia, Familia::Volume})
        EXPECT_GT(por[f], 0) << static_cast<int>(f);
}
