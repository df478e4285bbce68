#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/erro_arquivo.h"
#include "workbook/varredura_xml.h"

using namespace arvent;
using namespace arvent::pasta;

namespace {

// Rows as the scanner hands them over.
class Linhas : public VarreduraPlanilha {
public:
    Linhas() : VarreduraPlanilha("a.xlsx", "xl/worksheets/sheet1.xml", true) {}
    std::vector<std::pair<int, std::string>> linhas;
    std::string escrito;

protected:
    void Linha(int numero, bool implicita, std::string_view xml) override {
        linhas.emplace_back(implicita ? -numero : numero, std::string(xml));
        VarreduraPlanilha::Linha(numero, implicita, xml);
    }
};

}  // namespace

// A markup is searched for its end where the previous piece left off: the
// quotes, brackets and end marks it is inside of must survive every cut.
TEST(VarreduraPlanilha, MarkupCutAnywhereReadsAsAWhole) {
    const std::string planilha =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE w [<!ENTITY e \"a>b\">]><?pi a ?> > ?"
        "<w><!-- a -- > -> --><sheetData a='x\">\"' b=\"'>'\">"
        "<row r='2' x=\"a>\"><c><![CDATA[ ]] > ]>]]]]></c><c t='s'/></row>"
        "<row><!---->\n</row></sheetData></w>";
    for (size_t passo = 1; passo <= 17; ++passo) {
        SCOPED_TRACE(passo);
        Linhas v;
        std::string saida;
        for (size_t i = 0; i < planilha.size(); i += passo) {
            v.Alimenta(std::string_view(planilha).substr(i, passo));
            saida += v.saida();
            v.saida().clear();
        }
        v.Termina();
        saida += v.saida();
        EXPECT_EQ(saida, planilha);
        ASSERT_EQ(v.linhas.size(), 2u);
        EXPECT_EQ(v.linhas[0].first, 2);
        EXPECT_EQ(v.linhas[0].second, "<row r='2' x=\"a>\"><c><![CDATA[ ]] > ]>]]]]></c><c t='s'/></row>");
        EXPECT_EQ(v.linhas[1].first, -3);
    }
}
