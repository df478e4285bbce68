/*
 * Saves tables and curve legends as .xlsx files in a temporary folder, reads them back and checks
 * cells, styles and column widths in the XML parts. The package is a map from part name to XML
 * text; Celulas turns the sheet part into cells keyed by reference, and LeEstilos turns the styles
 * part into vectors. A cell's estilo joins the two: it is the index into those vectors. The
 * remaining tests cover what a failed save leaves behind and how file names get their extension.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <pugixml.hpp>

#include "base/erro_arquivo.h"
#include "pacote_teste.h"
#include "reports/planilha.h"

using namespace arvent;
using namespace teste;

namespace {

// Bold, fill colour ("FFRRGGBB", empty when none) and number format code
// ("General" when none) of each cell format.
struct Estilos {
    // The three vectors run in parallel, in the order of the cellXfs entries, so one style index
    // reads all of them.
    std::vector<bool> negrito;
    std::vector<std::string> cor;
    std::vector<std::string> numero;
};

// An xf entry names its font and fill by position and its number format by id. Fonts, fills and
// codes are therefore collected first, in document order, and then looked up for each xf.
Estilos LeEstilos(const std::map<std::string, std::string>& p) {
    pugi::xml_document d;
    d.load_string(p.at("xl/styles.xml").c_str());
    std::vector<bool> fontes;
    // The presence of a b child alone counts as bold; its attributes are not read.
    for (const auto& f : d.select_nodes("//fonts/font")) fontes.push_back(f.node().child("b"));
    std::vector<std::string> preench;
    // pugixml answers a missing child or attribute with a null object whose value is "", so a fill
    // without fgColor still adds an entry and the positions stay aligned.
    for (const auto& f : d.select_nodes("//fills/fill"))
        preench.push_back(f.node().child("patternFill").child("fgColor").attribute("rgb").value());
    // Id 0 is built into the format and need not be listed under numFmts, so it is entered by
    // hand.
    std::map<unsigned, std::string> codigos = {{0, "General"}};
    for (const auto& f : d.select_nodes("//numFmts/numFmt"))
        codigos[f.node().attribute("numFmtId").as_uint()] = f.node().attribute("formatCode").value();
    Estilos e;
    for (const auto& x : d.select_nodes("//cellXfs/xf")) {
        // at() throws on a position beyond the list, so a style that points to a missing font or
        // fill fails the test. A missing attribute reads as 0.
        e.negrito.push_back(fontes.at(x.node().attribute("fontId").as_uint()));
        e.cor.push_back(preench.at(x.node().attribute("fillId").as_uint()));
        const unsigned id = x.node().attribute("numFmtId").as_uint();
        // An id without a listed code becomes a text such as "builtin 2", which matches no
        // expected code and shows the id in the failure message.
        e.numero.push_back(codigos.count(id) ? codigos[id] : "builtin " + std::to_string(id));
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
    // Only the first column of a range is a key: a range from 2 to 3 is found under 2, and at(3)
    // would throw.
    return r;
}

const std::string kVerde = "FFC8E6C8";

// Row r holds "r,00" and "r0,50" after its label: row 1 gives "1,00" and "10,50", row 10 gives
// "10,00" and "100,50". The top left corner stays empty.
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
    // 11 rows of 3 columns: the empty corner A1 is written too, because it carries the shading.
    ASSERT_EQ(cel.size(), 33u);  // A1..C11
    // Headings and labels as texts; the values as numbers shown with the
    // table's decimals.
    EXPECT_EQ(cel.at("B1").texto, "Ponto 01");
    // Type "s" marks a shared string; a number cell has no type, which reads as "".
    EXPECT_EQ(cel.at("B1").tipo, "s");
    EXPECT_EQ(cel.at("A2").texto, "Temperatura de bulbo seco (ºC)");
    EXPECT_EQ(cel.at("A11").texto, "Volume específico (m³/kg)");
    EXPECT_EQ(Numero(cel.at("B2")), 1);
    // Table row 10 is sheet row 11, so "100,50" ends up in C11.
    EXPECT_EQ(Numero(cel.at("C11")), 100.5);
    for (const char* ref : {"B2", "C11"}) {
        EXPECT_EQ(cel.at(ref).tipo, "") << ref;
        EXPECT_EQ(e.numero.at(static_cast<size_t>(cel.at(ref).estilo)), "0.00") << ref;
    }
    EXPECT_TRUE(cel.at("A1").texto.empty());
    for (const auto& [ref, c] : cel) {
        // Dropping one character leaves the row number only while columns have a single letter;
        // "B11" gives "11" and is not taken for row 1.
        const bool linha1 = ref.substr(1) == "1";
        const bool colunaA = ref[0] == 'A';
        EXPECT_EQ(e.cor.at(static_cast<size_t>(c.estilo)), linha1 || colunaA ? kVerde : "") << ref;
        EXPECT_EQ(e.negrito.at(static_cast<size_t>(c.estilo)), linha1) << ref;
    }
    // Widths follow the longest text: the labels' column is the widest.
    const auto w = Larguras(p);
    // The longest label has 30 characters and "Ponto 01" has 8, so each of these two columns must
    // be wider than its longest text. The limit of 15 shows that column B is not sized by the
    // labels.
    EXPECT_GT(w.at(1), 30);
    EXPECT_LT(w.at(2), 15);
    EXPECT_GT(w.at(2), 8);
}

// Only a text in the program's own number format becomes a number; its
// decimals give the number format, so the sheet shows what the table shows.
TEST(SalvarStringGrid, NumbersInTheProgramsFormatBecomeNumbers) {
    struct Caso { const char* texto; double valor; const char* formato; };  // formato "": a text
    // The decimal sign is a comma, so "25.00" stays a text, and so does " 25,00" with its leading
    // blank. "1E400" has no comma problem but exceeds the range of a double.
    const Caso casos[] = {
        {"25,00", 25, "0.00"},          {"-3,5", -3.5, "0.0"},
        {"101,325", 101.325, "0.000"},  {"7", 7, "0"},
        {"1,23457E+008", 1.23457e8, "0.00000E+000"},
        {"25.00", 0, ""},  {"1,2,3", 0, ""},  {"abc", 0, ""},  {" 25,00", 0, ""},
        {"+5", 0, ""},     {"25,", 0, ""},    {",5", 0, ""},   {"1E400", 0, ""},
        {"Ponto 01", 0, ""},
    };
    Tabela t(2, std::vector<std::string>(2));
    // The cases are appended after the two blank cells of the second row, so the first lands in C2
    // and this row becomes longer than the heading row.
    for (const Caso& c : casos) t[1].push_back(c.texto);
    PastaTemporaria pasta;
    SalvarStringGrid(pasta / "n.xlsx", t);
    const auto p = LePacote(pasta / "n.xlsx");
    const auto cel = Celulas(p, "xl/worksheets/sheet1.xml");
    const Estilos e = LeEstilos(p);
    char coluna = 'C';
    for (const Caso& c : casos) {
        // One letter is enough for the present cases, which run from C2 to P2; a reference past Z
        // would need two.
        const std::string ref = std::string(1, coluna++) + "2";
        SCOPED_TRACE(std::string(c.texto) + " in " + ref);
        const Celula& x = cel.at(ref);
        if (*c.formato) {
            EXPECT_EQ(x.tipo, "");
            EXPECT_DOUBLE_EQ(Numero(x), c.valor);
            EXPECT_EQ(e.numero.at(static_cast<size_t>(x.estilo)), c.formato);
        } else {
            EXPECT_EQ(x.tipo, "s");
            EXPECT_EQ(x.texto, c.texto);
        }
    }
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
    // Without any text the package has no shared strings part at all.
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
    // On POSIX, renaming over a file needs write permission on the folder, not on the file, so the
    // target's mode alone would not stop a replacement by rename.
    chmod(ro.c_str(), 0444);
    EXPECT_THROW(SalvarStringGrid(ro, TabelaPontos()), ErroArquivo);
    EXPECT_EQ(LeBytes(ro), "keep me");

    // A folder that does not exist: a clear error, nothing written.
    try {
        SalvarStringGrid(pasta / "no/such/folder/r.xlsx", TabelaPontos());
        FAIL() << "no error";
    } catch (const ErroArquivo& e) {
        // The exception is caught by hand because its message must name the folder.
        EXPECT_NE(std::string(e.what()).find("no/such/folder"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pasta.Arquivos(), (std::vector<std::string>{"r.xlsx", "ro.xlsx"}));
}

TEST(SalvarLegenda, SwatchesAboveTheirTexts) {
    PastaTemporaria pasta;
    const std::string arq = pasta / "legenda.xlsx";
    // Colours are 0xRRGGBB: 0xFF0000 is stored as "FFFF0000", with the opaque alpha in front.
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

    // Texts and colours go in pairs, so one text without a colour is refused.
    EXPECT_THROW(SalvarLegenda(arq, {"a"}, {}), ErroArquivo);
}

// An .xlsx ending is kept in whatever case it was typed, an .xls ending is replaced, and other
// names get .xlsx appended, so "r.txt" becomes "r.txt.xlsx".
TEST(NomeComExtensaoXlsx, TheContentIsAlwaysXlsx) {
    const std::pair<const char*, const char*> casos[] = {
        {"r.xlsx", "r.xlsx"}, {"r.XLSX", "r.XLSX"}, {"r.xls", "r.xlsx"},
        {"/a/R.XLS", "/a/R.xlsx"}, {"d.Xls", "d.xlsx"}, {"r", "r.xlsx"},   {"r.txt", "r.txt.xlsx"}};
    for (const auto& [entrada, saida] : casos) EXPECT_EQ(NomeComExtensaoXlsx(entrada), saida);
}
