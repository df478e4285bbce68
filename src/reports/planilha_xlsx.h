// The first worksheet of an .xlsx (internal to the workbook readings): its
// readings read, and column C written into it in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/leituras.h"

namespace arvent::pasta {

// The readings of the first worksheet (see Lerarquivo).
Leituras LeXlsx(const std::string& arquivo);

// Writes the heading and the wet bulbs `tbu` into column C of the first
// worksheet of `arquivo`, emptying it for the rows `semTBU` (see
// ProcessarLeitura); only that part (and a calculation chain made stale)
// changes, and the file is replaced atomically or left as it was.
// `andamento` hears the rows written (of the readings) and may stop it.
// `cabecalho` is C1's text.
void EscreveXlsx(const std::string& arquivo, const Leituras& l, const std::vector<double>& tbu,
                 const std::vector<int>& semTBU, bool sobrescrever, const Andamento* andamento = nullptr,
                 std::string_view cabecalho = kCabecalhoTBU);

}  // namespace arvent::pasta
