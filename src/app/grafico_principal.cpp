/*
 * Passes states, process paths and units from the session and the form to the chart widget, and
 * fills the read-out labels. A treatment's colour comes from its process definition and its legend
 * from the text of the process list. The last point read is remembered in °C and g/kg, so that a
 * change of units can write it again. The flag set by DesenhaBaseGraf is cleared only by
 * GradeApagada, not by emptying the chart.
 */
#include "app/grafico_principal.h"

#include <QComboBox>
#include <QMouseEvent>

#include "chart/GraficoPsicrometrico.h"
#include "psychro/pedidos.h"
#include "app/resultados.h"
#include "session/sessao.h"
#include "i18n/textos.h"
#include "ui_TFArvent.h"

namespace arvent {

void GraficoPrincipal::DesenhaBaseGraf() {
    ui_.Graf->DefinirEstilo(sessao_.config.estiloLegivel);
    ui_.Graf->DefinirUnidades(unidades_);
    ui_.Graf->DesenharGrade(sessao_.escala, sessao_.Patm, textos_.auxtbs, textos_.auxrm, textos_.auxppv);
    basedesenhada_ = true;
}

// Replots at once, unlike the drawing methods here. BaseDesenhada goes on answering true until
// GradeApagada is called.
void GraficoPrincipal::EsvaziarGrafico() {
    ui_.Graf->Esvaziar();
    ui_.Graf->replot();
}

void GraficoPrincipal::DesenhaPontoEstado(double UA, double TBS_, double UR, double H, double VE,
                                          double TBU, double TPO) {
    ui_.Graf->Adicionar(arvent::DesenhaPontoEstado(
        sessao_.escala, sessao_.Patm, sessao_.config.exibirtracospontoestado,
        sessao_.seca || ui_.RBPontoEstado->isChecked(), UA, TBS_, UR, H, VE, TBU, TPO));
}

void GraficoPrincipal::DesenhaPontoEstado2(double UA, double TBS_, int ponto) {
    const DefinicaoProcesso* processo = ProcessoEscolhido(ui_);
    const bool mistura = processo && processo->mistura;
    ui_.Graf->Adicionar(arvent::DesenhaPontoEstado2(
        UA, TBS_, RotuloPonto(ponto, mistura, textos_.auxmsgpest2.toStdString())));
}

namespace {
Cor CorDe(Processo processo) {
    const std::uint32_t c = DefinicaoDe(processo).cor;
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128 and 0.
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}
}  // namespace

void GraficoPrincipal::Caminho(Processo processo, std::vector<PontoSerie> pontos) {
    Serie s = CaminhoProcesso(CorDe(processo), std::move(pontos));
    // The entry is found by the process number stored as its data, not by its position, so the
    // list may be reordered. Where the process is not listed, the legend stays as CaminhoProcesso
    // left it.
    const int item = ui_.RBProc->findData(static_cast<int>(processo));
    if (item >= 0) s.legenda = ui_.RBProc->itemText(item).toStdString();
    ui_.Graf->Adicionar(s);
}

void GraficoPrincipal::Seta(Processo processo, std::vector<PontoSerie> caminho) {
    ui_.Graf->AdicionarSeta(CorDe(processo), std::move(caminho));
}

void GraficoPrincipal::Equipamento(Processo processo, const CalculoProcesso& r, const QString& rotuloAparelho,
                                   ModeloAr modelo) {
    DesenhoEquipamento d = DesenhaEquipamento(processo, r, CorDe(processo), rotuloAparelho.toStdString(), modelo);
    // The legend names the path once, not its continuation or the marker.
    const int item = ui_.RBProc->findData(static_cast<int>(processo));
    if (item >= 0 && !d.series.empty()) d.series.front().legenda = ui_.RBProc->itemText(item).toStdString();
    for (const Serie& s : d.series) ui_.Graf->Adicionar(s);
    // The arrow's points are moved out of `d`, so this stays the last use of it.
    Seta(processo, std::move(d.seta));
}

// ---- read-out ----

CelulasLeitura GraficoPrincipal::Celulas() const {
    const auto& u = ui_;
    return {u.sttbsg, u.sttbmg, u.sttpog, u.sturg, u.strmg, u.stpatmg, u.stpvsg, u.stppvg, u.steg, u.stveg};
}

void GraficoPrincipal::CalculaGraf(double T, double W) {
    lido_ = QPointF(T, W);
    arvent::CalculaGraf(Celulas(), T, W, sessao_.Patm, sessao_.modelo, unidades_);
}

void GraficoPrincipal::GrafMouseMove(QMouseEvent* e) {
    auto& u = ui_;
    // Remembered for each move, even where the read-out ends up empty; DefinirUnidades therefore
    // also looks at the label's text before writing the point again.
    lido_ = u.Graf->PixelParaGrafico(e->position());
    LeituraSobOMouse(Celulas(), *u.Graf, sessao_.escala, *e, sessao_.Patm, sessao_.modelo, unidades_);
    // OldX_ and OldY_ change only when the cross-hair is drawn, so with the box unchecked they
    // keep its last position.
    if (u.chkCruz->isChecked()) {
        OldX_ = e->position().toPoint().x();
        OldY_ = e->position().toPoint().y();
        u.Graf->DesenharCruz({OldX_, OldY_}, CrossHairColor_, CrossHairStyle_);
    }
}

void GraficoPrincipal::DefinirUnidades(SistemaUnidades s) {
    unidades_ = s;
    // An emptied read-out stays empty.
    if (lido_ && !ui_.sttbsg->text().isEmpty()) {
        // Emptied first: a point the read-out cannot show leaves no value in
        // the other units behind.
        for (QLabel* l : Celulas().EmOrdem()) l->clear();
        // The remembered point is never converted, so switching units back and forth adds no
        // rounding to it.
        arvent::CalculaGraf(Celulas(), lido_->x(), lido_->y(), sessao_.Patm, sessao_.modelo, unidades_);
    }
    // The chart keeps its °C and g/kg coordinates; what it shows is drawn
    // again in the new units (and an empty chart's next grid takes them).
    ui_.Graf->TrocarUnidades(s);
}

}  // namespace arvent
