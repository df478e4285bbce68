// The main window for keyboard and screen-reader users, offscreen: the
// shortcuts, the accelerator letters of every window in each language, the
// fields' spoken names, the manual in the interface's language, and the
// equilibrium window opened on request.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "principal.h"
#include "app/TFArvent.h"
#include "app/opcoes.h"
#include "equilibrium/TFProd.h"
#include "equilibrium/TFeq.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "chart/TFrmEscala.h"
#include "fixture.h"
#include "janela.h"
#include "common/teclas.h"
#include "ui_TFArvent.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

using Janela = JanelaPrincipal;

const char* const kIdiomas[] = {"0", "1", "2"};

// Where the page the help opened sends the browser: the address of its
// location.replace(), which must be its refresh's and its link's too. An
// empty address when the page is not the help's redirect, in the user's
// cache and outside the program folder.
QUrl Destino(const QString& pagina, const PastaPrograma& p) {
    if (!pagina.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/") ||
        pagina.startsWith(p.caminho()))
        return {};
    QFile f(pagina);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    const QRegularExpression js(QStringLiteral("location\\.replace\\(\"([^\"]*)\"\\)"));
    const QString url = js.match(html).captured(1);
    if (url.isEmpty() || !html.contains("content=\"0; url=" + url + "\"") ||
        !html.contains("href=\"" + url + "\""))
        return {};
    return QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode);
}

void Idioma(const PastaPrograma& p, const char* id, const QByteArray& mais = {}) {
    p.Escrever("arvent.ini", QByteArray("[Idioma]\nID=") + id + "\nVERSAO=9.0\n" + mais);
}

// The accelerators of a window's buttons and menu items, "letter: caption";
// the clashes are the letters named twice.
QStringList Aceleradores(QWidget* janela) {
    QStringList r;
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->window() == janela && !Acelerador(b->text()).isNull())
            r << QString(Acelerador(b->text())) + ": " + b->text();
    for (QMenuBar* m : janela->findChildren<QMenuBar*>())
        for (QAction* a : m->actions())
            if (!Acelerador(a->text()).isNull()) r << QString(Acelerador(a->text())) + ": " + a->text();
    r.sort();
    return r;
}
QStringList Conflitos(const QStringList& aceleradores) {
    QStringList c;
    for (qsizetype i = 1; i < aceleradores.size(); ++i)
        if (aceleradores[i][0] == aceleradores[i - 1][0]) c << aceleradores[i - 1] << aceleradores[i];
    return c;
}

// Runs `f` on the dialog `abrir` shows modally, then closes it.
void NoDialogo(const std::function<void()>& abrir, const std::function<void(QWidget*)>& f) {
    bool visto = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        QVERIFY(d);
        f(d);
        visto = true;
        d->close();
    });
    abrir();
    QVERIFY(visto);
}

QString NomeFalado(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

}  // namespace

class TesteTeclado : public QObject {
    Q_OBJECT
private slots:
    // The help's pages go to a cache of the test's own, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Ctrl+S saves, F1 opens the manual at the analysis, Ctrl+Q leaves; each
    // only as its button would.
    void atalhos() {
        PastaPrograma p;
        p.Escrever("MANUAL_USUARIO_ARVENT.html", "<html></html>");
        Janela j(p);
        j.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        QTest::keyClick(j.u().LETBS, Qt::Key_S, Qt::ControlModifier);
        const qsizetype dialogos = j.io.titulosSalvar.size();
        QVERIFY(dialogos > 0);  // "Gravar" asked where the files go
        QCOMPARE(j.io.titulosSalvar[0], QString::fromUtf8("Gravar figura do gráfico"));
        QTest::keyClick(j.u().LETBS, Qt::Key_F1);
        QCOMPARE(j.io.abertos.size(), 1);
        QUrl manual = QUrl::fromLocalFile(p.Arquivo("MANUAL_USUARIO_ARVENT.html"));
        manual.setFragment("primeiro-ponto");
        QCOMPARE(Destino(j.io.abertos[0], p), manual);
        j.u().btnSalvar->setEnabled(false);
        QTest::keyClick(j.u().LETBS, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(j.io.titulosSalvar.size(), dialogos);
        QVERIFY(j.w.isVisible());
        QTest::keyClick(j.u().LETBS, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!j.w.isVisible());
    }

    // Alt + the underlined letter presses the button.
    void letraSublinhadaAciona() {
        PastaPrograma p;
        Janela j(p);
        j.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.Digitar25e50();
        const QChar c = Acelerador(j.u().btnCalcular->text());
        QVERIFY(!c.isNull());
        QTest::keyClick(j.u().LETBS, c.toLatin1(), Qt::AltModifier);
        // A button pressed by its letter clicks once its pressed look is shown.
        QTRY_COMPARE(j.u().EPROP0->text(), QString("17,90"));  // the wet bulb was computed
    }

    // In each language every window's buttons carry distinct letters, and
    // every main-window button with a caption has one; the language's
    // captions are shown unchanged.
    void aceleradoresSemConflito_data() {
        QTest::addColumn<QString>("id");
        for (const char* id : kIdiomas) QTest::newRow(id) << id;
    }
    void aceleradoresSemConflito() {
        QFETCH(QString, id);
        PastaPrograma p;
        Idioma(p, qPrintable(id));
        Janela j(p);
        const Textos t = LerArquivoIdioma(p.Arquivo(NomeArquivoIdioma(id.toInt())));
        auto& u = j.u();
        const QStringList principal = Aceleradores(&j.w);
        QCOMPARE(Conflitos(principal), QStringList());
        for (QAbstractButton* b : j.w.findChildren<QAbstractButton*>())
            if (b->window() == &j.w && !b->text().trimmed().isEmpty())
                QVERIFY2(!Acelerador(b->text()).isNull(), qPrintable(b->objectName()));
        QCOMPARE(Legenda(u.btnSalvar), t.msgbtnsalvar);
        QCOMPARE(Legenda(u.blimpar), t.msgbtnlimpar);
        QCOMPARE(Legenda(u.RBPontoEstado), t.msgabapontoestado);

        NoDialogo([&] { u.btnEscala->click(); }, [&](QWidget* d) {
            QCOMPARE(Conflitos(Aceleradores(d)), QStringList());
            QCOMPARE(Aceleradores(d).size(), 3);
        });
        TFrmEqHigroscopico* eq = j.w.FrmEqHigroscopico();
        eq->show();
        QCOMPARE(Conflitos(Aceleradores(eq)), QStringList());
        QCOMPARE(Aceleradores(eq).size(), 4);
        // Its captions come from the main window's, without their letters.
        QCOMPARE(eq->ui()->grpboxequilibrio->title(), " " + t.auxgbequilibrio + " ");
        QCOMPARE(NomeFalado(eq->ui()->btnequacao), t.auxequacao);
        for (QPushButton* b : {eq->ui()->btnequacao, eq->ui()->btnProduto})
            NoDialogo([&] { b->click(); }, [&](QWidget* d) {
                QCOMPARE(Conflitos(Aceleradores(d)), QStringList());
                QVERIFY(Aceleradores(d).size() >= 3);
            });
        eq->hide();
        QVERIFY(j.io.erros.isEmpty());
    }

    // A screen reader announces each field by its label, in the language
    // shown; point 2's fields add the point.
    void nomesFaladosDosCampos_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("nomes");  // LETBS, EPROP2, EPROP4, LEAlt, LETBS2, RBProc
        QTest::newRow("português") << "0"
                                   << QStringList{"Temperatura de bulbo seco (ºC)", "Umidade relativa (%)",
                                                  "Vazão de ar (m³/h)", "Altitude (m)",
                                                  "Temperatura de bulbo seco (ºC), Ponto 2", "Processos"};
        QTest::newRow("inglês") << "1"
                                << QStringList{"Dry-bulb temperature (°C)", "Relative humidity (%)",
                                               "Air flow rate (m³/h)", "Altitude (m)",
                                               "Dry-bulb temperature (°C), Point 2", "Processes"};
    }
    void nomesFaladosDosCampos() {
        QFETCH(QString, id);
        QFETCH(QStringList, nomes);
        PastaPrograma p;
        Idioma(p, qPrintable(id));
        Janela j(p);
        auto& u = j.u();
        QWidget* campos[] = {u.LETBS, u.EPROP2, u.EPROP4, u.LEAlt, u.LETBS2, u.RBProc};
        QStringList falados;
        for (QWidget* c : campos) falados << NomeFalado(c);
        QCOMPARE(falados, nomes);
        QCOMPARE(u.sttbs->buddy(), u.LETBS);
        QCOMPARE(u.staltitude->buddy(), u.LEAlt);
        QCOMPARE(NomeFalado(u.btnCalcular), Legenda(u.btnCalcular));
        QCOMPARE(NomeFalado(u.RBIngles), QString("English"));
        // Nothing the user can reach is left nameless.
        for (QWidget* w : j.w.findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                 qobject_cast<QAbstractButton*>(w)) && w->isVisibleTo(&j.w))
                QVERIFY2(!NomeFalado(w).trimmed().isEmpty(), qPrintable(w->objectName()));
        // The names follow a language change.
        u.RBEspanhol->click();
        QCOMPARE(NomeFalado(u.LETBS), QString("Temperatura de bulbo seco (°C)"));
        QCOMPARE(NomeFalado(u.EPROP0_2), QString("Temperatura de bulbo húmedo (°C), Punto 2"));
    }

    // "Tutorial" opens the manual of the interface's language, the
    // Portuguese one when that is missing; "Ajuda" (and F1) at the section
    // of the analysis in use.
    void manualNaLinguaDaInterface_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("manual");
        QTest::newRow("português") << "0" << "MANUAL_USUARIO_ARVENT.html";
        QTest::newRow("inglês") << "1" << "MANUAL_USUARIO_ARVENT_en.html";
        QTest::newRow("espanhol") << "2" << "MANUAL_USUARIO_ARVENT_es.html";
    }
    void manualNaLinguaDaInterface() {
        QFETCH(QString, id);
        QFETCH(QString, manual);
        PastaPrograma p;
        Idioma(p, qPrintable(id));
        for (const char* m : {"MANUAL_USUARIO_ARVENT.html", "MANUAL_USUARIO_ARVENT_en.html",
                              "MANUAL_USUARIO_ARVENT_es.html"})
            p.Escrever(m, "<html></html>");
        Janela j(p);
        auto& u = j.u();
        u.btnTutorial->click();
        QCOMPARE(j.io.abertos, QStringList{p.Arquivo(manual)});
        // Each help page is read as soon as it is opened: the next one
        // replaces it, as the browser has long read it by then.
        QStringList secoes;
        const auto ajuda = [&](const QString& esperado) {
            j.io.abertos.clear();
            u.btnAjuda->click();
            QCOMPARE(j.io.abertos.size(), 1);
            const QUrl destino = Destino(j.io.abertos[0], p);
            QCOMPARE(destino.adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(esperado));
            secoes << destino.fragment();
        };
        ajuda(p.Arquivo(manual));
        u.RBProcessos->click();
        ajuda(p.Arquivo(manual));
        u.RBProc->setCurrentIndex(3);
        ajuda(p.Arquivo(manual));
        u.RBProc->setCurrentIndex(4);
        ajuda(p.Arquivo(manual));
        QCOMPARE(secoes, QStringList({"primeiro-ponto", "processos", "proc-t", "proc-mistura"}));
        QVERIFY(j.io.mensagens.isEmpty());

        // Without the translation: the Portuguese manual, at the same section.
        QFile::remove(p.Arquivo("MANUAL_USUARIO_ARVENT_en.html"));
        QFile::remove(p.Arquivo("MANUAL_USUARIO_ARVENT_es.html"));
        j.io.Limpar();
        u.btnTutorial->click();
        const QString portugues = p.Arquivo("MANUAL_USUARIO_ARVENT.html");
        QCOMPARE(j.io.abertos, QStringList{portugues});
        secoes.clear();
        ajuda(portugues);
        QCOMPARE(secoes, QStringList{"proc-mistura"});

        // Without any manual: the message names the file looked for.
        QFile::remove(portugues);
        j.io.Limpar();
        u.btnAjuda->click();
        const Textos t = LerArquivoIdioma(p.Arquivo(NomeArquivoIdioma(id.toInt())));
        QCOMPARE(j.io.mensagens, QStringList{t.auxmsgmanualausente.arg(portugues)});
        QVERIFY(j.io.abertos.isEmpty());
    }

    // The equilibrium button: disabled with its "unavailable" hint unless
    // asked for on the command line or in arvent.ini.
    void equilibrioPorEscolha_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("opcao");  // "--equilibrio" given
        QTest::addColumn<bool>("liberado");
        QTest::newRow("sem nada") << QByteArray() << false << false;
        QTest::newRow("opção") << QByteArray() << true << true;
        QTest::newRow("chave 1") << QByteArray("[Equilibrio]\nEquilibrio=1\n") << false << true;
        QTest::newRow("chave 0") << QByteArray("[Equilibrio]\nEquilibrio=0\n") << false << false;
        QTest::newRow("chave noutra seção") << QByteArray("[Outra]\nEquilibrio=1\n") << false << false;
    }
    void equilibrioPorEscolha() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, opcao);
        QFETCH(bool, liberado);
        PastaPrograma p;
        Idioma(p, "0", ini);
        const QStringList argumentos = opcao ? QStringList{"--equilibrio"} : QStringList{};
        QCOMPARE(LerOpcoes(argumentos).equilibrio, opcao);
        Janela j(p);
        // main() does this between creating the window and showing it.
        if (LerOpcoes(argumentos).equilibrio) j.w.HabilitarEquilibrio();
        auto& u = j.u();
        QCOMPARE(u.RBEquilibrio->isEnabled(), liberado);
        const Textos pt = LerArquivoIdioma(p.Arquivo("Brasil.xml"));
        QCOMPARE(u.RBEquilibrio->toolTip(),
                 liberado ? pt.auxdicaequilibrio : QString::fromUtf8("Indisponível nesta versão"));
        u.RBIngles->click();
        if (liberado) {
            QCOMPARE(u.RBEquilibrio->toolTip(), LerArquivoIdioma(p.Arquivo("Ingles.xml")).auxdicaequilibrio);
            // The button opens the window, as it always would have.
            NoDialogo([&] { u.RBEquilibrio->click(); }, [&](QWidget* d) {
                QCOMPARE(d, static_cast<QWidget*>(j.w.FrmEqHigroscopico()));
                QVERIFY(j.sessao.seca);
            });
        }
        // The language change keeps the user's section as it was.
        QVERIFY(p.Ler("arvent.ini").contains(ini));
        QVERIFY(j.io.erros.isEmpty());
    }
};

ARVENT_QTEST_MAIN(TesteTeclado)
#include "test_teclado.moc"
