// A treatment's loads and dry air in the results table, which the text
// report and the workbook are made from.
#include <gtest/gtest.h>

#include "psychro/ashrae.h"
#include "psychro/processos.h"
#include "reports/relatorio.h"

namespace arvent {
namespace {

TEST(TabelaCargas, LoadsFollowUnderTheLastPoint) {
    const ResultadoProcesso r = AqueceResfria(20, 50, 30, 101.325);
    RotulosTabela rotulos;
    Tabela t = TabelaResultados(rotulos, {r.p1, r.p2});
    const size_t linhas = t.size();
    const Cargas c = CargasDoFluxo(r.p1, r.p2, 1000);
    AcrescentaCargas(t, rotulos, c);
    ASSERT_EQ(t.size(), linhas + 6);
    EXPECT_EQ(t[linhas][0], "Vazão mássica de ar seco (kg/h)");
    EXPECT_EQ(t[linhas][2], "1190,2");
    EXPECT_EQ(t[linhas + 3][0], "Calor total (kW)");
    EXPECT_EQ(t[linhas + 3][2], "3,369");
    EXPECT_EQ(t[linhas + 5][2], "1,000");
    EXPECT_TRUE(t[linhas][1].empty());
    // The report lays them out as any other row.
    const auto l = LinhasRelatorio("Processos", "", "Aquecimento", "Altitude (m)", "0", t);
    EXPECT_NE(l.back().find("1,000"), std::string::npos);
    // No total, no ratio.
    Tabela u = TabelaResultados(rotulos, {r.p1, r.p1});
    AcrescentaCargas(u, rotulos, CargasDoFluxo(r.p1, r.p1, 1000));
    EXPECT_EQ(u.back()[2], "—");
}

TEST(TabelaCargas, DryAirHasNoDewPointText) {
    const Tabela t = TabelaResultados(RotulosTabela{}, {ashrae::TBSUR(25, 0, 101.325)});
    EXPECT_EQ(t[3][1], "—");
    EXPECT_EQ(t[9][1], "25,15");
}

}  // namespace
}  // namespace arvent
