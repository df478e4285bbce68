// The main window's chart: drawing, clearing, the read-out under the mouse,
// picking points.
#include <QComboBox>
#include <QMouseEvent>

#include "chart/GraficoPsicrometrico.h"
#include "chart/LeituraGrafico.h"
#include "app/TFArvent.h"
#include "chart/geometry/geometria.h"
#include "common/interacao.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "ui_TFArvent.h"

namespace arvent {

void TFArvent::btnDesenharClick() {
    Acao([this] { Calcula(true); });
    // What was drawn before a fault stays on the chart; a zoomed view
    // returns to the scale.
    ui_->Graf->VoltarEscala();
    ui_->Graf->replot();
}

void TFArvent::blimparClick() {
    auto& u = *ui_;
    grafico_.GradeApagada();
    u.Graf->Esvaziar();
    sessao_.RecomecaPontos();
    u.btnpontos->setEnabled(false);
    sessao_.RecomecaCadeia();  // the list lands on item 0: no mixing to leave any more
    RecomecaLegendaEquilibrio();
    u.LCondensa->hide();
    u.LNeblina->hide();
    resultados_.EsqueceCargas();
    if (u.RBProcessos->isChecked()) {
        {
            const QSignalBlocker b(u.RBProc);
            u.RBProc->setCurrentIndex(0);
        }
        for (QLineEdit* e : {u.LETBS, u.EPROP2, u.LETBS2}) AbreCampo(e, true);
        for (QLineEdit* e : {u.EPROP4, u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
            AbreCampo(e, false);
        u.RBProc->setFocus();
    } else {
        u.RBPontoEstado->setChecked(true);
        for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2}) AbreCampo(e, true);
        // Its colour is left as it was.
        u.LETBS2->setEnabled(true);
        u.LETBS2->setReadOnly(false);
    }
    u.panelponto2->setVisible(u.RBProcessos->isChecked());
    const DefinicaoProcesso* processo = ProcessoEscolhido(u);
    u.PanelPonto3->setVisible(processo && processo->mistura);
    // The item the list landed on takes its inlet's air flow, as when picked.
    if (processo && !processo->mistura) AbreCampo(u.EPROP4, true);
    leEntalpia_->clear();
    leVolume_->clear();
    AplicaPar();
    resultados_.CabecalhoColuna(0, 1);
    for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3, u.EPROP4, u.LETBS2,
                         u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2, u.EPROP4_2})
        e->clear();
    for (QLabel* l : {u.stpressaoatmp1, u.stpvsatp1, u.stparcialvpp1, u.stentalpiap1, u.stvep1,
                      u.stpressaoatmp2, u.stpvsatp2, u.stparcialvpp2, u.stentalpiap2, u.stvep2,
                      u.LETBS3, u.EPROP0_3, u.EPROP1_3, u.EPROP2_3, u.EPROP3_3, u.EPROP4_3,
                      u.stpressaoatmp3, u.stpvsatp3, u.stparcialvpp3, u.stentalpiap3, u.stvep3})
        l->clear();
    u.Graf->replot();
}

void TFArvent::GrafMouseDown(const QPointF& p) {
    try {
        const auto s = EstadoClicado(p.x(), p.y(), sessao_.Patm, sessao_.modelo);
        if (!s) return;
        const int ponto = sessao_.PontoClicado();
        resultados_.MostraResultados4(s->UR, s->PVS, s->PV, p.y(), s->VE, s->TPO, s->TBU, p.x(), s->E, 0, ponto,
                          true, false);
        EscreveCamposDoPar(*s);
        grafico_.DesenhaPontoEstado2(p.y() / 1000, p.x(), ponto);
        ui_->Graf->replot();
    } catch (...) {
        // A failed pick places nothing and says nothing.
    }
}

}  // namespace arvent
