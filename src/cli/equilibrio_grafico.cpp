// The picture of `arvent-cli equilibrio -o`, linked into arvent-cli-grafico
// only.
#include "chart/GraficoPsicrometrico.h"
#include "equilibrium/curva.h"
#include "cli/programa.h"

namespace arvent::cli {

// Makes the calls of ComandoGrafico in the same order: style, grid, then the series. `escala` and
// `Patm` must be those the curve was calculated with, or it would not fit the grid.
void SalvaGraficoEquilibrio(const CurvaEquilibrio& curva, const EscalaGrafico& escala, double Patm,
                            bool legivel, const QString& pasta, const PedidoImagem& imagem) {
    const Titulos titulos = LeTitulos(pasta);
    GraficoPsicrometrico g;
    g.DefinirEstilo(legivel);
    g.DesenharGrade(escala, Patm, titulos.inferior, titulos.direito, titulos.esquerdo);
    g.Adicionar(SerieDaCurva(curva, 1));
    SalvaImagem(g, imagem);
}

}  // namespace arvent::cli
