// Formulas of a workbook as its XML stores them (internal to the workbook
// readings): which cells their text refers to, and the text moved to
// another cell as a spreadsheet program moves it. The text is read as
// written in the file (A1 references, "," between arguments), without
// evaluating anything.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace arvent::pasta {

// The cells a formula's cached value may depend on, seen from the sheet it
// is on: column `coluna` of the sheet named `folha`.
struct AlvoFormulas {
    std::string folha;
    int coluna = 3;
    // References without a sheet name are to that sheet (the formula is on
    // it, or it is a defined name, read the safe way).
    bool semFolhaEAlvo = false;
    // Defined names (upper case) whose definition may refer to it.
    const std::set<std::string>* nomes = nullptr;
};

// Whether the formula's value may depend on the column of `alvo`: a
// reference to it (a cell, an area, whole columns or rows, on that sheet or
// on a range of sheets), a defined name that refers to it, a table's
// structured reference, INDIRECT or OFFSET, or text that cannot be
// followed. `deColunas`..`ateColunas` is the range of column offsets of the
// cells sharing this formula (0..0 for a formula of its own).
bool DependeDaColuna(std::string_view formula, const AlvoFormulas& alvo, int deColunas = 0, int ateColunas = 0);

// The formula of one cell as the cell `linhas` rows down and `colunas`
// columns right of it holds it: relative references moved, absolute ($)
// parts kept. Nothing when a reference would leave the sheet or the text
// cannot be followed.
std::optional<std::string> MoveFormula(std::string_view formula, int linhas, int colunas);

// Upper case of the ASCII letters of a name, as names and sheet names are
// compared.
std::string Maiusculas(std::string_view nome);

}  // namespace arvent::pasta
