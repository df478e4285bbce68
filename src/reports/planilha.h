// Spreadsheet export of the results table and of the equilibrium legend, as
// .xlsx workbooks. Both write beside the target and rename, so a failure
// never leaves half a file nor destroys an existing one; both throw
// ErroArquivo with a clear message on any failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/relatorio.h"

namespace arvent {

// Name of the results worksheet.
inline constexpr const char* kNomePlanilhaResultados = "SECARVENT";
// Shade of the heading row and the label column, 0xRRGGBB: RGB (200, 230, 200).
inline constexpr std::uint32_t kCorCabecalho = 0xC8E6C8;

// Writes the results table: table row r to worksheet row r + 1, column c to
// column c + 1. A text in the program's number format ("25,00") is written
// as that number, with a number format that shows the same decimals
// ("0.00"); every other text as its text. Row 1 (point headings) and column
// A (labels) are shaded; row 1 is bold. Column widths follow the longest text.
void SalvarStringGrid(const std::string& arquivo, const Tabela& celulas);

// Several tables in that layout, one worksheet each, in order.
struct PlanilhaNomeada {
    std::string nome;  // at most 31 characters, none of []:*?/\ (Excel's rule)
    Tabela celulas;
};
void SalvarPlanilhas(const std::string& arquivo, const std::vector<PlanilhaNomeada>& planilhas);

// Writes the legend of the equilibrium curves: column i + 1 holds curve i,
// row 1 a swatch in cores[i] (0xRRGGBB), row 2 rotulos[i]. Throws
// ErroArquivo when the two lists differ in length.
void SalvarLegenda(const std::string& arquivo, const std::vector<std::string>& rotulos,
                   const std::vector<std::uint32_t>& cores);

// `arquivo` with the ".xlsx" extension: kept when it has it (in any case),
// ".xls" (in any case) replaced by ".xlsx", ".xlsx" added to anything else
// (the content is always xlsx).
std::string NomeComExtensaoXlsx(const std::string& arquivo);

}  // namespace arvent
