// Inch-pound units in the main window: the choice and its setting; typed
// values read, and results, captions, read-out and readings written, in °F,
// gr/lb, psia, ft and cfm in each language; a change of units converts what
// the window shows, and back.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "principal.h"
#include "app/TFPontos.h"
#include "chart/GraficoPsicrometrico.h"
#include "i18n/textos.h"
#include "janela.h"
#include "pacote_teste.h"
#include "psychro/grandezas.h"
#include "base/numeros.h"
#include "psychro/pedidos.h"
#include "psychro/processos.h"
#include "psychro/psicrometria.h"
#include "reports/planilha.h"
#include "ui_TFPontos.h"

using namespace arvent;
using namespace arvent::teste;

namespace {

constexpr auto SI = SistemaUnidades::SI;
constexpr auto IP = SistemaUnidades::IP;

// A program folder in language `id`, with the units given (none: no
// [Unidades] section, as before the choice existed).
void Preparar(const PastaPrograma& p, int id, const char* unidades) {
    QByteArray ini = QStringLiteral("[Idioma]\nID=%1\n").arg(id).toUtf8();
    if (unidades) ini += QByteArray("[Unidades]\nSistema=") + unidades + "\n";
    p.Escrever("arvent.ini", ini);
}

struct Janela : JanelaPrincipal {
    using JanelaPrincipal::JanelaPrincipal;
    QComboBox* unidades() { return w.findChild<QComboBox*>("CBUnidades"); }
    void Unidades(SistemaUnidades s) { unidades()->setCurrentIndex(s == SI ? 0 : 1); }
    QString Celula(int linha, int coluna) {
        const auto* i = u().SGRel->item(linha, coluna);
        return i ? i->text() : QString();
    }
    // Every text the window shows in a field, a label or the table.
    QStringList Tela() {
        QStringList r;
        for (QWidget* x : w.findChildren<QWidget*>()) {
            if (auto* e = qobject_cast<QLineEdit*>(x)) r << x->objectName() + '=' + e->text();
            else if (auto* l = qobject_cast<QLabel*>(x)) r << x->objectName() + '=' + l->text();
        }
        for (int linha = 0; linha < u().SGRel->rowCount(); ++linha)
            for (int c = 0; c < u().SGRel->columnCount(); ++c) r << Celula(linha, c);
        return r;
    }
    QPoint Pixel(double T, double W) { return u().Graf->GraficoParaPixel(T, W).toPoint(); }
    // Runs `abrir` and reads the report window it opens.
    QStringList Relatorio(const std::function<void()>& abrir) {
        QStringList linhas;
        QTimer espera;
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* r = qobject_cast<TFPontos*>(QApplication::activeModalWidget());
            if (!r) return;
            espera.stop();
            linhas = r->ui()->mpontos->toPlainText().split('\n');
            QTest::keyClick(r, Qt::Key_Escape);
        });
        espera.start(5);
        abrir();
        if (linhas.isEmpty()) (void)QTest::qWaitFor([&] { return !linhas.isEmpty(); }, 10000);
        return linhas;
    }
    QAction* Menu(const char* nome) { return u().btnpsicrometro->menu()->findChild<QAction*>(nome); }
};

QString Texto(Propriedade p, const Estado& e, SistemaUnidades s) {
    return QString::fromStdString(arvent::Texto(GrandezaDe(p), e, s));
}

// A caption with the °F unit, as the language file writes the degree.
bool EmFahrenheit(const QString& s) {
    return s.endsWith(QString::fromUtf8("(ºF)")) || s.endsWith(QString::fromUtf8("(°F)"));
}

// Column `coluna` of the results table against state `e` in IP, and the row
// labels as the language's captions with IP units.
void ConfereColunaIP(Janela& j, int coluna, const Estado& e) {
    for (size_t i = 0; i < kNumPropriedades; ++i) {
        const Grandeza& g = Grandezas()[i];
        const int linha = static_cast<int>(i) + 1;
        QCOMPARE(j.Celula(linha, coluna), QString::fromStdString(arvent::Texto(g, e, IP)));
        const QString* rotulo = TextoDaTag(j.w.textos(), g.tag);
        QVERIFY(rotulo);
        QCOMPARE(j.Celula(linha, 0), QString::fromStdString(ComUnidades(rotulo->toStdString(), IP)));
        if (g.dimensao == Dimensao::Temperatura) QVERIFY2(EmFahrenheit(j.Celula(linha, 0)), qPrintable(j.Celula(linha, 0)));
    }
}

}  // namespace

class TesteUnidades : public QObject {
    Q_OBJECT
private slots:
    void escolhaBesideOIdiomaEGuardada() {
        PastaPrograma p;
        {
            Janela j(p);
            QVERIFY(j.unidades());
            // Beside the language.
            QCOMPARE(j.unidades()->parentWidget(), j.u().RBEspanhol->parentWidget());
            QVERIFY(j.unidades()->isVisible());
            QCOMPARE(j.unidades()->currentIndex(), 0);
            QCOMPARE(j.w.unidades(), SI);
            QCOMPARE(j.u().sttbs->text(), QString::fromUtf8("Temperatura de bulbo seco (ºC)"));
            QCOMPARE(j.w.findChild<QLabel*>("stunidades")->text(), QString("Unidades:"));
            j.Unidades(IP);
            QCOMPARE(j.w.unidades(), IP);
            QCOMPARE(j.u().sttbs->text(), QString::fromUtf8("Temperatura de bulbo seco (ºF)"));
            QCOMPARE(j.u().strazaomistura->text(), QString::fromUtf8("Razão de mistura (gr/lb)"));
            QCOMPARE(j.u().staltitude->text(), QString::fromUtf8("Altitude (ft)"));
            QCOMPARE(j.u().stvazaoar->text(), QString::fromUtf8("Vazão de ar (cfm)"));
            QCOMPARE(j.u().stgpvs->text(), QString::fromUtf8("Pressão vapor saturado (psia)"));
            QVERIFY(p.Ler("arvent.ini").contains("[Unidades]\nSistema=ip"));
            // The language's caption of the choice.
            j.u().RBIngles->click();
            QCOMPARE(j.w.findChild<QLabel*>("stunidades")->text(), QString("Units:"));
            QVERIFY(EmFahrenheit(j.u().sttbs->text()));
        }
        {
            Janela j(p);
            QCOMPARE(j.unidades()->currentIndex(), 1);
            QCOMPARE(j.w.unidades(), IP);
            QCOMPARE(j.u().stentalpia->text().right(8), QString("(Btu/lb)"));
            j.Unidades(SI);
        }
        {
            Janela j(p);
            QCOMPARE(j.w.unidades(), SI);
            QCOMPARE(j.u().stentalpia->text().right(7), QString("(kJ/kg)"));
        }
        // A hand-edited value that is no system means SI.
        Preparar(p, 0, "kelvin");
        Janela j(p);
        QCOMPARE(j.w.unidades(), SI);
        QCOMPARE(j.unidades()->currentIndex(), 0);
    }

    void pontoDeEstadoEmIP_data() {
        QTest::addColumn<int>("idioma");
        QTest::newRow("pt") << 0;
        QTest::newRow("en") << 1;
        QTest::newRow("es") << 2;
    }
    // 77 °F and 50 % typed at 1968,5 ft: the 25 °C / 50 % state at 600 m.
    void pontoDeEstadoEmIP() {
        QFETCH(int, idioma);
        PastaPrograma p;
        Preparar(p, idioma, "ip");
        Janela j(p);
        j.Digitar(j.u().LEAlt, "1968,5");
        j.Digitar(j.u().LETBS, "77");
        j.Digitar(j.u().EPROP2, "50");
        j.u().btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        const double Patm = PressaoAtmosferica(1968.5 * 0.3048);
        QVERIFY(std::fabs(j.sessao.Patm - Patm) < 1e-9);
        const Estado e = TBSUR(25, 50, Patm);
        ConfereColunaIP(j, 1, e);
        QCOMPARE(j.Celula(1, 1), QString("77,00"));
        QCOMPARE(j.Celula(4, 1), QString("50,00"));
        // The wet bulb and mixing ratio: 17,9x °C and 9,9x g/kg in °F and gr/lb.
        QVERIFY(std::fabs(LeNumero(j.Celula(2, 1).toStdString()) - (e.TBU * 1.8 + 32)) < 0.006);
        QVERIFY(std::fabs(LeNumero(j.Celula(5, 1).toStdString()) - e.UA * 7000) < 0.006);
        // The point column shows the same texts.
        QCOMPARE(j.u().EPROP0->text(), j.Celula(2, 1));
        QCOMPARE(j.u().EPROP3->text(), j.Celula(5, 1));
        QCOMPARE(j.u().stentalpiap1->text(), j.Celula(9, 1));
        // The report: the table as shown, the site in feet.
        const QStringList l = j.Relatorio([&] { j.u().btnpontos->click(); });
        QVERIFY(l.join('\n').contains(j.Celula(2, 1)));
        QVERIFY(l.join('\n').contains("(ft)"));
        QVERIFY(l.join('\n').contains(j.Celula(1, 0).trimmed()));
        // The results workbook: the table as shown, its values as numbers.
        j.io.respostasSalvar = {QString(), p.Arquivo("resultados.xlsx")};
        j.u().btnSalvar->click();
        QCOMPARE(j.io.mensagens, QStringList());
        const auto celulas =
            ::teste::Celulas(::teste::LePacote(p.Arquivo("resultados.xlsx").toStdString()), "xl/worksheets/sheet1.xml");
        QCOMPARE(QString::fromStdString(celulas.at("A2").texto), j.Celula(1, 0));
        QCOMPARE(::teste::Numero(celulas.at("B2")), 77.0);
        QCOMPARE(::teste::Numero(celulas.at("B3")), LeNumero(j.Celula(2, 1).toStdString()));
    }

    void processoEmIP_data() { pontoDeEstadoEmIP_data(); }
    // Heating from 68 °F to 86 °F, then on to a humidity from the point it
    // reached: the chain goes on in IP as in SI.
    void processoEmIP() {
        QFETCH(int, idioma);
        PastaPrograma p;
        Preparar(p, idioma, "ip");
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::AquecimentoResfriamento)));
        j.Digitar(u.LETBS, "68");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "86");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        PedidoProcesso pedido;
        pedido.TBS = 20;
        pedido.p12 = 50;
        pedido.p21 = 30;
        const CalculoProcesso r = CalculaProcesso(pedido, kAtmPadrao);
        ConfereColunaIP(j, 1, r.pontos[0]);
        ConfereColunaIP(j, 2, r.pontos[1]);
        QCOMPARE(j.Celula(1, 2), QString("86,00"));
        QCOMPARE(j.Celula(5, 1), j.Celula(5, 2));  // heating keeps the mixing ratio
        QCOMPARE(u.LETBS2->text(), QString("86,00"));
        // The next treatment starts from point 2, carried over in IP.
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::UmidificacaoUR)));
        QCOMPARE(u.LETBS->text(), QString("86,00"));
        QCOMPARE(u.EPROP2->text(), j.Celula(4, 2));
        j.Digitar(u.EPROP2_2, "60");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        // Point 2 went on as point 1: only point 3 is new.
        QCOMPARE(u.SGRel->columnCount(), 4);
        QCOMPARE(j.Celula(4, 3), QString("60,00"));
        QCOMPARE(j.Celula(1, 2), QString("86,00"));
        // The adiabatic line keeps the enthalpy (within the search's step).
        QVERIFY(std::fabs(LeNumero(j.Celula(9, 3).toStdString()) - LeNumero(j.Celula(9, 2).toStdString())) < 0.3);
    }

    // The lowest target of the humidification to a temperature, told in °F.
    void limiteEmIP() {
        PastaPrograma p;
        Preparar(p, 0, "ip");
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::UmidificacaoT)));
        j.Digitar(u.LETBS, "77");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.LETBS2, "50");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens.size(), 1);
        const double tbu = MinimoTBSUmidificaT(25, 50, kAtmPadrao);
        QVERIFY2(j.io.mensagens[0].contains(QString::fromStdString(FormataFixo(tbu * 1.8 + 32, 2))),
                 qPrintable(j.io.mensagens[0]));
    }

    void razaoDeMisturaEmIP() {
        PastaPrograma p;
        Preparar(p, 2, "ip");
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::UmidificacaoRM)));
        j.Digitar(u.LETBS, "77");
        j.Digitar(u.EPROP3, "70");
        j.Digitar(u.EPROP3_2, "84");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        PedidoProcesso pedido;
        pedido.processo = Processo::UmidificacaoRM;
        pedido.TBS = 25;
        pedido.p12 = 10;
        pedido.p21 = 12;
        const CalculoProcesso r = CalculaProcesso(pedido, kAtmPadrao);
        ConfereColunaIP(j, 1, r.pontos[0]);
        ConfereColunaIP(j, 2, r.pontos[1]);
        QCOMPARE(j.Celula(5, 2), QString("84,00"));
    }

    // High up, the note under the site field gives its pressures in psia.
    void notaDaAltitudeEmIP() {
        PastaPrograma p;
        Janela j(p);
        j.Digitar(j.u().LEAlt, "4000");
        QVERIFY(j.u().stnotaaltitude->isVisible());
        QVERIFY(j.u().stnotaaltitude->text().contains(" kPa"));
        j.Unidades(IP);
        QCOMPARE(j.u().LEAlt->text(), QString("13123,4"));
        QVERIFY(j.u().stnotaaltitude->isVisible());
        QVERIFY2(j.u().stnotaaltitude->text().contains(" psia") && !j.u().stnotaaltitude->text().contains("kPa"),
                 qPrintable(j.u().stnotaaltitude->text()));
    }

    void misturaEmIP() {
        PastaPrograma p;
        Preparar(p, 1, "ip");
        Janela j(p);
        auto& u = j.u();
        u.RBProcessos->click();
        u.RBProc->setCurrentIndex(u.RBProc->findData(static_cast<int>(Processo::Mistura)));
        QVERIFY(u.PanelPonto3->isVisible());
        j.Digitar(u.LETBS, "68");
        j.Digitar(u.EPROP2, "50");
        j.Digitar(u.EPROP4, "1000");
        j.Digitar(u.LETBS2, "86");
        j.Digitar(u.EPROP2_2, "40");
        j.Digitar(u.EPROP4_2, "500");
        u.btnCalcular->click();
        QCOMPARE(j.io.mensagens, QStringList());
        PedidoProcesso pedido;
        pedido.processo = Processo::Mistura;
        pedido.TBS = 20;
        pedido.p12 = 50;
        pedido.p13 = 1000 * 1.699011;
        pedido.p21 = 30;
        pedido.p22 = 40;
        pedido.p23 = 500 * 1.699011;
        const CalculoProcesso r = CalculaProcesso(pedido, kAtmPadrao);
        ConfereColunaIP(j, 3, r.pontos[2]);
        // The mixture's flow in cfm: what went in comes out, in volume at the mixture.
        QCOMPARE(u.EPROP4_3->text(), QString::fromStdString(FormataFixo(*r.vazao / 1.699011, 1, 5)));
        QVERIFY(j.Celula(11, 0).endsWith("(cfm)"));
    }

    void leiturasEmIP_data() { pontoDeEstadoEmIP_data(); }
    // Readings in °F: the text report and the workbook's column C.
    void leiturasEmIP() {
        QFETCH(int, idioma);
        PastaPrograma p;
        Preparar(p, idioma, "ip");
        p.Escrever("leituras.txt", "77,0 77,0\n68,0 71,6\n77,0 64,4\n");
        Janela j(p);
        j.io.respostaAbrir = p.Arquivo("leituras.txt");
        const QStringList l = j.Relatorio([&] { j.Menu("BSeTBU1")->trigger(); });
        QCOMPARE(j.io.erros, QStringList());
        QVERIFY(l.size() > 6);
        QCOMPARE(l[3], QString::fromUtf8("  TBS(ºF)    TBU(ºF)    UR(%)"));
        QVERIFY(l[4].endsWith("100,00"));
        QVERIFY(l[5].endsWith("***"));
        // 25 °C and 18 °C at sea level, as the SI report gives it.
        QVERIFY(l[6].contains("50,71"));
        QVERIFY(l[6].contains("64,4"));
        // The site line: sea level in psia and feet.
        QVERIFY2(l.last().contains("14,696 psia") && l.last().contains("0 ft"), qPrintable(l.last()));

        const std::string arquivo = p.Arquivo("leituras.xlsx").toStdString();
        SalvarStringGrid(arquivo, {{"TBS", "UR"}, {"77", "50"}, {"86", "100"}, {"0", "40"}});
        j.io.Limpar();
        j.io.respostaAbrir = p.Arquivo("leituras.xlsx");
        j.Menu("BSeUR1")->trigger();
        QCOMPARE(j.io.erros, QStringList());
        QCOMPARE(j.io.mensagens.size(), 1);
        // The reading of 0 is skipped: 0 °F, as the cells hold °F.
        QVERIFY2(j.io.mensagens[0].contains(QString::fromUtf8("0 ºF")), qPrintable(j.io.mensagens[0]));
        QCOMPARE(j.w.leituras().quantas, std::int64_t(3));
        const auto celulas = ::teste::Celulas(::teste::LePacote(arquivo), "xl/worksheets/sheet1.xml");
        QCOMPARE(celulas.at("C1").texto, std::string("TBU (ºF)"));
        // 17,9 °C, the SI conversion's wet bulb of 25 °C / 50 %, in °F.
        QVERIFY(std::fabs(::teste::Numero(celulas.at("C2")) - (17.9 * 1.8 + 32)) < 1e-9);
        QVERIFY(std::fabs(::teste::Numero(celulas.at("C3")) - 86) < 1e-9);
        QVERIFY(!celulas.count("C4"));  // the dry bulb of 0 °F: skipped
    }

    // A change of units rewrites results, typed values, captions and the
    // read-out, computes nothing, and changing back shows exactly what was.
    void trocaConverteEVolta() {
        PastaPrograma p;
        Janela j(p);
        auto& u = j.u();
        j.Digitar(u.LEAlt, "600");
        j.Desenhar25e50();
        QTest::mouseMove(u.Graf, j.Pixel(30, 10));
        QVERIFY(!u.sttbsg->text().isEmpty());
        const QString leituraSI = u.sttbsg->text();
        // Typed after the calculation, not calculated: converted as typed.
        j.Digitar(u.LETBS, "30");
        const QStringList antes = j.Tela();
        const double Patm = j.sessao.Patm;
        const int pto = j.sessao.pto();

        j.Unidades(IP);
        QCOMPARE(u.LETBS->text(), QString("86"));
        QCOMPARE(u.LEAlt->text(), QString("1968,5"));
        QCOMPARE(j.Celula(1, 1), QString("77,00"));
        QCOMPARE(u.EPROP2->text(), QString("50,00"));
        const Estado e = TBSUR(25, 50, Patm);
        QCOMPARE(u.EPROP0->text(), Texto(Propriedade::TBU, e, IP));
        QCOMPARE(u.stpvsatp1->text(), Texto(Propriedade::PVS, e, IP));
        QCOMPARE(j.Celula(6, 1), Texto(Propriedade::Patm, e, IP));
        QCOMPARE(u.sttbs->text().right(4), QString::fromUtf8("(ºF)"));
        QVERIFY(j.Celula(1, 0).endsWith(QString::fromUtf8("(ºF)")));
        // The read-out shows the same point in °F.
        QVERIFY(std::fabs(LeNumero(u.sttbsg->text().toStdString()) - (LeNumero(leituraSI.toStdString()) * 1.8 + 32)) <
                0.01);
        QCOMPARE(u.Graf->Unidades(), IP);
        // Nothing else: no calculation, no message, the same session.
        QCOMPARE(j.sessao.Patm, Patm);
        QCOMPARE(j.sessao.pto(), pto);
        QCOMPARE(j.io.mensagens, QStringList());
        QCOMPARE(j.io.erros, QStringList());

        j.Unidades(SI);
        QCOMPARE(j.Tela(), antes);
        QCOMPARE(u.Graf->Unidades(), SI);

        // A calculation from the converted texts gives the same state.
        j.Unidades(IP);
        j.Digitar(u.LETBS, "77");
        u.btnCalcular->click();
        QCOMPARE(j.Celula(2, 1), Texto(Propriedade::TBU, e, IP));
        QCOMPARE(j.sessao.Patm, Patm);
    }

    // A text that is no number stays as typed through a change of units;
    // a number typed again is the user's in the units it was typed in, even
    // where it reads as a value the program once wrote.
    void textoDigitadoEmCadaSistema() {
        PastaPrograma p;
        Janela j(p);
        j.Digitar(j.u().LETBS, "25x");
        j.Unidades(IP);
        QCOMPARE(j.u().LETBS->text(), QString("25x"));
        j.Unidades(SI);
        QCOMPARE(j.u().LETBS->text(), QString("25x"));
        j.Calcular25e50();
        j.Unidades(IP);
        QCOMPARE(j.u().LETBS->text(), QString("77,00"));
        j.u().LETBS->clear();
        j.Unidades(SI);
        j.Digitar(j.u().LETBS, "77,00");  // 77 °C now
        j.Unidades(IP);
        QCOMPARE(j.u().LETBS->text(), QString("170,6"));
    }
};

ARVENT_QTEST_MAIN(TesteUnidades)
#include "test_unidades.moc"
