// The picture of `arvent-cli equilibrio -o`, linked into arvent-cli-grafico
// only.
#include "GraficoPsicrometrico.h"
#include "curva.h"
#include "programa.h"

namespace arvent::cli {

void SalvaGraficoEquilibrio(const CurvaEquilibrio& curva, const EscalaGrafico& escala, double Patm,
                            const QString& pasta, const PedidoImagem& imagem) {
    const Titulos titulos = LeTitulos(pasta);
    GraficoPsicrometrico g;
    g.DesenharGrade(escala, Patm, titulos.inferior, titulos.direito, titulos.esquerdo);
    g.Adicionar(SerieDaCurva(curva, 1));
    SalvaImagem(g, imagem);
}

}  // namespace arvent::cli
