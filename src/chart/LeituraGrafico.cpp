#include "chart/LeituraGrafico.h"

#include <QLabel>
#include <QMouseEvent>

#include "chart/GraficoPsicrometrico.h"
#include "chart/geometry/geometria.h"

namespace arvent {

void CalculaGraf(const CelulasLeitura& c, double T, double W, double Patm, ModeloAr modelo,
                 SistemaUnidades unidades) {
    try {
        const auto s = CalculaGraf(T, W, Patm, modelo);
        if (!s) return;  // above saturation: keep the last values
        // The point under the mouse as the chart gives it, not as solved.
        Estado e = *s;
        e.TBS = T;
        e.UA = W / 1000;
        e.Patm = Patm;
        const auto celulas = c.EmOrdem();
        for (size_t i = 0; i < kNumPropriedades; ++i) {
            const Grandeza& g = Grandezas()[i];
            // The mixing ratio read is the chart's own coordinate.
            const double v = g.id == Propriedade::UA ? DeSI(g.dimensao, unidades, W) : Valor(g, e, unidades);
            celulas[i]->setText(QString::fromStdString(TextoNoSistema(v, g.Decimais(unidades))));
        }
    } catch (...) {
        // The read-out never interrupts the user.
    }
}

void LeituraSobOMouse(const CelulasLeitura& c, const GraficoPsicrometrico& g,
                      const EscalaGrafico& e, const QMouseEvent& evento, double Patm,
                      ModeloAr modelo, SistemaUnidades unidades) {
    const QPointF p = g.PixelParaGrafico(evento.position());
    const double T = p.x(), W = p.y();
    if (e.Tmin <= T && T <= e.Tmax && e.Wmin <= W && W <= e.Wmax) {
        CalculaGraf(c, T, W, Patm, modelo, unidades);
        return;
    }
    for (QLabel* l : c.EmOrdem()) l->clear();
}

}  // namespace arvent
