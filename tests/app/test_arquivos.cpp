// The main window and its files, offscreen: conversions that run while the
// window keeps working, the folders its dialogs start in, files dropped on
// it or named on its command line (converted only after Convert), and its
// options.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QClipboard>
#include <QPrinter>
#include <QScrollBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "pacote_teste.h"
#include "principal.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "common/interacao.h"
#include "common/teclas.h"
#include "fixture.h"
#include "janela.h"
#include "reports/leituras.h"
#include "app/opcoes.h"
#include "reports/planilha.h"
#include "ui_TFArvent.h"
#include "ui_TFPontos.h"
#include "app/VisorRelatorio.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// The readings files: `n` text readings; a workbook of `n` readings.
QByteArray Texto(int n) {
    QByteArray t;
    for (int i = 0; i < n; ++i) t += "25,0 18,0\n";
    return t;
}
void Planilha(const QString& arquivo, int n) {
    Tabela t{{"TBS", "UR"}};
    for (int i = 0; i < n; ++i) t.push_back({"25", "50"});
    SalvarStringGrid(arquivo.toStdString(), t);
}
const int kMuitas = 3 * static_cast<int>(kPassoAndamento);

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    QAction* Menu(const char* nome) { return u().btnpsicrometro->menu()->findChild<QAction*>(nome); }

    // What the window showed while `acao` ran: timer ticks of the event loop,
    // the progress dialog (cancelled when `cancelar`), the report's lines.
    struct Visto {
        int ticks = 0;
        bool dialogo = false;
        QStringList relatorio;
    };
    // The conversion is held at its first progress report until the event
    // loop has run and, when `esperarDialogo`, until its dialog has shown.
    Visto Durante(const std::function<void()>& acao, bool esperarDialogo, bool cancelar) {
        Visto v;
        std::atomic<bool> liberado{false};
        w.DefinirGanchoConversao([&] {
            for (int i = 0; !liberado && i < 30000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            ++v.ticks;
            if (auto* r = qobject_cast<TFPontos*>(QApplication::activeModalWidget())) {
                v.relatorio = r->ui()->mpontos->toPlainText().split('\n');
                QTest::keyClick(r, Qt::Key_Escape);
                return;
            }
            auto* d = w.findChild<QProgressDialog*>("progressoConversao");
            if (d && d->isVisible()) {
                v.dialogo = true;
                if (cancelar) d->findChild<QPushButton*>()->click();
            }
            if (!esperarDialogo || v.dialogo) liberado = true;
        });
        relogio.start(5);
        acao();
        QTest::qWait(20);  // a report after a drop comes once the drop has returned
        w.DefinirGanchoConversao({});
        return v;
    }
    // Drops the local files on the window, as a file manager does.
    void Soltar(const QStringList& arquivos) {
        QMimeData dados;
        QList<QUrl> urls;
        for (const QString& a : arquivos) urls << QUrl::fromLocalFile(a);
        dados.setUrls(urls);
        const QPoint ponto = w.rect().center();
        QDragEnterEvent entra(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &entra);
        QVERIFY(entra.isAccepted());
        QDropEvent solta(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &solta);
        QVERIFY(solta.isAccepted());
    }
};

}  // namespace

class TesteArquivos : public QObject {
    Q_OBJECT
private slots:
    // Cancelled, a text conversion shows no report, and a workbook stays
    // byte for byte as it was; run to the end, each gives its result. In
    // both, the window's event loop ran while the conversion was held.
    void conversaoCanceladaEConcluidaComAJanelaRespondendo() {
        PastaPrograma p;
        p.Escrever("leituras.txt", Texto(kMuitas));
        Planilha(p.Arquivo("leituras.xlsx"), kMuitas);
        const QByteArray original = p.Ler("leituras.xlsx");
        Janela j(p);
        j.Digitar(j.u().LEAlt, "0");

        j.io.respostaAbrir = p.Arquivo("leituras.txt");
        auto v = j.Durante([&] { j.Menu("BSeTBU1")->trigger(); }, true, true);
        QVERIFY(v.dialogo);
        QVERIFY(v.ticks > 0);
        QVERIFY(v.relatorio.isEmpty());
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        v = j.Durante([&] { j.Menu("BSeTBU1")->trigger(); }, false, false);
        QVERIFY(v.ticks > 0);
        QCOMPARE(v.relatorio.size(), 4 + kMuitas + 3 + 1);
        QVERIFY(v.relatorio[4].endsWith("50,71"));
        QVERIFY(!j.w.findChild<QProgressDialog*>("progressoConversao"));

        j.io.respostaAbrir = p.Arquivo("leituras.xlsx");
        v = j.Durante([&] { j.Menu("BSeUR1")->trigger(); }, true, true);
        QVERIFY(v.dialogo);
        QCOMPARE(p.Ler("leituras.xlsx"), original);
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        v = j.Durante([&] { j.Menu("BSeUR1")->trigger(); }, true, false);
        QVERIFY(v.dialogo);
        QCOMPARE(j.io.mensagens.size(), 1);
        QVERIFY(j.io.mensagens[0].startsWith("Processo realizado com sucesso!"));
        QCOMPARE(Lerarquivo(p.Arquivo("leituras.xlsx").toStdString()).mattbs.size(), size_t(kMuitas));
        QCOMPARE(j.w.leituras().quantas, std::int64_t(kMuitas));
        QCOMPARE(::teste::Numero(::teste::Celulas(::teste::LePacote(p.Arquivo("leituras.xlsx").toStdString()),
                                                  "xl/worksheets/sheet1.xml")
                                     .at("C" + std::to_string(kMuitas + 1))),
                 17.9);
    }

    // A long conversion's report opens at once and stays responsive: the
    // view lays out only the lines on screen, however many the report has,
    // and still copies, saves and prints the whole of it.
    void relatorioLongoAbreSemMontarCadaLinha() {
        PastaPrograma p;
        const int n = 100000;
        p.Escrever("leituras.txt", Texto(n));
        Janela j(p);
        j.io.respostaAbrir = p.Arquivo("leituras.txt");
        j.io.respostaSalvar = p.Arquivo("relatorio.txt");
        j.io.arquivoImpressao = p.Arquivo("relatorio.pdf");
        bool visto = false;
        QTimer relogio;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            auto* r = qobject_cast<TFPontos*>(QApplication::activeModalWidget());
            if (!r) return;
            relogio.stop();
            visto = true;
            VisorRelatorio* v = r->ui()->mpontos;
            // Heading, readings, the closing note and the site the readings were computed at.
            const std::size_t total = 4 + n + 3 + 1;
            QCOMPARE(v->Conteudo().Linhas(), total);
            QApplication::setActiveWindow(r);
            QVERIFY(QTest::qWaitForWindowExposed(r));
            v->viewport()->repaint();
            QVERIFY(v->LinhasFormatadas() > 0);
            // To the end and back: still only screenfuls laid out.
            v->setFocus();
            QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
            v->viewport()->repaint();
            QCOMPARE(v->PrimeiraLinhaVisivel() + v->verticalScrollBar()->pageStep(), total);
            QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
            v->viewport()->repaint();
            QCOMPARE(v->PrimeiraLinhaVisivel(), std::size_t(0));
            QVERIFY2(v->LinhasFormatadas() < 1000, qPrintable(QString::number(v->LinhasFormatadas())));

            // Ctrl+C: the selection dragged with the mouse, else everything.
            const QString primeira = QString::fromUtf8(v->Conteudo().Linha(0).data(),
                                                       static_cast<qsizetype>(v->Conteudo().Linha(0).size()));
            const int passo = v->fontMetrics().horizontalAdvance(QLatin1Char('0'));
            const int y = v->fontMetrics().lineSpacing() / 2;
            QTest::mousePress(v->viewport(), Qt::LeftButton, {}, QPoint(4, y));
            QTest::mouseMove(v->viewport(), QPoint(4 + 5 * passo, y));
            QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, QPoint(4 + 5 * passo, y));
            QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), primeira.left(5));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(4, y));
            QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
            const QString tudo = QApplication::clipboard()->text();
            QCOMPARE(tudo.count(QLatin1Char('\n')) + 1, static_cast<qsizetype>(total));
            QVERIFY(tudo.endsWith(r->Texto().section(QLatin1Char('\n'), -1)));

            r->findChild<QAction*>(QStringLiteral("msalvartexto"))->trigger();
            QCOMPARE(QString::fromUtf8(p.Ler("relatorio.txt")), tudo + "\n");
            // Two pages asked for, two printed, readings on them.
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(p.Arquivo("relatorio.pdf"));
            impressora.setFromTo(2, 3);
            v->Imprimir(impressora);
            QCOMPARE(Paginas(p.Ler("relatorio.pdf")), 2);
            QTest::keyClick(r, Qt::Key_Escape);
        });
        relogio.start(5);
        j.Menu("BSeTBU1")->trigger();
        QVERIFY(visto);
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
    }

    // Each kind of file opens where the last of its kind was opened or saved,
    // also in a new window: arvent.ini keeps the folders after the language.
    void dialogosComecamNaUltimaPastaDoTipo() {
        PastaPrograma p;
        QDir(p.caminho()).mkpath("medidas");
        QDir(p.caminho()).mkpath("figuras");
        QDir(p.caminho()).mkpath("planilhas");
        p.Escrever("medidas/leituras.txt", Texto(2));
        {
            Janela j(p);
            j.io.respostaAbrir = p.Arquivo("medidas/leituras.txt");
            j.Durante([&] { j.Menu("BSeTBU1")->trigger(); }, false, false);
            j.Menu("BSeUR1")->trigger();  // the readings workbook: same kind
            QCOMPARE(j.io.iniciaisAbrir, (QStringList{QString(), p.Arquivo("medidas")}));
            j.Calcular25e50();
            j.io.respostasSalvar = {p.Arquivo("figuras/carta.png"), p.Arquivo("planilhas/r.xlsx")};
            j.u().btnSalvar->click();
            QCOMPARE(j.io.iniciaisSalvar, (QStringList{QString(), QString()}));
            QVERIFY(p.Ler("planilhas/r.xlsx").startsWith("PK"));
        }
        Janela j(p);
        j.io.respostaSalvar.clear();
        j.Calcular25e50();
        j.u().btnSalvar->click();
        QCOMPARE(j.io.iniciaisSalvar, (QStringList{p.Arquivo("figuras"), p.Arquivo("planilhas")}));
        j.io.respostaAbrir.clear();
        j.Menu("BSeTBU1")->trigger();
        QCOMPARE(j.io.iniciaisAbrir, QStringList{p.Arquivo("medidas")});
        QFile f(j.w.arqini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString ini = QString::fromUtf8(f.readAll());
        QVERIFY(ini.indexOf("[Idioma]") >= 0);
        QVERIFY(ini.indexOf("[Idioma]") < ini.indexOf("[Pastas]"));
        QVERIFY(ini.contains("Figuras") && ini.contains("Planilhas") && ini.contains("Leituras"));
        QVERIFY(ini.contains("ID"));
    }

    // A file from outside, dropped on the window or named on the command
    // line, is converted only after Convert: a text file into the report, a
    // workbook into its column C, an .xls into a new workbook beside it.
    // Before that, with the default answer (Cancel), no file of its folder
    // changes and none is added.
    void arquivoDeForaSoDepoisDeConverter() {
        PastaPrograma p;
        QDir(p.caminho()).mkpath("medidas");
        const QString pasta = p.Arquivo("medidas");
        p.Escrever("medidas/leituras.txt", Texto(3));
        Planilha(p.Arquivo("medidas/leituras.xlsx"), 2);
        QFile::copy(QStringLiteral(ARVENT_DADOS_TESTE) + "/leituras.xls", p.Arquivo("medidas/antigas.xls"));
        const auto conteudo = [&] {
            QMap<QString, QByteArray> c;
            for (const QString& f : QDir(pasta).entryList(QDir::Files | QDir::Hidden)) c[f] = p.Ler("medidas/" + f);
            return c;
        };
        const QMap<QString, QByteArray> original = conteudo();
        Janela j(p);
        j.Digitar(j.u().LEAlt, "0");
        const Textos& t = j.w.textos();
        const auto nativo = [&](const QString& f) { return QDir::toNativeSeparators(pasta + "/" + f); };
        struct Caso {
            QString arquivo, aviso;
        };
        const Caso casos[] = {
            {"leituras.txt", t.auxmsgconfirmatexto.arg(nativo("leituras.txt"))},
            {"leituras.xlsx", t.auxmsgconfirmaplanilha.arg(nativo("leituras.xlsx"))},
            {"antigas.xls", t.auxmsgconfirmaxls.arg(nativo("antigas.xls"), "antigas.xlsx")},
        };
        for (const Caso& c : casos) {
            for (const bool soltar : {true, false}) {
                const QString arquivo = pasta + "/" + c.arquivo;
                const QByteArray nome = (c.arquivo + (soltar ? " dropped" : " named")).toUtf8();
                const auto chega = [&] {
                    if (soltar) j.Soltar({arquivo});
                    else j.w.AbrirArquivoLeituras(arquivo);  // as the command line does
                };
                j.io.Limpar();
                j.io.respostaConfirma = false;
                auto v = j.Durante(chega, false, false);
                QTRY_COMPARE(j.io.confirmacoes.size(), 1);
                QVERIFY2(j.io.confirmacoes[0] == c.aviso, nome);
                QCOMPARE(j.io.botoesConfirmacao[0], t.auxbotaoconverter + '|' + t.auxbotaocancelar);
                QTest::qWait(20);
                QVERIFY2(v.relatorio.isEmpty() && j.io.mensagens.isEmpty() && j.io.erros.isEmpty(), nome);
                QVERIFY2(conteudo() == original, nome);

                j.io.Limpar();
                j.io.respostaConfirma = true;
                v = j.Durante(chega, false, false);
                if (c.arquivo.endsWith(".txt")) {
                    QVERIFY2(v.relatorio.size() == 4 + 3 + 3 + 1, nome);
                    QVERIFY2(conteudo() == original, nome);
                    continue;
                }
                QTRY_COMPARE(j.io.mensagens.size(), 1);
                QVERIFY2(j.io.mensagens[0].startsWith("Processo realizado com sucesso!"), nome);
                QCOMPARE(j.u().edfileexcel->text(), arquivo);
                const auto convertido = conteudo();
                if (c.arquivo.endsWith(".xls")) {
                    QCOMPARE(convertido.value("antigas.xls"), original.value("antigas.xls"));
                    QVERIFY(convertido.value("antigas.xlsx").startsWith("PK"));
                    QFile::remove(pasta + "/antigas.xlsx");
                } else {
                    QVERIFY(convertido.value("leituras.xlsx") != original.value("leituras.xlsx"));
                    QCOMPARE(Lerarquivo(arquivo.toStdString()).mattbs.size(), size_t(2));
                    p.Escrever("medidas/leituras.xlsx", original.value("leituras.xlsx"));
                }
                QCOMPARE(convertido.size(), original.size() + int(c.arquivo.endsWith(".xls")));
            }
        }
    }

    // The real box: Cancel is the default button, so Enter, Escape and
    // closing the box all cancel; only Convert goes on.
    void confirmacaoCancelaPorPadrao() {
        InteracaoPadrao io;
        struct Caso {
            const char* nome;
            std::function<void(QMessageBox*)> responde;
            bool converte;
        };
        const Caso casos[] = {
            {"Enter", [](QMessageBox* m) { QTest::keyClick(m, Qt::Key_Return); }, false},
            {"Escape", [](QMessageBox* m) { QTest::keyClick(m, Qt::Key_Escape); }, false},
            {"close", [](QMessageBox* m) { m->close(); }, false},
            {"Convert",
             [](QMessageBox* m) {
                 for (QAbstractButton* b : m->buttons())
                     if (SemAcelerador(b->text()) == "Converter") b->click();
             },
             true},
        };
        for (const Caso& c : casos) {
            QString padrao, outro;
            QTimer relogio;
            QObject::connect(&relogio, &QTimer::timeout, [&] {
                auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!m) return;
                relogio.stop();
                padrao = SemAcelerador(m->defaultButton()->text());
                for (QAbstractButton* b : m->buttons())
                    if (b != m->defaultButton()) outro = SemAcelerador(b->text());
                c.responde(m);
            });
            relogio.start(5);
            QVERIFY2(io.Confirma(nullptr, "Converter?", "Converter", "Cancelar") == c.converte, c.nome);
            QCOMPARE(padrao, QString("Cancelar"));
            QCOMPARE(outro, QString("Converter"));
        }
    }

    // Any other file, or more than one, is refused without a question.
    void arquivosRecusadosNaJanela() {
        PastaPrograma p;
        p.Escrever("leituras.txt", Texto(3));
        Planilha(p.Arquivo("leituras.xlsx"), 2);
        p.Escrever("notas.pdf", "%PDF");
        Janela j(p);
        j.Soltar({p.Arquivo("notas.pdf")});
        QTRY_COMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgarquivosoltar.arg(p.Arquivo("notas.pdf"))});
        QCOMPARE(p.Ler("notas.pdf"), QByteArray("%PDF"));
        j.io.Limpar();
        j.Soltar({p.Arquivo("leituras.txt"), p.Arquivo("leituras.xlsx")});
        QTRY_COMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgsoltarum});
        QVERIFY(j.io.erros.isEmpty() && j.io.confirmacoes.isEmpty());
    }

    void linhaDeComando() {
        struct Caso {
            QStringList args;
            bool ajuda, versao, equilibrio;
            QString arquivo;
            bool erro;
        };
        const Caso casos[] = {
            {{}, false, false, false, {}, false},
            {{"--help"}, true, false, false, {}, false},
            {{"-h"}, true, false, false, {}, false},
            {{"--version"}, false, true, false, {}, false},
            {{"--equilibrio", "l.txt"}, false, false, true, "l.txt", false},
            {{"--", "-l.txt"}, false, false, false, "-l.txt", false},
            {{"--bogus", "l.txt"}, false, false, false, "l.txt", true},
            {{"a.txt", "b.txt"}, false, false, false, "a.txt", true},
        };
        for (const Caso& c : casos) {
            const OpcoesArvent o = LerOpcoes(c.args);
            const QByteArray nome = c.args.join(' ').toUtf8();
            QVERIFY2(o.ajuda == c.ajuda && o.versao == c.versao && o.equilibrio == c.equilibrio, nome);
            QVERIFY2(o.arquivo == c.arquivo && o.erro.isEmpty() == !c.erro, nome);
        }
        QCOMPARE(TextoVersao(), QStringLiteral("arvent (Arvent) 9.0\n"));
        for (const char* opcao : {"FILE", "--equilibrio", "--help", "--version"})
            QVERIFY2(TextoAjuda().contains(QLatin1String(opcao)), opcao);
    }
};

ARVENT_QTEST_MAIN(TesteArquivos)
#include "test_arquivos.moc"
