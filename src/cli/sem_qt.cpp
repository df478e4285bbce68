// arvent-cli and arvent-cli-planilha load no Qt: what starts it is handed
// over (entrega.h).
#include <ostream>
#include <string>
#include <vector>

#include "cli/entrega.h"
#include "cli/internos.h"

namespace arvent::cli {

void SalvaTabela(const std::string&, const std::vector<Estado>&, double, ModeloAr, SistemaUnidades,
                 const std::optional<Cargas>&) {
    EntregaA("arvent-cli-qt");
}

void ComandoEquilibrio(Args, std::ostream&, std::ostream&) { EntregaA("arvent-cli-qt"); }

std::string AjudaEquilibrio() { EntregaA("arvent-cli-qt"); }

void ComandoGrafico(Args, std::ostream&) { EntregaA("arvent-cli-grafico"); }

std::string AjudaGrafico() { EntregaA("arvent-cli-grafico"); }

}  // namespace arvent::cli
