#include <gtest/gtest.h>

#include <sys/stat.h>

#include <pugixml.hpp>

#include "erro_arquivo.h"
#include "pacote_teste.h"
#include "planilha.h"

using namespace arvent;
using namespace teste;

namespace {

// Bold and fill colour ("FFRRGGBB", empty when none) of each cell format.
struct Estilos {
    std::vector<bool> negrito;
    std::vector<std::string> cor;
};

Estilos LeEstilos(const std::map<std::string, std::string>& p) {
    pugi::xml_document d;
    d.load_string(p.at("xl/styles.xml").c_str());
    std::vector<bool> fontes;
    for (const auto& f : d.select_nodes("//fonts/font")) fontes.push_back(f.node().child("b"));
    std::vector<std::string> preench;
    for (const auto& f : d.select_nodes("//fills/fill"))
        preench.push_back(f.node().child("patternFill").child("fgColor").attribute("rgb").value());
    Estilos e;
    for (const auto& x : d.select_nodes("//cellXfs/xf")) {
        e.negrito.push_back(fontes.at(x.node().attribute("fontId").as_uint()));
        e.cor.push_back(preench.at(x.node().attribute("fillId").as_uint()));
    }
    return e;
}

std::string NomePlanilha(const std::map<std::string, std::string>& p) {
    pugi::xml_document d;
    d.load_string(p.at("xl/workbook.xml").c_str());
    return d.select_node("//sheet").node().attribute("name").value();
}

// Width of each <col> range by first column (1-based).
std::map<int, double> Larguras(const std::map<std::string, std::string>& p) {
    pugi::xml_document d;
    d.load_string(p.at("xl/worksheets/sheet1.xml").c_str());
    std::map<int, double> r;
    for (const auto& c : d.select_nodes("//cols/col"))
        r[c.node().attribute("min").as_int()] = c.node().attribute("width").as_double();
    return r;
}

const std::string kVerde = "FFC8E6C8";

Tabela TabelaPontos() {
    Tabela t(11, std::vector<std::string>(3));
    t[0] = {"", "Ponto 01", "Ponto 02"};
    const char* rotulos[10] = {"Temperatura de bulbo seco (ºC)", "b", "c", "d", "e", "f", "g", "h", "i",
                               "Volume específico (m³/kg)"};
    for (int r = 1; r <= 10; ++r) {
        t[static_cast<size_t>(r)][0] = rotulos[r - 1];
        t[static_cast<size_t>(r)][1] = std::to_string(r) + ",00";
        t[static_cast<size_t>(r)][2] = std::to_string(r) + "0,50";
    }
    return t;
}

}  // namespace

TEST(SalvarStringGrid, MirrorsTheTableWithShadedHeadings) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "resultados.xlsx";
    SalvarStringGrid(arq, TabelaPontos());
    const auto p = LePacote(arq);
    EXPECT_EQ(NomePlanilha(p), "SECARVENT");
    const auto cel = Celulas(p, "xl/worksheets/sheet1.xml");
    const Estilos e = LeEstilos(p);
    ASSERT_EQ(cel.size(), 33u);  // A1..C11
    // Texts as the table holds them (the decimal comma kept: strings).
    EXPECT_EQ(cel.at("B1").texto, "Ponto 01");
    EXPECT_EQ(cel.at("A2").texto, "Temperatura de bulbo seco (ºC)");
    EXPECT_EQ(cel.at("A11").texto, "Volume específico (m³/kg)");
    EXPECT_EQ(cel.at("B2").texto, "1,00");
    EXPECT_EQ(cel.at("C11").texto, "100,50");
    EXPECT_EQ(cel.at("C11").tipo, "s");
    EXPECT_TRUE(cel.at("A1").texto.empty());
    for (const auto& [ref, c] : cel) {
        const bool linha1 = ref.substr(1) == "1";
        const bool colunaA = ref[0] == 'A';
        EXPECT_EQ(e.cor.at(static_cast<size_t>(c.estilo)), linha1 || colunaA ? kVerde : "") << ref;
        EXPECT_EQ(e.negrito.at(static_cast<size_t>(c.estilo)), linha1) << ref;
    }
    // Widths follow the longest text: the labels' column is the widest.
    const auto w = Larguras(p);
    EXPECT_GT(w.at(1), 30);
    EXPECT_LT(w.at(2), 15);
    EXPECT_GT(w.at(2), 8);
}

TEST(SalvarStringGrid, EmptyTableOfTheWindowLayout) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "vazia.xlsx";
    SalvarStringGrid(arq, Tabela(11, std::vector<std::string>(3)));
    const auto p = LePacote(arq);
    const auto cel = Celulas(p, "xl/worksheets/sheet1.xml");
    const Estilos e = LeEstilos(p);
    // Only the shaded blanks of row 1 and column A; no text anywhere.
    EXPECT_EQ(cel.size(), 3u + 10u);
    for (const auto& [ref, c] : cel) {
        EXPECT_TRUE(c.texto.empty()) << ref;
        EXPECT_EQ(e.cor.at(static_cast<size_t>(c.estilo)), kVerde) << ref;
    }
    EXPECT_EQ(p.count("xl/sharedStrings.xml"), 0u);
}

TEST(SalvarStringGrid, ReplacesAtomicallyOrLeavesTheOldFile) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "r.xlsx";
    GravaBytes(arq, "old content");
    SalvarStringGrid(arq, TabelaPontos());
    EXPECT_EQ(Celulas(LePacote(arq), "xl/worksheets/sheet1.xml").at("B1").texto, "Ponto 01");
    EXPECT_EQ(pasta.Arquivos(), std::vector<std::string>{"r.xlsx"});  // no temporary left

    // A read-only target is refused and stays as it was.
    const std::string ro = pasta / "ro.xlsx";
    GravaBytes(ro, "keep me");
    chmod(ro.c_str(), 0444);
    EXPECT_THROW(SalvarStringGrid(ro, TabelaPontos()), ErroArquivo);
    EXPECT_EQ(LeBytes(ro), "keep me");

    // A folder that does not exist: a clear error, nothing written.
    try {
        SalvarStringGrid(pasta / "no/such/folder/r.xlsx", TabelaPontos());
        FAIL() << "no error";
    } catch (const ErroArquivo& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/folder"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"r.xlsx", "ro.xlsx"}));
}

TEST(SalvarLegenda, SwatchesAboveTheirTexts) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "legenda.xlsx";
    SalvarLegenda(arq, {"Milho 20 ºC", "Soja"}, {0xFF0000, 0x000000});
    const auto p = LePacote(arq);
    const auto cel = Celulas(p, "xl/worksheets/sheet1.xml");
    const Estilos e = LeEstilos(p);
    EXPECT_EQ(e.cor.at(static_cast<size_t>(cel.at("A1").estilo)), "FFFF0000");
    EXPECT_EQ(e.cor.at(static_cast<size_t>(cel.at("B1").estilo)), "FF000000");  // black, not "no colour"
    EXPECT_EQ(cel.at("A2").texto, "Milho 20 ºC");
    EXPECT_EQ(cel.at("B2").texto, "Soja");
    EXPECT_EQ(cel.size(), 4u);

    // No curve drawn: a workbook without data.
    SalvarLegenda(arq, {}, {});
    EXPECT_TRUE(Celulas(LePacote(arq), "xl/worksheets/sheet1.xml").empty());

    EXPECT_THROW(SalvarLegenda(arq, {"a"}, {}), ErroArquivo);
}

TEST(NomeComExtensaoXlsx, TheContentIsAlwaysXlsx) {
    const std::pair<const char*, const char*> casos[] = {
        {"r.xlsx", "r.xlsx"}, {"r.XLSX", "r.XLSX"}, {"r.xls", "r.xlsx"},
        {"/a/R.XLS", "/a/R.XLSx"}, {"r", "r.xlsx"},   {"r.txt", "r.txt.xlsx"}};
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(NomeComExtensaoXlsx(entrada), saida);
}
