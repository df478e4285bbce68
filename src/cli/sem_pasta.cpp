// arvent-cli loads no workbook library and no SQLite: a workbook's readings,
// `clima` and `ue` are handed over (entrega.h).
#include <ostream>
#include <string>

#include "cli/entrega.h"
#include "cli/internos.h"

namespace arvent::cli {

int ConvertePasta(const std::string&, const Local&, double, bool, bool, std::ostream&, std::ostream&) {
    EntregaA("arvent-cli-planilha");
}

void ComandoClima(Args, std::ostream&, std::ostream&) { EntregaA("arvent-cli-planilha"); }

std::string AjudaClima() { EntregaA("arvent-cli-planilha"); }

std::string ComandoUE(Args, std::ostream&) { EntregaA("arvent-cli-planilha"); }

std::string AjudaUE() { EntregaA("arvent-cli-planilha"); }

}  // namespace arvent::cli
