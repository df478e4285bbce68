// Reports from the main window, offscreen: the text report, the save
// dialogs and their files, and the psychrometer-reading conversions.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "principal.h"
#include "app/TFArvent.h"
#include "app/TFPontos.h"
#include "chart/GraficoPsicrometrico.h"
#include "fixture.h"
#include "janela.h"
#include "reports/leituras.h"
#include "i18n/mensagens.h"
#include "i18n/textos.h"
#include "pacote_teste.h"
#include "reports/planilha.h"
#include "psychro/processos.h"
#include "reports/relatorio.h"
#include "ui_TFArvent.h"
#include "ui_TFPontos.h"
#include "equilibrium/TFrmEqHigroscopico.h"
#include "ui_TFrmEqHigroscopico.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

// The window under test with helpers that read back what a user would see: the report text, the
// results grid and the psychrometer menu. Grid and labels are read from the live window at each
// call, so a test that switches language or recalculates must call them again rather than reuse an
// earlier copy.
struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    // Runs `abrir`, reads the report window it opens (at once, or once a
    // conversion has run) and closes it.
    QStringList Relatorio(const std::function<void()>& abrir, QFont* fonte = nullptr) {
        // Stays empty until a report has been read. Splitting even an empty text gives one empty
        // string, so an empty list can stand for "no report came" below and in the callers.
        QStringList linhas;
        // A modal report can block inside abrir until it is closed, so nothing after that call
        // could read it. The timer therefore has to be running before abrir is called; its ticks
        // are served by the report's own event loop.
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            // The cast gives null both when no modal window is open and when the open one is not a
            // report. In either case the timer keeps running and the next tick, 5 ms later, looks
            // again.
            auto* r = qobject_cast<TFPontos*>(QApplication::activeModalWidget());
            if (!r) return;
            // Stopped before the report is touched, so that events handled while it is read and
            // closed cannot bring a second tick in here.
            espera.stop();
            linhas = r->ui()->mpontos->toPlainText().split('\n');
            if (fonte) *fonte = r->ui()->mpontos->font();
            // Escape closes the report, which lets a blocked abrir return. The text and font must
            // have been copied by now, since the report may be gone afterwards.
            QTest::keyClick(r, Qt::Key_Escape);
        });
        espera.start(5);
        // If the report opens inside this call, the lines are already filled when it returns and
        // the wait below is skipped. Otherwise the wait serves events for up to 10 s, and the
        // timer keeps polling during it.
        abrir();
        // A drop converts after the event has returned; the callers check what came.
        if (linhas.isEmpty()) (void)QTest::qWaitFor([&] { return !linhas.isEmpty(); }, 10000);
        // After a timeout this is an empty list and not a failure by itself, so callers compare
        // the size before they index into it.
        return linhas;
    }
    // Looks the action up by object name, not by its visible text, so the tests work in each
    // interface language. An unknown name gives null, and the callers use the result without a
    // check.
    QAction* Menu(const char* nome) { return u().btnpsicrometro->menu()->findChild<QAction*>(nome); }
    // Copies the grid with its headings and label column, in the same shape TabelaResultados
    // returns, so that one == compares size and text together. A cell that has no item stays an
    // empty string.
    Tabela SGRel() {
        Tabela t(static_cast<size_t>(u().SGRel->rowCount()),
                 std::vector<std::string>(static_cast<size_t>(u().SGRel->columnCount())));
        for (int r = 0; r < u().SGRel->rowCount(); ++r)
            for (int c = 0; c < u().SGRel->columnCount(); ++c)
                if (const auto* i = u().SGRel->item(r, c)) t[r][c] = i->text().toStdString();
        return t;
    }
    // Built from the texts the window holds at this moment, so an expected table made with it
    // follows the current language.
    RotulosTabela Rotulos() {
        return RotulosDaTabela(w.textos());
    }
};


// The interface language of a program folder: arvent.ini's ID, and (with
// `antigo`) its language file cut back to the tags it held before any
// message tag was added, as an older translation would be.
void Idioma(const PastaPrograma& p, int id, bool antigo) {
    // The tests call this before they construct the window, as the language is expected from the
    // start. It leaves arvent.ini holding just this section, so a test that needs other settings
    // writes the file again with the ID included.
    p.Escrever("arvent.ini", QStringLiteral("[Idioma]\nID=%1\n").arg(id).toUtf8());
    if (!antigo) return;
    const QString arquivo = NomeArquivoIdioma(id);
    QByteArray xml = p.Ler(arquivo);
    // The last tag that the older file keeps. What follows it, up to the closing prod tag, is cut;
    // that closing tag itself stays, so the XML remains well formed.
    const QByteArray ultima = "</auxtptoorvalhoprop>\n";
    const qsizetype inicio = xml.indexOf(ultima) + ultima.size();
    // Guards against a missing marker: indexOf then gives -1, and with the marker's 22 characters
    // inicio becomes 21, which is not above 22. A failure here leaves this helper but not the
    // calling test, which goes on with the failure recorded.
    QVERIFY(inicio > ultima.size());
    xml.remove(inicio, xml.indexOf("    </prod>") - inicio);
    p.Escrever(arquivo, xml);
}

// A workbook whose B2 holds a formula saved without its value.
void FormulaSemValor(const std::string& arquivo) {
    // Starts from a workbook the program itself writes, so the one thing unusual about the result
    // is cell B2. The sheet XML is then edited in the unpacked parts and the package is written
    // back under the same name.
    SalvarStringGrid(arquivo, {{"TBS", "UR"}, {"25", "50"}});
    auto partes = ::teste::LePacote(arquivo);
    std::string& folha = partes.at("xl/worksheets/sheet1.xml");
    const size_t i = folha.find("<c r=\"B2\"");
    QVERIFY(i != std::string::npos);
    // The length runs from the start of the cell to the end of its closing tag, whose 4 characters
    // are added to the position found. The new cell has a formula element but no value element,
    // which is what a reader sees when no result was stored.
    folha.replace(i, folha.find("</c>", i) + 4 - i, "<c r=\"B2\"><f>20+30</f></c>");
    ::teste::GravaPacote(arquivo, {partes.begin(), partes.end()});
}

// A workbook whose B2 holds an infinite number, as a crafted file can.
void NaoFinito(const std::string& arquivo) {
    SalvarStringGrid(arquivo, {{"TBS", "UR"}, {"25", "50"}});
    auto partes = ::teste::LePacote(arquivo);
    std::string& folha = partes.at("xl/worksheets/sheet1.xml");
    // Finds the humidity by its value element, as 50 is the text given for B2 above. The check
    // below stops the helper if the writer's form for numbers ever changes, instead of editing at
    // a bad position.
    const size_t i = folha.find("<v>50</v>");
    QVERIFY(i != std::string::npos);
    // 9 is the length of "<v>50</v>": 3 for the opening tag, 2 digits and 4 for the closing tag.
    // The cell keeps its other attributes, so it still claims to be a number.
    folha.replace(i, 9, "<v>inf</v>");
    ::teste::GravaPacote(arquivo, {partes.begin(), partes.end()});
}

}  // namespace

// Each slot drives a real window through its widgets and checks what reached the grid, the files
// or j.io, which records messages, errors, questions and dialog titles and supplies the replies.
// Each slot builds its own program folder and window, so no test depends on the order they run in.
// A slot ending in _data supplies the rows for the slot of the same name.
class TesteRelatorios : public QObject {
    Q_OBJECT
private slots:
    // The report after a single state point, checked line by line: the chart title with the kind
    // of calculation, the altitude typed before calculating, then the table with its heading and
    // values.
    void verPontosDepoisDeUmPontoDeEstado() {
        PastaPrograma p;
        Janela j(p);
        j.Digitar(j.u().LEAlt, "850");
        j.Calcular25e50();
        QFont fonte;
        const QStringList l = j.Relatorio([&] { j.u().btnpontos->click(); }, &fonte);
        // The columns are lined up with spaces, so a proportional font would break the layout even
        // with the right text.
        QVERIFY(QFontInfo(fonte).fixedPitch());
        // 5 lines before the table, then 11 table lines: the heading at index 5 and ten lines of
        // properties, the first of them the dry bulb at index 6.
        QCOMPARE(l.size(), 5 + 11);
        QCOMPARE(l[0], j.u().gbtipografico->title() + ": Ponto de Estado");
        QCOMPARE(l[3], " Altitude (m): 850");
        // Labels take 36 characters and each point column 10, right aligned: 2 spaces and the 8 of
        // "Ponto 01" here, 5 spaces and the 5 of "25,00" in the line below.
        QCOMPARE(l[5], QString(36 + 2, ' ') + "Ponto 01");
        const QString tbs = j.w.textos().auxtbs;
        QCOMPARE(l[6], tbs + QString(36 - tbs.size(), ' ') + "     25,00");
        QVERIFY(QApplication::activeModalWidget() == nullptr);  // closed and freed
    }

    // Point headings follow the language read last and the point each
    // column holds: in the table, its report and copy, and above the
    // window's point columns; a state point is headed too.
    void cabecalhosDosPontosNoIdiomaAtual() {
        // Calculates in one language, switches, and reads the headings again in every place that
        // shows them, to prove that a change of language also relabels results that are already
        // there.
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Calcular25e50();
        QCOMPARE(j.SGRel()[0][1], std::string("Ponto 01"));
        QStringList l = j.Relatorio([&] { u.btnpontos->click(); });
        QCOMPARE(l[5], QString(36 + 2, ' ') + "Ponto 01");

        // The language changes before the second calculation, so the process is computed and
        // headed in Spanish. The later switch back to Portuguese then has Spanish headings to
        // replace.
        u.RBEspanhol->click();
        u.RBProcessos->click();
        // Entry 0 takes one inlet state and a final dry bulb, so 25 °C and 50 % heated to 35 °C
        // give two points and two grid columns.
        u.RBProc->setCurrentIndex(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.SGRel()[0][2], std::string("Punto 02"));
        // No calculation follows this click: the headings checked next must come from the language
        // change alone.
        u.RBBrasil->click();
        const Tabela t = j.SGRel();
        QCOMPARE(t[0][1], std::string("Ponto 01"));
        QCOMPARE(t[0][2], std::string("Ponto 02"));
        QCOMPARE(QString::fromStdString(t[1][0]), j.w.textos().auxtbs);  // the labels as well
        l = j.Relatorio([&] { u.btnpontos->click(); });
        // Searches the whole report and not just its heading line, since a leftover Spanish word
        // could sit in any line. The full text is printed if the check fails.
        QVERIFY2(!l.join('\n').contains("Punto"), qPrintable(l.join('\n')));
        QCOMPARE(l[5], QString(36 + 2, ' ') + "Ponto 01  Ponto 02");
        // Above the window's own columns the number is padded with a space, \"Ponto  1\", where
        // the grid and the report pad it with a zero, \"Ponto 01\".
        QCOMPARE(u.stp1->text(), QString("Ponto  1"));
        QCOMPARE(u.stp2->text(), QString("Ponto  2"));

        // Points picked on the chart go to the first column, numbered on.
        u.RBPontoEstado->click();
        // This drawing gives point 1. The two clicks that follow, at 30 and 35 °C, give points 2
        // and 3, which is why the session counter is awaited at 3.
        j.Desenhar25e50();
        for (double T : {30.0, 35.0})
            QTest::mouseClick(u.Graf, Qt::LeftButton, {}, u.Graf->GraficoParaPixel(T, 8).toPoint());
        // A pick waits for the double click that would make it a reset.
        QTRY_COMPARE(j.w.sessao().pto(), 3);
        // The window's first column shows the latest pick, so its heading carries the number 3 and
        // not the column's own position.
        QCOMPARE(u.stp1->text(), QString("Ponto  3"));
        u.RBIngles->click();
        QCOMPARE(u.stp1->text(), QString("Point  3"));
        // The grid, unlike the window's first column, keeps a column for each point: the third is
        // headed 03 while the first is still 01, and both follow the switch to English.
        QCOMPARE(j.SGRel()[0][3], std::string("Point 03"));
        QCOMPARE(j.SGRel()[0][1], std::string("Point 01"));
    }

    // Saving opens a chain of dialogs, and which ones appear depends on what exists: a picture,
    // results, an equilibrium legend. The recorded titles check both the set and the order.
    void gravarOfereceOsDialogosNaOrdem() {
        PastaPrograma p;
        Janela j(p);
        // Before any calculation: the picture (design title) and the empty table.
        j.u().btnSalvar->click();
        // Before anything is drawn the picture dialog still has the title from the window's
        // design, hence the literal here. After a drawing the title comes from the language texts,
        // as the next comparison shows.
        QCOMPARE(j.io.titulosSalvar, (QStringList{"Gravar figura do gráfico", j.w.textos().auxsalvartexto}));
        j.io.titulosSalvar.clear();
        j.Desenhar25e50();
        // The replies are used in the order the dialogs open: picture first, then results. The
        // results name ends in .xls on purpose, as the file is expected as .xlsx below.
        j.io.respostasSalvar = {p.Arquivo("carta.png"), p.Arquivo("resultados.xls")};
        j.u().btnSalvar->click();
        const Textos& t = j.w.textos();
        // No equilibrium curve drawn: no legend workbook, which would be empty.
        QCOMPARE(j.io.titulosSalvar, (QStringList{t.auxsalvarfiggraf, t.auxsalvartexto}));
        // The files are recognised by their first bytes, not by name: a PNG starts with 0x89 and
        // \"PNG\", and an .xlsx is a ZIP package, which starts with \"PK\".
        QVERIFY(p.Ler("carta.png").startsWith("\x89PNG"));
        QVERIFY(p.Ler("resultados.xlsx").startsWith("PK"));
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        // After Limpar the results workbook is not offered.
        j.u().btnlimpar->click();
        // The recorded titles add up from one save to the next, so they are cleared here to let
        // the comparison see the third save alone.
        j.io.titulosSalvar.clear();
        j.io.respostaSalvar.clear();
        j.u().btnSalvar->click();
        QCOMPARE(j.io.titulosSalvar, (QStringList{t.auxsalvarfiggraf}));
    }

    // The table arvent-cli --xlsx writes is the window's, cell for cell, and
    // "Gravar" writes its values as numbers.
    void tabelaDeResultadosDaJanelaEDaLinhaDeComando() {
        // Expected tables are computed by calling the calculation functions directly and
        // formatting them with the window's current labels. A difference in a value, a rounding, a
        // label or the table's size fails the comparison.
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Calcular25e50();
        // 101.325 kPa is the pressure this fresh window calculates at, as no altitude has been
        // typed; the expected values have to use the same one to match to the last digit shown.
        QVERIFY(j.SGRel() == TabelaResultados(j.Rotulos(), {TBSUR(25, 50, 101.325)}));

        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        const auto aq = AqueceResfria(25, 50, 35, 101.325);
        QVERIFY(j.SGRel() == TabelaResultados(j.Rotulos(), {aq.p1, aq.p2}));

        // The mixture gets a folder and window of its own, so no column from the earlier process
        // can be left in its grid.
        PastaPrograma p2;
        Janela m(p2);
        m.u().RBProcessos->click();
        // Entry 4 mixes two streams. The fields are filled in the order MisturaFluxos takes its
        // arguments: dry bulb, relative humidity and flow of the first stream, then the same three
        // for the second.
        m.u().RBProc->setCurrentIndex(4);
        m.Digitar(m.u().LETBS, "32");
        m.Digitar(m.u().EPROP2, "40");
        m.Digitar(m.u().EPROP4, "1000");
        m.Digitar(m.u().LETBS2, "24");
        m.Digitar(m.u().EPROP2_2, "60");
        m.Digitar(m.u().EPROP4_2, "3000");
        m.u().btnCalcular->click();
        QVERIFY(m.io.erros.isEmpty() && m.io.mensagens.isEmpty());
        const auto mi = MisturaFluxos(32, 40, 1000, 24, 60, 3000, 101.325);
        const Tabela esperada = TabelaResultados(m.Rotulos(), {mi.p1, mi.p2, mi.p3}, mi.vazao);
        // One row more than the 11 of a state point: the flows passed as the last argument add
        // theirs. Checked apart, so that a missing row shows as a size rather than as two unequal
        // tables.
        QCOMPARE(esperada.size(), size_t(12));
        QVERIFY(m.SGRel() == esperada);

        // The empty first reply cancels the picture dialog, and saving goes on to the workbook.
        // Leaving it out would hand the workbook's name to the picture.
        m.io.respostasSalvar = {QString(), p2.Arquivo("r.xlsx")};
        m.u().btnSalvar->click();
        const auto cel = ::teste::Celulas(::teste::LePacote(p2.Arquivo("r.xlsx").toStdString()),
                                          "xl/worksheets/sheet1.xml");
        // A cell without a type attribute is numeric in the .xlsx format. A value saved as text
        // would look the same on screen but have a type here.
        QCOMPARE(cel.at("B2").tipo, std::string());  // a number
        QCOMPARE(::teste::Numero(cel.at("B2")), 32.0);
        // A fraction too, whatever the locale's decimal mark.
        QCOMPARE(::teste::Numero(cel.at("B3")), std::round(mi.p1.TBU * 100) / 100);
        // The headings are still written as text, so saving turns just the values into numbers.
        QCOMPARE(cel.at("B1").texto, std::string("Ponto 01"));
    }

    // Draws two equilibrium curves in their own window and follows their legend back to the main
    // window and into a third workbook, offered after the picture and the results.
    void legendaDoEquilibrioVaiParaAPlanilha() {
        PastaPrograma p;
        Janela j(p);
        QVERIFY(!j.u().RBEquilibrio->isEnabled());  // shipped disabled, as designed
        TFrmEqHigroscopico* eq = j.w.FrmEqHigroscopico();
        // Queued before the window is opened, because the call that opens it does not return until
        // it is closed. The zero timer fires in that window's event loop, draws the two curves and
        // goes back.
        QTimer::singleShot(0, eq, [&] {
            QVERIFY(j.sessao.seca);
            eq->ui()->btnDesenhar->click();
            eq->ui()->btnDesenhar->click();
            eq->ui()->btnvoltar->click();
        });
        // The handler is called directly: the radio button is disabled, so a click on it would do
        // nothing.
        j.w.RBEquilibrioClick();
        QCOMPARE(eq->CurvaAtual(), 2);
        QVERIFY(j.io.mensagens.isEmpty() && j.io.erros.isEmpty());
        std::vector<std::string> rotulos;
        std::vector<std::uint32_t> cores;
        // Fills two parallel lists, where entry 0 belongs to curve 1. RotuloCurva counts from 1
        // instead, so RotuloCurva(1) and rotulos[0] are the same text below.
        j.w.LegendaEquilibrio(rotulos, cores);
        QCOMPARE(rotulos.size(), size_t(2));
        // The legend the window shows, entry by entry.
        const auto mostrados = eq->ui()->SB->widget()->findChildren<QLabel*>("rotulo");
        QCOMPARE(mostrados.size(), 2);
        QCOMPARE(QString::fromStdString(eq->RotuloCurva(1)), mostrados[0]->text());
        QCOMPARE(QString::fromStdString(rotulos[0]), mostrados[0]->text());
        QCOMPARE(QString::fromStdString(rotulos[1]), mostrados[1]->text());
        QVERIFY(QString::fromStdString(rotulos[0]).startsWith("21 %bu - "));
        // Colours are packed as 0xRRGGBB: the top byte alone gives red and the lowest byte alone
        // gives blue.
        QCOMPARE(cores[0], 0xFF0000u);  // colour 1 is red
        QCOMPARE(cores[1], 0x0000FFu);  // colour 2 is blue
        // Three dialogs, three replies: the picture is cancelled, the results name ends in .xls
        // and the legend name has no ending. Both workbooks are expected as .xlsx.
        j.io.respostasSalvar = {QString(), p.Arquivo("resultados.xls"), p.Arquivo("legenda")};
        j.u().btnSalvar->click();
        QCOMPARE(j.io.titulosSalvar.last(), j.w.textos().auxsalvarlegenda);
        // The legend dialog offers a name beside the results, never theirs;
        // every workbook is .xlsx.
        QCOMPARE(j.io.iniciaisSalvar.last(), p.Arquivo("resultados_legenda.xlsx"));
        QVERIFY(p.Ler("resultados.xlsx").startsWith("PK"));
        QVERIFY(p.Ler("legenda.xlsx").startsWith("PK"));
    }

    // The folder in this path does not exist, so the workbook cannot be created. The failure is
    // expected as one ordinary message in the interface's words, and not in the list of errors.
    void falhaAoGravarAPlanilhaMostraSuaMensagem() {
        PastaPrograma p;
        Janela j(p);
        j.io.respostasSalvar = {QString(), p.Arquivo("nao/existe/r.xlsx")};
        j.u().btnSalvar->click();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().msgerrosalvarstring});
    }

    // One line for each outcome: equal bulbs (25,0 and 25,0) are saturated air, 100 %; a wet bulb
    // above the dry one (20,0 and 22,0) gives asterisks; the third is an ordinary reading, written
    // with two spaces to show that the amount of white space does not matter.
    void leiturasDeTextoNoRelatorio() {
        PastaPrograma p;
        p.Escrever("leituras.txt", "25,0 25,0\n20,0 22,0\n25,0  18,0\n");
        Janela j(p);
        j.io.respostaAbrir = p.Arquivo("leituras.txt");
        const QStringList l = j.Relatorio([&] { j.Menu("BSeTBU1")->trigger(); });
        // 4 heading lines, 3 readings, 3 closing lines of the report itself and the line that
        // tells the pressure and model. The readings therefore start at index 4.
        QCOMPARE(l.size(), 4 + 3 + 3 + 1);
        QCOMPARE(l[2], "  Psicrômetros:");
        QVERIFY(l[4].endsWith("100,00"));
        QVERIFY(l[5].endsWith("***"));
        QVERIFY(!l[6].endsWith("0,00"));  // no calculation yet: the altitude rule gave a pressure
        QVERIFY(l[6].contains("50,71"));
        // A bad line stops with its number; no report.
        p.Escrever("leituras.txt", "25,0 18,0\n25,0 abc\n");
        j.Menu("BSeTBU1")->trigger();
        QCOMPARE(j.io.erros.size(), 1);
        QVERIFY(j.io.erros[0].contains('2'));
        // A file with no line end is refused at its first line, by a short
        // message (before, the window grew without end on such a file).
        p.Escrever("leituras.txt", QByteArray(10 << 20, ' '));
        // Drops the error of the previous conversion, so that the count of 1 below belongs to this
        // file.
        j.io.Limpar();
        j.Menu("BSeTBU1")->trigger();
        QCOMPARE(j.io.erros.size(), 1);
        QVERIFY(j.io.erros[0].startsWith("A linha 1 tem mais de 256 caracteres"));
        // The file is 10 MiB of spaces in a single line. The bound on the length proves that the
        // message quotes just a piece of it.
        QVERIFY(j.io.erros[0].size() < 200);
    }

    // A logger's export: its blank and "#" lines are skipped, and the
    // report's last line counts them in the interface language.
    void leiturasDeRegistradorContamAsLinhasIgnoradas() {
        const QString contagem[3] = {"Linhas em branco ou de comentário (#) ignoradas: 3.",
                                     "Blank or comment (#) lines skipped: 3.",
                                     "Líneas en blanco o de comentario (#) omitidas: 3."};
        // The ids index the three texts above: 0 is Portuguese, 1 English and 2 Spanish. Each
        // round has a fresh folder, as the language is set before its window is built.
        for (int id = 0; id < 3; ++id) {
            PastaPrograma p;
            Idioma(p, id, false);
            // Five lines with CRLF ends: a comment, an empty line, a reading, a line holding just
            // a tab, and a second reading. That makes 3 skipped and 2 converted. Numbers here use
            // a decimal point where the other files use a comma.
            p.Escrever("registro.txt", "# TBS\tTBU\r\n\r\n25.0\t18.0\r\n\t\r\n41.2\t12.4\r\n");
            Janela j(p);
            j.io.respostaAbrir = p.Arquivo("registro.txt");
            const QStringList l = j.Relatorio([&] { j.Menu("BSeTBU1")->trigger(); });
            QVERIFY(j.io.erros.isEmpty());
            QCOMPARE(l.size(), 4 + 2 + 3 + 1 + 1);
            // The input \"25.0\" comes out as \"25,0\": the report writes a decimal comma
            // whichever mark was read. The humidity is the 50,71 that the comma file gave for the
            // same pair.
            QCOMPARE(l[4], "    25,0" + QString(14, ' ') + "18,0" + QString(11, ' ') + "50,71");
            QVERIFY(l[5].endsWith("***"));  // a humidity below 0
            // Second from the end: the count closes the report's notes, and the line on pressure
            // and model comes after it.
            QCOMPARE(l[l.size() - 2], contagem[id]);  // then the site line
        }
    }

    // A conversion says the site and model it computed under: the text
    // conversion runs at the last calculation's pressure, which the altitude
    // field no longer shows; a typed pressure is said alone.
    void conversoesDizemOLocalEOModelo() {
        // Two ways to set the pressure are compared in the three languages: by altitude, where the
        // line names both pressure and altitude, and typed directly, where naming an altitude
        // would be wrong.
        const char* const altitude[3] = {"Calculado a 94,581 kPa (altitude de 600 m), modelo de ar úmido Arvent.",
                                         "Computed at 94,581 kPa (altitude 600 m), moist-air model Arvent.",
                                         "Calculado a 94,581 kPa (altitud de 600 m), modelo de aire húmedo Arvent."};
        const char* const pressao[3] = {"Calculado a 90,000 kPa, modelo de ar úmido ASHRAE 2017.",
                                        "Computed at 90,000 kPa, moist-air model ASHRAE 2017.",
                                        "Calculado a 90,000 kPa, modelo de aire húmedo ASHRAE 2017."};
        for (int id = 0; id < 3; ++id) {
            PastaPrograma p;
            Idioma(p, id, false);
            p.Escrever("leituras.txt", "25,0 18,0\n");
            SalvarStringGrid(p.Arquivo("l.xlsx").toStdString(), {{"TBS", "UR"}, {"25", "50"}});
            {
                Janela j(p);
                // Calculates at 600 m and then changes the field to 0 without calculating. The
                // line must still tell 94,581 kPa and 600 m, because those are the conditions the
                // readings were converted under.
                j.Digitar(j.u().LEAlt, "600");
                j.Calcular25e50();
                j.Digitar(j.u().LEAlt, "0");  // typed, not calculated
                j.io.respostaAbrir = p.Arquivo("leituras.txt");
                const QStringList l = j.Relatorio([&] { j.Menu("BSeTBU1")->trigger(); });
                QCOMPARE(l.size(), 4 + 1 + 3 + 1);
                // The line on conditions is added after the report's own note and does not replace
                // it, so the note is looked for one line before the end.
                QCOMPARE(l[l.size() - 2], QString::fromUtf8(kNotaLeiturasTexto));  // the report's own lines kept
                QCOMPARE(l.last(), QString::fromUtf8(altitude[id]));
            }
            // Written after the first window's block has closed, and read by the next window.
            // These settings choose the ASHRAE 2017 model and make the altitude field a pressure
            // in kPa, so the 90 typed below is reported as 90,000 kPa.
            p.Escrever("arvent.ini", QStringLiteral("[Idioma]\nID=%1\n[Modelo]\nModelo=1\nEntradaPressao=1\n")
                                         .arg(id).toUtf8());
            Janela j(p);
            j.Digitar(j.u().LEAlt, "90");
            j.io.respostaAbrir = p.Arquivo("l.xlsx");
            j.Menu("BSeUR1")->trigger();
            QCOMPARE(j.io.erros, QStringList());
            QCOMPARE(j.io.mensagens.size(), 1);
            // A workbook conversion shows no report, so the line is added to its closing message,
            // after an empty line. The start of that message is left to the test of the closing
            // messages.
            QVERIFY(j.io.mensagens[0].endsWith("\n\n" + QString::fromUtf8(pressao[id])));
            j.io.Limpar();
            j.io.respostaAbrir = p.Arquivo("leituras.txt");
            QCOMPARE(j.Relatorio([&] { j.Menu("BSeTBU1")->trigger(); }).last(), QString::fromUtf8(pressao[id]));
        }
    }

    void leiturasDePlanilhaEscrevemOBulboUmido() {
        PastaPrograma p;
        const std::string arquivo = p.Arquivo("leituras.xlsx").toStdString();
        // Row 2 is an ordinary reading, row 3 saturated air, whose wet bulb equals its dry bulb,
        // and row 4 has a dry bulb of 0, which gets no result.
        SalvarStringGrid(arquivo, {{"TBS", "UR"}, {"25", "50"}, {"30", "100"}, {"0", "40"}});
        Janela j(p);
        j.io.respostaAbrir = p.Arquivo("leituras.xlsx");
        j.Menu("BSeUR1")->trigger();
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(j.io.mensagens.size(), 1);
        QVERIFY(j.io.mensagens[0].startsWith("Processo realizado com sucesso!"));
        QCOMPARE(j.u().edfileexcel->text(), p.Arquivo("leituras.xlsx"));
        // Counts the readings found, including the one skipped for its dry bulb of 0, so 3 and not
        // 2.
        QCOMPARE(j.w.leituras().quantas, std::int64_t(3));
        {
            const auto cel = ::teste::Celulas(::teste::LePacote(arquivo), "xl/worksheets/sheet1.xml");
            // The wet bulb is written into column C of the same workbook, to one decimal place;
            // row 1 is the heading, so the first reading is C2.
            QCOMPARE(::teste::Numero(cel.at("C2")), 17.9);
            QCOMPARE(::teste::Numero(cel.at("C3")), 30.0);
            QVERIFY(!cel.count("C4"));  // a dry bulb of 0: skipped
        }
        // No calculation ran in this window, so the pressure used is the one a fresh window starts
        // from.
        QCOMPARE(j.sessao.Patm, 101.325);
        // Not a workbook: a clear error, the file as it was.
        p.Escrever("ruim.xlsx", "not a workbook");
        j.io.respostaAbrir = p.Arquivo("ruim.xlsx");
        j.Menu("BSeUR1")->trigger();
        QCOMPARE(j.io.erros.size(), 1);
        // The conversion writes to the file it reads, so a refusal has to come before any writing.
        // Comparing the bytes proves that it did.
        QCOMPARE(p.Ler("ruim.xlsx"), QByteArray("not a workbook"));
    }

    // Column C holding the user's notes: the window asks first; no leaves
    // the workbook byte for byte as it was, yes converts it.
    void leiturasPerguntamAntesDeSobrescreverAColunaC() {
        PastaPrograma p;
        SalvarStringGrid(p.Arquivo("notas.xlsx").toStdString(),
                         {{"TBS", "UR", "Notas"}, {"25", "50", "nublado"}});
        // The bytes are kept before the window touches the file. A workbook that was read and
        // saved again could hold the same cells and still differ in its bytes.
        const QByteArray original = p.Ler("notas.xlsx");
        Janela j(p);
        j.Digitar(j.u().LEAlt, "0");
        j.io.respostaAbrir = p.Arquivo("notas.xlsx");
        j.Menu("BSeUR1")->trigger();
        QCOMPARE(j.io.perguntas.size(), 1);
        // The question names the first cell in the way. Here that is the heading \"Notas\" in C1,
        // even though C2 is occupied too.
        QVERIFY(j.io.perguntas[0].contains("C1"));
        QVERIFY(j.io.perguntas[0].contains("coluna C"));
        QVERIFY(j.io.mensagens.isEmpty());
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(p.Ler("notas.xlsx"), original);

        // The same file is converted again, this time with yes as the reply. The records are not
        // cleared, so the second question brings the count to 2.
        j.io.respostaPergunta = true;
        j.Menu("BSeUR1")->trigger();
        QCOMPARE(j.io.perguntas.size(), 2);
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(j.io.mensagens.size(), 1);
        QVERIFY(j.io.mensagens[0].startsWith("Processo realizado com sucesso!"));
        QVERIFY(p.Ler("notas.xlsx") != original);
        // Reads the result back to show that replacing column C left the dry bulbs of column A in
        // place.
        QCOMPARE(Lerarquivo(p.Arquivo("notas.xlsx").toStdString()).mattbs, std::vector<double>{25});
        QCOMPARE(::teste::Numero(::teste::Celulas(::teste::LePacote(p.Arquivo("notas.xlsx").toStdString()),
                                                  "xl/worksheets/sheet1.xml")
                                     .at("C2")),
                 17.9);

        // Converted once, the column is the conversion's own: no question.
        j.io.respostaPergunta = false;
        j.Menu("BSeUR1")->trigger();
        // Still 2 questions but one message more: the conversion ran through without asking. With
        // the reply set to no, a question here would also have stopped it.
        QCOMPARE(j.io.perguntas.size(), 2);
        QCOMPARE(j.io.mensagens.size(), 2);
    }

    // Every message of the readings conversions comes in the interface
    // language, the fault's own numbers, cells and lines filled in; an older
    // language file without their tags gives the Portuguese texts.
    void leiturasFalhamNaLinguaDaInterface_data() {
        // The id picks the interface language; antigo cuts the message tags out of its file.
        // Portuguese has no row of its own, as its texts are checked through the row with the
        // older file.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("antigo");
        QTest::newRow("ingles") << 1 << false;
        QTest::newRow("espanhol") << 2 << false;
        QTest::newRow("ingles antigo") << 1 << true;
    }

    // Creates one file for each way a conversion can fail and compares the complete message, so a
    // wrong cell, line number or decimal mark is caught as well as a wrong translation.
    void leiturasFalhamNaLinguaDaInterface() {
        QFETCH(int, id);
        QFETCH(bool, antigo);
        PastaPrograma p;
        Idioma(p, id, antigo);
        // How a message quotes an overlong line: its first 80 characters and three dots inside
        // quotation marks. The line written below has 300, above the limit of 256.
        const QString longa = '"' + QString(80, 'x') + "...\"";
        p.Escrever("linha.txt", "25,0 18,0\n25.0\t18,0\tx\n");
        // Saturated air at 100 °C has a vapour pressure of 101,42 kPa, just above the 101,325 kPa
        // of this window, so the state is impossible. The good first line shows that the number in
        // the message counts lines of the file.
        p.Escrever("ar.txt", "25,0 18,0\n100,0 100,0\n");
        p.Escrever("longa.txt", "25,0 18,0\n" + QByteArray(300, 'x') + "\n");
        p.Escrever("ruim.xlsx", "not a workbook");
        SalvarStringGrid(p.Arquivo("vazia.xlsx").toStdString(), {{"TBS", "UR"}, {"25", "abc"}});
        FormulaSemValor(p.Arquivo("formula.xlsx").toStdString());
        NaoFinito(p.Arquivo("nan.xlsx").toStdString());
        QFile::copy(ARVENT_DADOS_TESTE "/leituras.xls", p.Arquivo("l.xls"));
        // Converting an .xls writes a new .xlsx of the same name beside it. This file occupies
        // that name, so converting l.xls must be refused.
        p.Escrever("l.xlsx", "in the way");
        QFile::copy(ARVENT_DADOS_TESTE "/lo_cifrada.xls", p.Arquivo("cifrada.xls"));
        QFile::copy(ARVENT_DADOS_TESTE "/lo_texto_longo.xls", p.Arquivo("longo.xls"));
        // %1: the file converted. Texts: Portuguese, English, Spanish.
        const struct {
            const char* menu;
            const char* arquivo;
            QString texto[3];
        } casos[] = {
            {"BSeTBU1", "linha.txt",
             {"A linha 2 (\"25.0\\t18,0\\tx\") não contém uma temperatura de bulbo seco e uma de bulbo úmido separadas por espaços ou uma tabulação.",
              "Line 2 (\"25.0\\t18,0\\tx\") is not a dry-bulb and a wet-bulb temperature separated by spaces or a tab.",
              "La línea 2 (\"25.0\\t18,0\\tx\") no contiene una temperatura de bulbo seco y una de bulbo húmedo separadas por espacios o una tabulación."}},
            {"BSeTBU1", "ar.txt",
             {"Linha 2 (\"100,0 100,0\"): A pressão de vapor (101,42 kPa) atinge a pressão atmosférica (101,325 kPa): esse ar não existe.",
              "Line 2 (\"100,0 100,0\"): The vapour pressure (101,42 kPa) reaches the atmospheric pressure (101,325 kPa): such air does not exist.",
              "Línea 2 (\"100,0 100,0\"): La presión de vapor (101,42 kPa) alcanza la presión atmosférica (101,325 kPa): ese aire no existe."}},
            {"BSeTBU1", "longa.txt",
             {"A linha 2 tem mais de 256 caracteres, mais do que qualquer leitura: " + longa,
              "Line 2 is longer than 256 characters, more than any reading: " + longa,
              "La línea 2 tiene más de 256 caracteres, más que cualquier lectura: " + longa}},
            {"BSeUR1", "ruim.xlsx",
             {"O arquivo %1 não é uma planilha (.xlsx ou .xls).",
              "The file %1 is not a workbook (.xlsx or .xls).",
              "El archivo %1 no es una hoja de cálculo (.xlsx o .xls)."}},
            {"BSeUR1", "vazia.xlsx",
             {"O arquivo %1 não contém nenhuma leitura para converter (a partir da linha 2: a temperatura de bulbo seco na "
              "coluna A, a umidade relativa na coluna B). A célula B2 (\"abc\") não é um número.",
              "The file %1 holds no reading to convert (from row 2 on: the dry-bulb temperature in column A, the relative "
              "humidity in column B). Cell B2 (\"abc\") is not a number.",
              "El archivo %1 no contiene ninguna lectura para convertir (desde la fila 2: la temperatura de bulbo seco en la "
              "columna A, la humedad relativa en la columna B). La celda B2 (\"abc\") no es un número."}},
            {"BSeUR1", "formula.xlsx",
             {"No arquivo %1, a célula B2 contém uma fórmula cujo valor não está gravado no arquivo. Abra a planilha em um "
              "programa de planilhas, salve-a lá (para que os valores fiquem gravados) e converta-a novamente.",
              "In the file %1, cell B2 holds a formula whose value is not stored in the file. Open the workbook in a "
              "spreadsheet program, save it there (so that its values are stored) and convert it again.",
              "En el archivo %1, la celda B2 contiene una fórmula cuyo valor no está guardado en el archivo. Abra el libro en "
              "un programa de hojas de cálculo, guárdelo allí (para que sus valores queden guardados) y conviértalo de nuevo."}},
            {"BSeUR1", "nan.xlsx",
             {"No arquivo %1, a célula B2 contém \"inf\", um número que não é finito. Digite a leitura como um número e "
              "converta a planilha novamente.",
              "In the file %1, cell B2 holds \"inf\", a number that is not finite. Enter the reading as a number and convert "
              "the workbook again.",
              "En el archivo %1, la celda B2 contiene \"inf\", un número que no es finito. Escriba la lectura como un número "
              "y convierta el libro de nuevo."}},
            {"BSeUR1", "l.xls",
             {"A planilha convertida " + p.Arquivo("l.xlsx") + " substituiria um arquivo existente: mova ou renomeie esse "
              "arquivo antes.",
              "The converted workbook " + p.Arquivo("l.xlsx") + " would replace an existing file: move or rename that file first.",
              "El libro convertido " + p.Arquivo("l.xlsx") + " reemplazaría un archivo existente: mueva o cambie el nombre de "
              "ese archivo antes."}},
            {"BSeUR1", "cifrada.xls",
             {"O arquivo %1 está criptografado (protegido por uma senha de abertura) e não pode ser lido. Remova a senha em "
              "um programa de planilhas e converta-o novamente.",
              "The file %1 is encrypted (protected by a password to open it) and cannot be read. Remove the password in a "
              "spreadsheet program and convert it again.",
              "El archivo %1 está cifrado (protegido por una contraseña de apertura) y no se puede leer. Quite la contraseña "
              "en un programa de hojas de cálculo y conviértalo de nuevo."}},
            {"BSeUR1", "longo.xls",
             {"No arquivo %1, a planilha 1, célula D2, contém um texto longo demais para o leitor de .xls (mais de cerca de "
              "16 000 caracteres). Encurte-o, ou salve a planilha como .xlsx e converta essa.",
              "In the file %1, worksheet 1, cell D2 holds a text too long for the .xls reader (more than about 16 000 "
              "characters). Shorten it, or save the workbook as .xlsx and convert that.",
              "En el archivo %1, la hoja 1, celda D2, contiene un texto demasiado largo para el lector de .xls (más de unos "
              "16 000 caracteres). Acórtelo, o guarde el libro como .xlsx y convierta ese."}},
        };
        // Built after the language file and the inputs are in place. One window serves all the
        // cases, so each of them also shows that a failed conversion leaves the window able to run
        // the next.
        Janela j(p);
        // With the message tags cut out, the window falls back to the Portuguese texts whatever
        // the id, so the expected column is 0.
        const int lingua = antigo ? 0 : id;
        for (const auto& c : casos) {
            j.io.Limpar();
            j.io.respostaAbrir = p.Arquivo(c.arquivo);
            j.Menu(c.menu)->trigger();
            QCOMPARE(j.io.mensagens, QStringList());
            // Comparing the whole list also checks that exactly one error came. The %1 stands for
            // the full path of the file chosen; texts without it pass through replace unchanged.
            QCOMPARE(j.io.erros, QStringList{QString(c.texto[lingua]).replace("%1", p.Arquivo(c.arquivo))});
        }
        // Last proof of the refusal: the file that held the name was not written to.
        QCOMPARE(p.Ler("l.xlsx"), QByteArray("in the way"));
    }

    // The closing message of a workbook conversion in each language, the
    // Portuguese one as the program has always worded it.
    void leiturasConcluidasNaLinguaDaInterface_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("antigo");
        QTest::newRow("portugues") << 0 << false;
        QTest::newRow("ingles") << 1 << false;
        QTest::newRow("espanhol") << 2 << false;
        QTest::newRow("espanhol antigo") << 2 << true;
    }

    // The counterpart of the failures test: these conversions succeed, and the closing message has
    // to tell which rows got no wet bulb, why, and where the readings ended.
    void leiturasConcluidasNaLinguaDaInterface() {
        QFETCH(int, id);
        QFETCH(bool, antigo);
        PastaPrograma p;
        Idioma(p, id, antigo);
        // At sea level 100 °C saturated air would boil: no wet bulb there.
        SalvarStringGrid(p.Arquivo("uma.xlsx").toStdString(), {{"TBS", "UR"}, {"100", "100"}, {"25", "50"}});
        // Rows 2 and 4 cannot be computed but do not stop the conversion, while the text in A5
        // ends it. The message therefore needs plural wording and both notices.
        SalvarStringGrid(p.Arquivo("duas.xlsx").toStdString(),
                         {{"TBS", "UR"}, {"100", "100"}, {"25", "50"}, {"100", "100"}, {"abc", "50"}});
        // Twelve failing readings fill rows 2 to 13. The message gives the full count, 12, but
        // lists the first ten rows, 2 to 11, followed by an ellipsis.
        std::vector<std::vector<std::string>> muitas = {{"TBS", "UR"}};
        for (int i = 0; i < 12; ++i) muitas.push_back({"100", "100"});
        SalvarStringGrid(p.Arquivo("muitas.xlsx").toStdString(), muitas);
        QFile::copy(ARVENT_DADOS_TESTE "/leituras.xls", p.Arquivo("l.xls"));
        QFile::copy(ARVENT_DADOS_TESTE "/libreoffice_intervalo.xlsx", p.Arquivo("intervalo.xlsx"));
        // In this file the humidity cells are formatted as percentages: a cell that shows 50 %
        // holds 0,5. The message must tell that they were read as 50 and not as half of one
        // percent.
        QFile::copy(ARVENT_DADOS_TESTE "/libreoffice_percentual.xlsx", p.Arquivo("percentual.xlsx"));
        QFile::copy(ARVENT_DADOS_TESTE "/lo_completo.xls", p.Arquivo("lo.xls"));
        QFile::copy(ARVENT_DADOS_TESTE "/nao_finitos.xls", p.Arquivo("nf.xls"));
        // %1: the new workbook beside an .xls.
        const struct {
            const char* arquivo;
            QString texto[3];
            // Used where a text has %1, which is when an .xls was converted into a new file. The
            // cases that write to the same file have no %1, so this default does not affect them.
            const char* novo = "l.xlsx";
        } casos[] = {
            {"uma.xlsx",
             {"Processo realizado com sucesso! Verifique o mesmo arquivo.\n\n1 leitura ficou sem bulbo úmido, pois seu estado "
              "não pode ser calculado: linha 2.",
              "Process completed successfully! Check the same file.\n\n1 reading has no wet bulb, as its state cannot be "
              "computed: row 2.",
              "¡Proceso realizado con éxito! Verifique el mismo archivo.\n\n1 lectura quedó sin bulbo húmedo, pues su estado "
              "no se puede calcular: fila 2."}},
            {"duas.xlsx",
             {"Processo realizado com sucesso! Verifique o mesmo arquivo.\n\n2 leituras ficaram sem bulbo úmido, pois seu "
              "estado não pode ser calculado: linhas 2, 4.\n\nAs leituras terminam na linha 5: A célula A5 (\"abc\") "
              "não é um número.",
              "Process completed successfully! Check the same file.\n\n2 readings have no wet bulb, as their state cannot be "
              "computed: rows 2, 4.\n\nThe readings end at row 5: Cell A5 (\"abc\") is not a number.",
              "¡Proceso realizado con éxito! Verifique el mismo archivo.\n\n2 lecturas quedaron sin bulbo húmedo, pues su "
              "estado no se puede calcular: filas 2, 4.\n\nLas lecturas terminan en la fila 5: La celda A5 (\"abc\") "
              "no es un número."}},
            {"muitas.xlsx",
             {"Processo realizado com sucesso! Verifique o mesmo arquivo.\n\n12 leituras ficaram sem bulbo úmido, pois seu "
              "estado não pode ser calculado: linhas 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ….",
              "Process completed successfully! Check the same file.\n\n12 readings have no wet bulb, as their state cannot be "
              "computed: rows 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ….",
              "¡Proceso realizado con éxito! Verifique el mismo archivo.\n\n12 lecturas quedaron sin bulbo húmedo, pues su "
              "estado no se puede calcular: filas 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …."}},
            {"l.xls",
             {"Processo realizado com sucesso! Verifique o arquivo %1.\n\n1 leitura com temperatura de bulbo seco de "
              "exatamente 0 ºC foi pulada, sem bulbo úmido: linha 3.\n\nAs leituras terminam na linha 5: A célula A5 está "
              "vazia. A linha 6 contém dados que não foram convertidos.",
              "Process completed successfully! Check the file %1.\n\n1 reading with a dry-bulb temperature of exactly 0 ºC "
              "was skipped, with no wet bulb: row 3.\n\nThe readings end at row 5: Cell A5 is empty. Row 6 holds data that "
              "was not converted.",
              "¡Proceso realizado con éxito! Verifique el archivo %1.\n\n1 lectura con temperatura de bulbo seco de "
              "exactamente 0 ºC fue omitida, sin bulbo húmedo: fila 3.\n\nLas lecturas terminan en la fila 5: La celda A5 "
              "está vacía. La fila 6 contiene datos que no se convirtieron."}},
            {"intervalo.xlsx",
             {"Processo realizado com sucesso! Verifique o mesmo arquivo.\n\n2 leituras ficaram sem bulbo úmido, pois sua "
              "umidade relativa está fora de 0 a 100 %: linhas 4, 5.\n\n2 leituras com temperatura de bulbo seco de "
              "exatamente 0 ºC foram puladas, sem bulbo úmido: linhas 3, 6.\n\nAs leituras terminam na linha 7: A célula "
              "A7 está vazia. As linhas 8–11 contêm dados que não foram convertidos.",
              "Process completed successfully! Check the same file.\n\n2 readings have no wet bulb, as their relative "
              "humidity is outside 0 to 100 %: rows 4, 5.\n\n2 readings with a dry-bulb temperature of exactly 0 ºC were "
              "skipped, with no wet bulb: rows 3, 6.\n\nThe readings end at row 7: Cell A7 is empty. Rows 8–11 hold data "
              "that was not converted.",
              "¡Proceso realizado con éxito! Verifique el mismo archivo.\n\n2 lecturas quedaron sin bulbo húmedo, pues su "
              "humedad relativa está fuera de 0 a 100 %: filas 4, 5.\n\n2 lecturas con temperatura de bulbo seco de "
              "exactamente 0 ºC fueron omitidas, sin bulbo húmedo: filas 3, 6.\n\nLas lecturas terminan en la fila 7: La "
              "celda A7 está vacía. Las filas 8–11 contienen datos que no se convirtieron."}},
            {"percentual.xlsx",
             {"Processo realizado com sucesso! Verifique o mesmo arquivo.\n\n2 umidades relativas da coluna B estão "
              "formatadas como porcentagem (a célula mostra 50 % e guarda 0,5): foram lidas como a porcentagem mostrada.",
              "Process completed successfully! Check the same file.\n\n2 relative humidities in column B are formatted as "
              "percentages (the cell shows 50 % and holds 0,5): they were read as the percentage shown.",
              "¡Proceso realizado con éxito! Verifique el mismo archivo.\n\n2 humedades relativas de la columna B tienen "
              "formato de porcentaje (la celda muestra 50 % y guarda 0,5): se leyeron como el porcentaje mostrado."}},
            {"lo.xls",
             {"Processo realizado com sucesso! Verifique o arquivo %1.\n\nNão foram levados do .xls para a nova planilha (o "
              "leitor de .xls não os lê, ou a nova planilha guarda somente valores): fórmulas (seus resultados foram "
              "mantidos), comentários, gráficos, nomes definidos.",
              "Process completed successfully! Check the file %1.\n\nNot carried over from the .xls into the new workbook "
              "(the .xls reader cannot read them, or the new workbook holds values only): formulas (their results are "
              "kept), comments, charts, defined names.",
              "¡Proceso realizado con éxito! Verifique el archivo %1.\n\nNo se llevaron del .xls al nuevo libro (el lector "
              "de .xls no los lee, o el nuevo libro guarda solo valores): fórmulas (sus resultados se conservan), "
              "comentarios, gráficas, nombres definidos."},
             "lo.xlsx"},
            {"nf.xls",
             {"Processo realizado com sucesso! Verifique o arquivo %1.\n\nNúmeros não finitos, que um .xlsx não guarda, "
              "foram gravados como o erro #NUM!: Leituras!D2, Notas!A2.",
              "Process completed successfully! Check the file %1.\n\nNumbers that are not finite, which an .xlsx cannot "
              "hold, were written as the error #NUM!: Leituras!D2, Notas!A2.",
              "¡Proceso realizado con éxito! Verifique el archivo %1.\n\nLos números no finitos, que un .xlsx no guarda, "
              "se escribieron como el error #NUM!: Leituras!D2, Notas!A2."},
             "nf.xlsx"},
        };
        Janela j(p);
        // Fixes the altitude at sea level, so that the closing line of each case is the same
        // 101,325 kPa and the impossible states stay impossible.
        j.Digitar(j.u().LEAlt, "0");
        const int lingua = antigo ? 0 : id;
        // This line follows the fallback as well: with an older language file it is expected in
        // Portuguese, like the message before it.
        const char* const local[3] = {"Calculado a 101,325 kPa (altitude de 0 m), modelo de ar úmido Arvent.",
                                      "Computed at 101,325 kPa (altitude 0 m), moist-air model Arvent.",
                                      "Calculado a 101,325 kPa (altitud de 0 m), modelo de aire húmedo Arvent."};
        for (const auto& c : casos) {
            j.io.Limpar();
            j.io.respostaAbrir = p.Arquivo(c.arquivo);
            j.Menu("BSeUR1")->trigger();
            QCOMPARE(j.io.erros, QStringList());
            // The expected text is the case's message, an empty line and the line on conditions,
            // compared whole. Any extra notice in a message would fail the case.
            QCOMPARE(j.io.mensagens, QStringList{QString(c.texto[lingua]).replace("%1", p.Arquivo(c.novo)) +
                                                 "\n\n" + QString::fromUtf8(local[lingua])});
        }
        // Column C holding the user's notes: the question in the language too.
        SalvarStringGrid(p.Arquivo("notas.xlsx").toStdString(), {{"TBS", "UR", "TBU (ºC)"}, {"25", "50", "nublado"}});
        // Here C1 holds the heading \"TBU (ºC)\" and the question names C2 instead: such a heading
        // does not count as the user's own data, but the text below it does.
        j.io.respostaAbrir = p.Arquivo("notas.xlsx");
        j.Menu("BSeUR1")->trigger();
        QCOMPARE(j.io.perguntas, QStringList{j.w.textos().auxmsgsobrescrevercolunac.arg("C2")});
        // The comparison above takes its expected text from the window, so it would pass in a
        // wrong language too. This one ties the wording to the language: it begins in Portuguese
        // exactly when Portuguese is expected.
        QCOMPARE(j.io.perguntas[0].startsWith(QString::fromUtf8("A célula C2")), lingua == 0);
    }
};

// The test class with its Q_OBJECT is declared in this .cpp, so the generated .moc has to be
// included here, after the class, for its slots to be found.
ARVENT_QTEST_MAIN(TesteRelatorios)
#include "test_relatorios.moc"
