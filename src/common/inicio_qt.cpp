/*
 * Sets process-wide startup state; the default QLocale reaches only QLocale objects
 * default-constructed afterwards.
 */
#include <QCoreApplication>
#include <QLocale>

#include "common/inicio.h"

namespace arvent {

void IniciaAplicacao() {
    NumerosIndependentesDoLocale();
    QCoreApplication::setApplicationName(QStringLiteral("Arvent"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

}  // namespace arvent
