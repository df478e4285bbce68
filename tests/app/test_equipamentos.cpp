// The coil, the steam humidification and the evaporative cooler in the main
// window, offscreen: each answers what the model answers for the same inputs
// (in each language and in inch-pound units), the choice of inputs opens its
// own fields, refusals are said, the chart shows the path, and a chain goes
// on from the coil's outlet.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <map>

#include "principal.h"
#include "app/TFArvent.h"
#include "app/unidades.h"
#include "chart/GraficoPsicrometrico.h"
#include "fixture.h"
#include "i18n/mensagens.h"
#include "i18n/textos.h"
#include "janela.h"
#include "psychro/grandezas.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"
#include "ui_TFArvent.h"

// Lets the request type travel inside a QVariant, which is how addColumn and QFETCH carry it from
// a data row to its test. The macro has to stand at global scope, outside any namespace, so the
// type is written with its full name.
Q_DECLARE_METATYPE(arvent::PedidoProcesso)

using namespace arvent;
using namespace arvent::teste;

namespace {

// Standard atmospheric pressure at sea level, in kPa, given to each direct call to the model. The
// tests leave the window's own altitude field alone, so the window has to start at this same
// pressure for the two sides to agree.
constexpr double P0 = 101.325;

// Clicks the processes button on construction, so a test begins with the treatment list in use and
// not the state-point analysis. The helpers look widgets up by object name, so renaming one on the
// form breaks the lookup at run time, not at compile time.
struct Janela : JanelaPrincipal {
    explicit Janela(const PastaPrograma& pasta) : JanelaPrincipal(pasta) { u().RBProcessos->click(); }
    GraficoPsicrometrico* g() { return w.ui()->Graf; }
    QLineEdit* Campo(const char* nome) { return w.findChild<QLineEdit*>(QLatin1String(nome)); }
    QComboBox* Conjunto() { return w.findChild<QComboBox*>(QStringLiteral("CBConjunto")); }
    // Selects by the enum value stored as item data, not by position or caption, so the choice
    // survives a reordered list or another language. A treatment missing from the list gives index
    // -1, which clears the selection.
    void Escolher(Processo processo) { u().RBProc->setCurrentIndex(u().RBProc->findData(static_cast<int>(processo))); }
    // A cell without an item reads as empty text, so an unfilled table appears as a failed
    // comparison and not as a null dereference.
    QString Celula(int linha, int coluna) {
        const auto* i = u().SGRel->item(linha, coluna);
        return i ? i->text() : QString();
    }
    // name=value into the fields, in order.
    void Preencher(const QStringList& campos) {
        for (const QString& c : campos) {
            // The text before the first '=' is the object name and all that follows is typed:
            // "LETADP=10" puts 10 in LETADP. A field that is closed fails the check, so the
            // treatment and its set of inputs must be chosen first. A failure returns from this
            // helper alone; the calling test runs on, already marked as failed.
            QLineEdit* e = w.findChild<QLineEdit*>(c.section('=', 0, 0));
            QVERIFY2(e && CampoAberto(e), qPrintable(c));
            Digitar(e, c.section('=', 1));
        }
    }
};

// The ten properties of `s` as the window's table writes them in `sistema`.
QStringList Textos10(const Estado& s, SistemaUnidades sistema) {
    // Takes the state in SI and converts while formatting, so one model result serves both unit
    // systems. The order is that of Grandezas(), which must match the table's rows from 1 on.
    QStringList t;
    for (const Grandeza& g : Grandezas()) t << TextoValor(FormatoDe(g), sistema, g.valorSI(s));
    return t;
}

// An idioma other than "en" or "es" falls through to the Brazilian button.
QRadioButton* BotaoIdioma(Ui::TFArvent& u, const QString& idioma) {
    return idioma == "en" ? u.RBIngles : idioma == "es" ? u.RBEspanhol : u.RBBrasil;
}

}  // namespace

// Each test builds its own program folder and window, so no language, unit or chain of points
// passes from one test or data row to the next.
class TesteEquipamentos : public QObject {
    Q_OBJECT
private slots:
    // What the window shows for point 2 is the model's answer to the same
    // request, the coil's apparatus point found from its outlet too.
    void comoOModelo_data() {
        // QFETCH finds these columns by name and exact type, so a change here has to be repeated
        // in the test. conjunto counts from 1, as the model's alternativa does, while the combo
        // box counts from 0.
        QTest::addColumn<int>("processo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("ip");
        QTest::addColumn<int>("conjunto");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<PedidoProcesso>("pedido");  // the same, in SI
        QTest::addColumn<bool>("neblina");

        // Fills what the rows share; the rest of the request keeps its defaults until a row sets
        // it.
        const auto pedido = [](Processo pr, double tbs, double ur, int conjunto) {
            PedidoProcesso p;
            p.processo = pr;
            p.TBS = tbs;
            p.p12 = ur;
            p.alternativa = conjunto;
            return p;
        };
        // By the usual meaning of the bypass factor, the outlet lies 15 % of the way back from the
        // apparatus point to the inlet: about 10 + 0.15 × (27 − 10) = 12.55 °C.
        PedidoProcesso p = pedido(Processo::Serpentina, 27, 50, 1);
        p.tadp = 10;
        p.fatorDesvio = 0.15;
        QTest::newRow("coil, apparatus point, pt")
            << int(Processo::Serpentina) << "pt" << false << 1
            << QStringList{"LETBS=27", "EPROP2=50", "LETADP=10", "LEFATORDESVIO=0,15"} << p << false;
        p.fatorDesvio = 0;  // the outlet is the apparatus point: saturated, no fog
        QTest::newRow("coil, no bypass, pt")
            << int(Processo::Serpentina) << "pt" << false << 1
            << QStringList{"LETBS=27", "EPROP2=50", "LETADP=10", "LEFATORDESVIO=0"} << p << false;
        // A new request, so the apparatus point and bypass factor of the rows above are not
        // carried into one that gives the outlet instead.
        p = pedido(Processo::Serpentina, 27, 50, 2);
        p.p21 = 14;
        p.p22 = 90;
        QTest::newRow("coil, outlet, en")
            << int(Processo::Serpentina) << "en" << false << 2
            << QStringList{"LETBS=27", "EPROP2=50", "LETBS2=14", "EPROP2_2=90"} << p << false;
        // 80.6 °F is 27 °C and 50 °F is 10 °C, so this is the first row's coil typed in inch-pound
        // units. It also types a decimal point in Portuguese, where the first row types a comma.
        p = pedido(Processo::Serpentina, ParaSI(Dimensao::Temperatura, SistemaUnidades::IP, 80.6), 50, 1);
        p.tadp = ParaSI(Dimensao::Temperatura, SistemaUnidades::IP, 50);
        p.fatorDesvio = 0.15;
        QTest::newRow("coil, apparatus point, IP")
            << int(Processo::Serpentina) << "pt" << true << 1
            << QStringList{"LETBS=80.6", "EPROP2=50", "LETADP=50", "LEFATORDESVIO=0.15"} << p << false;
        p = pedido(Processo::Vapor, 20, 20, 2);
        p.p22 = 50;  // the steam's temperature left empty: 100 °C
        QTest::newRow("steam, relative humidity, es")
            << int(Processo::Vapor) << "es" << false << 2 << QStringList{"LETBS=20", "EPROP2=20", "EPROP2_2=50"}
            << p << false;
        p = pedido(Processo::Vapor, 20, 50, 1);
        // p21 changes meaning with the treatment and the set: here it pairs with EPROP3_2, in the
        // coil's second set with LETBS2.
        p.p21 = 20;
        p.tvapor = 120;
        QTest::newRow("steam beyond saturation, pt")
            << int(Processo::Vapor) << "pt" << false << 1
            << QStringList{"LETBS=20", "EPROP2=50", "EPROP3_2=20", "LETVAPOR=120"} << p << true;
        p = pedido(Processo::Evaporativo, 35, 20, 1);
        p.efetividade = 0.85;
        QTest::newRow("evaporative, en")
            << int(Processo::Evaporativo) << "en" << false << 1
            << QStringList{"LETBS=35", "EPROP2=20", "LEEFETIVIDADE=0.85"} << p << false;
    }
    void comoOModelo() {
        QFETCH(int, processo);
        QFETCH(QString, idioma);
        QFETCH(bool, ip);
        QFETCH(int, conjunto);
        QFETCH(QStringList, campos);
        QFETCH(PedidoProcesso, pedido);
        QFETCH(bool, neblina);
        PastaPrograma pasta;
        // Language and units are set before anything is typed, because the numbers are read in the
        // units in force. The treatment comes before its set, because changing treatment goes back
        // to the first set, and both come before the fields they open.
        Janela j(pasta);
        auto& u = j.u();
        BotaoIdioma(u, idioma)->click();
        const SistemaUnidades s = ip ? SistemaUnidades::IP : SistemaUnidades::SI;
        if (ip) {
            auto* cb = j.w.findChild<QComboBox*>("CBUnidades");
            cb->setCurrentIndex(cb->findData(QStringLiteral("ip")));
        }
        j.Escolher(static_cast<Processo>(processo));
        if (conjunto == 2) j.Conjunto()->setCurrentIndex(1);
        j.Preencher(campos);
        u.btnDesenhar->click();
        QVERIFY2(j.io.erros.isEmpty() && j.io.mensagens.isEmpty(), qPrintable(j.io.mensagens.join('|')));

        // The model is called directly with the SI request, so a mistake in how the window reads,
        // converts or stores a field shows as a difference in the column.
        const CalculoProcesso r = CalculaProcesso(pedido, P0);
        QVERIFY(!r.recusa);
        QStringList coluna;
        // Column 0 holds the captions, so point 2 is in column 2, while the model's points count
        // from 0 and it is pontos[1].
        for (int linha = 1; linha <= 10; ++linha) coluna << j.Celula(linha, 2);
        QCOMPARE(coluna, Textos10(r.pontos[1], s));
        // Checked against the row's own flag as well as the model's, so a model that is wrong
        // about fog cannot pass by agreeing with the window.
        QCOMPARE(u.LNeblina->isVisible(), neblina);
        QCOMPARE(u.LNeblina->isVisible(), r.neblina);
        // With the outlet given, the window works back to the apparatus point. On temperatures
        // alone, (14 − 11.74) / (27 − 11.74) is about 0.148, close to the 0,147 expected. This row
        // runs in English, and the results still carry a decimal comma.
        if (pedido.processo == Processo::Serpentina && conjunto == 2) {
            QVERIFY(r.aparelho && r.fatorDesvio);
            QCOMPARE(j.Campo("LETADP")->text(), QString("11,74"));  // as arvent-cli gives it
            QCOMPARE(j.Campo("LEFATORDESVIO")->text(), QString("0,147"));
            QVERIFY(!CampoAberto(j.Campo("LETADP")));
        }
        // The path, named by the list's item, in the item's language; the
        // coil's apparatus point labelled on the chart.
        const QString nome = u.RBProc->currentText();
        QCOMPARE(nome, *TextoDaTag(j.w.textos(), DefinicaoDe(pedido.processo).tag));
        QCOMPARE(j.g()->Legenda().size(), size_t(1));
        QCOMPARE(j.g()->Legenda().front().first, nome);
        QCOMPARE(j.g()->NumeroSetas(), 1);
        // Both lists are sorted before comparing, so the order in which the chart holds its labels
        // does not matter.
        std::vector<QString> rotulos{"1", "2"};
        if (pedido.processo == Processo::Serpentina) rotulos.push_back(j.w.textos().auxrotuloadp);
        std::vector<QString> postos = j.g()->Rotulos();
        std::sort(postos.begin(), postos.end());
        std::sort(rotulos.begin(), rotulos.end());
        QCOMPARE(postos, rotulos);
    }

    // The selector opens one set of inputs at a time; the evaporative
    // cooler has none to choose. The inlet's air flow (EPROP4) is open
    // throughout, for the loads.
    void conjuntoAbreSoOsSeusCampos() {
        PastaPrograma pasta;
        Janela j(pasta);
        auto& u = j.u();
        // Reads the form afresh at each call. Hidden fields and the altitude are left out, and
        // sorting frees the expected lists from the order of the widgets on the form.
        const auto abertos = [&] {
            QStringList a;
            for (QLineEdit* e : j.w.findChildren<QLineEdit*>())
                if (CampoAberto(e) && e->isVisible() && e != u.LEAlt) a << e->objectName();
            a.sort();
            return a;
        };
        j.Escolher(Processo::Serpentina);
        QVERIFY(j.Conjunto()->isVisible());
        QCOMPARE(abertos(), (QStringList{"EPROP2", "EPROP4", "LEFATORDESVIO", "LETADP", "LETBS"}));
        j.Conjunto()->setCurrentIndex(1);
        QCOMPARE(abertos(), (QStringList{"EPROP2", "EPROP2_2", "EPROP4", "LETBS", "LETBS2"}));
        QVERIFY(j.Campo("LETADP")->isVisible());  // where the found point is written
        // Leaves the coil while its second set is chosen, so the index 0 checked next comes from a
        // reset and not from an untouched selector.
        j.Escolher(Processo::Vapor);
        QCOMPARE(j.Conjunto()->currentIndex(), 0);  // each treatment starts on its first set
        QCOMPARE(abertos(), (QStringList{"EPROP2", "EPROP3_2", "EPROP4", "LETBS", "LETVAPOR"}));
        QVERIFY(!j.Campo("LETADP")->isVisible());
        j.Conjunto()->setCurrentIndex(1);
        QCOMPARE(abertos(), (QStringList{"EPROP2", "EPROP2_2", "EPROP4", "LETBS", "LETVAPOR"}));
        j.Escolher(Processo::Evaporativo);
        QVERIFY(!j.Conjunto()->isVisible());
        QCOMPARE(abertos(), (QStringList{"EPROP2", "EPROP4", "LEEFETIVIDADE", "LETBS"}));
        j.Escolher(Processo::AquecimentoResfriamento);
        QVERIFY(!j.w.findChild<QWidget*>("panelequipamento")->isVisible());
        // The captions follow the language and the units.
        u.RBIngles->click();
        // The language was changed while the panel was hidden, so its captions must be right when
        // it opens again.
        j.Escolher(Processo::Serpentina);
        QCOMPARE(j.Conjunto()->itemText(1), QString("Outlet state (point 2)"));
        auto* cb = j.w.findChild<QComboBox*>("CBUnidades");
        cb->setCurrentIndex(cb->findData(QStringLiteral("ip")));
        QCOMPARE(j.w.findChild<QLabel*>("stLETADP")->text(), QString::fromUtf8("Apparatus dew point (ºF)"));
        j.Escolher(Processo::Vapor);
        // 100 °C, the steam temperature taken when the field is empty, is 212 °F.
        QCOMPARE(j.Campo("LETVAPOR")->placeholderText(), QString("212,00"));
        // Another language keeps the set chosen and names it anew.
        j.Conjunto()->setCurrentIndex(1);
        u.RBEspanhol->click();
        QCOMPARE(j.Conjunto()->currentIndex(), 1);
        QCOMPARE(j.Conjunto()->currentText(), QString("Humedad relativa objetivo (punto 2)"));
        QVERIFY(CampoAberto(u.EPROP2_2) && !CampoAberto(u.EPROP3_2));
        // The state-point analysis has none of them.
        u.RBPontoEstado->click();
        QVERIFY(!j.w.findChild<QWidget*>("panelequipamento")->isVisible());
    }

    // Each treatment's refusal is said with its message and computes nothing.
    void recusas_data() {
        // limite is the number the refusal carries into its message; rows whose refusal has none
        // pass 0.
        QTest::addColumn<int>("processo");
        QTest::addColumn<int>("conjunto");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<int>("recusa");
        QTest::addColumn<double>("limite");
        QTest::newRow("coil, bypass factor 1")
            << int(Processo::Serpentina) << 1 << QStringList{"LETBS=27", "EPROP2=50", "LETADP=10", "LEFATORDESVIO=1"}
            << int(Recusa::FatorDesvioForaDaFaixa) << 0.0;
        // Heating from 27 to 27 °C changes nothing and is used just to read the dew point of the
        // inlet, about 15.7 °C. The apparatus at 20 °C is above it.
        QTest::newRow("coil, apparatus above the dew point")
            << int(Processo::Serpentina) << 1 << QStringList{"LETBS=27", "EPROP2=50", "LETADP=20", "LEFATORDESVIO=0.1"}
            << int(Recusa::TADPAcimaDoTPO) << AqueceResfria(27, 50, 27, P0).p1.TPO;
        QTest::newRow("coil, outlet wetter")
            << int(Processo::Serpentina) << 2 << QStringList{"LETBS=27", "EPROP2=50", "LETBS2=26", "EPROP2_2=90"}
            << int(Recusa::SaidaMaisUmida) << 0.0;
        QTest::newRow("steam, target below point 1")
            << int(Processo::Vapor) << 2 << QStringList{"LETBS=20", "EPROP2=50", "EPROP2_2=30"}
            << int(Recusa::AlvoAbaixoDoPonto1) << 0.0;
        QTest::newRow("evaporative, no effectiveness")
            << int(Processo::Evaporativo) << 1 << QStringList{"LETBS=35", "EPROP2=20", "LEEFETIVIDADE=0"}
            << int(Recusa::EfetividadeForaDaFaixa) << 0.0;
    }
    void recusas() {
        QFETCH(int, processo);
        QFETCH(int, conjunto);
        QFETCH(QStringList, campos);
        QFETCH(int, recusa);
        QFETCH(double, limite);
        // The expected message is built from the same text function, so the test checks which
        // refusal and limit arise, not the wording. Comparing the whole list also rules out a
        // second message. No arrow on the chart and a point count still at 0 show that nothing was
        // kept.
        PastaPrograma pasta;
        Janela j(pasta);
        j.Escolher(static_cast<Processo>(processo));
        if (conjunto == 2) j.Conjunto()->setCurrentIndex(1);
        j.Preencher(campos);
        j.u().btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty());
        QCOMPARE(j.io.mensagens, QStringList{TextoDaRecusa(j.w.textos(), Recusado{static_cast<Recusa>(recusa), limite})});
        QCOMPARE(j.g()->NumeroSetas(), 0);
        QCOMPARE(j.sessao.pto(), 0);
    }

    // Not a number in one of the panel's fields: the message names it.
    void campoInvalidoNomeado() {
        PastaPrograma pasta;
        Janela j(pasta);
        j.Escolher(Processo::Evaporativo);
        // The caption expected in the message is the Portuguese one, since this test leaves the
        // language as the window starts.
        j.Preencher({"LETBS=35", "EPROP2=20", "LEEFETIVIDADE=x"});
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList{j.w.textos().auxmsgdadoscampo.arg("Efetividade")});
    }

    // An outlet whose line never reaches saturation: no apparatus point, said.
    void semPontoDeAparelho() {
        PastaPrograma pasta;
        Janela j(pasta);
        auto* nota = j.w.findChild<QLabel*>("stsemaparelho");
        j.Escolher(Processo::Serpentina);
        j.Conjunto()->setCurrentIndex(1);
        // From 27 °C and 50 % to 26 °C and 40 % the air loses about 2.8 g/kg of moisture for one
        // degree. Carried straight on, the line runs out of moisture near 23 °C, before it meets
        // saturation.
        j.Preencher({"LETBS=27", "EPROP2=50", "LETBS2=26", "EPROP2_2=40"});
        j.u().btnDesenhar->click();
        // This is a valid result and not a refusal: points 1 and 2 are still drawn, and the lack
        // of an apparatus point is told by the note alone.
        QVERIFY(j.io.mensagens.isEmpty());
        QVERIFY(nota->isVisible());
        QCOMPARE(nota->text(), j.w.textos().auxsemaparelho);
        QVERIFY(j.Campo("LETADP")->text().isEmpty() && j.Campo("LEFATORDESVIO")->text().isEmpty());
        QCOMPARE(j.g()->Rotulos(), (std::vector<QString>{"1", "2"}));
        // An outlet that has one: the note goes.
        j.Digitar(j.u().LETBS2, "14");
        j.Digitar(j.u().EPROP2_2, "90");
        // Calculated again in the same window, so the note and the empty fields left by the first
        // outlet have to be replaced.
        j.u().btnCalcular->click();
        QVERIFY(!nota->isVisible());
        QCOMPARE(j.Campo("LETADP")->text(), QString("11,74"));
    }

    // With the inlet's air flow the coil shows the water it condenses, as
    // arvent-cli processo serpentina --vazao does (2,527 kg/h here); without
    // a flow, none.
    void condensadoComVazao() {
        PastaPrograma pasta;
        Janela j(pasta);
        j.Escolher(Processo::Serpentina);
        j.Conjunto()->setCurrentIndex(1);
        // Roughly, 1000 m³/h at 0.865 m³/kg is 1155 kg/h of dry air; losing about 2.19 g/kg, it
        // leaves some 2.5 kg/h of water.
        j.Preencher({"LETBS=27", "EPROP2=50", "LETBS2=14", "EPROP2_2=90", "EPROP4=1000"});
        j.u().btnDesenhar->click();
        QVERIFY2(j.io.mensagens.isEmpty(), qPrintable(j.io.mensagens.join('|')));
        QLineEdit* condensado = j.Campo("LECONDENSADO");
        QVERIFY(condensado->isVisible());
        QCOMPARE(condensado->text(), QString("2,527"));
        j.Digitar(j.u().EPROP4, "");
        j.u().btnCalcular->click();
        // Either a hidden field or an empty one will do; what must not remain is the amount from
        // the earlier flow.
        QVERIFY(!condensado->isVisible() || condensado->text().isEmpty());
    }

    // The coil's outlet carries over as the next treatment's point 1, and
    // the chain numbers on.
    void cadeiaDaSaidaDaSerpentina() {
        PastaPrograma pasta;
        Janela j(pasta);
        auto& u = j.u();
        j.Escolher(Processo::Serpentina);
        j.Preencher({"LETBS=27", "EPROP2=50", "LETADP=10", "LEFATORDESVIO=0.15"});
        u.btnDesenhar->click();
        PedidoProcesso pc;
        pc.processo = Processo::Serpentina;
        pc.TBS = 27;
        pc.p12 = 50;
        pc.tadp = 10;
        pc.fatorDesvio = 0.15;
        // Point 2 of the coil at full precision, from which the texts expected in the next
        // treatment's inlet fields are made.
        const Estado saida = CalculaProcesso(pc, P0).pontos[1];
        j.Escolher(Processo::AquecimentoResfriamento);
        const QString tbs = QString::fromStdString(FormataFixo(saida.TBS, 2));
        // The model gives relative humidity as a fraction and the field takes a percentage, hence
        // the factor of 100.
        const QString ur = QString::fromStdString(FormataFixo(saida.UR * 100, 2));
        QCOMPARE(u.LETBS->text(), tbs);
        QCOMPARE(u.EPROP2->text(), ur);
        j.Digitar(u.LETBS2, "20");
        u.btnDesenhar->click();
        QVERIFY(j.io.erros.isEmpty() && j.io.mensagens.isEmpty());
        QCOMPARE(j.sessao.pto(), 2);
        // The captions plus points 1, 2 and 3: the shared point is not repeated, so two treatments
        // give three points.
        QCOMPARE(u.SGRel->columnCount(), 4);
        // The expected state starts from the two-decimal texts, not from saida, because the window
        // computes from what its fields hold. Using the unrounded outlet could differ in the last
        // digit shown.
        const auto aq = AqueceResfria(LeNumero(tbs.toStdString()), LeNumero(ur.toStdString()), 20, P0);
        QStringList coluna;
        for (int linha = 1; linha <= 10; ++linha) coluna << j.Celula(linha, 3);
        QCOMPARE(coluna, Textos10(aq.p2, SistemaUnidades::SI));
        QCOMPARE(j.g()->Legenda().size(), size_t(2));
        QCOMPARE(j.g()->NumeroSetas(), 2);
        std::vector<QString> rotulos = j.g()->Rotulos();
        std::sort(rotulos.begin(), rotulos.end());
        // The coil's apparatus label stays on the chart after the second treatment is drawn,
        // without taking a number in the chain.
        QCOMPARE(rotulos, (std::vector<QString>{"1", "2", "3", j.w.textos().auxrotuloadp}));
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be
// included here, after the class.
ARVENT_QTEST_MAIN(TesteEquipamentos)
#include "test_equipamentos.moc"
