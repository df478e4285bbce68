// The .xls workbooks (internal to the workbook readings): read by arvent-xls,
// a helper process, since nothing reads that format safely in-process, and
// converted into a new .xlsx, since nothing writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/leituras.h"

namespace arvent::pasta {

// The readings of the first worksheet (see Lerarquivo).
Leituras LeXls(const std::string& arquivo);

// Writes every sheet of `origem` into the new workbook `destino`, the first
// with the heading and the wet bulbs `tbu` in column C (see ProcessarLeitura).
// `andamento` may stop it before the new workbook gets its name.
// Returns what the new workbook could not take (see Leituras).
struct ResultadoXls {
    unsigned naoCopiado = 0;
    std::vector<std::string> naoFinitos;
};
ResultadoXls ConverteXls(const std::string& origem, const std::string& destino, const Leituras& l,
                         const std::vector<double>& tbu, const std::vector<int>& semTBU, bool sobrescrever,
                         const Andamento* andamento = nullptr, std::string_view cabecalho = kCabecalhoTBU);

}  // namespace arvent::pasta
