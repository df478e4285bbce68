// The chart's print entry and clipboard copy.
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "chart/escala_ini.h"
#include "i18n/mensagens.h"
#include "common/interacao.h"
#include "ui_TFArvent.h"

namespace arvent {

namespace {
// The box layout that holds `w` directly, searched through nested layouts.
QBoxLayout* LayoutDe(QLayout* l, QWidget* w) {
    if (!l) return nullptr;
    if (auto* b = qobject_cast<QBoxLayout*>(l); b && b->indexOf(w) >= 0) return b;
    for (int i = 0; i < l->count(); ++i)
        if (QBoxLayout* r = LayoutDe(l->itemAt(i)->layout(), w)) return r;
    return nullptr;
}
}  // namespace

void TFArvent::InstalarSaidas() {
    auto& u = *ui_;
    // Beside "Escala", styled as the other chart buttons.
    btnImprimir_ = new QPushButton(QStringLiteral("Imprimir..."), u.btnEscala->parentWidget());
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir_->setFlat(u.btnEscala->isFlat());
    btnImprimir_->setFont(u.btnEscala->font());
    btnImprimir_->setCursor(u.btnEscala->cursor());
    btnImprimir_->setSizePolicy(u.btnEscala->sizePolicy());
    btnImprimir_->setMinimumSize(u.btnEscala->minimumSize());
    // The style sheet picks flat buttons by property: polish again.
    btnImprimir_->style()->unpolish(btnImprimir_);
    btnImprimir_->style()->polish(btnImprimir_);
    if (QBoxLayout* l = LayoutDe(u.btnEscala->parentWidget()->layout(), u.btnEscala))
        l->insertWidget(l->indexOf(u.btnEscala) + 1, btnImprimir_);
    connect(btnImprimir_, &QPushButton::clicked, this, &TFArvent::btnImprimirClick);
    // "Legível", a button that stays down while the readable style is on.
    btnLegivel_ = new QPushButton(QString::fromUtf8("Legível"), u.btnEscala->parentWidget());
    btnLegivel_->setObjectName(QStringLiteral("btnLegivel"));
    btnLegivel_->setCheckable(true);
    btnLegivel_->setFlat(u.btnEscala->isFlat());
    btnLegivel_->setFont(u.btnEscala->font());
    btnLegivel_->setCursor(u.btnEscala->cursor());
    btnLegivel_->setSizePolicy(u.btnEscala->sizePolicy());
    btnLegivel_->setMinimumSize(u.btnEscala->minimumSize());
    btnLegivel_->style()->unpolish(btnLegivel_);
    btnLegivel_->style()->polish(btnLegivel_);
    if (QBoxLayout* l = LayoutDe(u.btnEscala->parentWidget()->layout(), btnImprimir_))
        l->insertWidget(l->indexOf(btnImprimir_) + 1, btnLegivel_);
    connect(btnLegivel_, &QPushButton::toggled, this, &TFArvent::btnLegivelClick);
    auto* imprimir = new QShortcut(QKeySequence::Print, this);
    connect(imprimir, &QShortcut::activated, this, &TFArvent::btnImprimirClick);
    // A click on the chart gives it the focus; Ctrl+C there copies the picture.
    u.Graf->setFocusPolicy(Qt::ClickFocus);
    auto* copiar = new QShortcut(QKeySequence::Copy, u.Graf);
    copiar->setContext(Qt::WidgetShortcut);
    connect(copiar, &QShortcut::activated, this, &TFArvent::CopiarGrafico);
}

void TFArvent::MostrarEstilo() {
    const QSignalBlocker b(btnLegivel_);
    btnLegivel_->setChecked(sessao_.config.estiloLegivel);
}

void TFArvent::btnLegivelClick(bool legivel) {
    if (legivel == sessao_.config.estiloLegivel) return;
    try {
        GravarEstilo(arqescala_, sessao_.config, legivel);
    } catch (const std::exception& e) {
        // As in the scale dialog: not written, not changed.
        interacao_.ErroGeral(this, TextoDaFalha(textos_, e));
        MostrarEstilo();
        return;
    }
    sessao_.config.estiloLegivel = legivel;
    ui_->Graf->TrocarEstilo(legivel);
}

void TFArvent::ImprimirGrafico(QPrinter& impressora) { ui_->Graf->Imprimir(impressora); }

void TFArvent::btnImprimirClick() {
    // At the screen's resolution the chart's fonts keep their proportions;
    // lines and texts stay vectors on the page.
    QPrinter impressora(QPrinter::ScreenResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    interacao_.Imprimir(this, impressora, [this](QPrinter& p) { ImprimirGrafico(p); });
}

void TFArvent::CopiarGrafico() { QApplication::clipboard()->setImage(ui_->Graf->toPixmap().toImage()); }

}  // namespace arvent
