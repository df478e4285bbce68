// The window tests start as the program does: Qt's application object, then
// the program's own start-up, so that they run under the user's locale the
// way the window does.
#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

#include "common/inicio.h"

#define ARVENT_QTEST_MAIN(Classe)                     \
    int main(int argc, char** argv) {                 \
        QApplication app(argc, argv);                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);      \
        arvent::IniciaAplicacao();                    \
        /* never the user's own settings folder */    \
        QStandardPaths::setTestModeEnabled(true);     \
        Classe teste;                                 \
        QTEST_SET_MAIN_SOURCE_PATH                    \
        return QTest::qExec(&teste, argc, argv);      \
    }
