// Small helpers the three windows share.
#pragma once

#include <QAction>
#include <QDialog>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace arvent {

inline void CentralizarNaTela(QWidget* w) {
    if (const QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

// The registries' menu bar: one "&Voltar" item that closes the window.
inline void MenuVoltar(QDialog* janela, QAction* voltar) {
    auto* menu = new QMenuBar(janela);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(voltar);
    janela->layout()->setMenuBar(menu);
    QObject::connect(voltar, &QAction::triggered, janela, &QDialog::reject);
}

}  // namespace arvent
