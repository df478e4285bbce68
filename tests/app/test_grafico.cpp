// The chart of the main window, offscreen: drawing, clearing, the read-out
// under the mouse and picking points.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "principal.h"
#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "fixture.h"
#include "janela.h"
#include "chart/geometry/geometria.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "ui_TFArvent.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    QPoint Pixel(double T, double W) { return g()->GraficoParaPixel(T, W).toPoint(); }
    // Opens the equilibrium window from its button, runs `f` in it, leaves
    // it with "Voltar".
    void NoEquilibrio(const std::function<void(TFrmEqHigroscopico&)>& f) {
        w.HabilitarEquilibrio();
        bool visto = false;
        QTimer::singleShot(0, [&] {
            TFrmEqHigroscopico* e = w.FrmEqHigroscopico();
            QVERIFY(e->isVisible());
            f(*e);
            visto = true;
            e->ui()->btnvoltar->click();
        });
        u().RBEquilibrio->click();
        QVERIFY(visto);
        QVERIFY(!w.FrmEqHigroscopico()->isVisible());
    }
};

// Series a state-point drawing adds: the grid plus the point's own.
int SeriesEsperadas(const Sessao& w, bool tracos) {
    // The expected count comes from the same drawing functions, at the session's own scale and
    // pressure, so it follows the grid instead of a fixed number. A calculation must have run
    // first, since it uses w.Patm.
    const Estado s = TBSUR(25, 50, w.Patm);
    return static_cast<int>(GradeCompleta(w.escala, w.Patm).size() +
                            DesenhaPontoEstado(w.escala, w.Patm, tracos, true, s.UA, s.TBS, s.UR,
                                               s.E, s.VE, s.TBU, s.TPO)
                                .size());
}

}  // namespace

class TesteGrafico : public QObject {
    Q_OBJECT
private slots:
    void desenharPontoComEGuias() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.g()->NumeroSeries(), SeriesEsperadas(j.sessao, true));
        QVERIFY(j.w.grafico().BaseDesenhada());
        QCOMPARE(j.g()->xAxis->range().lower, 10.0);
        QCOMPARE(j.g()->yAxis2->range().upper, 35.0);
        QCOMPARE(j.g()->yAxis->range().upper, PressaoVapor(0.035, 101.325));
        QCOMPARE(j.g()->xAxis->label(), j.w.textos().auxtbs);
        QCOMPARE(j.g()->yAxis2->label(), j.w.textos().auxrm);
        // A second drawing empties the chart first.
        j.u().btnDesenhar->click();
        QCOMPARE(j.g()->NumeroSeries(), SeriesEsperadas(j.sessao, true));
        // Guide lines off: only the red curve and the marker beside the grid.
        j.sessao.config.exibirtracospontoestado = false;
        j.u().btnDesenhar->click();
        QCOMPARE(j.g()->NumeroSeries(), SeriesEsperadas(j.sessao, false));
        QCOMPARE(SeriesEsperadas(j.sessao, false),
                 static_cast<int>(GradeCompleta(j.sessao.escala, j.sessao.Patm).size()) + 2);
    }

    void eixosMapeiamRazaoEPressao() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        // The right axis's W and the left axis's partial pressure sit at one height.
        const double y = j.g()->yAxis2->coordToPixel(20);
        // Goes from W to a pixel height and back through the other axis. Since both scales are
        // linear, W = 20 of 35 must read as 20/35 of ppmax, about 57 % of the axis.
        const double pp = j.g()->yAxis->pixelToCoord(y);
        const double ppmin = 0, ppmax = PressaoVapor(0.035, 101.325);
        QVERIFY(qAbs(pp - (ppmin + 20 * (ppmax - ppmin) / 35)) < 1e-9);
    }

    void leituraSobOMouse() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        const QPoint px = j.Pixel(30, 10);
        const QPointF pos = j.g()->PixelParaGrafico(px);
        QTest::mouseMove(j.g(), px);
        // Calculated from the position of the rounded pixel, not from 30 and 10, because the
        // window sees only that pixel.
        const auto s = arvent::CalculaGraf(pos.x(), pos.y(), 101.325);
        QVERIFY(s.has_value());
        QCOMPARE(j.u().sttbsg->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        QCOMPARE(j.u().sturg->text(), QString::fromStdString(FormataFixo(s->UR * 100, 2)));
        QCOMPARE(j.u().stveg->text(), QString::fromStdString(FormataFixo(s->VE, 3)));
        QCOMPARE(j.u().stpatmg->text(), QString("101,325"));
        // Above saturation the panel keeps its values; outside the ranges it empties.
        QTest::mouseMove(j.g(), j.Pixel(12, 30));
        // Still the figure of the first position: had the panel followed the mouse it would read
        // about 12.
        QCOMPARE(j.u().sttbsg->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        // 5 °C lies left of the axis, which starts at 10.
        QTest::mouseMove(j.g(), j.Pixel(5, 10));
        QVERIFY(j.u().sttbsg->text().isEmpty());
        QVERIFY(j.u().stpatmg->text().isEmpty());
    }

    void clicarColocaPontosNumerados() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        const int antes = j.g()->NumeroSeries();
        const QPoint px = j.Pixel(40, 8);
        const QPointF pos = j.g()->PixelParaGrafico(px);
        QTest::mouseClick(j.g(), Qt::LeftButton, {}, px);
        QTRY_COMPARE(j.sessao.pto(), 2);
        QCOMPARE(j.g()->NumeroSeries(), antes + 1);
        const auto s = EstadoClicado(pos.x(), pos.y(), 101.325);
        QVERIFY(s.has_value());
        QCOMPARE(j.u().SGRel->item(1, 2)->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        QCOMPARE(j.u().SGRel->item(4, 2)->text(), QString::fromStdString(FormataFixo(s->UR * 100, 2)));
        QCOMPARE(j.u().EPROP0->text(), QString::fromStdString(FormataFixo(s->TBU, 2)));
        QCOMPARE(j.g()->Rotulos(), std::vector<QString>{"2"});
        // Above saturation nothing is placed.
        QTest::mouseClick(j.g(), Qt::LeftButton, {}, j.Pixel(12, 30));
        EsperarDuploClique();
        QCOMPARE(j.sessao.pto(), 2);
        QCOMPARE(j.g()->NumeroSeries(), antes + 1);
    }

    void limparReiniciaANumeracao() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        j.u().blimpar->click();
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QVERIFY(!j.w.grafico().BaseDesenhada());
        QVERIFY(!j.u().btnpontos->isEnabled());
        QVERIFY(j.u().LETBS->text().isEmpty());
        for (double T : {30.0, 35.0, 40.0}) QTest::mouseClick(j.g(), Qt::LeftButton, {}, j.Pixel(T, 8));
        QTRY_COMPARE(j.sessao.pto(), 4);
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"2", "3", "4"}));
        QCOMPARE(j.u().SGRel->columnCount(), 5);
    }

    void cruzSegueOMouse() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        j.u().chkCruz->setChecked(true);
        QTest::mouseMove(j.g(), j.Pixel(30, 10));
        // The cross is checked through the x pixel it remembers, which needs no look at the
        // painted image.
        QCOMPARE(j.w.grafico().OldX(), j.Pixel(30, 10).x());
    }

    // The equilibrium window, opened and left, leaves the main chart as it
    // was: the next state point gets its grid, its axis titles and its
    // pressure, whatever the other chart was drawn at.
    void equilibrioNaoDeixaEstadoNoGraficoPrincipal() {
        PastaPrograma p;
        Janela j(p);
        // Air that exists at 3000 m all along the curves.
        j.sessao.config.auxtempmax = 50;
        j.NoEquilibrio([&](TFrmEqHigroscopico&) { QVERIFY(j.sessao.seca); });
        QVERIFY(!j.sessao.seca);
        j.Desenhar25e50();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.g()->NumeroSeries(), SeriesEsperadas(j.sessao, true));
        QVERIFY(j.w.grafico().BaseDesenhada());
        QCOMPARE(j.g()->xAxis->label(), j.w.textos().auxtbs);
        QCOMPARE(j.g()->yAxis2->label(), j.w.textos().auxrm);
        QCOMPARE(j.g()->yAxis->label(), j.w.textos().auxppv);
        QCOMPARE(j.u().SGRel->columnCount(), 2);
        QCOMPARE(j.u().SGRel->item(1, 1)->text(), QString("25,00"));

        // A curve drawn at another altitude keeps its pressure to itself.
        j.u().LEAlt->setText("3000");
        const QString patmEquilibrio = QString::fromStdString(FormataFixo(100.9652 - 0.01064 * 3000, 3));
        const auto lerEquilibrio = [&](TFrmEqHigroscopico& e) {
            QCoreApplication::processEvents();
            // Straight to the chart: the pointer of the offscreen screen
            // finds the main window beneath the dialog.
            const QPointF px = e.ui()->Graf->GraficoParaPixel(25, 10);
            QMouseEvent mover(QEvent::MouseMove, px, e.ui()->Graf->mapToGlobal(px), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(e.ui()->Graf, &mover);
            QCOMPARE(e.ui()->stpatmg->text(), patmEquilibrio);
        };
        j.NoEquilibrio([&](TFrmEqHigroscopico& e) {
            e.ui()->btnDesenhar->click();
            lerEquilibrio(e);
        });
        QVERIFY(j.io.mensagens.isEmpty());
        QCOMPARE(j.sessao.Patm, 101.325);
        QTest::mouseMove(j.g(), j.Pixel(40, 8));
        QCOMPARE(j.u().stpatmg->text(), QString("101,325"));
        QTest::mouseClick(j.g(), Qt::LeftButton, {}, j.Pixel(40, 8));
        QTRY_COMPARE(j.sessao.pto(), 2);
        QCOMPARE(j.u().SGRel->item(6, 2)->text(), QString("101,325"));

        // And the main window's calculation does not change what the
        // equilibrium chart reads under the mouse.
        j.u().LEAlt->setText("0");
        j.u().btnCalcular->click();
        j.NoEquilibrio(lerEquilibrio);
    }

    void salvarFigura_data() {
        // Each row gives the name typed, the first bytes the file must have, the type picked and
        // the name the file must end up with.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("assinatura");
        QTest::addColumn<QString>("tipo");      // chosen in the dialog
        QTest::addColumn<QString>("gravado");
        QTest::newRow("bmp") << "carta.bmp" << QByteArray("BM") << "" << "carta.bmp";
        // The escape \x89 ends before the P, which is no hex digit, so these are the four bytes
        // that open every PNG file.
        QTest::newRow("png") << "carta.png" << QByteArray("\x89PNG") << "" << "carta.png";
        QTest::newRow("sem extensao") << "carta" << QByteArray("BM") << "" << "carta.bmp";
        QTest::newRow("sem extensao, tipo PNG") << "carta" << QByteArray("\x89PNG") << "PNG (*.png)" << "carta.png";
        QTest::newRow("sem extensao, tipo BMP") << "carta" << QByteArray("BM") << "Bitmaps (*.bmp)" << "carta.bmp";
        // A typed extension is the user's last word.
        QTest::newRow("bmp digitado, tipo PNG") << "carta.bmp" << QByteArray("BM") << "PNG (*.png)" << "carta.bmp";
    }
    void salvarFigura() {
        QFETCH(QString, nome);
        QFETCH(QByteArray, assinatura);
        QFETCH(QString, tipo);
        QFETCH(QString, gravado);
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        // The dialog's answers are set before the click, because the click runs the whole save.
        j.io.respostaSalvar = p.Arquivo(nome);
        j.io.filtroEscolhido = tipo;
        j.u().btnSalvar->click();
        // Looks at the content as well as the name, since a PNG image stored as carta.bmp would
        // pass a check of the name alone.
        QVERIFY(p.Ler(gravado).startsWith(assinatura));
        QVERIFY(j.io.erros.isEmpty());
        // A folder that does not exist cannot take the file: the error is reported.
        j.io.respostaSalvar = p.Arquivo("nao/existe/carta.png");
        j.u().btnSalvar->click();
        // One error in total, as the list was still empty after the successful save.
        QCOMPARE(j.io.erros.size(), 1);
    }
};

ARVENT_QTEST_MAIN(TesteGrafico)
#include "test_grafico.moc"
