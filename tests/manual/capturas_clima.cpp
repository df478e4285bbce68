// Remakes the manuals' pictures of the "Clima" window from the real main
// window: the Clima button clicked, a made-up station year analysed for
// maize at 13 % and 25 °C, and each of the window's tabs grabbed.
//
//   cmake --build build --target capturas_clima
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/capturas_clima manual pt en es
//
// Folders as capturas_manual writes them ("pt" into the manual folder
// itself, "en" and "es" into subfolders).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/TFArvent.h"
#include "app/clima/TFClima.h"
#include "common/interacao.h"
#include "estacao_clima.h"
#include "fixture.h"
#include "ui_TFArvent.h"
#include "ui_TFClima.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

int falhas = 0;

void Falha(const QString& o_que) {
    std::fprintf(stderr, "capturas_clima: %s\n", qPrintable(o_que));
    ++falhas;
}

void Gravar(const QPixmap& px, const QString& arquivo) {
    if (px.isNull() || !px.save(arquivo, "PNG")) Falha("cannot write " + arquivo);
    else std::printf("%s %dx%d\n", qPrintable(arquivo), px.width(), px.height());
}

void Capturar(const QString& pasta, int idioma) {
    QDir().mkpath(pasta);
    PastaPrograma p;
    p.Escrever("INMET_CO_DF_A999_TESTE_01-01-2026_A_31-12-2026.CSV", Estacao(8760));
    InteracaoGravada io;
    Sessao sessao;
    TFArvent w(p.caminho(), sessao, io);
    w.resize(1014, 566);
    w.show();
    QApplication::processEvents();
    QRadioButton* b[] = {w.ui()->RBBrasil, w.ui()->RBIngles, w.ui()->RBEspanhol};
    b[idioma]->click();
    QApplication::processEvents();
    bool visto = false;
    QTimer t;
    QElapsedTimer desde;
    desde.start();
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TFClima*>(QApplication::activeModalWidget());
        if (!d) {
            if (desde.elapsed() > 30000 && QApplication::activeModalWidget()) QApplication::activeModalWidget()->close();
            return;
        }
        if (visto) return;
        visto = true;
        auto& u = *d->ui();
        d->resize(1400, 780);
        u.CBeq->setCurrentIndex(u.CBeq->findText(QString::fromUtf8("Henderson modificada")));
        u.CBProd->setCurrentIndex(u.CBProd->findData("Milho"));
        u.LEUmidade->setText("13");
        u.LETgrao->setText("25");
        u.LEVazao->setText("0,1");
        u.LEArquivo->setText(p.Arquivo("INMET_CO_DF_A999_TESTE_01-01-2026_A_31-12-2026.CSV"));
        if (!d->Analisar()) Falha("the analysis did not show");
        const char* nomes[] = {"clima_resumo.png", "clima_matriz.png", "clima_grafico.png"};
        for (int i = 0; i < 3; ++i) {
            u.TabClima->setCurrentIndex(i);
            QApplication::processEvents();
            if (i == 2) {
                // The read-out as the mouse over the chart leaves it.
                d->CalculaGraf(18, 10);
                QApplication::processEvents();
            }
            Gravar(d->grab(), pasta + "/" + nomes[i]);
        }
        d->close();
    });
    t.start(50);
    w.btnClimaClick();
    if (!visto) Falha("the Clima window did not open");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setApplicationName(QStringLiteral("Arvent"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: capturas_clima MANUAL_FOLDER (pt|en|es)...\n");
        return 2;
    }
    for (const QString& a : args.mid(1)) {
        if (a == "pt") Capturar(args.first(), 0);
        else if (a == "en") Capturar(args.first() + "/en", 1);
        else if (a == "es") Capturar(args.first() + "/es", 2);
        else {
            std::fprintf(stderr, "capturas_clima: unknown language %s\n", qPrintable(a));
            return 2;
        }
    }
    return falhas == 0 ? 0 : 1;
}
