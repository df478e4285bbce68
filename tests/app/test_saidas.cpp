// The chart styles, zoom and pan, print, clipboard and the report as text,
// in the main window offscreen.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <set>

#include "principal.h"
#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "chart/TFrmEscala.h"
#include "fixture.h"
#include "chart/geometry/geometria.h"
#include "janela.h"
#include "base/numeros.h"
#include "psychro/psicrometria.h"
#include "ui_TFPontos.h"
#include "ui_TFrmEscala.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

struct Janela : JanelaPrincipal {
    explicit Janela(const PastaPrograma& p) : JanelaPrincipal(p) {
        // Shortcuts reach the active window only.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    void Desenhar25e50() {
        Digitar(u().LETBS, "25");
        Digitar(u().EPROP2, "50");
        u().btnDesenhar->click();
    }
    QPoint Pixel(double T, double W) { return g()->GraficoParaPixel(T, W).toPoint(); }
    void Roda(const QPoint& px, int passos) {
        QWheelEvent e(px, g()->mapToGlobal(px), QPoint(), QPoint(0, 120 * passos), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g(), &e);
    }
    // Runs `dentro` on the report window once it is open, then closes it.
    void NoRelatorio(const std::function<void(TFPontos&)>& dentro) {
        QTimer::singleShot(0, [dentro] {
            auto* d = qobject_cast<TFPontos*>(QApplication::activeModalWidget());
            QVERIFY(d);
            dentro(*d);
            d->close();
        });
        u().btnpontos->click();
    }
};

}  // namespace

class TesteSaidas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // The classic picture is what the chart has always drawn: a reference
    // made before the readable style existed, pixel for pixel.
    void estiloClassicoNaoMudou() {
        const double Patm = 101.325;
        ConfigEscala c{10, 100, 5, 0, 35, 1, 2, 10, 10, 15, true};
        const EscalaGrafico e = CalculaEscala(c, Patm);
        const Estado s = TBSUR(30, 40, Patm);
        GraficoPsicrometrico g;
        g.DesenharGrade(e, Patm, QStringLiteral("Temperatura de bulbo seco (ºC)"),
                        QStringLiteral("Razão de mistura (g/kg)"),
                        QStringLiteral("Pressão parcial de vapor (kPa)"));
        g.Adicionar(DesenhaPontoEstado(e, Patm, true, true, s.UA, s.TBS, s.UR, s.E, s.VE, s.TBU, s.TPO));
        const QImage feita = g.toPixmap(320, 200).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage referencia =
            QImage(QStringLiteral(ARVENT_SOURCE_DIR "/tests/chart/dados/classico_320x200.png"))
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!referencia.isNull());
        QCOMPARE(feita.size(), referencia.size());
        QVERIFY(feita == referencia);
    }

    // Chosen in the scale dialog, written as ESTILO after the eleven keys,
    // read back at the next start; the chart then draws white with labels.
    void estiloEscolhidoEGuardado() {
        PastaPrograma p;
        {
            Janela j(p);
            TFrmEscala* d = j.w.FrmEscala();
            QTimer::singleShot(0, d, [d] {
                QCOMPARE(d->ui()->cbestilolegivel->text(), QString::fromUtf8("Legível"));
                QVERIFY(!d->ui()->cbestilolegivel->isChecked());
                d->ui()->cbestilolegivel->setChecked(true);
                d->ui()->btnSalvar->click();
            });
            j.u().btnEscala->click();
            QVERIFY(j.sessao.config.estiloLegivel);
            const QStringList linhas = QString::fromUtf8(p.Ler("escala.ini")).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(linhas.size(), 13);
            QCOMPARE(linhas[11], QString("TRPTO=1"));
            QCOMPARE(linhas[12], QString("ESTILO=1"));
        }
        p.Escrever("arvent.ini", "[Idioma]\nID=1\nVERSAO=9.0\n");
        Janela j(p);
        QVERIFY(j.sessao.config.estiloLegivel);
        j.Desenhar25e50();
        QVERIFY(j.g()->Legivel());
        QCOMPARE(j.g()->toPixmap().toImage().pixelColor(2, 2), QColor(255, 255, 255));
        j.g()->replot();
        std::set<Familia> familias;
        for (const RotuloPosto& r : j.g()->RotulosPostos()) familias.insert(r.familia);
        QCOMPARE(familias.size(), size_t(4));
        // English dialog caption.
        TFrmEscala* d = j.w.FrmEscala();
        QTimer::singleShot(0, d, [d] {
            QCOMPARE(d->ui()->cbestilolegivel->text(), QString("Readable"));
            QVERIFY(d->ui()->cbestilolegivel->isChecked());
            d->ui()->cbestilolegivel->setChecked(false);
            d->ui()->btnSalvar->click();
        });
        j.u().btnEscala->click();
        j.Desenhar25e50();
        QVERIFY(!j.g()->Legivel());
        QVERIFY(j.g()->RotulosPostos().empty());
        QVERIFY(p.Ler("escala.ini").endsWith("ESTILO=0\n"));
    }

    // "Legível" beside the chart's buttons: a click redraws what the chart
    // shows in the other style, keeps the choice in escala.ini as the scale
    // dialog does (ESTILO alone: the other keys stay as the file has them),
    // and the button and the dialog always show the same choice.
    void botaoLegivelTrocaEGuardaOEstilo() {
        PastaPrograma p;
        {
            Janela j(p);
            auto* b = j.w.findChild<QPushButton*>("btnLegivel");
            QVERIFY(b);
            QVERIFY(b->isCheckable());
            QVERIFY(!b->isChecked());
            QCOMPARE(Legenda(b), QString::fromUtf8("Legível"));
            j.Desenhar25e50();
            QVERIFY(!j.g()->Legivel());
            QTest::mouseClick(j.g(), Qt::LeftButton, {}, j.Pixel(35, 12));  // point 2, labelled
            EsperarDuploClique();
            const std::vector<QString> rotulos = j.g()->Rotulos();
            QCOMPARE(rotulos, std::vector<QString>{"2"});
            b->click();
            QVERIFY(j.g()->Legivel());
            QCOMPARE(j.g()->toPixmap().toImage().pixelColor(2, 2), QColor(255, 255, 255));
            j.g()->replot();
            QVERIFY(!j.g()->RotulosPostos().empty());
            QCOMPARE(j.g()->Rotulos(), rotulos);  // the point is still there
            QVERIFY(j.sessao.config.estiloLegivel);
            QVERIFY(p.Ler("escala.ini").endsWith("ESTILO=1\n"));
            // The dialog opens with the button's choice; its own choice moves the button.
            TFrmEscala* d = j.w.FrmEscala();
            QTimer::singleShot(0, d, [d] {
                QVERIFY(d->ui()->cbestilolegivel->isChecked());
                d->ui()->cbestilolegivel->setChecked(false);
                d->ui()->btnSalvar->click();
            });
            j.u().btnEscala->click();
            QVERIFY(!b->isChecked());
            QVERIFY(!j.g()->Legivel());
            QVERIFY(p.Ler("escala.ini").endsWith("ESTILO=0\n"));
            b->click();
            QVERIFY(j.io.erros.isEmpty());
        }
        {
            Janela j(p);
            QVERIFY(j.w.findChild<QPushButton*>("btnLegivel")->isChecked());
            j.Desenhar25e50();
            QVERIFY(j.g()->Legivel());
        }
        // A file whose reading stopped at a bad value: the button changes
        // ESTILO and nothing else of it.
        const QByteArray escala = "[Escala]\nTEMPMIN=0\nTEMPMAX=6x\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\n"
                                  "RAZAINT=1\nPVAPINT=2\nUMRLINT=10\nENTAINT=10\nVLESINT=15\nTRPTO=1\nESTILO=0\n";
        p.Escrever("escala.ini", escala);
        Janela j(p);
        QVERIFY(!j.io.erros.isEmpty());
        j.w.findChild<QPushButton*>("btnLegivel")->click();
        QCOMPARE(p.Ler("escala.ini"), QByteArray(escala).replace("ESTILO=0", "ESTILO=1"));
    }

    // Zoomed in about the pointer, then panned: the read-out and a picked
    // point are those of the position under the pointer, and a double
    // click or a new drawing returns to the scale.
    void zoomEDeslocamentoMantemLeituraEEscolha() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        const QPoint centro = j.Pixel(40, 10);
        const QPointF sob = j.g()->PixelParaGrafico(centro);
        j.Roda(centro, 3);
        const QCPRange r = j.g()->xAxis->range();
        QVERIFY(r.size() < 90 * 0.7);
        // The point under the pointer stays under it.
        QVERIFY(qAbs(j.g()->PixelParaGrafico(centro).x() - sob.x()) < 1e-9);
        QVERIFY(qAbs(j.g()->PixelParaGrafico(centro).y() - sob.y()) < 1e-9);
        // Both vertical axes still agree: W and its partial pressure at one height.
        const double y = j.g()->yAxis2->coordToPixel(12);
        const double ppmax = PressaoVapor(0.035, 101.325);
        QVERIFY(qAbs(j.g()->yAxis->pixelToCoord(y) - 12 * ppmax / 35) < 1e-9);

        // Right-button drag pans by the distance dragged and places no point.
        const int antes = j.g()->NumeroSeries();
        QTest::mousePress(j.g(), Qt::RightButton, {}, centro);
        QTest::mouseMove(j.g(), centro + QPoint(60, -30));
        QTest::mouseRelease(j.g(), Qt::RightButton, {}, centro + QPoint(60, -30));
        QCOMPARE(j.g()->NumeroSeries(), antes);
        QVERIFY(qAbs(j.g()->PixelParaGrafico(centro + QPoint(60, -30)).x() - sob.x()) < 1e-6);

        // Read-out and picking at the zoomed, panned view.
        const QPoint px = centro + QPoint(-20, 15);
        const QPointF pos = j.g()->PixelParaGrafico(px);
        QTest::mouseMove(j.g(), px);
        const auto s = arvent::CalculaGraf(pos.x(), pos.y(), 101.325);
        QVERIFY(s.has_value());
        QCOMPARE(j.u().sttbsg->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        QCOMPARE(j.u().sturg->text(), QString::fromStdString(FormataFixo(s->UR * 100, 2)));
        QTest::mouseClick(j.g(), Qt::LeftButton, {}, px);
        QTRY_COMPARE(j.sessao.pto(), 2);
        QCOMPARE(j.u().SGRel->item(1, 2)->text(), QString::fromStdString(FormataFixo(pos.x(), 2)));
        QCOMPARE(j.u().SGRel->item(5, 2)->text(), QString::fromStdString(FormataFixo(pos.y(), 2)));

        // A right click without moving still picks, on release.
        QTest::mouseClick(j.g(), Qt::RightButton, {}, px + QPoint(5, 5));
        QTRY_COMPARE(j.sessao.pto(), 3);

        DuploClique(j.g(), px);
        QCOMPARE(j.g()->xAxis->range().lower, 10.0);
        QCOMPARE(j.g()->xAxis->range().upper, 100.0);
        QCOMPARE(j.g()->yAxis2->range().upper, 35.0);
        EsperarDuploClique();
        QCOMPARE(j.sessao.pto(), 3);
        j.Roda(centro, 2);
        QVERIFY(j.g()->xAxis->range().size() < 90);
        j.u().btnDesenhar->click();
        QCOMPARE(j.g()->xAxis->range().upper, 100.0);
        // Zooming out stops at the scale.
        j.Roda(centro, -5);
        QCOMPARE(j.g()->xAxis->range().lower, 10.0);
        QCOMPARE(j.g()->xAxis->range().upper, 100.0);
    }

    // A double click, of either button, only returns to the scale: neither of
    // its clicks picks a point, so the mixing typed in stays as it was. A
    // single click picks where it was made, at once when the pointer leaves.
    void duploCliqueSoVoltaAEscala() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(4);
        const std::pair<QLineEdit*, QString> entradas[] = {
            {u.LETBS, "23,09"}, {u.EPROP2, "80"}, {u.EPROP4, "1000"},
            {u.LETBS2, "15"},   {u.EPROP2_2, "60"}, {u.EPROP4_2, "2000"}};
        for (const auto& [campo, texto] : entradas) j.Digitar(campo, texto);
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        const auto quadro = [&] {
            QStringList r{QString::number(j.sessao.pto()), QString::number(j.g()->NumeroSeries())};
            for (const auto& e : entradas) r << e.first->text().trimmed();
            for (int c = 0; c < u.SGRel->columnCount(); ++c)
                for (int l = 0; l < u.SGRel->rowCount(); ++l)
                    r << (u.SGRel->item(l, c) ? u.SGRel->item(l, c)->text() : QString("-"));
            return r;
        };
        const QStringList antes = quadro();
        QCOMPARE(u.SGRel->rowCount(), 12);  // the mixture's flow
        const QPoint px = j.Pixel(30, 10);
        for (Qt::MouseButton botao : {Qt::LeftButton, Qt::RightButton}) {
            j.Roda(px, 3);
            QVERIFY(j.g()->xAxis->range().size() < 90);
            DuploClique(j.g(), px, botao);
            QCOMPARE(j.g()->xAxis->range().lower, 10.0);
            QCOMPARE(j.g()->xAxis->range().upper, 100.0);
            EsperarDuploClique();
            QCOMPARE(quadro(), antes);
        }

        // A click picks the state it was made on, even when the view moves
        // before the pick is due; leaving the chart makes it due at once.
        const QPointF clicado = j.g()->PixelParaGrafico(px);
        QTest::mouseClick(j.g(), Qt::LeftButton, {}, px);
        j.Roda(px + QPoint(40, 40), 2);
        QEvent saida(QEvent::Leave);
        QCoreApplication::sendEvent(j.g(), &saida);
        QCOMPARE(j.sessao.pto(), 2);  // the first pick since the mixing
        QCOMPARE(j.u().SGRel->item(1, j.sessao.pto())->text(), QString::fromStdString(FormataFixo(clicado.x(), 2)));
        QCOMPARE(j.u().SGRel->item(5, j.sessao.pto())->text(), QString::fromStdString(FormataFixo(clicado.y(), 2)));
    }

    // Ctrl+P and the print entry print the chart on one landscape page; the
    // report window prints its report.
    void imprimirEmPdf() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        j.io.arquivoImpressao = p.Arquivo("grafico.pdf");
        auto* btn = j.w.findChild<QPushButton*>(QStringLiteral("btnImprimir"));
        QVERIFY(btn);
        QCOMPARE(Legenda(btn), QString("Imprimir..."));
        btn->click();
        QCOMPARE(j.io.impressoes, 1);
        const QByteArray pdf = p.Ler("grafico.pdf");
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(Paginas(pdf), 1);
        QTest::keyClick(&j.w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(j.io.impressoes, 2);
        if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
            QProcess info;
            info.start("pdfinfo", {p.Arquivo("grafico.pdf")});
            QVERIFY(info.waitForFinished());
            const QString saida = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(saida.contains(QRegularExpression("Pages:\\s+1\\b")), qPrintable(saida));
            // Landscape: wider than tall.
            const auto m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(saida);
            QVERIFY(m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble());
        }
        if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QProcess texto;
            texto.start("pdftotext", {p.Arquivo("grafico.pdf"), "-"});
            QVERIFY(texto.waitForFinished());
            QVERIFY(QString::fromUtf8(texto.readAllStandardOutput()).contains(j.w.textos().auxtbs));
        }
        j.io.arquivoImpressao = p.Arquivo("relatorio.pdf");
        j.NoRelatorio([&](TFPontos& d) {
            auto* a = d.findChild<QAction*>(QStringLiteral("mimprimir"));
            QVERIFY(a);
            a->trigger();
        });
        const QByteArray rel = p.Ler("relatorio.pdf");
        QVERIFY(rel.startsWith("%PDF"));
        if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QProcess texto;
            texto.start("pdftotext", {p.Arquivo("relatorio.pdf"), "-"});
            QVERIFY(texto.waitForFinished());
            QVERIFY(QString::fromUtf8(texto.readAllStandardOutput()).contains("25,00"));
        }
    }

    // The printed chart fills the page whatever the window's shape: laid out
    // for a wide, low window and scaled, it would leave most of the page blank.
    void impressaoNoTamanhoDaPagina() {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) QSKIP("pdftoppm is not installed");
        PastaPrograma p;
        Janela j(p);
        j.g()->setFixedSize(1000, 250);
        j.Desenhar25e50();
        j.io.arquivoImpressao = p.Arquivo("grafico.pdf");
        j.w.findChild<QPushButton*>(QStringLiteral("btnImprimir"))->click();
        QProcess ppm;
        ppm.start("pdftoppm", {"-r", "30", "-png", "-singlefile", p.Arquivo("grafico.pdf"), p.Arquivo("pagina")});
        QVERIFY(ppm.waitForFinished());
        const QImage pagina(p.Arquivo("pagina.png"));
        QVERIFY(!pagina.isNull());
        int topo = pagina.height(), base = -1, esquerda = pagina.width(), direita = -1;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                if (qGray(pagina.pixel(x, y)) < 200) {
                    topo = std::min(topo, y), base = std::max(base, y);
                    esquerda = std::min(esquerda, x), direita = std::max(direita, x);
                }
        QVERIFY2(base - topo > pagina.height() * 0.8,
                 qPrintable(QString("%1..%2 of %3").arg(topo).arg(base).arg(pagina.height())));
        QVERIFY(direita - esquerda > pagina.width() * 0.8);
    }

    // "Gravar" asks the picture's size (the chart's on screen by default),
    // its resolution for PNG only, and whether to draw the title; the
    // defaults give the picture saved before the dialog existed.
    void opcoesDaFigura() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        QVERIFY(j.g()->SalvarImagem(p.Arquivo("hoje.png")));
        const QSize tela = j.g()->size();
        auto gravar = [&](const QString& nome, const char* filtro) {
            j.io.respostasSalvar = {p.Arquivo(nome), QString(), QString()};
            j.io.filtroEscolhido = filtro;
            j.u().btnSalvar->click();
            return j.io.opcoesFiguraPedidas.last();
        };
        const OpcoesFigura padrao = gravar("padrao.png", "PNG (*.png)");
        QCOMPARE(QSize(padrao.largura, padrao.altura), tela);
        QCOMPARE(padrao.dpi, GraficoPsicrometrico::DpiPadraoPng());
        QVERIFY(!padrao.tituloELegenda);
        QCOMPARE(p.Ler("padrao.png"), p.Ler("hoje.png"));
        QCOMPARE(gravar("padrao.svg", "SVG (*.svg)").dpi, 0);  // no resolution to ask for a vector picture
        QVERIFY(p.Ler("padrao.svg").contains(QString("viewBox=\"0 0 %1 %2\"").arg(tela.width()).arg(tela.height()).toUtf8()));

        j.io.respostaFigura = OpcoesFigura{1234, 567, 300, false};
        gravar("grande.png", "PNG (*.png)");
        QImage grande(p.Arquivo("grande.png"));
        QCOMPARE(grande.size(), QSize(1234, 567));
        QCOMPARE(grande.dotsPerMeterX(), 11811);  // 300 dpi
        QCOMPARE(grande.dotsPerMeterY(), 11811);
        j.io.respostaFigura = OpcoesFigura{1234, 567, 300, true};
        gravar("titulo.png", "PNG (*.png)");
        QImage titulo(p.Arquivo("titulo.png"));
        QCOMPARE(titulo.size(), grande.size());
        QVERIFY(titulo != grande);
        // The title is the picture's only: the window and the next picture are as before.
        j.io.respostaFigura.reset();
        gravar("depois.png", "PNG (*.png)");
        QCOMPARE(p.Ler("depois.png"), p.Ler("hoje.png"));
        j.io.respostaFigura = OpcoesFigura{20000, 0, 96, false};  // out of range: kept in range
        gravar("limite.bmp", "Bitmaps (*.bmp)");
        QCOMPARE(QImage(p.Arquivo("limite.bmp")).size(), QSize(Interacao::kLadoMaximoFigura, 1));

        // Cancelling the options saves no picture and goes on to the workbook.
        j.io.cancelaFigura = true;
        j.io.titulosSalvar.clear();
        gravar("cancelada.png", "PNG (*.png)");
        QVERIFY(!QFile::exists(p.Arquivo("cancelada.png")));
        QCOMPARE(j.io.titulosSalvar.size(), 2);
        QVERIFY(j.io.erros.isEmpty());
    }

    // The chart as a picture (Ctrl+C on it), the report text (Ctrl+C in it,
    // and its entry) and the table as tab-separated cells.
    void areaDeTransferencia() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        QApplication::clipboard()->clear();
        j.g()->setFocus();
        QTest::keyClick(j.g(), Qt::Key_C, Qt::ControlModifier);
        const QImage copiada = QApplication::clipboard()->image();
        QCOMPARE(copiada.size(), j.g()->size() * j.g()->devicePixelRatioF());

        QString relatorio;
        j.NoRelatorio([&](TFPontos& d) {
            relatorio = d.Texto();
            QApplication::clipboard()->clear();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.ui()->mpontos->setFocus();
            QTest::keyClick(d.ui()->mpontos, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), relatorio);
            auto* tabela = d.findChild<QAction*>(QStringLiteral("mcopiartabela"));
            QVERIFY(tabela);
            tabela->trigger();
        });
        const QStringList linhas = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), j.u().SGRel->rowCount());
        QCOMPARE(linhas[1], j.w.textos().auxtbs + "\t25,00");
        QCOMPARE(linhas[4], j.w.textos().auxur + "\t50,00");
        QVERIFY(relatorio.contains("25,00"));
    }

    // Saved as UTF-8 text, exactly as shown; "Salvar" still saves the chart
    // and workbooks.
    void relatorioComoTexto() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        j.io.respostaSalvar = p.Arquivo("relatorio");
        QString mostrado;
        j.NoRelatorio([&](TFPontos& d) {
            mostrado = d.Texto();
            d.findChild<QAction*>(QStringLiteral("msalvartexto"))->trigger();
        });
        QCOMPARE(QString::fromUtf8(p.Ler("relatorio.txt")), mostrado + "\n");
        QVERIFY(mostrado.contains(QString::fromUtf8("Temperatura")));
        QVERIFY(j.io.erros.isEmpty());
    }

    // A screen reader reads the report as read-only text named by the
    // window's title: its whole text, line by line, and the selection it
    // sets is the one the view shows and copies.
    void relatorioParaLeitorDeTela() {
        PastaPrograma p;
        Janela j(p);
        j.Desenhar25e50();
        j.NoRelatorio([&](TFPontos& d) {
            VisorRelatorio* v = d.ui()->mpontos;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v);
            QVERIFY(a);
            QAccessibleTextInterface* t = a->textInterface();
            QVERIFY(t);
            QCOMPARE(a->text(QAccessible::Name), d.windowTitle());
            QCOMPARE(a->role(), QAccessible::EditableText);
            QVERIFY(a->state().readOnly && a->state().multiLine && a->state().focusable);

            const QString tudo = v->toPlainText();
            const QStringList linhas = tudo.split('\n');
            QVERIFY(linhas.size() > 5);
            QCOMPARE(t->characterCount(), tudo.size());
            QCOMPARE(t->text(0, t->characterCount()), tudo);
            // Line 3, from anywhere in it, with its neighbours.
            const int inicio3 = static_cast<int>(tudo.indexOf(linhas[3]));
            int a0 = -1, a1 = -1;
            QCOMPARE(t->textAtOffset(inicio3 + 2, QAccessible::LineBoundary, &a0, &a1), linhas[3] + "\n");
            QCOMPARE(a0, inicio3);
            QCOMPARE(a1, inicio3 + linhas[3].size() + 1);
            QCOMPARE(t->textBeforeOffset(inicio3, QAccessible::LineBoundary, &a0, &a1), linhas[2] + "\n");
            QCOMPARE(t->textAfterOffset(inicio3, QAccessible::LineBoundary, &a0, &a1), linhas[4] + "\n");
            // The end of the text belongs to the last line.
            QCOMPARE(t->textAtOffset(tudo.size(), QAccessible::LineBoundary, &a0, &a1), linhas.last());

            t->setSelection(0, inicio3 + 1, inicio3 + linhas[3].size() + 4);
            QCOMPARE(v->TextoSelecionado(), tudo.mid(inicio3 + 1, linhas[3].size() + 3));
            QCOMPARE(t->selectionCount(), 1);
            t->selection(0, &a0, &a1);
            QCOMPARE(a0, inicio3 + 1);
            QCOMPARE(a1, inicio3 + linhas[3].size() + 4);
            QCOMPARE(t->cursorPosition(), a1);
            t->removeSelection(0);
            QVERIFY(!v->TemSelecao());
            QCOMPARE(t->selectionCount(), 0);

            // A character on screen has its place, and the place its character.
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            const QRect r = t->characterRect(inicio3 + 2);
            QVERIFY(!r.isEmpty());
            QCOMPARE(t->offsetAtPoint(r.center()), inicio3 + 2);
        });
    }

    // On a long report a screen reader reaches the end without the view
    // laying out every line; places count UTF-16 units, as Qt's text does.
    void relatorioLongoParaLeitorDeTela() {
        TextoRelatorio texto;
        const int n = 200000;
        for (int i = 0; i < n; ++i)
            texto.Acrescenta(i % 1000 == 7 ? "Temperatura de bulbo seco (ºC)  " + std::to_string(i)
                                           : "leitura " + std::to_string(i) + " a 25,00");
        VisorRelatorio v;
        v.resize(600, 400);
        v.DefinirTexto(std::move(texto));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&v)->textInterface();
        QVERIFY(t);

        const QString tudo = v.toPlainText();
        QCOMPARE(t->characterCount(), tudo.size());
        const QString perto = QString::fromUtf8("Temperatura de bulbo seco (ºC)  199007");
        const int inicio = static_cast<int>(tudo.lastIndexOf(perto));
        int a0 = -1, a1 = -1;
        QCOMPARE(t->textAtOffset(inicio + 5, QAccessible::LineBoundary, &a0, &a1), perto + "\n");
        QCOMPARE(a0, inicio);
        QCOMPARE(t->textAfterOffset(inicio, QAccessible::LineBoundary, &a0, &a1),
                 QStringLiteral("leitura 199008 a 25,00\n"));
        QCOMPARE(t->textAtOffset(tudo.size() - 1, QAccessible::LineBoundary, &a0, &a1),
                 QStringLiteral("leitura 199999 a 25,00"));
        QCOMPARE(t->textAtOffset(inicio + 28, QAccessible::WordBoundary, &a0, &a1), QString::fromUtf8("ºC"));
        QCOMPARE(t->textAtOffset(inicio + 27, QAccessible::CharBoundary, &a0, &a1), QString::fromUtf8("º"));
        QCOMPARE(t->text(inicio + 27, inicio + 40), tudo.mid(inicio + 27, 13));
        // Not on screen: no place, until brought into view.
        QVERIFY(t->characterRect(inicio).isEmpty());
        t->scrollToSubstring(inicio, inicio + 4);
        v.viewport()->repaint();
        QVERIFY(!t->characterRect(inicio).isEmpty());
        t->setCursorPosition(inicio + 3);
        QCOMPARE(t->cursorPosition(), inicio + 3);
        QVERIFY2(v.LinhasFormatadas() < 1000, qPrintable(QString::number(v.LinhasFormatadas())));
    }

    // The picture dialog offers the four types; SVG and PDF keep the labels as text.
    void figuraVetorial() {
        PastaPrograma p;
        Janela j(p);
        j.sessao.config.estiloLegivel = true;
        j.Desenhar25e50();
        j.io.respostasSalvar = {p.Arquivo("carta"), QString(), QString()};
        j.io.filtroEscolhido = "SVG (*.svg)";
        j.u().btnSalvar->click();
        const QByteArray svg = p.Ler("carta.svg");
        QVERIFY(svg.contains("<svg"));
        for (const char* t : {"50 %", "kJ/kg", "m³/kg", "°C"}) QVERIFY2(svg.contains(t), t);
        QVERIFY(j.g()->SalvarImagem(p.Arquivo("carta.pdf"), 800, 450));
        QCOMPARE(Paginas(p.Ler("carta.pdf")), 1);
    }
};

ARVENT_QTEST_MAIN(TesteSaidas)
#include "test_saidas.moc"
