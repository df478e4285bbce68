/*
 * Paints three flags as pixmaps of the size asked for. The public functions each hand Bandeira a
 * lambda, which gets a painter and an enlarged rectangle; Bandeira then adds the frame and scales
 * the result down. Shapes are measured as fractions of the rectangle and painted back to front, so
 * the order of the calls decides what stays visible.
 */
#include "app/bandeiras.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace arvent {

namespace {

template <class Pintar>
QPixmap Bandeira(QSize t, Pintar pintar) {
    // Drawn at 4x and scaled down for smooth edges at 24x16.
    const QSize grande = t * 4;
    QPixmap p(grande);
    // A new QPixmap has undefined content, so it is filled before anything is painted.
    p.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is read for scaling.
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        pintar(g, QRectF(QPointF(0, 0), QSizeF(grande)));
        // A pen 4 wide becomes about 1 pixel after scaling. The 2 pixel inset is half the pen, so
        // the whole stroke stays inside.
        g.setPen(QPen(QColor(90, 90, 90), 4));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(QPointF(0, 0), QSizeF(grande)).adjusted(2, 2, -2, -2));
    }
    return p.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QPixmap BandeiraBrasil(QSize t) {
    return Bandeira(t, [](QPainter& g, QRectF r) {
        g.fillRect(r, QColor(0, 156, 59));
        const double w = r.width(), h = r.height();
        QPolygonF losango({{w * 0.08, h / 2}, {w / 2, h * 0.1}, {w * 0.92, h / 2}, {w / 2, h * 0.9}});
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 223, 0));
        g.drawPolygon(losango);
        g.setBrush(QColor(0, 39, 118));
        g.drawEllipse(QPointF(w / 2, h / 2), h * 0.24, h * 0.24);
        g.setPen(QPen(Qt::white, h * 0.05));
        g.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree: this starts at 35° and sweeps 110°
        // counter-clockwise to 145°, the top of the ellipse.
        g.drawArc(QRectF(w / 2 - h * 0.3, h / 2 - h * 0.12, h * 0.6, h * 0.5), 35 * 16, 110 * 16);
    });
}

QPixmap BandeiraReinoUnido(QSize t) {
    return Bandeira(t, [](QPainter& g, QRectF r) {
        const QColor azul(1, 33, 105), vermelho(200, 16, 46);
        g.fillRect(r, azul);
        const double w = r.width(), h = r.height();
        g.setPen(QPen(Qt::white, h * 0.2));
        g.drawLine(QPointF(0, 0), QPointF(w, h));
        g.drawLine(QPointF(w, 0), QPointF(0, h));
        g.setPen(QPen(vermelho, h * 0.07));
        g.drawLine(QPointF(0, 0), QPointF(w, h));
        g.drawLine(QPointF(w, 0), QPointF(0, h));
        g.setPen(Qt::NoPen);
        g.setBrush(Qt::white);
        // Covers the diagonals where they cross. The red bars reach 0.10 h from the centre and the
        // white ones 0.17 h, leaving a white edge of 0.07 h.
        g.drawRect(QRectF(w / 2 - h * 0.17, 0, h * 0.34, h));
        g.drawRect(QRectF(0, h / 2 - h * 0.17, w, h * 0.34));
        g.setBrush(vermelho);
        g.drawRect(QRectF(w / 2 - h * 0.1, 0, h * 0.2, h));
        g.drawRect(QRectF(0, h / 2 - h * 0.1, w, h * 0.2));
    });
}

QPixmap BandeiraEspanha(QSize t) {
    return Bandeira(t, [](QPainter& g, QRectF r) {
        const double h = r.height();
        g.fillRect(r, QColor(170, 21, 27));
        // The middle half: with h = 64 the band runs from 16 to 48.
        g.fillRect(QRectF(0, h / 4, r.width(), h / 2), QColor(241, 191, 0));
    });
}

}  // namespace arvent
