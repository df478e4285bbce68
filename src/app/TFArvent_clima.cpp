// The main window's side of the weather analysis: the "Clima" button, and
// the window it opens, made on first use.
#include <QBoxLayout>
#include <QPushButton>

#include "app/TFArvent.h"
#include "app/clima/TFClima.h"
#include "ui_TFArvent.h"

namespace arvent {

void TFArvent::InstalarClima() {
    auto& u = *ui_;
    // Among the window's buttons, before "Sair", styled as they are.
    btnClima_ = new QPushButton(QStringLiteral("Clima"), u.btnSair->parentWidget());
    btnClima_->setObjectName(QStringLiteral("btnClima"));
    btnClima_->setFlat(u.btnSair->isFlat());
    btnClima_->setFont(u.btnSair->font());
    btnClima_->setCursor(u.btnSair->cursor());
    btnClima_->setSizePolicy(u.btnSair->sizePolicy());
    btnClima_->setMinimumSize(u.btnSair->minimumSize());
    btnClima_->setAutoDefault(false);
    btnClima_->style()->unpolish(btnClima_);
    btnClima_->style()->polish(btnClima_);
    u.layBotoes->insertWidget(u.layBotoes->indexOf(u.btnSair), btnClima_);
    connect(btnClima_, &QPushButton::clicked, this, &TFArvent::btnClimaClick);
}

void TFArvent::btnClimaClick() {
    if (!FrmClima_) FrmClima_ = new TFClima(sessao_, *contexto_, this);
    FrmClima_->exec();
}

}  // namespace arvent
