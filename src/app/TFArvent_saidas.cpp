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
#include "comum/interacao.h"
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
    auto* imprimir = new QShortcut(QKeySequence::Print, this);
    connect(imprimir, &QShortcut::activated, this, &TFArvent::btnImprimirClick);
    // A click on the chart gives it the focus; Ctrl+C there copies the picture.
    u.Graf->setFocusPolicy(Qt::ClickFocus);
    auto* copiar = new QShortcut(QKeySequence::Copy, u.Graf);
    copiar->setContext(Qt::WidgetShortcut);
    connect(copiar, &QShortcut::activated, this, &TFArvent::CopiarGrafico);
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
