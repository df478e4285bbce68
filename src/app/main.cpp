#include <QApplication>
#include <QDir>
#include <QLocale>

#include "TFArvent.h"
#include "interacao.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every number the program reads or writes uses the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setApplicationName(QStringLiteral("Arvent"));
    QApplication::setApplicationDisplayName(QStringLiteral("Arvent"));
    arvent::InteracaoPadrao interacao;
    arvent::Sessao sessao;
    arvent::TFArvent FArvent(QDir(QApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'),
                             sessao, interacao);
    // The equilibrium window, on request only.
    if (arvent::PedeEquilibrio(QCoreApplication::arguments())) FArvent.HabilitarEquilibrio();
    FArvent.show();
    return QApplication::exec();
}
