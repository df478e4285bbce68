#include <gtest/gtest.h>

#include "psychro/pedidos.h"
#include "reports/relatorio.h"

using namespace arvent;

namespace {

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The order matters: Tab gives entry r - 1 to table row r, and the inch-pound test copies the
// labels into the property rows by position.
const std::vector<std::string> kRotulos = {
    "Temperatura de bulbo seco (ºC)", "Temperatura de bulbo molhado (ºC)",
    "Temperatura de ponto de orvalho (ºC)", "Umidade relativa (%)", "Razão de mistura (g/kg)",
    "Pressão atmosférica (kPa)", "Pressão de vapor de saturação (kPa)",
    "Pressão parcial de vapor (kPa)", "Entalpia (kJ/kg)", "Volume específico (m³/kg)"};

// A results table of `colunas` point columns with the labels in column 0,
// rows 1 to 10, and every value cell filled by `valor`.
Tabela Tab(int colunas, const std::vector<std::string>& cabecalhos,
           std::string (*valor)(int linha, int coluna)) {
    Tabela t(11, std::vector<std::string>(static_cast<size_t>(colunas) + 1));
    // Columns without a heading keep an empty one, so a case that passes {} has a blank heading
    // row.
    for (int c = 1; c <= colunas; ++c)
        if (c - 1 < static_cast<int>(cabecalhos.size())) t[0][static_cast<size_t>(c)] = cabecalhos[static_cast<size_t>(c) - 1];
    for (int r = 1; r <= 10; ++r) {
        t[static_cast<size_t>(r)][0] = kRotulos[static_cast<size_t>(r) - 1];
        // valor gets the table's own row and column, both from 1, so r == 6 is the atmospheric
        // pressure and r == 9 the enthalpy.
        for (int c = 1; c <= colunas; ++c) t[static_cast<size_t>(r)][static_cast<size_t>(c)] = valor(r, c);
    }
    return t;
}

}  // namespace

// The text is repeated whole, so the bytes of "º" stay together. A count of zero or less gives an
// empty text, not an error.
TEST(Replicate, RepeatsOrGivesNothing) {
    struct {
        const char* c;
        int n;
        const char* esperado;
    } casos[] = {{"ab", 3, "ababab"}, {" ", 1, " "}, {"x", 0, ""}, {"x", -4, ""}, {"º", 2, "ºº"}, {"", 5, ""}};
    for (const auto& k : casos) EXPECT_EQ(Replicate(k.c, k.n), k.esperado) << k.c << " x " << k.n;
}

TEST(Comprimento, CountsCharactersNotBytes) {
    // In UTF-8 "í" and "³" take two bytes each, so these 25 characters are 27 bytes.
    EXPECT_EQ(Comprimento("Volume específico (m³/kg)"), 25);
    EXPECT_EQ(Comprimento("(ºC)"), 4);
    EXPECT_EQ(Comprimento(""), 0);
}

// The layouts the report must keep, one case per situation a user meets.
TEST(LinhasRelatorio, Layouts) {
    struct Caso {
        const char* nome;
        std::string processo, altitude;
        Tabela tabela;
        std::vector<std::pair<size_t, std::string>> linhas;  // index, exact text
        // Five header lines plus the table's rows: 16 for 11 rows, 7 for 2.
        size_t total;
    };
    const Caso casos[] = {
        {"first state point",
         "",
         "0",
         Tab(1, {}, [](int r, int) { return r == 6 ? std::string("101,325") : std::string("25,00"); }),
         {{1, " "},
          {3, " Altitude (m): 0"},
          {5, Sp(36) + Sp(2) + Sp(8)},
          {6, "Temperatura de bulbo seco (ºC)" + Sp(6) + "  " + "   25,00"},
          {11, "Pressão atmosférica (kPa)" + Sp(11) + "  " + " 101,325"},
          {15, "Volume específico (m³/kg)" + Sp(11) + "  " + "   25,00"}},
         16},
        {"process points 1 to 3",
         "Aquecimento ou resfriamento",
         "0",
         Tab(3, {"Ponto 01", "Ponto 02", "Ponto 03"}, [](int, int c) { return std::to_string(c) + "0,00"; }),
         {{1, " Aquecimento ou resfriamento"},
          {5, Sp(36) + "  Ponto 01  Ponto 02  Ponto 03"},
          {8, "Temperatura de ponto de orvalho (ºC)" + std::string("     10,00     20,00     30,00")}},
         16},
        {"value longer than eight characters pushes the line",
         "",
         "0",
         Tab(2, {}, [](int r, int c) { return r == 9 && c == 1 ? std::string("123456,789") : std::string("1,00"); }),
         {{14, "Entalpia (kJ/kg)" + Sp(20) + "  123456,789" + "      1,00"}},
         16},
        {"blanks around cells are trimmed, label padding counts the stored label",
         "",
         "0",
         Tabela{{"", ""}, {"  abc  ", "  7,5 "}},
         {{6, "abc" + Sp(36 - 7) + "  " + "     7,5"}},
         7},
        {"a label of 36 characters or more gets no padding",
         "",
         "0",
         Tabela{{"", ""}, {std::string(40, 'L'), "1"}},
         {{6, std::string(40, 'L') + "  " + "       1"}},
         7},
        {"altitude 850",
         "",
         "850",
         Tab(1, {}, [](int, int) { return std::string("1"); }),
         {{3, " Altitude (m): 850"}},
         16},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto l = LinhasRelatorio("Tipo de análise", "Ponto de estado", c.processo, "Altitude (m)",
                                       c.altitude, c.tabela);
        // The assertion has to stop the test here, because the lines are indexed without a bounds
        // check below.
        ASSERT_EQ(l.size(), c.total);
        EXPECT_EQ(l[0], "Tipo de análise: Ponto de estado");
        EXPECT_EQ(l[2], "");
        EXPECT_EQ(l[4], "");
        for (const auto& [i, texto] : c.linhas) EXPECT_EQ(l[i], texto) << "line " << i;
    }
}

TEST(LinhasRelatorio, TableRowsLineUpInCharacters) {
    Tabela t = Tab(2, {"Ponto 01", "Ponto 02"}, [](int, int) { return std::string("12,34"); });
    t.push_back({"Vazão de ar (m³/h)", "", "1500,0"});  // flow row, point 2 only
    const auto l = LinhasRelatorio("T", "A", "", "Alt", "0", t);
    ASSERT_EQ(l.size(), 17u);
    // The count starts at 5 because the header lines are not padded.
    for (size_t i = 5; i < l.size(); ++i) EXPECT_EQ(Comprimento(l[i]), 36 + 2 * 10) << l[i];
    // The empty cell of point 1 still takes its ten characters, which keeps the flow under point
    // 2.
    EXPECT_EQ(l[16], "Vazão de ar (m³/h)" + Sp(18) + Sp(10) + "    1500,0");
}

TEST(LinhasRelatorio, EmptyTableBeforeAnyCalculation) {
    const Tabela vazia(11, std::vector<std::string>(3));
    const auto l = LinhasRelatorio("Tipo de análise", "", "", "Altitude (m)", "0", vazia);
    ASSERT_EQ(l.size(), 16u);
    // Blank labels and values keep their full width, so each row is 56 blanks and not an empty
    // line.
    for (size_t i = 5; i < l.size(); ++i) EXPECT_EQ(l[i], Sp(36 + 2 * 10));
    // Not even a table: only the header lines.
    EXPECT_EQ(LinhasRelatorio("T", "A", "", "Alt", "0", {}).size(), 5u);
}

// The table in inch-pound units: the same labels with IP units, the values
// as the IP table writes them, the flow in cfm; the report lays them out as
// ever.
TEST(TabelaResultados, InchPoundUnitsInLabelsAndValues) {
    RotulosTabela r;
    // kRotulos must hold at least kNumPropriedades labels.
    for (size_t i = 0; i < kNumPropriedades; ++i) r.propriedades[i] = kRotulos[i];
    r.vazao = "Vazão de ar (m³/h)";
    r.ponto0 = "Ponto 0";
    r.ponto = "Ponto";
    PedidoEstado p;
    p.tipo = SegundaPropriedade::UR;
    p.TBS = 25;
    p.prop2 = 50;
    const Estado e = CalculaEstado(p, 101.325).estado;
    // Both tables come from the same state and flow, so they differ by units alone. One cfm is
    // about 1.699011 m³/h, so this flow shows as "1000,0" in the IP table.
    const Tabela si = TabelaResultados(r, {e, e}, 1699.011);
    const Tabela ip = TabelaResultados(r, {e, e}, 1699.011, SistemaUnidades::IP);
    // One heading row, ten properties and the flow row.
    ASSERT_EQ(ip.size(), 12u);
    EXPECT_EQ(si[1][0], kRotulos[0]);
    EXPECT_EQ(ip[1][0], "Temperatura de bulbo seco (ºF)");
    EXPECT_EQ(ip[5][0], "Razão de mistura (gr/lb)");
    EXPECT_EQ(ip[10][0], "Volume específico (ft³/lb)");
    EXPECT_EQ(ip[11][0], "Vazão de ar (cfm)");
    EXPECT_EQ(si[1][1], "25,00");
    // 25 × 1.8 + 32 = 77.
    EXPECT_EQ(ip[1][1], "77,00");
    EXPECT_EQ(ip[2][2], "64,22");
    EXPECT_EQ(ip[6][1], "14,696");
    EXPECT_EQ(ip[7][1], "0,4603");
    EXPECT_EQ(ip[11][2], "1000,0");
    // The headings carry no unit and must be the same in both systems.
    EXPECT_EQ(ip[0], si[0]);
    const auto l = LinhasRelatorio("Tipo de análise", "Ponto de estado", "", "Altitude (ft)", "0", ip);
    ASSERT_EQ(l.size(), 17u);
    // This label has exactly 36 characters and gets no padding. The first two blanks separate the
    // column and the next two right-align the six characters of "0,4603" in eight.
    EXPECT_EQ(l[12], "Pressão de vapor de saturação (psia)" + Sp(2) + Sp(2) + "0,4603" + Sp(4) + "0,4603");
}
