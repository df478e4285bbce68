// The main window driven as a user works it, offscreen, in a temporary
// program folder.
#include <unistd.h>

#include <QAccessible>
#include <QDirIterator>
#include <cmath>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QSet>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "principal.h"
#include "app/TFArvent.h"
#include "chart/TFrmEscala.h"
#include "common/banco.h"
#include <QSqlIndex>
#include <QSqlQuery>
#include "fixture.h"
#include "janela.h"
#include "common/ini.h"
#include "base/erros.h"
#include "i18n/mensagens.h"
#include "ui_TFArvent.h"
#include "ui_TFrmEscala.h"
#include "app/TFSobre.h"
#include "ui_TFSobre.h"
#include "chart/GraficoPsicrometrico.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// The inherited constructors let a test build the window on its temporary folder. Idioma parses a
// language file as it stands on disk, so an expected message comes from the same XML the window is
// given and not from a copy typed here.
struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    // The texts of the file the window reads, to compare messages with.
    Textos Idioma(const PastaPrograma& p, const char* arquivo) { return LerArquivoIdioma(p.Arquivo(arquivo)); }
};

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows that the slot of
// the same name fetches with QFETCH. Tests that need files make their own PastaPrograma, so
// settings written by one do not reach the next. The folder is declared before the window, which
// is therefore destroyed first, while its files still exist.
class TesteTFArvent : public QObject {
    Q_OBJECT
private slots:
    // Building the window is the whole action here: the test writes no ini file, and both must be
    // there once the constructor returns.
    void primeiraPartidaCriaOsArquivosIni() {
        PastaPrograma p;
        Janela j(p);
        QVERIFY(j.io.erros.isEmpty());
        // The comparison takes in the section line, the keys, their order and their values;
        // skipping empty parts forgives just blank lines and the final newline. A key added to the
        // defaults has to be added here too.
        QCOMPARE(QString::fromUtf8(p.Ler("arvent.ini")).split('\n', Qt::SkipEmptyParts),
                 QStringList({"[Idioma]", "ID=0", "VERSAO=9.0"}));
        QCOMPARE(QString::fromUtf8(p.Ler("escala.ini")).split('\n', Qt::SkipEmptyParts),
                 QStringList({"[Escala]", "TEMPMIN=10", "TEMPMAX=100", "TEMPINT=5", "RAZAMIN=0",
                              "RAZAMAX=35", "RAZAINT=1", "PVAPINT=2", "UMRLINT=10", "ENTAINT=10",
                              "VLESINT=15", "TRPTO=1", "ESTILO=0"}));
        // The same defaults must have reached memory: ID=0 is the Portuguese button, and TRPTO=1
        // in the scale file is the guide lines switched on.
        QVERIFY(j.u().RBBrasil->isChecked());
        QCOMPARE(QString::fromStdString(j.sessao.flagversao), QString("9.0"));
        QVERIFY(j.sessao.config.exibirtracospontoestado);
    }

    void idiomaGravadoEspanholEhAplicado() {
        PastaPrograma p;
        // ID=2 is Spanish. VERSAO differs from the 9.0 that a first start writes, so the last
        // check shows that the version is taken from the file and not from the default.
        p.Escrever("arvent.ini", "[Idioma]\nID=2\nVERSAO=9.1\n");
        Janela j(p);
        QVERIFY(j.u().RBEspanhol->isChecked());
        QVERIFY(!j.u().RBBrasil->isChecked());
        QCOMPARE(Legenda(j.u().btnSair), QString("Salir"));
        QCOMPARE(j.u().sttbs->text(), QString("Temperatura de bulbo seco (°C)"));
        QVERIFY(p.Ler("arvent.ini").contains("ID=2"));
        QCOMPARE(QString::fromStdString(j.sessao.flagversao), QString("9.1"));
    }

    void trocarIdiomaMudaLegendasESobreviveAoReinicio() {
        PastaPrograma p;
        {
            // The inner block destroys the first window before the second opens on the same
            // folder, so the second can learn the language from the files alone. Ending on English
            // matters: had the last click been Portuguese, the second window would show the
            // default and prove nothing.
            Janela j(p);
            j.u().RBIngles->click();
            QCOMPARE(Legenda(j.u().btnSair), QString("Exit"));
            QCOMPARE(Legenda(j.u().btnCalcular), QString("Calculate"));
            QCOMPARE(j.u().stEPROP0->text(), QString("Wet-bulb temperature (°C)"));
            QCOMPARE(j.u().stp1->text(), QString("Point  1"));
            // A language change must leave the process list with its eight entries and no
            // selection, as -1 says.
            QCOMPARE(j.u().RBProc->count(), 8);
            QCOMPARE(j.u().RBProc->currentIndex(), -1);
            j.u().RBBrasil->click();
            QCOMPARE(Legenda(j.u().btnSair), QString("Sair"));
            j.u().RBIngles->click();
        }
        Janela j(p);
        QVERIFY(j.u().RBIngles->isChecked());
        QCOMPARE(Legenda(j.u().btnSair), QString("Exit"));
    }

    void textosAcrescentadosCaemNoPortugues() {
        PastaPrograma p;
        const Textos padrao;
        const Textos pt = LerArquivoIdioma(p.Arquivo("Brasil.xml"));
        const Textos en = LerArquivoIdioma(p.Arquivo("Ingles.xml"));
        const Textos es = LerArquivoIdioma(p.Arquivo("Espanhol.xml"));
        // Words Spanish writes as Portuguese does.
        const QSet<QByteArray> iguaisEmEspanhol{"auxbotaocancelar", "auxunidades", "auxclima"};
        // Each entry pairs a tag with a pointer to the Textos member it fills, so pt.*(t.destino)
        // and its neighbours read the same text in three languages. A tag added to TagsComPadrao
        // is covered without touching this test, but fails it until the XML files carry their
        // translations.
        for (const TagComPadrao& t : TagsComPadrao()) {
            // Portuguese says what the built-in fallback says; the others translate it.
            QCOMPARE(pt.*(t.destino), padrao.*(t.destino));
            QVERIFY2(!(en.*(t.destino)).isEmpty() && en.*(t.destino) != padrao.*(t.destino), t.tag);
            QVERIFY2(!(es.*(t.destino)).isEmpty(), t.tag);
            // Comparing two truth values with != makes this an exclusive or: a text must differ
            // from the Portuguese or be on the list, not both. For "auxunidades" the left side is
            // false and the right true, which passes; a listed word that later gets its own
            // Spanish form fails until it leaves the list.
            QVERIFY2((es.*(t.destino) != padrao.*(t.destino)) != iguaisEmEspanhol.contains(t.tag), t.tag);
        }
        // A language file from before these tags: the Portuguese texts, the rest as written.
        const Textos antigo = LerTextosIdioma(
            "<arvent><idioma><det><prod><auxcalcular>Calculate</auxcalcular></prod></det></idioma></arvent>");
        // Three outcomes from one small text: a tag present is read, an absent tag that has a
        // fallback takes the Portuguese one, and auxtbs, absent and without a fallback, stays
        // empty.
        QCOMPARE(antigo.auxcalcular, QString("Calculate"));
        QCOMPARE(antigo.auxerrodivisaozero, padrao.auxerrodivisaozero);
        QVERIFY(antigo.auxtbs.isEmpty());
    }

    // After a switch to English or Spanish nothing the window, its menu, its
    // about box, the equilibrium window or a file dialog shows is left in
    // Portuguese, and the chart's axis titles follow at once, before any
    // new drawing.
    void umIdiomaDeCadaVez() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.w.HabilitarEquilibrio();
        // The chart is drawn once, in Portuguese, and not again in the loop, so axis titles that
        // match later were changed by the language switch itself.
        j.Desenhar25e50();
        const Textos pt = j.Idioma(p, "Brasil.xml");
        QCOMPARE(u.Graf->xAxis->label(), pt.auxtbs);
        // Menu actions are looked up by object name among the window's children. The name must
        // exist, since the result is used without a null check.
        const auto acao = [&](const char* nome) { return j.w.findChild<QAction*>(nome)->text(); };
        struct Caso {
            QRadioButton* botao;
            const char* arquivo;
        };
        // The window goes from Portuguese to English and then straight to Spanish, so the second
        // pass also shows that no English axis title is left behind.
        for (const Caso& c : {Caso{u.RBIngles, "Ingles.xml"}, Caso{u.RBEspanhol, "Espanhol.xml"}}) {
            c.botao->click();
            const Textos t = j.Idioma(p, c.arquivo);
            QCOMPARE(u.Graf->xAxis->label(), t.auxtbs);
            QCOMPARE(u.Graf->yAxis2->label(), t.auxrm);
            QCOMPARE(u.Graf->yAxis->label(), t.auxppv);
            // Each text as shown, beside its Portuguese.
            std::vector<std::pair<QString, const char*>> mostrados = {
                {u.lbgrafico->text(), "Gráfico Psicrométrico"},
                {u.stpatm->text(), "Pressão atmosférica (kPa)"},
                {u.stgpvs->text(), "Pressão vapor saturado (kPa)"},
                {u.chkCruz->text(), "Usar CRUZ"},
                {acao("BSeTBU1"), "TBS e TBU"},
                {acao("BSeUR1"), "TBS e UR"},
            };
            TFSobre* s = j.w.Sobre();
            // The click below does not return until the box is closed, so the work inside it is
            // queued first: a zero timer fires once the box's own event loop runs. The captured
            // references stay valid because the click ends after the callback has.
            QTimer::singleShot(0, s, [&] {
                const auto& su = *s->ui();
                for (const auto& m : std::vector<std::pair<QString, const char*>>{
                         {s->windowTitle(), "SOBRE O ARVENT"},
                         {su.Label13->text(), "Programa para cálculo das propriedades termodinâmicas do ar"},
                         {su.lbversao->text(), "Versão: 9.0"},
                         {su.Label16->text(), "Mais informações em:"},
                         {su.Label5->text(), "o manual do usuário (botão Tutorial), MANUAL_USUARIO_ARVENT.html na pasta do programa"},
                         {su.Label6->text(), "CONTATO:"},
                         {su.Label3->text(), "Equipe do Arvent"},
                         {su.Label7->text(), "Melhor resolução: 1280 X 768"},
                         {SemAcelerador(su.brnok->text()), "Voltar"}})
                    mostrados.push_back(m);
                // Closing the box is what lets the btnSobre click return; without it the test
                // would wait here.
                s->ui()->brnok->click();
            });
            u.btnSobre->click();
            TFrmEqHigroscopico* e = j.w.FrmEqHigroscopico();
            // Same order as for the about box: queue the reading, then open the window by its
            // radio button, and let reject() end it.
            QTimer::singleShot(0, e, [&] {
                mostrados.push_back({e->windowTitle(), "[Equilíbrio Higroscópico]"});
                mostrados.push_back({e->ui()->lbgrafico->text(), "Gráfico Psicrométrico"});
                mostrados.push_back({e->ui()->stpatm->text(), "Pressão atmosférica (kPa)"});
                e->reject();
            });
            u.RBEquilibrio->click();
            // With an empty answer the file request yields no file to load. What counts is the
            // filter text that the request leaves in filtrosAbrir.
            j.io.respostaAbrir.clear();
            u.btnpsicrometro->menu()->actions()[1]->trigger();
            QVERIFY(!j.io.filtrosAbrir.isEmpty());
            mostrados.push_back({j.io.filtrosAbrir.last(), "Planilha Excel (*.xls *.xlsx)"});
            // Six texts from the window, nine from the about box, three from the equilibrium
            // window and one file filter make 19. The count guards the loop below: if a callback
            // had not run, its texts would be missing and the loop would pass without having
            // looked at them. Change it when adding a text.
            QCOMPARE(mostrados.size(), size_t(19));
            for (const auto& [texto, portugues] : mostrados)
                QVERIFY2(!texto.trimmed().isEmpty() && texto.trimmed() != QString::fromUtf8(portugues),
                         qPrintable(QStringLiteral("%1: %2").arg(c.arquivo, texto)));
        }
        // Going back must work as well: texts that were replaced twice return to the Portuguese
        // ones, the chart axis included.
        u.RBBrasil->click();
        QCOMPARE(u.lbgrafico->text(), QString::fromUtf8("Gráfico Psicrométrico"));
        QCOMPARE(acao("BSeTBU1"), QString("TBS e TBU"));
        QCOMPARE(u.Graf->yAxis->label(), pt.auxppv);
    }

    // Each flag switches the language as its radio button does.
    void bandeiraTrocaOIdioma() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        struct Caso {
            QLabel* bandeira;
            QRadioButton* botao;
            const char* sair;
            const char* id;
        };
        // Portuguese comes last on purpose of the check: the window starts in it, so clicking its
        // flag first would find everything already as expected. After the other two, the button,
        // the caption and the stored ID all have to change back.
        for (const Caso& c : {Caso{u.Image2, u.RBIngles, "Exit", "ID=1"}, Caso{u.Image3, u.RBEspanhol, "Salir", "ID=2"},
                              Caso{u.Image1, u.RBBrasil, "Sair", "ID=0"}}) {
            QTest::mouseClick(c.bandeira, Qt::LeftButton);
            QVERIFY(c.botao->isChecked());
            QCOMPARE(Legenda(u.btnSair), QString(c.sair));
            QVERIFY(p.Ler("arvent.ini").contains(c.id));
        }
    }

    // A number outside the known languages falls back to Portuguese without an error box. The next
    // test holds the other half of the rule: an ID that is not a number also gives Portuguese, but
    // is reported.
    void idiomaForaDaFaixaEhPortugues() {
        PastaPrograma p;
        p.Escrever("arvent.ini", "[Idioma]\nID=7\nVERSAO=9.0\n");
        Janela j(p);
        QVERIFY(j.io.erros.isEmpty());
        QVERIFY(j.u().RBBrasil->isChecked());
        QCOMPARE(Legenda(j.u().btnSair), QString("Sair"));
    }

    void idNaoNumericoEhPortuguesEAEscalaCarrega() {
        PastaPrograma p;
        p.Escrever("arvent.ini", "[Idioma]\nID=abc\nVERSAO=9.0\n");
        // TEMPMAX is 60 here against the default of 100, so finding 60 in memory further down
        // proves that this file was loaded in spite of the bad language ID.
        const QByteArray escala =
            "[Escala]\nTEMPMIN=0\nTEMPMAX=60\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=30\nRAZAINT=1\n"
            "PVAPINT=2\nUMRLINT=10\nENTAINT=10\nVLESINT=15\nTRPTO=1\n";
        p.Escrever("escala.ini", escala);
        Janela j(p);
        // Reported once, naming the file and the key, as Portuguese says it.
        QCOMPARE(j.io.erros.size(), 1);
        // The expected text is built from the message template with the full path of the ini file
        // and the offending value, so a change of argument order shows up here.
        QCOMPARE(j.io.erros[0], j.w.textos().auxerroidiomaid.arg(j.w.arqini(), "abc"));
        QVERIFY(j.io.erros[0].contains("arvent.ini") && j.io.erros[0].contains("ID"));
        QVERIFY(j.u().RBBrasil->isChecked());
        QCOMPARE(Legenda(j.u().btnSair), QString("Sair"));
        QCOMPARE(j.sessao.config.auxtempmax, 60);
        j.Calcular25e50();
        QVERIFY(j.io.mensagens.isEmpty());
        QCOMPARE(j.u().EPROP0->text(), QString("17,90"));
        // "Gravar" in the scale dialog writes back what was read.
        TFrmEscala* d = j.w.FrmEscala();
        QTimer::singleShot(0, d, [d] { d->ui()->btnSalvar->click(); });
        j.u().btnEscala->click();
        // The style key joins after the eleven; a file without it was classic.
        QCOMPARE(p.Ler("escala.ini"), escala + "ESTILO=0\n");
    }

    void escalaNaoLidaNaoEhGravada() {
        // The dialog opens the settings it could not read empty, so "Gravar"
        // refuses instead of writing zeros over the user's file.
        PastaPrograma p;
        // "2,5" is not a whole number, so reading stops at TEMPMAX. TEMPMIN has been read by then;
        // the remaining settings have not.
        const QByteArray escala = "[Escala]\nTEMPMIN=5\nTEMPMAX=2,5\nTEMPINT=5\n";
        p.Escrever("escala.ini", escala);
        Janela j(p);
        QCOMPARE(j.io.erros.size(), 1);
        QCOMPARE(j.io.erros[0], j.w.textos().auxerrovalorconfig.arg(j.w.arqescala(), "TEMPMAX", "2,5"));
        TFrmEscala* d = j.w.FrmEscala();
        QStringList campos;
        // The fields are copied while the dialog is open. As the save is refused the dialog stays
        // up, and reject() is needed for the btnEscala click to return.
        QTimer::singleShot(0, d, [&] {
            campos << d->ui()->LETmin->text() << d->ui()->LETmax->text() << d->ui()->LEVgap->text();
            d->ui()->btnSalvar->click();
            d->reject();
        });
        j.u().btnEscala->click();
        // Just the value read before the bad key is shown. The maximum and the volume interval are
        // blank rather than 0, which is what makes the save fail its whole-number check.
        QCOMPARE(campos, (QStringList{"5", "", ""}));
        QCOMPARE(j.io.erros.size(), 2);
        // The second error names the maximum temperature: the minimum holds a valid 5, so the
        // maximum is the first field that fails.
        QCOMPARE(j.io.erros[1], j.w.textos().auxerrocampointeiro.arg(j.w.textos().msgtempmaxima));
        QCOMPARE(p.Ler("escala.ini"), escala);
    }

    // Settings that were not read stay at 0 in memory instead of taking the defaults: the maximum
    // is 0, not 100. Code that uses the scale after a read error has to reckon with that.
    void valorDeEscalaNaoInteiroNoArquivo() {
        PastaPrograma p;
        p.Escrever("escala.ini", "[Escala]\nTEMPMIN=5\nTEMPMAX=2,5\n");
        Janela j(p);
        QCOMPARE(j.io.erros.size(), 1);
        QCOMPARE(j.sessao.config.auxtempmin, 5);  // read before the bad key
        QCOMPARE(j.sessao.config.auxtempmax, 0);
    }

    void bancoAusenteEhRelatadoEAJanelaFunciona() {
        // The false argument gives a folder without the database. SQLite by default creates a
        // missing file when it opens it, so the test also checks that none has appeared: an empty
        // one would hide the real trouble at the next start.
        PastaPrograma p(false);
        Janela j(p);
        QCOMPARE(j.io.erros.size(), 1);
        QVERIFY(j.io.erros[0].contains("arvent.sqlite"));
        QVERIFY(!QFile::exists(p.Arquivo("data/arvent.sqlite")));  // never created
        j.Calcular25e50();
        QCOMPARE(j.u().EPROP0->text(), QString("17,90"));
    }

    void bancoTravadoPorOutroProgramaEhDitoNaLingua_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("arquivo");
        // The id goes into arvent.ini and the file is where the expected message is read from, so
        // the two must name the same language.
        QTest::newRow("portugues") << 0 << "Brasil.xml";
        QTest::newRow("espanhol") << 2 << "Espanhol.xml";
    }

    void bancoTravadoPorOutroProgramaEhDitoNaLingua() {
        QFETCH(int, id);
        QFETCH(QString, arquivo);
        PastaPrograma p;
        p.Escrever("arvent.ini", QString("[Idioma]\nID=%1\n").arg(id).toUtf8());
        {
            // A second connection, under its own name, plays the other program. The block matters:
            // the query and the database handle must be gone before removeDatabase below, or Qt
            // warns that the connection is still in use.
            QSqlDatabase trava = AbrirBancoDados(p.Arquivo("data/arvent.sqlite"), "trava");
            QSqlQuery q(trava);
            // An exclusive transaction keeps the file locked until the ROLLBACK, so it has to
            // begin before the window is built and last through the calculation.
            QVERIFY(q.exec("BEGIN EXCLUSIVE"));
            Janela j(p, 50);
            // Comparing the whole list demands exactly one error, in the language of the settings
            // file, although the database fails while the window is still being set up.
            QCOMPARE(j.io.erros, QStringList{LerArquivoIdioma(p.Arquivo(arquivo)).auxerrobancoocupado});
            // The psychrometric work goes on.
            j.Calcular25e50();
            QCOMPARE(j.u().EPROP0->text(), QString("17,90"));
            QVERIFY(q.exec("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase("trava");
    }

    void bancoAbertoComAsDuasTabelas() {
        PastaPrograma p;
        Janela j(p);
        QVERIFY(j.w.ModeloEquacao() && j.w.ModeloProduto());
        // primaryKey() gives an index, and count() is its number of columns: one column identifies
        // an equation, two together identify a product row.
        QCOMPARE(j.w.ModeloEquacao()->primaryKey().count(), 1);
        QCOMPARE(j.w.ModeloProduto()->primaryKey().count(), 2);
    }

    // Computed cells are read-only, not disabled: their text has the typed
    // values' colour at full contrast on the closed-field background, typing
    // does not change them, and Tab and a screen reader reach them.
    void celulasCalculadasLegiveisEAlcancaveis() {
        // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted.
        // The weights add up to 1, so white gives 1 and black 0.
        const auto luminancia = [](const QColor& c) {
            const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
        };
        // The contrast ratio is the lighter over the darker, so the order of the arguments does
        // not matter. Black on white gives 1.05 / 0.05 = 21 and equal colours give 1; the 7 asked
        // for below is WCAG's enhanced level.
        const auto contraste = [&](const QColor& a, const QColor& b) {
            const double x = luminancia(a), y = luminancia(b);
            return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
        };
        PastaPrograma p;
        Janela j(p);
        j.w.activateWindow();
        // Focus and Tab work on the active window, so the test waits until it is active before it
        // sends keys.
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        auto& u = j.u();
        // Checks one computed field in full: enabled yet read-only, reachable by Tab, coloured as
        // a typed field on the closed background, and described the same way to a screen reader.
        // It ends by focusing the field and typing a 7, which must leave the text as it was. Call
        // it after a calculation, so that there is a text to keep.
        const auto confere = [&](QLineEdit* e) {
            const QString nome = e->objectName();
            QVERIFY2(e->isEnabled() && e->isReadOnly(), qPrintable(nome));
            QVERIFY2(e->focusPolicy() & Qt::TabFocus, qPrintable(nome));
            QCOMPARE(e->palette().color(QPalette::Text), u.LETBS->palette().color(QPalette::Text));
            QCOMPARE(CorDoCampo(e), TFArvent::cordisable);
            QVERIFY2(contraste(e->palette().color(QPalette::Text), CorDoCampo(e)) >= 7, qPrintable(nome));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            QVERIFY(a);
            QVERIFY2(!a->state().disabled && a->state().readOnly && a->state().focusable, qPrintable(nome));
            QCOMPARE(a->text(QAccessible::Value), e->text());
            const QString antes = e->text();
            e->setFocus();
            QTest::keyClicks(e, "7");
            QCOMPARE(e->text(), antes);
        };
        j.Calcular25e50();
        QCOMPARE(u.EPROP0->text(), QString("17,90"));
        // EPROP2 is left out because it holds the typed 50 % and is therefore an open field.
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP3}) confere(e);
        // Tab from the dry bulb passes through them.
        u.LETBS->setFocus();
        QSet<QWidget*> visitados;
        // Six steps bound the walk, and the loop stops if nothing has the focus. The widgets
        // reached go into a set, so the test asks that the computed fields are visited, not in
        // which order.
        for (int i = 0; i < 6 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visitados << QApplication::focusWidget();
        }
        for (QLineEdit* e : {u.EPROP0, u.EPROP1, u.EPROP3}) QVERIFY2(visitados.contains(e), qPrintable(e->objectName()));
        // A treatment's point 2, computed into closed fields, the same.
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(0);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        QVERIFY(!u.EPROP2_2->text().isEmpty());
        for (QLineEdit* e : {u.EPROP0_2, u.EPROP1_2, u.EPROP2_2, u.EPROP3_2}) confere(e);
    }

    void pontoDeEstado25e50() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        // Digitar25e50 only types. Checking before the click shows that typing the relative
        // humidity closes the other two properties by itself, without waiting for a calculation.
        j.Digitar25e50();
        QVERIFY(!CampoAberto(u.EPROP0));
        QVERIFY(!CampoAberto(u.EPROP1));
        u.btnCalcular->click();
        QVERIFY(j.io.mensagens.isEmpty());
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(u.EPROP0->text(), QString("17,90"));
        QCOMPARE(u.EPROP1->text(), QString("13,89"));
        QCOMPARE(u.EPROP2->text(), QString("50,00"));
        QCOMPARE(u.EPROP3->text(), QString("9,89"));
        // No altitude is typed, so the pressure is the sea-level 101,325 kPa. Results are shown
        // with a decimal comma.
        QCOMPARE(u.stpressaoatmp1->text(), QString("101,325"));
        QCOMPARE(u.stvep1->text(), QString("0,858"));
        QCOMPARE(u.stentalpiap1->text(), QString("50,34"));
        // Results written by the program change no field's state.
        QVERIFY(!CampoAberto(u.EPROP0));
        QVERIFY(CampoAberto(u.EPROP2));
        QVERIFY(j.sessao.BGraf);
        // One point gives two columns, since column 0 holds the captions. Row 0 is the heading,
        // row 1 the dry bulb and row 2 the wet bulb, hence the indices below.
        QCOMPARE(u.SGRel->columnCount(), 2);
        QCOMPARE(u.SGRel->rowCount(), 11);
        QCOMPARE(u.SGRel->item(2, 1)->text(), QString("17,90"));
        QCOMPARE(u.SGRel->item(1, 0)->text(), j.w.textos().auxtbs);
    }

    // The same calculation entered by its other two doors. At 25 °C a dew point of 10 gives 38,76
    // %; a wet bulb of 18, just above the 17,90 that belongs to 50 %, gives 50,71 %, so the two
    // ways agree with each other.
    void pontoDeEstadoPorBulboMolhadoEOrvalho() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP1, "10");
        u.btnCalcular->click();
        QCOMPARE(u.EPROP2->text(), QString("38,76"));
        QCOMPARE(u.EPROP0->text(), QString("16,00"));
        // Clearing is needed between the two cases: with a dew point typed, the wet-bulb field is
        // closed and could not take the 18.
        u.btnlimpar->click();
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP0, "18");
        u.btnCalcular->click();
        QCOMPARE(u.EPROP2->text(), QString("50,71"));
        QCOMPARE(u.EPROP3->text(), QString("10,04"));
    }

    void mensagensDasVerificacoes_data() {
        QTest::addColumn<QString>("tbs");
        QTest::addColumn<int>("campo");  // 0 wet bulb, 1 dew point, 2 relative humidity
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tag");
        // The first rows sit just past their limits: 20,01 against a dry bulb of 20, and 100,5 and
        // -1 outside 0 to 100 %. The tag column holds either the name of a message or, for data
        // that cannot be read, the caption of the field.
        QTest::newRow("bulbo molhado acima") << "20" << 0 << "20,01" << "auxmsgdados21";
        QTest::newRow("orvalho acima") << "20" << 1 << "20,01" << "auxmsgdados22";
        QTest::newRow("umidade 100,5") << "20" << 2 << "100,5" << "auxmsgdados32";
        QTest::newRow("umidade -1") << "20" << 2 << "-1" << "auxmsgdados32";
        // Invalid data names its field by its label.
        QTest::newRow("dois sinais decimais") << "20.5,1" << 2 << "50" << "Temperatura de bulbo seco (ºC)";
        QTest::newRow("bulbo seco vazio") << "" << 2 << "50" << "Temperatura de bulbo seco (ºC)";
        QTest::newRow("segunda nao numerica") << "20" << 0 << "abc" << "Temperatura de bulbo molhado (ºC)";
    }
    void mensagensDasVerificacoes() {
        QFETCH(QString, tbs);
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QString, tag);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        // The order of this array is the meaning of the campo column; keep the two together.
        QLineEdit* campos[] = {u.EPROP0, u.EPROP1, u.EPROP2};
        j.Digitar(u.LETBS, tbs);
        j.Digitar(campos[campo], valor);
        u.btnCalcular->click();
        const Textos t = j.Idioma(p, "Brasil.xml");
        // A tag that is none of the three names is taken as a field caption and put into the
        // general invalid-data message. A new message name therefore needs its own branch here, or
        // it would be looked for as a caption.
        const QString esperada = tag == "auxmsgdados21" ? t.auxmsgdados21
                                 : tag == "auxmsgdados22" ? t.auxmsgdados22
                                 : tag == "auxmsgdados32" ? t.auxmsgdados32
                                                          : t.auxmsgdadoscampo.arg(tag);
        QCOMPARE(j.io.mensagens, QStringList{esperada});
        QVERIFY(u.stpressaoatmp1->text().isEmpty());  // nothing computed
    }

    // Any altitude with a pressure the program computes with is accepted;
    // air that cannot exist there is an arithmetic fault with its own
    // message; the earlier results stay either way.
    void altitudeEArQueNaoExiste_data() {
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("tbs");
        QTest::addColumn<QString>("ur");
        QTest::addColumn<QString>("patm");  // shown; empty: refused
        QTest::addColumn<QString>("erro");  // the fault's box; empty: the invalid-data message
        const QString nao = "A pressão de vapor (%1 kPa) atinge a pressão atmosférica (%2 kPa): "
                            "esse ar não existe.";
        // Air at 25 °C and 50 % has a vapour pressure of about 1,59 kPa. At 9300 m the atmosphere
        // still has 2,013 kPa, so the point is accepted; at 9400 m it has 0,949 kPa, less than the
        // vapour alone, so it is refused. Saturated air at 100 °C fails at sea level for the same
        // reason, 101,42 against 101,325.
        QTest::newRow("summit") << "8848" << "25" << "50" << "6,822" << "";
        QTest::newRow("9300 m") << "9300" << "25" << "50" << "2,013" << "";
        QTest::newRow("below sea level") << "-430" << "25" << "50" << "105,540" << "";
        QTest::newRow("9400 m") << "9400" << "25" << "50" << "" << nao.arg("1,59", "0,949");
        QTest::newRow("100 °C saturated") << "0" << "100" << "100" << ""
                                          << nao.arg("101,42", "101,325");
        // Both last columns empty means that the altitude itself is refused, as a field with
        // invalid data, before the state of the air comes into question.
        QTest::newRow("no pressure") << "9490" << "25" << "50" << "" << "";
        QTest::newRow("10 km") << "10000" << "25" << "50" << "" << "";
        QTest::newRow("-5e18 m") << "-5e18" << "25" << "50" << "" << "";
    }

    void altitudeEArQueNaoExiste() {
        QFETCH(QString, alt);
        QFETCH(QString, tbs);
        QFETCH(QString, ur);
        QFETCH(QString, patm);
        QFETCH(QString, erro);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        // A good calculation comes first so that there are results to lose. Its messages are
        // cleared, and the row's values are then typed over the fields.
        j.Calcular25e50();
        j.io.Limpar();
        j.Digitar(u.LEAlt, alt);
        j.Digitar(u.LETBS, tbs);
        j.Digitar(u.EPROP2, ur);
        u.btnCalcular->click();
        // An accepted row ends here. The rest of the test is for refusals, which use one of two
        // channels, mensagens or erros, and must leave the other empty.
        if (!patm.isEmpty()) {
            QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
            QCOMPARE(u.stpressaoatmp1->text(), patm);
            return;
        }
        if (erro.isEmpty()) {
            QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdadoscampo.arg("Altitude (m)")});
            QVERIFY(j.io.erros.isEmpty());
        } else {
            QCOMPARE(j.io.erros, QStringList{erro});
            QVERIFY(j.io.mensagens.isEmpty());
        }
        // The figures of the first calculation are still shown: a refused one must not write part
        // of its results.
        QCOMPARE(u.stpressaoatmp1->text(), QString("101,325"));
        QCOMPARE(u.stvep1->text(), QString("0,858"));
    }

    // The message comes in the interface language; a language file without
    // its tag gives the Portuguese text.
    void arQueNaoExisteNaLingua() {
        PastaPrograma p;
        QByteArray espanhol = p.Ler("Espanhol.xml");
        // The tag is cut from its opening to the end of its line, which leaves the XML well formed
        // as long as the element stands on one line. The check on i keeps a renamed tag from
        // turning the Spanish case into a test of nothing.
        const int i = espanhol.indexOf("<auxmsgarinexistente>");
        QVERIFY(i > 0);
        espanhol.remove(i, espanhol.indexOf("\n", i) - i);
        p.Escrever("Espanhol.xml", espanhol);
        Janela j(p);
        auto& u = j.u();
        j.Digitar25e50();
        j.Digitar(u.LEAlt, "9400");
        const struct { QRadioButton* botao; QString texto; } casos[] = {
            {u.RBIngles, "The vapour pressure (1,59 kPa) reaches the atmospheric pressure "
                         "(0,949 kPa): such air does not exist."},
            {u.RBEspanhol, "A pressão de vapor (1,59 kPa) atinge a pressão atmosférica "
                           "(0,949 kPa): esse ar não existe."},
        };
        // The typed values stay in place while the language changes, so the same fault is computed
        // twice and just the text differs: translated for English, Portuguese for the Spanish file
        // that lost its tag.
        for (const auto& c : casos) {
            j.io.Limpar();
            c.botao->click();
            u.btnCalcular->click();
            QCOMPARE(j.io.erros, QStringList{c.texto});
        }
    }

    void escalaInvalidaRecusaOCalculo() {
        PastaPrograma p;
        // Minimum and maximum temperature are both 10, a range with no width. The file itself
        // reads well; it is the calculation that refuses it.
        p.Escrever("escala.ini", "[Escala]\nTEMPMIN=10\nTEMPMAX=10\nTEMPINT=5\nRAZAMIN=0\nRAZAMAX=35\n"
                                 "RAZAINT=1\nPVAPINT=2\nUMRLINT=10\nENTAINT=10\nVLESINT=15\nTRPTO=1\n");
        Janela j(p);
        j.Calcular25e50();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdadossecado});
        j.io.Limpar();
        // The scale is still unusable, yet the one message is about the altitude, so the typed
        // data is checked before the scale.
        j.Digitar(j.u().LEAlt, "1km");
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdadoscampo.arg("Altitude (m)")});
    }

    void falhaAritmeticaMantemOsResultados_data() {
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("portugues") << "Brasil.xml";
        QTest::newRow("ingles") << "Ingles.xml";
        QTest::newRow("espanhol") << "Espanhol.xml";
    }

    void falhaAritmeticaMantemOsResultados() {
        QFETCH(QString, arquivo);
        PastaPrograma p;
        // The ID must match the file in the row: 0 Portuguese, 1 English, 2 Spanish. The window
        // gets its language from here, the expected text from the file.
        p.Escrever("arvent.ini", QString("[Idioma]\nID=%1\n")
                                     .arg(arquivo == "Ingles.xml" ? 1 : arquivo == "Espanhol.xml" ? 2 : 0)
                                     .toUtf8());
        Janela j(p);
        auto& u = j.u();
        j.Calcular25e50();
        j.Digitar(u.EPROP2, "0");  // dry air: no dew point
        u.btnCalcular->click();
        // Why, in the language chosen: the program's own model does not
        // compute dry air and the ASHRAE model does, never the logarithm the
        // calculation failed on.
        QCOMPARE(j.io.erros, QStringList{LerArquivoIdioma(p.Arquivo(arquivo)).auxmsgarseco});
        QVERIFY(j.io.erros[0].contains("0 %") && j.io.erros[0].contains("ASHRAE"));
        // A default-built Textos holds the Portuguese fallback. Without this line a language file
        // lacking the tag would pass, because both sides of the comparison above would fall back
        // to the same text.
        if (arquivo != "Brasil.xml") QVERIFY(j.io.erros[0] != Textos{}.auxmsgarseco);
        // "Desenhar" says the same.
        j.io.Limpar();
        u.btnDesenhar->click();
        QCOMPARE(j.io.erros, QStringList{LerArquivoIdioma(p.Arquivo(arquivo)).auxmsgarseco});
        QCOMPARE(u.stvep1->text(), QString("0,858"));
        QCOMPARE(u.EPROP3->text(), QString("9,89"));
    }

    void pressaoDeSaturacaoForaDaFaixaMostraSuaMensagem() {
        PastaPrograma p;
        Janela j(p);
        // A dry bulb of 1000 °C is a valid number but beyond the saturation formula. It is told as
        // a message, with the error list left empty, unlike the dry-air case above.
        j.Digitar(j.u().LETBS, "1000");
        j.Digitar(j.u().EPROP2, "50");
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgpressaovsat});
        QVERIFY(j.io.erros.isEmpty());
    }

    // The saturation fault is an arithmetic one too: its own text must win.
    void pressaoDeSaturacaoTemTextoProprio() {
        // TextoDaFalha is called directly, without a window. The second check keeps the special
        // case narrow: an ordinary arithmetic fault still gets the text of its own kind.
        const Textos t;
        QCOMPARE(TextoDaFalha(t, ErroPressaoVaporSaturado("overflow")), t.auxmsgpressaovsat);
        QCOMPARE(TextoDaFalha(t, ErroAritmetico("x", FalhaAritmetica::Logaritmo)), t.auxerrologaritmo);
    }

    void altitudeMudaAPressao() {
        PastaPrograma p;
        Janela j(p);
        // The altitude is typed before the helper enters the point and calculates. At 650 m the
        // pressure falls from 101,325 to 94,049 kPa.
        j.Digitar(j.u().LEAlt, "650");
        j.Calcular25e50();
        QCOMPARE(j.u().stpressaoatmp1->text(), QString("94,049"));
    }

    void umaSegundaPropriedadePorVez() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        // One character is enough to close the other two properties, and deleting it opens them
        // again: the rule follows whether the field has text, not whether a calculation was made.
        QTest::keyClicks(u.EPROP2, "5");
        QVERIFY(!CampoAberto(u.EPROP0) && !CampoAberto(u.EPROP1));
        QCOMPARE(CorDoCampo(u.EPROP0), j.w.cordisable);
        QTest::keyClick(u.EPROP2, Qt::Key_Backspace);
        QVERIFY(CampoAberto(u.EPROP0) && CampoAberto(u.EPROP1));
        QCOMPARE(CorDoCampo(u.EPROP1), QColor(Qt::white));
        QTest::keyClicks(u.EPROP0, "1");
        QVERIFY(!CampoAberto(u.EPROP1) && !CampoAberto(u.EPROP2));
        QVERIFY(u.EPROP1->text().isEmpty());
    }

    void limparNoPontoDeEstado() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Calcular25e50();
        u.btnlimpar->click();
        // The point label goes back to 0 and the input fields reopen, but the table is left alone.
        // Clearing prepares the next entry; it does not discard the points already computed.
        QCOMPARE(u.stp1->text(), QString("Ponto 0"));
        for (QLineEdit* e : {u.LETBS, u.EPROP0, u.EPROP1, u.EPROP2, u.EPROP3})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QVERIFY(u.stpressaoatmp1->text().isEmpty());
        QVERIFY(CampoAberto(u.EPROP0) && CampoAberto(u.EPROP1) && CampoAberto(u.EPROP2));
        QVERIFY(!u.btnpontos->isEnabled());
        QCOMPARE(u.SGRel->item(2, 1)->text(), QString("17,90"));  // the table keeps its points
    }

    void enterPassaAoProximoCampo() {
        PastaPrograma p;
        Janela j(p);
        // A widget can hold the keyboard focus only in the active window, which the focus check at
        // the end depends on.
        j.w.activateWindow();
        j.u().LETBS->setFocus();
        QTest::keyClicks(j.u().LETBS, "25");
        QTest::keyClick(j.u().LETBS, Qt::Key_Return);
        QCOMPARE(j.u().LETBS->text(), QString("25"));
        QVERIFY(!j.u().LETBS->hasFocus());
    }

    void resultados4NumeraColunas() {
        PastaPrograma p;
        Janela j(p);
        // The results are shown directly from given numbers, without a calculation. The pressure
        // is not among the arguments, so it is set in the session first.
        j.sessao.Patm = 101.325;
        // The eleventh argument is the point number, and the flag after it picks the panel: true
        // labels stp1, false stp2. Point 5 needs six columns because column 0 holds the captions.
        j.w.resultados().MostraResultados4(0.5, 3.17, 1.58, 9.89, 0.858, 13.89, 17.9, 25, 50.34, 0, 5, true, false);
        QCOMPARE(j.u().SGRel->columnCount(), 6);
        QCOMPARE(j.u().SGRel->item(0, 5)->text(), QString("Ponto 05"));
        QCOMPARE(j.u().stp1->text(), QString("Ponto  5"));
        // A tenth argument other than zero adds a twelfth row, where 1234.56 is shown as 1234,6.
        // The heading pads the number to two places, so 5 gives "Ponto 05" and 12 gives "Ponto12".
        j.w.resultados().MostraResultados4(0.5, 3.17, 1.58, 9.89, 0.858, 13.89, 17.9, 25, 50.34, 1234.56, 12, false, false);
        QCOMPARE(j.u().SGRel->columnCount(), 13);
        QCOMPARE(j.u().SGRel->item(0, 12)->text(), QString("Ponto12"));
        QCOMPARE(j.u().SGRel->rowCount(), 12);
        QCOMPARE(j.u().SGRel->item(11, 12)->text(), QString("1234,6"));
        QCOMPARE(j.u().stp2->text(), QString("Ponto  12"));
        // A lower point number makes the table smaller again: point 3 leaves four columns, and
        // with a zero tenth argument the extra row goes.
        j.w.resultados().MostraResultados4(0.5, 3.17, 1.58, 9.89, 0.858, 13.89, 17.9, 25, 50.34, 0, 3, true, false);
        QCOMPARE(j.u().SGRel->columnCount(), 4);
        QCOMPARE(j.u().SGRel->rowCount(), 11);
    }

    void arquivoDeIdiomaDefeituosoNaoMudaTextos() {
        PastaPrograma p;
        Janela j(p);
        // This text is cut short, with three elements left open, so it is not well-formed XML. The
        // captions on screen must stay as they were, not half replaced.
        p.Escrever("Ingles.xml", "<arvent><idioma><det><prod><auxcalcular>X</auxcalcular></prod>");
        j.u().RBIngles->click();
        QCOMPARE(j.io.erros.size(), 1);
        QCOMPARE(Legenda(j.u().btnCalcular), QString("Calcular"));
        QVERIFY(p.Ler("arvent.ini").contains("ID=1"));  // the choice is stored first
        QCOMPARE(j.io.erros[0], j.w.textos().auxerroidioma.arg(p.Arquivo("Ingles.xml")));
        // The second text is well formed but lacks the expected branch. It must be reported just
        // like the broken one, not taken as a language with empty captions.
        p.Escrever("Ingles.xml", "<arvent><idioma><outro/></idioma></arvent>");
        // Going back to Portuguese first makes the next click a new choice of English. That step
        // adds no error, so the count goes from one to two.
        j.u().RBBrasil->click();
        j.u().RBIngles->click();
        QCOMPARE(j.io.erros.size(), 2);
        QCOMPARE(Legenda(j.u().btnCalcular), QString("Calcular"));
    }

    // A scale the chart cannot be drawn with is refused at "Gravar", naming
    // the fields in the language shown; nothing is written and the dialog
    // stays open on the first field to correct.
    void dialogoDeEscalaRecusaEscalaInutil_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("campos");  // edit=text
        QTest::addColumn<QStringList>("falhas");  // "<" low,high or ">0" field, by caption tag
        QTest::addColumn<QString>("primeiro");
        // The edits start from the default scale: 120 is above the maximum of 100, while a ratio
        // of 35 equals its maximum, so equal limits are refused as well as reversed ones.
        QTest::newRow("mínimo acima do máximo") << "0" << QStringList{"LETmin=120"}
                                                << QStringList{"<msgtempminima,msgtempmaxima"} << "LETmin";
        QTest::newRow("razões iguais, em inglês") << "1" << QStringList{"LEWmin=35"}
                                                  << QStringList{"<msgmisturaminima,msgmisturamaxima"} << "LEWmin";
        QTest::newRow("intervalo zero, em espanhol") << "2" << QStringList{"LEVgap=0"}
                                                     << QStringList{">0msgintervalorvolespecifico"} << "LEVgap";
        // The edits name the enthalpy interval first, but the message lists the temperatures
        // first, so the order is the dialog's own. The focus goes to the minimum although the
        // maximum was edited: 10 against 5 breaks the pair, and the pair is corrected from its
        // lower field.
        QTest::newRow("dois campos") << "0" << QStringList{"LEHgap=-10", "LETmax=5"}
                                     << QStringList{"<msgtempminima,msgtempmaxima", ">0msgintervalorentalpia"}
                                     << "LETmin";
    }
    void dialogoDeEscalaRecusaEscalaInutil() {
        QFETCH(QString, idioma);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, falhas);
        QFETCH(QString, primeiro);
        PastaPrograma p;
        p.Escrever("arvent.ini", "[Idioma]\nID=" + idioma.toLatin1() + "\nVERSAO=9.0\n");
        Janela j(p);
        const Textos& t = j.w.textos();
        // Taken after the window is built, because its first start writes escala.ini; read
        // earlier, the file would not be there to compare with.
        const QByteArray antes = p.Ler("escala.ini");
        const ConfigEscala config = j.sessao.config;
        // Turns a caption tag from the rows into its text in the current language. A tag missing
        // from this list gives an empty caption, and the message comparison then fails.
        const auto legenda = [&](const QString& tag) {
            for (const auto& [nome, campo] : std::initializer_list<std::pair<const char*, const QString Textos::*>>{
                     {"msgtempminima", &Textos::msgtempminima}, {"msgtempmaxima", &Textos::msgtempmaxima},
                     {"msgmisturaminima", &Textos::msgmisturaminima}, {"msgmisturamaxima", &Textos::msgmisturamaxima},
                     {"msgintervalorentalpia", &Textos::msgintervalorentalpia},
                     {"msgintervalorvolespecifico", &Textos::msgintervalorvolespecifico}})
                if (tag == nome) return t.*campo;
            return QString();
        };
        QStringList esperadas;
        // Decodes the short form of the rows: after "<" come two captions split at the comma, low
        // then high; after ">0" comes one caption, so two characters are dropped.
        for (const QString& f : falhas) {
            if (f.startsWith('<')) {
                const QStringList par = f.mid(1).split(',');
                esperadas << t.auxmsgescalaordem.arg(legenda(par[0]), legenda(par[1]));
            } else {
                esperadas << t.auxmsgescalaintervalo.arg(legenda(f.mid(2)));
            }
        }
        TFrmEscala* d = j.w.FrmEscala();
        // A failed check inside the lambda returns from the lambda alone. The flag, set after the
        // last check, lets the test itself confirm that the callback ran that far.
        bool visto = false;
        QTimer::singleShot(0, d, [&] {
            for (const QString& c : campos)
                d->findChild<QLineEdit*>(c.section('=', 0, 0))->setText(c.section('=', 1));
            d->ui()->btnSalvar->click();
            QVERIFY(d->isVisible());
            // Several faults come in one box, a line for each, so the list must hold a single
            // joined string.
            QCOMPARE(j.io.erros, QStringList{esperadas.join('\n')});
            QCOMPARE(d->focusWidget(), d->findChild<QLineEdit*>(primeiro));
            visto = true;
            d->ui()->btnvoltar->click();
        });
        j.u().btnEscala->click();
        QVERIFY(visto);
        QCOMPARE(p.Ler("escala.ini"), antes);
        QCOMPARE(j.sessao.config.auxtempmin, config.auxtempmin);
        QCOMPARE(j.sessao.config.auxtempmax, config.auxtempmax);
        QCOMPARE(j.sessao.config.auxvolespint, config.auxvolespint);
    }

    void dialogoDeEscalaGravaERecusa() {
        PastaPrograma p;
        Janela j(p);
        TFrmEscala* d = j.w.FrmEscala();
        // Refusal: a decimal stops the save, the dialog stays open, nothing changes.
        QTimer::singleShot(0, d, [&] {
            QCOMPARE(d->ui()->LETmax->text(), QString("100"));
            QCOMPARE(d->windowTitle(), QString("Escala"));
            // The 0 is a valid minimum and the 2,5 is not a whole number. Neither may be stored:
            // saving is all or nothing, and the minimum must still be 10 afterwards.
            d->ui()->LETmin->setText("0");
            d->ui()->LEHgap->setText("2,5");
            d->ui()->btnSalvar->click();
            QVERIFY(d->isVisible());
            QCOMPARE(j.io.erros.size(), 1);
            d->ui()->btnvoltar->click();
        });
        const QByteArray antes = p.Ler("escala.ini");
        j.u().btnEscala->click();
        QCOMPARE(p.Ler("escala.ini"), antes);
        QCOMPARE(j.sessao.config.auxtempmin, 10);
        // Save: the values and the unchecked guide lines reach memory and file.
        QTimer::singleShot(0, d, [&] {
            d->ui()->LETmin->setText("-10");
            d->ui()->LEWMax->setText("40");
            d->ui()->cbtracospontoestado->setChecked(false);
            d->ui()->btnSalvar->click();
        });
        j.u().btnEscala->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(j.sessao.config.auxtempmin, -10);
        QCOMPARE(j.sessao.config.auxrazaomax, 40);
        QVERIFY(!j.sessao.config.exibirtracospontoestado);
        const QString f = QString::fromUtf8(p.Ler("escala.ini"));
        QVERIFY(f.contains("TEMPMIN=-10\n"));
        QVERIFY(f.contains("RAZAMAX=40\n"));
        QVERIFY(f.contains("TRPTO=0"));
        // Esc closes without saving.
        QTimer::singleShot(0, d, [&] {
            // The edit makes the check mean something: had Esc saved, the minimum would be 3
            // instead of the -10 from the save before.
            d->ui()->LETmin->setText("3");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        j.u().btnEscala->click();
        QCOMPARE(j.sessao.config.auxtempmin, -10);
    }

    void sobreMostraAVersaoEFecha() {
        PastaPrograma p;
        Janela j(p);
        TFSobre* s = j.w.Sobre();
        // The counter shows that both callbacks ran, and so that the box opened a second time
        // after being closed.
        int aberturas = 0;
        // Voltar, then Esc, each closes; the box opens again every time.
        QTimer::singleShot(0, s, [&] {
            ++aberturas;
            QCOMPARE(s->ui()->lbversao->text(), QString("Versão: 9.0"));
            QVERIFY(!s->ui()->Image1->pixmap().isNull());
            s->ui()->brnok->click();
        });
        j.u().btnSobre->click();
        QTimer::singleShot(0, s, [&] {
            ++aberturas;
            QTest::keyClick(s, Qt::Key_Escape);
        });
        j.u().btnSobre->click();
        QCOMPARE(aberturas, 2);
        QVERIFY(!s->isVisible());
    }

    // Which folder keeps the settings: the program folder only when it is a
    // portable one the user can write to. Root writes anywhere, and the
    // temporary folders are the running user's: the cases that need another
    // owner or no write access run only where they can be made.
    void pastaDasConfiguracoesSoEhADoProgramaQuandoPortatil() {
        // Test mode moves the standard locations to separate test folders, so the removals below
        // do not touch the real settings of whoever runs this.
        QStandardPaths::setTestModeEnabled(true);
        const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/";
        const bool root = geteuid() == 0;
        struct Caso {
            const char* nome;
            QStringList arquivos;  // beside the program, besides the language files
            bool doPrograma;       // else the user's folder
            bool copia;
        };
        // Each row gives the files beside the program, whether the program folder is chosen, and
        // whether its files are to be copied. In the last two rows the owner decides: old settings
        // in a folder owned by an ordinary user still count as portable, those in a folder owned
        // by root do not.
        const QList<Caso> casos = {
            {"marker", {"portatil"}, true, false},
            {"marker and settings", {"portatil", "arvent.ini", "escala.ini"}, true, false},
            {"installed, nothing left", {}, false, false},
            // An older version's portable folder, or what root left in /opt.
            {"old settings, no marker", {"escala.ini"}, !root, false},
            {"old settings, no marker", {"arvent.ini"}, !root, false},
        };
        for (const Caso& c : casos) {
            PastaPrograma p;
            // The marker is removed first so that it exists just in the rows that list it. The
            // files are written empty, so the choice rests on their presence and not on their
            // contents.
            QFile::remove(p.Arquivo("portatil"));
            for (const QString& a : c.arquivos) p.Escrever(a, "");
            const LocalConfiguracao l = OndeFicamAsConfiguracoes(p.caminho());
            QVERIFY2(l.pasta == (c.doPrograma ? p.caminho() : usuario), c.nome);
            QVERIFY2(l.copiaDoPrograma == c.copia, c.nome);
            // Written without its trailing separator, the same folder.
            QCOMPARE(OndeFicamAsConfiguracoes(p.caminho().chopped(1)).pasta, l.pasta);
        }
        if (root) return;
        // A portable folder the user cannot write to: the user's folder,
        // starting from copies of its files, which stay as they are.
        QDir(usuario).removeRecursively();
        PastaPrograma p;
        p.Escrever("arvent.ini", "[Idioma]\nID=1\nVERSAO=9.0\n");
        // Read and enter without write: the files can be opened, but nothing can be created beside
        // them. Root is not held back by these bits, which is why the test returned above for it.
        QFile::setPermissions(p.caminho(), QFile::ReadOwner | QFile::ExeOwner);
        const LocalConfiguracao l = OndeFicamAsConfiguracoes(p.caminho());
        QCOMPARE(l.pasta, usuario);
        QVERIFY(l.copiaDoPrograma);
        QCOMPARE(PastaDeConfiguracao(p.caminho()), usuario);
        QFile copia(usuario + "arvent.ini");
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("[Idioma]\nID=1\nVERSAO=9.0\n"));
        // Only what the program folder had is copied; the scale file was not there, so none may
        // turn up in the user's folder.
        QVERIFY(!QFile::exists(usuario + "escala.ini"));
        // Write access has to come back before the temporary folder is removed, since its files
        // cannot be deleted without it.
        QFile::setPermissions(p.caminho(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(usuario).removeRecursively();
    }

    // An installed program's folder (no marker) is shared by every user: the
    // window keeps the settings in the user's folder, starts from the
    // defaults whatever another user (root) left there, and writes nothing
    // beside itself, not even on a language choice.
    void programaInstaladoNaoGravaNaSuaPasta() {
        QStandardPaths::setTestModeEnabled(true);
        const QString usuario = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/";
        QDir(usuario).removeRecursively();
        PastaPrograma p;
        QFile::remove(p.Arquivo("portatil"));
        // Left by an older version run as root (only a root-owned folder
        // holds them as an installed one: the test's is root's when root runs it).
        if (geteuid() == 0) {
            p.Escrever("arvent.ini", "[Idioma]\nID=1\nVERSAO=9.0\n");
            p.Escrever("escala.ini", "[Escala]\nTEMPMIN=10\nTEMPMAX=50\n");
        }
        // Takes a picture of the folder: the path of each entry, hidden ones and subfolders
        // included, with a hash of its content, so a new, missing or altered file changes the
        // list. Folders hash as empty text. Sorting is needed because the iterator promises no
        // order.
        const auto conteudo = [&] {
            QStringList r;
            QDirIterator it(p.caminho(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo f = it.nextFileInfo();
                QFile arquivo(f.filePath());
                if (f.isFile()) arquivo.open(QIODevice::ReadOnly);
                r << f.filePath() + " " + QString::number(qHash(arquivo.isOpen() ? arquivo.readAll() : ""));
            }
            r.sort();
            return r;
        };
        const QStringList antes = conteudo();
        {
            Janela j(p);
            QVERIFY(j.io.erros.isEmpty());
            QVERIFY(j.u().RBBrasil->isChecked());
            // 100 is the default. The file planted for the root case says 50, so reading it by
            // mistake would show here.
            QCOMPARE(j.sessao.config.auxtempmax, 100);
            QCOMPARE(j.w.arqescala(), usuario + "escala.ini");
            QVERIFY(QFile::exists(usuario + "arvent.ini"));
            QVERIFY(QFile::exists(usuario + "escala.ini"));
            j.u().RBIngles->click();
            QCOMPARE(conteudo(), antes);
        }
        QFile ini(usuario + "arvent.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("ID=1"));
        // Compared once more after the window is destroyed, so that anything written on closing is
        // caught too.
        QCOMPARE(conteudo(), antes);
        QDir(usuario).removeRecursively();
    }

    void tutorialAbreOManualOuDizOndeFaltou() {
        PastaPrograma p;
        Janela j(p);
        // The folder has no manual yet. The message must give the full path that was looked for,
        // and nothing may be handed over to be opened.
        j.u().btnTutorial->click();
        const QString manual = p.Arquivo("MANUAL_USUARIO_ARVENT.html");
        QCOMPARE(j.io.mensagens, QStringList{"Manual do usuário não encontrado em: " + manual});
        QVERIFY(j.io.abertos.isEmpty());
        j.io.Limpar();
        // The file is added while the window is open, so the search has to be made at each click
        // and not once at the start.
        p.Escrever("MANUAL_USUARIO_ARVENT.html", "<html></html>");
        j.u().btnTutorial->click();
        QVERIFY(j.io.mensagens.isEmpty());
        QCOMPARE(j.io.abertos, QStringList{manual});
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header; its generated code has to be compiled where the class is visible.
ARVENT_QTEST_MAIN(TesteTFArvent)
#include "test_tfarvent.moc"
