// arvent-cli loads no workbook library: a workbook's readings are handed
// over (entrega.h).
#include <ostream>
#include <string>

#include "cli/entrega.h"
#include "cli/internos.h"

namespace arvent::cli {

int ConvertePasta(const std::string&, const Local&, double, bool, bool, std::ostream&, std::ostream&) {
    EntregaA("arvent-cli-planilha");
}

}  // namespace arvent::cli
