// The subcommands of arvent-cli and the mapping of faults to exit codes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace arvent::cli {

inline constexpr int kSaidaOk = 0;
inline constexpr int kSaidaInterna = 1;   // a fault of the program itself
inline constexpr int kSaidaUso = 2;       // bad input, a file (or the output) not readable or writable
inline constexpr int kSaidaCalculo = 3;   // arithmetic fault of the calculation
inline constexpr int kSaidaMemoria = 4;   // out of memory

// Runs the command line `args` (without the program name). The result goes
// to `saida` only on success (a batch, --lote, writes its rows as they are
// computed); an error is one line on `erro`. A workbook
// conversion whose readings end early at a cell that is not empty writes its
// result and exits kSaidaUso.
int Executa(const std::vector<std::string>& args, std::ostream& saida, std::ostream& erro);

}  // namespace arvent::cli
