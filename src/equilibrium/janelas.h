// Small helpers the three windows share.
#pragma once

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace arvent {

// A window larger than the screen is brought within it, title bar included,
// as far as its controls allow.
inline void CentralizarNaTela(QWidget* w) {
    if (const QScreen* s = w->screen()) {
        const QRect tela = s->availableGeometry();
        QSize moldura = w->frameGeometry().size() - w->size();  // empty until first shown
        moldura.setHeight(std::max(moldura.height(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight)));
        w->resize(w->size().boundedTo(tela.size() - moldura).expandedTo(w->minimumSizeHint()));
        w->move(tela.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

// The registries' menu bar: one "&Voltar" item that closes the window.
inline void MenuVoltar(QDialog* janela, QAction* voltar) {
    auto* menu = new QMenuBar(janela);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(voltar);
    janela->layout()->setMenuBar(menu);
    QObject::connect(voltar, &QAction::triggered, janela, &QDialog::reject);
}

// A registry on a database that cannot take a change says so on top from
// the start, rather than refusing after everything was typed.
inline void NotaSomenteLeitura(QDialog* janela, bool somenteLeitura, const QString& nota) {
    auto* l = janela->findChild<QLabel*>(QStringLiteral("lblsomenteleitura"));
    if (!l) {
        l = new QLabel(janela);
        l->setObjectName(QStringLiteral("lblsomenteleitura"));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        static_cast<QBoxLayout*>(janela->layout())->insertWidget(0, l);
    }
    l->setText(nota);
    l->setVisible(somenteLeitura);
}

}  // namespace arvent
