// The main window and its files, offscreen: conversions that run while the
// window keeps working, the folders its dialogs start in, files dropped on
// it, and its command line.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "principal.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "fixture.h"
#include "janela.h"
#include "reports/leituras.h"
#include "app/opcoes.h"
#include "reports/planilha.h"
#include "ui_TFArvent.h"
#include "ui_TFPontos.h"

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
        QCOMPARE(v.relatorio.size(), 4 + kMuitas + 3);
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
        QCOMPARE(j.w.leituras().mattbu.back(), 17.9);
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

    // A text file goes to the report, a workbook (.xlsx or .xls) gets its
    // wet bulbs; anything else, or more than one file, is refused.
    void arquivosSoltosNaJanela() {
        PastaPrograma p;
        p.Escrever("leituras.txt", Texto(3));
        Planilha(p.Arquivo("leituras.xlsx"), 2);
        QFile::copy(QStringLiteral(ARVENT_DADOS_TESTE) + "/leituras.xls", p.Arquivo("antigas.xls"));
        p.Escrever("notas.pdf", "%PDF");
        Janela j(p);
        j.Digitar(j.u().LEAlt, "0");

        const auto v = j.Durante([&] { j.Soltar({p.Arquivo("leituras.txt")}); }, false, false);
        QCOMPARE(v.relatorio.size(), 4 + 3 + 3);
        for (const char* planilha : {"leituras.xlsx", "antigas.xls"}) {
            j.io.Limpar();
            j.Soltar({p.Arquivo(planilha)});
            QTRY_COMPARE(j.io.mensagens.size(), 1);
            QVERIFY(j.io.mensagens[0].startsWith("Processo realizado com sucesso!"));
            QCOMPARE(j.u().edfileexcel->text(), p.Arquivo(planilha));
        }
        QVERIFY(p.Ler("antigas.xlsx").startsWith("PK"));  // the .xls result beside it
        j.io.Limpar();
        j.Soltar({p.Arquivo("notas.pdf")});
        QTRY_COMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgarquivosoltar.arg(p.Arquivo("notas.pdf"))});
        QCOMPARE(p.Ler("notas.pdf"), QByteArray("%PDF"));
        j.io.Limpar();
        j.Soltar({p.Arquivo("leituras.txt"), p.Arquivo("leituras.xlsx")});
        QTRY_COMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgsoltarum});
        QVERIFY(j.io.erros.isEmpty());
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
