// Small helpers the three windows share.
#pragma once

#include <QScreen>
#include <QWidget>

namespace arvent {

inline void CentralizarNaTela(QWidget* w) {
    if (const QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace arvent
