#pragma once
#include <QPixmap>
namespace arvent {
// Small flags beside the language buttons, painted rather than shipped.
QPixmap BandeiraBrasil(QSize tamanho);
QPixmap BandeiraReinoUnido(QSize tamanho);
QPixmap BandeiraEspanha(QSize tamanho);
}  // namespace arvent
