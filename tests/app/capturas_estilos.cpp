// Not a test: draws 25 °C / 50 % in both chart styles and saves the main
// window at its design size and at full-HD size, for the manual.
//   QT_QPA_PLATFORM=offscreen build/capturas_estilos manual/
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "janela.h"

using namespace arvent;
using namespace arvent::teste;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/" : QStringLiteral("./");
    for (bool legivel : {false, true}) {
        PastaPrograma p;
        JanelaPrincipal j(p);
        j.w.config.estiloLegivel = legivel;
        j.Digitar(j.u().LETBS, "25");
        j.Digitar(j.u().EPROP2, "50");
        j.u().btnDesenhar->click();
        const QString nome = legivel ? "legivel" : "classico";
        QApplication::processEvents();
        j.w.grab().save(destino + "estilo_" + nome + ".png");
        j.w.resize(1920, 1080);
        QApplication::processEvents();
        j.w.ui()->Graf->replot();
        j.w.grab().save(destino + "estilo_" + nome + "_tela_cheia.png");
    }
    return 0;
}
