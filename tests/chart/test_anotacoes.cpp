#include <gtest/gtest.h>

#include <cmath>

#include "chart/geometry/anotacoes.h"

using namespace arvent;

namespace {

double Distancia(PontoPx a, PontoPx b) { return std::hypot(a.x - b.x, a.y - b.y); }

PontoPx MeioDaBase(const PontaSeta& s) {
    return {(s.esquerda.x + s.direita.x) / 2, (s.esquerda.y + s.direita.y) / 2};
}

}  // namespace

// The head points along the path into its outlet, whatever the direction
// (heating rightwards, cooling leftwards, humidifying up, a mixture from
// either side), its tip just short of the outlet's marker.
TEST(SetaNoFim, ApontaParaASaidaAoLongoDoCaminho) {
    struct Caso {
        const char* nome;
        std::vector<PontoPx> caminho;
        PontoPx direcao;  // unit, towards the outlet
    };
    const double r2 = std::sqrt(0.5);
    const Caso casos[] = {
        {"para a direita", {{100, 200}, {300, 200}}, {1, 0}},
        {"para a esquerda", {{300, 200}, {100, 200}}, {-1, 0}},
        {"para cima", {{150, 300}, {150, 100}}, {0, -1}},
        {"oblíqua", {{100, 300}, {200, 200}}, {r2, -r2}},
        {"do outro lado da mistura", {{400, 100}, {250, 250}}, {-r2, r2}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto s = SetaNoFim(c.caminho, 12, 5, 6);
        ASSERT_TRUE(s);
        const PontoPx saida = c.caminho.back();
        EXPECT_NEAR(s->ponta.x, saida.x - 6 * c.direcao.x, 1e-9);
        EXPECT_NEAR(s->ponta.y, saida.y - 6 * c.direcao.y, 1e-9);
        const PontoPx b = MeioDaBase(*s);
        EXPECT_NEAR((s->ponta.x - b.x) / 12, c.direcao.x, 1e-9);
        EXPECT_NEAR((s->ponta.y - b.y) / 12, c.direcao.y, 1e-9);
        EXPECT_NEAR(Distancia(s->esquerda, s->direita), 10, 1e-9);
        EXPECT_NEAR(Distancia(s->esquerda, s->ponta), Distancia(s->direita, s->ponta), 1e-9);
    }
}

// A bent path (condensation along saturation, many short segments) is
// followed back from its outlet, not taken from its first point.
TEST(SetaNoFim, SegueOFimDeUmCaminhoCurvo) {
    std::vector<PontoPx> c;
    for (int i = 0; i <= 100; ++i) c.push_back({100.0 + i, 300.0 - 0.02 * i * i});  // steepening
    const auto s = SetaNoFim(c, 12, 5, 6);
    ASSERT_TRUE(s);
    EXPECT_NEAR(Distancia(s->ponta, c.back()), 6, 0.1);
    // At the end the slope is about 4 pixels up per pixel right.
    const PontoPx b = MeioDaBase(*s);
    EXPECT_GT(s->ponta.x, b.x);
    EXPECT_NEAR((b.y - s->ponta.y) / (s->ponta.x - b.x), 3.8, 0.3);
}

// On screen a path barely longer than the marker gets a short head; one
// hidden under its marker, or a repeated point, gets none.
TEST(SetaNoFim, CaminhosCurtos) {
    const auto curta = SetaNoFim({{0, 0}, {14, 0}}, 12, 5, 6);
    ASSERT_TRUE(curta);
    EXPECT_NEAR(curta->ponta.x, 8, 1e-9);
    EXPECT_NEAR(MeioDaBase(*curta).x, 0, 1e-9);
    EXPECT_FALSE(SetaNoFim({{0, 0}, {9, 0}}, 12, 5, 6));
    EXPECT_FALSE(SetaNoFim({{5, 5}, {5, 5}}, 12, 5, 6));
    EXPECT_FALSE(SetaNoFim({{5, 5}}, 12, 5, 6));
}

// A point's label goes above and to the right of it, as it always has,
// unless a grid label is there: "2" over "10 °C" would read "20 °C".
TEST(LugarDoRotulo, FogeDosRotulosDaGrade) {
    const PontoPx p{200, 150};
    const auto livre = LugarDoRotulo(p, 8, 14, 7, 4, {});
    EXPECT_EQ(livre.canto, Canto::AcimaDireita);
    EXPECT_DOUBLE_EQ(livre.caixa.x0, 207);
    EXPECT_DOUBLE_EQ(livre.caixa.y1, 146);

    struct Caso {
        const char* nome;
        std::vector<Retangulo> grade;
        Canto esperado;
    };
    const Retangulo acimaDireita{205, 136, 245, 149};  // a "10 °C" just up and right of the point
    const Retangulo acimaEsquerda{160, 136, 198, 149};
    const Retangulo abaixoDireita{205, 152, 245, 165};
    const Retangulo abaixoEsquerda{160, 152, 198, 165};
    const Caso casos[] = {
        {"um rótulo acima à direita", {acimaDireita}, Canto::AcimaEsquerda},
        {"acima dos dois lados", {acimaDireita, acimaEsquerda}, Canto::AbaixoDireita},
        {"só resta abaixo à esquerda", {acimaDireita, acimaEsquerda, abaixoDireita}, Canto::AbaixoEsquerda},
        {"cercado", {acimaDireita, acimaEsquerda, abaixoDireita, abaixoEsquerda}, Canto::AcimaDireita},
        {"um rótulo longe", {{400, 300, 440, 313}}, Canto::AcimaDireita},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const LugarRotulo l = LugarDoRotulo(p, 8, 14, 7, 4, c.grade);
        EXPECT_EQ(l.canto, c.esperado);
        EXPECT_NEAR(l.caixa.x1 - l.caixa.x0, 8, 1e-9);
        EXPECT_NEAR(l.caixa.y1 - l.caixa.y0, 14, 1e-9);
        if (c.grade.size() == 4) continue;  // nowhere free: the usual place
        for (const Retangulo& g : c.grade) EXPECT_FALSE(l.caixa.Cruza(g));
    }
}
