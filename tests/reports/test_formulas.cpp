#include <gtest/gtest.h>

#include <set>
#include <string>

#include "workbook/formulas.h"

using namespace arvent::pasta;

// Which formulas may depend on column C of the sheet "Leituras", as written
// by Excel and LibreOffice (a formula on another sheet unless said).
TEST(Formulas, DependOnColumnCByAnyWayOfReferringToIt) {
    const std::set<std::string> nomes = {"TBUS"};
    const struct {
        const char* formula;
        bool propria;  // on the converted sheet itself
        bool depende;
        int de = 0, ate = 0;  // column offsets of a shared formula's cells
    } casos[] = {
        {"A2-C2", true, true},
        {"A2-C2", false, false},  // that sheet's own C
        {"$A$2-$C$2", true, true},
        {"SUM(Leituras!C2:C4)", false, true},
        {"SUM(leituras!$C:$C)", false, true},
        {"SUM('Leituras'!B2:D2)", false, true},
        {"SUM(Leituras!A:B)+Leituras!D2", false, false},
        {"SUM(Leituras!2:2)", false, true},
        {"SUM(Notas!C2:C4)", false, false},
        {"SUM('Notas de campo'!C:C)", false, false},
        {"SUM(Notas:Resumo!C2)", false, true},  // a range of sheets, read the safe way
        {"[1]Leituras!C2", false, false},       // another workbook's
        {"LOG10(A2)+B2", true, false},          // a function, not column LOG
        {"\"C2\"&B2", true, false},             // a text
        {"TBUs*2", false, true},                // a defined name over C
        {"Leituras!TBUS", false, true},
        {"INDIRECT(\"Leituras!C\"&ROW())", false, true},
        {"OFFSET(A2,0,2)", true, true},
        {"SUM(Tabela1[TBU])", false, true},
        {"1.5E+3*B2", true, false},
        {"B2*2", true, true, 0, 1},   // filled right: the next cell refers to C2
        {"$B2*2", true, false, 0, 5},
        {"A2+'Leituras", true, true},  // text it cannot follow: the safe way
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        const AlvoFormulas alvo{"Leituras", 3, c.propria, &nomes};
        EXPECT_EQ(DependeDaColuna(c.formula, alvo, c.de, c.ate), c.depende);
    }
}

// A formula moved as a spreadsheet program copies it: relative parts moved,
// absolute ones kept; nothing when it would leave the sheet.
TEST(Formulas, MovedAsASpreadsheetCopiesThem) {
    const struct {
        const char* formula;
        int linhas, colunas;
        const char* movida;  // nullptr: cannot be moved
    } casos[] = {
        {"E2*2", 5, 0, "E7*2"},
        {"$E$2*E2+E$2+$E2", 5, 1, "$E$2*F7+F$2+$E7"},
        {"SUM(A2:B2)/Notas!C2", 2, 0, "SUM(A4:B4)/Notas!C4"},
        {"SUM('Notas de campo'!C:C)+SUM(2:3)", 1, 1, "SUM('Notas de campo'!D:D)+SUM(3:4)"},
        {"LOG10(A2)&\"A2\"", 1, 0, "LOG10(A3)&\"A2\""},
        {"Z2+XFD1", 0, 1, nullptr},
        {"A2", -1, 0, "A1"},
        {"A1", -1, 0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        const auto m = MoveFormula(c.formula, c.linhas, c.colunas);
        if (c.movida) {
            ASSERT_TRUE(m);
            EXPECT_EQ(*m, c.movida);
        } else {
            EXPECT_FALSE(m);
        }
    }
}
