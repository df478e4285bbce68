// The process analysis of the main window, offscreen, as a user chains
// treatments: choosing, carrying point 2 over, numbering and drawing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "GraficoPsicrometrico.h"
#include "TFArvent.h"
#include "fixture.h"
#include "janela.h"
#include "numeros.h"
#include "processos.h"
#include "ui_TFArvent.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr double P0 = 101.325;

QString F2(double v) { return QString::fromStdString(FormataFixo(v, 2)); }

struct Janela : JanelaPrincipal {
    explicit Janela(const PastaPrograma& pasta) : JanelaPrincipal(pasta) { u().RBProcessos->click(); }
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    void Escolher(int item) { u().RBProc->setCurrentIndex(item); }
    QString Celula(int linha, int coluna) {
        const auto* i = u().SGRel->item(linha, coluna);
        return i ? i->text() : QString();
    }
};

}  // namespace

class TesteProcessos : public QObject {
    Q_OBJECT
private slots:
    void aquecimentoEncadeadoEmUmidificacao() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        QVERIFY(u.panelponto2->isVisible());
        QVERIFY(u.LETBS->isEnabled() && u.EPROP2->isEnabled() && u.LETBS2->isEnabled());
        QVERIFY(!u.EPROP0->isEnabled() && !u.EPROP2_2->isEnabled());
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "35");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        const auto aq = AqueceResfria(25, 50, 35, P0);
        QCOMPARE(j.w.pto, 1);
        QCOMPARE(j.Celula(0, 1), QString("Ponto 01"));
        QCOMPARE(j.Celula(0, 2), QString("Ponto 02"));
        QCOMPARE(u.LETBS2->text(), QString("35,00"));
        QCOMPARE(u.EPROP2_2->text(), F2(aq.p2.UR * 100));
        const int seriesAquecimento = j.g()->NumeroSeries();
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"1", "2"}));

        // The next treatment starts from the heating's point 2.
        j.Escolher(1);
        QCOMPARE(u.LETBS->text(), QString("35,00"));
        QCOMPARE(u.EPROP2->text(), F2(aq.p2.UR * 100));
        QVERIFY(u.EPROP2_2->isEnabled() && !u.LETBS2->isEnabled());
        j.Digitar(u.EPROP2_2, "80");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.w.pto, 2);
        QCOMPARE(u.SGRel->columnCount(), 4);
        QCOMPARE(j.Celula(0, 3), QString("Ponto 03"));
        const auto um = UmidificaUR(LeNumero("35,00"), LeNumero(F2(aq.p2.UR * 100).toStdString()), 80, P0);
        QCOMPARE(j.Celula(1, 3), F2(um.p2.TBS));
        QCOMPARE(j.Celula(4, 3), QString("80,00"));
        QCOMPARE(j.Celula(1, 2), QString("35,00"));  // point 1 not written again
        // Both paths drawn on one grid: point 1 repeated is not drawn twice.
        QCOMPARE(j.g()->NumeroSeries(), seriesAquecimento + 2);
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"1", "2", "3"}));
    }

    void calcularAtualizaACadeiaSemDesenhar() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "35");
        u.btnCalcular->click();
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QCOMPARE(j.w.pto, 1);
        QCOMPARE(j.w.TBSant, 35.0);
        QCOMPARE(u.SGRel->columnCount(), 3);
        j.Escolher(2);  // mixing ratio: point 1 takes the heating's ratio
        QCOMPARE(u.LETBS->text(), QString("35,00"));
        QCOMPARE(u.EPROP3->text(), F2(j.w.RMant));
        j.Digitar(u.EPROP3_2, "12");
        u.btnCalcular->click();
        QCOMPARE(j.w.pto, 2);
        QCOMPARE(u.SGRel->columnCount(), 4);
        QVERIFY(!u.LCondensa->isVisible());
    }

    void resfriamentoAbaixoDoOrvalhoCondensa() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "10");
        u.btnCalcular->click();
        QVERIFY(!u.LCondensa->isVisible());  // only a drawing run shows it
        u.btnDesenhar->click();
        QVERIFY(u.LCondensa->isVisible());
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
        QTest::newRow("ponto 1 supersaturado") << "30" << "31" << 2;
        QTest::newRow("ponto 2 supersaturado") << "8" << "25" << 3;
    }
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
        QCOMPARE(j.w.pto, 0);
        QCOMPARE(j.w.TBSant, -1000.0);
    }

    void alvoAbaixoDoBulboUmidoEhRecusadoAoSair() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(3);
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "15");
        QVERIFY(!j.w.LETBS2Exit());
        QCOMPARE(j.io.mensagens,
                 QStringList{"Limite mínimo para temperatura de bulbo seco do ponto 2 nessas condições é de 17,90 ."});
        // Leaving the field with the refused target brings the focus back
        // with the text kept and selected, so typing replaces it.
        j.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.io.Limpar();
        u.LETBS2->setFocus();
        j.Digitar(u.LETBS2, "15");
        u.LETBS->setFocus();
        QTRY_VERIFY(u.LETBS2->hasFocus());
        QCOMPARE(j.io.mensagens.size(), 1);
        QCOMPARE(u.LETBS2->text(), QString("15"));
        QCOMPARE(u.LETBS2->selectedText(), QString("15"));
        j.io.Limpar();
        j.Digitar(u.LETBS2, "17,9");
        QVERIFY(j.w.LETBS2Exit());
        QVERIFY(j.io.mensagens.isEmpty());
        u.btnCalcular->click();
        QCOMPARE(u.LETBS2->text(), QString("17,90"));
    }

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
        QCOMPARE(j.Celula(11, 3), QString::fromStdString(FormataFixo(m.vazao, 1)));
        QVERIFY(j.Celula(11, 1).isEmpty() && j.Celula(11, 2).isEmpty());
        QCOMPARE(u.EPROP4_3->text(), j.Celula(11, 3));
        QCOMPARE(u.LETBS3->text(), F2(m.p3.TBS));
        QCOMPARE(u.EPROP4->text(), QString("1000"));  // typed flows stay
        QVERIFY(u.LNeblina->isVisible());
        const QString tres = "3" + j.w.textos().auxmsgpest2;
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{tres, "1", "2"}));
        // Choosing a process after the mixing clears and lands on item 0.
        j.Escolher(2);
        QCOMPARE(u.RBProc->currentIndex(), 0);
        QVERIFY(u.LETBS->isEnabled() && u.EPROP2->isEnabled() && u.LETBS2->isEnabled());
        QVERIFY(!u.EPROP3->isEnabled());
        QCOMPARE(j.g()->NumeroSeries(), 0);
        QCOMPARE(j.w.TBSant, -1000.0);
        j.Escolher(2);
        QCOMPARE(u.RBProc->currentIndex(), 2);
        QVERIFY(u.EPROP3->isEnabled() && u.EPROP3_2->isEnabled());
    }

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
        QCOMPARE(u.LETBS3->text(), antes);
    }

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
        j.Digitar(u.LETBS, "25");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.EPROP2_2, "100,5");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.last(), j.w.textos().auxmsgdados32);
        j.Digitar(u.EPROP2_2, "8O");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.last(), j.w.textos().auxmsgdadossecado);
    }

    void voltarAoPontoDeEstado() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Escolher(0);
        u.RBPontoEstado->click();
        QVERIFY(!u.panelponto2->isVisible());
        QVERIFY(!u.RBProc->isEnabled());
        QVERIFY(u.EPROP0->isEnabled() && u.EPROP1->isEnabled() && u.EPROP2->isEnabled());
        QVERIFY(!u.EPROP3->isEnabled());
        QCOMPARE(j.w.pto, 0);
    }
};

QTEST_MAIN(TesteProcessos)
#include "test_processos.moc"
