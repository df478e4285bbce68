// Not a test: draws 25 °C / 50 % in both chart styles and saves the main
// window at its design size and at full-HD size, for the manual, in the
// interface language given (pt, en or es; Portuguese when omitted). Lists
// the buttons' accelerator letters on the standard output, for the manual's
// keyboard table.
//   QT_QPA_PLATFORM=offscreen build/capturas_estilos manual/
//   QT_QPA_PLATFORM=offscreen build/capturas_estilos manual/en en
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstdio>

#include "janela.h"

using namespace arvent;
using namespace arvent::teste;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/" : QStringLiteral("./");
    const QString idioma = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("pt");
    if (idioma != "pt" && idioma != "en" && idioma != "es") {
        qWarning("idioma desconhecido: %s (pt, en ou es)", qPrintable(idioma));
        return 2;
    }
    for (bool legivel : {false, true}) {
        PastaPrograma p;
        JanelaPrincipal j(p);
        // The language buttons are how the user switches: the captions,
        // hints and chart labels all follow them.
        if (idioma == "en") j.u().RBIngles->click();
        if (idioma == "es") j.u().RBEspanhol->click();
        if (!legivel)
            for (const QAbstractButton* b : j.w.findChildren<QAbstractButton*>()) {
                const QChar letra = Acelerador(b->text());
                if (!letra.isNull())
                    printf("Alt+%s\t%s\n", qPrintable(QString(letra.toUpper())), qPrintable(Legenda(b)));
            }
        j.sessao.config.estiloLegivel = legivel;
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
