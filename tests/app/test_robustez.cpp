// Hostile input typed into every entry field of the main window and the
// scale dialog, and failed writes: one clear message or a result, never a
// crash or a freeze, and what was there before stays.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "principal.h"
#include "app/TFArvent.h"
#include "chart/TFrmEscala.h"
#include "fixture.h"
#include "janela.h"
#include "ui_TFArvent.h"
#include "ui_TFrmEscala.h"
#include "equilibrium/TFProd.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "ui_TFProd.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// Each test builds its own program folder and main window, puts one text from this list into one
// field while the others hold good values, then clicks the buttons and counts the messages the
// window's fake io recorded. Snapshots of the results, or of the files on disk, taken beforehand
// show that a refusal changed nothing. Modal dialogs are driven by timers queued before the click
// that opens them. The last two tests leave the fields alone and make the writing itself fail,
// first with immutable files, then with a file size limit.
const QStringList kHostis = {
    "", "   ", "20.5", "1e400", "-1e400", "nan", "inf", QString(10000, '7'), "abc", ",", "--5",
    "1,2,3", QString("2\x01" "5"), QString("\t\n"), "1e-400x", "٣",
};

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    // Texts set whole, control characters included, with the handlers the
    // user's typing would run.
    void Digitar(QLineEdit* e, const QString& t) {
        e->setText(t);
        // QLineEdit::setText emits textChanged but not textEdited, so handlers tied to typing
        // would not run without this line.
        emit e->textEdited(t);  // as typing would, control characters included
    }
    // Flattens the result labels and the whole table, column by column, into one list that can be
    // compared with ==. A cell with no item counts as empty text, and a change in the table's size
    // shows as a list of another length.
    QStringList Resultados() {
        QStringList r;
        for (QLabel* l : {u().stpressaoatmp1, u().stpvsatp1, u().stparcialvpp1, u().stentalpiap1,
                          u().stvep1, u().stvep2, u().LETBS3})
            r << l->text();
        for (int c = 0; c < u().SGRel->columnCount(); ++c)
            for (int l = 0; l < u().SGRel->rowCount(); ++l)
                r << (u().SGRel->item(l, c) ? u().SGRel->item(l, c)->text() : QString());
        return r;
    }
};

// Runs one user action; returns how many messages it showed.
int UmaAcao(Janela& j, QPushButton* b) {
    // Clearing first makes the count that of this click alone, so callers can compare it with 1
    // without subtracting earlier messages.
    j.io.Limpar();
    b->click();
    return static_cast<int>(j.io.mensagens.size() + j.io.erros.size());
}

// A file the program cannot replace: the immutable attribute stops root too.
bool Imutavel(const QString& caminho, bool ligar) {
    const QString cmd = QString("chattr %1i '%2' 2>/dev/null").arg(ligar ? "+" : "-", caminho);
    // The shell's exit status is the only sign of success: a missing chattr, a file system without
    // the attribute or a lack of permission all give false.
    return std::system(cmd.toLocal8Bit().constData()) == 0;
}

}  // namespace

class TesteRobustez : public QObject {
    Q_OBJECT
private slots:
    void pontoDeEstadoResisteATextosHostis() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        for (const QString& hostil : kHostis) {
            for (QLineEdit* campo : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.LEAlt}) {
                // Each case starts again from a good 25 and 50 % drawing at altitude 0, so a text
                // left by the previous case cannot cause this one's message.
                u.btnlimpar->click();
                j.io.Limpar();
                j.Digitar(u.LEAlt, "0");
                j.Desenhar25e50();
                QVERIFY2(j.io.mensagens.isEmpty() && j.io.erros.isEmpty(),
                         qPrintable(campo->objectName() + ": " + hostil.left(20)));
                const QStringList antes = j.Resultados();
                if (campo == u.EPROP0 || campo == u.EPROP1) {
                    j.Digitar(u.EPROP2, "");  // reopen the other second properties
                    j.Digitar(campo, hostil);
                } else {
                    j.Digitar(campo, hostil);
                }
                // `antes` is taken once for both buttons. If Calcular accepted a text and changed
                // the results, a refusal of the same text by Desenhar would fail the comparison
                // below, so the two have to agree.
                for (QPushButton* b : {u.btnCalcular, u.btnDesenhar}) {
                    const int ditos = UmaAcao(j, b);
                    const QString caso = campo->objectName() + ": " + hostil.left(20);
                    QVERIFY2(ditos <= 1, qPrintable(caso));
                    // One message means the text was refused, so the old results must still be
                    // there. With no message the text was accepted and the results may differ.
                    if (ditos == 1) QVERIFY2(j.Resultados() == antes, qPrintable(caso));
                }
            }
        }
    }

    void processosResistemATextosHostis() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        for (int item : {0, 1, 2, 3, 4}) {
            u.RBProc->setCurrentIndex(item);
            // Gathered again for each process, after it is selected, because the choice decides
            // which fields are open.
            QList<QLineEdit*> abertos;
            for (QLineEdit* e : {u.LETBS, u.EPROP2, u.EPROP3, u.EPROP4, u.LETBS2, u.EPROP2_2,
                                 u.EPROP3_2, u.EPROP4_2})
                if (CampoAberto(e)) abertos << e;
            for (const QString& hostil : kHostis)
                for (QLineEdit* campo : abertos) {
                    // Every open field goes back to 20 first, so exactly one holds a hostile text
                    // when the buttons are clicked.
                    for (QLineEdit* e : abertos) j.Digitar(e, "20");
                    j.Digitar(campo, hostil);
                    QVERIFY(UmaAcao(j, u.btnCalcular) <= 1);
                    QVERIFY(UmaAcao(j, u.btnDesenhar) <= 1);
                }
        }
    }

    void equilibrioEProdutosResistemATextosHostis() {
        PastaPrograma p;
        Janela j(p);
        TFrmEqHigroscopico* eq = j.w.FrmEqHigroscopico();
        auto& e = *eq->ui();
        // Queued before RBEquilibrioClick, whose dialog runs its own event loop: the timer fires
        // inside it. The lambda may capture locals by reference because that call returns only
        // after btnvoltar closes the dialog.
        QTimer::singleShot(0, eq, [&] {
            // A product whose coefficients are hostile texts: stored as typed,
            // then refused by the evaluator when drawn.
            QTimer::singleShot(0, eq, [&] {
                auto* prod = qobject_cast<TFProd*>(QApplication::activeModalWidget());
                QVERIFY(prod);
                auto& u = *prod->ui();
                u.EProd->setText("Hostil");
                for (int k = 0; k < u.SG->columnCount(); ++k)
                    u.SG->setItem(0, k, new QTableWidgetItem(kHostis[(k + 2) % kHostis.size()]));
                u.btnincluir->click();
                // Closes the product window, so the btnProduto click that opened it can return and
                // the loop below can run.
                QTest::keyClick(prod, Qt::Key_Escape);
            });
            e.btnProduto->click();
            for (const QString& hostil : kHostis) {
                for (QLineEdit* campo : {e.Ui, j.u().LEAlt}) {
                    e.Ui->setText("21");
                    j.u().LEAlt->setText("0");
                    campo->setText(hostil);
                    j.io.Limpar();
                    e.btnDesenhar->click();
                    QVERIFY2(j.io.mensagens.size() + j.io.erros.size() <= 1,
                             qPrintable(campo->objectName() + ": " + hostil.left(20)));
                }
            }
            e.CBProd->setCurrentIndex(e.CBProd->findData("Hostil"));
            // findData gives -1 for an unknown product, so this proves that the hostile one was
            // really stored.
            QVERIFY(e.CBProd->currentIndex() >= 0);
            e.Ui->setText("21");
            j.u().LEAlt->setText("0");
            j.io.Limpar();
            e.btnDesenhar->click();
            QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgeqhigro});
            e.btnvoltar->click();
        });
        j.w.RBEquilibrioClick();
    }

    void dialogoDeEscalaRecusaSemMudarNada() {
        PastaPrograma p;
        Janela j(p);
        TFrmEscala* d = j.w.FrmEscala();
        const QByteArray arquivo = p.Ler("escala.ini");
        QLineEdit* edits[] = {d->ui()->LETmin, d->ui()->LETmax, d->ui()->LETgap, d->ui()->LEWmin,
                              d->ui()->LEWMax, d->ui()->LEWgap, d->ui()->Lgapp, d->ui()->LEUgap,
                              d->ui()->LEHgap, d->ui()->LEVgap};
        for (QLineEdit* e : edits) {
            for (const QString& hostil : kHostis) {
                // One timer for each opening: the dialog is opened anew for each pair of field and
                // text, 10 times 16 in all.
                QTimer::singleShot(0, d, [&] {
                    e->setText(hostil);
                    j.io.Limpar();
                    d->ui()->btnSalvar->click();
                    QCOMPARE(j.io.erros.size(), 1);
                    // A 10 000-character field is quoted by its start only.
                    QVERIFY2(j.io.erros[0].size() < 200, qPrintable(j.io.erros[0].left(300)));
                    // A refused save must leave the dialog open for correction; btnvoltar then
                    // ends it without saving.
                    QVERIFY(d->isVisible());
                    d->ui()->btnvoltar->click();
                });
                j.u().btnEscala->click();
            }
        }
        QCOMPARE(p.Ler("escala.ini"), arquivo);
        QCOMPARE(j.sessao.config.auxtempmax, 100);
    }

    void gravacoesQueFalhamNaoPerdemOArquivoAntigo() {
        PastaPrograma p;
        Janela j(p);
        const QByteArray ini = p.Ler("arvent.ini");
        const QByteArray escala = p.Ler("escala.ini");
        if (!Imutavel(p.Arquivo("arvent.ini"), true)) QSKIP("chattr +i is not permitted here");
        Imutavel(p.Arquivo("escala.ini"), true);
        // The old content has to be written before the attribute is set, since afterwards the test
        // could not write it either.
        p.Escrever("resultados.xlsx", "antigo");
        Imutavel(p.Arquivo("resultados.xlsx"), true);
        p.Escrever("carta.png", "antiga");
        Imutavel(p.Arquivo("carta.png"), true);

        j.u().RBIngles->click();  // the language choice cannot be stored
        // Nothing clears the io in this test, so the error counts add up: 1 for the language, 2
        // after the scale, 3 after the picture.
        QCOMPARE(j.io.erros.size(), 1);
        QCOMPARE(Legenda(j.u().btnSair), QString("Sair"));

        TFrmEscala* d = j.w.FrmEscala();
        QTimer::singleShot(0, d, [&] {
            // 0 differs from the 10 in use, so auxtempmin still being 10 afterwards shows that the
            // failed save did not reach the running settings.
            d->ui()->LETmin->setText("0");
            d->ui()->btnSalvar->click();
            QVERIFY(d->isVisible());
            d->ui()->btnvoltar->click();
        });
        j.u().btnEscala->click();
        QCOMPARE(j.io.erros.size(), 2);
        QCOMPARE(j.sessao.config.auxtempmin, 10);

        j.io.respostasSalvar = {p.Arquivo("carta.png")};
        j.u().btnSalvar->click();  // the picture fails: the rest is not offered
        QCOMPARE(j.io.erros.size(), 3);
        // The empty first answer declines the picture, so the workbook is offered next. Its
        // failure arrives in `mensagens`, not in `erros`.
        j.io.respostasSalvar = {QString(), p.Arquivo("resultados.xlsx")};
        j.u().btnSalvar->click();
        QCOMPARE(j.io.mensagens.last(), j.w.textos().msgerrosalvarstring);

        // The attribute comes off before the comparisons, which return from the test at the first
        // mismatch; an immutable file could not be deleted either.
        for (const char* f : {"arvent.ini", "escala.ini", "resultados.xlsx", "carta.png"})
            Imutavel(p.Arquivo(f), false);
        QCOMPARE(p.Ler("arvent.ini"), ini);
        QCOMPARE(p.Ler("escala.ini"), escala);
        QCOMPARE(p.Ler("resultados.xlsx"), QByteArray("antigo"));
        QCOMPARE(p.Ler("carta.png"), QByteArray("antiga"));
    }

    void discoCheioNaoPerdeOArquivoAntigo() {
        PastaPrograma p;
        Janela j(p);
        const QByteArray escala = p.Ler("escala.ini");
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write fails with an error the program can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        // Only the soft limit drops to 40 bytes. The hard limit stays, because an ordinary process
        // could not raise it again to restore the old value.
        rlimit cheio{40, antes.rlim_max};  // smaller than any file the program writes
        setrlimit(RLIMIT_FSIZE, &cheio);
        TFrmEscala* d = j.w.FrmEscala();
        QTimer::singleShot(0, d, [&] {
            d->ui()->LETmin->setText("0");
            d->ui()->btnSalvar->click();
            d->ui()->btnvoltar->click();
        });
        j.u().btnEscala->click();
        // The workbook answer should go unused here, as the picture fails first. The second save
        // declines the picture to reach the workbook, hence the single message expected below.
        j.io.respostasSalvar = {p.Arquivo("carta.bmp"), p.Arquivo("r.xlsx")};
        j.u().btnSalvar->click();
        j.io.respostasSalvar = {QString(), p.Arquivo("r.xlsx")};
        j.u().btnSalvar->click();
        // The limit holds for the whole process, the test's own output files included, so it is
        // lifted before any check can return early.
        setrlimit(RLIMIT_FSIZE, &antes);
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().msgerrosalvarstring});
        QVERIFY(!QFile::exists(p.Arquivo("r.xlsx")));
        QCOMPARE(j.io.erros.size(), 2);  // the scale file and the picture
        QCOMPARE(p.Ler("escala.ini"), escala);
        QVERIFY(!QFile::exists(p.Arquivo("carta.bmp")));
        QCOMPARE(j.sessao.config.auxtempmin, 10);
    }
};

ARVENT_QTEST_MAIN(TesteRobustez)
#include "test_robustez.moc"
