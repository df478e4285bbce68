// The process analysis of the main window, offscreen, as a user chains
// treatments: choosing, carrying point 2 over, numbering and drawing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "principal.h"
#include "chart/GraficoPsicrometrico.h"
#include "app/TFArvent.h"
#include "fixture.h"
#include "psychro/pedidos.h"
#include "janela.h"
#include "base/numeros.h"
#include "psychro/processos.h"
#include "ui_TFArvent.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr double P0 = 101.325;

// Gives the two-decimal text the window writes in its fields, so an expected number is compared
// after the same rounding the user sees.
QString F2(double v) { return QString::fromStdString(FormataFixo(v, 2)); }

// Test window already switched to process analysis: the constructor clicks RBProcessos, so tests
// start with that analysis on but no process chosen yet.
struct Janela : JanelaPrincipal {
    explicit Janela(const PastaPrograma& pasta) : JanelaPrincipal(pasta) { u().RBProcessos->click(); }
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    // Sets the list by index, as the choice of a process would. QComboBox does not signal a change
    // when the index is already the current one, so choosing the same item again leaves the fields
    // alone.
    void Escolher(int item) { u().RBProc->setCurrentIndex(item); }
    // Reads a report cell as text. A QTableWidget returns null for a cell never filled, which
    // becomes an empty string here, so an empty result means either no item or an item without
    // text.
    QString Celula(int linha, int coluna) {
        const auto* i = u().SGRel->item(linha, coluna);
        return i ? i->text() : QString();
    }
};

}  // namespace

// QtTest runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data. Nothing is shared between tests or rows, since each one makes its own
// folder and window.
class TesteProcessos : public QObject {
    Q_OBJECT
private slots:
    // Each item opens its own fields, and its path is drawn in the colour its
    // list icon shows.
    void cadaProcessoNaSuaCor_data() {
        QTest::addColumn<int>("item");
        // The entries are typed in this order, and their number is also the count of fields the
        // process must open, so a row has to name all its required fields and leave out the
        // optional air flow.
        QTest::addColumn<QStringList>("campos");  // name=value
        QTest::addColumn<QColor>("cor");
        QTest::newRow("aquecimento") << 0 << QStringList{"LETBS=25", "EPROP2=50", "LETBS2=35"}
                                     << QColor(255, 0, 0);
        QTest::newRow("umidificação UR") << 1 << QStringList{"LETBS=30", "EPROP2=30", "EPROP2_2=80"}
                                         << QColor(128, 0, 128);
        QTest::newRow("umidificação RM") << 2 << QStringList{"LETBS=30", "EPROP3=8", "EPROP3_2=12"}
                                         << QColor(0, 128, 0);
        QTest::newRow("umidificação T") << 3 << QStringList{"LETBS=30", "EPROP2=30", "LETBS2=22"}
                                        << QColor(0, 0, 255);
        QTest::newRow("mistura") << 4
                                 << QStringList{"LETBS=32", "EPROP2=40", "EPROP4=1000", "LETBS2=24",
                                                "EPROP2_2=60", "EPROP4_2=3000"}
                                 << QColor(0, 128, 128);
    }
    // Checks the open fields first, then types and draws, then looks for the path by its pen.
    // Heating lists 3 fields and takes the optional flow, so 4 must be open; the mixing lists 6
    // and has no optional one, so 6 must be open.
    void cadaProcessoNaSuaCor() {
        QFETCH(int, item);
        QFETCH(QStringList, campos);
        QFETCH(QColor, cor);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(item);
        int abertos = 0;
        // Only the LETBS and EPROP fields are counted, so other open edits in the window, such as
        // the altitude, do not upset the total.
        for (QLineEdit* e : j.w.findChildren<QLineEdit*>())
            if (CampoAberto(e) && (e->objectName().startsWith("LETBS") || e->objectName().startsWith("EPROP")))
                ++abertos;
        // Besides its own, every treatment but the mixing takes the optional
        // air flow of its inlet (its loads).
        const bool vazao = !DefinicaoDe(static_cast<Processo>(u.RBProc->itemData(item).toInt())).mistura;
        QCOMPARE(abertos, static_cast<int>(campos.size()) + (vazao ? 1 : 0));
        if (vazao) QVERIFY(CampoAberto(u.EPROP4) && u.EPROP4->text().isEmpty());
        for (const QString& c : campos) {
            // An entry such as "LETBS2=35" is split at the equals sign: section 0 is the object
            // name to find, section 1 the text to type.
            auto* e = j.w.findChild<QLineEdit*>(c.section('=', 0, 0));
            QVERIFY2(e && CampoAberto(e), qPrintable(c));
            j.Digitar(e, c.section('=', 1));
        }
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        // Colour alone is not taken as proof of a path: the pen must also be 2 wide. At least one
        // match is asked for, since a process may use more than one plottable.
        int naCor = 0;
        for (int i = 0; i < j.g()->plottableCount(); ++i)
            if (j.g()->plottable(i)->pen().color() == cor && j.g()->plottable(i)->pen().width() == 2) ++naCor;
        QVERIFY(naCor >= 1);
        // Samples the middle of the 16 by 10 icon, away from any edge, to tie the colour in the
        // list to the colour of the path.
        const QImage icone = u.RBProc->itemIcon(item).pixmap(16, 10).toImage();
        QCOMPARE(QColor(icone.pixel(8, 5)), cor);
    }

    // Follows a two-step chain: heats 25 °C and 50 % air to 35 °C, then humidifies the outlet to
    // 80 %. The second run must add one point and one table column, not two.
    void aquecimentoEncadeadoEmUmidificacao() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        QVERIFY(u.panelponto2->isVisible());
        QVERIFY(CampoAberto(u.LETBS) && CampoAberto(u.EPROP2) && CampoAberto(u.LETBS2));
        // EPROP2_2 stays closed because the humidity of point 2 is a result of the heating; for
        // the humidification chosen later it becomes the target and opens.
        QVERIFY(!CampoAberto(u.EPROP0) && !CampoAberto(u.EPROP2_2));
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        // The expected outlet comes from the calculation function itself, so this test covers how
        // the window passes inputs and shows results, not the formulas.
        const auto aq = AqueceResfria(25, 50, 35, P0);
        QCOMPARE(j.sessao.pto(), 1);
        QCOMPARE(j.Celula(0, 1), QString("Ponto 01"));
        QCOMPARE(j.Celula(0, 2), QString("Ponto 02"));
        QCOMPARE(u.LETBS2->text(), QString("35,00"));
        QCOMPARE(u.EPROP2_2->text(), F2(aq.p2.UR * 100));
        // Kept as a baseline, so the second drawing is judged by what it adds, whatever number of
        // series the first one takes.
        const int seriesAquecimento = j.g()->NumeroSeries();
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"1", "2"}));

        // The next treatment starts from the heating's point 2.
        j.Escolher(1);
        QCOMPARE(u.LETBS->text(), QString("35,00"));
        QCOMPARE(u.EPROP2->text(), F2(aq.p2.UR * 100));
        QVERIFY(CampoAberto(u.EPROP2_2) && !CampoAberto(u.LETBS2));
        j.Digitar(u.EPROP2_2, "80");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.sessao.pto(), 2);
        // One leading column plus three points. The shared point takes a single column, which is
        // why two treatments give 4 columns and not 5.
        QCOMPARE(u.SGRel->columnCount(), 4);
        QCOMPARE(j.Celula(0, 3), QString("Ponto 03"));
        // The second treatment reads its inlet back from the fields, where it was rounded to two
        // decimals. The expected value must go through the same text, or the last digit could
        // differ from that of an unrounded humidity.
        const auto um = UmidificaUR(LeNumero("35,00"), LeNumero(F2(aq.p2.UR * 100).toStdString()), 80, P0);
        QCOMPARE(j.Celula(1, 3), F2(um.p2.TBS));
        QCOMPARE(j.Celula(4, 3), QString("80,00"));
        QCOMPARE(j.Celula(1, 2), QString("35,00"));  // point 1 not written again
        // Both paths drawn on one grid: point 1 repeated is not drawn twice.
        QCOMPARE(j.g()->NumeroSeries(), seriesAquecimento + 2);
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"1", "2", "3"}));
    }

    // The chain compares values: the carried-over dry bulb typed again in
    // another form still continues it; another value starts a new point 1.
    void cadeiaComparaValoresNaoTextos_data() {
        QTest::addColumn<QString>("tbs");
        QTest::addColumn<bool>("continua");
        // Three spellings of 35 must continue the chain, with comma or point and with or without
        // decimals. The last row differs by 0,01, the smallest step two decimals can show.
        QTest::newRow("as carried") << "35,00" << true;
        QTest::newRow("without decimals") << "35" << true;
        QTest::newRow("with a point") << "35.0" << true;
        QTest::newRow("another value") << "35,01" << false;
    }
    // Runs a heating to 35, types the inlet of the next process over the carried one, and reads
    // from the labels and the table whether the session took it as the same point.
    void cadeiaComparaValoresNaoTextos() {
        QFETCH(QString, tbs);
        QFETCH(bool, continua);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        j.Escolher(1);
        j.Digitar(u.LETBS, tbs);
        j.Digitar(u.EPROP2_2, "80");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        // The count is 2 in all rows, so it cannot tell a continued chain from a new point 1; the
        // labels and the cell below do that.
        QCOMPARE(j.sessao.pto(), 2);
        // Point 1 is drawn and written over the earlier point 2 only when it
        // is another.
        QCOMPARE(j.g()->Rotulos(), continua ? (std::vector<QString>{"1", "2", "3"})
                                            : (std::vector<QString>{"1", "2", "2", "3"}));
        QCOMPARE(j.Celula(1, 2), continua ? QString("35,00") : QString("35,01"));
    }

    // Calculating alone must feed the session and the table just as drawing does, so the next
    // process can start from a point that was never plotted.
    void calcularAtualizaACadeiaSemDesenhar() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QCOMPARE(j.sessao.pto(), 1);
        QCOMPARE(j.sessao.Anterior()->TBS, 35.0);
        QCOMPARE(u.SGRel->columnCount(), 3);
        j.Escolher(2);  // mixing ratio: point 1 takes the heating's ratio
        QCOMPARE(u.LETBS->text(), QString("35,00"));
        // The session holds the ratio a thousand times smaller than the field shows it, hence the
        // factor; the result is then rounded to two decimals like the other carried values.
        QCOMPARE(u.EPROP3->text(), F2(j.sessao.Anterior()->UA * 1000));
        j.Digitar(u.EPROP3_2, "12");
        u.btnCalcular->click();
        QCOMPARE(j.sessao.pto(), 2);
        QCOMPARE(u.SGRel->columnCount(), 4);
        QVERIFY(!u.LCondensa->isVisible());
    }

    // Air at 25 °C and 50 % has its dew point near 13,9 °C. Cooling to 10 passes below it and
    // condenses, while cooling to 15 stays above and must hide the label again.
    void resfriamentoAbaixoDoOrvalhoCondensa() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "10");
        u.btnCalcular->click();
        QVERIFY(!u.LCondensa->isVisible());  // only a drawing run shows it
        u.btnDesenhar->click();
        QVERIFY(u.LCondensa->isVisible());
        // Below the dew point the air leaves saturated, so its humidity is 100 % and the dew point
        // meets the dry bulb, both at 10,00.
        QCOMPARE(u.EPROP2_2->text(), QString("100,00"));
        QCOMPARE(u.EPROP1_2->text(), QString("10,00"));
        // Sensible cooling above the dew point: no label.
        j.Digitar(u.LETBS2, "15");
        u.btnDesenhar->click();
        QVERIFY(!u.LCondensa->isVisible());
    }

    void recusasDaUmidificacaoPorRazao_data() {
        QTest::addColumn<QString>("rm1");
        QTest::addColumn<QString>("rm2");
        QTest::addColumn<int>("qual");
        QTest::newRow("razao nula") << "0" << "10" << 1;
        // Air at 25 °C saturates near 20 g/kg. Both 30 and 31 are beyond that, yet only the
        // message for point 1 is expected; the next row lets 8 pass and fails on the 25 of point
        // 2.
        QTest::newRow("ponto 1 supersaturado") << "30" << "31" << 2;
        QTest::newRow("ponto 2 supersaturado") << "8" << "25" << 3;
    }
    // Each refusal must give exactly one message and leave the session as it was, with no
    // treatment counted and no previous point for a later process to start from.
    void recusasDaUmidificacaoPorRazao() {
        QFETCH(QString, rm1);
        QFETCH(QString, rm2);
        QFETCH(int, qual);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(2);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP3, rm1);
        j.Digitar(u.EPROP3_2, rm2);
        u.btnDesenhar->click();
        const Textos& t = j.w.textos();
        const QString esperada = qual == 1 ? t.auxmsgumidrm1 : qual == 2 ? t.auxmsgumidrm2 : t.auxmsgumidrm3;
        QCOMPARE(j.io.mensagens, QStringList{esperada});
        QCOMPARE(j.sessao.pto(), 0);
        QVERIFY(!j.sessao.Anterior());
    }

    // Humidifying at constant wet bulb cannot cool air below that temperature, which is 17,90 for
    // 25 °C and 50 %. The check is tried first by a direct call to the exit handler and then by
    // really moving the focus.
    void alvoAbaixoDoBulboUmidoEhRecusadoAoSair() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(3);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "15");
        QVERIFY(!j.w.LETBS2Exit());
        QCOMPARE(j.io.mensagens,
                 QStringList{"Limite mínimo para temperatura de bulbo seco do ponto 2 nessas condições é de 17,90 ."});
        // Leaving the field with the refused target brings the focus back
        // with the text kept and selected, so typing replaces it.
        j.w.activateWindow();
        // Focus is only given to widgets of the active window, so the test waits for activation;
        // otherwise the focus steps below would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        // Drops the message of the direct call, so the count below covers only the one caused by
        // leaving the field.
        j.io.Limpar();
        u.LETBS2->setFocus();
        j.Digitar(u.LETBS2, "15");
        u.LETBS->setFocus();
        // The macro keeps processing events while it retries, so the return of the focus may also
        // come a little after the field was left.
        QTRY_VERIFY(u.LETBS2->hasFocus());
        QCOMPARE(j.io.mensagens.size(), 1);
        QCOMPARE(u.LETBS2->text(), QString("15"));
        QCOMPARE(u.LETBS2->selectedText(), QString("15"));
        j.io.Limpar();
        // The limit quoted in the message must itself be accepted, so a user can type the number
        // shown.
        j.Digitar(u.LETBS2, "17,9");
        QVERIFY(j.w.LETBS2Exit());
        QVERIFY(j.io.mensagens.isEmpty());
        u.btnCalcular->click();
        QCOMPARE(u.LETBS2->text(), QString("17,90"));
    }

    // Equal flows of saturated air at 5 and 45 °C mix on a straight line that lies above the
    // curved saturation line, so the mixture holds more water than it can as vapour and fog must
    // be reported.
    void misturaComNeblinaEVoltaAoItem0() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(4);
        QVERIFY(u.PanelPonto3->isVisible());
        j.Digitar(u.LETBS, "5");
        j.Digitar(u.EPROP2, "100");
        j.Digitar(u.EPROP4, "1000");
        j.Digitar(u.LETBS2, "45");
        j.Digitar(u.EPROP2_2, "100");
        j.Digitar(u.EPROP4_2, "1000");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        const auto m = MisturaFluxos(5, 100, 1000, 45, 100, 1000, P0);
        QCOMPARE(u.SGRel->columnCount(), 4);
        QCOMPARE(u.SGRel->rowCount(), 12);
        // Row 11 holds the air flow, written with one decimal instead of two and only for the
        // mixture in column 3.
        QCOMPARE(j.Celula(11, 3), QString::fromStdString(FormataFixo(m.vazao, 1)));
        QVERIFY(j.Celula(11, 1).isEmpty() && j.Celula(11, 2).isEmpty());
        QCOMPARE(u.EPROP4_3->text(), j.Celula(11, 3));
        QCOMPARE(u.LETBS3->text(), F2(m.p3.TBS));
        QCOMPARE(u.EPROP4->text(), QString("1000"));  // typed flows stay
        QVERIFY(u.LNeblina->isVisible());
        const QString tres = "3" + j.w.textos().auxmsgpest2;
        // The mixture's label comes first in the list, before the two inlets, and carries a suffix
        // in the current language.
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{tres, "1", "2"}));
        // Choosing a process after the mixing clears and lands on item 0.
        j.Escolher(2);
        QCOMPARE(u.RBProc->currentIndex(), 0);
        QVERIFY(CampoAberto(u.LETBS) && CampoAberto(u.EPROP2) && CampoAberto(u.LETBS2));
        QVERIFY(!CampoAberto(u.EPROP3));
        QCOMPARE(j.g()->NumeroSeries(), 0);
        // A mixture is not carried on: the session has no previous point after it, so the next
        // process begins with inputs typed anew.
        QVERIFY(!j.sessao.Anterior());
        // The same choice now holds, because the first attempt used up the reset that follows a
        // mixing.
        j.Escolher(2);
        QCOMPARE(u.RBProc->currentIndex(), 2);
        QVERIFY(CampoAberto(u.EPROP3) && CampoAberto(u.EPROP3_2));
    }

    // First mixes two streams that stay unsaturated, then sets both flows to zero. The mixture is
    // an average weighted by flow, so a zero total leaves nothing to divide by.
    void misturaSemNeblinaEFluxosNulos() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(4);
        j.Digitar(u.LETBS, "20");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.EPROP4, "1000");
        j.Digitar(u.LETBS2, "30");
        j.Digitar(u.EPROP2_2, "40");
        j.Digitar(u.EPROP4_2, "1000");
        u.btnCalcular->click();
        QVERIFY(!u.LNeblina->isVisible());
        const QString antes = u.LETBS3->text();
        j.Digitar(u.EPROP4, "0");
        j.Digitar(u.EPROP4_2, "0");
        u.btnCalcular->click();
        QCOMPARE(j.io.erros.size(), 1);  // division by zero, nothing shown
        // The earlier result must stay in the field, which shows that the failed run wrote nothing
        // over it.
        QCOMPARE(u.LETBS3->text(), antes);
    }

    // Goes through the input checks in one window without clearing the messages, so after the
    // first comparison only the last message is examined.
    void verificacoesDosProcessos() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        u.btnCalcular->click();  // no process chosen: silent
        QVERIFY(j.io.mensagens.isEmpty());
        j.Escolher(0);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "101");
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdados31});
        j.Escolher(1);
        // Typed again because the refused heating left no point 2 to carry over.
        j.Digitar25e50();
        j.Digitar(u.EPROP2_2, "100,5");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.last(), j.w.textos().auxmsgdados32);
        // The second character is the letter O, not a zero, so the text cannot be read as a number
        // and the message must name the field and its point.
        j.Digitar(u.EPROP2_2, "8O");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.last(), j.w.textos().auxmsgdadoscampo.arg("Umidade relativa (%), Ponto 2"));
    }

    // ---- inputs checked again at "Calcular" ----

    void alvoDaUmidificacaoPorTemperaturaReverificado() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(3);
        j.Digitar(u.LETBS, "35");
        j.Digitar(u.EPROP2, "30");
        j.Digitar(u.LETBS2, "25");
        QVERIFY(j.w.LETBS2Exit());  // above the wet bulb of 35 °C / 30 %
        j.Digitar(u.EPROP2, "90");  // point 1 changes after the target was accepted
        u.btnCalcular->click();
        const double minimo = MinimoTBSUmidificaT(35, 90, P0);
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsglimitetbs2.arg(F2(minimo))});
        QCOMPARE(j.sessao.pto(), 0);
        QVERIFY(u.EPROP2_2->text().isEmpty());
        // At the limit itself the treatment runs, and point 2 stays saturated at most.
        j.Digitar(u.LETBS2, F2(minimo + 0.01));
        // The target typed is a hundredth above the minimum, because rounding the minimum itself
        // to two decimals could fall just below it: 33,404 would become 33,40. The message count
        // stays at 1, so this run was not refused.
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.size(), 1);
        QVERIFY(LeNumero(u.EPROP2_2->text().toStdString()) <= 100);
    }

    void entradasForaDaFaixaRecusadas_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("valores");  // LETBS EPROP2 LETBS2 [EPROP4 EPROP2_2 EPROP4_2]
        QTest::addColumn<QString>("tag");
        // A humidity of 150 is refused here with a different message from the mixing rows, where
        // the same value at point 1 gives auxmsgdados32.
        QTest::newRow("umidificacao-t, UR 150") << 3 << QStringList{"30", "150", "35"} << "auxmsgdados31";
        QTest::newRow("mistura, UR 1 acima de 100")
            << 4 << QStringList{"32", "150", "24", "1000", "50", "500"} << "auxmsgdados32";
        QTest::newRow("mistura, UR 2 negativa")
            << 4 << QStringList{"32", "40", "24", "1000", "-1", "500"} << "auxmsgdados32";
        QTest::newRow("mistura, vazao negativa")
            << 4 << QStringList{"32", "40", "24", "1000", "50", "-500"} << "auxmsgdadossecado";
    }

    void entradasForaDaFaixaRecusadas() {
        QFETCH(int, item);
        QFETCH(QStringList, valores);
        QFETCH(QString, tag);
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(item);
        // The order must match the values in the rows. A row may be shorter, as the one for item 3
        // is with three values, and the remaining fields are then left untouched.
        QLineEdit* campos[] = {u.LETBS, u.EPROP2, u.LETBS2, u.EPROP4, u.EPROP2_2, u.EPROP4_2};
        for (int i = 0; i < valores.size(); ++i) j.Digitar(campos[i], valores[i]);
        u.btnDesenhar->click();
        const Textos& t = j.w.textos();
        // The row carries a name because the text belongs to the window's language, known only
        // once the window exists. A name not listed here falls through to auxmsgdadossecado, so a
        // new one needs its own branch.
        const QString texto = tag == "auxmsgdados31"   ? t.auxmsgdados31
                              : tag == "auxmsgdados32" ? t.auxmsgdados32
                                                       : t.auxmsgdadossecado;
        QCOMPARE(j.io.mensagens, QStringList{texto});
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QCOMPARE(j.sessao.pto(), 0);
    }

    // The minimum for the target depends on pressure and so on the altitude. With "mil" as
    // altitude it cannot be worked out, so leaving the field must neither complain nor pull the
    // focus back from the very field to be corrected.
    void focoSaiDoAlvoComAltitudeInvalida() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(3);
        j.Digitar25e50();
        j.Digitar(u.LEAlt, "mil");
        u.LETBS2->setFocus();
        j.Digitar(u.LETBS2, "15");
        u.LEAlt->setFocus();  // off to correct the altitude
        // Gives a delayed return of the focus the chance to happen before the checks below look
        // for it.
        QCoreApplication::processEvents();
        QVERIFY(u.LEAlt->hasFocus());
        QVERIFY(j.io.mensagens.isEmpty());
        u.btnCalcular->click();  // the checks run here
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdadoscampo.arg("Altitude (m)")});
    }

    // ---- clicks that must not lose the session ----

    void cliqueNaAnaliseJaEscolhidaNaoApaga() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        const int series = j.g()->NumeroSeries();
        // A radio button emits clicked even when it is already checked, so the window has to
        // recognise that nothing changed and keep the chart, the fields and the chain.
        u.RBProcessos->click();
        QCOMPARE(u.RBProc->currentIndex(), 0);
        QCOMPARE(j.sessao.pto(), 1);
        QCOMPARE(j.g()->NumeroSeries(), series);
        QCOMPARE(u.LETBS2->text(), QString("35,00"));
        // Choosing the other analysis still resets it.
        u.RBPontoEstado->click();
        QCOMPARE(j.sessao.pto(), 0);
        j.Desenhar25e50();
        const int seriesPonto = j.g()->NumeroSeries();
        u.RBPontoEstado->click();
        QCOMPARE(j.g()->NumeroSeries(), seriesPonto);
        // The wet bulb of the 25 °C and 50 % state is still in its field, so the repeated click
        // cleared no results either.
        QCOMPARE(u.EPROP0->text(), QString("17,90"));
    }

    void idiomasSaoUmGrupoExclusivo() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(1);
        QRadioButton* idiomas[] = {u.RBBrasil, u.RBIngles, u.RBEspanhol};
        // Adds the checked states as 0 or 1; the total must be 1 after every click.
        const auto marcados = [&] {
            int n = 0;
            for (auto* r : idiomas) n += r->isChecked();
            return n;
        };
        // Spanish and English are clicked twice in a row to cover the click on a language already
        // in use. The order matters at the end: English comes last, so its caption and its saved
        // setting are expected.
        for (QRadioButton* r : {u.RBBrasil, u.RBEspanhol, u.RBEspanhol, u.RBIngles, u.RBIngles}) {
            const bool jaMarcado = r->isChecked();
            const int item = u.RBProc->currentIndex();
            r->click();
            QCOMPARE(marcados(), 1);
            QVERIFY(r->isChecked());
            // The one in use: nothing reloads, the process choice stays.
            if (jaMarcado) QCOMPARE(u.RBProc->currentIndex(), item);
        }
        QCOMPARE(Legenda(u.btnSair), QString("Exit"));
        QVERIFY(p.Ler("arvent.ini").contains("ID=1"));
    }

    // A language switch keeps the process list, in the new language, and the
    // process chosen with what was typed for it: "Desenhar" draws it.
    void idiomaMantemOProcessoEscolhido() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(4);
        QLineEdit* campos[] = {u.LETBS, u.EPROP2, u.EPROP4, u.LETBS2, u.EPROP2_2, u.EPROP4_2};
        const char* valores[] = {"32", "40", "1000", "24", "50", "500"};
        for (int k = 0; k < 6; ++k) j.Digitar(campos[k], valores[k]);
        const std::pair<QRadioButton*, const char*> idiomas[] = {
            {u.RBIngles, "Ingles.xml"}, {u.RBEspanhol, "Espanhol.xml"}, {u.RBBrasil, "Brasil.xml"}};
        for (const auto& [botao, arquivo] : idiomas) {
            botao->click();
            const Textos t = LerArquivoIdioma(p.Arquivo(arquivo));
            // The order is that of the list indexes used throughout these tests, so index 4, the
            // mixing, must still be selected after the list is filled again.
            const QStringList esperados{t.auxaqueceresfria, t.auxumidadiabur, t.auxumidadiabrm,
                                        t.auxmist2fluxostemp, t.auxmist2fluxos,    t.auxserpentina,
                                        t.auxumidvapor,       t.auxresfevaporativo};
            QStringList itens;
            for (int i = 0; i < u.RBProc->count(); ++i) itens << u.RBProc->itemText(i);
            QCOMPARE(itens, esperados);
            QCOMPARE(u.RBProc->currentIndex(), 4);
            QVERIFY(u.panelponto2->isVisible() && u.PanelPonto3->isVisible());
            for (int k = 0; k < 6; ++k) QCOMPARE(campos[k]->text().trimmed(), QString(valores[k]));
        }
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(u.SGRel->columnCount(), 4);
        QVERIFY(j.g()->NumeroSeries() > 0);
    }

    // Each path ends in an arrow head at its outlet (the mixture takes one
    // from each stream) and the legend names each process drawn, in its
    // path's colour and the current language; "Limpar" takes both away.
    void processosComSetaELegenda() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        // A fixed size keeps the pixel distances checked below from depending on the window's
        // layout.
        j.g()->resize(1000, 560);
        j.Escolher(0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        const QString aquecimento = u.RBProc->itemText(0);
        QCOMPARE(j.g()->Legenda(), (std::vector<std::pair<QString, QColor>>{{aquecimento, QColor(255, 0, 0)}}));
        QVERIFY(j.g()->legend->visible());
        QCOMPARE(j.g()->NumeroSetas(), 1);
        // The arrow tips are compared in pixels, so the chart is repainted first to make them
        // match the current axes.
        j.g()->replot();
        const auto aq = AqueceResfria(25, 50, 35, P0);
        const auto setas = j.g()->SetasDesenhadas();
        QCOMPARE(setas.size(), size_t(1));
        const QPointF saida = j.g()->GraficoParaPixel(35, aq.p2.UA * 1000);
        // Heating keeps the mixing ratio, so its path is horizontal: the tip must be level with
        // the outlet within half a pixel, less than 8 pixels to its left, with the back corner
        // further left still.
        QVERIFY(std::abs(setas[0].ponta.y - saida.y()) < 0.5);
        QVERIFY(setas[0].ponta.x < saida.x() && setas[0].ponta.x > saida.x() - 8);  // from the left
        QVERIFY(setas[0].esquerda.x < setas[0].ponta.x);

        // The same process again keeps one entry; the legend follows a language switch.
        j.Escolher(0);
        j.Digitar(u.LETBS2, "40");
        u.btnDesenhar->click();
        // Arrows count the paths drawn while the legend counts distinct processes, so a second
        // heating gives 2 arrows and still 1 entry.
        QCOMPARE(j.g()->NumeroSetas(), 2);
        QCOMPARE(j.g()->Legenda().size(), size_t(1));
        u.RBIngles->click();
        QCOMPARE(j.g()->Legenda().front().first, LerArquivoIdioma(p.Arquivo("Ingles.xml")).auxaqueceresfria);
        // Another style draws the same: the arrows and the renamed legend too.
        j.w.findChild<QPushButton*>("btnLegivel")->click();
        QCOMPARE(j.g()->NumeroSetas(), 2);
        QCOMPARE(j.g()->Legenda().size(), size_t(1));
        QCOMPARE(j.g()->Legenda().front().first, LerArquivoIdioma(p.Arquivo("Ingles.xml")).auxaqueceresfria);
        j.w.findChild<QPushButton*>("btnLegivel")->click();

        j.Escolher(4);  // drawn on a chart of its own
        QLineEdit* campos[] = {u.LETBS, u.EPROP2, u.EPROP4, u.LETBS2, u.EPROP2_2, u.EPROP4_2};
        const char* valores[] = {"32", "40", "1000", "24", "60", "3000"};
        for (int k = 0; k < 6; ++k) j.Digitar(campos[k], valores[k]);
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.g()->Legenda(),
                 (std::vector<std::pair<QString, QColor>>{{u.RBProc->itemText(4), QColor(0, 128, 128)}}));
        j.g()->replot();
        const auto m = MisturaFluxos(32, 40, 1000, 24, 60, 3000, P0);
        const QPointF mistura = j.g()->GraficoParaPixel(m.p3.TBS, m.p3.UA * 1000);
        const auto duas = j.g()->SetasDesenhadas();
        QCOMPARE(duas.size(), size_t(2));
        for (const PontaSeta& s : duas)
            QVERIFY(std::hypot(s.ponta.x - mistura.x(), s.ponta.y - mistura.y()) < 6.5);
        // The two offsets from the mixture have opposite signs only when the tips lie on either
        // side of it: offsets of -5 and 4 give -20, while two on the same side give a positive
        // product.
        QVERIFY((duas[0].ponta.x - mistura.x()) * (duas[1].ponta.x - mistura.x()) < 0);  // from both sides

        u.blimpar->click();
        QVERIFY(j.g()->Legenda().empty() && !j.g()->legend->visible());
        QCOMPARE(j.g()->NumeroSetas(), 0);
    }

    // Clearing after a mixing must also drop the session's record of it. If that stayed, choosing
    // the humidification would count as a choice after a mixing, wiping the heating and landing on
    // item 0.
    void limparDepoisDaMisturaRecomecaACadeia() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(4);
        QLineEdit* campos[] = {u.LETBS, u.EPROP2, u.EPROP4, u.LETBS2, u.EPROP2_2, u.EPROP4_2};
        const char* valores[] = {"32", "40", "1000", "24", "50", "500"};
        for (int i = 0; i < 6; ++i) j.Digitar(campos[i], valores[i]);
        u.btnCalcular->click();
        u.btnlimpar->click();
        QVERIFY(!j.sessao.MisturaEscolhida());
        // A heating from the cleared state, then the next process.
        QCOMPARE(u.RBProc->currentIndex(), 0);
        j.Digitar25e50();
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        const int series = j.g()->NumeroSeries();
        QCOMPARE(j.sessao.pto(), 1);
        j.Escolher(1);
        QCOMPARE(j.g()->NumeroSeries(), series);  // its points stay
        QCOMPARE(u.LETBS->text(), QString("35,00"));  // and chain on
        QCOMPARE(j.Celula(0, 2), QString("Ponto 02"));
    }

    // Going back to the state point analysis must close point 2 and the process list and open the
    // point's own property fields again, with no treatment counted.
    void voltarAoPontoDeEstado() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        u.RBPontoEstado->click();
        QVERIFY(!u.panelponto2->isVisible());
        QVERIFY(!u.RBProc->isEnabled());
        QVERIFY(CampoAberto(u.EPROP0) && CampoAberto(u.EPROP1) && CampoAberto(u.EPROP2));
        QVERIFY(!CampoAberto(u.EPROP3));
        QCOMPARE(j.sessao.pto(), 0);
    }
};

// Supplies the program entry that runs the class. The moc include after it is needed because a
// class with Q_OBJECT is defined in a source file, not in a header.
ARVENT_QTEST_MAIN(TesteProcessos)
#include "test_processos.moc"
