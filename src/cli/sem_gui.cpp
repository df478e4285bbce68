// arvent-cli-qt loads no GUI library of Qt: what draws is handed over
// (entrega.h).
#include <memory>
#include <ostream>
#include <string>

#include "cli/entrega.h"
#include "cli/internos.h"
#include "cli/programa.h"

namespace arvent::cli {

std::unique_ptr<QCoreApplication> AplicacaoGrafica(int&, char**) {
    EntregaA("arvent-cli-grafico");
}

void SalvaGraficoEquilibrio(const CurvaEquilibrio&, const EscalaGrafico&, double, bool, const QString&,
                            const PedidoImagem&) {
    EntregaA("arvent-cli-grafico");
}

void ComandoGrafico(Args, std::ostream&) { EntregaA("arvent-cli-grafico"); }

std::string AjudaGrafico() { EntregaA("arvent-cli-grafico"); }

}  // namespace arvent::cli
