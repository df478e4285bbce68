/*
 * Turns a mouse position into text for the ten value cells: the pixel becomes a temperature and
 * mixing ratio, and if these lie within the scale their state is computed and written, otherwise
 * the cells are emptied.
 */
#include "chart/LeituraGrafico.h"

#include <QLabel>
#include <QMouseEvent>

#include "chart/GraficoPsicrometrico.h"
#include "chart/geometria/geometria.h"
#include "psychro/numeros.h"

namespace arvent {

namespace {
QString Fixo(double v, int decimais) { return QString::fromStdString(FormataFixo(v, decimais)); }
}  // namespace

void CalculaGraf(const CelulasLeitura& c, double T, double W, double Patm, ModeloAr modelo) {
    try {
        // With T first this picks the overload that returns a state. It runs before any setText,
        // so a throw here leaves all ten cells untouched.
        const auto s = CalculaGraf(T, W, Patm, modelo);
        if (!s) return;  // above saturation: keep the last values
        c.sttbsg->setText(Fixo(T, 2));
        c.sttbmg->setText(Fixo(s->TBU, 2));
        c.sttpog->setText(Fixo(s->TPO, 2));
        // UR is a fraction: 0.5 is shown as 50, with two decimals.
        c.sturg->setText(Fixo(s->UR * 100, 2));
        c.strmg->setText(Fixo(W, 2));
        c.steg->setText(Fixo(s->E, 2));
        c.stveg->setText(Fixo(s->VE, 3));
        c.stppvg->setText(Fixo(s->PV, 2));
        c.stpvsg->setText(Fixo(s->PVS, 2));
        c.stpatmg->setText(Fixo(Patm, 3));
    } catch (...) {
        // The read-out never interrupts the user.
    }
}

void LeituraSobOMouse(const CelulasLeitura& c, const GraficoPsicrometrico& g,
                      const EscalaGrafico& e, const QMouseEvent& evento, double Patm,
                      ModeloAr modelo) {
    const QPointF p = g.PixelParaGrafico(evento.position());
    const double T = p.x(), W = p.y();
    // Both ends count as inside: with Tmin 10, T = 10 is read out and 9.99 empties the cells.
    if (e.Tmin <= T && T <= e.Tmax && e.Wmin <= W && W <= e.Wmax) {
        CalculaGraf(c, T, W, Patm, modelo);
        return;
    }
    for (QLabel* l : {c.sttbsg, c.sttbmg, c.sttpog, c.sturg, c.strmg, c.steg, c.stveg, c.stppvg,
                      c.stpvsg, c.stpatmg})
        l->clear();
}

}  // namespace arvent
